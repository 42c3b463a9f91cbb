/*
 * Builds the Curves chart's plan from the chosen curve indices. Each chosen curve becomes one
 * solid series over all table rows, and then, only when Bound rows are given, one dashed Bound
 * series is appended last.
 */
#include "sheet/chart_plan.hpp"

#include "sheet/curve_names.hpp"

namespace mosfet::sheet {

ChartPlan plan_chart(std::string title, const std::vector<std::string>& names,
                     const CurveSelection& selection, std::uint32_t table_rows,
                     std::optional<RowSpan> bound_rows) {
    constexpr std::uint16_t bound_column = 1;
    // Curve i sits in column i + 2, after VD and Bound: curve 0 is in column 2 and curve 6 in
    // column 8.
    constexpr std::int64_t first_curve_column = 2;
    ChartPlan plan{std::move(title), {}};
    for (const std::int64_t i : selection.curves) {
        plan.series.push_back({names.at(static_cast<std::size_t>(i)),
                               static_cast<std::uint16_t>(first_curve_column + i), 1, table_rows,
                               false});
    }
    if (bound_rows) {
        plan.series.push_back({std::string(bound_series_name), bound_column, bound_rows->first,
                               bound_rows->last, true});
    }
    return plan;
}

}  // namespace mosfet::sheet
