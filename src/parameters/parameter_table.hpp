#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/device_model.hpp"
#include "table/sweep.hpp"

// The seven run parameters, described once: their order (that of the parameter file's lines 2
// to 8), names, units, field kinds, comment texts and defaults. The writer, the reader, the
// check and the help text all take them from here.

namespace mosfet::parameters {

struct RunParameters {
    double VTransition = 0.0;
    double V_DS_Early = 0.0;
    double K_conductance_parameter = 0.0;
    double VGDelta = 0.0;
    std::int32_t NVGate = 0;
    double VDDelta = 0.0;
    double VDmax = 0.0;
};

inline constexpr std::string_view parameter_file_name = "MOSFET_input_data.txt";
inline constexpr std::int32_t parameter_file_channel = 11;

// Every number sits in columns 1 to 25 and its comment text starts with the comma in column 26;
// a real value is written with 15 significant digits and read with 15 implied decimals.
inline constexpr int field_width = 25;
inline constexpr int real_digits = 15;

inline constexpr std::string_view parameter_file_header =
    "Data file for MOSFET model and v-i courve plotter";

enum class FieldKind { real, integer };

struct ParameterDescription {
    std::string_view name;
    std::string_view unit;     // empty for NVGate, a count
    std::string_view meaning;  // for the help text
    FieldKind kind;
    std::string_view comment;  // the parameter file's text from column 26 on
    double default_value;      // NVGate's is a whole number
    double RunParameters::*real;
    std::int32_t RunParameters::*integer;
};

inline constexpr std::size_t parameter_count = 7;
inline constexpr std::array<ParameterDescription, parameter_count> parameter_table = {{
    {"VTransition", "V", "threshold voltage", FieldKind::real,
     ",VTransition, Volts; typically 2 Volts", 2.0, &RunParameters::VTransition, nullptr},
    {"V_DS_Early", "V", "Early voltage", FieldKind::real, ",V_DS_Early, Volts; typically 100 Volts",
     100.0, &RunParameters::V_DS_Early, nullptr},
    {"K_conductance_parameter", "A/V^2", "conductance parameter", FieldKind::real,
     ",K_conductance_parameter, Amp/Volt^2; from 8 X 10^(-4) to 1", 0.0008,
     &RunParameters::K_conductance_parameter, nullptr},
    {"VGDelta", "V", "gate-voltage step between curves", FieldKind::real,
     ",VGDelta, Volts; difference in gate voltage for v-i plots", 1.0, &RunParameters::VGDelta,
     nullptr},
    {"NVGate", "", "gate-voltage steps, an integer: NVGate + 1 curves", FieldKind::integer,
     ",NVGate, number of v-i plots; VG = i*VGDelta+VTransistion, i=0,NVGate", 6.0, nullptr,
     &RunParameters::NVGate},
    {"VDDelta", "V", "drain-voltage step above saturation", FieldKind::real,
     ",VDDelta, Volts; plot granularity in constant current region", 1.0, &RunParameters::VDDelta,
     nullptr},
    {"VDmax", "V", "largest drain voltage", FieldKind::real,
     ",VDmax, Volts; maximum drain voltage for v-i plots", 20.0, &RunParameters::VDmax, nullptr},
}};

// A parameter's index in parameter_table, by its name; a name that is not there does not compile.
//   index_of("VTransition") -> 0;  index_of("VDmax") -> 6
consteval std::size_t index_of(std::string_view name) {
    for (std::size_t i = 0; i < parameter_table.size(); ++i) {
        if (parameter_table[i].name == name) {
            return i;
        }
    }
    throw "no parameter of that name";
}

// The parameter file's line of a parameter: 2 for VTransition ... 8 for VDmax.
constexpr int line_of(std::size_t index) {
    return static_cast<int>(index) + 2;
}

// The values a first run writes: 2.0, 100.0, 0.0008, 1.0, 6, 1.0, 20.0.
RunParameters default_parameters();

// The model parameter block and the sweep's four values, each taken from the seven once.
model::ModelParameters model_parameters(const RunParameters& parameters);
table::SweepParameters sweep_parameters(const RunParameters& parameters);

}  // namespace mosfet::parameters
