#include "command_line/command_line.hpp"

// Windows programs also take options that start with "/": "/?" asks how to use the program, and
// any other "/x" is taken for a mistyped option, never for a file (a path dropped onto the
// program starts with a drive letter or "\\").

namespace mosfet::command_line {

bool is_platform_help_word(std::string_view word) {
    return word == "/?";
}

bool has_platform_option_shape(std::string_view word) {
    return word.size() >= 2 && word[0] == '/';
}

}  // namespace mosfet::command_line
