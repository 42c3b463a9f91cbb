#include <algorithm>

#include "numbers/input_fields.hpp"

// Taking a field from its line, and reading it there: where the field stands in the line goes
// with what its scan found.

namespace mosfet::numbers {

TakenField take_field(std::string_view line, std::size_t column, int w) {
    TakenField taken;
    taken.begin = std::min(column, line.size());
    const std::size_t width =
        std::min(static_cast<std::size_t>(std::max(w, 0)), line.size() - taken.begin);
    std::string_view field = line.substr(taken.begin, width);
    const std::size_t comma = field.find(',');
    taken.ended_by_comma = comma != std::string_view::npos;
    field = field.substr(0, comma);
    taken.end = taken.begin + field.size();
    taken.next = taken.end + (taken.ended_by_comma ? 1 : 0);
    // Past the end of the line the field is empty and the column stays where it was.
    if (column > line.size()) {
        taken.begin = taken.end = taken.next = column;
    }
    taken.text.reserve(field.size());
    bool blank_pending = false;
    for (const char c : field) {
        if (c == ' ') {
            blank_pending = !taken.text.empty();
            continue;
        }
        taken.blanks_inside = taken.blanks_inside || blank_pending;
        blank_pending = false;
        taken.text.push_back(c);
    }
    return taken;
}

char stopped_by(std::string_view text, const FieldScan& scan) {
    return scan.stop < text.size() ? text[scan.stop] : '\0';
}

LineField read_general_field(std::string_view line, std::size_t column, int w, int d) {
    LineField read{take_field(line, column, w), {}, 0.0, 0};
    const RealField field = parse_general_field(read.taken.text, d);
    read.scan = field;
    read.real = field.value;
    return read;
}

LineField read_integer_field(std::string_view line, std::size_t column, int w) {
    LineField read{take_field(line, column, w), {}, 0.0, 0};
    const IntegerField field = parse_integer_field(read.taken.text);
    read.scan = field;
    read.integer = field.value;
    return read;
}

}  // namespace mosfet::numbers
