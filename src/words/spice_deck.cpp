/*
 * Turns the run parameters and the plan the sweep guard accepted into an ngspice batch deck, or
 * into a one-line refusal that names the parameter to change. spice_refusal runs
 * spice_model_refusal first and then sweep_refusal, and it returns the first cause found.
 * spice_deck assumes a family that both checks accept. The deck lists every parameter as a comment
 * and explains how the model maps onto SPICE's. It then sets up the circuit and the .model line,
 * and writes one dc sweep per drain-voltage pass, each followed by the same print lines. Every
 * number goes through shortest_number, so each one reads back as the same double.
 */
#include "words/spice_deck.hpp"

#include <cmath>

#include "table/sweep_passes.hpp"
#include "words/text.hpp"

namespace mosfet::words {
namespace {

using parameters::parameter_table;

// The indices of parameter_table.
constexpr std::size_t VTransition = parameters::index_of("VTransition");
// Each index is looked up by name in a constant expression, so reordering parameter_table moves
// these indices with it.
constexpr std::size_t V_DS_Early = parameters::index_of("V_DS_Early");
constexpr std::size_t K_conductance_parameter = parameters::index_of("K_conductance_parameter");
constexpr std::size_t VGDelta = parameters::index_of("VGDelta");
constexpr std::size_t NVGate = parameters::index_of("NVGate");
constexpr std::size_t VDDelta = parameters::index_of("VDDelta");
constexpr std::size_t VDmax = parameters::index_of("VDmax");

SpiceRefusal refusal(SpiceRefusalCause cause, std::size_t parameter, double value) {
    return {cause, parameter, value};
}

// A finite value gives nothing; infinity or NaN gives a not_finite refusal that carries the
// parameter and its value.
std::optional<SpiceRefusal> not_finite(std::size_t parameter, double value) {
    if (std::isfinite(value)) {
        return std::nullopt;
    }
    return refusal(SpiceRefusalCause::not_finite, parameter, value);
}

// The sweep's own refusals, after the model's.
std::optional<SpiceRefusal> sweep_refusal(const parameters::RunParameters& p,
                                          const table::TablePlan& plan) {
    // Reads each double field through the table's member pointer. VTransition is left out here
    // because spice_model_refusal has already checked it, and NVGate is an integer.
    for (const std::size_t i : {VGDelta, VDDelta, VDmax}) {
        if (auto refused = not_finite(i, p.*parameter_table[i].real)) {
            return refused;
        }
    }
    // NVGate 0 still gives one curve, so only a negative count means there is nothing to simulate.
    if (p.NVGate < 0) {
        return refusal(SpiceRefusalCause::no_curves, NVGate, p.NVGate);
    }
    // Zero is tested before the size tests below so that it gets its own cause and message rather
    // than fine_step.
    if (p.VGDelta == 0.0) {
        return refusal(SpiceRefusalCause::zero_gate_step, VGDelta, p.VGDelta);
    }
    // The triode pass steps by VGDelta / 10, and that step must be at least 1e-9 V. For example,
    // VGDelta 5e-9 gives a step of 5e-10 and is refused.
    if (!(std::fabs(p.VGDelta) >= spice_smallest_gate_step)) {
        return refusal(SpiceRefusalCause::fine_step, VGDelta, p.VGDelta);
    }
    // A VDDelta of 0 is refused here as fine_step, since it has no cause of its own.
    if (!(std::fabs(p.VDDelta) >= spice_smallest_drain_step)) {
        return refusal(SpiceRefusalCause::fine_step, VDDelta, p.VDDelta);
    }
    if (!(std::fabs(p.VTransition) <= spice_largest_voltage)) {
        return refusal(SpiceRefusalCause::high_voltage, VTransition, p.VTransition);
    }
    // The refusal carries the last gate voltage itself, not NVGate, because that voltage is the
    // one that exceeds the limit.
    const double last_gate = table::gate_voltage(plan.sweep, p.NVGate);
    if (!(std::fabs(last_gate) <= spice_largest_voltage)) {
        return refusal(SpiceRefusalCause::high_gate_voltage, NVGate, last_gate);
    }
    // VDmax is only swept when the saturation pass has rows; without one, a large VDmax never
    // reaches the deck.
    if (!(std::fabs(p.VDmax) <= spice_largest_voltage) &&
        table::sweep_passes(plan).saturation.rows > 0) {
        return refusal(SpiceRefusalCause::high_voltage, VDmax, p.VDmax);
    }
    return std::nullopt;
}

std::string where(std::size_t parameter) {
    return std::string(parameter_table[parameter].name) + " (line " +
           count_text(parameters::line_of(parameter)) + " of " +
           std::string(parameters::parameter_file_name) + ")";
}

// A parameter without a unit shows the bare number; one with a unit gets a space and then the
// unit.
std::string with_unit(double value, std::size_t parameter) {
    const std::string_view unit = parameter_table[parameter].unit;
    return unit.empty() ? shortest_number(value) : shortest_number(value) + " " + std::string(unit);
}

// "*   VTransition             2 V"
std::string parameter_comment(const parameters::RunParameters& p, std::size_t i) {
    // Integer fields are widened to double so that both kinds print through shortest_number.
    const parameters::ParameterDescription& parameter = parameter_table[i];
    const double value = parameter.kind == parameters::FieldKind::integer
                             ? static_cast<double>(p.*parameter.integer)
                             : p.*parameter.real;
    std::string line = "*   " + std::string(parameter.name);
    // Pads the name to 24 columns, so every value starts in the same column; "VTransition" (11
    // characters) gets 13 spaces.
    line.append(24 - parameter.name.size(), ' ');
    return line + with_unit(value, i);
}

// "dc VD 0 6.049999999999995 0.1 VG 2 8.5 1": a stop half a step past the last voltage.
std::string dc_line(const table::PassSpan& pass, double drain_step, double first_gate,
                    double last_gate, double gate_step) {
    // ngspice ends a sweep once it is past its stop. Putting the stop half a step past the last
    // voltage lets ngspice take the last voltage but not one step more: gates 2 to 8 by 1 give the
    // stop 8.5.
    return "dc VD " + shortest_number(pass.first) + " " +
           shortest_number(pass.last + drain_step / 2.0) + " " + shortest_number(drain_step) +
           " VG " + shortest_number(first_gate) + " " +
           shortest_number(last_gate + gate_step / 2.0) + " " + shortest_number(gate_step);
}

}  // namespace

// Finiteness of all three values is checked first, so the later tests only ever see finite
// numbers.
std::optional<SpiceRefusal> spice_model_refusal(const model::ModelParameters& model) {
    if (auto refused = not_finite(VTransition, model.VTransition)) {
        return refused;
    }
    if (auto refused = not_finite(V_DS_Early, model.V_DS_Early)) {
        return refused;
    }
    if (auto refused = not_finite(K_conductance_parameter, model.K_conductance_parameter)) {
        return refused;
    }
    // 1/V_DS_Early is infinite for 0 and also overflows for values so close to 0 that the quotient
    // passes the largest double.
    if (!std::isfinite(1.0 / model.V_DS_Early)) {
        return refusal(SpiceRefusalCause::infinite_LAMBDA, V_DS_Early, model.V_DS_Early);
    }
    // A K of 0 is refused here as well as a negative K.
    if (!(model.K_conductance_parameter > 0.0)) {
        return refusal(SpiceRefusalCause::nonpositive_K, K_conductance_parameter,
                       model.K_conductance_parameter);
    }
    // A finite K above half the largest double still makes 2K overflow.
    if (!std::isfinite(2.0 * model.K_conductance_parameter)) {
        return refusal(SpiceRefusalCause::infinite_KP, K_conductance_parameter,
                       model.K_conductance_parameter);
    }
    return std::nullopt;
}

std::optional<SpiceRefusal> spice_refusal(const parameters::RunParameters& parameters,
                                          const table::TablePlan& plan) {
    // Model refusals win over the sweep's: with both a bad K and a bad VGDelta, the message names
    // K.
    if (auto refused = spice_model_refusal(plan.sweep.model)) {
        return refused;
    }
    return sweep_refusal(parameters, plan);
}

// KP and LAMBDA use the same expressions that spice_model_refusal checked, so an accepted model
// gives finite text here.
std::string spice_model_line(const model::ModelParameters& model) {
    return ".model mosfet_vi NMOS (LEVEL=1 VTO=" + shortest_number(model.VTransition) +
           " KP=" + shortest_number(2.0 * model.K_conductance_parameter) +
           " LAMBDA=" + shortest_number(1.0 / model.V_DS_Early) + " GAMMA=0 IS=0)";
}

std::vector<std::string> spice_deck(const parameters::RunParameters& p,
                                    const table::TablePlan& plan) {
    const table::SweepPlan& sweep = plan.sweep;
    // Computed once; the row counts go into the comments, and the pass spans go into the dc lines.
    const table::SweepPasses passes = table::sweep_passes(plan);
    std::vector<std::string> lines = {
        "* mosfet-vi --spice: the curves of MOSFET_transistor_vi.csv for ngspice -b",
        "*",
        "* The parameters, as a run reads " + std::string(parameters::parameter_file_name) + ":",
    };
    // One comment line per parameter, in the table's order.
    for (std::size_t i = 0; i < parameters::parameter_count; ++i) {
        lines.push_back(parameter_comment(p, i));
    }
    lines.insert(lines.end(),
                 {
                     "*",
                     "* SPICE's level-1 MOSFET is the same square law: K here is k'*W/(2L), that",
                     "* is KP/2 for W = L, so KP = 2*K; LAMBDA = 1/V_DS_Early; VTO = VTransition;",
                     "* GAMMA = 0 with the bulk tied to the source: no body effect. IS = 0 and",
                     "* GMIN = 0 leave the junctions without current: a current is 0 where the",
                     "* table's is (VD = 0, or VG at or below VTransition).",
                     "*",
                     "* The table's drain voltages come in two passes with a step each, and a dc",
                     "* sweep takes one step: one dc run per pass, each over every gate voltage,",
                     "* VTransition + i*VGDelta for i = 0 to NVGate (" +
                         counted(sweep.curve_count, "curve", "curves") + ").",
                     "*   triode pass:     VD from 0 by VGDelta/10 while below NVGate*VGDelta",
                     "*                    (" + counted(passes.triode.rows, "row", "rows") + ")",
                 });
    // The saturation pass is described only when it has rows, which matches the dc runs written
    // further down.
    if (passes.saturation.rows > 0) {
        lines.push_back(
            "*   saturation pass: the multiples of VDDelta from NVGate*VGDelta to VDmax");
        lines.push_back("*                    (" + counted(passes.saturation.rows, "row", "rows") +
                        ")");
    } else {
        lines.push_back("*   saturation pass: none, VDmax being below NVGate*VGDelta");
    }
    lines.insert(lines.end(),
                 {
                     "* A stop lies half a step past its pass's last voltage: ngspice adds the",
                     "* step to the last voltage, as the table does, and ends a sweep once past",
                     "* its stop, so that it simulates every row and no other.",
                     "*",
                     "* Printed for each pass: the drain voltage (v-sweep), the gate voltage v(g)",
                     "* and the drain current id in amperes (the table has milliamperes), with 17",
                     "* digits. quit ends ngspice -b with status 0 (without .print lines it would",
                     "* say that no simulation ran).",
                     "VD d 0 0",
                     "VG g 0 0",
                     "M1 d g 0 0 mosfet_vi W=1 L=1",
                     spice_model_line(sweep.model),
                     ".options GMIN=0",
                     ".control",
                     "set numdgt=17",
                     "set nobreak",
                 });
    // Both dc runs use the same gate range, from curve 0 to curve curve_count - 1.
    const double first_gate = table::gate_voltage(sweep, 0);
    const double last_gate = table::gate_voltage(sweep, sweep.curve_count - 1);
    // The triode pass steps by sweep.triode_step, while the saturation pass below steps by the
    // plan's VDDelta.
    lines.push_back(
        dc_line(passes.triode, sweep.triode_step, first_gate, last_gate, sweep.VGDelta));
    // By SPICE's convention, the drain current flows out of VD's positive terminal, so it shows as
    // -i(VD).
    lines.push_back("let id = -i(VD)");
    lines.push_back("print col v(g) id");
    // The second dc run is written only when the table has saturation rows.
    if (passes.saturation.rows > 0) {
        lines.push_back(
            dc_line(passes.saturation, plan.VDDelta, first_gate, last_gate, sweep.VGDelta));
        lines.push_back("let id = -i(VD)");
        lines.push_back("print col v(g) id");
    }
    lines.insert(lines.end(), {"quit", ".endc", ".end"});
    return lines;
}

// Most causes share the opening "<name> is <value unit>: " followed by a reason and where().
// high_gate_voltage leaves the switch for its own wording, because its value is a computed voltage
// and it names both NVGate and VGDelta.
std::string spice_refusal_line(const SpiceRefusal& r) {
    const std::string name(parameter_table[r.parameter].name);
    const std::string is = name + " is " + with_unit(r.value, r.parameter) + ": ";
    std::string line = "mosfet-vi --spice: ";
    switch (r.cause) {
        case SpiceRefusalCause::not_finite:
            return line + is + "a SPICE deck holds finite numbers only; give " +
                   where(r.parameter) + " a finite value";
        case SpiceRefusalCause::infinite_LAMBDA:
            return line + is + "SPICE's LAMBDA is 1/V_DS_Early, which has no finite value; give " +
                   where(r.parameter) +
                   (r.value == 0.0 ? " a value that is not 0" : " a value further from 0");
        case SpiceRefusalCause::nonpositive_K:
            return line + is + "SPICE's KP is 2*K and must be positive; give " +
                   where(r.parameter) + " a positive value";
        case SpiceRefusalCause::infinite_KP:
            return line + is + "SPICE's KP, 2*K, has no finite value; give " + where(r.parameter) +
                   " a smaller value";
        case SpiceRefusalCause::no_curves:
            return line + is + "the table has no curves to simulate; give " + where(r.parameter) +
                   " a value of 0 or more";
        case SpiceRefusalCause::zero_gate_step:
            return line + is +
                   "every curve lies at VTransition, and a SPICE sweep needs a step; give " +
                   where(r.parameter) + " a value that is not 0";
        case SpiceRefusalCause::fine_step:
            return line + is +
                   "too small a step for a SPICE sweep (the deck steps by VGDelta/10 and "
                   "VDDelta, each at least 1e-9 V); give " +
                   where(r.parameter) + " a value of at least " +
                   (r.parameter == VGDelta ? "1e-8 V in size" : "1e-9 V");
        case SpiceRefusalCause::high_voltage:
            return line + is + "the deck's sweeps keep within 1e6 V of 0; give " +
                   where(r.parameter) + " a value of at most 1e6 V in size";
        case SpiceRefusalCause::high_gate_voltage:
            break;
    }
    return line + "the last gate voltage, VTransition + NVGate*VGDelta, is " +
           shortest_number(r.value) + " V: the deck's sweeps keep within 1e6 V of 0; make " +
           where(NVGate) + " or " + where(VGDelta) + " smaller";
}

}  // namespace mosfet::words
