/*
 * Tests check the help and version text, each given as a list of lines. The help must fit a
 * terminal of 80 columns and 40 lines, with no tab or line break inside a line. It must name the
 * files, the parameters and units, the options and each exit status with its meaning. The version
 * lines must start with the project name and the expected version, and must mention the licence.
 */
#include "words/help_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mosfet::words {
namespace {

// Reports whether any single line holds `text` as a substring, and gives false for an empty list;
// a phrase split across two lines is not found, so each needed phrase must sit whole on one line.
bool mentions(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(HelpText, FitsATerminalOf80ColumnsAnd40Lines) {
    const std::vector<std::string> lines = help_lines();
    EXPECT_LE(lines.size(), 40U);
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 80U) << line;
        // A tab or an embedded CR or LF would make the byte count above differ from the width a
        // terminal shows, so the 80-column bound only holds when none of them is present.
        EXPECT_EQ(line.find_first_of("\t\r\n"), std::string::npos) << line;
    }
}

TEST(HelpText, TellsWhatAFirstTimeUserNeeds) {
    const std::vector<std::string> lines = help_lines();
    const char* needed[] = {// what it reads and writes
                            "MOSFET_input_data.txt", "MOSFET_transistor_vi.csv", "ReadMe2Use.txt",
                            // the seven parameters with their units
                            "VTransition", "V_DS_Early", "K_conductance_parameter", "A/V^2",
                            "VGDelta", "NVGate", "VDDelta", "VDmax", "columns 1 to 25",
                            // the decimal-point rule with its example
                            "100 reads as 1e-13", "100.",
                            // the options and where to read more
                            "--check", "--version", "-h", "man mosfet-vi"};
    for (const char* text : needed) {
        EXPECT_TRUE(mentions(lines, text)) << text;
    }
}

// Each exit status with its meaning, in the sentence that gives them (read across its lines).
TEST(HelpText, GivesTheMeaningOfEachExitStatus) {
    std::string text;
    for (const std::string& line : help_lines()) {
        // Joining with a blank lets a sentence that wraps over several lines be searched as one
        // string.
        text += line + " ";
    }
    const std::size_t sentence = text.find("Exit status: ");
    ASSERT_NE(sentence, std::string::npos) << text;
    // The cut runs from "Exit status: " to the first period after it, so none of the meanings
    // below may contain a period; if there were no period, npos minus `sentence` would take the
    // rest of the text.
    const std::string statuses = text.substr(sentence, text.find('.', sentence) - sentence);
    for (const char* meaning :
         {"0 done", "1 --check marked a value", "2 unknown option", "255 (-1) the run failed"}) {
        EXPECT_NE(statuses.find(meaning), std::string::npos) << meaning << " in: " << statuses;
    }
}

TEST(VersionText, NamesTheProjectVersionAndTheLicence) {
    const std::vector<std::string> lines = version_lines();
    ASSERT_FALSE(lines.empty());
    // MOSFET_VI_EXPECTED_VERSION is a string literal, so it joins the name at compile time into
    // one literal.
    EXPECT_EQ(lines[0], "mosfet-vi " MOSFET_VI_EXPECTED_VERSION);
    EXPECT_TRUE(mentions(lines, "MIT"));
}

}  // namespace
}  // namespace mosfet::words
