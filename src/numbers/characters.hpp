#pragma once

#include <string_view>

// The characters of number text, one definition for the field readers and for everything that
// words what they read.

namespace mosfet::numbers {

constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool is_sign(char c) {
    return c == '+' || c == '-';
}
// E, D and Q, in either case, start an exponent.
constexpr bool is_exponent_letter(char c) {
    return std::string_view("EeDdQq").find(c) != std::string_view::npos;
}
// The first letter of an infinity ("I", "Inf", "infinity") or a NaN ("N", "NaN", "nonsense").
constexpr bool is_special_letter(char c) {
    return c == 'I' || c == 'i' || c == 'N' || c == 'n';
}
// What a real field may hold, blanks apart.
constexpr bool is_number_character(char c) {
    return is_digit(c) || c == '.' || is_sign(c) || is_exponent_letter(c);
}

// The text without the blanks around it.  "  a b  " -> "a b";  "   " -> "".
constexpr std::string_view trim_blanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace mosfet::numbers
