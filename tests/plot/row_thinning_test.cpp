#include "plot/row_thinning.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace mosfet::plot {
namespace {

std::vector<KeptRow> thinned(const std::vector<double>& drain_voltages, std::size_t room) {
    RowThinning thinning(room);
    for (std::size_t i = 0; i < drain_voltages.size(); ++i) {
        thinning.add(static_cast<std::int64_t>(i + 1), drain_voltages[i], std::to_string(i + 1));
    }
    return thinning.rows();
}

// The drain voltages of the default sweep at a finer scale: a triode pass in steps of 0.001 up to
// 6 V, then steps of `step` up to 50 V, as the workload's table has them.
std::vector<double> two_passes(double step) {
    std::vector<double> VD;
    for (int i = 0; i < 6000; ++i) {
        VD.push_back(i * 0.001);
    }
    for (double v = 6.0; v <= 50.0; v += step) {
        VD.push_back(v);
    }
    return VD;
}

TEST(RowThinning, KeepsEveryRowWhileThereIsRoom) {
    const std::vector<double> VD = {0.0, 0.1, 0.2, 0.3, 1.0, 2.0};
    const std::vector<KeptRow> rows = thinned(VD, 20000);
    ASSERT_EQ(rows.size(), VD.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].row, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(rows[i].text, std::to_string(i + 1));
    }
    EXPECT_TRUE(thinned({}, 20000).empty());
}

TEST(RowThinning, KeepsAtMostItsRoomTheFirstAndTheLastInOrder) {
    for (const double step : {0.1, 0.001, 0.0001}) {
        const std::vector<double> VD = two_passes(step);
        SCOPED_TRACE(VD.size());
        const std::vector<KeptRow> rows = thinned(VD, 2000);
        EXPECT_LE(rows.size(), 2001U);
        EXPECT_EQ(rows.front().row, 1);
        EXPECT_EQ(rows.back().row, static_cast<std::int64_t>(VD.size()));
        EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                                   [](const auto& a, const auto& b) { return a.row < b.row; }));
        EXPECT_EQ(std::adjacent_find(rows.begin(), rows.end(),
                                     [](const auto& a, const auto& b) { return a.row == b.row; }),
                  rows.end());
    }
}

// Both the fine triode steps and the coarse saturation steps keep their share: no stretch of
// the drain voltage, and no run of rows, is left with a gap much wider than the rest.
TEST(RowThinning, SpreadsTheRowsKeptOverTheRowsAndOverTheDrainVoltage) {
    const std::vector<double> VD = two_passes(0.0001);  // 446,000 rows, 6,000 of them below 6 V
    const std::vector<KeptRow> rows = thinned(VD, 2000);
    double widest_voltage_gap = 0.0;
    std::int64_t widest_row_gap = 0;
    std::size_t below_saturation = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        widest_voltage_gap = std::max(widest_voltage_gap, rows[i].VD - rows[i - 1].VD);
        widest_row_gap = std::max(widest_row_gap, rows[i].row - rows[i - 1].row);
        below_saturation += rows[i].VD < 6.0 ? 1U : 0U;
    }
    // A thousand rows over 50 V, a thousand over 446,000 rows: gaps within four times that.
    EXPECT_LE(widest_voltage_gap, 4 * 50.0 / 1000);
    EXPECT_LE(widest_row_gap, 4 * 446000 / 1000);
    EXPECT_GE(below_saturation, 50U) << "the triode pass keeps its shape";
}

TEST(RowThinning, DrainVoltagesThatAreNoNumbersOrAllAlikeStillThin) {
    std::vector<double> VD(std::size_t{100000}, 1.0);
    EXPECT_LE(thinned(VD, 2000).size(), 2001U);
    std::fill(VD.begin(), VD.end(), std::nan(""));
    EXPECT_LE(thinned(VD, 2000).size(), 2001U);
    for (std::size_t i = 0; i < VD.size(); ++i) {
        VD[i] = static_cast<double>(VD.size() - i);  // falling
    }
    EXPECT_LE(thinned(VD, 2000).size(), 2001U);
}

}  // namespace
}  // namespace mosfet::plot
