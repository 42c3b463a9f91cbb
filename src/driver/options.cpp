/*
 * Turns the arguments after the program's name into one Command. option_named matches a single
 * word against the option spellings, and command_from_arguments checks the words in order,
 * returning the first that names an option, or run when none does.
 */
#include "driver/options.hpp"

#include <optional>
#include <string_view>

namespace mosfet::driver {
namespace {

std::optional<Command> option_named(std::string_view word) {
    if (word == "--help" || word == "-h") {
        return Command::help;
    }
#if defined(_WIN32)
    // The Windows way of asking a console program how to use it.
    if (word == "/?") {
        return Command::help;
    }
#endif
    if (word == "--version") {
        return Command::version;
    }
    if (word == "--check") {
        return Command::check;
    }
    return std::nullopt;
}

}  // namespace

Command command_from_arguments(std::span<const char* const> arguments) {
    for (const char* word : arguments) {
        // A null word ends the scan, so any words after it are not looked at.
        if (word == nullptr) {
            break;
        }
        if (const std::optional<Command> command = option_named(word)) {
            return *command;
        }
    }
    return Command::run;
}

}  // namespace mosfet::driver
