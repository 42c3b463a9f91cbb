/*
 * Turns the argument words into one SheetCommand, reading them in order. Reading stops at the
 * first help, version or usage error. Otherwise the single word that remains becomes the table
 * path, and with no such word the path keeps its default.
 */
#include "sheet/sheet_options.hpp"

#include <string_view>

#include "sheet/words.hpp"

namespace mosfet::sheet {
namespace {

bool is_help(std::string_view word) {
#if defined(_WIN32)
    // The Windows way of asking a console program how to use it.
    if (word == "/?") {
        return true;
    }
#endif
    return word == "--help" || word == "-h";
}

SheetCommand usage_error(std::string error) {
    SheetCommand command;
    command.kind = SheetCommand::Kind::usage_error;
    command.error = std::move(error);
    return command;
}

}  // namespace

SheetCommand sheet_command(std::span<const char* const> arguments) {
    SheetCommand command;
    bool options_end = false;
    bool table_named = false;
    for (const char* argument : arguments) {
        // A null pointer ends the list, as the null after argv's last word does.
        if (argument == nullptr) {
            break;
        }
        const std::string_view word = argument;
        // Help and version win even after a table name: "a.csv", "--help" gives help.
        if (!options_end && is_help(word)) {
            command.kind = SheetCommand::Kind::help;
            return command;
        }
        if (!options_end && word == "--version") {
            command.kind = SheetCommand::Kind::version;
            return command;
        }
        // After "--", even "--help" and "-" are taken as table names.
        if (!options_end && word == "--") {
            options_end = true;
            continue;
        }
        // "-" alone is no option, but neither is it a table: standard input cannot be read twice.
        if (!options_end && word.starts_with('-')) {
            return usage_error("unknown option " + quoted(word));
        }
        // This is checked before emptiness: "a.csv", "" reports two tables, not an empty name.
        if (table_named) {
            return usage_error("one table at a time: " + quoted(command.table_path) + " and " +
                               quoted(word));
        }
        if (word.empty()) {
            return usage_error("an empty table name");
        }
        command.table_path = word;
        table_named = true;
    }
    return command;
}

}  // namespace mosfet::sheet
