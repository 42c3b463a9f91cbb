#include "table/sweep_passes.hpp"

namespace mosfet::table {
namespace {

void add_row(PassSpan& pass, double VD) {
    if (pass.rows == 0) {
        pass.first = VD;
    }
    pass.last = VD;
    ++pass.rows;
}

}  // namespace

SweepPasses sweep_passes(const TablePlan& plan) {
    SweepPasses passes;
    SweepCursor cursor(plan.sweep, plan.VDDelta, plan.VDmax);
    // The first row is the triode pass's VD = 0; after it, the triode pass's rows lie below Vsat
    // and the saturation pass's are not below it.
    for (double VD = 0.0; cursor.next(VD);) {
        const bool triode = passes.triode.rows == 0 || plan.sweep.Vsat > VD;
        add_row(triode && passes.saturation.rows == 0 ? passes.triode : passes.saturation, VD);
    }
    return passes;
}

}  // namespace mosfet::table
