#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/channels.hpp"
#include "model/device_model.hpp"
#include "table/sweep.hpp"
#include "table/table_plan.hpp"

// Writing the curve table file (see table_format.hpp): a header line, then one blank-free
// comma-separated line per table row.
//
//   Bound row   VD,Bound,I0,I1,...        ("0.100000,0.800800E-02,0.000000,0.152152")
//   plain row   VD,,I0,I1,...             ("7.00000,,0.000000,0.856000")
//
// Every row carries all of its currents and the header is one line, however many curves there
// are.

namespace mosfet::table {

// Writes "<base name without leading and trailing blanks>.csv" on the given channel, for a plan
// the guard accepted (see table_plan.hpp).
void write_curve_table(files::Channels& channels, const TablePlan& plan, std::int32_t channel,
                       std::string_view base_name);

// What a run would write: the rows and the bytes of the whole file, header and line terminators
// included. Every line is built as the file gets it and counted, not kept; the caller must have
// made sure that the sweep ends (see sweep_guard.hpp), and it takes as long as writing would.
struct TableExtent {
    std::int64_t rows = 0;
    std::uint64_t bytes = 0;
};
TableExtent measure_curve_table(const SweepPlan& plan, double VDDelta, double VDmax);

// The bytes of the header line with its terminator, for a table of that many curves: every
// curve's group has the same width.  7 curves -> 63.
double header_bytes(std::int64_t curve_count);

// The header line, for tests and small tables.
std::string header_line(const SweepPlan& plan);

// One row's line, without its terminator.
std::string row_line(const SweepPlan& plan, const TableRow& row);

// Appends row_line's text to `line`; a loop that clears and reuses one string allocates nothing
// once the string has grown.
void append_row_line(std::string& line, const SweepPlan& plan, const TableRow& row);

}  // namespace mosfet::table
