/*
 * Checks the parameter file the way a run reads it and prints a report instead of running. check
 * starts a run and hands over to check_steps, which takes one of three paths. With no readable
 * file by that name, it fails as a run writing the defaults would, or else it reports the
 * defaults. With a file whose reading fails, it prints the values read before the failure and then
 * fails as the run does. Otherwise it prints each value with its marks and a forecast of the
 * table. The count of marks chooses the exit status.
 */
#include "driver/check.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "driver/field_marks.hpp"
#include "driver/run_files.hpp"
#include "files/files.hpp"
#include "files/line_reader.hpp"
#include "model/device_model.hpp"
#include "numbers/compact_field.hpp"
#include "numbers/output_fields.hpp"
#include "table/curve_table.hpp"
#include "table/sweep.hpp"
#include "table/sweep_guard.hpp"

namespace mosfet::driver {
namespace {

// The parameter file as far as a run got in it.
struct FileReading {
    // A line is kept before its field is read, so a field that fails still leaves its line last
    // here.
    std::vector<std::string> value_lines;  // lines 2 to 8, as far as they were read
    RunParameters values;
    std::optional<files::RunFailure> failure;
    // Left 0 when nothing failed.
    int failed_line = 0;  // 1 to 9
};

// The steps of read_parameter_file, one by one, keeping each value's line and where it failed.
FileReading read_as_a_run_does(files::LineReader& reader) {
    FileReading reading;
    int line_number = 1;
    try {
        reader.begin_read();
        for (std::size_t i = 0; i < parameter_count; ++i) {
            // Set before each step so that the catch records the line being read; value i sits on
            // line i + 2.
            line_number = static_cast<int>(i) + 2;
            reader.next_line();
            files::allocating(files::Statement::read, parameter_file_channel,
                              [&] { reading.value_lines.emplace_back(reader.current_line()); });
            read_parameter_field(reader, i, reading.values);
        }
        line_number = 9;
        reader.next_line();
    } catch (const files::RunFailure& failure) {
        reading.failure = failure;
        reading.failed_line = line_number;
    }
    return reading;
}

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

// The report is read on a terminal of 80 columns: words in lines of at most that many, the first
// line after `first`, the others after `next` (a single word longer than that stays whole).
constexpr std::size_t report_width = 80;

// For example, with `first` "    ! " a line of 75 characters meets a 5-letter word as 75 + 1 + 5 =
// 81 > 80 and starts a new line after `next`. The first word of a line never wraps, and an empty
// text still pushes `first` alone.
void append_wrapped(std::vector<std::string>& lines, std::string_view text, std::string_view first,
                    std::string_view next) {
    std::string line(first);
    bool line_has_words = false;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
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

std::string count_text(std::int64_t n) {
    // Every count here is far below 2^31: an accepted table holds at most 1e9 numbers.
    const auto shown = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(n, 0, std::numeric_limits<std::int32_t>::max()));
    // A negative count shows as 0 and a larger one as the int32 maximum; the 12-wide field is
    // trimmed to its digits.
    return std::string(files::trim_blanks(numbers::integer_field(shown, 12)));
}

// Whole bytes below a megabyte, megabytes with one decimal from there on.
std::string estimated_size_text(double bytes) {
    // Example: 999999.0 gives "999999 bytes" and 2.5e6 gives "2.5 MB".
    if (bytes < 1e6) {
        return count_text(static_cast<std::int64_t>(bytes)) + " bytes";
    }
    return std::string(files::trim_blanks(numbers::fixed_field(bytes / 1e6, 15, 1))) + " MB";
}

std::string column_heading() {
    // The headings are padded to 26 and 28 columns, the widths parameter_line gives "  " plus the
    // name and the typed text, so that the columns line up.
    return padded("  parameter", 26) + padded("typed in columns 1 to 25", 28) + "read as";
}

std::string parameter_line(const ParameterLine& parameter, const FieldReport& report) {
    std::string line = "  " + padded(std::string(parameter.name), 24) +
                       padded("\"" + report.typed + "\"", 28) + report.value_text;
    if (!parameter.unit.empty()) {
        line.append(" ").append(parameter.unit);
    }
    return line;
}

// One line per parameter, each followed by its marks; counts the marks into `marked`.
void append_parameter_lines(std::vector<std::string>& lines,
                            const std::vector<std::string>& value_lines, std::size_t count,
                            int& marked) {
    lines.push_back(column_heading());
    for (std::size_t i = 0; i < count; ++i) {
        // field_report marks a value from its line's text; each mark counts into `marked`, which
        // later selects status 1.
        const FieldReport report = field_report(value_lines[i], parameter_lines[i]);
        lines.push_back(parameter_line(parameter_lines[i], report));
        for (const std::string& mark : report.marks) {
            append_wrapped(lines, mark, "    ! ", "      ");
            ++marked;
        }
    }
}

// About how many bytes a large table takes: its header, and its rows at the average length of
// rows sampled over the drain voltages it covers, each with a sample of its currents.
double estimated_table_bytes(const table::SweepPlan& plan, double rows, double VDmax) {
    constexpr int sampled_rows = 32;
    constexpr std::int64_t sampled_curves = 32;
    const auto length = [](double x) {
        std::array<char, numbers::compact_general_room> text{};
        return static_cast<double>(numbers::compact_general_15_6(x, text.data()) - text.data());
    };
    // The sampled rows run from VD 0 to the larger of Vsat and VDmax in steps of top * k / 31; a
    // top that is not finite and positive becomes 0, so that every sample sits at VD 0.
    double top = std::max(plan.Vsat, VDmax);
    top = std::isfinite(top) && top > 0.0 ? top : 0.0;
    // Example: 100 curves give a step of 3, so the currents 0, 3, ..., 99 are measured (34 of
    // them) and their average length is scaled up to all 100.
    const std::int64_t curve_step = std::max<std::int64_t>(1, plan.curve_count / sampled_curves);
    double row_bytes = 0.0;
    for (int k = 0; k < sampled_rows; ++k) {
        const table::TableRow row = table::table_row(plan, top * k / (sampled_rows - 1));
        double current_bytes = 0.0;
        std::int64_t currents = 0;
        for (std::int64_t i = 0; i < plan.curve_count; i += curve_step, ++currents) {
            current_bytes += 1.0 + length(table::curve_current_mA(plan, row.VD, i));
        }
        // With no curves the loop never runs and the average is 0, not a division by zero.
        const double per_current = currents > 0 ? current_bytes / static_cast<double>(currents) : 0;
        row_bytes += length(row.VD) + 1.0 + (row.is_bound_row ? length(row.Bound) : 0.0) +
                     per_current * static_cast<double>(plan.curve_count) + 2.0;
    }
    // The header: "VD V,Bound", then "," and a four-column gate voltage and " V" per curve.
    const double header_bytes = 10.0 + 7.0 * static_cast<double>(plan.curve_count) + 2.0;
    // Example header: 3 curves give 10 + 21 + 2 = 33 bytes; the row bytes are the average over the
    // 32 samples times the row count.
    return header_bytes + rows * row_bytes / sampled_rows;
}

std::vector<std::string> table_size_lines(const table::SweepPlan& plan, const RunParameters& p) {
    // value() relies on table_forecast calling this only after sweep_refusal found nothing.
    const table::SweepSize size = table::sweep_size(plan, p.VDDelta, p.VDmax).value();
    const double numbers = size.rows * (static_cast<double>(plan.curve_count) + 2.0);
    std::string rows_text;
    std::string bytes_text;
    std::int64_t rows = 0;
    // Example: 1000 rows of 3 curves hold 5000 numbers and are measured exactly; past 1e7 numbers
    // or 1e8 steps, the rows come from sweep_size and the bytes from the sample estimate, both
    // shown as "about".
    if (numbers <= counted_table_numbers && size.steps <= counted_sweep_steps) {
        const table::TableExtent extent = table::measure_curve_table(plan, p.VDDelta, p.VDmax);
        rows = extent.rows;
        rows_text = count_text(rows);
        bytes_text = count_text(static_cast<std::int64_t>(extent.bytes)) + " bytes";
    } else {
        rows = static_cast<std::int64_t>(size.rows);
        rows_text = "about " + count_text(rows);
        bytes_text =
            "about " + estimated_size_text(estimated_table_bytes(plan, size.rows, p.VDmax));
    }
    std::vector<std::string> lines = {
        "A run would write " + std::string(table_file_name) + ": " + count_text(plan.curve_count) +
        (plan.curve_count == 1 ? " curve, " : " curves, ") + rows_text +
        (rows == 1 ? " row, " : " rows, ") + bytes_text + "."};
    // The header takes a spreadsheet row too, so 1,048,576 table rows plus the header make
    // 1,048,577, one too many.
    if (rows + 1 > spreadsheet_rows) {
        lines.emplace_back("That is more than the 1,048,576 rows a spreadsheet shows (the header");
        lines.emplace_back("among them): it would cut the table; mosfet-vi-plot draws it whole.");
    }
    return lines;
}

std::vector<std::string> no_parameter_file_report(int& marked) {
    const RunParameters defaults;
    // The file a run would write with the defaults; its first line is dropped below to keep only
    // the value lines.
    const std::vector<std::string> file_lines = parameter_file_lines(defaults);
    std::vector<std::string> lines = {
        "There is no " + std::string(parameter_file_name) + " here: a run would write it with",
        "these defaults, and the usage notes " + std::string(usage_notes_name) + ".",
    };
    // The value lines of the file a run would write, 2 to 8.
    const std::vector<std::string> value_lines(file_lines.begin() + 1,
                                               file_lines.begin() + 1 + parameter_count);
    append_parameter_lines(lines, value_lines, parameter_count, marked);
    const std::vector<std::string> forecast = table_forecast(defaults).lines;
    lines.insert(lines.end(), forecast.begin(), forecast.end());
    return lines;
}

std::vector<std::string> read_failure_report(const FileReading& reading) {
    // The value lines before the failed one: failed_line 1 gives 0, and failed_line 5 gives 3.
    const auto values_read = static_cast<std::size_t>(std::max(reading.failed_line - 2, 0));
    // When a field failed, its line is the last one kept.
    const bool field_failed = reading.value_lines.size() > values_read;
    const std::string failed_line = field_failed ? reading.value_lines.back() : std::string();
    std::vector<std::string> lines = {std::string(parameter_file_name) + ", as a run reads it:"};
    int marked = 0;
    append_parameter_lines(lines, reading.value_lines, values_read, marked);
    // The reason is wrapped to 80 columns, and its later lines are indented by two.
    append_wrapped(lines, read_failure_words(reading.failed_line, failed_line, *reading.failure),
                   "", "  ");
    lines.emplace_back("A run stops there, with this diagnostic on standard error:");
    return lines;
}

int report(const std::vector<std::string>& lines, int marked) {
    files::write_console_lines(lines);
    files::end_run();
    // The lines are written and the run ended before the status returns; any mark gives 1.
    return marked > 0 ? check_status_marked : check_status_clean;
}

// A run opens the parameter file for reading and writing: a read-only file stops it here.
void open_as_a_run_does() {
    try {
        // Opened exactly as a run opens it, so a file the run could not open fails here in the
        // same way.
        files::open_file(parameter_file_channel, parameter_file_name, files::Direction::input);
    } catch (const files::RunFailure&) {
        files::write_console_lines(std::vector<std::string>{
            std::string(parameter_file_name) + " cannot be opened for reading and writing, as a",
            "run opens it. A run stops there, with this diagnostic on standard error:"});
        // Rethrown after the explanation, so check's catch fails the run with the run's own
        // diagnostic.
        throw;
    }
}

int check_steps() {
    if (!files::file_exists(parameter_file_name)) {
        // Something unreadable by that name (a folder, a file without read permission): a run
        // takes it as absent and fails when it writes the defaults there.
        if (const auto refusal = files::open_refusal(parameter_file_channel, parameter_file_name)) {
            files::write_console_lines(std::vector<std::string>{
                std::string(parameter_file_name) + " is here but cannot be read: a run takes it",
                "as absent, and stops when it writes the defaults into it, with this",
                "diagnostic on standard error:"});
            return files::fail_run(*refusal);
        }
        // Without a file, the report shows the defaults a run would write and the table they would
        // give.
        int marked = 0;
        const std::vector<std::string> lines =
            files::allocating(files::Statement::write, std::nullopt,
                              [&] { return no_parameter_file_report(marked); });
        return report(lines, marked);
    }
    open_as_a_run_does();
    files::LineReader reader(parameter_file_channel);
    // The reading goes through the same line reader and field readers as a run and writes nothing
    // back; the channel is closed only after a full read.
    const FileReading reading = read_as_a_run_does(reader);
    if (reading.failure) {
        files::write_console_lines(files::allocating(files::Statement::write, std::nullopt,
                                                     [&] { return read_failure_report(reading); }));
        // The values read so far are printed first, then the run's own failure gives the status.
        return files::fail_run(*reading.failure);
    }
    files::close_file(parameter_file_channel);

    int marked = 0;
    // Declared outside the lambda so that its refusal can be tested once the lines are built.
    TableForecast forecast;
    const std::vector<std::string> lines =
        files::allocating(files::Statement::write, std::nullopt, [&] {
            std::vector<std::string> built = {std::string(parameter_file_name) +
                                              ", as a run reads it:"};
            append_parameter_lines(built, reading.value_lines, parameter_count, marked);
            forecast = table_forecast(reading.values);
            built.insert(built.end(), forecast.lines.begin(), forecast.lines.end());
            if (marked > 0) {
                built.emplace_back("Marked with ! : a run reads these values as shown.");
            }
            return built;
        });
    // With a refused sweep, the report is printed without report(), and the status is the one a
    // run gets when opening the curve table.
    if (forecast.refusal) {
        files::write_console_lines(lines);
        // The failure of a run's curve table, before it opens the file.
        return files::fail_run(files::RunFailure{files::Statement::open, curve_table_channel,
                                                 files::Heading::run_time_error,
                                                 *forecast.refusal});
    }
    return report(lines, marked);
}

}  // namespace

TableForecast table_forecast(const RunParameters& p) {
    // These three values build the model; the gate step and count plan the sweep, and the guard
    // then tests the drain step and VDmax.
    const model::ModelParameters model{p.K_conductance_parameter, p.VTransition, p.V_DS_Early};
    const table::SweepPlan plan = table::plan_sweep(model, p.VGDelta, p.NVGate);
    TableForecast forecast;
    // The refusal is tested first because table_size_lines needs a sweep the guard accepts.
    forecast.refusal = table::sweep_refusal(plan, p.VDDelta, p.VDmax);
    if (forecast.refusal) {
        forecast.lines = {"A run would refuse the sweep, before it opens " +
                          std::string(table_file_name) + ":"};
        // The guard's message is wrapped to 80 columns, each of its lines indented by two.
        append_wrapped(forecast.lines, *forecast.refusal, "  ", "  ");
    } else {
        forecast.lines = table_size_lines(plan, p);
    }
    return forecast;
}

int check(files::SystemCalls& system) {
    files::begin_run(system);
    // begin_run comes first; any RunFailure that escapes the steps, such as the one rethrown on
    // opening, ends in fail_run's status.
    try {
        return check_steps();
    } catch (const files::RunFailure& failure) {
        return files::fail_run(failure);
    }
}

}  // namespace mosfet::driver
