/*
 * Builds the help and version texts as vectors of lines, one new vector per call, for the driver
 * to print on standard output. The version line takes its number from the MOSFET_VI_VERSION macro,
 * and the build stops with an error when that macro is not defined.
 */
#include "driver/usage.hpp"

// The build passes the project's version in; there is no other copy of it.
#ifndef MOSFET_VI_VERSION
#error "MOSFET_VI_VERSION must be defined by the build"
#endif

namespace mosfet::driver {

// The examples follow from the 15 implied decimals: the digits 100 shifted 15 places give 1e-13,
// and in 2,5 the comma stops the field after the 2, giving 2e-15. A shell sees status -1 as 255
// because it keeps only the low eight bits.
std::vector<std::string> help_lines() {
    return {
        "Usage: mosfet-vi [--check | --help | --version]",
        "",
        "Writes the drain-current curves of a square-law MOSFET as a table for a",
        "spreadsheet. It reads MOSFET_input_data.txt in the current folder and writes",
        "MOSFET_transistor_vi.csv. Without a parameter file it first writes one with",
        "the defaults (and the usage notes ReadMe2Use.txt): edit it and run again.",
        "Other arguments are ignored.",
        "",
        "The parameter file: line 1 is a header; lines 2 to 8 hold one number each in",
        "columns 1 to 25 (from column 26 on, a comment); line 9 must exist, even empty.",
        "  2  VTransition              threshold voltage, V",
        "  3  V_DS_Early               Early voltage, V",
        "  4  K_conductance_parameter  conductance parameter, A/V^2",
        "  5  VGDelta                  gate-voltage step between curves, V",
        "  6  NVGate                   gate-voltage steps, an integer: NVGate + 1 curves",
        "  7  VDDelta                  drain-voltage step above saturation, V",
        "  8  VDmax                    largest drain voltage, V",
        "",
        "A number without a decimal point has 15 implied decimals: 100 reads as 1e-13.",
        "Type the point: 100. (or 100.0). A comma ends the number: 2,5 reads as 2e-15.",
        "",
        "Options:",
        "  --check      read the parameter file as a run would and write nothing: each",
        "               value as read, what was likely not meant, the table's size",
        "  --help, -h   this text",
        "  --version    the version and the licence",
        "",
        "Exit status: 0 done; 1 --check marked a value; 255 (-1) the run failed, with",
        "a three-line diagnostic on standard error.",
        "",
        "More: man mosfet-vi",
    };
}

// MOSFET_VI_VERSION has to expand to a string literal, since it is joined to the text before it by
// literal concatenation.
std::vector<std::string> version_lines() {
    return {
        "mosfet-vi " MOSFET_VI_VERSION,
        "Copyright (c) 2026 the mosfet-vi developers.",
        "MIT licence: free to use, copy, change and share; there is no warranty.",
    };
}

}  // namespace mosfet::driver
