/*
 * Computes with the device model the value each formula of the Bias point sheet stores as its
 * result. bias_results classifies the region, evaluates ID, gm and gds, derives ro, gm/ID and gain
 * where they exist, and, when a load line is given, finds the operating point by halving.
 * transfer_curve samples ID and gm from VT up to highest_gate_voltage. bias_sheet_values gathers
 * all of it and returns nothing when any value is not finite or V_DS_Early is 0.
 */
#include "sheet/bias_point.hpp"

#include <algorithm>
#include <cmath>

#include "table/sweep.hpp"

namespace mosfet::sheet {

BiasInputs default_bias(const parameters::RunParameters& parameters, double last_VD) {
    const table::SweepPlan sweep = table::plan_sweep(parameters::model_parameters(parameters),
                                                     parameters.VGDelta, parameters.NVGate);
    // Integer division rounds down and a negative NVGate counts as 0: NVGate 10 picks curve 5,
    // NVGate 7 picks curve 3.
    const std::int64_t middle = std::max<std::int64_t>(parameters.NVGate, 0) / 2;
    return {table::gate_voltage(sweep, middle), last_VD / 2.0, std::nullopt, std::nullopt};
}

double drain_current_mA(const model::ModelParameters& model, double VD, double VG) {
    return model::drain_current(model, VD, VG) * 1000.0;
}

std::array<Halving, load_line_halvings> load_line_halvings_of(const model::ModelParameters& model,
                                                              double VG, double VDD, double RD) {
    std::array<Halving, load_line_halvings> halvings;
    double lo = 0.0;
    double hi = VDD;
    for (Halving& h : halvings) {
        h.lo = lo;
        h.hi = hi;
        h.mid = (lo + hi) / 2.0;
        // g is in mA: the curve's current minus the load line's (VDD - mid) / RD, with RD in
        // kilohm.
        h.g = drain_current_mA(model, h.mid, VG) - ((VDD - h.mid) / RD);
        // A negative g puts the crossing above mid, so lo moves up: with VDD 10 the first mid is
        // 5, and g(5) < 0 leaves [5, 10], whose mid is 7.5.
        if (h.g < 0.0) {
            lo = h.mid;
        } else {
            hi = h.mid;
        }
    }
    return halvings;
}

namespace {

BiasRegion region_of(const model::ModelParameters& model, double VD, double VG) {
    // Tested in the same order as region_formula, so VD <= 0 wins over cut-off.
    if (0.0 >= VD) {
        return BiasRegion::no_drain_voltage;
    }
    if (model.VTransition >= VG) {
        return BiasRegion::cut_off;
    }
    // VG - VT equal to VD counts as triode, matching the formula's Vov >= VD.
    return VG - model.VTransition >= VD ? BiasRegion::triode : BiasRegion::saturation;
}

}  // namespace

BiasResults bias_results(const model::ModelParameters& model, const BiasInputs& in) {
    BiasResults r;
    r.region = region_of(model, in.VD, in.VG);
    r.ID_mA = drain_current_mA(model, in.VD, in.VG);
    // Left unclamped, so VG below VT gives a negative VDsat.
    r.VDsat = in.VG - model.VTransition;
    r.gm_mS = model::transconductance(model, in.VD, in.VG) * 1000.0;
    r.gds_uS = model::output_conductance(model, in.VD, in.VG) * 1000000.0;
    // These are exact comparisons with 0, as the sheet's IF(gds=0,...) makes. For example, gds 20
    // uS gives ro 50 kilohm, and mS times kilohm leaves the gain without a unit.
    if (r.gds_uS != 0.0) {
        r.ro_kilohm = 1000.0 / r.gds_uS;
        r.gain = r.gm_mS * *r.ro_kilohm;
    }
    if (r.ID_mA != 0.0) {
        r.gm_over_ID = r.gm_mS / r.ID_mA;
    }
    // Both must be present and above 0; otherwise load_line and operating_point stay empty, and
    // the sheet's load-line-given flag is stored as 0.
    if (in.VDD && in.RD && *in.VDD > 0.0 && *in.RD > 0.0) {
        r.load_line = load_line_halvings_of(model, in.VG, *in.VDD, *in.RD);
        const double VD = r.load_line->back().mid;
        // The operating current is recomputed at the last mid rather than taken from g.
        r.operating_point = LoadLinePoint{VD, drain_current_mA(model, VD, in.VG)};
    }
    return r;
}

double highest_gate_voltage(const parameters::RunParameters& p) {
    // A negative NVGate * VGDelta leaves VT: VT 2, NVGate 10 and VGDelta 0.5 give 7, while VGDelta
    // -0.5 gives 2.
    return std::max(p.VTransition, p.VTransition + (static_cast<double>(p.NVGate) * p.VGDelta));
}

std::vector<TransferPoint> transfer_curve(const parameters::RunParameters& p, double VD) {
    const model::ModelParameters model = parameters::model_parameters(p);
    // When highest equals VT the step is 0 and every point sits at VT.
    const double step = (highest_gate_voltage(p) - p.VTransition) / transfer_steps;
    std::vector<TransferPoint> points;
    points.reserve(transfer_steps + 1);
    for (int k = 0; k <= transfer_steps; ++k) {
        // Each VG is VT + k * step rather than a running sum, the grouping of the sheet's transfer
        // column, so both round alike.
        const double VG = p.VTransition + (static_cast<double>(k) * step);
        points.push_back(
            {VG, drain_current_mA(model, VD, VG), model::transconductance(model, VD, VG) * 1000.0});
    }
    return points;
}

namespace {

bool finite(double x) {
    return std::isfinite(x);
}

bool finite(std::optional<double> x) {
    // An absent value counts as finite.
    return !x || std::isfinite(*x);
}

bool finite(const BiasResults& r) {
    const bool load_line_finite =
        !r.load_line || std::all_of(r.load_line->begin(), r.load_line->end(), [](const Halving& h) {
            return finite(h.lo) && finite(h.hi) && finite(h.mid) && finite(h.g);
        });
    return finite(r.ID_mA) && finite(r.VDsat) && finite(r.gm_mS) && finite(r.gds_uS) &&
           finite(r.ro_kilohm) && finite(r.gm_over_ID) && finite(r.gain) && load_line_finite &&
           (!r.operating_point ||
            (finite(r.operating_point->VD) && finite(r.operating_point->ID_mA)));
}

}  // namespace

std::optional<BiasSheetValues> bias_sheet_values(const parameters::RunParameters& p,
                                                 const BiasInputs& in) {
    BiasSheetValues v{in, bias_results(parameters::model_parameters(p), in),
                      highest_gate_voltage(p), transfer_curve(p, in.VD)};
    const double numbers[] = {p.VTransition, p.V_DS_Early, p.K_conductance_parameter,
                              p.VGDelta,     in.VG,        in.VD,
                              v.highest_VG};
    const bool all_finite =
        std::all_of(std::begin(numbers), std::end(numbers), [](double x) { return finite(x); }) &&
        finite(in.VDD) && finite(in.RD) && finite(v.results) &&
        std::all_of(v.transfer.begin(), v.transfer.end(), [](const TransferPoint& t) {
            return finite(t.VG) && finite(t.ID_mA) && finite(t.gm_mS);
        });
    // V_DS_Early 0 is refused even when every value is finite, since the sheet's formulas divide
    // by it.
    if (!all_finite || p.V_DS_Early == 0.0) {
        return std::nullopt;
    }
    return v;
}

}  // namespace mosfet::sheet
