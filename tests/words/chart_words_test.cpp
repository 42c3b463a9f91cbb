/*
 * Tests the text around the drain-current chart: curve labels, compact numbers, the title and the
 * rows describing the parameters. plan_of builds a ChartPlan from a table summary with one
 * placeholder header field per curve, plus the run parameters unless described is false. Without
 * parameters, the labels come from the header fields as written and the title names the table
 * file.
 */
#include "words/chart_words.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/reading_of.hpp"

namespace mosfet::words {
namespace {

// The plan of a family's table, its parameters given or not.
companions::ChartPlan plan_of(double VTransition, double VGDelta, std::int32_t NVGate,
                              bool described = true) {
    // Only the gate-side fields change, so the title still shows the default VA and K.
    parameters::RunParameters p = parameters::default_parameters();
    p.VTransition = VTransition;
    p.VGDelta = VGDelta;
    p.NVGate = NVGate;
    // NVGate + 1 header fields, one per curve, matching the curve count of the sweep.
    companions::TableSummary summary(
        std::vector<std::string>(static_cast<std::size_t>(NVGate + 1), " 0.0"));
    return companions::plan_chart(summary, described ? &p : nullptr, "t.csv");
}

// A label shows the gate voltage a run computes with the digits it has, up to six significant
// ones, and more only where two drawn curves would read alike; the highest comes first.
TEST(CurveLabels, AreTheExactGateVoltagesHighestFirst) {
    // Six significant digits are the norm. 1000.0001 and 1000.0002 would both read 1000 at six, so
    // eight digits are used. Very large or very small values take the "0.dE±n" form, such as 1e30
    // as "0.1E+31".
    const struct {
        double VTransition;
        double VGDelta;
        std::int32_t NVGate;
        std::vector<std::string> labels;
    } cases[] = {
        {0.7,
         0.25,
         12,
         {"3.7 V", "3.45 V", "3.2 V", "2.95 V", "2.7 V", "2.45 V", "2.2 V", "1.95 V", "1.7 V",
          "1.45 V", "1.2 V", "0.95 V", "0.7 V"}},
        {2.0, 1.0, 2, {"4 V", "3 V", "2 V"}},
        {99.0, 1.5, 2, {"102 V", "100.5 V", "99 V"}},
        {-12.5, 1.0, 1, {"-11.5 V", "-12.5 V"}},
        {2.0, -0.05, 2, {"2 V", "1.95 V", "1.9 V"}},  // falling: the first is the highest
        {0.0, 1.0 / 3.0, 2, {"0.666667 V", "0.333333 V", "0 V"}},
        {1000.0, 0.0001, 2, {"1000.0002 V", "1000.0001 V", "1000 V"}},
        {1e30, 1.0, 0, {"0.1E+31 V"}},
        {1e-300, 0.0, 0, {"0.1E-299 V"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.labels.front());
        EXPECT_EQ(curve_labels(plan_of(c.VTransition, c.VGDelta, c.NVGate)), c.labels);
    }
}

// The header fields are reversed so the last comes first, and each gets " V". Non-numeric cells
// such as "****" and "-INF" are kept as they stand.
TEST(CurveLabels, WithoutTheParametersAreTheHeadersFieldsAsTheyStand) {
    companions::TableSummary summary({" 2.0", "10.0", "****", "-INF"});
    const companions::ChartPlan plan = companions::plan_chart(summary, nullptr, "t.csv");
    EXPECT_EQ(curve_labels(plan),
              (std::vector<std::string>{"-INF V", "**** V", "10.0 V", "2.0 V"}));
}

// 123456.7 rounds to 123457 at six digits. 1234567 would need seven, so it takes the exponent form
// 0.123457E+07, and so does 0.0008. A three-digit exponent still gets its letter, as in E+100.
TEST(ShortNumber, DropsTrailingZerosAndGivesEveryExponentItsLetter) {
    const struct {
        double x;
        int digits;
        std::string_view text;
    } cases[] = {
        {2.0, 6, "2"},           {100.0, 6, "100"},
        {0.8, 6, "0.8"},         {0.0008, 6, "0.8E-03"},
        {123456.7, 6, "123457"}, {-0.5, 6, "-0.5"},
        {0.0, 6, "0"},           {1234567.0, 6, "0.123457E+07"},
        {1e-300, 6, "0.1E-299"}, {-9.99e99, 6, "-0.999E+100"},
        {0.125, 6, "0.125"},     {10.0, 6, "10"},
        {0.95, 6, "0.95"},       {1.0000001, 8, "1.0000001"},
        {20.0, 15, "20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(short_number(c.x, c.digits), c.text);
    }
}

// With 401 curves only 20 are drawn, and the title says so.
TEST(ChartTitle, NamesTheModelParametersOrTheTableAndHowManyCurvesAreDrawn) {
    EXPECT_EQ(chart_title(plan_of(2.0, 1.0, 6)),
              "Drain-current curves: VT = 2 V, VA = 100 V, K = 0.8 mA/V\u00b2");
    EXPECT_EQ(chart_title(plan_of(2.0, 1.0, 6, false)), "Drain-current curves of t.csv");
    EXPECT_EQ(chart_title(plan_of(0.7, 0.25, 400, false)),
              "Drain-current curves of t.csv (20 of 401 curves drawn, the first and the last "
              "among them)");
}

// "2" typed without a decimal point reads with 15 implied decimals, giving 2e-15, and the note
// says how to type 2.0 instead. The integer NVGate has no unit.
TEST(ParameterRows, NameValueUnitTheTextTypedAndWhatTheCheckMarks) {
    const parameters::ParameterReading reading = parameters::reading_of(
        "header\n2,comment\n100.\n0.800000000000000E-03\n1.\n   6\n1.\n20.\n\n");
    ASSERT_FALSE(reading.failure);
    const auto rows = parameter_rows(reading);
    EXPECT_EQ(rows[0].name, "VTransition");
    EXPECT_EQ(rows[0].typed, "2");
    EXPECT_EQ(rows[0].value, 2e-15);
    EXPECT_EQ(rows[0].note,
              "\"2\" reads as 0.200000000000000E-14: without a decimal point the digits have 15 "
              "implied decimals; type \"2.\" for 2.00000000000000");
    EXPECT_EQ(rows[2].name, "K_conductance_parameter");
    EXPECT_EQ(rows[2].value, 0.0008);
    EXPECT_EQ(rows[2].unit, "A/V^2");
    EXPECT_EQ(rows[2].typed, "0.800000000000000E-03");
    EXPECT_EQ(rows[2].note, "");
    EXPECT_EQ(rows[4].name, "NVGate");
    EXPECT_EQ(rows[4].value, 6.0);
    EXPECT_EQ(rows[4].unit, "");
    EXPECT_EQ(rows[4].typed, "6");
}

}  // namespace
}  // namespace mosfet::words
