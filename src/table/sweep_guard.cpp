#include "table/sweep_guard.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mosfet::table {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

struct PassSize {
    bool ends = true;
    double steps = 0.0;
    double rows = 0.0;
    RefusalCause cause = RefusalCause::large_table;  // when it never ends or takes too long
};

PassSize endless(RefusalCause cause) {
    return {false, 0.0, 0.0, cause};
}

// Where the binade [B, 2B) that holds x > 0 ends: 2B, reached from x without rounding.
double binade_end_room(double x) {
    int e = 0;
    static_cast<void>(std::frexp(x, &e));  // x = f * 2^e, 0.5 <= f < 1
    const double B = std::ldexp(1.0, e - 1);
    // x - B and B - (x - B) are exact: both lie in [0, B] on the grid of the binade. Written
    // this way because 2B itself overflows in the highest binade.
    return B - (x - B);
}

bool same_binade(double a, double b) {
    int ea = 0;
    int eb = 0;
    static_cast<void>(std::frexp(a, &ea));
    static_cast<void>(std::frexp(b, &eb));
    return ea == eb;
}

// The number of additions x <- d + x from x = 0.0 until x >= T, exactly, for d > 0 (T may be
// +-inf), or nothing when x stops rising below T.
//
// It walks the binades x passes through, not the additions. Inside a binade [B, 2B) every x is a
// multiple of u = ulp(B), and d + x rounds to x + D, D the multiple of u nearest to d, as long as
// the sum stays below 2B. When d lies exactly halfway between two multiples, the tie goes to the
// even multiple, so after one addition inside the binade x / u is even and the increment is the
// same from then on. So once two additions inside the binade are done, the third and later ones
// add one constant increment, and the additions up to near the binade's end or T are counted by a
// division and made as one exact multiplication and addition. The last few before the binade ends
// or T is reached are made one by one. x stops rising within about 54 binades of d (an increment
// below u / 2 rounds away), so the walk is a few hundred operations at most.
std::optional<std::uint64_t> additions_until(double d, double T) {
    double x = 0.0;
    std::uint64_t additions = 0;
    int additions_in_binade = 0;
    for (;;) {
        const double before = x;
        x = d + x;
        ++additions;
        if (x >= T) {
            return additions;
        }
        if (x == before) {
            return std::nullopt;
        }
        if (before == 0.0 || !same_binade(before, x)) {
            additions_in_binade = 0;
            continue;
        }
        if (++additions_in_binade < 2) {
            continue;
        }
        const double increment = x - before;  // exact: both lie in the same binade
        // Two additions short of the binade's end and of T, so that no skipped sum reaches 2B.
        const double room = std::min(binade_end_room(x), T - x);
        const double skipped = std::floor(room / increment) - 2.0;
        if (skipped >= 1.0) {
            // skipped * increment < 2B - x is a multiple of u: the product and sum are exact.
            x = x + skipped * increment;
            additions += static_cast<std::uint64_t>(skipped);
        }
    }
}

// Rows at VD = 0, t, t + t, ... while Vsat > VD (t = VGDelta / 10.0): one step per row.
PassSize triode_pass(const SweepPlan& plan) {
    const double t = plan.triode_step;
    if (!(plan.Vsat > t)) {
        return {true, 1.0, 1.0, RefusalCause::long_triode_pass};
    }
    // Vsat > t. A t at or below zero never rises: it is negative with VGDelta, which then gives
    // Vsat > t only for NVGate <= 0, or a positive VGDelta / 10.0 rounded to zero.
    if (!(t > 0.0)) {
        return endless(plan.VGDelta < 0.0 ? RefusalCause::negative_gate_step
                                          : RefusalCause::vanishing_gate_step);
    }
    // Vsat / t is about 10 NVGate, far below 2^53, unless Vsat overflowed.
    const RefusalCause cause =
        std::isinf(plan.Vsat) ? RefusalCause::overflowing_Vsat : RefusalCause::long_triode_pass;
    const std::optional<std::uint64_t> steps = additions_until(t, plan.Vsat);
    if (!steps) {
        return endless(cause);
    }
    const auto count = static_cast<double>(*steps);
    return {true, count, count, cause};
}

