#pragma once

#include <cstdint>
#include <optional>
#include <string>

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
// Every refusal reads "<cause>: <consequence>". The cause names the parameter to change:
//   "VGDelta must not be negative when NVGate is not positive"  triode pass never ends
//   "VGDelta is too small"                    the triode step rounds to zero
//   "VGDelta is too large for NVGate"         NVGate * VGDelta overflows to infinity
//   "VGDelta is infinite"                     so is Vsat, which the saturation pass must pass
//   "NVGate is too large"                     the triode pass is too long
//   "VDDelta must be positive"                the saturation pass never rises to its end
//   "VDmax must be finite"                    the saturation pass never passes VDmax
//   "VDDelta is too small for VDmax"          the saturation pass is too long or gets stuck
//   "VDDelta is too small for NVGate times VGDelta"  the same, below Vsat
//   "NVGate or VDmax / VDDelta is too large"  the table is too large
// and the consequence is one of
//   "the sweep would never end"
//   "the sweep would take more than 1000000000 steps"
//   "the table would hold more than 1000000000 numbers" (always with the last cause).

namespace mosfet::table {

inline constexpr double max_sweep_steps = 1e9;
inline constexpr double max_table_numbers = 1e9;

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

// The reason the sweep is refused, naming the parameter to change, or nothing when it is
// accepted. Examples with the default model: VDDelta 0 with the other defaults gives
// "VDDelta must be positive: the sweep would never end"; the defaults give nothing; VGDelta
// 0.5, NVGate 18, VDDelta 0.0001, VDmax 50 (410,180 rows) give nothing.
std::optional<std::string> sweep_refusal(const SweepPlan& plan, double VDDelta, double VDmax);

}  // namespace mosfet::table
