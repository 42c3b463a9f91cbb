#include "sheet/table_text.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <system_error>

#include "numbers/compact_field.hpp"
#include "numbers/output_fields.hpp"
#include "sheet/words.hpp"

namespace mosfet::sheet {
namespace {

constexpr std::string_view header_start = "VD V,Bound";
constexpr std::string_view gate_unit = " V";
constexpr std::size_t gate_field_width = 4;

// The text's value, read correctly rounded; nothing unless all of it is a decimal number,
// INF or NaN. The table's exponent of three digits has no letter ("0.999000+100"): one is put
// in for the reading.
std::optional<double> value_of(std::string_view text) {
    std::array<char, numbers::compact_general_room + 2> spelled{};
    if (text.empty() || text.size() > numbers::compact_general_room) {
        return std::nullopt;
    }
    const bool has_letter = text.find_first_of("Ee") != std::string_view::npos;
    const std::size_t sign = text.find_first_of("+-", 1);
    std::size_t size = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == sign && !has_letter) {
            spelled[size++] = 'E';
        }
        spelled[size++] = text[i];
    }
    double value = 0.0;
    const char* end = spelled.data() + size;
    const auto [stop, error] = std::from_chars(spelled.data(), end, value);
    if (error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

// How many doubles either side of a text's value may be the one the table wrote as that text. The
// table picks a number's form by the double it writes, and the double nearest to the text's value
// may lie across that edge: doubles just below 0.0999995 are written "0.999995E-01", while the
// double nearest to 0.0999995 is written "0.100000". And every subnormal value is written as
// zero with its sign: "-0.000000" or "-0.0" reads as -0.0, written without it, while the double
// next to it is written so. One is the most seen; two leaves room.
constexpr int doubles_either_side = 2;

// Whether the table writes the text for the value or a double next to it: `writes(x, text)`
// tells whether it writes x as that text.
template <typename Writes>
bool written_at_or_next_to(double value, std::string_view text, Writes writes) {
    if (writes(value, text)) {
        return true;
    }
    double below = value;
    double above = value;
    for (int step = 0; step < doubles_either_side; ++step) {
        below = std::nextafter(below, -HUGE_VAL);
        above = std::nextafter(above, HUGE_VAL);
        if (writes(below, text) || writes(above, text)) {
            return true;
        }
    }
    return false;
}

bool written_as_gate_field(double x, std::string_view field) {
    std::array<char, gate_field_width> back{};
    numbers::format_fixed(x, static_cast<int>(gate_field_width), 1, back.data());
    return std::string_view(back.data(), back.size()) == field;
}

// The reading of a gate-voltage field: its value written back as a 4/1 fixed field must be the
// same four characters; "****" is a gate voltage too large for them.
bool is_gate_field(std::string_view field) {
    if (field.size() != gate_field_width) {
        return false;
    }
    if (field == "****") {
        return true;
    }
    const std::size_t first_character = std::min(field.find_first_not_of(' '), field.size());
    const std::optional<double> value = value_of(field.substr(first_character));
    return value && written_at_or_next_to(*value, field, written_as_gate_field);
}

std::string column_words(std::size_t column) {
    return "column " + count_text(static_cast<std::int64_t>(column));
}

bool written_as_number(double x, std::string_view text) {
    std::array<char, numbers::compact_general_room> back{};
    const char* stop = numbers::compact_general_15_6(x, back.data());
    return std::string_view(back.data(), static_cast<std::size_t>(stop - back.data())) == text;
}

// Whether the table writes the text for a double at or next to its value. One text stands for
// doubles farther off: the smallest normal values, 2.2250738...E-308, are written "0.222507-307",
// whose value lies among the subnormal ones.
bool is_tables_text(double value, std::string_view text) {
    if (written_at_or_next_to(value, text, written_as_number)) {
        return true;
    }
    const bool subnormal = value != 0.0 && std::fabs(value) < DBL_MIN;
    return subnormal && written_as_number(std::copysign(DBL_MIN, value), text);
}

}  // namespace

NumberText read_number_text(std::string_view text) {
    const std::optional<double> value = value_of(text);
    if (!value || !is_tables_text(*value, text)) {
        return {};
    }
    // +0.0 turns -0.0 into 0.0, which a spreadsheet shows as the table does.
    return {true, std::isfinite(*value), *value + 0.0};
}

HeaderReading read_header(std::string_view line) {
    HeaderReading reading;
    if (line.substr(0, header_start.size()) != header_start ||
        (line.size() > header_start.size() && line[header_start.size()] != ',')) {
        reading.error = "the header is " + quoted(line) + ", not a curve table's: it starts " +
                        quoted(header_start);
        return reading;
    }
    std::size_t column = 3;
    for (std::size_t start = header_start.size(); start < line.size(); ++column) {
        const std::size_t end = std::min(line.find(',', start + 1), line.size());
        const std::string_view group = line.substr(start + 1, end - start - 1);
        const bool is_gate = group.size() == gate_field_width + gate_unit.size() &&
                             group.substr(gate_field_width) == gate_unit &&
                             is_gate_field(group.substr(0, gate_field_width));
        if (!is_gate) {
            reading.error = "the header's " + column_words(column) + " is " + quoted(group) +
                            ", not a gate voltage as mosfet-vi writes it (\" 2.0 V\")";
            return reading;
        }
        reading.gate_fields.emplace_back(group.substr(0, gate_field_width));
        start = end;
    }
    return reading;
}

std::optional<std::string> read_row(std::string_view line, std::size_t column_count,
                                    std::vector<Cell>& cells) {
    cells.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(line.find(',', start), line.size());
        const std::string_view text = line.substr(start, end - start);
        if (cells.size() == column_count) {
            // Counted without keeping them: a line of a million commas takes no memory.
            const auto cell_count = static_cast<std::int64_t>(
                column_count + 1 +
                static_cast<std::size_t>(
                    std::count(line.begin() + static_cast<std::ptrdiff_t>(end), line.end(), ',')));
            return "has " + count_text(cell_count) + " cells, the header names " +
                   count_text(static_cast<std::int64_t>(column_count));
        }
        const std::size_t column = cells.size() + 1;
        if (text.empty()) {
            if (column != 2) {
                return column_words(column) + " is empty";
            }
            cells.push_back({CellKind::empty, 0.0, text});
        } else {
            const NumberText number = read_number_text(text);
            if (!number.valid) {
                return column_words(column) + " is " + quoted(text) +
                       ", not a number as mosfet-vi writes it";
            }
            cells.push_back(
                {number.finite ? CellKind::number : CellKind::text, number.value, text});
        }
        if (end == line.size()) {
            break;
        }
        start = end + 1;
    }
    if (cells.size() != column_count) {
        return "has " + count_text(static_cast<std::int64_t>(cells.size())) +
               " cells, the header names " + count_text(static_cast<std::int64_t>(column_count));
    }
    return std::nullopt;
}

}  // namespace mosfet::sheet
