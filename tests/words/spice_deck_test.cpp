/*
 * Tests for the SPICE words: the circuit deck built from run parameters and a planned table, its
 * .model line, and the refusals given when the values cannot go into a deck. Each case starts from
 * the defaults and changes a few fields. The table is planned as a run plans it, and spice_refusal
 * is checked on that plan before spice_deck is called. Helpers pick deck lines by their start and
 * read .model values back as doubles, so exact values can be compared.
 */
#include "words/spice_deck.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "parameters/parameter_table.hpp"
#include "support/joined_lines.hpp"
#include "support/run_expectations.hpp"

namespace mosfet::words {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
// Used both as parameter values and as the starting value in model_value, where a failed parse
// leaves NaN, which equals nothing.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Gives the defaults with only the fields that `change` sets altered, so each case differs from
// the defaults in just the values it names.
parameters::RunParameters with(const std::function<void(parameters::RunParameters&)>& change) {
    parameters::RunParameters p = parameters::default_parameters();
    change(p);
    return p;
}

table::PlannedTable planned(const parameters::RunParameters& p) {
    return table::plan_table(parameters::model_parameters(p), parameters::sweep_parameters(p));
}

// The expectation makes sure any refusal seen comes from the SPICE check and not from the table
// plan itself. spice_refusal is still called if the plan refused.
std::optional<SpiceRefusal> refusal_of(const parameters::RunParameters& p) {
    const table::PlannedTable plan = planned(p);
    EXPECT_FALSE(plan.refusal) << "the run itself refuses this sweep";
    return spice_refusal(p, plan.plan);
}

// The lines of the deck that start with `start`.
std::vector<std::string> lines_starting(const std::vector<std::string>& lines,
                                        const std::string& start) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (line.starts_with(start)) {
            found.push_back(line);
        }
    }
    return found;
}

// The value of `name=` in a .model line, read back as a binary64.
double model_value(const std::string& line, const std::string& name) {
    // The leading blank and the trailing '=' keep a name from matching the tail of a longer name.
    const std::size_t at = line.find(" " + name + "=");
    EXPECT_NE(at, std::string::npos) << line;
    // The offset of 2 skips the blank and the '=' around the name.
    const char* first = line.data() + at + name.size() + 2;
    double value = nan;
    // from_chars rounds the text to the nearest double and leaves `value` untouched on failure. An
    // exact match therefore shows the line printed enough digits to round-trip.
    std::from_chars(first, line.data() + line.size(), value);
    return value;
}

TEST(SpiceDeck, OfTheDefaultsIsTheReferenceDeck) {
    const parameters::RunParameters p = parameters::default_parameters();
    const table::PlannedTable plan = planned(p);
    // The deck is compared with CRLF line endings, as the reference file holds it.
    ASSERT_FALSE(spice_refusal(p, plan.plan));
    EXPECT_EQ(joined_lines(spice_deck(p, plan.plan), "\r\n"),
              e2e::reference_file("default_spice_deck.cir"));
}

