#include "sheet/sheet_run.hpp"

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "sheet/chart_plan.hpp"
#include "sheet/curve_names.hpp"
#include "sheet/output_file.hpp"
#include "sheet/parameters_beside_table.hpp"
#include "sheet/progress.hpp"
#include "sheet/sheet_failure.hpp"
#include "sheet/sheet_limits.hpp"
#include "sheet/sheet_options.hpp"
#include "sheet/sheet_usage.hpp"
#include "sheet/table_file.hpp"
#include "sheet/table_sheet.hpp"
#include "sheet/table_text.hpp"
#include "sheet/words.hpp"
#include "sheet/workbook.hpp"

namespace mosfet::sheet {
namespace {

constexpr std::string_view program = "mosfet-vi-sheet: ";

// A zip part past 4 GiB needs the zip's 64-bit extensions, which only such a workbook gets: a
// cell takes up to about 40 bytes of the sheet's text.
constexpr double zip64_cells = 4294967296.0 / 40.0 * 0.8;

std::string lines_text(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text.append(line).append("\r\n");
    }
    return text;
}

void tell(files::SystemCalls& system, std::string_view message) {
    static_cast<void>(
        system.write_standard_error(std::string(program) + std::string(message) + "\r\n"));
}

int print(files::SystemCalls& system, const std::vector<std::string>& lines) {
    const files::Transfer written = system.write_standard_output(lines_text(lines));
    if (written.error != 0) {
        tell(system, "standard output: " + files::system_error_text(written.error));
        return sheet_failed_status;
    }
    return 0;
}

// The parameter file's gate voltages name the curves while it still describes the table.
struct CurveNaming {
    std::optional<ParameterValues> parameters;
    std::vector<std::string> names;
};

CurveNaming name_curves(files::SystemCalls& system, const std::string& table_path,
                        const std::vector<std::string>& gate_fields) {
    ParameterFileReading reading = read_parameters_beside(system, table_path);
    constexpr std::string_view consequence =
        ": the curves are named from the table's header, and the workbook has no Parameters sheet";
    if (reading.failure) {
        tell(system, reading.path + " cannot be read as mosfet-vi reads it (" + *reading.failure +
                         ")" + std::string(consequence));
    } else if (reading.values && !parameters_match_header(*reading.values, gate_fields)) {
        tell(system, reading.path + " no longer matches the table (its gate voltages are not the " +
                         "header's; was it edited after mosfet-vi ran?)" +
                         std::string(consequence));
        reading.values.reset();
    }
    if (reading.values) {
        std::vector<std::string> names = series_names_from_parameters(*reading.values);
        return {std::move(reading.values), std::move(names)};
    }
    return {std::nullopt, series_names_from_header(gate_fields)};
}

std::string file_name_of(std::string_view path) {
    const std::size_t folder_end = path.find_last_of("/\\");
    return std::string(folder_end == std::string_view::npos ? path : path.substr(folder_end + 1));
}

// The header line, read and checked; the text is kept, since the lines' buffer moves on.
std::string checked_header(TableLines& lines, const std::string& path,
                           std::vector<std::string>& gate_fields) {
    std::string_view line;
    if (!lines.next(line)) {
        throw SheetFailure{about_file(path, "is empty: a curve table starts with its header")};
    }
    HeaderReading header = read_header(line);
    if (header.error) {
        throw SheetFailure{about_line(path, 1, *header.error)};
    }
    if (header.gate_fields.empty()) {
        throw SheetFailure{about_line(path, 1, "the table has no curves (NVGate is negative)")};
    }
    gate_fields = std::move(header.gate_fields);
    return std::string(line);
}

std::string write_workbook(files::SystemCalls& system, const std::string& path) {
    const TableShape shape = measure_table(system, path);
    if (shape.lines == 0) {
        throw SheetFailure{about_file(path, "is empty: a curve table starts with its header")};
    }
    if (const auto refusal = worksheet_refusal(shape.lines, shape.columns)) {
        throw SheetFailure{about_file(path, *refusal)};
    }
    TableLines lines(system, path);
    std::vector<std::string> gate_fields;
    const std::string header = checked_header(lines, path, gate_fields);
    const CurveNaming naming = name_curves(system, path, gate_fields);

    const files::FolderName temporary_folder = system.temporary_folder();
    if (temporary_folder.error != 0) {
        throw SheetFailure{"no folder for temporary files: " +
                           files::system_error_text(temporary_folder.error)};
    }
    const std::string target = workbook_name_for(path);
    PendingFile pending(system, target);
    Workbook workbook(
        system,
        {pending.temporary_path(), target, temporary_folder.path, shape.modified,
         naming.parameters.has_value(),
         static_cast<double>(shape.lines) * static_cast<double>(shape.columns) > zip64_cells});
    write_table_header(workbook, header);
    Progress progress(system, shape.lines - 1);
    const TableRows rows =
        write_table_rows(workbook, lines, path, gate_fields.size() + 2, progress);
    if (rows.count == 0) {
        throw SheetFailure{about_file(path, "has a header but no rows")};
    }
    if (naming.parameters) {
        workbook.parameters(parameter_rows(*naming.parameters));
    }
    const auto curve_count = static_cast<std::int64_t>(gate_fields.size());
    const CurveSelection selection = curves_to_draw(curve_count, rows.bound_rows.has_value());
    workbook.chart(plan_chart(
        chart_title(naming.parameters, file_name_of(path), selection.stride, curve_count),
        naming.names, selection, rows.count, rows.bound_rows));
    progress.writing_workbook();
    workbook.close();
    pending.commit();
    return "Wrote " + target + ": " + count_text(curve_count) + " curves, " +
           count_text(rows.count) + " rows.";
}

}  // namespace

int run_sheet(std::span<const char* const> arguments, files::SystemCalls& system) {
    system.prepare_process();
    const SheetCommand command = sheet_command(arguments);
    switch (command.kind) {
        case SheetCommand::Kind::help:
            return print(system, sheet_help_lines());
        case SheetCommand::Kind::version:
            return print(system, sheet_version_lines());
        case SheetCommand::Kind::usage_error:
            tell(system, command.error);
            static_cast<void>(system.write_standard_error(lines_text(usage_hint_lines())));
            return sheet_usage_status;
        case SheetCommand::Kind::write:
            break;
    }
    try {
        return print(system, {write_workbook(system, command.table_path)});
    } catch (const SheetFailure& failure) {
        tell(system, failure.message);
    } catch (const std::bad_alloc&) {
        tell(system, "out of memory");
    }
    return sheet_failed_status;
}

}  // namespace mosfet::sheet
