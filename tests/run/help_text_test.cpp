/*
 * Checks the help and version texts as lines of text. The help must fit an 80-column, 40-line
 * terminal with no tab or line end inside a line, and it must mention each item a first-time user
 * needs: the files, the parameters and units, the decimal-point rule, the options, the exit
 * statuses and the manual page. The version's first line must carry the version the build passes
 * in, and some line must name the licence.
 */
#include "run/help_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mosfet::run {
namespace {

// True as soon as any line holds text as a substring; an empty list of lines gives false.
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
        // A tab, CR or LF inside a line would make the shown width differ from line.size(), so the
        // 80-column check above would not hold.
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
                            // the options, the exit statuses and where to read more
                            "--check", "--version", "-h", "0 ", "1 ", "2 unknown option", "255",
                            "man mosfet-vi"};
    for (const char* text : needed) {
        EXPECT_TRUE(mentions(lines, text)) << text;
    }
}

TEST(VersionText, NamesTheProjectVersionAndTheLicence) {
    const std::vector<std::string> lines = version_lines();
    ASSERT_FALSE(lines.empty());
    // MOSFET_VI_EXPECTED_VERSION is a string-literal macro from the build, joined to "mosfet-vi "
    // by literal concatenation.
    EXPECT_EQ(lines[0], "mosfet-vi " MOSFET_VI_EXPECTED_VERSION);
    EXPECT_TRUE(mentions(lines, "MIT"));
}

}  // namespace
}  // namespace mosfet::run
