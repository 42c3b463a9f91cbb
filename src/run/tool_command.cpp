#include "run/tool_command.hpp"

namespace mosfet::run {

ToolCommand tool_command(std::span<const char* const> words) {
    const command_line::CommandLine line = command_line::parse_command_line(words, tool_options);
    if (line.error) {
        return {Command::usage_error, line.error->word};
    }
    const std::optional<std::string_view> first = line.first_of({"--help", "--version", "--check"});
    if (!first) {
        return {};
    }
    return {*first == "--help"      ? Command::help
            : *first == "--version" ? Command::version
                                    : Command::check,
            {}};
}

}  // namespace mosfet::run
