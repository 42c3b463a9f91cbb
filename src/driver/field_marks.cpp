#include "driver/field_marks.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "files/files.hpp"
#include "numbers/input_fields.hpp"
#include "numbers/output_fields.hpp"

namespace mosfet::driver {
namespace {

constexpr std::size_t field_columns = static_cast<std::size_t>(parameter_field_width);

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_sign(char c) {
    return c == '+' || c == '-';
}
bool is_exponent_letter(char c) {
    return std::string_view("EeDdQq").find(c) != std::string_view::npos;
}
// A character that can go on a number: what the real field reads, blanks excepted.
bool is_number_character(char c) {
    return is_digit(c) || is_sign(c) || c == '.' || is_exponent_letter(c);
}

std::string quoted(std::string_view text) {
    std::string result = "\"";
    result.append(text).append("\"");
    return result;
}

std::string trimmed(const std::string& field) {
    return std::string(files::trim_blanks(field));
}

std::string real_text(double value) {
    return trimmed(numbers::general_field(value, parameter_field_width, parameter_real_decimals));
}

std::string integer_text(std::int32_t value) {
    return trimmed(numbers::integer_field(value, parameter_field_width));
}

// Columns 1 to 25 of the line (fewer when the line is shorter).
std::string_view field_columns_of(std::string_view line) {
    return line.substr(0, std::min(line.size(), field_columns));
}

// The position of the comma that ends the field, if there is one within columns 1 to 25.
std::optional<std::size_t> field_comma(std::string_view line) {
    const std::size_t comma = field_columns_of(line).find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    return comma;
}

// The text typed for the field: up to its comma, without the blanks around it.
std::string_view typed_text(std::string_view line) {
    const std::string_view columns = field_columns_of(line);
    return files::trim_blanks(columns.substr(0, columns.find(',')));
}

// The field as the reader takes it: blanks removed, ended by a comma.
std::string field_text(std::string_view line) {
    std::size_t column = 0;
    return numbers::take_field(line, column, parameter_field_width);
}

// The run of characters from `from` that a number could be made of.
std::string_view number_run(std::string_view line, std::size_t from) {
    std::size_t end = from;
    while (end < line.size() && is_number_character(line[end])) {
        ++end;
    }
    return line.substr(from, end - from);
}

// A number that goes on past column 25: the field is not ended by a comma, its last column holds
// part of a number and column 26 goes on with it. The whole number, as typed, or nothing.
std::optional<std::string> number_cut_at_last_column(std::string_view line) {
    if (line.size() <= field_columns || field_comma(line) ||
        !is_number_character(line[field_columns - 1]) ||
        !is_number_character(line[field_columns])) {
        return std::nullopt;
    }
    std::string whole(typed_text(line));
    whole.append(number_run(line, field_columns));
    return whole;
}

// A number that starts after column 25 while columns 1 to 25 are blank.
std::optional<std::string> number_after_last_column(std::string_view line) {
    if (line.size() <= field_columns || !typed_text(line).empty() || field_comma(line)) {
        return std::nullopt;
    }
    const std::size_t start = line.find_first_not_of(' ', field_columns);
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view number = number_run(line, start);
    if (!std::any_of(number.begin(), number.end(), is_digit)) {
        return std::nullopt;
    }
    return std::string(number);
}

// A comma typed as a decimal point: a digit right before the field's comma and a digit right
// after it. The number as typed with its comma ("2,5"), or nothing.
std::optional<std::string> decimal_comma(std::string_view line) {
    const std::optional<std::size_t> comma = field_comma(line);
    if (!comma || *comma == 0 || !is_digit(line[*comma - 1]) || *comma + 1 >= line.size() ||
        !is_digit(line[*comma + 1])) {
        return std::nullopt;
    }
    std::string typed(typed_text(line));
    typed.append(",").append(number_run(line, *comma + 1));
    return typed;
}

// Where the mantissa of a real field ends: at its first exponent letter or sign after the sign.
std::size_t mantissa_end(std::string_view field) {
    const std::size_t from = !field.empty() && is_sign(field[0]) ? 1 : 0;
    const auto end = std::find_if(field.begin() + static_cast<std::ptrdiff_t>(from), field.end(),
                                  [](char c) { return is_sign(c) || is_exponent_letter(c); });
    return static_cast<std::size_t>(end - field.begin());
}

bool is_special_value(std::string_view field) {
    const std::size_t from = !field.empty() && is_sign(field[0]) ? 1 : 0;
    return from < field.size() && std::string_view("IiNn").find(field[from]) != std::string::npos;
}

double read_real(std::string_view field) {
    return numbers::parse_general_field(field, parameter_real_decimals).value;
}

// The mark of a nonzero real value typed without a decimal point, with the text to type.
std::optional<std::string> missing_point_mark(const std::string& field, double value) {
    if (field.find('.') != std::string::npos || is_special_value(field) || !(value != 0.0)) {
        return std::nullopt;
    }
    const std::size_t point = mantissa_end(field);
    std::string meant(field, 0, point);
    meant.push_back('.');
    meant.append(field, point);
    return quoted(field) + " reads as " + real_text(value) +
           ": without a decimal point the digits have 15 implied decimals; type " + quoted(meant) +
           " for " + real_text(read_real(meant));
}

std::optional<std::string> decimal_comma_mark(std::string_view line, const std::string& field,
                                              const std::string& value_text, bool is_integer) {
    const std::optional<std::string> typed = decimal_comma(line);
    if (!typed) {
        return std::nullopt;
    }
    std::string mark = quoted(*typed) + " reads as " + value_text + ": a comma ends the number";
    if (is_integer) {
        return mark + "; NVGate is a whole number";
    }
    // "2,5" -> "2.5"; a field that has a point or an exponent already gets no suggestion.
    if (std::all_of(field.begin(), field.end(), is_digit) ||
        (field.size() > 1 && is_sign(field[0]) &&
         std::all_of(field.begin() + 1, field.end(), is_digit))) {
        std::string meant = *typed;
        std::replace(meant.begin(), meant.end(), ',', '.');
        mark += "; type " + quoted(meant);
    }
    return mark;
}

std::vector<std::string> marks_of(std::string_view line, const std::string& field,
                                  const std::string& value_text, std::optional<double> real_value) {
    if (const std::optional<std::string> whole = number_cut_at_last_column(line)) {
        return {quoted(*whole) + " is cut at column 25 and reads as " + value_text +
                ": move it left, into columns 1 to 25"};
    }
    if (const std::optional<std::string> number = number_after_last_column(line)) {
        return {quoted(*number) + " starts after column 25 and is not read: the field is blank " +
                "and reads as " + value_text + "; move it into columns 1 to 25"};
    }
    if (std::optional<std::string> mark =
            decimal_comma_mark(line, field, value_text, !real_value.has_value())) {
        return {std::move(*mark)};
    }
    if (real_value) {
        if (std::optional<std::string> mark = missing_point_mark(field, *real_value)) {
            return {std::move(*mark)};
        }
    }
    return {};
}

// The first character of the field that a number of that kind cannot hold.
char illegal_character(std::string_view field, bool is_integer) {
    const std::size_t from = !field.empty() && is_sign(field[0]) ? 1 : 0;
    const auto found = std::find_if(
        field.begin() + static_cast<std::ptrdiff_t>(from), field.end(),
        [is_integer](char c) { return is_integer ? !is_digit(c) : !is_number_character(c); });
    return found == field.end() ? ' ' : *found;
}

std::string illegal_character_words(std::string_view line, bool is_integer) {
    const std::string field = field_text(line);
    const char c = illegal_character(field, is_integer);
    if (!is_integer) {
        return "a number cannot hold " + quoted(std::string_view(&c, 1));
    }
    if (c == '.') {
        return "an integer takes no decimal point";
    }
    if (is_exponent_letter(c)) {
        return "an integer takes no exponent";
    }
    return "an integer takes only a sign and digits";
}

std::string reason_words(std::string_view line, const std::optional<ParameterLine>& parameter,
                         const files::RunFailure& failure) {
    const bool is_integer = parameter && parameter->is_integer;
    if (failure.heading == files::Heading::system_error) {
        return "the file cannot be read: " + failure.message;
    }
    if (failure.message == files::read_past_end_message) {
        return "the file ends before this line's line break; it needs nine lines, each ended by "
               "a line break (line 9 may be empty)";
    }
    if (failure.message == files::illegal_character_message) {
        return quoted(typed_text(line)) + ": " + illegal_character_words(line, is_integer);
    }
    if (failure.message == files::integer_overflow_message) {
        return quoted(typed_text(line)) + ": NVGate must lie within -2147483648 .. 2147483647";
    }
    if (failure.message == files::buffer_allocation_message) {
        return "the line is longer than 16 MiB, or memory ran out";
    }
    return failure.message;
}

}  // namespace

FieldReport field_report(std::string_view line, const ParameterLine& parameter) {
    FieldReport report;
    report.typed = typed_text(line);
    const std::string field = field_text(line);
    std::optional<double> real_value;
    if (parameter.is_integer) {
        report.value_text = integer_text(numbers::parse_integer_field(field).value);
    } else {
        real_value = read_real(field);
        report.value_text = real_text(*real_value);
    }
    report.marks = marks_of(line, field, report.value_text, real_value);
    return report;
}

std::string read_failure_words(int line_number, std::string_view line,
                               const files::RunFailure& failure) {
    std::optional<ParameterLine> parameter;
    std::string words = "line " + integer_text(line_number);
    if (line_number >= 2 && line_number <= 8) {
        parameter = parameter_lines[static_cast<std::size_t>(line_number - 2)];
        words.append(", ").append(parameter->name);
    }
    return words + ": " + reason_words(line, parameter, failure);
}

}  // namespace mosfet::driver
