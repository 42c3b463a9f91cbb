#include "companions/table_check.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/curve_table.hpp"
#include "table/table_plan.hpp"

namespace mosfet::companions {
namespace {

// The lines a run writes with these parameters, without their line breaks.
std::vector<std::string> table_lines(const parameters::RunParameters& p) {
    const table::PlannedTable planned =
        table::plan_table(parameters::model_parameters(p), parameters::sweep_parameters(p));
    std::vector<std::string> lines = {table::header_line(planned.plan.sweep)};
    table::run_sweep(planned.plan.sweep, p.VDDelta, p.VDmax, [&](const table::TableRow& row) {
        lines.push_back(table::row_line(planned.plan.sweep, row));
    });
    return lines;
}

std::optional<std::int64_t> first_difference(const parameters::RunParameters& p,
                                             const std::vector<std::string>& lines) {
    TableCheck check(p);
    for (const std::string& line : lines) {
        check.compare(line);
    }
    check.end();
    return check.first_difference();
}

TEST(TableCheck, TheTableOfTheParametersIsTheirs) {
    const parameters::RunParameters defaults = parameters::default_parameters();
    EXPECT_EQ(first_difference(defaults, table_lines(defaults)), std::nullopt);
}

TEST(TableCheck, NamesTheFirstLineThatDiffersFromWhatARunWrites) {
    const parameters::RunParameters defaults = parameters::default_parameters();
    const std::vector<std::string> lines = table_lines(defaults);
    parameters::RunParameters other = defaults;

    // K changes every current but the header and the row at 0 V.
    other.K_conductance_parameter = 0.002;
    EXPECT_EQ(first_difference(other, lines), 3);
    // V_DS_Early: the rows from 0.1 V on.
    other = defaults;
    other.V_DS_Early = 10.0;
    EXPECT_EQ(first_difference(other, lines), 3);
    // A gate voltage: the header.
    other = defaults;
    other.VTransition = 0.7;
    EXPECT_EQ(first_difference(other, lines), 1);
    // A larger VDmax: the table ends early, the run's would go on.
    other = defaults;
    other.VDmax = 21.0;
    EXPECT_EQ(first_difference(other, lines), 78);
    // A smaller VDmax: the table goes on past the run's last line.
    other = defaults;
    other.VDmax = 19.0;
    EXPECT_EQ(first_difference(other, lines), 77);
    // A sweep the guard refuses writes no table at all.
    other = defaults;
    other.VDDelta = 0.0;
    EXPECT_EQ(first_difference(other, lines), 1);
    // Nothing at all.
    EXPECT_EQ(first_difference(defaults, {}), 1);
}

TEST(TableCheck, ALineChangedInTheMiddleIsFound) {
    const parameters::RunParameters defaults = parameters::default_parameters();
    std::vector<std::string> lines = table_lines(defaults);
    lines[40].back() = lines[40].back() == '1' ? '2' : '1';
    EXPECT_EQ(first_difference(defaults, lines), 41);
}

}  // namespace
}  // namespace mosfet::companions
