#pragma once

#include <string>
#include <vector>

#include "parameters/parameter_reader.hpp"

// The words of --check about the parameter file: each parameter with the text typed and the
// value read, the marks under it, and why a run would stop reading. Pure functions over the
// reading that a run makes; lines fit a terminal of 80 columns.
//
//     parameter               typed in columns 1 to 25    read as
//     VTransition             "2.0"                       2.00000000000000 V
//     V_DS_Early              "100"                       0.100000000000000E-12 V
//       ! "100" reads as 0.100000000000000E-12: without a decimal point the digits have 15
//         implied decimals; type "100." for 100.000000000000

namespace mosfet::words {

struct ReadingReport {
    std::vector<std::string> lines;
    int marks = 0;
};

// "MOSFET_input_data.txt, as a run reads it:", then the parameters read; after a failure, the
// words for it and the line that announces the run's diagnostic.
ReadingReport reading_report(const parameters::ParameterReading& reading);

// What a first run would write into the parameter file, as the same table of parameters.
ReadingReport defaults_report();

}  // namespace mosfet::words
