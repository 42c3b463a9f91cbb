/*
 * Tests chart planning. curves_to_draw keeps up to 20 curves, spread evenly over the family.
 * sequential_colours runs from dark to light. plan_chart puts the highest gate voltage first and
 * finds the bound's rows and the axis limits. TableSummary's lowest current counts only the curves
 * that are drawn, plus the bound.
 */
#include "companions/chart_plan.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace mosfet::companions {
namespace {

// The indices 0 to n - 1: the answer whenever every curve is drawn.
std::vector<std::int64_t> all_up_to(std::int64_t n) {
    std::vector<std::int64_t> curves(static_cast<std::size_t>(n));
    std::iota(curves.begin(), curves.end(), 0);
    return curves;
}

// At the edge: a family of exactly as many curves as the chart draws gets every one of them.
TEST(CurvesToDraw, EveryCurveUpToTwentyThenTwentySpreadOverTheFamily) {
    for (const std::int64_t count : {0, 1, 7, 19, 20}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(curves_to_draw(count), all_up_to(count));
    }
    // Above 20 curves, exactly 20 are drawn: the first and the last, sorted, distinct, and with
    // gaps differing by at most one.
    for (const std::int64_t count : {21, 22, 39, 40, 255, 256, 401, 16382}) {
        SCOPED_TRACE(count);
        const std::vector<std::int64_t> drawn = curves_to_draw(count);
        ASSERT_EQ(drawn.size(), 20U);
        EXPECT_EQ(drawn.front(), 0);
        EXPECT_EQ(drawn.back(), count - 1);
        EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end()));
        EXPECT_EQ(std::adjacent_find(drawn.begin(), drawn.end()), drawn.end());
        // Evenly: no step more than one wider than another.
        std::int64_t narrowest = count;
        std::int64_t widest = 0;
        for (std::size_t k = 1; k < drawn.size(); ++k) {
            narrowest = std::min(narrowest, drawn[k] - drawn[k - 1]);
            widest = std::max(widest, drawn[k] - drawn[k - 1]);
        }
        EXPECT_LE(widest - narrowest, 1);
    }
    // With 401 curves, 19 gaps cover 400, so each gap is 21 or 22 wide; the first gap is 21.
    EXPECT_EQ(curves_to_draw(401)[1], 21);
}

// The relative lightness of a colour, as a grey print shows it.
double lightness(Colour colour) {
    // Each channel of a 0xRRGGBB value is scaled to 0..1, then red, green and blue are weighted
    // and summed.
    const auto channel = [colour](int shift) {
        return static_cast<double>((colour >> shift) & 0xFF) / 255.0;
    };
    return 0.2126 * channel(16) + 0.7152 * channel(8) + 0.0722 * channel(0);
}

TEST(SequentialColours, GetLighterStepByStepAndNoTwoAreAlike) {
    for (const std::int64_t count : {1, 2, 7, 13, 20}) {
        SCOPED_TRACE(count);
        const std::vector<Colour> colours = sequential_colours(count);
        ASSERT_EQ(static_cast<std::int64_t>(colours.size()), count);
        EXPECT_EQ(colours.front(), 0x440154U) << "the darkest first";
        for (std::size_t k = 1; k < colours.size(); ++k) {
            // Each colour must be more than 0.01 lighter than the one before, so neighbouring
            // curves stay apart on a grey print.
            EXPECT_GT(lightness(colours[k]), lightness(colours[k - 1]) + 0.01) << k;
        }
        // Light and dark apart, and the lightest still plain on white.
        if (count > 1) {
            EXPECT_GT(lightness(colours.back()) - lightness(colours.front()), 0.6);
            EXPECT_LT(lightness(colours.back()), 0.85);
        }
    }
}

std::vector<Cell> row_of(std::vector<double> values, bool bound = true) {
    std::vector<Cell> cells;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Cell 1 is the bound's column; an unbound row leaves it empty, and every other cell is a
        // number.
        cells.push_back({i == 1 && !bound ? CellKind::empty : CellKind::number, values[i], "", 0});
    }
    return cells;
}

