/*
 * Runs mosfet-vi-sheet: it parses the command line, refuses bad usage with a hint, and otherwise
 * prints help or version or turns the table into a workbook. Failures thrown while writing go to
 * answer_failures. The workbook is written to a pending file, which is committed only after the
 * workbook closes. The steps come in a fixed order: table rows with progress, then notes and the
 * Parameters sheet, then the Bias point sheet when there are bias values, then the Curves chart,
 * the Transfer chart, closing and committing.
 */
#include "sheet/sheet_run.hpp"

#include <xlsxwriter.h>

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "command_line/command_line.hpp"
#include "companions/chart_plan.hpp"
#include "companions/failure.hpp"
#include "companions/pending_file.hpp"
#include "companions/progress.hpp"
#include "companions/saying.hpp"
#include "companions/table_reading.hpp"
#include "sheet/bias_point.hpp"
#include "sheet/bias_sheet.hpp"
#include "sheet/table_sheet.hpp"
#include "sheet/workbook.hpp"
#include "table/table_format.hpp"
#include "words/bias_words.hpp"
#include "words/chart_words.hpp"
#include "words/companion_help.hpp"
#include "words/companion_words.hpp"
#include "words/spice_deck.hpp"

namespace mosfet::sheet {
namespace {

constexpr std::string_view program = "mosfet-vi-sheet";

// The workbook library's limits are the spreadsheets' that the table describes.
static_assert(table::worksheet_rows == LXW_ROW_MAX && table::worksheet_columns == LXW_COL_MAX);

// A zip part past 4 GiB needs the zip's 64-bit extensions, which only such a workbook gets: a
// cell takes up to about 40 bytes of the sheet's text. A cell of the table takes at least two
// bytes of its text (one character and a comma), so the table's size bounds its cells.
constexpr double zip64_cells = 4294967296.0 / 40.0 * 0.8;

// Only these two options are known to the parser; --help also answers to -h.
constexpr command_line::KnownOption sheet_options[] = {
    {"--help", 'h', false},
    {"--version", '\0', false},
};

void tell(files::StandardStreams& streams, std::string_view message) {
    companions::tell(streams, program, message);
}

int refuse_usage(files::StandardStreams& streams, const std::string& message) {
    tell(streams, message);
    static_cast<void>(
        streams.write_standard_error(companions::lines_text(words::sheet_usage_hint_lines())));
    // The usage hint follows the message on standard error, and the run ends with the usage status
    // rather than the failure status.
    return sheet_usage_status;
}

// The chart as the workbook draws it: the plan's curves in its order, the Bound on top.
WorkbookChart workbook_chart(const companions::ChartPlan& plan) {
    // The x axis is pinned to start at 0 only when the plan gives a maximum; otherwise both ends
    // are left to the chart.
    WorkbookChart chart{words::chart_title(plan),
                        std::string(words::drain_voltage_title),
                        std::string(words::drain_current_title),
                        {},
                        std::nullopt,
                        plan.x_max,
                        plan.y_min};
    if (plan.x_max) {
        chart.x_min = 0.0;
    }
    const std::string table_sheet(words::table_sheet_name);
    const std::vector<std::string> labels = words::curve_labels(plan);
    for (std::size_t k = 0; k < plan.curves.size(); ++k) {
        const companions::DrawnCurve& curve = plan.curves[k];
        chart.series.push_back(
            {labels[k], {table_sheet, 0, curve.column, 1, plan.rows}, curve.colour});
    }
    // The Bound series is appended after the curves, so it comes last in the series order.
    if (plan.bound) {
        chart.series.push_back({std::string(words::bound_series_name),
                                {table_sheet, 0, 1, plan.bound->first_row, plan.bound->last_row},
                                companions::bound_colour,
                                SeriesLook::dashed_line});
    }
    return chart;
}

// The Bias point sheet's values for a table that the parameter file gives, when a spreadsheet can
// hold them.
std::optional<BiasSheetValues> bias_of(const companions::TableReading& table,
                                       const companions::ChartPlan& plan) {
    // A table with no describing parameter file gives no parameters to compute a bias point from.
    if (!table.described()) {
        return std::nullopt;
    }
    const parameters::RunParameters& p = table.beside().reading.values;
    // With no x maximum in the plan, 0.0 is passed to default_bias.
    return bias_sheet_values(p, default_bias(p, plan.x_max.value_or(0.0)));
}

// The workbook of the table, and the closing line.
std::string write_workbook(SheetCalls calls, const std::string& path) {
    companions::TableReading table(calls.files, calls.streams, calls.companion, path);
    const auto columns = static_cast<std::int64_t>(table.scan().column_count());
    // The column count is checked right after the scan, before the temporary folder is fetched or
    // the pending file or workbook is made.
    if (columns > table::worksheet_columns) {
        companions::Failure failure{companions::FailureKind::too_many_columns, path};
        failure.count = columns;
        failure.limit = table::worksheet_columns;
        throw failure;
    }

    // The folder is fetched before the pending file is made, so a missing folder fails the run
    // first.
    const files::FolderName temporary_folder = calls.companion.temporary_folder();
    if (temporary_folder.error != 0) {
        companions::Failure failure{companions::FailureKind::no_temporary_folder, {}};
        failure.system_error = temporary_folder.error;
        throw failure;
    }
    const std::string target = companions::output_name_for(path, ".xlsx");
    companions::PendingFile pending(calls.files, calls.companion, target);
    const companions::TableFile& file = table.file();
    // zip64_cells is 4294967296 / 40 * 0.8, about 85.9 million cells. Half the file size bounds
    // the cell count, so a table over about 171.8 million bytes turns the 64-bit extensions on.
    Workbook workbook(calls.companion,
                      {pending.temporary_path(), target, temporary_folder.path, file.modified(),
                       static_cast<double>(file.size()) / 2.0 > zip64_cells});
    write_table_header(workbook, table.scan().header_line());
    companions::Progress progress(calls.streams, calls.clock, file.size());
    write_table_rows(workbook, table, progress);
    // The plan, with its rows, curves and Bound span, comes only after all rows are read, which is
    // why the charts are built after this.
    const companions::ChartPlan plan = table.finish();

    for (const std::string& note : words::parameter_notes(table.beside(), table.first_difference(),
                                                          words::Output::workbook)) {
        tell(calls.streams, note);
    }
    const std::optional<BiasSheetValues> bias = bias_of(table, plan);
    // A described table gets the Parameters sheet, with the SPICE model line below it only when
    // the model is not refused. If it has no bias values, a note is told instead.
    if (table.described()) {
        std::vector<words::ParameterSheetLine> below;
        const model::ModelParameters model =
            parameters::model_parameters(table.beside().reading.values);
        if (!words::spice_model_refusal(model)) {
            below.push_back(words::spice_model_sheet_line(words::spice_model_line(model)));
        }
        workbook.parameters(words::parameter_rows(table.beside().reading), below);
        if (!bias) {
            tell(calls.streams, words::no_bias_point_note);
        }
    }
    WorkbookChart curves = workbook_chart(plan);
    if (bias) {
        // The Bias point sheet is added before the Curves chart, and its series are appended after
        // the Bound series.
        workbook.worksheet(words::bias_sheet_name, bias_sheet_cells(*bias), bias_sheet_widths());
        for (WorkbookSeries& series : bias_series()) {
            curves.series.push_back(std::move(series));
        }
    }
    workbook.chart(curves);
    if (bias) {
        // The Transfer chart sheet is added only when the Bias point sheet was.
        workbook.chart_sheet(words::transfer_sheet_name, transfer_chart());
    }
    progress.writing(plan.rows, words::Output::workbook);
    workbook.close();
    // Commit follows close, so the target is replaced only after the workbook has been closed.
    pending.commit();
    return words::wrote_line(target, plan.curve_count, plan.rows);
}

}  // namespace

int run_sheet(std::span<const char* const> arguments, SheetCalls calls) {
    const command_line::CommandLine line =
        command_line::parse_command_line(arguments, sheet_options);
    if (line.error) {
        return refuse_usage(calls.streams, words::usage_error(*line.error));
    }
    if (line.operands.size() > 1) {
        return refuse_usage(calls.streams,
                            words::one_table_at_a_time(line.operands[0], line.operands[1]));
    }
    // An empty operand is refused rather than falling back to the default table name.
    if (!line.operands.empty() && line.operands[0].empty()) {
        return refuse_usage(calls.streams, words::empty_table_name());
    }
    // "help" where no table has the name: the option was meant.
    if (!line.operands.empty()) {
        const std::string& word = line.operands[0];
        const auto option = command_line::option_named_by(word, sheet_options);
        // A bare word that names an option is refused only when no readable file has that name, so
        // a table really named so is still written.
        if (option && !calls.files.probe_for_reading(word)) {
            return refuse_usage(calls.streams, words::bare_option(word, *option));
        }
    }
    const std::string path =
        line.operands.empty() ? std::string(table::table_file_name) : line.operands[0];
    return companions::answer_failures(calls.streams, program, sheet_failed_status, [&] {
        // Help or version is printed instead of writing any workbook.
        if (const auto option = line.first_of({"--help", "--version"})) {
            companions::print(calls.streams, *option == "--help"
                                                 ? words::sheet_help_lines()
                                                 : words::sheet_version_lines(LXW_VERSION));
            return 0;
        }
        companions::print(calls.streams, {write_workbook(calls, path)});
        return 0;
    });
}

}  // namespace mosfet::sheet
