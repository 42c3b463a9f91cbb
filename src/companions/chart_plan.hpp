#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// What a chart of the curves draws, as plain values: a series per drawn curve over all rows,
// then the dashed Bound series over the rows that have a Bound value.

namespace mosfet::companions {

// The curves a chart draws: all of them while they fit beside the Bound series (when it is
// drawn), else one in `stride`, the first and the last always among them.
//   (7, true) -> stride 1, 0..6;   (300, true) -> stride 2, 0, 2, ..., 298, 299 (151 curves)
struct CurveSelection {
    std::int64_t stride = 1;
    std::vector<std::int64_t> curves;  // indices from 0, rising
};
CurveSelection curves_to_draw(std::int64_t curve_count, bool bound_drawn);

// The sheet rows from the first to the last with a Bound value (from 0; row 0 is the header).
struct RowSpan {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};

// One line of the chart: x from the table's column 0, y from `column`, over the sheet rows
// first_row to last_row. `curve` is the curve's index, or nothing for the Bound series.
struct ChartSeries {
    std::optional<std::int64_t> curve;
    std::uint16_t column = 0;
    std::uint32_t first_row = 0;
    std::uint32_t last_row = 0;
    bool dashed = false;
};

struct ChartPlan {
    std::int64_t curve_count = 0;
    std::int64_t stride = 1;
    std::vector<ChartSeries> series;
};

// table_rows: the rows below the header.
//   7 curves, 76 rows, Bound on rows 1 to 61 -> curve 0 (column 2, rows 1 to 76), ..., curve 6,
//   then the dashed Bound (column 1, rows 1 to 61)
ChartPlan plan_chart(std::int64_t curve_count, std::uint32_t table_rows,
                     std::optional<RowSpan> bound_rows);

}  // namespace mosfet::companions
