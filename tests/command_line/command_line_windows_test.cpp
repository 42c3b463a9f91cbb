#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/tool_command.hpp"

namespace mosfet::run {
namespace {

// "/?" asks for the help; any other word that starts with "/" is a mistyped option. A path
// dropped onto the program starts with its drive or "\\" and runs the tool.
TEST(ToolCommandWindows, SlashWordsAreOptions) {
    const struct {
        const char* word;
        Command command;
    } cases[] = {
        {"/?", Command::help},
        {"/check", Command::usage_error},
        {"/h", Command::usage_error},
        {"-?", Command::usage_error},
        {"/", Command::run},
        {"C:\\work\\MOSFET_input_data.txt", Command::run},
        {"\\\\server\\share\\file.txt", Command::run},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const std::vector<const char*> arguments = {c.word};
        const ToolCommand line = tool_command(arguments);
        EXPECT_EQ(line.command, c.command);
        EXPECT_EQ(line.unknown_option, c.command == Command::usage_error ? c.word : "");
    }
}

}  // namespace
}  // namespace mosfet::run
