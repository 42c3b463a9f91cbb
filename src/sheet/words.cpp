/*
 * Formats counts and quoted snippets for messages. integer_field takes an int32, so count_text
 * splits a billion or more into the billions and a zero-padded nine-digit remainder: 5000000007
 * becomes "5" + "000000007".
 */
#include "sheet/words.hpp"

#include <algorithm>

#include "numbers/output_fields.hpp"

namespace mosfet::sheet {
namespace {

std::string trimmed_integer(std::int32_t n, int width) {
    std::string field = numbers::integer_field(n, width);
    field.erase(0, field.find_first_not_of(' '));
    return field;
}

}  // namespace

std::string count_text(std::int64_t n) {
    constexpr std::int64_t billion = 1'000'000'000;
    // Clamping to 2e18 keeps shown / billion at 2'000'000'000 at most, below the int32 limit.
    constexpr std::int64_t largest = std::int64_t{2'000'000'000} * billion;
    // Counts here are rows, columns and lines: never negative, far below the largest shown.
    const std::int64_t shown = std::clamp<std::int64_t>(n, 0, largest);
    if (shown < billion) {
        return trimmed_integer(static_cast<std::int32_t>(shown), 11);
    }
    // The digits below the billions, zeros kept: "        5" -> "000000005".
    std::string low = numbers::integer_field(static_cast<std::int32_t>(shown % billion), 9);
    std::replace(low.begin(), low.end(), ' ', '0');
    return trimmed_integer(static_cast<std::int32_t>(shown / billion), 11) + low;
}

// Shows at most 24 characters, with control bytes as '?' and "..." after a cut, so a long or
// binary line still gives a short message.
std::string quoted(std::string_view text) {
    constexpr std::size_t longest = 24;
    std::string shown = "\"";
    for (const char c : text.substr(0, longest)) {
        shown.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
    }
    if (text.size() > longest) {
        shown.append("...");
    }
    shown.push_back('"');
    return shown;
}

}  // namespace mosfet::sheet
