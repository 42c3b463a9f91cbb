#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Number input fields: the text of one fixed-width field of a line, read as a real value with
// d implied decimals or as a signed 32-bit integer. Pure functions. Errors are values, kept
// with what the scan found (where it stopped, a point, the exponent letter) up to the caller
// that decides: a run ends on them, a report words them.
//
// Taking a field: the next min(w, rest of line) characters; a comma ends the field early and
// is taken with it; then every blank is removed.
//
// Real field spellings (d = 15):
//   "2.00000000000000" -> 2.0          "2" -> 2e-15          "2." -> 2.0
//   "2.5E-3" "2.5e-3" "2.5D-3" "2.5Q-3" "2.5-3" -> 0.0025    "1.5E" -> 1.5
//   "8E-4" "8D-4" "8Q-4" -> 8e-19 (15 implied decimals, then the exponent)
//   ""  -> 0.0        "-" -> -0.0      ".5" "+.5" -> 0.5
//   "1E2" -> 1e-13 (the implied point comes before the exponent)
//   "1.2.3" -> 1.2    "1.0E2E3" -> 100 (parsing stops at the first misfit)
//   "Inf" "-infinity" "I" -> +-infinity      "NaN" "nonsense" -> NaN (0x7FFF0000FFFFFFFF)
//   "1.0E309" -> infinity   "1.0E-400" -> 0.0   "4.9E-324" -> smallest subnormal
//   an exponent too long for 32 bits saturates: infinity or zero as its sign says
//   "abc" "1.5x" "$2" -> illegal character
// Integer field spellings:
//   "6" "+6" -> 6    "-6" -> -6    "" "-" -> 0    "6,7" -> 6 (the comma ends the field)
//   "6.0" "6E0" "six" -> illegal character
//   outside -2147483648 .. 2147483647 -> integer overflow

namespace mosfet::numbers {

enum class FieldError { none, illegal_character, integer_overflow };

// What a real field spelled: a number, or a special value named by its first letter.
enum class ValueKind { number, infinity, nan };

// One field of a line, as taken from it.
struct TakenField {
    std::string text;             // the field's characters without blanks, up to its comma
    std::size_t begin = 0;        // the column (from 0) of its first character
    std::size_t end = 0;          // the column after its last character, before its comma
    bool ended_by_comma = false;  // the comma stands at column `end`
    std::size_t next = 0;         // where the next field starts: `end`, or past the comma
    bool blanks_inside = false;   // blanks stood between two of the characters kept
};

// Takes the field starting at `column` of `line`.
//   ("2.5 ,x", 0, 25) -> text "2.5", columns 0 to 4, ended by the comma, next 5
//   ("0.7  2.0", 0, 25) -> text "0.72.0", blanks inside
TakenField take_field(std::string_view line, std::size_t column, int w);

// What the scan of a taken field's text found, whether it read a value or not.
struct FieldScan {
    FieldError error = FieldError::none;
    std::size_t stop = 0;          // where the scan stopped in the text: the first character it
                                   // did not take (an illegal one, or one after the number);
                                   // the text's length when it took every character
    std::size_t mantissa_end = 0;  // where the digits before the exponent end (real fields)
    bool has_point = false;        // a decimal point anywhere in the field: no implied decimals
    char exponent_letter = '\0';   // the letter as typed; '\0' without one
    ValueKind value_kind = ValueKind::number;
};

struct RealField : FieldScan {
    double value = 0.0;
};
struct IntegerField : FieldScan {
    std::int32_t value = 0;
};

// The character that stopped the scan, '\0' when it took every character.
//   ("6.0", integer) -> '.';  ("1.2.3", real) -> '.' (the second);  ("2.5", real) -> '\0'
char stopped_by(std::string_view text, const FieldScan& scan);

// `text` is a field already taken (no blanks, no comma). For the real field, d < 0 counts as 0.
RealField parse_general_field(std::string_view text, int d);
IntegerField parse_integer_field(std::string_view text);

// A field taken from a line and read: where it stands, what its scan found, its value.
struct LineField {
    TakenField taken;
    FieldScan scan;
    double real = 0.0;         // the value of a real field
    std::int32_t integer = 0;  // the value of an integer field
};
LineField read_general_field(std::string_view line, std::size_t column, int w, int d);
LineField read_integer_field(std::string_view line, std::size_t column, int w);

}  // namespace mosfet::numbers
