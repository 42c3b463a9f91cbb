#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/device_model.hpp"
#include "parameters/parameter_table.hpp"
#include "table/table_plan.hpp"

// The table's family as a SPICE deck that ngspice runs in batch mode (ngspice -b) as it stands:
// SPICE's level-1 MOSFET is the square law of device_model.hpp with
//
//   VTO = VTransition,  KP = 2 * K_conductance_parameter,  LAMBDA = 1 / V_DS_Early,  W = L,
//   GAMMA = 0 and the bulk tied to the source (no body effect),
//
// since K here is k' W / (2 L): KP / 2 for W = L. The deck runs one dc sweep per drain-voltage
// pass of the table (sweep.hpp), each over every gate voltage, and prints the drain current in
// amperes. Every number is the shortest text that reads back as the same binary64, so KP is
// exactly 2K.
//
// A family a deck cannot give is refused (spice_refusal), naming the parameter to change.

namespace mosfet::words {

// The deck's sweeps step by at least 1e-9 V (volts): ngspice ends a sweep once it passes its
// stop by more than 2.2e-13 V. The triode pass steps by VGDelta / 10.
inline constexpr double spice_smallest_gate_step = 1e-8;
inline constexpr double spice_smallest_drain_step = 1e-9;
// ... and keep within this many volts of 0, where a sum of such steps stays within a small part
// of a step of the table's own sums.
inline constexpr double spice_largest_voltage = 1e6;

enum class SpiceRefusalCause {
    not_finite,         // a value is infinite or NaN
    infinite_LAMBDA,    // V_DS_Early is 0, or so near it that 1 / V_DS_Early overflows
    nonpositive_K,      // K_conductance_parameter <= 0
    infinite_KP,        // 2 * K_conductance_parameter overflows
    no_curves,          // NVGate < 0
    zero_gate_step,     // VGDelta is 0: every curve at VTransition, a sweep without a step
    fine_step,          // VGDelta / 10 or VDDelta below spice_smallest_step
    high_voltage,       // VTransition, or VDmax with a saturation pass, beyond the largest
    high_gate_voltage,  // the last gate voltage beyond spice_largest_voltage
};

struct SpiceRefusal {
    SpiceRefusalCause cause = SpiceRefusalCause::not_finite;
    std::size_t parameter = 0;  // index into parameters::parameter_table: the one to change
    double value = 0.0;         // its value; for high_gate_voltage the last gate voltage
};

// Why the model cannot be a SPICE model, or nothing.
//   {K 0.0008, VTransition 2, V_DS_Early 100} -> nothing;  V_DS_Early 0 -> infinite_LAMBDA
std::optional<SpiceRefusal> spice_model_refusal(const model::ModelParameters& model);

// Why the family cannot be a deck, or nothing: the model's refusal first, then the sweep's, in
// the order of the enumeration. The plan is the one the sweep guard accepted for `parameters`.
std::optional<SpiceRefusal> spice_refusal(const parameters::RunParameters& parameters,
                                          const table::TablePlan& plan);

// The .model line of a model spice_model_refusal accepts:
//   the defaults -> ".model mosfet_vi NMOS (LEVEL=1 VTO=2 KP=0.0016 LAMBDA=0.01 GAMMA=0 IS=0)"
std::string spice_model_line(const model::ModelParameters& model);

// The deck's lines, without line terminators, for a family spice_refusal accepts.
std::vector<std::string> spice_deck(const parameters::RunParameters& parameters,
                                    const table::TablePlan& plan);

// The refusal in one line, after the program's name, saying what to change:
//   "mosfet-vi --spice: V_DS_Early is 0: SPICE's LAMBDA is 1/V_DS_Early, which has no finite
//   value; give V_DS_Early (line 3 of MOSFET_input_data.txt) a value that is not 0"
std::string spice_refusal_line(const SpiceRefusal& refusal);

}  // namespace mosfet::words
