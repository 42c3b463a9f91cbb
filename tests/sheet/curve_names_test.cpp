/*
 * Checks the names and titles the sheet gives its chart. parameters_match_header decides whether
 * the parameters still describe the gate voltages in a table's header. Series names come from the
 * parameters, with the digits the step needs, or else from the header text as it stands. The tests
 * also cover the short number form, the chart title, the parameter rows and the chart plan of
 * curves plus the dashed bound. Each test starts from defaults(), whose typed member holds each
 * parameter's text as typed.
 */
#include "sheet/curve_names.hpp"

#include <gtest/gtest.h>

#include "sheet/chart_plan.hpp"

namespace mosfet::sheet {
namespace {

// VT 2 V, VA 100 V, K 0.0008 A/V² (0.8 mA/V²), gate step 1 V with 6 steps, so curves at 2 to 8 V,
// and drain steps of 1 V up to 20 V. The seven typed texts follow the order parameter_rows gives.
ParameterValues defaults() {
    ParameterValues v;
    v.VTransition = 2.0;
    v.V_DS_Early = 100.0;
    v.K_conductance_parameter = 0.0008;
    v.VGDelta = 1.0;
    v.NVGate = 6;
    v.VDDelta = 1.0;
    v.VDmax = 20.0;
    v.typed = {
        "2.00000000000000", "100.000000000000", "0.800000000000000E-03", "1.00000000000000", "6",
        "1.00000000000000", "20.0000000000000"};
    return v;
}

// The header's gate fields for the defaults: seven of them, 2.0 to 8.0, each with a leading space.
const std::vector<std::string> default_fields = {" 2.0", " 3.0", " 4.0", " 5.0",
                                                 " 6.0", " 7.0", " 8.0"};

TEST(ParametersMatch, WhenTheGateVoltagesAreTheHeadersFieldsOnly) {
    EXPECT_TRUE(parameters_match_header(defaults(), default_fields));

    ParameterValues more_curves = defaults();
    more_curves.NVGate = 7;
    // NVGate 7 gives eight gate voltages against seven fields.
    EXPECT_FALSE(parameters_match_header(more_curves, default_fields));

    ParameterValues other_step = defaults();
    other_step.VGDelta = 0.5;
    // A 0.5 V step gives 2.0, 2.5, …, whose second voltage differs from the field " 3.0".
    EXPECT_FALSE(parameters_match_header(other_step, default_fields));

    // Changes that leave the gate voltages as they are still match.
    ParameterValues other_sweep = defaults();
    // The drain sweep and K leave the gate voltages alone, so the header still matches.
    other_sweep.VDmax = 30.0;
    other_sweep.K_conductance_parameter = 0.001;
    EXPECT_TRUE(parameters_match_header(other_sweep, default_fields));

    ParameterValues beyond_the_header = defaults();
    beyond_the_header.VTransition = 99.0;
    beyond_the_header.NVGate = 2;
    // VT 99 with 2 steps gives 99, 100 and 101; fields printed as "****" are not held against the
    // voltages they stand for.
    EXPECT_TRUE(parameters_match_header(beyond_the_header, {"99.0", "****", "****"}));
}

// Each name carries as many decimals as the step needs: a 0.05 V step gives two (2.05). A huge
// threshold falls back to the exponent form (1e30 gives 0.100000E+31). NVGate n gives n + 1 names,
// so 0 gives one.
TEST(SeriesNames, FromTheParametersWithTheDigitsTheHeaderCannotShow) {
    const struct {
        double VTransition;
        double VGDelta;
        std::int32_t NVGate;
        std::vector<std::string> names;
    } cases[] = {
        {2.0, 1.0, 2, {"VG = 2.0 V", "VG = 3.0 V", "VG = 4.0 V"}},
        {99.0, 1.0, 2, {"VG = 99.0 V", "VG = 100.0 V", "VG = 101.0 V"}},
        {-12.5, 1.0, 1, {"VG = -12.5 V", "VG = -11.5 V"}},
        {2.0, 0.05, 2, {"VG = 2.00 V", "VG = 2.05 V", "VG = 2.10 V"}},
        {1e30, 1.0, 0, {"VG = 0.100000E+31 V"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.front());
        ParameterValues v = defaults();
        v.VTransition = c.VTransition;
        v.VGDelta = c.VGDelta;
        v.NVGate = c.NVGate;
        EXPECT_EQ(series_names_from_parameters(v), c.names);
    }
}

// The header's text is kept as it stands, stars and -INF included, with the leading space dropped
// (" 2.0" gives "VG = 2.0 V").
TEST(SeriesNames, FromTheHeaderAsItStands) {
    EXPECT_EQ(
        series_names_from_header({" 2.0", "10.0", "****", "-INF"}),
        (std::vector<std::string>{"VG = 2.0 V", "VG = 10.0 V", "VG = **** V", "VG = -INF V"}));
}

// Six significant digits at most: 123456.7 rounds to "123457", while 1234567 needs seven and turns
// into "0.123457E+07". The exponent always carries a sign and at least two digits, and can grow to
// three ("E+100").
TEST(ShortNumber, DropsTrailingZerosAndGivesEveryExponentItsLetter) {
    const struct {
        double x;
        std::string_view text;
    } cases[] = {
        {2.0, "2"},           {100.0, "100"},
        {0.8, "0.8"},         {0.0008, "0.8E-03"},
        {123456.7, "123457"}, {-0.5, "-0.5"},
        {0.0, "0"},           {1234567.0, "0.123457E+07"},
        {1e-300, "0.1E-299"}, {-9.99e99, "-0.999E+100"},
        {0.125, "0.125"},     {10.0, "10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(short_number(c.x), c.text);
    }
}

TEST(ChartTitle, NamesTheModelParametersOrTheTableAndWhichCurvesAreDrawn) {
    EXPECT_EQ(chart_title(defaults(), "MOSFET_transistor_vi.csv", 1, 7),
              "Drain-current curves: VT = 2 V, VA = 100 V, K = 0.8 mA/V\u00b2");
    EXPECT_EQ(chart_title(std::nullopt, "runs.csv", 1, 7), "Drain-current curves of runs.csv");
    EXPECT_EQ(chart_title(std::nullopt, "t.csv", 2, 300),
              "Drain-current curves of t.csv (one curve in 2 of 300 drawn, the first and the "
              "last among them)");
}

// Rows follow the parameters' order, so index 2 is K and index 4 is NVGate. NVGate's value comes
// back as a double with an empty unit, and typed keeps the text exactly as set, "2" rather than
// the long form.
TEST(ParameterRows, NameValueUnitAndTheTextTyped) {
    ParameterValues v = defaults();
    v.typed[0] = "2";
    const auto rows = parameter_rows(v);
    EXPECT_EQ(rows[0].name, "VTransition");
    EXPECT_EQ(rows[0].typed, "2");
    EXPECT_EQ(rows[2].name, "K_conductance_parameter");
    EXPECT_EQ(rows[2].value, 0.0008);
    EXPECT_EQ(rows[2].unit, "A/V^2");
    EXPECT_EQ(rows[2].typed, "0.800000000000000E-03");
    EXPECT_EQ(rows[4].name, "NVGate");
    EXPECT_EQ(rows[4].value, 6.0);
    EXPECT_EQ(rows[4].unit, "");
    EXPECT_EQ(rows[4].typed, "6");
}

// Three curves over 76 rows take columns 2 to 4, one series each over every row. The fourth series
// is the bound: column 1, rows 1 to 61 from the RowSpan, drawn dashed.
TEST(ChartPlan, CurvesOverAllRowsThenTheDashedBoundOverItsRows) {
    const std::vector<std::string> names = {"VG = 2.0 V", "VG = 3.0 V", "VG = 4.0 V"};
    const ChartPlan plan = plan_chart("title", names, curves_to_draw(3, true), 76, RowSpan{1, 61});
    ASSERT_EQ(plan.series.size(), 4U);
    EXPECT_EQ(plan.series[0].name, "VG = 2.0 V");
    EXPECT_EQ(plan.series[0].column, 2);
    EXPECT_EQ(plan.series[0].first_row, 1U);
    EXPECT_EQ(plan.series[0].last_row, 76U);
    EXPECT_EQ(plan.series[2].column, 4);
    EXPECT_EQ(plan.series[3].name, bound_series_name);
    EXPECT_EQ(plan.series[3].column, 1);
    EXPECT_EQ(plan.series[3].first_row, 1U);
    EXPECT_EQ(plan.series[3].last_row, 61U);
    EXPECT_TRUE(plan.series[3].dashed);
    EXPECT_FALSE(plan.series[0].dashed);

    // With curves_to_draw(…, false) and no RowSpan, no bound series is added, leaving only the
    // three curves.
    const ChartPlan without_bound =
        plan_chart("title", names, curves_to_draw(3, false), 15, std::nullopt);
    EXPECT_EQ(without_bound.series.size(), 3U);
}

}  // namespace
}  // namespace mosfet::sheet
