/*
 * Turns the arguments after the program's name into one Command. The first recognised option
 * decides, and later ones are ignored. An option-shaped word that is none of them ends the scan at
 * once as a usage error naming it, even after a recognised option. Every other word is ignored.
 */
#include "run/command_line.hpp"

#include <optional>

namespace mosfet::run {
namespace {

std::optional<Command> option_named(std::string_view word) {
    if (word == "--help" || word == "-h" || is_platform_help_word(word)) {
        return Command::help;
    }
    if (word == "--version") {
        return Command::version;
    }
    if (word == "--check") {
        return Command::check;
    }
    return std::nullopt;
}

// "-x..." and "--x...": a lone "-" or "--" is no option.
bool has_option_shape(std::string_view word) {
    return (word.size() >= 2 && word[0] == '-' && word != "--") || has_platform_option_shape(word);
}

}  // namespace

CommandLine parse_command_line(std::span<const char* const> arguments) {
    CommandLine line;
    bool chosen = false;
    for (const char* argument : arguments) {
        // A null pointer ends the list, as it ends argv.
        if (argument == nullptr) {
            break;
        }
        const std::string_view word = argument;
        if (const std::optional<Command> command = option_named(word)) {
            if (!chosen) {
                line.command = *command;
                chosen = true;
            }
        } else if (has_option_shape(word)) {
            // For example, "--check --chek" gives a usage error naming "--chek", not a check.
            return {Command::usage_error, std::string(word)};
        }
    }
    return line;
}

}  // namespace mosfet::run
