#include "run/check.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "files/files.hpp"
#include "numbers/characters.hpp"
#include "numbers/output_fields.hpp"
#include "parameters/check_report.hpp"
#include "parameters/parameter_reader.hpp"
#include "run/table_names.hpp"
#include "table/table_forecast.hpp"
#include "usage_notes/usage_notes.hpp"

namespace mosfet::run {
namespace {

using parameters::parameter_file_name;

std::string count_text(std::int64_t n) {
    // Every count here is far below 2^31: an accepted table holds at most 1e9 numbers.
    const auto shown = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(n, 0, std::numeric_limits<std::int32_t>::max()));
    return std::string(numbers::trim_blanks(numbers::integer_field(shown, 12)));
}

std::string volts_text(double value) {
    return std::string(numbers::trim_blanks(numbers::general_field(value, 25, 15))) + " V";
}

// Whole bytes below a megabyte, megabytes with one decimal from there on.
std::string size_text(double bytes) {
    if (bytes < 1e6) {
        return count_text(static_cast<std::int64_t>(bytes)) + " bytes";
    }
    return std::string(numbers::trim_blanks(numbers::fixed_field(bytes / 1e6, 15, 1))) + " MB";
}

std::string size_line(const table::TableForecast& forecast) {
    const std::string about = forecast.bytes_counted ? "" : "about ";
    return "A run would write " + std::string(table_file_name) + ": " +
           count_text(forecast.curves) + (forecast.curves == 1 ? " curve, " : " curves, ") +
           count_text(forecast.rows) + (forecast.rows == 1 ? " row, " : " rows, ") + about +
           size_text(forecast.bytes) + ".";
}

void append_mark(PlanWords& words, const std::string& text) {
    parameters::append_wrapped(words.lines, text, "  ! ", "    ");
    ++words.marks;
}

table::PlannedTable planned_table(const parameters::RunParameters& p) {
    return table::plan_table(parameters::model_parameters(p), parameters::sweep_parameters(p),
                             curve_table_channel);
}

// The report's lines and the marks among them.
struct Report {
    std::vector<std::string> lines;
    int marks = 0;
};

void append(Report& report, const std::vector<std::string>& lines, int marks) {
    report.lines.insert(report.lines.end(), lines.begin(), lines.end());
    report.marks += marks;
}

// The lines on standard output, every control byte of the file shown escaped.
void show(files::Channels& channels, const std::vector<std::string>& lines) {
    channels.write_console_lines([&] {
        std::vector<std::string> shown;
        for (const std::string& line : lines) {
            shown.push_back(parameters::printable(line));
        }
        return shown;
    });
}

// What a run would fail on: the lines, then the run's own diagnostic on standard error.
int show_failure(files::Channels& channels, const std::vector<std::string>& lines,
                 const files::RunFailure& failure) {
    show(channels, lines);
    return channels.fail_run(failure);
}

int show_success(files::Channels& channels, const Report& report) {
    show(channels, report.lines);
    channels.end_run();
    return report.marks > 0 ? check_status_marked : check_status_clean;
}

// No file a run could read by the name: a run writes the defaults there, or fails when
// something it cannot read holds the name (a folder), which an open that creates nothing shows.
int check_without_file(files::Channels& channels) {
    try {
        if (channels.open_file(parameters::parameter_file_channel, parameter_file_name,
                               files::Direction::output, files::IfAbsent::leave_absent)) {
            channels.close_file(parameters::parameter_file_channel);
        }
    } catch (const files::RunFailure& failure) {
        return show_failure(
            channels,
            {std::string(parameter_file_name) + " is here but cannot be read: a run takes it",
             "as absent, and stops when it writes the defaults into it, with this",
             "diagnostic on standard error:"},
            failure);
    }
    channels.begin_statement(files::Statement::write, std::nullopt);
    Report report{
        {"There is no " + std::string(parameter_file_name) + " here: a run would write it with",
         "these defaults, and the usage notes " + std::string(usage_notes::usage_notes_name) + "."},
        0};
    const parameters::ReadingReport defaults = parameters::defaults_report();
    append(report, defaults.lines, defaults.marks);
    const PlanWords plan = plan_words(planned_table(parameters::default_parameters()));
    append(report, plan.lines, plan.marks);
    return show_success(channels, report);
}

std::vector<std::string> read_failure_lines(const parameters::ParameterReading& reading) {
    if (reading.failure->kind == parameters::ReadFailureKind::open) {
        return {
            std::string(parameter_file_name) + " cannot be opened for reading and writing, as a",
            "run opens it. A run stops there, with this diagnostic on standard error:"};
    }
    return parameters::reading_report(reading).lines;
}

int check_steps(files::Channels& channels) {
    if (!channels.file_exists(parameter_file_name)) {
        return check_without_file(channels);
    }
    const parameters::ParameterReading reading = parameters::read_parameter_file(channels);
    channels.begin_statement(files::Statement::write, std::nullopt);
    if (reading.failure) {
        return show_failure(channels, read_failure_lines(reading), reading.failure->diagnostic);
    }
    Report report;
    const parameters::ReadingReport read = parameters::reading_report(reading);
    append(report, read.lines, read.marks);
    const table::PlannedTable planned = planned_table(reading.values);
    const PlanWords plan = plan_words(planned);
    append(report, plan.lines, plan.marks);
    if (report.marks > 0) {
        report.lines.emplace_back("Marked with ! : a run reads these values as shown.");
    }
    if (planned.refusal) {
        return show_failure(channels, report.lines, *planned.refusal);
    }
    return show_success(channels, report);
}

}  // namespace

PlanWords plan_words(const table::PlannedTable& planned) {
    PlanWords words;
    if (planned.refusal) {
        words.lines = {"A run would refuse the sweep, before it opens " +
                       std::string(table_file_name) + ":"};
        parameters::append_wrapped(words.lines, planned.refusal->message, "  ", "  ");
        return words;
    }
    const table::TableForecast forecast = table::forecast_table(planned.plan);
    words.lines = {size_line(forecast)};
    if (!forecast.fits_in_spreadsheet) {
        words.lines.emplace_back(
            "That is more than the 1,048,576 rows a spreadsheet holds (the header among");
        words.lines.emplace_back(
            "them): a spreadsheet would cut the table. A larger VDDelta or VGDelta, or a");
        words.lines.emplace_back("smaller NVGate, makes it fit.");
    }
    if (forecast.runs_past_VDmax) {
        const table::SweepPlan& sweep = planned.plan.sweep;
        append_mark(words, "VDmax, " + volts_text(planned.plan.VDmax) +
                               ", lies below NVGate x VGDelta, " + volts_text(sweep.Vsat) +
                               ", where the last curve saturates: the table runs on to that "
                               "boundary, past VDmax.");
    }
    if (forecast.gate_header_overflows) {
        append_mark(words,
                    "Gate voltages of 100 V or more, or of -10 V or less, do not fit the four "
                    "columns of the table's header: their header cells read ****.");
    }
    return words;
}

int check(files::SystemCalls& system) {
    files::Channels channels(system);
    return files::run_to_end(channels, [&] { return check_steps(channels); });
}

}  // namespace mosfet::run
