#pragma once

#include <string>
#include <string_view>

// The device model as spreadsheet formulas, over cell references: the same equations in the same
// grouping as the model, so a spreadsheet's binary64 arithmetic gives the model's own results.
// With m = (VD/VA+1) and Vov = (VG-VT), where VD <= 0 or VG <= VT the result is 0, and otherwise
//   ID   triode (Vov >= VD)  m*(K*((VD*(Vov*2))-(VD*VD)))     saturation  m*(K*(Vov*Vov))
//   gm   triode              m*(VD*(K*2))                      saturation  m*((K*2)*Vov)
//   gds  triode  K*((((VD*(Vov*2))-(VD*VD))/VA)+m*((Vov-VD)*2))  saturation  (K*(Vov*Vov))/VA
// Each text is an expression without the leading "="; only functions that Excel 2007 has.

namespace mosfet::sheet {

// Where the model's parameters stand: cell references such as "Parameters!$B$2".
struct ModelCells {
    std::string VT;
    std::string VA;
    std::string K;
};

// Drain current in mA: ID * 1000.
std::string drain_current_mA_formula(const ModelCells& model, std::string_view VD,
                                     std::string_view VG);
// Transconductance in mS: gm * 1000.
std::string transconductance_mS_formula(const ModelCells& model, std::string_view VD,
                                        std::string_view VG);
// Output conductance in uS: gds * 1000000.
std::string output_conductance_uS_formula(const ModelCells& model, std::string_view VD,
                                          std::string_view VG);

// The region's name, from the four given (a text each, without quotes).
struct RegionNames {
    std::string_view no_drain_voltage;
    std::string_view cut_off;
    std::string_view triode;
    std::string_view saturation;
};
std::string region_formula(const ModelCells& model, std::string_view VD, std::string_view VG,
                           const RegionNames& names);

// A text as a formula's string constant: "a ""b""" for a "b".
std::string quoted(std::string_view text);

}  // namespace mosfet::sheet
