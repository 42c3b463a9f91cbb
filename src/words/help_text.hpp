#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The texts of --help and --version, and the one line of a usage error, without line
// terminators. The help fits a terminal of 80 columns and 40 lines.

namespace mosfet::words {

std::vector<std::string> help_lines();

// "mosfet-vi <version>", then the copyright and licence.
std::vector<std::string> version_lines();

// "mosfet-vi: unknown option "--chek"; did you mean --check? mosfet-vi --help lists the
// options" (the suggestion when there is one).
std::string usage_error_line(const std::string& argument,
                             const std::optional<std::string>& suggestion);

// A word that names an option without its dashes and no file: "mosfet-vi: "check" is no
// option, and no file has that name; did you mean --check? mosfet-vi --help lists the options"
std::string bare_option_line(const std::string& word, std::string_view option);

}  // namespace mosfet::words
