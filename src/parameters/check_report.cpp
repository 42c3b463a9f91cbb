/*
 * Turns a ParameterReading into the lines of a report. The report opens with a title line and a
 * column heading. Each parameter read whole gets one line with its name, the text typed in its
 * field and the value read, and each of that field's marks follows, wrapped. On a failure, only
 * the lines read whole are listed; the failure's words and a closing line follow. defaults_report
 * shows the written defaults as they would read back.
 */
#include "parameters/check_report.hpp"

#include <algorithm>

#include "parameters/field_marks.hpp"
#include "parameters/parameter_writer.hpp"

namespace mosfet::parameters {
namespace {

// Text already at or past width comes back unchanged, never cut, so a long entry pushes the later
// columns right.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

std::string column_heading() {
    // The widths match parameter_line: two blanks plus a 24-column name make 26 columns, then 28
    // for the quoted text.
    return padded("  parameter", 26) + padded("typed in columns 1 to 25", 28) + "read as";
}

std::string parameter_line(const ParameterDescription& parameter, const FieldReport& report) {
    std::string line = "  " + padded(std::string(parameter.name), 24) +
                       padded("\"" + report.typed + "\"", 28) + report.value_text;
    if (!parameter.unit.empty()) {
        line.append(" ").append(parameter.unit);
    }
    return line;
}

// One line per parameter read, each followed by its marks.
void append_parameters(ReadingReport& report, const std::vector<ValueLine>& lines,
                       std::size_t count) {
    report.lines.push_back(column_heading());
    for (std::size_t i = 0; i < count; ++i) {
        // lines is in parameter_table order, so entry i pairs with table entry i; count must not
        // exceed lines.size().
        const FieldReport field = field_report(lines[i], parameter_table[i]);
        report.lines.push_back(parameter_line(parameter_table[i], field));
        for (const std::string& mark : field.marks) {
            append_wrapped(report.lines, mark, "    ! ", "      ");
            // Counts marks, not the wrapped lines a mark may take.
            ++report.marks;
        }
    }
}

}  // namespace

ReadingReport reading_report(const ParameterReading& reading) {
    ReadingReport report;
    report.lines.push_back(std::string(parameter_file_name) + ", as a run reads it:");
    if (!reading.failure) {
        append_parameters(report, reading.lines, reading.lines.size());
        return report;
    }
    const ReadFailure& failure = *reading.failure;
    // A failed field's line is the last one kept; the lines before it were read whole.
    const bool field_failed = failure.kind == ReadFailureKind::illegal_character ||
                              failure.kind == ReadFailureKind::integer_overflow;
    const std::size_t read_whole = reading.lines.size() - (field_failed ? 1 : 0);
    append_parameters(report, reading.lines, read_whole);
    append_wrapped(report.lines,
                   read_failure_words(failure, field_failed ? &reading.lines.back() : nullptr), "",
                   "  ");
    report.lines.emplace_back("A run stops there, with this diagnostic on standard error:");
    return report;
}

ReadingReport defaults_report() {
    const RunParameters defaults = default_parameters();
    std::vector<ValueLine> lines;
    for (const ParameterDescription& parameter : parameter_table) {
        // Each line is built as the writer builds it and read back with the reader's width and
        // digits, so the report shows what a run would read from a freshly written file.
        ValueLine line{parameter_field(parameter, defaults).append(parameter.comment), {}};
        line.field = parameter.kind == FieldKind::integer
                         ? numbers::read_integer_field(line.text, 0, field_width)
                         : numbers::read_general_field(line.text, 0, field_width, real_digits);
        lines.push_back(std::move(line));
    }
    ReadingReport report;
    append_parameters(report, lines, lines.size());
    return report;
}

// Words are split at single blanks; two blanks in a row give an empty word, still joined by a
// blank. first and next count toward report_width. A word longer than the width stands alone on
// its line, unbroken. Empty text pushes just first.
void append_wrapped(std::vector<std::string>& lines, std::string_view text, std::string_view first,
                    std::string_view next) {
    std::string line(first);
    bool line_has_words = false;
    while (!text.empty()) {
        // find gives npos when no blank is left; min makes the word the rest of the text.
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, end);
        // end + 1 drops the blank; min stops at the end after the last word.
        text.remove_prefix(std::min(end + 1, text.size()));
        // The line_has_words test keeps the first word on a line even when too long, so no empty
        // line is pushed.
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
    lines.push_back(line);
}

// Bytes below 0x20 and 0x7F become \x and two upper-case hex digits, so a tab shows as "\x09";
// every other byte, those from 0x80 included, passes through unchanged.
std::string printable(std::string_view text) {
    constexpr std::string_view hex = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            shown.append("\\x").push_back(hex[byte >> 4]);
            shown.push_back(hex[byte & 0xF]);
        } else {
            shown.push_back(c);
        }
    }
    return shown;
}

}  // namespace mosfet::parameters
