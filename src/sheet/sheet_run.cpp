#include "sheet/sheet_run.hpp"

#include <xlsxwriter.h>

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "command_line/command_line.hpp"
#include "companions/chart_plan.hpp"
#include "companions/failure.hpp"
#include "companions/parameters_beside.hpp"
#include "companions/pending_file.hpp"
#include "companions/progress.hpp"
#include "companions/table_check.hpp"
#include "companions/table_file.hpp"
#include "companions/table_scan.hpp"
#include "sheet/table_sheet.hpp"
#include "sheet/workbook.hpp"
#include "table/table_format.hpp"
#include "words/chart_words.hpp"
#include "words/companion_help.hpp"
#include "words/companion_words.hpp"

namespace mosfet::sheet {
namespace {

constexpr std::string_view program = "mosfet-vi-sheet: ";

// The workbook library's limits are the spreadsheets' that the table describes.
static_assert(table::worksheet_rows == LXW_ROW_MAX && table::worksheet_columns == LXW_COL_MAX);

// A zip part past 4 GiB needs the zip's 64-bit extensions, which only such a workbook gets: a
// cell takes up to about 40 bytes of the sheet's text. A cell of the table takes at least two
// bytes of its text (one character and a comma), so the table's size bounds its cells.
constexpr double zip64_cells = 4294967296.0 / 40.0 * 0.8;

constexpr command_line::OptionSpec sheet_options[] = {
    {"--help", 'h', false},
    {"--version", '\0', false},
};

std::string lines_text(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text.append(line).append("\r\n");
    }
    return text;
}

void tell(files::StandardStreams& streams, std::string_view message) {
    static_cast<void>(
        streams.write_standard_error(std::string(program) + std::string(message) + "\r\n"));
}

void print(files::StandardStreams& streams, const std::vector<std::string>& lines) {
    const files::Transfer written = streams.write_standard_output(lines_text(lines));
    if (written.error != 0) {
        companions::Failure failure{companions::FailureKind::standard_output, {}};
        failure.system_error = written.error;
        throw failure;
    }
}

int refuse_usage(files::StandardStreams& streams, const std::string& message) {
    tell(streams, message);
    static_cast<void>(streams.write_standard_error(lines_text(words::sheet_usage_hint_lines())));
    return sheet_usage_status;
}

std::string file_name_of(std::string_view path) {
    const std::size_t folder_end = path.find_last_of("/\\");
    return std::string(folder_end == std::string_view::npos ? path : path.substr(folder_end + 1));
}

// The workbook of the table, and the closing line.
std::string write_workbook(SheetCalls calls, const std::string& path) {
    companions::TableFile file(calls.files, calls.companion, path);
    const companions::ParametersBeside beside =
        companions::read_parameters_beside(calls.files, calls.streams, path);
    std::optional<companions::TableCheck> check;
    if (beside.readable()) {
        check.emplace(beside.reading.values);
    }
    companions::TableScan scan(file, check ? &*check : nullptr);
    const auto columns = static_cast<std::int64_t>(scan.column_count());
    if (columns > table::worksheet_columns) {
        companions::Failure failure{companions::FailureKind::too_many_columns, path};
        failure.count = columns;
        failure.limit = table::worksheet_columns;
        throw failure;
    }

    const files::FolderName temporary_folder = calls.companion.temporary_folder();
    if (temporary_folder.error != 0) {
        companions::Failure failure{companions::FailureKind::no_temporary_folder, {}};
        failure.system_error = temporary_folder.error;
        throw failure;
    }
    const std::string target = companions::output_name_for(path, ".xlsx");
    companions::PendingFile pending(calls.files, calls.companion, target);
    Workbook workbook(calls.companion,
                      {pending.temporary_path(), target, temporary_folder.path, file.modified(),
                       static_cast<double>(file.size()) / 2.0 > zip64_cells});
    write_table_header(workbook, scan.header_line());
    companions::Progress progress(calls.streams, calls.clock, file.size());
    const TableRows rows = write_table_rows(workbook, scan, file, progress);
    scan.finish();

    const bool described = check && !check->first_difference();
    if (beside.present && !beside.readable()) {
        tell(calls.streams, words::unreadable_parameters(beside, words::Output::workbook));
    } else if (check && check->first_difference()) {
        tell(calls.streams,
             words::stale_table(beside, *check->first_difference(), words::Output::workbook));
    }
    if (described) {
        workbook.parameters(words::parameter_rows(beside.reading));
    }
    const auto curve_count = static_cast<std::int64_t>(scan.gate_fields().size());
    const std::vector<std::string> names =
        described ? words::series_names_from_parameters(beside.reading.values)
                  : words::series_names_from_header(scan.gate_fields());
    const companions::ChartPlan plan =
        companions::plan_chart(curve_count, rows.count, rows.bound_rows);
    std::vector<NamedSeries> series;
    for (const companions::ChartSeries& s : plan.series) {
        series.push_back({s, s.curve ? names.at(static_cast<std::size_t>(*s.curve))
                                     : std::string(words::bound_series_name)});
    }
    workbook.chart(words::chart_title(described ? &beside.reading.values : nullptr,
                                      file_name_of(path), plan.stride, curve_count),
                   series);
    progress.writing(rows.count, words::Output::workbook);
    workbook.close();
    pending.commit();
    return words::wrote_line(target, curve_count, rows.count);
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
    if (!line.operands.empty() && line.operands[0].empty()) {
        return refuse_usage(calls.streams, words::empty_table_name());
    }
    const std::string path =
        line.operands.empty() ? std::string(table::table_file_name) : line.operands[0];
    try {
        if (const auto option = line.first_of({"--help", "--version"})) {
            print(calls.streams, *option == "--help" ? words::sheet_help_lines()
                                                     : words::sheet_version_lines(LXW_VERSION));
            return 0;
        }
        print(calls.streams, {write_workbook(calls, path)});
        return 0;
    } catch (const companions::Failure& failure) {
        tell(calls.streams, words::companion_failure(failure));
    } catch (const files::Failure&) {
        // Only memory running out reaches here: the parameter file is read without a failure.
        tell(calls.streams, words::companion_failure({}));
    } catch (const std::bad_alloc&) {
        tell(calls.streams, words::companion_failure({}));
    }
    return sheet_failed_status;
}

}  // namespace mosfet::sheet
