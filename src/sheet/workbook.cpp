#include "sheet/workbook.hpp"

#include <xlsxwriter.h>

#include <ctime>

#include "sheet/sheet_failure.hpp"

namespace mosfet::sheet {
namespace {

constexpr const char* table_sheet = "Table";
constexpr lxw_color_t bound_colour = 0x404040;

const char* c_text(std::string& room, std::string_view text) {
    room.assign(text);
    return room.c_str();
}

}  // namespace

Workbook::Workbook(files::SystemCalls& system, WorkbookSetup setup)
    : system_(system), setup_(std::move(setup)) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = setup_.temporary_folder.data();
    options.use_zip64 = setup_.large ? LXW_TRUE : LXW_FALSE;
    workbook_ = workbook_new_opt(setup_.path.c_str(), &options);
    if (workbook_ == nullptr) {
        fail("cannot be begun", LXW_ERROR_MEMORY_MALLOC_FAILED, false);
    }
    // The table's time, not the clock's: the same table gives the same bytes.
    lxw_doc_properties properties{};
    properties.created = static_cast<std::time_t>(setup_.created);
    check(workbook_set_properties(workbook_, &properties), "properties");

    // Each constant-memory worksheet opens its temporary file here.
    system_.clear_library_error();
    curves_ = workbook_add_chartsheet(workbook_, "Curves");
    table_ = workbook_add_worksheet(workbook_, table_sheet);
    if (setup_.with_parameters) {
        parameters_ = workbook_add_worksheet(workbook_, "Parameters");
    }
    if (curves_ == nullptr || table_ == nullptr || (setup_.with_parameters && !parameters_)) {
        fail("cannot be begun: no temporary file in " + setup_.temporary_folder,
             LXW_ERROR_CREATING_TMPFILE, true);
    }
}

Workbook::~Workbook() {
    if (workbook_ != nullptr) {
        lxw_workbook_free(workbook_);
    }
}

void Workbook::table_text(std::uint32_t row, std::uint16_t column, std::string_view text) {
    check(worksheet_write_string(table_, row, column, c_text(text_, text), nullptr), "a cell");
}

void Workbook::table_number(std::uint32_t row, std::uint16_t column, double value) {
    const lxw_error error = worksheet_write_number(table_, row, column, value, nullptr);
    if (error != LXW_NO_ERROR) {
        check(error, "a cell");
    }
}

void Workbook::freeze_header() {
    worksheet_freeze_panes(table_, 1, 0);
}

void Workbook::parameters(const std::array<ParameterRow, parameters::parameter_count>& rows) {
    constexpr std::array<const char*, 4> headings = {"Parameter", "Value", "Unit",
                                                     "Typed in columns 1 to 25"};
    constexpr std::array<double, 4> widths = {26, 24, 8, 28};
    for (lxw_col_t column = 0; column < headings.size(); ++column) {
        check(worksheet_set_column(parameters_, column, column, widths[column], nullptr),
              "a column");
    }
    for (lxw_col_t column = 0; column < headings.size(); ++column) {
        check(worksheet_write_string(parameters_, 0, column, headings[column], nullptr), "a cell");
    }
    lxw_row_t row = 1;
    for (const ParameterRow& p : rows) {
        check(worksheet_write_string(parameters_, row, 0, c_text(text_, p.name), nullptr),
              "a cell");
        check(worksheet_write_number(parameters_, row, 1, p.value, nullptr), "a cell");
        if (!p.unit.empty()) {
            check(worksheet_write_string(parameters_, row, 2, c_text(text_, p.unit), nullptr),
                  "a cell");
        }
        if (!p.typed.empty()) {
            check(worksheet_write_string(parameters_, row, 3, c_text(text_, p.typed), nullptr),
                  "a cell");
        }
        ++row;
    }
}

void Workbook::chart(const ChartPlan& plan) {
    lxw_chart* chart = workbook_add_chart(workbook_, LXW_CHART_SCATTER_STRAIGHT);
    if (chart == nullptr) {
        fail("cannot hold its chart", LXW_ERROR_MEMORY_MALLOC_FAILED, false);
    }
    for (const ChartSeries& s : plan.series) {
        lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
        if (series == nullptr) {
            fail("cannot hold its chart", LXW_ERROR_MEMORY_MALLOC_FAILED, false);
        }
        chart_series_set_categories(series, table_sheet, s.first_row, 0, s.last_row, 0);
        chart_series_set_values(series, table_sheet, s.first_row, s.column, s.last_row, s.column);
        chart_series_set_name(series, s.name.c_str());
        if (s.dashed) {
            lxw_chart_line line{};
            line.color = bound_colour;
            line.dash_type = LXW_CHART_LINE_DASH_DASH;
            chart_series_set_line(series, &line);
        }
    }
    chart_title_set_name(chart, plan.title.c_str());
    // Spreadsheets' default of 18 points breaks the parameters' title over two lines.
    lxw_chart_font title_font{};
    title_font.size = 14;
    title_font.bold = LXW_TRUE;
    chart_title_set_name_font(chart, &title_font);
    chart_axis_set_name(chart->x_axis, std::string(drain_voltage_title).c_str());
    chart_axis_set_name(chart->y_axis, std::string(drain_current_title).c_str());
    check(chartsheet_set_chart(curves_, chart), "its chart");
    chartsheet_activate(curves_);
}

void Workbook::close() {
    system_.clear_library_error();
    const lxw_error error = workbook_close(workbook_);
    workbook_ = nullptr;  // freed by workbook_close, whatever it returned
    if (error != LXW_NO_ERROR) {
        fail("cannot be written", error, true);
    }
}

void Workbook::check(int library_error, std::string_view doing) {
    if (library_error != LXW_NO_ERROR) {
        fail("cannot be written (" + std::string(doing) + ")", library_error, false);
    }
}

// The system's reason when the C library met one in a call that touched files (a full disk, a
// file-size limit), else the library's own words.
void Workbook::fail(std::string_view what, int library_error, bool touched_files) {
    const files::SystemError system_error = touched_files ? system_.library_error() : 0;
    const std::string reason =
        system_error != 0 ? files::system_error_text(system_error)
                          : std::string(lxw_strerror(static_cast<lxw_error>(library_error)));
    throw SheetFailure{setup_.file_name + ": " + std::string(what) + ": " + reason};
}

}  // namespace mosfet::sheet
