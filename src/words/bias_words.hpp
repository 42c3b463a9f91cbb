#pragma once

#include <string_view>

// The words of the workbook's Bias point sheet and Transfer chart: the labels, units and notes of
// its cells, the regions' names and the charts' series and axes.

namespace mosfet::words {

inline constexpr std::string_view bias_sheet_name = "Bias point";
inline constexpr std::string_view transfer_sheet_name = "Transfer";

inline constexpr std::string_view bias_inputs_heading = "Type here";
inline constexpr std::string_view bias_results_heading = "Results (formulas)";
inline constexpr std::string_view bias_unit_heading = "Unit";
inline constexpr std::string_view bias_value_heading = "Value";
inline constexpr std::string_view bias_notes_heading = "What it is";

struct BiasLine {
    std::string_view label;
    std::string_view unit;
    std::string_view note;
};

inline constexpr BiasLine VG_line = {
    "VG", "V", "Gate voltage. Type any value; it starts at the family's middle curve."};
inline constexpr BiasLine VD_line = {
    "VD", "V", "Drain voltage. Type any value; it starts at half the table's last drain voltage."};
inline constexpr BiasLine VDD_line = {
    "VDD", "V", "Supply of a load line (optional). Type it with RD to draw the line on the chart."};
inline constexpr BiasLine RD_line = {
    "RD", "kΩ", "Drain resistor of the load line (optional), in kilohms: VD = VDD − RD·ID."};

inline constexpr BiasLine region_line = {
    "Region", "", "Where the model puts VG and VD: no drain voltage, cut-off, triode, saturation."};
inline constexpr BiasLine ID_line = {"ID", "mA", "Drain current at VG and VD."};
inline constexpr BiasLine VDsat_line = {"VDsat", "V",
                                        "VG − VT: the drain voltage where saturation begins."};
inline constexpr BiasLine gm_line = {"gm", "mS", "Transconductance dID/dVG."};
inline constexpr BiasLine gds_line = {"gds", "µS", "Output conductance dID/dVD."};
inline constexpr BiasLine ro_line = {"ro", "kΩ", "Output resistance 1/gds."};
inline constexpr BiasLine gm_over_ID_line = {"gm/ID", "1/V", "Transconductance efficiency gm/ID."};
inline constexpr BiasLine gain_line = {"gm·ro", "", "Intrinsic gain gm·ro."};
inline constexpr BiasLine operating_VD_line = {
    "VD at the load line", "V", "Where the load line meets the curve of VG (needs VDD and RD)."};
inline constexpr BiasLine operating_ID_line = {"ID at the load line", "mA",
                                               "The drain current there."};

inline constexpr std::string_view no_drain_voltage_region = "no drain voltage (VD ≤ 0)";
inline constexpr std::string_view cut_off_region = "cut-off (VG ≤ VT)";
inline constexpr std::string_view triode_region = "triode (VD ≤ VG − VT)";
inline constexpr std::string_view saturation_region = "saturation (VD > VG − VT)";
// A result that has no value there: ro and the gain where gds is 0, gm/ID where ID is 0, the
// operating point without a load line.
inline constexpr std::string_view no_value = "-";

// The sheet's blocks for the charts and the load line, to the right of the results.
inline constexpr std::string_view highest_gate_voltage_label = "Highest VG of the family (V)";
inline constexpr std::string_view load_line_given_label = "Load line given (1 or 0)";
inline constexpr std::string_view chart_points_headings[2] = {"Load line VD (V)", "ID (mA)"};
inline constexpr std::string_view operating_point_headings[2] = {"Operating point VD (V)",
                                                                 "ID (mA)"};
inline constexpr std::string_view bias_on_curves_headings[2] = {"Bias point VD (V)", "ID (mA)"};
inline constexpr std::string_view bias_on_transfer_headings[2] = {"Bias point VG (V)", "ID (mA)"};
inline constexpr std::string_view transfer_headings[3] = {"VG (V)", "ID (mA)", "gm (mS)"};
inline constexpr std::string_view halving_headings[4] = {"lo (V)", "hi (V)", "mid (V)",
                                                         "g(mid) (mA)"};

// Said when the parameters give the table but no bias point a spreadsheet can hold.
inline constexpr std::string_view no_bias_point_note =
    "the workbook has no Bias point sheet and no Transfer chart: the model gives an infinite or "
    "undefined value there (V_DS_Early 0, or a value too large)";

// The series the bias point adds to the Curves chart.
inline constexpr std::string_view bias_point_series = "Bias point (Bias point sheet)";
inline constexpr std::string_view load_line_series = "Load line";
inline constexpr std::string_view operating_point_series = "Operating point on the load line";

// The Transfer chart.
inline constexpr std::string_view transfer_title =
    "Transfer curve: ID and gm against VG at the bias point's VD";
inline constexpr std::string_view transfer_x_title = "Gate voltage VG (V)";
inline constexpr std::string_view transfer_y_title = "ID (mA) and gm (mS)";
inline constexpr std::string_view transfer_ID_series = "ID (mA)";
inline constexpr std::string_view transfer_gm_series = "gm (mS)";

}  // namespace mosfet::words
