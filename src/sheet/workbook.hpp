#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "companions/chart_plan.hpp"
#include "companions/failure.hpp"
#include "files/system.hpp"
#include "words/chart_words.hpp"

// The workbook, through libxlsxwriter (the only file that calls it): a chart sheet "Curves",
// active when the workbook opens, a worksheet "Table" written row by row in the library's
// constant-memory mode, and, when asked for after the table, a worksheet "Parameters" and more
// worksheets and chart sheets. In that mode every worksheet takes its rows in order: a worksheet
// written whole is handed over whole and sorted here. Nothing reaches the file before close(); a
// Workbook destroyed without close() leaves no file of its own behind.
//
// Every failure throws a companions::Failure naming `file_name`, with the system's reason when
// the library met one.

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_chartsheet;
struct lxw_chart;
struct lxw_format;

namespace mosfet::sheet {

struct WorkbookSetup {
    std::string path;              // where the library writes the file
    std::string file_name;         // how messages name it
    std::string temporary_folder;  // for the library's temporary files
    std::int64_t created = 0;      // POSIX seconds: the workbook's creation time
    bool large = false;            // parts of 4 GiB or more: the zip needs its 64-bit extensions
};

// A cell of a worksheet written whole: a number, a text or a formula with the result it stores
// for viewers that do not recalculate. An empty text result makes LibreOffice recalculate the
// cell on opening (it shows the stored results of the others), and Excel recalculates all.
struct Formula {
    std::string text;  // "=..."
    std::variant<double, std::string> result;
};

enum class CellLook { plain, heading, input };

struct SheetCell {
    std::uint32_t row = 0;
    std::uint16_t column = 0;
    std::variant<double, std::string, Formula> content;
    CellLook look = CellLook::plain;
};

struct ColumnWidth {
    std::uint16_t column = 0;
    double width = 0.0;  // in characters
};

// Where a series' points stand: x in one column, y in another, over the same rows (from 0).
struct SeriesCells {
    std::string sheet;
    std::uint16_t x_column = 0;
    std::uint16_t y_column = 0;
    std::uint32_t first_row = 0;
    std::uint32_t last_row = 0;
};

enum class SeriesLook { line, dashed_line, marker };

// One series of a chart.
struct WorkbookSeries {
    std::string name;
    SeriesCells cells;
    companions::Colour colour = 0;
    SeriesLook look = SeriesLook::line;
};

struct WorkbookChart {
    std::string title;
    std::string x_title;
    std::string y_title;
    std::vector<WorkbookSeries> series;  // in the legend's order
    std::optional<double> x_min;         // each axis as the chart sees fit where not given
    std::optional<double> x_max;
    std::optional<double> y_min;
};

class Workbook {
  public:
    Workbook(files::CompanionCalls& companion, WorkbookSetup setup);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Table sheet cells, row by row: a row's cells in any order, rows only forward.
    void table_text(std::uint32_t row, std::uint16_t column, std::string_view text);
    void table_number(std::uint32_t row, std::uint16_t column, double value);
    // Keeps row 0 in view while scrolling.
    void freeze_header();

    // The Parameters sheet, after the Table sheet: a row per parameter, then, after a blank row,
    // the lines below them (a label, a text and a note each).
    void parameters(const std::array<words::ParameterRow, parameters::parameter_count>& rows,
                    const std::vector<words::ParameterSheetLine>& below);
    // A worksheet after those before it, its cells in any order.
    void worksheet(std::string_view name, std::vector<SheetCell> cells,
                   const std::vector<ColumnWidth>& widths);
    // The Curves chart sheet's chart; it is the sheet the workbook opens on.
    void chart(const WorkbookChart& chart);
    // One more chart sheet, after the sheets before it.
    void chart_sheet(std::string_view name, const WorkbookChart& chart);

    // Writes the file: all of it, or a failure.
    void close();

  private:
    lxw_chart* make_chart(const WorkbookChart& plan);
    lxw_format* look_format(CellLook look);
    [[noreturn]] void fail(companions::OutputStep step, int library_error, bool touched_files);
    void check(int library_error, companions::OutputStep step);

    files::CompanionCalls& companion_;
    WorkbookSetup setup_;
    lxw_workbook* workbook_ = nullptr;
    lxw_chartsheet* curves_ = nullptr;
    lxw_worksheet* table_ = nullptr;
    lxw_worksheet* parameters_ = nullptr;
    lxw_format* heading_ = nullptr;
    lxw_format* input_ = nullptr;
    std::string text_;  // a cell's text with its terminating NUL, reused
};

}  // namespace mosfet::sheet
