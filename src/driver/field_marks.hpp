#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/parameter_file.hpp"
#include "files/diagnostics.hpp"

// How --check explains one line of the parameter file: what was typed, what a run reads from
// it, and, in plain words, what the person most likely did not mean. Pure functions over the
// line as the line reader hands it over (carriage returns dropped, tabs expanded).
//
//   VGDelta line "1.0    ,..."            -> typed "1.0", value "1.00000000000000", no mark
//   V_DS_Early line "100        ,..."      -> value "0.100000000000000E-12", marked: no point,
//                                             type "100." for 100.000000000000
//   VTransition line "2,5       ,..."      -> value "0.200000000000000E-14", marked: the comma
//                                             ends the number, type "2.5"
//   "3.75" in columns 24 to 27             -> value "3.00000000000000", marked: cut at column 25
//   26 blanks, then "2.0"                  -> value "0.00000000000000", marked: starts after it

namespace mosfet::driver {

struct FieldReport {
    std::string typed;       // columns 1 to 25 up to a comma, without the blanks around it
    std::string value_text;  // the value read, as the parameter file writes it, blanks trimmed
    std::vector<std::string> marks;
};

// For a line whose field reads without failure.
FieldReport field_report(std::string_view line, const ParameterLine& parameter);

// The reason a run stopped reading the parameter file, in words, naming the line (1 to 9), the
// parameter on it and the text typed:
//   (6, "6.0 ...", Illegal character)  -> line 6, NVGate: "6.0": an integer takes no decimal point
//   (9, "", end of file)               -> line 9: the file ends before this line's line break; ...
std::string read_failure_words(int line_number, std::string_view line,
                               const files::RunFailure& failure);

}  // namespace mosfet::driver
