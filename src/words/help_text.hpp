#pragma once

#include <string>
#include <vector>

// The texts of --help and --version, and the one line of a usage error, without line
// terminators. The help fits a terminal of 80 columns and 40 lines.

namespace mosfet::words {

std::vector<std::string> help_lines();

// "mosfet-vi <version>", then the copyright and licence.
std::vector<std::string> version_lines();

// "mosfet-vi: unknown option "--chek"; mosfet-vi --help lists the options"
std::string usage_error_line(const std::string& argument);

}  // namespace mosfet::words
