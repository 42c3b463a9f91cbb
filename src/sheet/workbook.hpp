#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "companions/chart_plan.hpp"
#include "companions/failure.hpp"
#include "files/system.hpp"
#include "words/chart_words.hpp"

// The workbook, through libxlsxwriter (the only file that calls it): a chart sheet "Curves",
// active when the workbook opens, a worksheet "Table" written row by row in the library's
// constant-memory mode, and, when asked for after the table, a worksheet "Parameters". Nothing
// reaches the file before close(); a Workbook destroyed without close() leaves no file of its
// own behind.
//
// Every failure throws a companions::Failure naming `file_name`, with the system's reason when
// the library met one.

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_chartsheet;

namespace mosfet::sheet {

struct WorkbookSetup {
    std::string path;              // where the library writes the file
    std::string file_name;         // how messages name it
    std::string temporary_folder;  // for the library's temporary files
    std::int64_t created = 0;      // POSIX seconds: the workbook's creation time
    bool large = false;            // parts of 4 GiB or more: the zip needs its 64-bit extensions
};

// One line of the chart: x from the Table sheet's column 0, y from `column`, over the sheet rows
// first_row to last_row (from 0; row 0 is the header).
struct WorkbookSeries {
    std::string name;
    std::uint16_t column = 0;
    std::uint32_t first_row = 0;
    std::uint32_t last_row = 0;
    companions::Colour colour = 0;
    bool dashed = false;
};

struct WorkbookChart {
    std::string title;
    std::vector<WorkbookSeries> series;  // in the legend's order
    std::optional<double> x_max;         // the x axis from 0 to it; else as the chart sees fit
    double y_min = 0.0;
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

    // The Parameters sheet, after the Table sheet.
    void parameters(const std::array<words::ParameterRow, parameters::parameter_count>& rows);
    void chart(const WorkbookChart& chart);

    // Writes the file: all of it, or a failure.
    void close();

  private:
    [[noreturn]] void fail(companions::OutputStep step, int library_error, bool touched_files);
    void check(int library_error, companions::OutputStep step);

    files::CompanionCalls& companion_;
    WorkbookSetup setup_;
    lxw_workbook* workbook_ = nullptr;
    lxw_chartsheet* curves_ = nullptr;
    lxw_worksheet* table_ = nullptr;
    lxw_worksheet* parameters_ = nullptr;
    std::string text_;  // a cell's text with its terminating NUL, reused
};

}  // namespace mosfet::sheet
