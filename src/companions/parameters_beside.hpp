#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files/system.hpp"
#include "parameters/parameter_reader.hpp"

// The parameter file beside a table, read by the run's own reading: the one place where a
// companion reads it.

namespace mosfet::companions {

struct ParametersBeside {
    std::string path;  // the parameter file's name beside the table
    bool present = false;
    parameters::ParameterReading reading;  // when present: the values, or why a run stops

    bool readable() const { return present && !reading.failure; }
};

// The name of the parameter file in the table's folder (a "/" or "\" ends a folder's name):
//   "MOSFET_transistor_vi.csv" -> "MOSFET_input_data.txt"
//   "runs/a.csv" -> "runs/MOSFET_input_data.txt"
std::string parameter_file_beside(std::string_view table_path);

// Absent means nothing by that name opens for reading, as a run decides.
ParametersBeside read_parameters_beside(files::FileCalls& files, files::StandardStreams& streams,
                                        std::string_view table_path);

}  // namespace mosfet::companions
