/*
 * Checks how tool_command picks one command from the program's words. The first known option
 * decides, and words that are not options are passed over: a file name, a lone "-", an empty word,
 * and every word after "--". An unknown option anywhere makes the line a usage error, and the
 * first such option is the one reported.
 */
#include "run/tool_command.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mosfet::run {
namespace {

// One expectation: the words given, the command expected, and the unknown option expected back,
// empty when there is none.
struct Case {
    std::vector<const char*> arguments;
    Command command;
    std::string unknown_option;
};

void expect_commands(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Each case is traced by its first word, or by "(none)" when the list is empty.
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
        const ToolCommand line = tool_command(c.arguments);
        EXPECT_EQ(line.command, c.command);
        EXPECT_EQ(line.unknown_option, c.unknown_option);
    }
}

TEST(ToolCommand, TheFirstOptionCountsAndOtherWordsAreIgnored) {
    expect_commands({
        {{}, Command::run, ""},
        {{"--help"}, Command::help, ""},
        {{"-h"}, Command::help, ""},
        {{"--version"}, Command::version, ""},
        {{"--check"}, Command::check, ""},
        {{"--spice"}, Command::spice, ""},
        // Words that are no option: a file dropped onto the program, a lone dash, an empty word;
        // after "--" every word is none.
        {{"file.txt", "check", "-", "--", ""}, Command::run, ""},
        {{"--", "--check"}, Command::run, ""},
        {{"C:\\Users\\me\\MOSFET_input_data.txt"}, Command::run, ""},
        {{"file.txt", "--check"}, Command::check, ""},
        {{"--check", "--help"}, Command::check, ""},
        {{"--version", "-h", "--check"}, Command::version, ""},
        {{"--spice", "--check"}, Command::spice, ""},
        {{"--check", "--spice"}, Command::check, ""},
        {{"file.txt", "spice", "--spice", "-h"}, Command::spice, ""},
    });
}

// Matching is exact and case-sensitive, so "--CHECK", "-H" and "--check=1" are unknown. An unknown
// option beats a known one before it ("--check --verbose"), and of two unknown ones the first is
// named ("-x", not "-y").
TEST(ToolCommand, AnUnknownOptionIsAUsageErrorWhereverItStands) {
    expect_commands({
        {{"--chek"}, Command::usage_error, "--chek"},
        {{"-c"}, Command::usage_error, "-c"},
        {{"--CHECK"}, Command::usage_error, "--CHECK"},
        {{"-H"}, Command::usage_error, "-H"},
        {{"--check=1"}, Command::usage_error, "--check=1"},
        {{"---"}, Command::usage_error, "---"},
        {{"--check", "--verbose"}, Command::usage_error, "--verbose"},
        {{"--spice", "--spce"}, Command::usage_error, "--spce"},
        {{"file.txt", "-x", "-y"}, Command::usage_error, "-x"},
    });
}

}  // namespace
}  // namespace mosfet::run
