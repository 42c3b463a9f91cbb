/*
 * Builds the small text pieces for messages: decimal and comma-grouped counts via to_chars,
 * shortest round-trip doubles, and quoted or printable text in which control bytes become \xNN. It
 * also word-wraps text to report_width. quoted and printable both go through append_printable.
 */
#include "words/text.hpp"

#include <algorithm>
#include <array>
#include <charconv>

namespace mosfet::words {
namespace {

// Bytes below 0x20 and 0x7F become "\x" and two uppercase hex digits, so a tab becomes "\x09".
// Bytes of 0x80 and up pass through unchanged.
void append_printable(std::string& shown, char c) {
    constexpr std::string_view hex = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
        shown.append("\\x").push_back(hex[byte >> 4]);
        shown.push_back(hex[byte & 0xF]);
    } else {
        shown.push_back(c);
    }
}

}  // namespace

std::string count_text(std::int64_t n) {
    // 24 characters hold any int64_t with its sign, so to_chars cannot run out of room.
    std::array<char, 24> digits{};
    char* end = std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
    return std::string(digits.data(), end);
}

std::string grouped_count(std::int64_t n) {
    const std::string digits = count_text(n);
    const std::size_t sign = digits.front() == '-' ? 1 : 0;
    std::string grouped(digits, 0, sign);
    for (std::size_t i = sign; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits left from it on. For
        // "1048576", commas go before index 1 (6 digits left) and index 4 (3 digits left), giving
        // "1,048,576".
        if (i > sign && (digits.size() - i) % 3 == 0) {
            grouped.push_back(',');
        }
        grouped.push_back(digits[i]);
    }
    return grouped;
}

std::string shortest_number(double x) {
    std::array<char, 32> digits{};
    char* end = std::to_chars(digits.data(), digits.data() + digits.size(), x).ptr;
    return {digits.data(), end};
}

std::string counted(std::int64_t n, std::string_view singular, std::string_view plural) {
    return count_text(n).append(" ").append(n == 1 ? singular : plural);
}

std::string quoted(std::string_view text, std::size_t longest) {
    std::string shown = "\"";
    // The cut counts input bytes, not shown characters, so a control byte inside the cut still
    // expands to four characters.
    for (const char c : text.substr(0, longest)) {
        append_printable(shown, c);
    }
    if (text.size() > longest) {
        shown.append("...");
    }
    shown.push_back('"');
    return shown;
}

std::string printable(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        append_printable(shown, c);
    }
    return shown;
}

void append_wrapped(std::vector<std::string>& lines, std::string_view text, std::string_view first,
                    std::string_view next) {
    std::string line(first);
    bool line_has_words = false;
    while (!text.empty()) {
        // With no space left, find returns npos and min makes end the text's size; remove_prefix
        // also drops the space after the word.
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // The first word on a line is never moved, so a word wider than report_width stays whole
        // on a line of its own.
        if (line_has_words && line.size() + 1 + word.size() > report_width) {
            lines.push_back(line);
            line = next;
            line_has_words = false;
        }
        if (line_has_words) {
            line.push_back(' ');
        }
        line.append(word);
        line_has_words = true;
    }
    // The last line is always pushed, so empty text still adds one line holding just `first`.
    lines.push_back(line);
}

}  // namespace mosfet::words
