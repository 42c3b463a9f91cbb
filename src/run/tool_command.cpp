/*
 * Turns the words after the program's name into a ToolCommand. A parse error gives a usage error
 * carrying the offending word and any suggestion; otherwise the options present pick the command,
 * which stays run when there are none.
 */
#include "run/tool_command.hpp"

namespace mosfet::run {

ToolCommand tool_command(std::span<const char* const> words) {
    const command_line::CommandLine line = command_line::parse_command_line(words, tool_options);
    ToolCommand command;
    if (line.error) {
        command.command = Command::usage_error;
        command.unknown_option = line.error->word;
        if (line.error->suggestion) {
            command.suggestion = std::string(*line.error->suggestion);
        }
        return command;
    }
    // Operands that name an option without its dashes, such as check, are only recorded here; the
    // run decides whether a file of that name exists.
    for (const std::string& operand : line.operands) {
        if (command_line::option_named_by(operand, tool_options)) {
            command.option_names_without_dashes.push_back(operand);
        }
    }
    // The earliest of these on the line wins, so --spice --check gives spice.
    const std::optional<std::string_view> first =
        line.first_of({"--help", "--version", "--check", "--spice"});
    if (first) {
        command.command = *first == "--help"      ? Command::help
                          : *first == "--version" ? Command::version
                          : *first == "--check"   ? Command::check
                                                  : Command::spice;
    }
    return command;
}

}  // namespace mosfet::run
