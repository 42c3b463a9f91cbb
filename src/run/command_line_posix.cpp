#include "run/command_line.hpp"

// On POSIX systems options start with "-" only; "/x" is a path.

namespace mosfet::run {

bool is_platform_help_word(std::string_view) {
    return false;
}

bool has_platform_option_shape(std::string_view) {
    return false;
}

}  // namespace mosfet::run
