#pragma once

#include <string_view>

#include "companions/progress.hpp"
#include "companions/table_reading.hpp"
#include "sheet/workbook.hpp"

// The Table sheet: the header's cells as text, then every row of the table, each cell the
// number its text holds (an empty Bound cell stays empty, INF and NaN stay text).

namespace mosfet::sheet {

// The header line's cells, as they stand (" 2.0 V" keeps its blank), and the frozen header row.
void write_table_header(Workbook& workbook, std::string_view header_line);

// Reads and writes the rows after the header. A table with more rows than a worksheet holds
// fails, once its lines are counted.
void write_table_rows(Workbook& workbook, companions::TableReading& table,
                      companions::Progress& progress);

}  // namespace mosfet::sheet
