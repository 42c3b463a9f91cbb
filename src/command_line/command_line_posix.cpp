#include "command_line/command_line.hpp"

// On POSIX systems options start with "-" only; "/x" is a path.

namespace mosfet::command_line {

bool is_platform_help_word(std::string_view) {
    return false;
}

bool has_platform_option_shape(std::string_view) {
    return false;
}

}  // namespace mosfet::command_line
