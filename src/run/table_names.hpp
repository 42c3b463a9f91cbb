#pragma once

#include <cstdint>
#include <string_view>

// The curve table as the run names it. The curve table trims its base name itself, so it gets
// the name at its full 40-character width.

namespace mosfet::run {

inline constexpr std::string_view table_base_name = "MOSFET_transistor_vi                    ";
inline constexpr std::string_view table_file_name = "MOSFET_transistor_vi.csv";
inline constexpr std::int32_t curve_table_channel = 10;

}  // namespace mosfet::run
