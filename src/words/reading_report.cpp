/*
 * Lays out the --check report of a parameter reading as lines of text: a heading line, a column
 * heading, and one row per parameter with its marks below it. A failed reading adds the reason and
 * a line that introduces the diagnostic. reading_report works on what a run read. defaults_report
 * writes each default as the file would and reads it back with the same field readers, so the
 * defaults pass through the same rows and marks. ReadingReport.marks counts every mark appended.
 */
#include "words/reading_report.hpp"

#include "parameters/parameter_writer.hpp"
#include "words/field_marks.hpp"
#include "words/text.hpp"

namespace mosfet::words {
namespace {

using parameters::parameter_table;
using parameters::ParameterDescription;
using parameters::ValueLine;

std::string padded(std::string text, std::size_t width) {
    // Only pads; a longer text comes back whole.
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

// The columns: the parameter's name (the longest has 23 characters), the text typed in quotes
// (25 characters at most), what it reads as.
constexpr std::size_t name_end = 26;
constexpr std::size_t typed_width = 27;

std::string column_heading() {
    return padded("  parameter", name_end) + padded("typed in columns 1 to 25", typed_width) +
           "read as";
}

// One line, or two when the value would reach past the report's width: then it stands on the
// next line, in its column.
void append_parameter_line(std::vector<std::string>& lines, const ParameterDescription& parameter,
                           const FieldReport& report) {
    std::string line = padded("  " + std::string(parameter.name), name_end);
    const std::string typed = quoted(report.typed);
    // A quoted text that fills or overflows its column gets one blank instead of padding, so the
    // value never touches it.
    line += typed.size() < typed_width ? padded(typed, typed_width) : typed + " ";
    std::string value = report.value_text;
    if (!parameter.unit.empty()) {
        value.append(" ").append(parameter.unit);
    }
    // When the row would pass report_width, the name and text go on a line with trailing blanks
    // trimmed, and the value starts the next line after name_end + typed_width, 53 blanks.
    if (line.size() + value.size() > report_width) {
        lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
        line = std::string(name_end + typed_width, ' ');
    }
    lines.push_back(line + value);
}

// One line per parameter read, each followed by its marks.
void append_parameters(ReadingReport& report, const std::vector<ValueLine>& lines,
                       std::size_t count) {
    report.lines.push_back(column_heading());
    for (std::size_t i = 0; i < count; ++i) {
        // lines[i] pairs with parameter_table[i], so the lines must be in table order, and count
        // must not exceed lines.size().
        const FieldReport field = field_report(lines[i], parameter_table[i]);
        append_parameter_line(report.lines, parameter_table[i], field);
        for (const std::string& mark : field.marks) {
            // Marks wrap under a "    ! " lead, with continuation lines indented by six blanks.
            append_wrapped(report.lines, mark, "    ! ", "      ");
            ++report.marks;
        }
    }
}

}  // namespace

ReadingReport reading_report(const parameters::ParameterReading& reading) {
    ReadingReport report;
    report.lines.push_back(std::string(parameters::parameter_file_name) + ", as a run reads it:");
    if (!reading.failure) {
        append_parameters(report, reading.lines, reading.lines.size());
        return report;
    }
    const parameters::ReadFailure& failure = *reading.failure;
    // A failed field's line is the last one kept; the lines before it were read whole.
    const bool field_failed = failure.kind == parameters::ReadFailureKind::illegal_character ||
                              failure.kind == parameters::ReadFailureKind::integer_overflow;
    // For illegal_character or integer_overflow, the last line is left out of the rows and passed
    // to read_failure_words, which quotes its text; for other kinds no line is passed.
    const std::size_t read_whole = reading.lines.size() - (field_failed ? 1 : 0);
    append_parameters(report, reading.lines, read_whole);
    append_wrapped(report.lines,
                   read_failure_words(failure, field_failed ? &reading.lines.back() : nullptr), "",
                   "  ");
    report.lines.emplace_back("A run stops there, with this diagnostic on standard error:");
    return report;
}

ReadingReport defaults_report() {
    const parameters::RunParameters defaults = parameters::default_parameters();
    std::vector<ValueLine> lines;
    for (const ParameterDescription& parameter : parameter_table) {
        // The line is built as the parameter file writes it, field then comment, and read back
        // from index 0 over field_width columns.
        ValueLine line{parameters::parameter_field(parameter, defaults).append(parameter.comment),
                       {}};
        line.field = parameter.kind == parameters::FieldKind::integer
                         ? numbers::read_integer_field(line.text, 0, parameters::field_width)
                         : numbers::read_general_field(line.text, 0, parameters::field_width,
                                                       parameters::real_digits);
        lines.push_back(std::move(line));
    }
    ReadingReport report;
    // Unlike reading_report, no file-name heading comes first.
    append_parameters(report, lines, lines.size());
    return report;
}

}  // namespace mosfet::words
