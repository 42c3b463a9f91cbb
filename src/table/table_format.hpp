#pragma once

#include <cstdint>
#include <string_view>

// The curve table's file as every program sees it, described once: its name, its header line
// and the field of each gate voltage there, and the limits of the spreadsheets that read it. The
// writer, the forecast, the check and the companion programs all take it from here.
//
//   header   "VD V,Bound" then, per curve, "," + the gate voltage as a 4/1 fixed field + " V":
//            "VD V,Bound, 2.0 V, 3.0 V"
//   rows     VD, Bound (empty beyond the edge of saturation), then one current per curve, each a
//            15/6 general field without its blanks

namespace mosfet::table {

// The run writes the table as "<base name>.csv" in the working folder. It hands the base name
// over at its full width of 40 characters, which the table trims.
inline constexpr std::string_view table_base_name = "MOSFET_transistor_vi";
inline constexpr std::string_view table_base_field = "MOSFET_transistor_vi                    ";
inline constexpr std::string_view table_extension = ".csv";
inline constexpr std::string_view table_file_name = "MOSFET_transistor_vi.csv";
static_assert(table_base_field.size() == 40 && table_base_field.starts_with(table_base_name) &&
              table_file_name.starts_with(table_base_name) &&
              table_file_name.ends_with(table_extension) &&
              table_file_name.size() == table_base_name.size() + table_extension.size());

inline constexpr std::string_view header_start = "VD V,Bound";
inline constexpr int gate_field_width = 4;
inline constexpr int gate_field_decimals = 1;
inline constexpr std::string_view gate_unit = " V";
// "," and the gate voltage's field, then " V".
inline constexpr std::size_t header_group_size = 1 + gate_field_width + gate_unit.size();

// The gate voltages whose field shows "****" are those that need more than its characters once
// rounded to its decimals: with four and one, from 100 V up (99.95 rounds there) and from -10 V
// down, a minus sign taking a character.
constexpr double power_of_ten(int exponent) {
    double power = 1.0;
    for (int i = 0; i < exponent; ++i) {
        power *= 10.0;
    }
    return power;
}
inline constexpr double lowest_gate_too_high =
    power_of_ten(gate_field_width - gate_field_decimals - 1);
inline constexpr double highest_gate_too_low =
    -power_of_ten(gate_field_width - gate_field_decimals - 2);
static_assert(lowest_gate_too_high == 100.0 && highest_gate_too_low == -10.0);

// What a spreadsheet holds (Excel's limits since 2007, which libxlsxwriter keeps as LXW_ROW_MAX
// and LXW_COL_MAX): rows of a worksheet, the header among them; its columns.
inline constexpr std::int64_t worksheet_rows = 1'048'576;
inline constexpr std::int64_t worksheet_columns = 16'384;

// The columns before the currents: VD and Bound.
inline constexpr std::int64_t columns_before_curves = 2;

}  // namespace mosfet::table
