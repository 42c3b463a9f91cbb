#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "companions/chart_plan.hpp"
#include "companions/progress.hpp"
#include "companions/table_scan.hpp"
#include "sheet/workbook.hpp"

// The Table sheet: the header's cells as text, then every row of the table, each cell the
// number its text holds (an empty Bound cell stays empty, INF and NaN stay text).

namespace mosfet::sheet {

// The header line's cells, as they stand (" 2.0 V" keeps its blank), and the frozen header row.
void write_table_header(Workbook& workbook, std::string_view header_line);

struct TableRows {
    std::uint32_t count = 0;                        // rows below the header
    std::optional<companions::RowSpan> bound_rows;  // the sheet rows from the first to the last
                                                    // Bound value
};

// Reads and writes the rows after the header. A table with more rows than a worksheet holds
// fails, once its lines are counted.
TableRows write_table_rows(Workbook& workbook, companions::TableScan& scan,
                           companions::TableFile& file, companions::Progress& progress);

}  // namespace mosfet::sheet
