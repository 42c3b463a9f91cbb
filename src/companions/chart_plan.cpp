#include "companions/chart_plan.hpp"

#include "table/table_format.hpp"

namespace mosfet::companions {
namespace {

// Curves 0, stride, 2 stride, ... up to the last, and the last when the steps miss it.
std::int64_t drawn_count(std::int64_t curve_count, std::int64_t stride) {
    const std::int64_t last = curve_count - 1;
    return last / stride + 1 + (last % stride != 0 ? 1 : 0);
}

}  // namespace

CurveSelection curves_to_draw(std::int64_t curve_count, bool bound_drawn) {
    CurveSelection selection;
    if (curve_count <= 0) {
        return selection;
    }
    const std::int64_t room = table::chart_series_limit - (bound_drawn ? 1 : 0);
    while (drawn_count(curve_count, selection.stride) > room) {
        ++selection.stride;
    }
    for (std::int64_t i = 0; i < curve_count; i += selection.stride) {
        selection.curves.push_back(i);
    }
    if (selection.curves.back() != curve_count - 1) {
        selection.curves.push_back(curve_count - 1);
    }
    return selection;
}

ChartPlan plan_chart(std::int64_t curve_count, std::uint32_t table_rows,
                     std::optional<RowSpan> bound_rows) {
    constexpr std::uint16_t bound_column = 1;
    const CurveSelection selection = curves_to_draw(curve_count, bound_rows.has_value());
    ChartPlan plan{curve_count, selection.stride, {}};
    for (const std::int64_t i : selection.curves) {
        plan.series.push_back({i, static_cast<std::uint16_t>(table::columns_before_curves + i), 1,
                               table_rows, false});
    }
    if (bound_rows) {
        plan.series.push_back(
            {std::nullopt, bound_column, bound_rows->first, bound_rows->last, true});
    }
    return plan;
}

}  // namespace mosfet::companions
