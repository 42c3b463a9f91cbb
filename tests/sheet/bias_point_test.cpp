// The bias point's values as the workbook stores them: the model's own results in the sheet's
// units, the load line's crossing, the transfer curve, and when a spreadsheet cannot hold them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/device_model.hpp"
#include "sheet/bias_formulas.hpp"
#include "sheet/bias_point.hpp"

namespace mosfet::sheet {
namespace {

const parameters::RunParameters defaults = parameters::default_parameters();
const model::ModelParameters model = parameters::model_parameters(defaults);

TEST(BiasPoint, StartsAtTheMiddleCurveAndHalfTheLastDrainVoltage) {
    const BiasInputs in = default_bias(defaults, 20.0);
    EXPECT_EQ(in.VG, 5.0);
    EXPECT_EQ(in.VD, 10.0);
    EXPECT_FALSE(in.VDD || in.RD);

    // The middle curve is the one a run computes, index NVGate / 2 rounded down.
    parameters::RunParameters p = defaults;
    p.VTransition = 0.7;
    p.VGDelta = 0.25;
    p.NVGate = 7;
    EXPECT_EQ(default_bias(p, 4.0).VG, 0.7 + (3.0 * 0.25));
    p.NVGate = -1;
    EXPECT_EQ(default_bias(p, 0.0).VG, 0.7) << "no curves: the threshold";
}

TEST(BiasPoint, TheDefaultPointGivesTheDesignersNumbers) {
    const BiasResults r = bias_results(model, {5.0, 10.0, std::nullopt, std::nullopt});
    EXPECT_EQ(r.region, BiasRegion::saturation);
    EXPECT_EQ(r.ID_mA, model::drain_current(model, 10.0, 5.0) * 1000.0);
    EXPECT_DOUBLE_EQ(r.ID_mA, 7.92);
    EXPECT_EQ(r.VDsat, 3.0);
    EXPECT_DOUBLE_EQ(r.gm_mS, 5.28);
    EXPECT_DOUBLE_EQ(r.gds_uS, 72.0) << "K (VG - VT)^2 / VA";
    ASSERT_TRUE(r.ro_kilohm && r.gain && r.gm_over_ID);
    EXPECT_NEAR(*r.ro_kilohm, 13.9, 0.05);
    EXPECT_NEAR(*r.gain, 73.3, 0.05);
    EXPECT_DOUBLE_EQ(*r.gm_over_ID, 2.0 / 3.0);
    EXPECT_FALSE(r.operating_point);
}

// The regions' edges: the model's own comparisons decide, VD = VG - VT is triode, VG = VT is
// cut-off, VD = 0 has no current; what has no value there stays without one.
TEST(BiasPoint, FollowsTheModelAtTheRegionsEdges) {
    const struct {
        double VG, VD;
        BiasRegion region;
        bool has_ro, has_gm_over_ID;
    } cases[] = {
        {5.0, 0.0, BiasRegion::no_drain_voltage, false, false},
        {5.0, -1.0, BiasRegion::no_drain_voltage, false, false},
        {2.0, 10.0, BiasRegion::cut_off, false, false},
        {1.0, 10.0, BiasRegion::cut_off, false, false},
        {5.0, 3.0, BiasRegion::triode, true, true},
        {5.0, 3.0000000000000004, BiasRegion::saturation, true, true},
        {8.0, 0.5, BiasRegion::triode, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "VG " << c.VG << ", VD " << c.VD);
        const BiasResults r = bias_results(model, {c.VG, c.VD, std::nullopt, std::nullopt});
        EXPECT_EQ(r.region, c.region);
        EXPECT_EQ(r.ID_mA, model::drain_current(model, c.VD, c.VG) * 1000.0);
        EXPECT_EQ(r.gm_mS, model::transconductance(model, c.VD, c.VG) * 1000.0);
        EXPECT_EQ(r.gds_uS, model::output_conductance(model, c.VD, c.VG) * 1000000.0);
        EXPECT_EQ(r.ro_kilohm.has_value(), c.has_ro);
        EXPECT_EQ(r.gain.has_value(), c.has_ro);
        EXPECT_EQ(r.gm_over_ID.has_value(), c.has_gm_over_ID);
    }
}

// Where the load line meets the curve of VG, the current is the curve's and the line's alike.
TEST(BiasPoint, TheLoadLineMeetsTheCurveOfItsGateVoltage) {
    const struct {
        double VG, VDD, RD;
        BiasRegion region;  // of the operating point
    } cases[] = {
        {6.0, 15.0, 1.5, BiasRegion::triode},
        {4.0, 20.0, 2.0, BiasRegion::saturation},
        {8.0, 1e-3, 1000.0, BiasRegion::triode},
        {2.0, 10.0, 1.0, BiasRegion::cut_off},  // no current: the line ends at VDD
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "VG " << c.VG << ", VDD " << c.VDD << ", RD " << c.RD);
        const BiasResults r = bias_results(model, {c.VG, 1.0, c.VDD, c.RD});
        ASSERT_TRUE(r.operating_point);
        const LoadLinePoint& op = *r.operating_point;
        EXPECT_EQ(op.ID_mA, drain_current_mA(model, op.VD, c.VG));
        EXPECT_NEAR(op.ID_mA, (c.VDD - op.VD) / c.RD, 1e-12 * std::max(op.ID_mA, 1e-300) + 1e-15);
        const BiasResults there = bias_results(model, {c.VG, op.VD, std::nullopt, std::nullopt});
        EXPECT_EQ(there.region == BiasRegion::no_drain_voltage ? BiasRegion::cut_off : there.region,
                  c.region);
    }
    // No load line without both values above 0.
    for (const auto& [VDD, RD] : {std::pair{0.0, 1.0}, {10.0, 0.0}, {-5.0, 1.0}}) {
        EXPECT_FALSE(bias_results(model, {5.0, 1.0, VDD, RD}).operating_point);
    }
    EXPECT_FALSE(bias_results(model, {5.0, 1.0, 10.0, std::nullopt}).operating_point);
}

TEST(BiasPoint, TheHalvingsCloseOnTheCrossing) {
    const auto halvings = load_line_halvings_of(model, 6.0, 15.0, 1.5);
    EXPECT_EQ(halvings.front().lo, 0.0);
    EXPECT_EQ(halvings.front().hi, 15.0);
    for (const Halving& h : halvings) {
        EXPECT_LE(h.lo, h.mid);
        EXPECT_LE(h.mid, h.hi);
    }
    // The last interval holds no double between its ends.
    const Halving& last = halvings.back();
    EXPECT_LE(last.hi, std::nextafter(last.lo, 16.0));
}

TEST(BiasPoint, TheTransferCurveRunsFromTheThresholdToTheHighestGateVoltage) {
    const std::vector<TransferPoint> points = transfer_curve(defaults, 10.0);
    ASSERT_EQ(points.size(), static_cast<std::size_t>(transfer_steps + 1));
    EXPECT_EQ(points.front().VG, 2.0);
    EXPECT_EQ(points.front().ID_mA, 0.0);
    EXPECT_DOUBLE_EQ(points.back().VG, 8.0);
    for (const TransferPoint& t : points) {
        EXPECT_EQ(t.ID_mA, drain_current_mA(model, 10.0, t.VG));
        EXPECT_EQ(t.gm_mS, model::transconductance(model, 10.0, t.VG) * 1000.0);
    }
    // Falling gate voltages: the highest is the threshold itself.
    parameters::RunParameters falling = defaults;
    falling.VGDelta = -1.0;
    EXPECT_EQ(highest_gate_voltage(falling), 2.0);
    EXPECT_EQ(transfer_curve(falling, 10.0).back().VG, 2.0);
}

// A spreadsheet holds no infinity and no NaN: such a bias point is left out.
TEST(BiasPoint, IsLeftOutWhereASpreadsheetCannotHoldItsValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const BiasInputs in = default_bias(defaults, 20.0);
    EXPECT_TRUE(bias_sheet_values(defaults, in));
    const struct {
        const char* what;
        double parameters::RunParameters::*field;
        double value;
    } cases[] = {
        {"V_DS_Early 0", &parameters::RunParameters::V_DS_Early, 0.0},
        {"an infinite K", &parameters::RunParameters::K_conductance_parameter, inf},
        {"a K whose currents overflow", &parameters::RunParameters::K_conductance_parameter, 1e307},
        {"a NaN threshold", &parameters::RunParameters::VTransition,
         std::numeric_limits<double>::quiet_NaN()},
        {"an infinite gate step", &parameters::RunParameters::VGDelta, inf},
    };
    for (const auto& c : cases) {
        parameters::RunParameters p = defaults;
        p.*c.field = c.value;
        EXPECT_FALSE(bias_sheet_values(p, in)) << c.what;
    }
}

// The formulas are the model's equations in its grouping, over the cells given.
TEST(BiasFormulas, AreTheModelsEquationsOverTheCells) {
    const ModelCells cells{"VT", "VA", "K"};
    EXPECT_EQ(drain_current_mA_formula(cells, "D", "G"),
              "IF(OR(0>=D,VT>=G),0,IF((G-VT)>=D,(D/VA+1)*(K*((D*((G-VT)*2))-(D*D))),"
              "(D/VA+1)*(K*((G-VT)*(G-VT)))))*1000");
    EXPECT_EQ(transconductance_mS_formula(cells, "D", "G"),
              "IF(OR(0>=D,VT>=G),0,IF((G-VT)>=D,(D/VA+1)*(D*(K*2)),"
              "(D/VA+1)*((K*2)*(G-VT))))*1000");
    EXPECT_EQ(output_conductance_uS_formula(cells, "D", "G"),
              "IF(OR(0>=D,VT>=G),0,IF((G-VT)>=D,K*((((D*((G-VT)*2))-(D*D))/VA)+(D/VA+1)*(((G-VT)"
              "-D)*2)),(K*((G-VT)*(G-VT)))/VA))*1000000");
    EXPECT_EQ(region_formula(cells, "D", "G", {"none", "off", "tri", "sat"}),
              "IF(0>=D,\"none\",IF(VT>=G,\"off\",IF((G-VT)>=D,\"tri\",\"sat\")))");
    EXPECT_EQ(quoted("a \"b\""), "\"a \"\"b\"\"\"");
}

}  // namespace
}  // namespace mosfet::sheet
