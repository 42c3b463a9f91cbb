#include "table/table_forecast.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "table/curve_table.hpp"
#include "table/table_plan.hpp"

namespace mosfet::table {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// Whether a header cell reads "****" is foretold from the gate voltages alone: every sweep here
// against the header the table writes.
TEST(TableForecast, ForetellsAHeaderCellOfStarsWhereverItStands) {
    const struct {
        double VTransition;
        double VGDelta;
        std::int32_t NVGate;
    } cases[] = {
        {2.0, 1.0, 6},
        {2.0, 10.0, 10},
        {99.9, 0.04, 1},
        {99.9, 0.05, 1},
        {-9.9, -0.05, 1},
        {-9.9, -0.04, 1},
        {2.0, -1.0, 20},
        {150.0, -1.0, 60},
        // The last gate voltages overflow to infinity, which the field shows as "INF": the
        // finite ones before them do not fit.
        {2.0, 1e308, 3},
        {2.0, -1e308, 3},
        {2.0, 1e307, 40},
        {2.0, inf, 3},
        {inf, 1.0, 3},
        {2.0, 1e308, 1},
        {-inf, inf, 2},
        {2.0, std::nan(""), 3},
        {2.0, 1.0, -1},
        {2.0, 50.0, 2},
    };
    for (const auto& c : cases) {
        model::ModelParameters model;
        model.VTransition = c.VTransition;
        model.V_DS_Early = 100.0;
        model.K_conductance_parameter = 0.0008;
        // A drain step that passes even an infinite Vsat, by overflow, in two steps.
        const PlannedTable planned = plan_table(model, {c.VGDelta, c.NVGate, 1e308, 20.0});
        const std::string header = header_line(planned.plan.sweep);
        SCOPED_TRACE(header);
        ASSERT_FALSE(planned.refusal);
        const TablePlan& plan = planned.plan;
        EXPECT_EQ(forecast_table(plan).gate_header_overflows,
                  header.find("****") != std::string::npos);
    }
}

}  // namespace
}  // namespace mosfet::table
