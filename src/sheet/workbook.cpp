/*
 * Builds one spreadsheet file through libxlsxwriter's C calls. The constructor opens the workbook
 * in constant-memory mode, stamps its creation time and adds the Curves chart sheet and then the
 * Table worksheet; each later call adds its sheet after those before it, and close() writes the
 * file. Each library call's result goes through check(), which passes a nonzero code to fail().
 * fail() throws a companions::Failure, adding the system's reason only for calls that made files.
 * Texts reach the library through the reused text_ buffer, and cell formats are made once, on
 * first use.
 */
#include "sheet/workbook.hpp"

#include <xlsxwriter.h>

#include <algorithm>
#include <ctime>

#include "companions/failure.hpp"

namespace mosfet::sheet {
namespace {

using companions::OutputStep;

// The library reads this pointer as a C string, so words::table_sheet_name must end in a NUL right
// after its characters.
const char* const table_sheet = words::table_sheet_name.data();

// Copies the view into room so that the library gets a NUL-terminated string. The pointer is only
// valid until room is next assigned, so each result must be used before the next c_text call on
// the same room.
const char* c_text(std::string& room, std::string_view text) {
    room.assign(text);
    return room.c_str();
}

}  // namespace

Workbook::Workbook(files::CompanionCalls& companion, WorkbookSetup setup)
    : companion_(companion), setup_(std::move(setup)) {
    // Zero-initialised, so the options not set here keep the library's defaults.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    // Points into the member setup_, not the parameter that was moved from, so the folder's text
    // outlives the workbook.
    options.tmpdir = setup_.temporary_folder.data();
    options.use_zip64 = setup_.large ? LXW_TRUE : LXW_FALSE;
    workbook_ = workbook_new_opt(setup_.path.c_str(), &options);
    if (workbook_ == nullptr) {
        // fail() reads setup_ and companion_, which are both already set at this point.
        fail(OutputStep::begin, LXW_ERROR_MEMORY_MALLOC_FAILED, false);
    }
    // The table's time, not the clock's: the same table gives the same bytes.
    lxw_doc_properties properties{};
    properties.created = static_cast<std::time_t>(setup_.created);
    check(workbook_set_properties(workbook_, &properties), OutputStep::properties);

    // Each constant-memory worksheet opens its temporary file here.
    companion_.clear_library_error();
    // Added before the table, so Curves is the workbook's first sheet.
    curves_ = workbook_add_chartsheet(workbook_, words::curves_sheet_name.data());
    table_ = workbook_add_worksheet(workbook_, table_sheet);
    if (curves_ == nullptr || table_ == nullptr) {
        fail(OutputStep::temporary_file, LXW_ERROR_CREATING_TMPFILE, true);
    }
}

// close() sets workbook_ to null, so this frees only a workbook that was never closed.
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
    // Splits below row 1 and at column 0: only the heading row stays fixed, and no column does.
    worksheet_freeze_panes(table_, 1, 0);
}

