/*
 * Tests two checks made on a table before it becomes a workbook. worksheet_refusal takes the
 * table's count of lines, header included, and its count of columns. It returns no value when both
 * fit a worksheet; otherwise it returns a message naming each limit crossed and the run parameters
 * to change. curves_to_draw returns the curve indexes a chart gets and the stride between them:
 * every curve while they and the Bound fit within chart_series_limit, otherwise one in every
 * stride, with the first and the last.
 */
#include "sheet/sheet_limits.hpp"

#include <gtest/gtest.h>

#include <numeric>

namespace mosfet::sheet {
namespace {

TEST(WorksheetLimits, TheLastTableThatFitsAndTheFirstThatDoesNot) {
    // The cases sit on each side of both limits: 1048576 lines (the header and 1048575 rows) and
    // 16384 columns.
    const struct {
        std::int64_t lines;
        std::int64_t columns;
        bool fits;
    } cases[] = {
        {1, 3, true},
        {1'048'576, 21, true},
        {1'048'577, 21, false},
        {76, 16'384, true},
        {76, 16'385, false},
        {1'048'576, 16'384, true},
        {1'048'577, 16'385, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines, " + std::to_string(c.columns) + " columns");
        EXPECT_EQ(!worksheet_refusal(c.lines, c.columns).has_value(), c.fits);
    }
}

TEST(WorksheetLimits, TheRefusalNamesTheLimitTheSizeAndWhatToChange) {
    EXPECT_EQ(*worksheet_refusal(1'048'577, 21),
              "the table does not fit a worksheet: it has 1048577 lines (the header and 1048576 "
              "rows), and a worksheet holds 1048576 rows: choose a larger VDDelta or VGDelta, or "
              "a smaller NVGate, and run mosfet-vi again");
    EXPECT_EQ(*worksheet_refusal(76, 16'385),
              "the table does not fit a worksheet: it has 16385 columns (VD, Bound and 16383 "
              "curves), and a worksheet holds 16384 columns: choose a smaller NVGate, and run "
              "mosfet-vi again");
    // With both limits crossed, both reasons are given, joined by a semicolon and followed by one
    // closing instruction.
    EXPECT_EQ(*worksheet_refusal(2'000'000, 20'000),
              "the table does not fit a worksheet: it has 2000000 lines (the header and 1999999 "
              "rows), and a worksheet holds 1048576 rows: choose a larger VDDelta or VGDelta, or "
              "a smaller NVGate; 20000 columns (VD, Bound and 19998 curves), and a worksheet "
              "holds 16384 columns: choose a smaller NVGate, and run mosfet-vi again");
}

// The indexes 0 to n − 1, the list expected when every curve is drawn.
std::vector<std::int64_t> all_up_to(std::int64_t n) {
    std::vector<std::int64_t> curves(static_cast<std::size_t>(n));
    std::iota(curves.begin(), curves.end(), 0);
    return curves;
}

// By these cases the limit is 255 series. 254 curves fit whole with the Bound, 255 curves fit only
// without it, and one more curve halves them.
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
        // The exact list is compared only when nothing is left out.
        if (c.stride == 1) {
            EXPECT_EQ(selection.curves, all_up_to(c.curves));
        }
        EXPECT_LE(static_cast<std::int64_t>(selection.curves.size()) + (c.bound_drawn ? 1 : 0),
                  chart_series_limit);
    }
}

TEST(ChartSeries, OfMoreCurvesOneInSoManyWithTheFirstAndTheLast) {
    // Stride 2 gives 0, 2, …, 298, which is 150 indexes, and the last curve, 299, makes 151.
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
    // No index comes twice, although the last one is added after the strided ones.
    EXPECT_EQ(std::adjacent_find(of_most.curves.begin(), of_most.curves.end()),
              of_most.curves.end());

    EXPECT_TRUE(curves_to_draw(0, false).curves.empty());
}

}  // namespace
}  // namespace mosfet::sheet
