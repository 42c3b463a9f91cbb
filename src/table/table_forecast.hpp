#pragma once

#include <cstdint>

#include "table/table_plan.hpp"

// What a run would write for an accepted plan, as numbers for a report to word.

namespace mosfet::table {

// Above this many numbers (rows x (curves + 2)), or drain-voltage steps, the table's size in
// bytes is estimated instead of counted: counting takes as long as writing the table.
inline constexpr double counted_table_numbers = 1e7;
inline constexpr double counted_sweep_steps = 1e8;

struct TableForecast {
    std::int64_t curves = 0;
    std::int64_t rows = 0;            // exact
    double bytes = 0.0;               // the whole file, header and line terminators included
    bool bytes_counted = true;        // bytes exact; otherwise estimated within a few percent
    bool fits_in_spreadsheet = true;  // the rows and the header line fit worksheet_rows
    // Vsat = NVGate x VGDelta lies above VDmax: the triode pass runs on to Vsat, past VDmax.
    bool runs_past_VDmax = false;
    // A gate voltage too wide for its header field (lowest_gate_too_high or more,
    // highest_gate_too_low or less): its header cell reads "****".
    bool gate_header_overflows = false;
};

// Examples with the default model: the defaults give 7 curves, 76 rows, 5710 bytes, counted;
// VGDelta 1, NVGate 0, VDDelta 1, VDmax 1048575 give 1,048,576 rows, which with the header do
// not fit in a spreadsheet.
TableForecast forecast_table(const TablePlan& plan);

}  // namespace mosfet::table
