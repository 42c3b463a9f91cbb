#include "usage_notes/usage_notes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_expectations.hpp"

namespace mosfet::usage_notes {
namespace {

// The nineteen lines, each ended by CR LF as the file gets them, are the usage notes a first run
// has always written.
TEST(UsageNotes, AreTheNotesAFirstRunHasAlwaysWritten) {
    const std::vector<std::string> lines =
        usage_notes_lines("MOSFET_input_data.txt", "MOSFET_transistor_vi");
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    EXPECT_EQ(text, e2e::reference_file("default_usage_notes.txt"));
}

TEST(UsageNotes, InsertsOtherNamesWithoutPadding) {
    const std::vector<std::string> lines = usage_notes_lines("p", "b");
    ASSERT_EQ(lines.size(), 19U);
    EXPECT_EQ(lines[3], "To use, edit the file p");
    EXPECT_EQ(lines[5], "If the program is called and p is not present, it generates a new");
    EXPECT_EQ(lines[14], "To plot the v-i curves, load the output file b.csv");
}

}  // namespace
}  // namespace mosfet::usage_notes
