/*
 * Turns one parsed value line of the parameter file into the words --check prints, and turns a
 * reading failure into one sentence. field_report formats the value as the file writes it.
 * marks_of then tries a fixed list of detectors in order and keeps the first that fits, so a line
 * gets at most one mark. The detectors look only at the line's text, the span its field took and
 * the scan's findings; the only text parsed here is the suggested replacement in
 * missing_point_mark. read_failure_words picks the reason from the failure's kind, naming the line
 * and parameter when it has them.
 */
#include "words/field_marks.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

#include "numbers/characters.hpp"
#include "numbers/output_fields.hpp"
#include "words/diagnostic.hpp"
#include "words/text.hpp"

namespace mosfet::words {
namespace {

using parameters::field_width;
using parameters::FieldKind;
using parameters::ParameterDescription;
using parameters::ReadFailure;
using parameters::ReadFailureKind;
using parameters::real_digits;
using parameters::ValueLine;

// field_width used both as a count and as an index: the last field column is text[field_columns -
// 1], column 26 is text[field_columns].
constexpr auto field_columns = static_cast<std::size_t>(field_width);

std::string real_text(double value) {
    return std::string(
        numbers::trim_blanks(numbers::general_field(value, field_width, real_digits)));
}

std::string integer_text(std::int32_t value) {
    return std::string(numbers::trim_blanks(numbers::integer_field(value, field_width)));
}

// The text typed for the field: up to its comma, without the blanks around it.
std::string_view typed_text(const ValueLine& line) {
    const numbers::TakenField& taken = line.field.taken;
    return numbers::trim_blanks(
        std::string_view(line.text).substr(taken.begin, taken.end - taken.begin));
}

// The run of characters from `from` that a number could be made of (beyond the field, where
// nothing reads them).
std::string_view number_run(std::string_view line, std::size_t from) {
    // from may lie past the line's end; it is clamped so the run comes back empty rather than out
    // of range.
    std::size_t end = std::min(from, line.size());
    while (end < line.size() && numbers::is_number_character(line[end])) {
        ++end;
    }
    return line.substr(std::min(from, line.size()), end - std::min(from, line.size()));
}

// A number that goes on past column 25: the field was not ended by a comma, its last column
// holds part of a number and column 26 goes on with it. The whole number, as typed, or nothing.
std::optional<std::string> number_cut_at_last_column(const ValueLine& line) {
    const std::string_view text = line.text;
    // All four tests are needed: the line reaches column 26, no comma closed the field, and a
    // number character sits on both sides of the cut. With "3.75" in columns 24 to 27, text[24] is
    // '.' and text[25] is '7', so typed_text gives "3." and number_run adds "75", giving "3.75".
    if (text.size() <= field_columns || line.field.taken.ended_by_comma ||
        !numbers::is_number_character(text[field_columns - 1]) ||
        !numbers::is_number_character(text[field_columns])) {
        return std::nullopt;
    }
    return std::string(typed_text(line)).append(number_run(text, field_columns));
}

// A number that starts after column 25 while columns 1 to 25 are blank.
std::optional<std::string> number_after_last_column(const ValueLine& line) {
    const std::string_view text = line.text;
    // Only a wholly blank field that no comma closed counts.
    if (text.size() <= field_columns || !typed_text(line).empty() ||
        line.field.taken.ended_by_comma) {
        return std::nullopt;
    }
    const std::size_t start = text.find_first_not_of(' ', field_columns);
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view number = number_run(text, start);
    // The run must hold at least one digit, so a lone sign, point or other non-digit after column
    // 25 is left unmarked.
    if (std::none_of(number.begin(), number.end(), numbers::is_digit)) {
        return std::nullopt;
    }
    return std::string(number);
}

// A comma typed as a decimal point: the field's comma with a digit right before it and a digit
// right after it. The number as typed with its comma ("2,5"), or nothing.
std::optional<std::string> decimal_comma(const ValueLine& line) {
    const std::string_view text = line.text;
    const std::size_t comma = line.field.taken.end;
    // comma is the index where the field stopped; ended_by_comma makes it the comma itself. comma
    // == 0 guards text[comma - 1], and comma + 1 >= size guards text[comma + 1].
    if (!line.field.taken.ended_by_comma || comma == 0 || !numbers::is_digit(text[comma - 1]) ||
        comma + 1 >= text.size() || !numbers::is_digit(text[comma + 1])) {
        return std::nullopt;
    }
    // For "2,5", typed_text gives "2", then "," and the run "5" after the comma, so the mark
    // quotes the number as it was typed, not as it was read.
    return std::string(typed_text(line)).append(",").append(number_run(text, comma + 1));
}

std::optional<std::string> decimal_comma_mark(const ValueLine& line, const FieldReport& report,
                                              bool is_integer) {
    const std::optional<std::string> typed = decimal_comma(line);
    if (!typed) {
        return std::nullopt;
    }
    std::string mark =
        quoted(*typed) + " reads as " + report.value_text + ": a comma ends the number";
    // An integer field gets no replacement text, since swapping the comma for a point would give a
    // decimal point NVGate cannot take.
    if (is_integer) {
        return mark + "; NVGate is a whole number";
    }
    // "2,5" -> "2.5"; a field that has a point or an exponent already gets no suggestion.
    const numbers::FieldScan& scan = line.field.scan;
    if (!scan.has_point && scan.mantissa_end == line.field.taken.text.size() &&
        scan.value_kind == numbers::ValueKind::number) {
        std::string meant = *typed;
        std::replace(meant.begin(), meant.end(), ',', '.');
        mark += "; type " + quoted(meant);
    }
    return mark;
}

// The mark of a nonzero real value typed without a decimal point, with the text to type: the
// point goes where the scan found the mantissa's end.
std::optional<std::string> missing_point_mark(const ValueLine& line) {
    const std::string& field = line.field.taken.text;
    const numbers::FieldScan& scan = line.field.scan;
    // A zero value is skipped, since it reads as zero with or without the point; only a nonzero
    // plain number without a point is marked.
    if (scan.has_point || scan.value_kind != numbers::ValueKind::number ||
        !(line.field.real != 0.0)) {
        return std::nullopt;
    }
    // "100" with mantissa_end 3 becomes "100."; an exponent, if any, follows the point unchanged.
    // The new text is parsed only to show the value it would give.
    std::string meant(field, 0, scan.mantissa_end);
    meant.push_back('.');
    meant.append(field, scan.mantissa_end);
    const double meant_value = numbers::parse_general_field(meant, real_digits).value;
    return quoted(field) + " reads as " + real_text(line.field.real) +
           ": without a decimal point the digits have 15 implied decimals; type " + quoted(meant) +
           " for " + real_text(meant_value);
}

// Blanks between the characters of a number are skipped: a new value typed in front of the old
// one runs into it.  "0.7  2.00000000000000" -> 0.72
std::optional<std::string> blanks_inside_mark(const ValueLine& line, const FieldReport& report) {
    if (!line.field.taken.blanks_inside) {
        return std::nullopt;
    }
    return quoted(typed_text(line)) + " reads as " + report.value_text +
           ": the blanks inside a number are skipped; if a new value was typed before the old "
           "one, delete the old one";
}

std::vector<std::string> marks_of(const ValueLine& line, const FieldReport& report,
                                  bool is_integer) {
    // The detectors run in this order and the first that fits gives the line's only mark: a number
    // cut at column 25 is reported ahead of a decimal comma or blanks inside it.
    if (const std::optional<std::string> whole = number_cut_at_last_column(line)) {
        return {quoted(*whole) + " is cut at column 25 and reads as " + report.value_text +
                ": move it left, into columns 1 to 25"};
    }
    if (const std::optional<std::string> number = number_after_last_column(line)) {
        return {quoted(*number) + " starts after column 25 and is not read: the field is blank " +
                "and reads as " + report.value_text + "; move it into columns 1 to 25"};
    }
    if (std::optional<std::string> mark = decimal_comma_mark(line, report, is_integer)) {
        return {std::move(*mark)};
    }
    if (std::optional<std::string> mark = blanks_inside_mark(line, report)) {
        return {std::move(*mark)};
    }
    // The missing-point check applies to reals only.
    if (!is_integer) {
        if (std::optional<std::string> mark = missing_point_mark(line)) {
            return {std::move(*mark)};
        }
    }
    return {};
}

// 16777216 -> "16 MiB"
std::string mebibytes(std::size_t bytes) {
    // Shifting by 20 divides by 1048576 and drops the remainder, so 1.5 MiB prints as "1 MiB".
    return count_text(static_cast<std::int64_t>(bytes >> 20)) + " MiB";
}

std::string illegal_character_words(const ValueLine& line, bool is_integer) {
    // c is the character the scan stopped on; a real field quotes it, an integer field gets the
    // rule it broke.
    const char c = numbers::stopped_by(line.field.taken.text, line.field.scan);
    if (!is_integer) {
        return "a number cannot hold " + quoted(std::string_view(&c, 1));
    }
    if (c == '.') {
        return "an integer takes no decimal point";
    }
    if (numbers::is_exponent_letter(c)) {
        return "an integer takes no exponent";
    }
    return "an integer takes only a sign and digits";
}

std::string reason_words(const ReadFailure& failure, const ValueLine* line, bool is_integer) {
    // Without a line, typed stays empty. illegal_character also dereferences line, so that kind
    // needs a non-null line.
    const std::string typed = line != nullptr ? quoted(typed_text(*line)) : std::string();
    switch (failure.kind) {
        case ReadFailureKind::end_of_file:
            return "the file ends before this line's line break; it needs nine lines, each ended "
                   "by a line break (line 9 may be empty)";
        case ReadFailureKind::illegal_character:
            return typed + ": " + illegal_character_words(*line, is_integer);
        case ReadFailureKind::integer_overflow:
            return typed + ": NVGate must lie within -2147483648 .. 2147483647";
        case ReadFailureKind::line_too_long:
            return "the line is longer than " + mebibytes(files::max_line_length) +
                   ", or memory ran out";
        case ReadFailureKind::read_error:
            return "the file cannot be read: " + failure_message(failure.run_failure);
        case ReadFailureKind::open:
            return "the file cannot be opened for reading and writing: " +
                   failure_message(failure.run_failure);
        case ReadFailureKind::close:
            // close and any unlisted kind get the closing text.
            break;
    }
    return "the file cannot be closed: " + failure_message(failure.run_failure);
}

}  // namespace

FieldReport field_report(const ValueLine& line, const ParameterDescription& parameter) {
    const bool is_integer = parameter.kind == FieldKind::integer;
    FieldReport report;
    report.typed = typed_text(line);
    report.value_text = is_integer ? integer_text(line.field.integer) : real_text(line.field.real);
    // marks_of runs last because each mark quotes report.value_text.
    report.marks = marks_of(line, report, is_integer);
    return report;
}

std::string read_failure_words(const ReadFailure& failure, const ValueLine* failed_line) {
    // The NUL test comes first, so a line holding NUL bytes gets this explanation instead of the
    // reason its kind would give.
    if (failed_line != nullptr && holds_nul(failed_line->text)) {
        return "line " + count_text(failure.line) +
               " holds NUL bytes: the file was saved as UTF-16; save it as UTF-8 or ANSI";
    }
    if (failure.line == 0) {
        return reason_words(failure, failed_line, false);
    }
    std::string words = "line " + count_text(failure.line);
    bool is_integer = false;
    if (failure.parameter) {
        // at() throws std::out_of_range for an index outside the table.
        const ParameterDescription& parameter = parameters::parameter_table.at(*failure.parameter);
        words.append(", ").append(parameter.name);
        is_integer = parameter.kind == FieldKind::integer;
    }
    return words + ": " + reason_words(failure, failed_line, is_integer);
}

bool holds_nul(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

}  // namespace mosfet::words