// VD = VDDelta, VDDelta + VDDelta, ... until neither Vsat > VD nor VDmax >= VD; a row for each
// VD on the way that is not below Vsat.
PassSize saturation_pass(const SweepPlan& plan, double VDDelta, double VDmax) {
    const double Vsat = plan.Vsat;
    const auto ends_at = [&](double VD) { return !(Vsat > VD) && !(VDmax >= VD); };
    // 0.0 is added as the pass adds it: -0.0 becomes 0.0.
    if (ends_at(VDDelta + 0.0)) {
        return {true, 1.0, 0.0, RefusalCause::small_drain_step_for_VDmax};
    }
    // VDDelta is not NaN here. The end condition holds for every VD above one where it holds,
    // so a VD that never rises never reaches it.
    if (!(VDDelta > 0.0)) {
        return endless(RefusalCause::nonpositive_drain_step);
    }
    if (VDmax == inf) {
        return endless(RefusalCause::infinite_VDmax);
    }
    // VD rises; the pass ends at the first VD >= Vsat and > VDmax, a NaN bound holding none
    // back. VDDelta < target, since the first VD did not end the pass.
    const double lowest = std::isnan(Vsat) ? -inf : Vsat;
    const double above_VDmax = std::isnan(VDmax) ? -inf : std::nextafter(VDmax, inf);
    RefusalCause cause = RefusalCause::small_drain_step_for_VDmax;
    if (lowest >= above_VDmax) {
        cause = Vsat != inf                ? RefusalCause::small_drain_step_for_Vsat
                : std::isinf(plan.VGDelta) ? RefusalCause::infinite_gate_step
                                           : RefusalCause::overflowing_Vsat;
    }
    // The rows are the VD from the first not below Vsat up to the last not above VDmax.
    const std::optional<std::uint64_t> first_row = additions_until(VDDelta, lowest);
    const std::optional<std::uint64_t> past_VDmax = additions_until(VDDelta, above_VDmax);
    if (!first_row || !past_VDmax) {
        return endless(cause);
    }
    const double steps = static_cast<double>(std::max(*first_row, *past_VDmax));
    const double rows =
        *past_VDmax > *first_row ? static_cast<double>(*past_VDmax - *first_row) : 0.0;
    return {true, steps, rows, cause};
}

struct Assessment {
    std::optional<SweepSize> size;  // nothing when a pass never ends
    std::optional<SweepRefusal> refusal;
};

Assessment assess(const SweepPlan& plan, double VDDelta, double VDmax) {
    const PassSize triode = triode_pass(plan);
    if (!triode.ends) {
        return {std::nullopt, SweepRefusal{triode.cause, RefusalConsequence::never_ends}};
    }
    const PassSize saturation = saturation_pass(plan, VDDelta, VDmax);
    if (!saturation.ends) {
        return {std::nullopt, SweepRefusal{saturation.cause, RefusalConsequence::never_ends}};
    }
    const SweepSize size{triode.steps + saturation.steps, triode.rows + saturation.rows};
    if (size.steps > max_sweep_steps) {
        const PassSize& longer = triode.steps >= saturation.steps ? triode : saturation;
        return {size, SweepRefusal{longer.cause, RefusalConsequence::too_many_steps}};
    }
    // Each row holds VD, the Bound column and one current per curve.
    const double numbers = size.rows * (static_cast<double>(plan.curve_count) + 2.0);
    if (numbers > max_table_numbers) {
        return {size,
                SweepRefusal{RefusalCause::large_table, RefusalConsequence::too_many_numbers}};
    }
    return {size, std::nullopt};
}

}  // namespace

std::optional<SweepSize> sweep_size(const SweepPlan& plan, double VDDelta, double VDmax) {
    return assess(plan, VDDelta, VDmax).size;
}

std::optional<SweepRefusal> sweep_refusal(const SweepPlan& plan, double VDDelta, double VDmax) {
    return assess(plan, VDDelta, VDmax).refusal;
}

}  // namespace mosfet::table