void Workbook::parameters(const std::array<words::ParameterRow, parameters::parameter_count>& rows,
                          const std::vector<words::ParameterSheetLine>& below) {
    // Cleared so that a temporary-file failure reports only this addition's system error.
    companion_.clear_library_error();
    parameters_ = workbook_add_worksheet(workbook_, words::parameters_sheet_name.data());
    if (parameters_ == nullptr) {
        fail(OutputStep::temporary_file, LXW_ERROR_CREATING_TMPFILE, true);
    }
    // The notes' column only when a value has one.
    constexpr std::array<double, 5> widths = {26, 24, 8, 28, 120};
    const bool noted = std::any_of(rows.begin(), rows.end(),
                                   [](const words::ParameterRow& p) { return !p.note.empty(); });
    // With no notes, columns 0 to 3 get widths and headings and column 4 gets neither;
    // parameter_sheet_headings needs at least as many entries as the columns used.
    const lxw_col_t columns = noted ? 5 : 4;
    for (lxw_col_t column = 0; column < columns; ++column) {
        check(worksheet_set_column(parameters_, column, column, widths[column], nullptr),
              OutputStep::column);
        check(
            worksheet_write_string(parameters_, 0, column,
                                   c_text(text_, words::parameter_sheet_headings[column]), nullptr),
            OutputStep::cell);
    }
    // Row 0 holds the headings, so the parameters fill rows 1 to parameter_count.
    lxw_row_t row = 1;
    for (const words::ParameterRow& p : rows) {
        check(worksheet_write_string(parameters_, row, 0, c_text(text_, p.name), nullptr),
              OutputStep::cell);
        check(worksheet_write_number(parameters_, row, 1, p.value, nullptr), OutputStep::cell);
        // An empty unit, typed text or note leaves its cell unwritten rather than writing an empty
        // string.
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
    // Leaves one blank row between the parameters and the lines below them.
    ++row;
    for (const words::ParameterSheetLine& line : below) {
        // The empty third entry keeps column 2 blank, so each note lands in column 3.
        const std::string_view cells[] = {line.label, line.text, {}, line.note};
        for (lxw_col_t column = 0; column < std::size(cells); ++column) {
            if (!cells[column].empty()) {
                check(worksheet_write_string(parameters_, row, column, c_text(text_, cells[column]),
                                             nullptr),
                      OutputStep::cell);
            }
        }
        ++row;
    }
}

// Takes the cells by value because it sorts them.
void Workbook::worksheet(std::string_view name, std::vector<SheetCell> cells,
                         const std::vector<ColumnWidth>& widths) {
    companion_.clear_library_error();
    lxw_worksheet* sheet = workbook_add_worksheet(workbook_, c_text(text_, name));
    if (sheet == nullptr) {
        fail(OutputStep::temporary_file, LXW_ERROR_CREATING_TMPFILE, true);
    }
    for (const ColumnWidth& w : widths) {
        check(worksheet_set_column(sheet, w.column, w.column, w.width, nullptr),
              OutputStep::column);
    }
    // Constant-memory mode takes rows only forward. The sort is by row alone, and being stable it
    // keeps the caller's order of cells within a row.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const SheetCell& a, const SheetCell& b) { return a.row < b.row; });
    // Reused for every formula so that its text has a terminating NUL.
    std::string formula;
    for (const SheetCell& cell : cells) {
        lxw_format* format = look_format(cell.look);
        lxw_error error = LXW_NO_ERROR;
        if (const double* number = std::get_if<double>(&cell.content)) {
            error = worksheet_write_number(sheet, cell.row, cell.column, *number, format);
        } else if (const std::string* text = std::get_if<std::string>(&cell.content)) {
            error = worksheet_write_string(sheet, cell.row, cell.column, text->c_str(), format);
        } else {
            // Neither a number nor a text, so the cell holds a Formula.
            const Formula& f = std::get<Formula>(cell.content);
            formula.assign(f.text);
            // The stored result's type picks the call: a number result or a text result.
            if (const double* result = std::get_if<double>(&f.result)) {
                error = worksheet_write_formula_num(sheet, cell.row, cell.column, formula.c_str(),
                                                    format, *result);
            } else {
                error =
                    worksheet_write_formula_str(sheet, cell.row, cell.column, formula.c_str(),
                                                format, std::get<std::string>(f.result).c_str());
            }
        }
        check(error, OutputStep::cell);
    }
}

// Plain cells get no format (the library's default); the two other looks are made on their first
// use and shared from then on.
lxw_format* Workbook::look_format(CellLook look) {
    switch (look) {
        case CellLook::plain:
            return nullptr;
        case CellLook::heading:
            if (heading_ == nullptr) {
                heading_ = workbook_add_format(workbook_);
                format_set_bold(heading_);
            }
            return heading_;
        case CellLook::input:
            // Falls through to the input format below the switch.
            break;
    }
    if (input_ == nullptr) {
        // A pale yellow, as spreadsheets mark the cells to type in.
        input_ = workbook_add_format(workbook_);
        format_set_bg_color(input_, 0xFFF2CC);
        format_set_border(input_, LXW_BORDER_THIN);
    }
    return input_;
}

lxw_chart* Workbook::make_chart(const WorkbookChart& plan) {
    // A scatter chart with straight lines, so that x comes from a column of values rather than
    // from categories.
    lxw_chart* chart = workbook_add_chart(workbook_, LXW_CHART_SCATTER_STRAIGHT);
    if (chart == nullptr) {
        fail(OutputStep::chart, LXW_ERROR_MEMORY_MALLOC_FAILED, false);
    }
    for (const WorkbookSeries& s : plan.series) {
        lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
        if (series == nullptr) {
            fail(OutputStep::chart, LXW_ERROR_MEMORY_MALLOC_FAILED, false);
        }
        const SeriesCells& c = s.cells;
        // The categories give the x column and the values give the y column, over the same rows of
        // the same sheet.
        chart_series_set_categories(series, c.sheet.c_str(), c.first_row, c.x_column, c.last_row,
                                    c.x_column);
        chart_series_set_values(series, c.sheet.c_str(), c.first_row, c.y_column, c.last_row,
                                c.y_column);
        chart_series_set_name(series, s.name.c_str());
        lxw_chart_line line{};
        line.color = s.colour;
        line.width = 1.75;
        if (s.look == SeriesLook::marker) {
            // A marker series shows only its markers: the connecting line is hidden, and the
            // markers take the series colour with a white edge.
            line.none = LXW_TRUE;
            chart_series_set_marker_type(series, LXW_CHART_MARKER_DIAMOND);
            chart_series_set_marker_size(series, 11);
            lxw_chart_fill fill{};
            fill.color = s.colour;
            chart_series_set_marker_fill(series, &fill);
            lxw_chart_line edge{};
            edge.color = 0xFFFFFF;
            chart_series_set_marker_line(series, &edge);
        } else if (s.look == SeriesLook::dashed_line) {
            line.dash_type = LXW_CHART_LINE_DASH_DASH;
        }
        // Set for every look, so that the colour and width apply to each series.
        chart_series_set_line(series, &line);
    }
    chart_title_set_name(chart, plan.title.c_str());
    // Spreadsheets' default of 18 points breaks the parameters' title over two lines.
    lxw_chart_font title_font{};
    title_font.size = 14;
    title_font.bold = LXW_TRUE;
    chart_title_set_name_font(chart, &title_font);
    chart_axis_set_name(chart->x_axis, plan.x_title.c_str());
    chart_axis_set_name(chart->y_axis, plan.y_title.c_str());
    // Only the bounds given are set; the others, and the y axis's maximum in every case, are left
    // to the chart.
    if (plan.x_min) {
        chart_axis_set_min(chart->x_axis, *plan.x_min);
    }
    if (plan.x_max) {
        chart_axis_set_max(chart->x_axis, *plan.x_max);
    }
    if (plan.y_min) {
        chart_axis_set_min(chart->y_axis, *plan.y_min);
    }
    return chart;
}

void Workbook::chart(const WorkbookChart& plan) {
    // make_chart throws on failure before anything is attached to the sheet.
    check(chartsheet_set_chart(curves_, make_chart(plan)), OutputStep::chart);
    // Activated so that the workbook opens on Curves even though sheets are added after it.
    chartsheet_activate(curves_);
}

void Workbook::chart_sheet(std::string_view name, const WorkbookChart& plan) {
    companion_.clear_library_error();
    lxw_chartsheet* sheet = workbook_add_chartsheet(workbook_, c_text(text_, name));
    if (sheet == nullptr) {
        // Unlike a worksheet, a chart sheet's failure reports no system error.
        fail(OutputStep::chart, LXW_ERROR_MEMORY_MALLOC_FAILED, false);
    }
    check(chartsheet_set_chart(sheet, make_chart(plan)), OutputStep::chart);
}

void Workbook::close() {
    // Cleared so that a disk or size failure while writing reports only this call's system error.
    companion_.clear_library_error();
    const lxw_error error = workbook_close(workbook_);
    workbook_ = nullptr;  // freed by workbook_close, whatever it returned
    if (error != LXW_NO_ERROR) {
        fail(OutputStep::close, error, true);
    }
}

void Workbook::check(int library_error, OutputStep step) {
    // Reports no system error, since these calls do not make files.
    if (library_error != LXW_NO_ERROR) {
        fail(step, library_error, false);
    }
}

// The system's reason when the C library met one in a call that touched files (a full disk, a
// file-size limit), else the library's own words.
void Workbook::fail(OutputStep step, int library_error, bool touched_files) {
    // The failure names setup_.file_name and carries the temporary folder in text, so a message
    // can say where the library's files were being made.
    companions::Failure failure{companions::FailureKind::output_failed, setup_.file_name};
    failure.step = step;
    failure.system_error = touched_files ? companion_.library_error() : 0;
    failure.text = setup_.temporary_folder;
    failure.library_words = lxw_strerror(static_cast<lxw_error>(library_error));
    throw failure;
}

}  // namespace mosfet::sheet
