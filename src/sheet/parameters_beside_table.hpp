#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/system.hpp"

// The parameter file beside the table, read exactly as a run of mosfet-vi reads it. This is the
// one place that calls the run's reading; the rest of the program sees the plain values below.

namespace mosfet::sheet {

inline constexpr std::string_view parameter_file_name = "MOSFET_input_data.txt";

struct ParameterValues {
    double VTransition = 0.0;
    double V_DS_Early = 0.0;
    double K_conductance_parameter = 0.0;
    double VGDelta = 0.0;
    std::int32_t NVGate = 0;
    double VDDelta = 0.0;
    double VDmax = 0.0;
    // Lines 2 to 8 as the run reads them (carriage returns dropped, tabs expanded).
    std::array<std::string, 7> value_lines;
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
