#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sheet/sheet_limits.hpp"

// What the Curves chart draws, as plain values: a series per drawn curve over all rows, then the
// dashed Bound series over the rows that have a Bound value.

namespace mosfet::sheet {

// One line of the chart: x from column 0 of the Table sheet, y from `column`, over the sheet
// rows first_row to last_row (from 0; row 0 is the header).
struct ChartSeries {
    std::string name;
    std::uint16_t column = 0;
    std::uint32_t first_row = 0;
    std::uint32_t last_row = 0;
    bool dashed = false;
};

struct ChartPlan {
    std::string title;
    std::vector<ChartSeries> series;
};

// The sheet rows from the first to the last with a Bound value.
struct RowSpan {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};

// names: one per curve (the table's columns 3 on); table_rows: the rows below the header.
//   7 names, 76 rows, Bound on rows 1 to 61 -> "VG = 2.0 V" (column 2, rows 1 to 76), ...,
//   then the dashed Bound (column 1, rows 1 to 61)
ChartPlan plan_chart(std::string title, const std::vector<std::string>& names,
                     const CurveSelection& selection, std::uint32_t table_rows,
                     std::optional<RowSpan> bound_rows);

}  // namespace mosfet::sheet
