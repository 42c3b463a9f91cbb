#pragma once

// What the end-to-end tests of every platform expect of a run: the file names, the default
// parameter file, the closing line and the diagnostic.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool_runner.hpp"

namespace mosfet::e2e {

inline const std::string parameter_file = "MOSFET_input_data.txt";
inline const std::string usage_notes = "ReadMe2Use.txt";
inline const std::string curve_table = "MOSFET_transistor_vi.csv";
inline const std::string normal_exit = " Normal exit.\r\n";

inline const std::string default_parameter_file =
    "Data file for MOSFET model and v-i courve plotter\r\n"
    "     2.00000000000000    ,VTransition, Volts; typically 2 Volts\r\n"
    "     100.000000000000    ,V_DS_Early, Volts; typically 100 Volts\r\n"
    "    0.800000000000000E-03,K_conductance_parameter, Amp/Volt^2; from 8 X 10^(-4) to 1\r\n"
    "     1.00000000000000    ,VGDelta, Volts; difference in gate voltage for v-i plots\r\n"
    "                        6,NVGate, number of v-i plots; VG = i*VGDelta+VTransistion, "
    "i=0,NVGate\r\n"
    "     1.00000000000000    ,VDDelta, Volts; plot granularity in constant current region\r\n"
    "     20.0000000000000    ,VDmax, Volts; maximum drain voltage for v-i plots\r\n"
    "\r\n";

// A parameter file with the given seven number fields (each padded to 25 columns).
inline std::string parameter_file_with(const std::vector<std::string>& fields) {
    std::string text = "edited by hand\r\n";
    for (const std::string& field : fields) {
        text += field + std::string(field.size() < 25 ? 25 - field.size() : 0, ' ') + ",\r\n";
    }
    return text + "\r\n";
}

inline std::string diagnostic(const std::string& heading, const std::string& message,
                              const std::string& statement) {
    return "? " + heading + "\r\n? " + message + "\r\n? " + statement + ",...\n";
}

// A run that must succeed; returns the table's lines (the last element is the empty text after
// the final CR LF).
inline std::vector<std::string> table_of_successful_run(const ScratchFolder& folder) {
    const ToolRun run = run_tool(folder);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, normal_exit);
    EXPECT_EQ(run.err, "");
    return crlf_lines(folder.read(curve_table));
}

}  // namespace mosfet::e2e
