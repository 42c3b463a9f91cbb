/*
 * Fills a RunParameters with the table's defaults through each entry's member pointer. It also
 * hands a RunParameters' values on, positionally, to the model's and the sweep's parameter blocks.
 */
#include "parameters/parameter_table.hpp"

namespace mosfet::parameters {

RunParameters default_parameters() {
    RunParameters defaults;
    for (const ParameterDescription& parameter : parameter_table) {
        if (parameter.kind == FieldKind::integer) {
            // NVGate's default is a whole number, so the cast loses nothing.
            defaults.*parameter.integer = static_cast<std::int32_t>(parameter.default_value);
        } else {
            defaults.*parameter.real = parameter.default_value;
        }
    }
    return defaults;
}

model::ModelParameters model_parameters(const RunParameters& p) {
    return {p.K_conductance_parameter, p.VTransition, p.V_DS_Early};
}

table::SweepParameters sweep_parameters(const RunParameters& p) {
    return {p.VGDelta, p.NVGate, p.VDDelta, p.VDmax};
}

}  // namespace mosfet::parameters
