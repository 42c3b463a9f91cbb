#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "sheet/chart_plan.hpp"
#include "sheet/progress.hpp"
#include "sheet/table_file.hpp"
#include "sheet/workbook.hpp"

// The Table sheet: the header's cells as text, then every row of the table, each cell the
// number its text holds (an empty Bound cell stays empty, INF and NaN stay text).

namespace mosfet::sheet {

// The header line's cells, as they stand (" 2.0 V" keeps its blank), and the frozen header row.
void write_table_header(Workbook& workbook, std::string_view header_line);

struct TableRows {
    std::uint32_t count = 0;            // rows below the header
    std::optional<RowSpan> bound_rows;  // the sheet rows from the first to the last Bound value
};

// Reads and writes the rows after the header; a line that is not a row of the table fails,
// naming the file and the line.
TableRows write_table_rows(Workbook& workbook, TableLines& lines, std::string_view path,
                           std::size_t column_count, Progress& progress);

}  // namespace mosfet::sheet
