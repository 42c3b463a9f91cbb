#include "companions/table_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

#include "numbers/characters.hpp"
#include "numbers/compact_field.hpp"
#include "table/table_format.hpp"

namespace mosfet::companions {
namespace {

// The text's value when all of it is a decimal number: digits or a point first, after a minus
// sign perhaps. The table's exponent of three digits has no letter ("0.999000+100"): one is put
// in for the reading, before the sign at `letterless_sign`. One pass over the text finds that
// sign; every cell of a table goes through here.
std::optional<double> decimal_value(std::string_view text, std::size_t& letterless_sign) {
    const std::size_t first = text.starts_with('-') ? 1 : 0;
    letterless_sign = 0;
    if (text.size() <= first || text.size() > numbers::compact_general_room ||
        !(numbers::is_digit(text[first]) || text[first] == '.')) {
        return std::nullopt;
    }
    bool has_letter = false;
    for (std::size_t i = first + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == 'E' || c == 'e') {
            has_letter = true;
        } else if ((c == '+' || c == '-') && letterless_sign == 0 &&
                   numbers::is_digit(text[i - 1])) {
            letterless_sign = i;
        }
    }
    if (has_letter) {
        letterless_sign = 0;
    }
    std::array<char, numbers::compact_general_room + 1> spelled{};
    std::string_view read = text;
    if (letterless_sign != 0) {
        text.copy(spelled.data(), letterless_sign);
        spelled[letterless_sign] = 'E';
        text.copy(spelled.data() + letterless_sign + 1, text.size() - letterless_sign,
                  letterless_sign);
        read = std::string_view(spelled.data(), text.size() + 1);
    }
    double value = 0.0;
    const char* end = read.data() + read.size();
    const auto [stop, error] = std::from_chars(read.data(), end, value);
    if (error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

// "INF", "NaN" and their negatives, as the table writes infinities and NaN.
std::optional<double> special_value(std::string_view text) {
    const bool negative = text.starts_with('-');
    const std::string_view name = text.substr(negative ? 1 : 0);
    if (name != "INF" && name != "NaN") {
        return std::nullopt;
    }
    const double magnitude = name == "INF" ? HUGE_VAL : std::nan("");
    return negative ? -magnitude : magnitude;
}

}  // namespace

NumberText read_number_text(std::string_view text) {
    std::size_t letterless_sign = 0;
    if (const std::optional<double> value = decimal_value(text, letterless_sign)) {
        // +0.0 turns -0.0 into 0.0, which a spreadsheet shows as the table does.
        return {true, std::isfinite(*value), *value + 0.0, letterless_sign};
    }
    if (const std::optional<double> value = special_value(text)) {
        return {true, false, *value, 0};
    }
    return {};
}

namespace {

// The gate voltage's field: its characters read whole as a number (INF and NaN among them) once
// the blanks before it are gone, or the field of one too wide for it, "****".
bool is_gate_field(std::string_view field) {
    if (field.size() != static_cast<std::size_t>(table::gate_field_width)) {
        return false;
    }
    return field == "****" || read_number_text(numbers::trim_blanks(field)).valid;
}

}  // namespace

HeaderReading read_header(std::string_view line) {
    using table::header_start;
    HeaderReading reading;
    if (!line.starts_with(header_start) ||
        (line.size() > header_start.size() && line[header_start.size()] != ',')) {
        reading.problem = HeaderProblem{true, 0, std::string(line)};
        return reading;
    }
    std::size_t column = 3;
    for (std::size_t start = header_start.size(); start < line.size(); ++column) {
        const std::size_t end = std::min(line.find(',', start + 1), line.size());
        const std::string_view group = line.substr(start + 1, end - start - 1);
        const bool is_gate = group.size() == table::header_group_size - 1 &&
                             group.ends_with(table::gate_unit) &&
                             is_gate_field(group.substr(0, table::gate_field_width));
        if (!is_gate) {
            reading.problem = HeaderProblem{false, column, std::string(group)};
            return reading;
        }
        reading.gate_fields.emplace_back(group.substr(0, table::gate_field_width));
        start = end;
    }
    return reading;
}

std::optional<RowProblem> read_row(std::string_view line, std::size_t column_count,
                                   std::vector<Cell>& cells) {
    cells.clear();
    const auto cell_count = [&](std::size_t from) {
        // Counted without keeping them: a line of a million commas takes no memory.
        return static_cast<std::int64_t>(
            column_count + 1 +
            static_cast<std::size_t>(
                std::count(line.begin() + static_cast<std::ptrdiff_t>(from), line.end(), ',')));
    };
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(line.find(',', start), line.size());
        const std::string_view text = line.substr(start, end - start);
        if (cells.size() == column_count) {
            return RowProblem{RowProblemKind::cell_count, cell_count(end), 0, {}};
        }
        const std::size_t column = cells.size() + 1;
        if (text.empty()) {
            if (column != 2) {
                return RowProblem{RowProblemKind::empty_cell, 0, column, {}};
            }
            cells.push_back({CellKind::empty, 0.0, text, 0});
        } else {
            const NumberText number = read_number_text(text);
            if (!number.valid) {
                return RowProblem{RowProblemKind::not_a_number, 0, column, std::string(text)};
            }
            cells.push_back({number.finite ? CellKind::number : CellKind::text, number.value, text,
                             number.letterless_sign});
        }
        if (end == line.size()) {
            break;
        }
        start = end + 1;
    }
    if (cells.size() != column_count) {
        return RowProblem{
            RowProblemKind::cell_count, static_cast<std::int64_t>(cells.size()), 0, {}};
    }
    return std::nullopt;
}

}  // namespace mosfet::companions
