/*
 * Plans the sweep from the model and gate parameters and pairs it with the sweep guard's verdict.
 */
#include "table/table_plan.hpp"

namespace mosfet::table {

PlannedTable plan_table(const model::ModelParameters& model, const SweepParameters& sweep) {
    const SweepPlan plan = plan_sweep(model, sweep.VGDelta, sweep.NVGate);
    return {{plan, sweep.VDDelta, sweep.VDmax}, sweep_refusal(plan, sweep.VDDelta, sweep.VDmax)};
}

}  // namespace mosfet::table
