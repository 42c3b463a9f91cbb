#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Small pieces of the program's messages, built with the project's number fields.

namespace mosfet::sheet {

// A count in decimal digits, without blanks (a negative one shows as 0).
//   7 -> "7";  1048577 -> "1048577";  12345678901 -> "12345678901"
std::string count_text(std::int64_t n);

// The text in double quotes, cut to its first 24 characters (then "...") so that a stray binary
// line cannot flood a message; characters below a blank show as "?".
//   "1.5x" -> "\"1.5x\""
std::string quoted(std::string_view text);

}  // namespace mosfet::sheet