// NVGate 2 gives three curves in columns 2 to 4. Rows 1 to 3 carry the bound and row 4 does not.
// Row 4 gives x_max 5.0 from its drain voltage and y_min -0.25 from curve 1.
TEST(ChartPlan, TheHighestGateVoltageFirstInTheLightestColourTheBoundOnItsRowsAndTheAxes) {
    parameters::RunParameters p = parameters::default_parameters();
    p.NVGate = 2;
    TableSummary summary({" 2.0", " 3.0", " 4.0"});
    summary.add_row(1, row_of({0.0, 0.0, 0.0, 0.0, 0.0}));
    summary.add_row(2, row_of({1.0, 0.8, 0.0, 0.8, 2.4}));
    summary.add_row(3, row_of({2.0, 3.2, 0.0, 0.8, 3.2}));
    summary.add_row(4, row_of({5.0, 0.0, 0.0, -0.25, 3.3}, false));
    const ChartPlan plan = plan_chart(summary, &p, "t.csv");
    ASSERT_EQ(plan.curves.size(), 3U);
    EXPECT_EQ(plan.curves[0].curve, 2);
    EXPECT_EQ(plan.curves[0].column, 4);
    EXPECT_EQ(plan.curves[0].gate_voltage, 4.0);
    EXPECT_EQ(plan.curves[2].curve, 0);
    EXPECT_EQ(plan.curves[2].colour, sequential_colours(3)[0]) << "the lowest is the darkest";
    EXPECT_EQ(plan.curves[0].colour, sequential_colours(3)[2]);
    ASSERT_TRUE(plan.bound);
    EXPECT_EQ(plan.bound->first_row, 1U);
    EXPECT_EQ(plan.bound->last_row, 3U);
    EXPECT_EQ(plan.rows, 4U);
    EXPECT_EQ(plan.x_max, 5.0);
    EXPECT_EQ(plan.y_min, -0.25) << "a negative current moves the y axis down";
    EXPECT_TRUE(plan.parameters);

    // Falling gate voltages: the first curve is the highest.
    p.VGDelta = -1.0;
    const ChartPlan falling = plan_chart(summary, &p, "t.csv");
    EXPECT_EQ(falling.curves[0].curve, 0);
    EXPECT_EQ(falling.curves[0].colour, sequential_colours(3)[2]);
}

TEST(ChartPlan, WithoutRowsAboveZeroVoltsOrBoundTheAxesAndTheSeriesFollow) {
    TableSummary summary({" 2.0"});
    summary.add_row(1, row_of({0.0, 0.0, 0.0}, false));
    // Without parameters, a curve keeps its header text but has no gate voltage. A row only at 0 V
    // gives no x_max.
    const ChartPlan plan = plan_chart(summary, nullptr, "t.csv");
    EXPECT_FALSE(plan.x_max);
    EXPECT_FALSE(plan.bound);
    EXPECT_EQ(plan.y_min, 0.0);
    EXPECT_FALSE(plan.parameters);
    EXPECT_EQ(plan.curves[0].header_field, " 2.0");
    EXPECT_FALSE(plan.curves[0].gate_voltage);
}

// The y axis follows only what is drawn: a negative current of a curve left out moves nothing.
TEST(TableSummary, TheLowestCurrentOfTheCurvesDrawnAndOfBound) {
    // 21 curves, so curves_to_draw leaves some out. Cells are laid out as drain voltage, bound,
    // then curve k at 2 + k.
    std::vector<std::string> fields(21, " 2.0");
    TableSummary summary(fields);
    std::vector<double> values(23, 1.0);
    values[2 + 10] = -5.0;  // curve 10 is not drawn of 21
    values[2 + 20] = std::numeric_limits<double>::quiet_NaN();
    std::vector<Cell> cells = row_of(values);
    // Curve 20's NaN cell is made text, so it is not read as a current.
    cells[22].kind = CellKind::text;
    summary.add_row(1, cells);
    // With every drawn current and the bound at 1.0, the test expects 0, and the -5.0 of undrawn
    // curve 10 is ignored.
    EXPECT_EQ(summary.lowest_current(), 0.0);
    values[2 + 0] = -2.0;
    summary.add_row(2, row_of(values));
    EXPECT_EQ(summary.lowest_current(), -2.0);
}

}  // namespace
}  // namespace mosfet::companions
