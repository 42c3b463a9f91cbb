#pragma once

#include <string>
#include <vector>

#include "parameters/parameter_reader.hpp"
#include "parameters/parameter_table.hpp"

// How --check explains one value line of the parameter file: what was typed, what a run read
// from it, and, in plain words, what the person most likely did not mean. Pure functions over
// the line and what its field's scan found; nothing here reads a number a second time.
//
//   VGDelta line "1.0    ,..."            -> typed "1.0", value "1.00000000000000", no mark
//   V_DS_Early line "100        ,..."      -> value "0.100000000000000E-12", marked: no point,
//                                             type "100." for 100.000000000000
//   VTransition line "2,5       ,..."      -> value "0.200000000000000E-14", marked: the comma
//                                             ends the number, type "2.5"
//   "3.75" in columns 24 to 27             -> value "3.00000000000000", marked: cut at column 25
//   26 blanks, then "2.0"                  -> value "0.00000000000000", marked: starts after it

namespace mosfet::words {

struct FieldReport {
    std::string typed;       // columns 1 to 25 up to a comma, without the blanks around it
    std::string value_text;  // the value read, as the parameter file writes it, blanks trimmed
    std::vector<std::string> marks;
};

// For a line whose field was read without failure.
FieldReport field_report(const parameters::ValueLine& line,
                         const parameters::ParameterDescription& parameter);

// Why the reading stopped, in words, naming the line (1 to 9), the parameter on it and the text
// typed. `failed_line` is the line whose field failed, if a field failed.
//   line 6, "6.0", illegal character  -> line 6, NVGate: "6.0": an integer takes no decimal point
//   line 9, end of file               -> line 9: the file ends before this line's line break; ...
std::string read_failure_words(const parameters::ReadFailure& failure,
                               const parameters::ValueLine* failed_line);

// True when the text holds a NUL byte, as a file saved as UTF-16 does on every line.
bool holds_nul(std::string_view text);

}  // namespace mosfet::words
