#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/command_line.hpp"

// The texts of the companion programs' --help and --version, and their words for a command line
// they cannot take.

namespace mosfet::words {

std::vector<std::string> sheet_help_lines();

// "mosfet-vi-sheet <version>", the copyright, the licence and the workbook library's version.
std::vector<std::string> sheet_version_lines(std::string_view library_version);

// The line after a usage error.
std::vector<std::string> sheet_usage_hint_lines();

std::vector<std::string> plot_help_lines();
std::vector<std::string> plot_version_lines();
std::vector<std::string> plot_usage_hint_lines();

// The usage error: "unknown option \"-x\"", "unknown option \"--hepl\"; did you mean --help?",
// "option \"-o\" needs a value".
std::string usage_error(const command_line::UsageError& error);

// A table named as an option without its dashes, where no file has the name:
// "\"help\" is no option, and no table has that name; did you mean --help?"
std::string bare_option(std::string_view word, std::string_view option);

// More than one table named: "one table at a time: \"a.csv\" and \"b.csv\"".
std::string one_table_at_a_time(std::string_view first, std::string_view second);

// An empty word where a table's name was expected.
std::string empty_table_name();

// An empty word where a file's name was expected.
std::string empty_file_name();

}  // namespace mosfet::words
