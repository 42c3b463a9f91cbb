/*
 * Writes the device model's equations as spreadsheet formula texts over given cell references.
 * terms builds the pieces every formula shares (the factor m, the overdrive Vov and the no-current
 * test), and by_region nests them into the same IF chain for ID, gm and gds before scaling to the
 * sheet's units. region_formula applies the same tests to pick a quoted region name.
 */
#include "sheet/bias_formulas.hpp"

namespace mosfet::sheet {
namespace {

struct Terms {
    std::string m;     // (VD/VA+1)
    std::string Vov;   // (VG-VT)
    std::string zero;  // OR(0>=VD,VT>=VG)
};

// With VD "$B$3", VG "$B$2" and VA "P!$B$3", m reads "($B$3/P!$B$3+1)"; the texts are pasted in
// unevaluated, so each formula repeats them.
Terms terms(const ModelCells& model, std::string_view VD, std::string_view VG) {
    const std::string vd(VD);
    const std::string vg(VG);
    return {"(" + vd + "/" + model.VA + "+1)", "(" + vg + "-" + model.VT + ")",
            "OR(0>=" + vd + "," + model.VT + ">=" + vg + ")"};
}

// IF(zero,0,IF(Vov>=VD,triode,saturation))*scale
std::string by_region(const Terms& t, std::string_view VD, const std::string& triode,
                      const std::string& saturation, std::string_view scale) {
    // The no-current test comes first, so VD <= 0 or VG <= VT gives 0 before either branch is
    // chosen; Vov equal to VD counts as triode.
    return "IF(" + t.zero + ",0,IF(" + t.Vov + ">=" + std::string(VD) + "," + triode + "," +
           saturation + "))*" + std::string(scale);
}

}  // namespace

std::string drain_current_mA_formula(const ModelCells& model, std::string_view VD,
                                     std::string_view VG) {
    const Terms t = terms(model, VD, VG);
    const std::string vd(VD);
    const std::string K = model.K;
    // The triode text keeps the model's grouping, (VD*(Vov*2))-(VD*VD), so a spreadsheet rounds
    // each step as the model does.
    return by_region(t, VD,
                     t.m + "*(" + K + "*((" + vd + "*(" + t.Vov + "*2))-(" + vd + "*" + vd + ")))",
                     t.m + "*(" + K + "*(" + t.Vov + "*" + t.Vov + "))", "1000");
}

std::string transconductance_mS_formula(const ModelCells& model, std::string_view VD,
                                        std::string_view VG) {
    const Terms t = terms(model, VD, VG);
    const std::string vd(VD);
    const std::string K = model.K;
    return by_region(t, VD, t.m + "*(" + vd + "*(" + K + "*2))",
                     t.m + "*((" + K + "*2)*" + t.Vov + ")", "1000");
}

std::string output_conductance_uS_formula(const ModelCells& model, std::string_view VD,
                                          std::string_view VG) {
    const Terms t = terms(model, VD, VG);
    const std::string vd(VD);
    const std::string K = model.K;
    return by_region(t, VD,
                     K + "*((((" + vd + "*(" + t.Vov + "*2))-(" + vd + "*" + vd + "))/" + model.VA +
                         ")+" + t.m + "*((" + t.Vov + "-" + vd + ")*2))",
                     "(" + K + "*(" + t.Vov + "*" + t.Vov + "))/" + model.VA, "1000000");
}

std::string region_formula(const ModelCells& model, std::string_view VD, std::string_view VG,
                           const RegionNames& names) {
    const Terms t = terms(model, VD, VG);
    const std::string vd(VD);
    // VD <= 0 is tested before cut-off, so VD 0 with VG below VT is named no drain voltage, as
    // region_of in bias_point.cpp names it.
    return "IF(0>=" + vd + "," + quoted(names.no_drain_voltage) + ",IF(" + model.VT +
           ">=" + std::string(VG) + "," + quoted(names.cut_off) + ",IF(" + t.Vov + ">=" + vd + "," +
           quoted(names.triode) + "," + quoted(names.saturation) + ")))";
}

// Each quote inside is doubled and the whole is wrapped in quotes: a"b becomes "a""b".
std::string quoted(std::string_view text) {
    std::string q = "\"";
    for (const char c : text) {
        q += c;
        if (c == '"') {
            q += '"';
        }
    }
    return q + "\"";
}

}  // namespace mosfet::sheet
