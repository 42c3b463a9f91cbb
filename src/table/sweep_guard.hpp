#pragma once

#include <cstdint>
#include <optional>

#include "table/sweep.hpp"

// Refuses, before any file is touched, sweeps that would never end or never fit:
//   - a pass whose accumulated drain voltage stops changing, or moves away from its end, before
//     its end condition holds;
//   - passes that would take more than max_sweep_steps drain-voltage steps in all, rows
//     written or not;
//   - a table that would hold more than max_table_numbers numbers (rows x (curves + 2)).
// The check never walks the passes step by step: it walks the binades their drain voltage passes
// through, a few hundred operations at most.
//
// A refusal is a value: its cause, which names the parameter to change, and its consequence
// (words/diagnostic.hpp words both).

namespace mosfet::table {

inline constexpr double max_sweep_steps = 1e9;
inline constexpr double max_table_numbers = 1e9;

enum class RefusalCause {
    negative_gate_step,          // VGDelta < 0 with NVGate <= 0: the triode pass never ends
    vanishing_gate_step,         // the triode step VGDelta / 10 rounds to zero
    overflowing_Vsat,            // NVGate * VGDelta overflows to infinity
    infinite_gate_step,          // VGDelta is infinite, and so is Vsat
    long_triode_pass,            // NVGate makes the triode pass too long
    nonpositive_drain_step,      // VDDelta <= 0: the saturation pass never rises to its end
    infinite_VDmax,              // the saturation pass never passes VDmax
    small_drain_step_for_VDmax,  // the saturation pass is too long, or gets stuck, below VDmax
    small_drain_step_for_Vsat,   // the same, below Vsat
    large_table,                 // NVGate or VDmax / VDDelta makes the table too large
};

enum class RefusalConsequence {
    never_ends,        // a pass would never end
    too_many_steps,    // more than max_sweep_steps drain-voltage steps
    too_many_numbers,  // more than max_table_numbers numbers (always with large_table)
};

struct SweepRefusal {
    RefusalCause cause = RefusalCause::large_table;
    RefusalConsequence consequence = RefusalConsequence::never_ends;
};

// The size of a sweep that ends.
struct SweepSize {
    double steps = 0.0;  // drain-voltage steps of both passes, rows written or not
    double rows = 0.0;   // rows of the table
};

// The size of the sweep, or nothing when a pass would never end. Both counts are exact wherever
// they are below 2^53, at any scale of the steps; larger ones are rounded to doubles. Examples:
// the defaults (VGDelta 1, NVGate 6, VDDelta 1, VDmax 20) give 61 + 21 steps and 76 rows;
// VGDelta 1e-15, NVGate 15, VDDelta 1e-15, VDmax 7.2e-14 give 150 + 72 steps and 209 rows;
// VDDelta 0 gives nothing.
std::optional<SweepSize> sweep_size(const SweepPlan& plan, double VDDelta, double VDmax);

// Why the sweep is refused, or nothing when it is accepted. Examples with the default model:
// VDDelta 0 with the other defaults gives {nonpositive_drain_step, never_ends}; the defaults give
// nothing; VGDelta 0.5, NVGate 18, VDDelta 0.0001, VDmax 50 (410,180 rows) give nothing.
std::optional<SweepRefusal> sweep_refusal(const SweepPlan& plan, double VDDelta, double VDmax);

}  // namespace mosfet::table
