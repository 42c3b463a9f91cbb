#pragma once

#include <string>
#include <vector>

// The texts of --help and --version, without line terminators. The help fits a terminal of 80
// columns and 40 lines.

namespace mosfet::driver {

std::vector<std::string> help_lines();

// "mosfet-vi <version>", then the copyright and licence.
std::vector<std::string> version_lines();

}  // namespace mosfet::driver
