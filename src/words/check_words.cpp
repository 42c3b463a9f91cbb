/*
 * Turns a planned table and a parameter reading into the sentences --check prints. plan_words
 * gives either a refusal or a forecast line, followed by wrapped notes, and counts each note added
 * through append_mark. The three fixed texts for an absent, unreadable or unopenable parameter
 * file only precede a diagnostic printed elsewhere. window_explanation reuses the lines of
 * reading_report, dropping or adding one line depending on whether the reading failed.
 */
#include "words/check_words.hpp"

#include <cstdint>

#include "numbers/characters.hpp"
#include "numbers/output_fields.hpp"
#include "parameters/parameter_table.hpp"
#include "table/table_forecast.hpp"
#include "table/table_format.hpp"
#include "usage_notes/usage_notes.hpp"
#include "words/diagnostic.hpp"
#include "words/reading_report.hpp"
#include "words/text.hpp"

namespace mosfet::words {
namespace {

using parameters::parameter_file_name;
using table::table_file_name;

std::string volts_text(double value) {
    // Formats into a 25-character field with 15 significant digits, trims the padding, then
    // appends the unit.
    return std::string(numbers::trim_blanks(numbers::general_field(value, 25, 15))) + " V";
}

// Whole bytes below a megabyte, megabytes with one decimal from there on.
std::string size_text(double bytes) {
    // The cast drops any fraction of a byte; 2,500,000 bytes take the other branch: 2.5 in a fixed
    // field with one decimal, trimmed, reads "2.5 MB".
    if (bytes < 1e6) {
        return count_text(static_cast<std::int64_t>(bytes)) + " bytes";
    }
    return std::string(numbers::trim_blanks(numbers::fixed_field(bytes / 1e6, 15, 1))) + " MB";
}

std::string size_line(const table::TableForecast& forecast) {
    // When the forecast only estimated the size rather than counting it, the size is prefixed with
    // "about ".
    const std::string about = forecast.bytes_counted ? "" : "about ";
    return "A run would write " + std::string(table_file_name) + ": " +
           counted(forecast.curves, "curve", "curves") + ", " +
           counted(forecast.rows, "row", "rows") + ", " + about + size_text(forecast.bytes) + ".";
}

void append_mark(PlanWords& words, const std::string& text) {
    // The first wrapped line carries the "!" prefix and later lines a four-space indent; the count
    // rises once per mark, however many lines it wraps to.
    append_wrapped(words.lines, text, "  ! ", "    ");
    ++words.marks;
}

// "100 V or more, or of -10 V or less"
std::string overflowing_gate_range() {
    // Both bounds come from table constants and are cast to whole numbers for count_text, so any
    // fraction would not show.
    return count_text(static_cast<std::int64_t>(table::lowest_gate_too_high)) +
           " V or more, or of " +
           count_text(static_cast<std::int64_t>(table::highest_gate_too_low)) + " V or less";
}

}  // namespace

PlanWords plan_words(const table::PlannedTable& planned) {
    PlanWords words;
    // A refused sweep returns at once: no forecast is made and marks stays 0.
    if (planned.refusal) {
        words.lines = {"A run would refuse the sweep, before it opens " +
                       std::string(table_file_name) + ":"};
        append_wrapped(words.lines, refusal_message(*planned.refusal), "  ", "  ");
        return words;
    }
    const table::TableForecast forecast = table::forecast_table(planned.plan);
    words.lines = {size_line(forecast)};
    // This note is wrapped without a prefix and is not counted in marks, unlike the two notes
    // below.
    if (!forecast.fits_in_spreadsheet) {
        append_wrapped(words.lines,
                       "That is more than the " + grouped_count(table::worksheet_rows) +
                           " rows a spreadsheet holds (the header among them): a spreadsheet "
                           "would cut the table. A larger VDDelta or VGDelta, or a smaller "
                           "NVGate, makes it fit.",
                       "", "");
    }
    if (forecast.runs_past_VDmax) {
        const table::SweepPlan& sweep = planned.plan.sweep;
        // Both voltages go through volts_text; Vsat is the boundary the sweep runs on to when the
        // last curve saturates beyond VDmax.
        append_mark(words, "VDmax, " + volts_text(planned.plan.VDmax) +
                               ", lies below NVGate x VGDelta, " + volts_text(sweep.Vsat) +
                               ", where the last curve saturates: the table runs on to that "
                               "boundary, past VDmax.");
    }
    if (forecast.gate_header_overflows) {
        append_mark(words, "Gate voltages of " + overflowing_gate_range() +
                               ", do not fit the four columns of the table's header: their "
                               "header cells read ****.");
    }
    return words;
}

std::vector<std::string> no_parameter_file_lines() {
    return {
        "There is no " + std::string(parameter_file_name) + " here: a run would write it with",
        "these defaults, and the usage notes " + std::string(usage_notes::usage_notes_name) + "."};
}

std::vector<std::string> unreadable_name_lines() {
    return {std::string(parameter_file_name) + " is here but cannot be read: a run takes it",
            "as absent, and stops when it writes the defaults into it, with this",
            "diagnostic on standard error:"};
}

std::vector<std::string> cannot_open_lines() {
    return {std::string(parameter_file_name) + " cannot be opened for reading and writing, as a",
            "run opens it. A run stops there, with this diagnostic on standard error:"};
}

std::string marks_note() {
    return "Marked with ! : a run reads these values as shown.";
}

std::vector<std::string> window_explanation(const parameters::ParameterReading& reading,
                                            bool run_failed) {
    // A parameter file that could not be opened gives nothing here.
    if (reading.failure && reading.failure->kind == parameters::ReadFailureKind::open) {
        return {};
    }
    ReadingReport report = reading_report(reading);
    // A successful run with no marked value also gives nothing.
    if (!run_failed && report.marks == 0) {
        return {};
    }
    // The marks note is added only to a reading without failure.
    if (reading.failure) {
        report.lines.pop_back();  // "A run stops there, with this diagnostic ...": it is above
    } else if (report.marks > 0) {
        report.lines.push_back(marks_note());
    }
    // The leading empty string separates these lines from the run's own output.
    report.lines.insert(report.lines.begin(), "");
    return report.lines;
}

}  // namespace mosfet::words
