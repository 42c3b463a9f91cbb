#include <gtest/gtest.h>

#include <vector>

#include "run/tool_command.hpp"

namespace mosfet::run {
namespace {

// A word that starts with "/" is a path here, never an option.
TEST(ToolCommandPosix, SlashWordsArePaths) {
    for (const char* word : {"/?", "/check", "/tmp/MOSFET_input_data.txt"}) {
        SCOPED_TRACE(word);
        const std::vector<const char*> arguments = {word};
        EXPECT_EQ(tool_command(arguments).command, Command::run);
    }
}

}  // namespace
}  // namespace mosfet::run
