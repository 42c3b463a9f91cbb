/*
 * Turns companions::Failure records and the reading of the parameter file beside a table into the
 * one-line messages the companion programs print. companion_failure switches on the failure kind
 * and prefixes the path, and the line where one is known; output failures go to output_failure,
 * and tables too large for a worksheet go to too_large. parameter_notes collects a note for an
 * unreadable or stale parameter file and one note for each mark field_report finds. The progress
 * texts turn rows and bytes read into a percentage.
 */
#include "words/companion_words.hpp"

#include "numbers/characters.hpp"
#include "table/table_format.hpp"
#include "words/diagnostic.hpp"
#include "words/field_marks.hpp"
#include "words/text.hpp"

namespace mosfet::words {
namespace {

using companions::FailureKind;
using companions::OutputStep;

// A text from the table, shown in a message: a stray binary line cannot flood it.
constexpr std::size_t longest_shown = 24;

// Prefixes a message with the path: ("t.csv", "is empty") -> "t.csv: is empty".
std::string about_file(std::string_view path, std::string_view what) {
    return std::string(path) + ": " + std::string(what);
}

std::string about_line(std::string_view path, std::int64_t line, std::string_view what) {
    return std::string(path) + ", line " + count_text(line) + ": " + std::string(what);
}

std::string column_words(std::size_t column) {
    return "column " + count_text(static_cast<std::int64_t>(column));
}

std::string output_name(Output output) {
    // Any Output other than workbook is worded as the pictures.
    return output == Output::workbook ? "the workbook" : "the pictures";
}

// What an output lacks when the parameter file does not describe the table.
std::string without_parameters(Output output) {
    return output == Output::workbook
               ? "the curves are named from the table's header, and the workbook has no "
                 "Parameters sheet"
               : "the curves are named from the table's header, and the title shows no "
                 "parameters";
}

// The system's reason, or else the library's own words.
std::string reason(const companions::Failure& failure) {
    // A system_error of 0 means no OS error was recorded, so the library's own words are shown
    // instead.
    return failure.system_error != 0 ? files::system_error_text(failure.system_error)
                                     : failure.library_words;
}

// A program's message on one line, its lines joined.  "a\nb\n" -> "a / b"
std::string one_line(std::string_view text) {
    std::string joined;
    while (!text.empty()) {
        // find returns npos for the last piece without a newline; min with size makes end the rest
        // of the text.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = numbers::trim_blanks(text.substr(0, end));
        // Lines that are blank after trimming are skipped, so "a\n\nb" also gives "a / b".
        if (!line.empty()) {
            joined.append(joined.empty() ? "" : " / ").append(line);
        }
        // Removes the line and its newline; the min keeps the cut within the text when the last
        // line has no newline.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    // A message made only of blanks or newlines reads "nothing".
    return joined.empty() ? "nothing" : joined;
}

std::string output_failure(const companions::Failure& failure) {
    switch (failure.step) {
        // Opening and closing the output share one wording.
        case OutputStep::open:
        case OutputStep::close:
            return about_file(failure.path, "cannot be written: " + reason(failure));
        case OutputStep::begin:
            return about_file(failure.path, "cannot be begun: " + reason(failure));
        case OutputStep::temporary_file:
            // Here failure.text holds the folder where no temporary file could be made.
            return about_file(failure.path, "cannot be begun: no temporary file in " +
                                                failure.text + ": " + reason(failure));
        case OutputStep::properties:
            return about_file(failure.path, "cannot be written (properties): " + reason(failure));
        case OutputStep::column:
            return about_file(failure.path, "cannot be written (a column): " + reason(failure));
        case OutputStep::cell:
            return about_file(failure.path, "cannot be written (a cell): " + reason(failure));
        case OutputStep::draw:
            // For drawing, failure.text names the drawing program, and its message, possibly
            // several lines, is flattened by one_line rather than passed through reason.
            return about_file(failure.path, "cannot be drawn: " + failure.text +
                                                " says: " + one_line(failure.library_words));
        case OutputStep::chart:
            break;
    }
    // Reached by the chart step, and by any step the switch does not list.
    return about_file(failure.path, "cannot hold its chart: " + reason(failure));
}

std::string too_large(const companions::Failure& failure) {
    std::string what = "the table does not fit a worksheet: it has ";
    // The count includes the header line, so 101 lines are worded "the header and 100 rows".
    if (failure.kind == FailureKind::too_many_rows) {
        what += count_text(failure.count) + " lines (the header and " +
                count_text(failure.count - 1) + " rows), and a worksheet holds " +
                count_text(failure.limit) +
                " rows: choose a larger VDDelta or VGDelta, or a smaller NVGate";
    } else {
        // Subtracting columns_before_curves from the column count leaves the number of curve
        // columns.
        what += count_text(failure.count) + " columns (VD, Bound and " +
                count_text(failure.count - table::columns_before_curves) +
                " curves), and a worksheet holds " + count_text(failure.limit) +
                " columns: choose a smaller NVGate";
    }
    return about_file(failure.path, what + ", and run mosfet-vi again");
}

}  // namespace

std::string companion_failure(const companions::Failure& failure) {
    const std::string& path = failure.path;
    switch (failure.kind) {
        case FailureKind::table_cannot_open: {
            std::string what =
                "cannot be opened: " + files::system_error_text(failure.system_error);
            // Only when the system error says the path names nothing is the hint to run mosfet-vi
            // added.
            if (files::names_nothing(failure.system_error)) {
                what += " (mosfet-vi writes the table: run it first)";
            }
            return about_file(path, what);
        }
        case FailureKind::table_cannot_read:
            return about_file(path,
                              "cannot be read: " + files::system_error_text(failure.system_error));
        case FailureKind::table_not_a_file:
            return about_file(path, "is not a file (a curve table is a file on a disk)");
        case FailureKind::table_empty:
            return about_file(path, "is empty: a curve table starts with its header");
        case FailureKind::foreign_header:
            return about_line(path, 1,
                              "the header is " + quoted(failure.text, longest_shown) +
                                  ", not a curve table's: it starts " +
                                  quoted(table::header_start));
        case FailureKind::bad_gate_cell:
            return about_line(path, 1,
                              "the header's " + column_words(failure.column) + " is " +
                                  quoted(failure.text, longest_shown) +
                                  ", not a gate voltage as mosfet-vi writes it (\" 2.0 V\")");
        case FailureKind::no_curves:
            return about_line(path, 1, "the table has no curves (NVGate is negative)");
        case FailureKind::no_rows:
            return about_file(path, "has a header but no rows");
        case FailureKind::line_cut:
            return about_line(path, failure.line,
                              "ends without a line break: the table is cut short");
        case FailureKind::line_too_long:
            return about_line(path, failure.line,
                              "is longer than any line of a table that fits a worksheet (" +
                                  count_text(failure.limit) + " bytes)");
        case FailureKind::wrong_cell_count:
            return about_line(path, failure.line,
                              "has " + count_text(failure.count) + " cells, the header names " +
                                  count_text(failure.limit));
        case FailureKind::empty_cell:
            return about_line(path, failure.line, column_words(failure.column) + " is empty");
        case FailureKind::not_a_number:
            return about_line(path, failure.line,
                              column_words(failure.column) + " is " +
                                  quoted(failure.text, longest_shown) +
                                  ", not a number as mosfet-vi writes it");
        case FailureKind::too_many_rows:
        case FailureKind::too_many_columns:
            return too_large(failure);
        case FailureKind::output_not_a_file:
            return about_file(path, "is not a file: nothing is written over it");
        case FailureKind::output_failed:
            return output_failure(failure);
        case FailureKind::program_missing:
            // failure.text is the missing program and path is the picture it would draw.
            return failure.text + " is not installed (Debian: apt install " + failure.text +
                   "-nox), and " + path + " is drawn with it";
        case FailureKind::no_temporary_folder:
            return "no folder for temporary files: " +
                   files::system_error_text(failure.system_error);
        case FailureKind::standard_output:
            return "standard output: " + files::system_error_text(failure.system_error);
        // out_of_memory, and any kind the switch does not list, reads "out of memory" after the
        // switch.
        case FailureKind::out_of_memory:
            break;
    }
    return "out of memory";
}

std::string unreadable_parameters(const companions::ParametersBeside& beside, Output output) {
    // Dereferences the failure unchecked, so the caller must pass a reading that failed;
    // parameter_notes calls it only then.
    const parameters::ReadFailure& failure = *beside.reading.failure;
    const std::string message = failure_message(failure.run_failure);
    const std::string why =
        failure.line > 0 ? "line " + count_text(failure.line) + ": " + message : message;
    return beside.path + " cannot be read as mosfet-vi reads it (" + why +
           "): " + without_parameters(output);
}

std::string stale_table(const companions::ParametersBeside& beside, std::int64_t line,
                        Output output) {
    return beside.path + " no longer matches the table (the table's line " + count_text(line) +
           " is not the one mosfet-vi writes from it; was the file edited after mosfet-vi "
           "ran?): " +
           without_parameters(output) + "; run mosfet-vi again";
}

std::vector<std::string> parameter_notes(const companions::ParametersBeside& beside,
                                         std::optional<std::int64_t> first_difference,
                                         Output output) {
    std::vector<std::string> notes;
    // With no parameter file beside the table, nothing is said.
    if (!beside.present) {
        return notes;
    }
    // A failed reading gives this single note, and no field is checked for marks.
    if (beside.reading.failure) {
        notes.push_back(unreadable_parameters(beside, output));
        return notes;
    }
    // A stale table still goes on to the marks below, since the reading itself succeeded.
    if (first_difference) {
        notes.push_back(stale_table(beside, *first_difference, output));
    }
    for (std::size_t i = 0; i < parameters::parameter_count; ++i) {
        const parameters::ParameterDescription& parameter = parameters::parameter_table[i];
        // lines.at(i) throws if the reading holds fewer lines than the parameter table; line_of
        // maps the parameter's index to its line in the file.
        for (const std::string& mark : field_report(beside.reading.lines.at(i), parameter).marks) {
            notes.push_back(beside.path + ", line " + count_text(parameters::line_of(i)) + ", " +
                            std::string(parameter.name) + ": " + mark);
        }
    }
    return notes;
}

std::string wrote_line(std::string_view output_path, std::int64_t curves, std::int64_t rows) {
    return "Wrote " + std::string(output_path) + ": " + counted(curves, "curve", "curves") + ", " +
           counted(rows, "row", "rows") + ".";
}

std::string wrote_pictures_line(std::string_view png, std::string_view svg, std::int64_t curves,
                                std::int64_t rows) {
    return "Wrote " + std::string(png) + " and " + std::string(svg) + ": " +
           counted(curves, "curve", "curves") + ", " + counted(rows, "row", "rows") + ".";
}

std::string no_finite_currents() {
    return "This table holds no finite current to draw.";
}

std::string progress_text(std::int64_t rows, std::uint64_t bytes_read, std::uint64_t total_bytes) {
    // Integer percentage: 53 bytes of 100 -> 53; an empty or unknown total counts as 100 rather
    // than dividing by zero.
    const std::uint64_t percent = total_bytes > 0 ? bytes_read * 100 / total_bytes : 100;
    return count_text(rows) + " rows (" + count_text(static_cast<std::int64_t>(percent)) + "%)";
}

std::string writing_text(std::int64_t rows, Output output) {
    // Passing 1 of 1 bytes makes the percentage read 100.
    return progress_text(rows, 1, 1) + ", writing " + output_name(output);
}

}  // namespace mosfet::words
