#include "companions/chart_plan.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "table/table_format.hpp"

namespace mosfet::companions {
namespace {

std::vector<std::int64_t> all_up_to(std::int64_t n) {
    std::vector<std::int64_t> curves(static_cast<std::size_t>(n));
    std::iota(curves.begin(), curves.end(), 0);
    return curves;
}

TEST(ChartSeries, EveryCurveWhileTheyFitBesideTheBoundSeries) {
    const struct {
        std::int64_t curves;
        bool bound_drawn;
        std::int64_t stride;
    } cases[] = {
        {1, true, 1},   {7, true, 1},    {254, true, 1},
        {255, true, 2}, {255, false, 1}, {256, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.curves) + (c.bound_drawn ? " with Bound" : ""));
        const CurveSelection selection = curves_to_draw(c.curves, c.bound_drawn);
        EXPECT_EQ(selection.stride, c.stride);
        if (c.stride == 1) {
            EXPECT_EQ(selection.curves, all_up_to(c.curves));
        }
        EXPECT_LE(static_cast<std::int64_t>(selection.curves.size()) + (c.bound_drawn ? 1 : 0),
                  table::chart_series_limit);
    }
}

TEST(ChartSeries, OfMoreCurvesOneInSoManyWithTheFirstAndTheLast) {
    const CurveSelection of_300 = curves_to_draw(300, true);
    EXPECT_EQ(of_300.stride, 2);
    ASSERT_EQ(of_300.curves.size(), 151U);
    EXPECT_EQ(of_300.curves[1], 2);
    EXPECT_EQ(of_300.curves[149], 298);
    EXPECT_EQ(of_300.curves.back(), 299);

    // The largest table a worksheet holds: 16382 curves.
    const CurveSelection of_most = curves_to_draw(16'382, true);
    EXPECT_EQ(of_most.stride, 65);
    EXPECT_LE(of_most.curves.size(), 254U);
    EXPECT_EQ(of_most.curves.front(), 0);
    EXPECT_EQ(of_most.curves.back(), 16'381);
    EXPECT_TRUE(std::is_sorted(of_most.curves.begin(), of_most.curves.end()));
    EXPECT_EQ(std::adjacent_find(of_most.curves.begin(), of_most.curves.end()),
              of_most.curves.end());

    EXPECT_TRUE(curves_to_draw(0, false).curves.empty());
}

TEST(ChartPlan, CurvesOverAllRowsThenTheDashedBoundOverItsRows) {
    const ChartPlan plan = plan_chart(3, 76, RowSpan{1, 61});
    ASSERT_EQ(plan.series.size(), 4U);
    EXPECT_EQ(plan.series[0].curve, 0);
    EXPECT_EQ(plan.series[0].column, 2);
    EXPECT_EQ(plan.series[0].first_row, 1U);
    EXPECT_EQ(plan.series[0].last_row, 76U);
    EXPECT_EQ(plan.series[2].column, 4);
    EXPECT_EQ(plan.series[3].curve, std::nullopt);
    EXPECT_EQ(plan.series[3].column, 1);
    EXPECT_EQ(plan.series[3].first_row, 1U);
    EXPECT_EQ(plan.series[3].last_row, 61U);
    EXPECT_TRUE(plan.series[3].dashed);
    EXPECT_FALSE(plan.series[0].dashed);

    EXPECT_EQ(plan_chart(3, 15, std::nullopt).series.size(), 3U);
}

}  // namespace
}  // namespace mosfet::companions
