#include "sheet/workbook.hpp"

#include <xlsxwriter.h>

#include <algorithm>
#include <ctime>

#include "companions/failure.hpp"

namespace mosfet::sheet {
namespace {

using companions::OutputStep;

const char* const table_sheet = words::table_sheet_name.data();

const char* c_text(std::string& room, std::string_view text) {
    room.assign(text);
    return room.c_str();
}

}  // namespace

Workbook::Workbook(files::CompanionCalls& companion, WorkbookSetup setup)
    : companion_(companion), setup_(std::move(setup)) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = setup_.temporary_folder.data();
    options.use_zip64 = setup_.large ? LXW_TRUE : LXW_FALSE;
    workbook_ = workbook_new_opt(setup_.path.c_str(), &options);
    if (workbook_ == nullptr) {
        fail(OutputStep::begin, LXW_ERROR_MEMORY_MALLOC_FAILED, false);
    }
    // The table's time, not the clock's: the same table gives the same bytes.
    lxw_doc_properties properties{};
    properties.created = static_cast<std::time_t>(setup_.created);
    check(workbook_set_properties(workbook_, &properties), OutputStep::properties);

    // Each constant-memory worksheet opens its temporary file here.
    companion_.clear_library_error();
    curves_ = workbook_add_chartsheet(workbook_, words::curves_sheet_name.data());
    table_ = workbook_add_worksheet(workbook_, table_sheet);
    if (curves_ == nullptr || table_ == nullptr) {
        fail(OutputStep::temporary_file, LXW_ERROR_CREATING_TMPFILE, true);
    }
}

Workbook::~Workbook() {
    if (workbook_ != nullptr) {
        lxw_workbook_free(workbook_);
    }
}

void Workbook::table_text(std::uint32_t row, std::uint16_t column, std::string_view text) {
    check(worksheet_write_string(table_, row, column, c_text(text_, text), nullptr),
          OutputStep::cell);
}

void Workbook::table_number(std::uint32_t row, std::uint16_t column, double value) {
    const lxw_error error = worksheet_write_number(table_, row, column, value, nullptr);
    if (error != LXW_NO_ERROR) {
        check(error, OutputStep::cell);
    }
}

void Workbook::freeze_header() {
    worksheet_freeze_panes(table_, 1, 0);
}

void Workbook::parameters(
    const std::array<words::ParameterRow, parameters::parameter_count>& rows) {
    companion_.clear_library_error();
    parameters_ = workbook_add_worksheet(workbook_, words::parameters_sheet_name.data());
    if (parameters_ == nullptr) {
        fail(OutputStep::temporary_file, LXW_ERROR_CREATING_TMPFILE, true);
    }
    // The notes' column only when a value has one.
    constexpr std::array<double, 5> widths = {26, 24, 8, 28, 120};
    const bool noted = std::any_of(rows.begin(), rows.end(),
                                   [](const words::ParameterRow& p) { return !p.note.empty(); });
    const lxw_col_t columns = noted ? 5 : 4;
    for (lxw_col_t column = 0; column < columns; ++column) {
        check(worksheet_set_column(parameters_, column, column, widths[column], nullptr),
              OutputStep::column);
        check(
            worksheet_write_string(parameters_, 0, column,
                                   c_text(text_, words::parameter_sheet_headings[column]), nullptr),
            OutputStep::cell);
    }
    lxw_row_t row = 1;
    for (const words::ParameterRow& p : rows) {
        check(worksheet_write_string(parameters_, row, 0, c_text(text_, p.name), nullptr),
              OutputStep::cell);
        check(worksheet_write_number(parameters_, row, 1, p.value, nullptr), OutputStep::cell);
        if (!p.unit.empty()) {
            check(worksheet_write_string(parameters_, row, 2, c_text(text_, p.unit), nullptr),
                  OutputStep::cell);
        }
        if (!p.typed.empty()) {
            check(worksheet_write_string(parameters_, row, 3, c_text(text_, p.typed), nullptr),
                  OutputStep::cell);
        }
        if (!p.note.empty()) {
            check(worksheet_write_string(parameters_, row, 4, c_text(text_, p.note), nullptr),
                  OutputStep::cell);
        }
        ++row;
    }
}

void Workbook::chart(const WorkbookChart& plan) {
    lxw_chart* chart = workbook_add_chart(workbook_, LXW_CHART_SCATTER_STRAIGHT);
    if (chart == nullptr) {
        fail(OutputStep::chart, LXW_ERROR_MEMORY_MALLOC_FAILED, false);
    }
    for (const WorkbookSeries& s : plan.series) {
        lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
        if (series == nullptr) {
            fail(OutputStep::chart, LXW_ERROR_MEMORY_MALLOC_FAILED, false);
        }
        chart_series_set_categories(series, table_sheet, s.first_row, 0, s.last_row, 0);
        chart_series_set_values(series, table_sheet, s.first_row, s.column, s.last_row, s.column);
        chart_series_set_name(series, s.name.c_str());
        lxw_chart_line line{};
        line.color = s.colour;
        line.width = 1.75;
        if (s.dashed) {
            line.dash_type = LXW_CHART_LINE_DASH_DASH;
        }
        chart_series_set_line(series, &line);
    }
    chart_title_set_name(chart, plan.title.c_str());
    // Spreadsheets' default of 18 points breaks the parameters' title over two lines.
    lxw_chart_font title_font{};
    title_font.size = 14;
    title_font.bold = LXW_TRUE;
    chart_title_set_name_font(chart, &title_font);
    chart_axis_set_name(chart->x_axis, std::string(words::drain_voltage_title).c_str());
    chart_axis_set_name(chart->y_axis, std::string(words::drain_current_title).c_str());
    if (plan.x_max) {
        chart_axis_set_min(chart->x_axis, 0.0);
        chart_axis_set_max(chart->x_axis, *plan.x_max);
    }
    chart_axis_set_min(chart->y_axis, plan.y_min);
    check(chartsheet_set_chart(curves_, chart), OutputStep::chart);
    chartsheet_activate(curves_);
}

void Workbook::close() {
    companion_.clear_library_error();
    const lxw_error error = workbook_close(workbook_);
    workbook_ = nullptr;  // freed by workbook_close, whatever it returned
    if (error != LXW_NO_ERROR) {
        fail(OutputStep::close, error, true);
    }
}

void Workbook::check(int library_error, OutputStep step) {
    if (library_error != LXW_NO_ERROR) {
        fail(step, library_error, false);
    }
}

// The system's reason when the C library met one in a call that touched files (a full disk, a
// file-size limit), else the library's own words.
void Workbook::fail(OutputStep step, int library_error, bool touched_files) {
    companions::Failure failure{companions::FailureKind::output_failed, setup_.file_name};
    failure.step = step;
    failure.system_error = touched_files ? companion_.library_error() : 0;
    failure.text = setup_.temporary_folder;
    failure.library_words = lxw_strerror(static_cast<lxw_error>(library_error));
    throw failure;
}

}  // namespace mosfet::sheet
