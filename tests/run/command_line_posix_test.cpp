#include <gtest/gtest.h>

#include <vector>

#include "run/command_line.hpp"

namespace mosfet::run {
namespace {

// A word that starts with "/" is a path here, never an option.
TEST(ParseCommandLinePosix, SlashWordsArePaths) {
    for (const char* word : {"/?", "/check", "/tmp/MOSFET_input_data.txt"}) {
        SCOPED_TRACE(word);
        const std::vector<const char*> arguments = {word};
        EXPECT_EQ(parse_command_line(arguments).command, Command::run);
    }
}

}  // namespace
}  // namespace mosfet::run
