/*
 * Tests command_from_arguments. The arguments are scanned in order, and the first one that is
 * exactly a known option decides the command; all others are skipped. --help and -h ask for help,
 * /? asks for help only on Windows, and with no known option the command is a plain run.
 */
#include "driver/options.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace mosfet::driver {
namespace {

TEST(CommandFromArguments, TheFirstOptionCountsAndEverythingElseIsIgnored) {
    struct Case {
        std::vector<const char*> arguments;
        Command command;
    };
    const Case cases[] = {
        {{}, Command::run},
        {{"--help"}, Command::help},
        {{"-h"}, Command::help},
        {{"--version"}, Command::version},
        {{"--check"}, Command::check},
        // Unknown words, near misses and a Windows switch on another platform are a plain run.
        {{"-x", "file.txt", "--helpme", "-H", "--Version", "check", "-check", "--check=1", ""},
         Command::run},
        {{"file.txt", "--check"}, Command::check},
        {{"--check", "--help"}, Command::check},
        {{"--version", "-h", "--check"}, Command::version},
#if defined(_WIN32)
        {{"/?"}, Command::help},
#else
        {{"/?"}, Command::run},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
        EXPECT_EQ(command_from_arguments(c.arguments), c.command);
    }
}

}  // namespace
}  // namespace mosfet::driver
