#pragma once

#include <cstdint>
#include <optional>

#include "model/device_model.hpp"
#include "table/sweep.hpp"
#include "table/sweep_guard.hpp"

// From the run's parameters to what the curve table will do: the sweep's plan, or its refusal.
// The run, --check and the whole-run fuzz target all take this one step.

namespace mosfet::table {

struct TablePlan {
    SweepPlan sweep;
    double VDDelta = 0.0;
    double VDmax = 0.0;
};

struct PlannedTable {
    TablePlan plan;
    // A sweep that would never end or never fit (see sweep_guard.hpp); a run fails the table's
    // OPEN with it, before the file is touched.
    std::optional<SweepRefusal> refusal;
};

PlannedTable plan_table(const model::ModelParameters& model, const SweepParameters& sweep);

}  // namespace mosfet::table
