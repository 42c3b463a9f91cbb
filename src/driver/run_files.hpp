#pragma once

#include <cstdint>
#include <string_view>

// The names of the three files of a run (the parameter file and the usage notes keep their
// channels beside their writers). The curve table trims its base name itself, so it gets the
// name at its full 40-character width.

namespace mosfet::driver {

inline constexpr std::string_view parameter_file_name = "MOSFET_input_data.txt";
inline constexpr std::string_view usage_notes_name = "ReadMe2Use.txt";
inline constexpr std::string_view table_base_name = "MOSFET_transistor_vi                    ";
inline constexpr std::string_view table_file_name = "MOSFET_transistor_vi.csv";

inline constexpr std::int32_t curve_table_channel = 10;

}  // namespace mosfet::driver
