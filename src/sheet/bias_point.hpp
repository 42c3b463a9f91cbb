#pragma once

#include <array>
#include <optional>
#include <vector>

#include "model/device_model.hpp"
#include "parameters/parameter_table.hpp"

// The bias point of the Bias point sheet as plain values: what each of the sheet's formulas gives
// for the same inputs, computed with the device model itself. The workbook stores these as the
// formulas' results, so a viewer that does not recalculate shows the right numbers. Units are the
// sheet's: V, mA, mS, uS and kilohm; RD in kilohm makes (VDD - VD) / RD a current in mA.

namespace mosfet::sheet {

struct BiasInputs {
    double VG = 0.0;
    double VD = 0.0;
    // A load line, when both are given.
    std::optional<double> VDD;
    std::optional<double> RD;
};

// The middle curve of the family (gate voltage NVGate / 2, rounded down) and half the table's
// last drain voltage; no load line. The defaults give VG 5 V, VD 10 V.
BiasInputs default_bias(const parameters::RunParameters& parameters, double last_VD);

// Where the model puts the bias point: no drain voltage (VD <= 0) and cut-off (VG <= VT) give no
// current at all.
enum class BiasRegion { no_drain_voltage, cut_off, triode, saturation };

struct LoadLinePoint {
    double VD = 0.0;
    double ID_mA = 0.0;
};

// The load line ID = (VDD - VD) / RD meets the curve of VG where
//   g(VD) = ID_mA(VD) - ((VDD - VD) / RD)
// changes sign. g(0) = -VDD / RD < 0 and g(VDD) = ID_mA(VDD) >= 0, and g rises with VD, so
// halving [0, VDD] closes on the crossing: each halving takes mid = (lo + hi) / 2 and keeps the
// half where g changes sign (lo = mid when g(mid) < 0, else hi = mid). After 64 halvings the
// interval is at most VDD / 2^64 wide, below the spacing of doubles near any crossing above
// VDD / 2^11. The sheet does the same halvings in a block of cells, one row each.
inline constexpr int load_line_halvings = 64;

struct Halving {
    double lo = 0.0;
    double hi = 0.0;
    double mid = 0.0;
    double g = 0.0;
};

// The halvings, for VDD > 0 and RD > 0.
std::array<Halving, load_line_halvings> load_line_halvings_of(const model::ModelParameters& model,
                                                              double VG, double VDD, double RD);

struct BiasResults {
    BiasRegion region = BiasRegion::cut_off;
    double ID_mA = 0.0;
    double VDsat = 0.0;  // VG - VT
    double gm_mS = 0.0;
    double gds_uS = 0.0;
    std::optional<double> ro_kilohm;   // 1000 / gds_uS; none where gds is 0
    std::optional<double> gm_over_ID;  // gm_mS / ID_mA, in 1/V; none where ID is 0
    std::optional<double> gain;        // gm_mS * ro_kilohm; none where gds is 0
    // With a load line given with VDD > 0 and RD > 0: its halvings, and where it meets the curve
    // of VG, the last halving's mid.
    std::optional<std::array<Halving, load_line_halvings>> load_line;
    std::optional<LoadLinePoint> operating_point;
};

BiasResults bias_results(const model::ModelParameters& model, const BiasInputs& inputs);

// The drain current in mA: drain_current(VD, VG) * 1000, one rounded product as in the table.
double drain_current_mA(const model::ModelParameters& model, double VD, double VG);

// The transfer curve at the bias point's VD: ID and gm against VG in transfer_steps equal steps
// from VTransition to the family's highest gate voltage,
//   VG_k = VT + (k * ((highest - VT) / transfer_steps)).
inline constexpr int transfer_steps = 100;

struct TransferPoint {
    double VG = 0.0;
    double ID_mA = 0.0;
    double gm_mS = 0.0;
};

// The highest of the family's gate voltages: max(VT, VT + (NVGate * VGDelta)).
double highest_gate_voltage(const parameters::RunParameters& parameters);

std::vector<TransferPoint> transfer_curve(const parameters::RunParameters& parameters, double VD);

// Everything the Bias point sheet stores, computed once.
struct BiasSheetValues {
    BiasInputs inputs;
    BiasResults results;
    double highest_VG = 0.0;
    std::vector<TransferPoint> transfer;  // at inputs.VD
};

// The sheet's values, or nothing where a spreadsheet cannot hold one of them (it holds no
// infinity and no NaN) or where its formulas divide by a V_DS_Early of 0.
std::optional<BiasSheetValues> bias_sheet_values(const parameters::RunParameters& parameters,
                                                 const BiasInputs& inputs);

}  // namespace mosfet::sheet
