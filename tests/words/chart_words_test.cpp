#include "words/chart_words.hpp"

#include <gtest/gtest.h>

#include "support/reading_of.hpp"

namespace mosfet::words {
namespace {

parameters::RunParameters defaults() {
    return parameters::default_parameters();
}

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
        parameters::RunParameters v = defaults();
        v.VTransition = c.VTransition;
        v.VGDelta = c.VGDelta;
        v.NVGate = c.NVGate;
        EXPECT_EQ(series_names_from_parameters(v), c.names);
    }
}

TEST(SeriesNames, FromTheHeaderAsItStands) {
    EXPECT_EQ(
        series_names_from_header({" 2.0", "10.0", "****", "-INF"}),
        (std::vector<std::string>{"VG = 2.0 V", "VG = 10.0 V", "VG = **** V", "VG = -INF V"}));
}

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
    const parameters::RunParameters values = defaults();
    EXPECT_EQ(chart_title(&values, "MOSFET_transistor_vi.csv", 1, 7),
              "Drain-current curves: VT = 2 V, VA = 100 V, K = 0.8 mA/V\u00b2");
    EXPECT_EQ(chart_title(nullptr, "runs.csv", 1, 7), "Drain-current curves of runs.csv");
    EXPECT_EQ(chart_title(nullptr, "t.csv", 2, 300),
              "Drain-current curves of t.csv (one curve in 2 of 300 drawn, the first and the "
              "last among them)");
}

TEST(ParameterRows, NameValueUnitAndTheTextTyped) {
    const parameters::ParameterReading reading = parameters::reading_of(
        "header\n2,comment\n100.\n0.800000000000000E-03\n1.\n   6\n1.\n20.\n\n");
    ASSERT_FALSE(reading.failure);
    const auto rows = parameter_rows(reading);
    EXPECT_EQ(rows[0].name, "VTransition");
    EXPECT_EQ(rows[0].typed, "2");
    EXPECT_EQ(rows[0].value, 2e-15);
    EXPECT_EQ(rows[2].name, "K_conductance_parameter");
    EXPECT_EQ(rows[2].value, 0.0008);
    EXPECT_EQ(rows[2].unit, "A/V^2");
    EXPECT_EQ(rows[2].typed, "0.800000000000000E-03");
    EXPECT_EQ(rows[4].name, "NVGate");
    EXPECT_EQ(rows[4].value, 6.0);
    EXPECT_EQ(rows[4].unit, "");
    EXPECT_EQ(rows[4].typed, "6");
}

}  // namespace
}  // namespace mosfet::words
