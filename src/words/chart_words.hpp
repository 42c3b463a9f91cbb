#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parameters/parameter_reader.hpp"
#include "parameters/parameter_table.hpp"

// The words of a chart of the curves: the series' names, the chart's title and the rows of the
// workbook's Parameters sheet. Pure functions over the table's header and the parameter file's
// reading.

namespace mosfet::words {

inline constexpr std::string_view bound_series_name = "Edge of saturation (Bound)";
inline constexpr std::string_view drain_voltage_title = "Drain voltage VD (V)";
inline constexpr std::string_view drain_current_title = "Drain current ID (mA)";

// "VG = <gate voltage> V" per curve, from the parameter file's gate voltages: with one decimal,
// or as many more (up to six) as it takes to tell neighbours apart, so 100 V and more get their
// digits:  VTransition 2, VGDelta 1 -> "VG = 2.0 V", "VG = 3.0 V", ...;
//          VGDelta 0.05 -> "VG = 2.00 V", "VG = 2.05 V";  150 -> "VG = 150.0 V"
std::vector<std::string> series_names_from_parameters(const parameters::RunParameters& values);

// The same from the header's fields, as they stand:  " 2.0" -> "VG = 2.0 V";  "****" -> "VG =
// **** V".
std::vector<std::string> series_names_from_header(const std::vector<std::string>& gate_fields);

// A value in the fewest characters the 15/6 field allows, its trailing zeros dropped, every
// exponent with its letter:
//   2.0 -> "2";  100.0 -> "100";  0.8 -> "0.8";  0.0008 -> "0.8E-03";  123456.7 -> "123457";
//   1e-300 -> "0.1E-299"
std::string short_number(double x);

// The chart's title: the model parameters when the parameter file was read ("Drain-current
// curves: VT = 2 V, VA = 100 V, K = 0.8 mA/V²"), else the table's name; then, when not every
// curve is drawn, which ones are ("one curve in 2 of 300 drawn, the first and the last among
// them").
std::string chart_title(const parameters::RunParameters* values, std::string_view table_name,
                        std::int64_t stride, std::int64_t curve_count);

// A row of the Parameters sheet.
struct ParameterRow {
    std::string_view name;
    double value = 0.0;
    std::string_view unit;
    std::string typed;  // the text typed in columns 1 to 25, up to a comma, blanks trimmed
};
// The seven parameters as the one table of them names them, with their values and the text
// typed for each, from a reading without failure.
std::array<ParameterRow, parameters::parameter_count> parameter_rows(
    const parameters::ParameterReading& reading);

}  // namespace mosfet::words
