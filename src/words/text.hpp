#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// The small pieces every message is built from: counts, quoted texts, wrapped lines.

namespace mosfet::words {

// Reports and messages fit a terminal of this many columns.
inline constexpr std::size_t report_width = 80;

// A count in decimal digits.  7 -> "7";  1048577 -> "1048577";  -3 -> "-3"
std::string count_text(std::int64_t n);

// A count with its thousands grouped by commas, as a limit is written in a sentence.
//   1048576 -> "1,048,576";  255 -> "255"
std::string grouped_count(std::int64_t n);

// The shortest text that reads back as the same binary64, as C++'s to_chars gives it.
//   0.0016 -> "0.0016";  0.0008 -> "8e-04";  -1.5 -> "-1.5";  20.0 -> "20"
std::string shortest_number(double x);

// "1 curve", "2 curves": the count and the word, agreeing in number.
std::string counted(std::int64_t n, std::string_view singular, std::string_view plural);

// The text in double quotes, every control byte shown as \xNN so that none reaches a terminal,
// cut to its first `longest` characters (then "...") so that a stray binary line cannot flood a
// message.  "1.5x" -> "\"1.5x\"";  "a\tb" -> "\"a\x09b\""
std::string quoted(std::string_view text,
                   std::size_t longest = std::numeric_limits<std::size_t>::max());

// The text with every control byte shown as \xNN.  "a\tb" -> "a\x09b";  "2.0" -> "2.0"
std::string printable(std::string_view text);

// The words of `text`, in lines of at most report_width columns: the first after `first`, the
// others after `next`. A single word longer than a line stays whole.
//   ("a b", "  ", "  ") -> {"  a b"};  90 columns of words -> two lines
void append_wrapped(std::vector<std::string>& lines, std::string_view text, std::string_view first,
                    std::string_view next);

}  // namespace mosfet::words
