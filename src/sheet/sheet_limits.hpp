#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a workbook can hold, as plain arithmetic over counts: the size of a worksheet, and the
// series of one chart.

namespace mosfet::sheet {

inline constexpr std::int64_t worksheet_rows = 1'048'576;
inline constexpr std::int64_t worksheet_columns = 16'384;
inline constexpr std::int64_t chart_series_limit = 255;

// The reason a table of `lines` lines (the header and the rows) and `columns` columns (VD, Bound
// and one per curve) does not fit the Table sheet, naming the limit, the table's size and the
// parameter to change; nothing when it fits.
//   (1048576, 21) -> fits;  (1048577, 21) -> "... 1048577 lines (the header and 1048576 rows) ..."
//   (76, 16384) -> fits;    (76, 16385) -> "... 16385 columns (VD, Bound and 16383 curves) ..."
std::optional<std::string> worksheet_refusal(std::int64_t lines, std::int64_t columns);

// The curves a chart draws: all of them while they fit beside the Bound series (when it is
// drawn), else one in `stride`, the first and the last always among them.
//   (7, true) -> stride 1, 0..6;   (300, true) -> stride 2, 0, 2, ..., 298, 299 (151 curves)
struct CurveSelection {
    std::int64_t stride = 1;
    std::vector<std::int64_t> curves;  // indices from 0, rising
};
CurveSelection curves_to_draw(std::int64_t curve_count, bool bound_drawn);

}  // namespace mosfet::sheet
