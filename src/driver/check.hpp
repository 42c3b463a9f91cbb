#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver/parameter_file.hpp"
#include "files/system.hpp"

// --check: the parameter file read exactly as a run reads it (the same existence test, the same
// open for reading and writing, the same line reader and field readers), nothing written, and on
// standard output each value as read, what was most likely not meant, and what a run would do.
// When a run would fail, the run's own diagnostic follows on standard error.

namespace mosfet::driver {

inline constexpr int check_status_clean = 0;
inline constexpr int check_status_marked = 1;

// 0 when nothing is marked, 1 when something is, the failed run's status when a run would fail
// (or when the report cannot be written).
int check(files::SystemCalls& system = files::platform_system());

// Above this many numbers (rows x (curves + 2)), or drain-voltage steps, the table's rows and
// size are estimated instead of counted: counting takes as long as writing the table.
inline constexpr double counted_table_numbers = 1e7;
inline constexpr double counted_sweep_steps = 1e8;

// A spreadsheet shows at most this many rows, the header among them.
inline constexpr std::int64_t spreadsheet_rows = 1048576;

// What a run would do with these parameters: the table's curves, rows and size, or the refusal
// of the sweep (then `refusal` holds the guard's message).
struct TableForecast {
    std::vector<std::string> lines;
    std::optional<std::string> refusal;
};
TableForecast table_forecast(const RunParameters& parameters);

}  // namespace mosfet::driver
