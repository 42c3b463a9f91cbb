/*
 * Runs the plot program. run_plot checks the command line against plot_options and refuses misuse
 * with status 2. It settles the table, the picture prefix and the optional data file, then, inside
 * answer_failures, either prints help or version or calls draw. draw reads the table once, turns
 * each row into a gnuplot data line and lets RowThinning choose the rows kept. It then has gnuplot
 * write both pictures to temporary paths, and commits them, with any data file, only after gnuplot
 * succeeds.
 */
#include "plot/plot_run.hpp"

#include <cmath>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "command_line/command_line.hpp"
#include "companions/failure.hpp"
#include "companions/output_file.hpp"
#include "companions/pending_file.hpp"
#include "companions/progress.hpp"
#include "companions/saying.hpp"
#include "companions/table_reading.hpp"
#include "plot/gnuplot_script.hpp"
#include "plot/row_thinning.hpp"
#include "table/table_format.hpp"
#include "words/chart_words.hpp"
#include "words/companion_help.hpp"
#include "words/companion_words.hpp"

namespace mosfet::plot {
namespace {

constexpr std::string_view program = "mosfet-vi-plot";

constexpr command_line::KnownOption plot_options[] = {
    {"--help", 'h', false},
    {"--version", '\0', false},
    {"--output", 'o', true},
    {"--data", 'd', true},
};

void tell(files::StandardStreams& streams, std::string_view message) {
    companions::tell(streams, program, message);
}

// Writes the message, then the usage hint lines; a failed write of the hint is ignored, and the
// status is always plot_usage_status, 2.
int refuse_usage(files::StandardStreams& streams, const std::string& message) {
    tell(streams, message);
    static_cast<void>(
        streams.write_standard_error(companions::lines_text(words::plot_usage_hint_lines())));
    return plot_usage_status;
}

// A cell as gnuplot reads it: its number as the table writes it, with the letter of an exponent
// of three digits ("0.1-299" -> "0.1E-299"); "NaN" for an empty cell, an infinity or a NaN.
void append_cell(std::string& line, const companions::Cell& cell) {
    // A blank goes only between cells, so the line starts with VD, then Bound, then the curves.
    if (!line.empty()) {
        line.push_back(' ');
    }
    if (cell.kind != companions::CellKind::number) {
        line.append("NaN");
        return;
    }
    const std::string_view text = cell.text;
    // letterless_sign is the position of an exponent's sign written without its letter: for
    // "0.1-299" it is 3, giving "0.1" + "E" + "-299". A value of 0 leaves the text as it is.
    if (cell.letterless_sign != 0) {
        line.append(text.substr(0, cell.letterless_sign))
            .append("E")
            .append(text.substr(cell.letterless_sign));
    } else {
        line.append(text);
    }
}

struct Options {
    std::string table;
    std::string prefix;
    std::optional<std::string> data_file;
};

// The pictures of the table, and the closing line.
std::string draw(PlotCalls calls, const Options& options) {
    companions::TableReading table(calls.files, calls.streams, calls.companion, options.table);
    const std::vector<std::int64_t> drawn =
        companions::curves_to_draw(static_cast<std::int64_t>(table.scan().gate_fields().size()));
    RowThinning thinning(static_cast<std::size_t>(companions::most_plotted_rows));
    companions::Progress progress(calls.streams, calls.clock, table.file().size());
    std::string line;
    while (table.next_row()) {
        const std::vector<companions::Cell>& cells = table.cells();
        line.clear();
        append_cell(line, cells[0]);
        append_cell(line, cells[1]);
        for (const std::int64_t curve : drawn) {
            append_cell(line,
                        cells[static_cast<std::size_t>(curve + table::columns_before_curves)]);
        }
        // A VD cell that is not a number becomes NaN, which RowThinning keeps by row count alone.
        const double VD = cells[0].kind == companions::CellKind::number ? cells[0].value : NAN;
        thinning.add(table.row(), VD, line);
        progress.rows_done(table.row(), table.file().bytes_read());
    }
    // The plan comes only after the last row, so the titles, labels and row count below depend on
    // the whole table.
    const companions::ChartPlan plan = table.finish();
    for (const std::string& note : words::parameter_notes(table.beside(), table.first_difference(),
                                                          words::Output::pictures)) {
        tell(calls.streams, note);
    }

    const PlotData data{thinning.rows(), drawn};
    const std::string png_path = options.prefix + ".png";
    const std::string svg_path = options.prefix + ".svg";
    // gnuplot and the data file write to temporary paths, and nothing reaches the final names
    // until the commits that follow gnuplot's success.
    companions::PendingFile png(calls.files, calls.companion, png_path);
    companions::PendingFile svg(calls.files, calls.companion, svg_path);
    std::optional<companions::PendingFile> numbers;
    if (options.data_file) {
        numbers.emplace(calls.files, calls.companion, *options.data_file);
        std::string text;
        // The data file holds the same thinned lines the script draws, one per line.
        for (const KeptRow& row : data.rows) {
            text.append(row.text).append("\n");
        }
        companions::write_whole_file(calls.files, numbers->temporary_path(), *options.data_file,
                                     text);
    }
    const PlotTexts texts{words::chart_title(plan),
                          words::curve_labels(plan),
                          std::string(words::bound_series_name),
                          std::string(words::legend_title),
                          std::string(words::drain_voltage_title),
                          std::string(words::drain_current_title),
                          words::no_finite_currents()};
    progress.writing(plan.rows, words::Output::pictures);
    const files::ProgramRun gnuplot = calls.programs.run_program(
        {"gnuplot"},
        gnuplot_script(plan, texts, data, {png.temporary_path(), svg.temporary_path()}));
    // Either gnuplot could not be started (error set), or it exited with a nonzero status.
    if (gnuplot.error != 0 || gnuplot.exit_status != 0) {
        // The kind is program_missing only when the start failed with an error that
        // files::names_nothing accepts, and output_failed otherwise; the failure names the final
        // PNG path and carries gnuplot's standard error.
        companions::Failure failure{gnuplot.error != 0 && files::names_nothing(gnuplot.error)
                                        ? companions::FailureKind::program_missing
                                        : companions::FailureKind::output_failed,
                                    png_path};
        failure.system_error = gnuplot.error;
        failure.step = companions::OutputStep::draw;
        failure.text = "gnuplot";
        failure.library_words = gnuplot.error_output;
        throw failure;
    }
    // gnuplot's warnings, as it gave them.
    static_cast<void>(calls.streams.write_standard_error(gnuplot.error_output));
    png.commit();
    svg.commit();
    if (numbers) {
        numbers->commit();
    }
    return words::wrote_pictures_line(png_path, svg_path, plan.curve_count, plan.rows);
}

}  // namespace

int run_plot(std::span<const char* const> arguments, PlotCalls calls) {
    const command_line::CommandLine line =
        command_line::parse_command_line(arguments, plot_options);
    if (line.error) {
        return refuse_usage(calls.streams, words::usage_error(*line.error));
    }
    if (line.operands.size() > 1) {
        // Only one table is drawn per run, and the first two operands are named in the refusal.
        return refuse_usage(calls.streams,
                            words::one_table_at_a_time(line.operands[0], line.operands[1]));
    }
    // "help" where no table has the name: the option was meant.
    if (!line.operands.empty()) {
        // A lone operand that names an option without dashes, such as "help", is refused only when
        // no readable file has that name; otherwise it is the table.
        const std::string& word = line.operands[0];
        const auto option = command_line::option_named_by(word, plot_options);
        if (option && !calls.files.probe_for_reading(word)) {
            return refuse_usage(calls.streams, words::bare_option(word, *option));
        }
    }
    Options options;
    // With no operand, the table's default file name is used; with no --output, the prefix is
    // derived from the table by output_name_for.
    options.table = line.operands.empty() ? std::string(table::table_file_name) : line.operands[0];
    options.prefix =
        line.value_of("--output").value_or(companions::output_name_for(options.table, ""));
    options.data_file = line.value_of("--data");
    // An empty table name, prefix or --data value is refused as usage, before anything is read.
    if (options.table.empty() || options.prefix.empty() ||
        (options.data_file && options.data_file->empty())) {
        return refuse_usage(calls.streams, words::empty_file_name());
    }
    return companions::answer_failures(calls.streams, program, plot_failed_status, [&] {
        // Help or version take precedence over drawing, and no table is opened for them.
        if (const auto option = line.first_of({"--help", "--version"})) {
            companions::print(calls.streams, *option == "--help" ? words::plot_help_lines()
                                                                 : words::plot_version_lines());
            return 0;
        }
        companions::print(calls.streams, {draw(calls, options)});
        return 0;
    });
}

}  // namespace mosfet::plot
