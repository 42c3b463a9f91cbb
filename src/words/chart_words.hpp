#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "companions/chart_plan.hpp"
#include "parameters/parameter_reader.hpp"
#include "parameters/parameter_table.hpp"

// The words of a chart of the curves, the same in the workbook and in the plot: the curves'
// labels, the title, the axes, and the rows of the workbook's Parameters sheet.

namespace mosfet::words {

inline constexpr std::string_view bound_series_name = "Edge of saturation (Bound)";
inline constexpr std::string_view drain_voltage_title = "Drain voltage VD (V)";
inline constexpr std::string_view drain_current_title = "Drain current ID (mA)";
inline constexpr std::string_view legend_title = "Gate voltage";

// The workbook's sheets (each text ends with a NUL, for the library) and the Parameters sheet's
// column headings.
inline constexpr std::string_view curves_sheet_name = "Curves";
inline constexpr std::string_view table_sheet_name = "Table";
inline constexpr std::string_view parameters_sheet_name = "Parameters";
inline constexpr std::array<std::string_view, 5> parameter_sheet_headings = {
    "Parameter", "Value", "Unit", "Typed in columns 1 to 25", "Note"};

// The label of each drawn curve, in the plan's order: its gate voltage as a run computes it, with
// as many digits as the value needs up to 6 significant ones ("0.95 V", "1.45 V", "102 V"), or
// more where two drawn curves would read alike; without the parameters, the header's field as it
// stands ("2.0 V", "**** V").
std::vector<std::string> curve_labels(const companions::ChartPlan& plan);

// A value in the fewest characters that show it to `digits` significant digits, its trailing
// zeros dropped, every exponent with its letter:
//   2.0 -> "2";  100.0 -> "100";  0.95 -> "0.95";  0.0008 -> "0.8E-03";  123456.7 -> "123457";
//   1e-300 -> "0.1E-299";  (1.0000001, 8) -> "1.0000001"
std::string short_number(double x, int digits = 6);

// The model's parameters when the parameter file gave the table ("Drain-current curves: VT =
// 2 V, VA = 100 V, K = 0.8 mA/V²"), else the table's name; then, when not every curve is drawn,
// how many are ("(20 of 401 curves drawn, the first and the last among them)").
std::string chart_title(const companions::ChartPlan& plan);

// A row of the Parameters sheet.
struct ParameterRow {
    std::string_view name;
    double value = 0.0;
    std::string_view unit;
    std::string typed;  // the text typed in columns 1 to 25, up to a comma, blanks trimmed
    std::string note;   // what --check marks of it, or nothing
};
// A line of the Parameters sheet below the parameters: a label, a text and a note.
struct ParameterSheetLine {
    std::string label;
    std::string text;
    std::string note;
};

// The SPICE model of the same device, as mosfet-vi --spice gives it:
//   {"SPICE model", ".model mosfet_vi NMOS (LEVEL=1 VTO=2 KP=0.0016 ...)", "The same device ..."}
ParameterSheetLine spice_model_sheet_line(std::string model_line);

// The seven parameters as the one table of them names them, with their values, the text typed
// for each and the check's mark, from a reading without failure.
std::array<ParameterRow, parameters::parameter_count> parameter_rows(
    const parameters::ParameterReading& reading);

}  // namespace mosfet::words
