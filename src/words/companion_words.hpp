#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "companions/failure.hpp"
#include "companions/parameters_beside.hpp"

// The words of the companion programs (mosfet-vi-sheet, mosfet-vi-plot) on standard output and
// standard error: why they could not do their work, what they say of the parameter file beside
// the table, their closing line and their progress.

namespace mosfet::words {

// What a companion writes.
enum class Output { workbook, pictures };

// The failure in one line, naming the file and the line where there is one:
//   "MOSFET_transistor_vi.csv, line 5: column 4 is empty"
//   "MOSFET_transistor_vi.xlsx: cannot be written: Access Denied."
std::string companion_failure(const companions::Failure& failure);

// The parameter file beside the table cannot be read as a run reads it: what the output then
// lacks.  "MOSFET_input_data.txt cannot be read as mosfet-vi reads it (line 6: Illegal character
// in numeric input): the curves are named from the table's header, and the workbook has no
// Parameters sheet"
std::string unreadable_parameters(const companions::ParametersBeside& beside, Output output);

// The table is not the one the parameter file gives: the first line that differs, and what to
// do.
std::string stale_table(const companions::ParametersBeside& beside, std::int64_t line,
                        Output output);

// What a companion says of the parameter file beside the table, one line each: that it cannot
// be read as a run reads it, or that the table is not the one it gives (first_difference: the
// table's first line that differs), and each value that --check marks, with its mark.
//   "MOSFET_input_data.txt, line 3, V_DS_Early: \"100\" reads as 0.100000000000000E-12: ..."
std::vector<std::string> parameter_notes(const companions::ParametersBeside& beside,
                                         std::optional<std::int64_t> first_difference,
                                         Output output);

// "Wrote MOSFET_transistor_vi.xlsx: 7 curves, 76 rows."
std::string wrote_line(std::string_view output_path, std::int64_t curves, std::int64_t rows);

// "Wrote MOSFET_transistor_vi.png and MOSFET_transistor_vi.svg: 7 curves, 76 rows."
std::string wrote_pictures_line(std::string_view png, std::string_view svg, std::int64_t curves,
                                std::int64_t rows);

// The note of a plot without a finite current in it.
std::string no_finite_currents();

// The progress shown while a table is read, without the carriage return that puts it in place:
//   (412000 rows, 53 of 100 bytes) -> "412000 rows (53%)"
std::string progress_text(std::int64_t rows, std::uint64_t bytes_read, std::uint64_t total_bytes);
// After the last row:  (775001, workbook) -> "775001 rows (100%), writing the workbook"
std::string writing_text(std::int64_t rows, Output output);

}  // namespace mosfet::words