// One dc run per pass that has rows, each stop half a step past the pass's last voltage, each
// step the table's own; the gate from VTransition by VGDelta, either way.
TEST(SpiceDeck, SweepsEachPassOverEveryGateVoltage) {
    struct Case {
        const char* name;
        parameters::RunParameters parameters;
        std::vector<std::string> runs;
    };
    // The gate runs from VTransition to its last voltage plus half a VGDelta: with the defaults 2,
    // 1 and 6, that is 2 to 8 with a stop of 8.5. The triode pass steps by VGDelta/10, so the
    // falling case steps by -0.05 and stops at -0.025, half a step past its only voltage, 0. The
    // saturation pass steps by VDDelta and stops half a step past VDmax, so the defaults give
    // 20.5. The long stops such as 6.0499999999999945 come from the table's own voltages, not from
    // rounded numbers.
    const Case cases[] = {
        {"defaults",
         parameters::default_parameters(),
         {"dc VD 0 6.0499999999999945 0.1 VG 2 8.5 1", "dc VD 6 20.5 1 VG 2 8.5 1"}},
        {"triode pass only",
         with([](auto& p) { p.VDmax = 3.0; }),
         {"dc VD 0 6.0499999999999945 0.1 VG 2 8.5 1"}},
        {"negative gate voltages",
         with([](auto& p) {
             p.VTransition = -1.5;
             p.VGDelta = 0.75;
             p.NVGate = 4;
             p.VDDelta = 0.5;
             p.VDmax = 4.0;
         }),
         {"dc VD 0 2.9625000000000017 0.075 VG -1.5 1.875 0.75",
          "dc VD 3 4.25 0.5 VG -1.5 1.875 0.75"}},
        {"falling gate voltages",
         with([](auto& p) {
             p.VGDelta = -0.5;
             p.NVGate = 3;
             p.VDmax = 2.0;
         }),
         {"dc VD 0 -0.025 -0.05 VG 2 0.25 -0.5", "dc VD 1 2.5 1 VG 2 0.25 -0.5"}},
        {"one curve",
         with([](auto& p) {
             p.NVGate = 0;
             p.VDmax = 2.0;
         }),
         {"dc VD 0 0.05 0.1 VG 2 2.5 1", "dc VD 1 2.5 1 VG 2 2.5 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const table::PlannedTable plan = planned(c.parameters);
        ASSERT_FALSE(plan.refusal);
        ASSERT_FALSE(spice_refusal(c.parameters, plan.plan));
        const std::vector<std::string> deck = spice_deck(c.parameters, plan.plan);
        // Each pass brings one print line. The deck has exactly one .model line, identical to
        // spice_model_line of the plan's model, and it ends with .end.
        EXPECT_EQ(lines_starting(deck, "dc "), c.runs);
        EXPECT_EQ(lines_starting(deck, "print ").size(), c.runs.size());
        EXPECT_EQ(lines_starting(deck, ".model "),
                  std::vector{spice_model_line(plan.plan.sweep.model)});
        EXPECT_EQ(deck.back(), ".end");
    }
}

// KP is 2K and LAMBDA 1/V_DS_Early to the last bit, whatever digits K takes.
TEST(SpiceModelLine, HoldsTheExactValues) {
    // A default-built model gives VTO=2, KP=0.0016 and LAMBDA=0.01, that is 2*0.0008 and 1/100.
    EXPECT_EQ(spice_model_line({}),
              ".model mosfet_vi NMOS (LEVEL=1 VTO=2 KP=0.0016 LAMBDA=0.01 GAMMA=0 IS=0)");
    // The cases use extreme magnitudes, negative values and the non-round double
    // 0.7000000000000001. Each value must read back bit for bit, so no digits may be lost in
    // printing.
    const model::ModelParameters models[] = {
        {0.1, -1.5, 3.0},
        {0.7000000000000001, 0.3, 12.5},
        {3e-15, 1e-300, -40.0},
        {1e307, 2.5e-7, 1e300},
    };
    for (const model::ModelParameters& m : models) {
        const std::string line = spice_model_line(m);
        SCOPED_TRACE(line);
        // Checked first so that only values the line can carry are compared.
        ASSERT_FALSE(spice_model_refusal(m));
        EXPECT_EQ(model_value(line, "VTO"), m.VTransition);
        EXPECT_EQ(model_value(line, "KP"), 2.0 * m.K_conductance_parameter);
        EXPECT_EQ(model_value(line, "LAMBDA"), 1.0 / m.V_DS_Early);
    }
}

// Each refusal names the parameter, its value and what to change, in one line.
TEST(SpiceRefusal, NamesTheParameterToChange) {
    struct Case {
        const char* name;
        parameters::RunParameters parameters;
        SpiceRefusalCause cause;
        std::string line;
    };
    const std::string file = " of MOSFET_input_data.txt)";
    // Two cases need care. -1e-310 is not 0, but 1/-1e-310 overflows to -inf, so that message asks
    // for a value further from 0. A K of 1e308 is finite, but 2*K goes past the largest double and
    // becomes inf.
    const Case cases[] = {
        {"no Early voltage", with([](auto& p) { p.V_DS_Early = 0.0; }),
         SpiceRefusalCause::infinite_LAMBDA,
         "V_DS_Early is 0 V: SPICE's LAMBDA is 1/V_DS_Early, which has no finite value; give "
         "V_DS_Early (line 3" +
             file + " a value that is not 0"},
        {"an Early voltage near 0", with([](auto& p) { p.V_DS_Early = -1e-310; }),
         SpiceRefusalCause::infinite_LAMBDA,
         "V_DS_Early is -1e-310 V: SPICE's LAMBDA is 1/V_DS_Early, which has no finite value; "
         "give V_DS_Early (line 3" +
             file + " a value further from 0"},
        {"K of 0", with([](auto& p) { p.K_conductance_parameter = 0.0; }),
         SpiceRefusalCause::nonpositive_K,
         "K_conductance_parameter is 0 A/V^2: SPICE's KP is 2*K and must be positive; give "
         "K_conductance_parameter (line 4" +
             file + " a positive value"},
        {"negative K", with([](auto& p) { p.K_conductance_parameter = -0.0008; }),
         SpiceRefusalCause::nonpositive_K,
         "K_conductance_parameter is -8e-04 A/V^2: SPICE's KP is 2*K and must be positive; give "
         "K_conductance_parameter (line 4" +
             file + " a positive value"},
        {"K whose double overflows", with([](auto& p) { p.K_conductance_parameter = 1e308; }),
         SpiceRefusalCause::infinite_KP,
         "K_conductance_parameter is 1e+308 A/V^2: SPICE's KP, 2*K, has no finite value; give "
         "K_conductance_parameter (line 4" +
             file + " a smaller value"},
        {"infinite threshold", with([](auto& p) { p.VTransition = inf; }),
         SpiceRefusalCause::not_finite,
         "VTransition is inf V: a SPICE deck holds finite numbers only; give VTransition (line 2" +
             file + " a finite value"},
        {"K not a number", with([](auto& p) { p.K_conductance_parameter = nan; }),
         SpiceRefusalCause::not_finite,
         "K_conductance_parameter is nan A/V^2: a SPICE deck holds finite numbers only; give "
         "K_conductance_parameter (line 4" +
             file + " a finite value"},
        {"no curves", with([](auto& p) { p.NVGate = -1; }), SpiceRefusalCause::no_curves,
         "NVGate is -1: the table has no curves to simulate; give NVGate (line 6" + file +
             " a value of 0 or more"},
        {"no gate step", with([](auto& p) { p.VGDelta = 0.0; }), SpiceRefusalCause::zero_gate_step,
         "VGDelta is 0 V: every curve lies at VTransition, and a SPICE sweep needs a step; give "
         "VGDelta (line 5" +
             file + " a value that is not 0"},
        {"gate step typed without its point", with([](auto& p) {
             // 1e-15 is what "1" reads as when typed without its point, since the digits take 15
             // implied decimals. The deck would then step by 1e-16, below the 1e-9 floor, so the
             // message asks for 1e-8, which is ten times the floor.
             p.VGDelta = 1e-15;
             p.VDDelta = 1e-15;
             p.VDmax = 2e-14;
         }),
         SpiceRefusalCause::fine_step,
         "VGDelta is 1e-15 V: too small a step for a SPICE sweep (the deck steps by VGDelta/10 "
         "and VDDelta, each at least 1e-9 V); give VGDelta (line 5" +
             file + " a value of at least 1e-8 V in size"},
        {"fine drain step", with([](auto& p) {
             p.NVGate = 0;
             p.VDDelta = 1e-10;
             p.VDmax = 1e-9;
         }),
         SpiceRefusalCause::fine_step,
         "VDDelta is 1e-10 V: too small a step for a SPICE sweep (the deck steps by VGDelta/10 "
         "and VDDelta, each at least 1e-9 V); give VDDelta (line 7" +
             file + " a value of at least 1e-9 V"},
        {"high threshold", with([](auto& p) { p.VTransition = 2e6; }),
         SpiceRefusalCause::high_voltage,
         "VTransition is 2e+06 V: the deck's sweeps keep within 1e6 V of 0; give VTransition "
         "(line 2" +
             file + " a value of at most 1e6 V in size"},
        {"high last gate voltage", with([](auto& p) {
             // With the default VTransition of 2, the last gate voltage is 2+2*1e6 = 2000002 V,
             // past the 1e6 V bound, while VDmax of 1e5 stays within it.
             p.VGDelta = 1e6;
             p.NVGate = 2;
             p.VDDelta = 1e5;
             p.VDmax = 1e5;
         }),
         SpiceRefusalCause::high_gate_voltage,
         "the last gate voltage, VTransition + NVGate*VGDelta, is 2000002 V: the deck's sweeps "
         "keep within 1e6 V of 0; make NVGate (line 6" +
             file + " or VGDelta (line 5" + file + " smaller"},
        {"high saturation pass", with([](auto& p) { p.VDmax = 2e6; }),
         SpiceRefusalCause::high_voltage,
         "VDmax is 2e+06 V: the deck's sweeps keep within 1e6 V of 0; give VDmax (line 8" + file +
             " a value of at most 1e6 V in size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<SpiceRefusal> refusal = refusal_of(c.parameters);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->cause, c.cause);
        // Every refusal line carries the same "mosfet-vi --spice: " prefix.
        EXPECT_EQ(spice_refusal_line(*refusal), "mosfet-vi --spice: " + c.line);
    }
}

// What SPICE takes: a negative Early voltage or gate step, a threshold below 0, a VDmax beyond
// the reach of a deck without a saturation pass.
TEST(SpiceRefusal, AcceptsFamiliesSpiceCanSimulate) {
    // A negative V_DS_Early gives a negative LAMBDA and is accepted. VGDelta 1e-8 makes the triode
    // step 1e-9, exactly the floor, so the floor itself passes. A VDmax below 0 is accepted when
    // NVGate is 0.
    const parameters::RunParameters accepted[] = {
        parameters::default_parameters(),
        with([](auto& p) { p.V_DS_Early = -50.0; }),
        with([](auto& p) { p.VGDelta = -0.5; }),
        with([](auto& p) { p.VTransition = -1.5; }),
        with([](auto& p) {
            p.NVGate = 0;
            p.VDmax = -3.0;
        }),
        with([](auto& p) { p.VGDelta = 1e-8; }),
    };
    for (const parameters::RunParameters& p : accepted) {
        EXPECT_FALSE(refusal_of(p));
    }
}

}  // namespace
}  // namespace mosfet::words
