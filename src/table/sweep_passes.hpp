#pragma once

#include <cstdint>

#include "table/table_plan.hpp"

// Where each pass of the sweep starts and ends: the first and last drain voltage of its rows, as
// the table holds them, and their count. The triode pass always has its first row, VD = 0; the
// saturation pass may have none (VDmax below NVGate * VGDelta).
//   the defaults -> triode {61 rows, 0 .. 5.999999999999995}, saturation {15 rows, 6 .. 20}
//   the defaults with VDmax 3 -> triode {61 rows, 0 .. 5.999999999999995}, saturation {0 rows}

namespace mosfet::table {

struct PassSpan {
    std::int64_t rows = 0;
    double first = 0.0;  // meaningful when rows > 0
    double last = 0.0;
};

struct SweepPasses {
    PassSpan triode;
    PassSpan saturation;
};

// Walks the sweep's drain voltages once; the plan must be one the sweep guard accepts.
SweepPasses sweep_passes(const TablePlan& plan);

}  // namespace mosfet::table
