#pragma once

#include <cstdint>
#include <optional>

#include "files/diagnostics.hpp"
#include "model/device_model.hpp"
#include "table/sweep.hpp"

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
    // A sweep that would never end or never fit (see sweep_guard.hpp) fails the table's OPEN on
    // its channel before the file is touched, with the guard's words as the message:
    //   VDDelta 0 -> OPEN(UNIT=10) "VDDelta must be positive: the sweep would never end"
    std::optional<files::RunFailure> refusal;
};

PlannedTable plan_table(const model::ModelParameters& model, const SweepParameters& sweep,
                        std::int32_t channel);

}  // namespace mosfet::table
