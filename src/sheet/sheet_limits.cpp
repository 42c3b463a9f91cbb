/*
 * Checks a table's line and column counts against the worksheet limits, and picks which curves fit
 * in one chart beside the Bound series.
 */
#include "sheet/sheet_limits.hpp"

#include "sheet/words.hpp"

namespace mosfet::sheet {
namespace {

// Curves 0, stride, 2 stride, ... up to the last, and the last when the steps miss it.
std::int64_t drawn_count(std::int64_t curve_count, std::int64_t stride) {
    const std::int64_t last = curve_count - 1;
    // Example (300, 2): last is 299, and 299 / 2 + 1 = 150 steps. Because 299 % 2 = 1, the last
    // curve adds one more, giving 151.
    return last / stride + 1 + (last % stride != 0 ? 1 : 0);
}

}  // namespace

std::optional<std::string> worksheet_refusal(std::int64_t lines, std::int64_t columns) {
    std::string reasons;
    if (lines > worksheet_rows) {
        reasons = count_text(lines) + " lines (the header and " + count_text(lines - 1) +
                  " rows), and a worksheet holds " + count_text(worksheet_rows) +
                  " rows: choose a larger VDDelta or VGDelta, or a smaller NVGate";
    }
    if (columns > worksheet_columns) {
        // When both limits are passed, the two reasons are joined by "; " into one message.
        if (!reasons.empty()) {
            reasons += "; ";
        }
        reasons += count_text(columns) + " columns (VD, Bound and " + count_text(columns - 2) +
                   " curves), and a worksheet holds " + count_text(worksheet_columns) +
                   " columns: choose a smaller NVGate";
    }
    if (reasons.empty()) {
        return std::nullopt;
    }
    return "the table does not fit a worksheet: it has " + reasons + ", and run mosfet-vi again";
}

CurveSelection curves_to_draw(std::int64_t curve_count, bool bound_drawn) {
    CurveSelection selection;
    // Zero or negative counts give stride 1 and no indices, so back() below is never reached on an
    // empty list.
    if (curve_count <= 0) {
        return selection;
    }
    // With Bound drawn, 254 series are left for curves.
    const std::int64_t room = chart_series_limit - (bound_drawn ? 1 : 0);
    // The stride grows by one until the count fits. By stride curve_count at the latest, at most
    // two curves are drawn, so the loop always ends.
    while (drawn_count(curve_count, selection.stride) > room) {
        ++selection.stride;
    }
    for (std::int64_t i = 0; i < curve_count; i += selection.stride) {
        selection.curves.push_back(i);
    }
    // A stride that steps over the last curve leaves it out of the loop, so it is added here.
    if (selection.curves.back() != curve_count - 1) {
        selection.curves.push_back(curve_count - 1);
    }
    return selection;
}

}  // namespace mosfet::sheet
