#pragma once

#include <string>
#include <vector>

#include "files/channels.hpp"
#include "parameters/parameter_table.hpp"

// Writing the parameter file "MOSFET_input_data.txt": a header line, seven lines each holding a
// 25-column number field followed by its comment text, and an empty ninth line.
//
//        2.00000000000000    ,VTransition, Volts; typically 2 Volts
//       0.800000000000000E-03,K_conductance_parameter, Amp/Volt^2; from 8 X 10^(-4) to 1
//                           6,NVGate, number of v-i plots; VG = i*VGDelta+VTransistion, i=0,NVGate

namespace mosfet::parameters {

// The nine lines of the file, without terminators.
std::vector<std::string> parameter_file_lines(const RunParameters& parameters);

// The number field of one parameter, 25 columns, as the file holds it.
//   VTransition 2.0 -> "     2.00000000000000    ";  NVGate 6 -> 24 blanks, "6"
std::string parameter_field(const ParameterDescription& parameter, const RunParameters& parameters);

// Writes the nine lines on the open channel.
void write_parameter_file(files::Channels& channels, std::int32_t channel,
                          const RunParameters& parameters);

}  // namespace mosfet::parameters
