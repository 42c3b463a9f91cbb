#pragma once

#include <string>
#include <vector>

// The texts of --help and --version, without line terminators, as mosfet-vi gives its own: the
// help fits a terminal of 80 columns and 40 lines.

namespace mosfet::sheet {

std::vector<std::string> sheet_help_lines();

// "mosfet-vi-sheet <version>", the copyright and licence, and the library's version.
std::vector<std::string> sheet_version_lines();

// The lines after a usage error's own: how to get the help.
std::vector<std::string> usage_hint_lines();

}  // namespace mosfet::sheet
