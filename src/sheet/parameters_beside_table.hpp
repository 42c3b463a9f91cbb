#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/system.hpp"
#include "parameters/parameter_table.hpp"

// The parameter file beside the table, read by the run's own reading. This is the one place
// that calls it; the rest of the program sees the plain values below.

namespace mosfet::sheet {

// The seven values as a run reads them, and what was typed for each.
struct ParameterValues : parameters::RunParameters {
    // Columns 1 to 25 of lines 2 to 8 up to a comma, without the blanks around it, as --check
    // shows them.
    std::array<std::string, parameters::parameter_count> typed;
};

struct ParameterFileReading {
    std::string path;                       // the parameter file's name beside the table
    std::optional<ParameterValues> values;  // nothing when the file is absent or unreadable
    std::optional<std::string> failure;     // why it could not be read, when it is there
};

// The name of the parameter file in the table's folder (a "/" or "\" ends a folder's name):
//   "MOSFET_transistor_vi.csv" -> "MOSFET_input_data.txt"
//   "runs/a.csv" -> "runs/MOSFET_input_data.txt"
std::string parameter_file_beside(std::string_view table_path);

// Absent (nothing by that name that opens for reading, as a run decides): neither values nor a
// failure. Unreadable: the run's reason, for example "line 6: Illegal character in numeric
// input".
ParameterFileReading read_parameters_beside(files::SystemCalls& system,
                                            std::string_view table_path);

}  // namespace mosfet::sheet
