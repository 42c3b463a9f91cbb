// ngspice runs the deck mosfet-vi --spice prints, as it stands, and its drain currents are the
// table's at every point of the table. Skipped when ngspice is not installed (tools/install-deps
// --tests installs it).

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_expectations.hpp"
#include "support/tool_runner.hpp"

namespace mosfet::e2e {
namespace {

bool ngspice_installed() {
    return std::system("command -v ngspice > /dev/null 2>&1") == 0;
}

double number(const std::string& text) {
    double value = std::nan("");
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(error == std::errc{} && end == text.data() + text.size()) << '"' << text << '"';
    return value;
}

std::vector<std::string> split(const std::string& line, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(line);
    while (std::getline(stream, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

// One simulated point: drain voltage, gate voltage, drain current (amperes).
struct Point {
    double VD = 0.0;
    double VG = 0.0;
    double ID = 0.0;
};

// The points of each dc run as ngspice -b prints them: "index<TAB>v-sweep<TAB>v(g)<TAB>id<TAB>",
// the index starting at 0 for each run.
std::vector<std::vector<Point>> simulated_runs(const std::string& output) {
    std::vector<std::vector<Point>> runs;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> cells = split(line, '\t');
        if (cells.size() != 4 || cells[0].empty() ||
            cells[0].find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        if (cells[0] == "0") {
            runs.emplace_back();
        }
        runs.back().push_back({number(cells[1]), number(cells[2]), number(cells[3])});
    }
    return runs;
}

// A table number and a simulated one agree when the simulated one rounds to the table's six
// significant digits: within half a unit of the sixth digit, and a trace for the last bits of
// the two computations. The table's zeros are exact (VD = 0, or VG at or below VTransition):
// there the deck's junctions carry no current (IS = 0, GMIN = 0), so the simulated current must
// be below 1e-12 mA. SPICE's defaults would give some 1e-8 mA there (the drain junction's
// GMIN of 1e-12 S at 20 V), far beyond it.
bool agrees(double table, double simulated) {
    if (table == 0.0) {
        return std::fabs(simulated) <= 1e-12;
    }
    const double magnitude = std::max(std::fabs(table), std::fabs(simulated));
    const double unit = std::pow(10.0, std::floor(std::log10(magnitude)) - 5.0);
    return std::fabs(simulated - table) <= unit / 2.0 + std::fabs(table) * 1e-12;
}

struct Family {
    const char* name;
    std::vector<std::string> fields;  // the seven values as typed
};

void expect_simulation_gives_the_table(const Family& family) {
    ScratchFolder folder;
    folder.write(parameter_file, parameter_file_with(family.fields));
    RunOptions spice;
    spice.arguments = {"--spice"};
    const ToolRun deck = run_tool(folder, spice);
    ASSERT_EQ(deck.exit_status, 0) << deck.err;
    ASSERT_EQ(folder.names(), std::vector<std::string>{parameter_file});
    folder.write("deck.cir", deck.out);
    const std::vector<std::string> table = table_of_successful_run(folder);

    // ngspice reads no start-up file of the user's (HOME is the scratch folder) and writes no
    // file larger than the tests' bound.
    const std::string command = "cd '" + folder.path().string() + "' && HOME=. && ulimit -f " +
                                std::to_string(file_size_bound / 1024) +
                                " && timeout 60 ngspice -b deck.cir > out.txt 2> err.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << folder.read("err.txt");
    const std::vector<std::vector<Point>> runs = simulated_runs(folder.read("out.txt"));

    // The table: a header, the rows, and the empty text after the last CR LF.
    const std::size_t curves = split(table.front(), ',').size() - 2;
    const std::size_t rows = table.size() - 2;
    ASSERT_GE(runs.size(), 1U);
    ASSERT_LE(runs.size(), 2U);
    std::size_t simulated_rows = 0;
    for (const std::vector<Point>& run : runs) {
        ASSERT_EQ(run.size() % curves, 0U);
        simulated_rows += run.size() / curves;
    }
    ASSERT_EQ(simulated_rows, rows) << "every row of the table, and no other, simulated";

    const double VTransition = number(family.fields[0]);
    const double VGDelta = number(family.fields[3]);
    std::size_t row = 0;
    for (const std::vector<Point>& run : runs) {
        const std::size_t run_rows = run.size() / curves;
        for (std::size_t r = 0; r < run_rows; ++r, ++row) {
            const std::vector<std::string> cells = split(table[row + 1], ',');
            ASSERT_EQ(cells.size(), curves + 2);
            for (std::size_t i = 0; i < curves; ++i) {
                // ngspice's outer loop is the gate voltage, its inner the drain voltage.
                const Point& point = run[i * run_rows + r];
                SCOPED_TRACE("row " + std::to_string(row) + " (" + cells[0] + " V), curve " +
                             std::to_string(i));
                EXPECT_TRUE(agrees(number(cells[0]), point.VD)) << point.VD;
                EXPECT_NEAR(point.VG, VTransition + static_cast<double>(i) * VGDelta, 1e-12);
                EXPECT_TRUE(agrees(number(cells[i + 2]), point.ID * 1000.0))
                    << cells[i + 2] << " mA in the table, " << point.ID * 1000.0 << " mA simulated";
            }
        }
    }
}

TEST(Ngspice, SimulatesEveryPointOfTheTable) {
    if (!ngspice_installed()) {
        GTEST_SKIP() << "ngspice is not installed (tools/install-deps --tests installs it)";
    }
    const Family families[] = {
        {"defaults", default_fields},
        {"negative gate voltages", {"-1.5", "50.0", "0.002", "0.75", "5", "0.5", "6.0"}},
        {"triode pass only", {"1.0", "80.0", "0.0005", "0.5", "8", "0.25", "2.5"}},
        {"steps that do not divide", {"0.7", "12.5", "0.05", "0.37", "5", "0.13", "7.3"}},
        {"falling gate voltages", {"1.0", "100.0", "0.001", "-0.5", "3", "0.5", "5.0"}},
        {"negative Early voltage", {"0.0", "-60.0", "0.01", "1.0", "2", "0.25", "3.0"}},
        {"one curve", {"2.0", "100.0", "0.0008", "1.0", "0", "1.0", "5.0"}},
    };
    for (const Family& family : families) {
        SCOPED_TRACE(family.name);
        expect_simulation_gives_the_table(family);
    }
}

}  // namespace
}  // namespace mosfet::e2e
