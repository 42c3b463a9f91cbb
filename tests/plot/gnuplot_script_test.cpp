/*
 * Tests `gnuplot_script`, which turns a `ChartPlan`, its `PlotTexts` and the kept rows of
 * `PlotData` into one script. The script carries the rows inline, plots each curve and the dashed
 * Bound from its own column, and writes the PNG before the SVG. Further tests check that a series
 * with no finite value is dropped, that a single row draws as points, how an open axis range
 * looks, how a long title is wrapped, and how `gnuplot_string` escapes text.
 */
#include "plot/gnuplot_script.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mosfet::plot {
namespace {

companions::ChartPlan two_curves() {
    companions::ChartPlan plan;
    plan.curve_count = 2;
    plan.rows = 3;
    // The expectations below show these two curves drawn from columns 4 and 3 of the rows, and the
    // Bound from column 2.
    plan.curves = {{1, 3, 3.0, "", 0xbddf26}, {0, 2, 2.0, "", 0x440154}};
    plan.bound = companions::BoundSeries{1, 2};
    plan.x_max = 20.0;
    plan.y_min = -0.5;
    return plan;
}

// The curve labels follow the plan's curve order. "None" is the label shown when no series has a
// finite point.
const PlotTexts texts{"A title", {"3 V", "2 V"}, "Bound", "Gate voltage", "VD", "ID", "None"};

PlotData two_curves_data() {
    // The last row has NaN in column 2, so the Bound column is not finite everywhere.
    return {{{1, 0.0, "0.000000 0.000000 0.000000 0.000000"},
             {2, 1.0, "1.00000 0.808000 0.000000 0.808000"},
             {3, 20.0, "20.0000 NaN -0.500000 0.960000"}},
            {0, 1}};
}

std::size_t position(const std::string& script, const std::string& piece) {
    const std::size_t at = script.find(piece);
    // On a miss it returns npos, so an order comparison made after an already failed expectation
    // says nothing more.
    EXPECT_NE(at, std::string::npos) << piece << " is not in\n" << script;
    return at;
}

TEST(GnuplotScript, DrawsThePlansCurvesInItsOrderAndColoursThenTheBoundDashed) {
    const std::string script =
        gnuplot_script(two_curves(), texts, two_curves_data(), {"out.png", "out.svg"});
    const std::size_t high = position(script,
                                      "using 1:4 with lines lw 2 lc rgb '#bddf26' "
                                      "title \"3 V\"");
    const std::size_t low = position(script,
                                     "using 1:3 with lines lw 2 lc rgb '#440154' "
                                     "title \"2 V\"");
    const std::size_t bound =
        position(script, "using 1:2 with lines lw 2 dt 2 lc rgb '#404040' title \"Bound\"");
    EXPECT_LT(high, low);
    EXPECT_LT(low, bound);
    // `x_max` fixes the upper end of the x range, and `y_min` fixes the lower end of the y range.
    position(script, "set xrange [0:20]");
    position(script, "set yrange [-0.5:*]");
    position(script, "$rows << EOD\n0.000000 0.000000 0.000000 0.000000\n");
    position(script, "20.0000 NaN -0.500000 0.960000\nEOD\n");
    const std::size_t png = position(script, "set output \"out.png\"");
    const std::size_t svg = position(script, "set output \"out.svg\"");
    EXPECT_LT(png, svg);
    // With curves left to draw, the key is kept.
    EXPECT_EQ(script.find("unset key"), std::string::npos);
}

TEST(GnuplotScript, LeavesOutASeriesWithoutAFinitePointAndSaysWhenNoneIsLeft) {
    PlotData data = two_curves_data();
    for (KeptRow& row : data.rows) {
        // Columns 2 and 3 are NaN in every row, which drops the Bound and the "2 V" curve while
        // column 4 stays finite.
        row.text = "1.00000 NaN NaN 0.5";
    }
    std::string script = gnuplot_script(two_curves(), texts, data, {"a.png", "a.svg"});
    EXPECT_EQ(script.find("title \"2 V\""), std::string::npos);
    EXPECT_EQ(script.find("title \"Bound\""), std::string::npos);
    EXPECT_NE(script.find("title \"3 V\""), std::string::npos);

    for (KeptRow& row : data.rows) {
        row.text = "1.00000 NaN NaN NaN";
    }
    script = gnuplot_script(two_curves(), texts, data, {"a.png", "a.svg"});
    // Once every series is dropped, the script shows the "None" label and a `plot NaN notitle`
    // command.
    EXPECT_NE(script.find("set label 1 \"None\" at graph 0.5, 0.5 center"), std::string::npos);
    EXPECT_NE(script.find("plot NaN notitle"), std::string::npos);
}

TEST(GnuplotScript, OneRowIsDrawnAsPointsAndNoLastDrainVoltageLeavesTheRangeFree) {
    companions::ChartPlan plan = two_curves();
    plan.x_max.reset();
    plan.y_min = 0.0;
    PlotData data = two_curves_data();
    // With one row, the curves are drawn as points.
    data.rows.resize(1);
    const std::string script = gnuplot_script(plan, texts, data, {"a.png", "a.svg"});
    EXPECT_NE(script.find("set xrange [*:*]"), std::string::npos);
    EXPECT_NE(script.find("set yrange [0:*]"), std::string::npos);
    EXPECT_NE(script.find("with points pt 7 ps 1.5"), std::string::npos);
}

TEST(GnuplotScript, ALongTitleGoesOnLinesThatFitThePicture) {
    PlotTexts long_title = texts;
    // The title is 123 characters long. It is expected to break at the first blank, giving a
    // 60-character line and a 62-character line.
    long_title.title = std::string(60, 'a') + " " + std::string(60, 'b') + " c";
    const std::string script =
        gnuplot_script(two_curves(), long_title, two_curves_data(), {"a.png", "a.svg"});
    EXPECT_NE(script.find("set title \"" + std::string(60, 'a') + "\\n" + std::string(60, 'b') +
                          " c\" noenhanced"),
              std::string::npos);
}

TEST(GnuplotString, EscapesBackslashesQuotesAndLineBreaks) {
    // The result is wrapped in double quotes, with backslash, quote and line feed each written as
    // a backslash escape.
    EXPECT_EQ(gnuplot_string("a \"b\" c\\d\ne"), "\"a \\\"b\\\" c\\\\d\\ne\"");
    EXPECT_EQ(gnuplot_string(""), "\"\"");
}

}  // namespace
}  // namespace mosfet::plot
