#include "table/table_plan.hpp"

#include <string>

#include "table/sweep_guard.hpp"

namespace mosfet::table {

PlannedTable plan_table(const model::ModelParameters& model, const SweepParameters& sweep,
                        std::int32_t channel) {
    PlannedTable planned{
        {plan_sweep(model, sweep.VGDelta, sweep.NVGate), sweep.VDDelta, sweep.VDmax}, std::nullopt};
    if (std::optional<std::string> refusal =
            sweep_refusal(planned.plan.sweep, sweep.VDDelta, sweep.VDmax)) {
        planned.refusal = files::RunFailure{files::Statement::open, channel,
                                            files::Heading::run_time_error, std::move(*refusal)};
    }
    return planned;
}

}  // namespace mosfet::table
