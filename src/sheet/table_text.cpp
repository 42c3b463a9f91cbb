#include "sheet/table_text.hpp"

#include <algorithm>
#include <array>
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
    if (!value) {
        return false;
    }
    std::array<char, gate_field_width> back{};
    numbers::format_fixed(*value, static_cast<int>(gate_field_width), 1, back.data());
    return std::string_view(back.data(), back.size()) == field;
}

std::string column_words(std::size_t column) {
    return "column " + count_text(static_cast<std::int64_t>(column));
}

}  // namespace

NumberText read_number_text(std::string_view text) {
    const std::optional<double> value = value_of(text);
    if (!value) {
        return {};
    }
    std::array<char, numbers::compact_general_room> back{};
    const char* stop = numbers::compact_general_15_6(*value, back.data());
    // A negative subnormal value is written "-0.000000"; read back it is -0.0, which the field
    // writes without its sign.
    const bool negative_subnormal = text == "-0.000000";
    if (std::string_view(back.data(), static_cast<std::size_t>(stop - back.data())) != text &&
        !negative_subnormal) {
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
