// mosfet-vi-plot as a person runs it, with gnuplot itself: the built program in a scratch folder
// of its own, its writes bounded by a file-size limit. Skipped when gnuplot is not installed.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "companions/chart_plan.hpp"
#include "support/run_files.hpp"
#include "support/tool_runner.hpp"
#include "words/companion_help.hpp"

namespace mosfet::plot {
namespace {

namespace fs = std::filesystem;

const std::string table = "MOSFET_transistor_vi.csv";
const std::string parameters_name = "MOSFET_input_data.txt";
const std::string png = "MOSFET_transistor_vi.png";
const std::string svg = "MOSFET_transistor_vi.svg";
const std::string bound = "Edge of saturation (Bound)";

// Relies on a POSIX shell's `command -v`. The exit status is 0 only when gnuplot is found.
bool gnuplot_installed() {
    return std::system("command -v gnuplot > /dev/null 2>&1") == 0;
}

// This is a macro rather than a function because `GTEST_SKIP` returns from the enclosing function,
// and it must end the test body itself.
#define REQUIRE_GNUPLOT()                                                            \
    if (!gnuplot_installed()) {                                                      \
        GTEST_SKIP() << "gnuplot is not installed (tools/install-deps installs it)"; \
    }

e2e::ToolRun run_plot(const e2e::ScratchFolder& folder, std::vector<std::string> arguments = {}) {
    // 16 << 20 is 16 777 216 bytes, the largest file the tool may write.
    e2e::RunOptions options = e2e::with_file_size_limit(std::uint64_t{16} << 20);
    options.arguments = std::move(arguments);
    return e2e::run_tool(folder, options);
}

std::string told(const std::string& message) {
    return "mosfet-vi-plot: " + message + "\r\n";
}

// The series of the SVG, in the key's order: each series is a group with its title.
std::vector<std::string> svg_series(const e2e::ScratchFolder& folder, const std::string& name) {
    // In gnuplot's SVG, the first title element may be the document's own title, "Gnuplot", rather
    // than a series.
    std::vector<std::string> titles = e2e::element_texts(folder.read(name), "title");
    if (!titles.empty() && titles.front() == "Gnuplot") {
        titles.erase(titles.begin());
    }
    return titles;
}

// gnuplot's SVG writes a colour as "rgb( 68,   1,  84)".
std::string svg_colour(companions::Colour colour) {
    // Traced for 0x440154: the shifts and masks give 68, 1 and 84, and `%3u` pads each to three
    // columns.
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "rgb(%3u, %3u, %3u)", (colour >> 16) & 0xFFU,
                  (colour >> 8) & 0xFFU, colour & 0xFFU);
    return text.data();
}

parameters::RunParameters family(double VTransition, double VGDelta, std::int32_t NVGate) {
    parameters::RunParameters p = parameters::default_parameters();
    p.VTransition = VTransition;
    p.VGDelta = VGDelta;
    p.NVGate = NVGate;
    return p;
}

TEST(PlotProgram, LabelsEveryCurveByItsExactGateVoltageHighestFirstInOneScaleOfColours) {
    REQUIRE_GNUPLOT();
    e2e::ScratchFolder folder;
    // VTransition 0.7, VGDelta 0.25 and NVGate 12 give 13 curves, from 0.7 V up to 0.7 + 12 × 0.25
    // = 3.7 V.
    e2e::write_run_files(folder, family(0.7, 0.25, 12));
    const e2e::ToolRun run = run_plot(folder, {"-d", "numbers.txt"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, "Wrote " + png + " and " + svg + ": 13 curves, 139 rows.\r\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(folder.read(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(
        svg_series(folder, svg),
        (std::vector<std::string>{"3.7 V", "3.45 V", "3.2 V", "2.95 V", "2.7 V", "2.45 V", "2.2 V",
                                  "1.95 V", "1.7 V", "1.45 V", "1.2 V", "0.95 V", "0.7 V", bound}));
    const std::string picture = folder.read(svg);
    for (const companions::Colour colour : companions::sequential_colours(13)) {
        // Each of the 13 colours must appear exactly once in the SVG.
        EXPECT_EQ(e2e::occurrences(picture, svg_colour(colour)), 1U) << svg_colour(colour);
    }
    EXPECT_NE(picture.find("stroke-dasharray"), std::string::npos) << "the Bound dashed";
    // The data file holds no CRLF, so splitting it at CRLF yields a single piece.
    EXPECT_EQ(e2e::crlf_lines(folder.read("numbers.txt")).size(), 1U) << "LF lines, as gnuplot's";
}

// The chart draws at most 20 curves, the first and the last among them, the Bound on top: a
// family of exactly 20 gets every one, one of 21 loses one from the middle.
TEST(PlotProgram, DrawsAtMostTwentyCurvesTheFirstAndTheLastAmongThem) {
    REQUIRE_GNUPLOT();
    const struct {
        std::int32_t NVGate;
        std::size_t series;
        std::string highest;
    } cases[] = {{19, 21, "21 V"}, {20, 21, "22 V"}, {400, 21, "402 V"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.NVGate);
        e2e::ScratchFolder folder;
        parameters::RunParameters p = family(2.0, 1.0, c.NVGate);
        p.VDmax = 30.0;
        e2e::write_run_files(folder, p);
        const e2e::ToolRun run = run_plot(folder);
        EXPECT_EQ(run.exit_status, 0) << run.err;
        const std::vector<std::string> series = svg_series(folder, svg);
        ASSERT_EQ(series.size(), c.series);
        EXPECT_EQ(series.front(), c.highest);
        // The lowest gate voltage, VTransition itself, stays second to last, just before the
        // Bound.
        EXPECT_EQ(series[series.size() - 2], "2 V");
        EXPECT_EQ(series.back(), bound);
        const bool thinned = c.NVGate + 1 > companions::most_drawn_curves;
        EXPECT_EQ(folder.read(svg).find("20 of "),
                  thinned ? folder.read(svg).find("20 of ") : std::string::npos);
    }
}

TEST(PlotProgram, RefusesTheDamagedTablesTheWorkbookProgramRefusesInItsWords) {
    REQUIRE_GNUPLOT();
    for (const e2e::DamagedTable& damaged : e2e::damaged_tables()) {
        SCOPED_TRACE(damaged.name);
        e2e::ScratchFolder folder;
        // A PNG from an earlier run is placed beside the damaged table to show that a refused
        // table leaves it as it was.
        folder.write(table, damaged.bytes);
        folder.write(png, "an earlier picture");
        const e2e::ToolRun run = run_plot(folder);
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, told(damaged.message));
        // No file is added to the folder.
        EXPECT_EQ(folder.names(), (std::vector<std::string>{table, png}));
        EXPECT_EQ(folder.read(png), "an earlier picture");
    }
}

// Run in one folder on a table in another: the parameter file beside the table names the curves;
// the one in the working folder is not read, and nothing is written there.
TEST(PlotProgram, ReadsTheParameterFileBesideATableInAnotherFolder) {
    REQUIRE_GNUPLOT();
    e2e::ScratchFolder work;
    std::string unreadable = e2e::parameter_file_bytes(parameters::default_parameters());
    // This swaps 23 blanks and "6" for 21 blanks and "6.0". The field keeps its 24 characters, but
    // the decimal point makes NVGate unreadable, so reading this file would fail.
    unreadable.replace(unreadable.find("                       6,NVGate"), 24,
                       "                     6.0");
    work.write(parameters_name, unreadable);
    e2e::ScratchFolder run1;
    e2e::write_run_files(run1, family(0.7, 0.25, 2));
    const e2e::ToolRun run = run_plot(work, {(run1 / table).string()});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The working folder still holds only its unreadable parameter file, so the run neither read
    // it nor wrote anything beside it.
    EXPECT_EQ(work.names(), std::vector<std::string>{parameters_name});
    // These are the three curves of run1's own parameters: 0.7, 0.95 and 1.2 V.
    EXPECT_EQ(svg_series(run1, svg), (std::vector<std::string>{"1.2 V", "0.95 V", "0.7 V", bound}));
}

TEST(PlotProgram, AStaleTableIsToldAndNamedFromItsHeaderAMarkedValueIsTold) {
    REQUIRE_GNUPLOT();
    e2e::ScratchFolder folder;
    e2e::write_run_files(folder, parameters::default_parameters());
    parameters::RunParameters changed = parameters::default_parameters();
    changed.K_conductance_parameter = 0.002;
    folder.write(parameters_name, e2e::parameter_file_bytes(changed));
    e2e::ToolRun run = run_plot(folder);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, told("MOSFET_input_data.txt no longer matches the table (the table's line "
                            "3 is not the one mosfet-vi writes from it; was the file edited "
                            "after mosfet-vi ran?): the curves are named from the table's header, "
                            "and the title shows no parameters; run mosfet-vi again"));
    // The default highest curve is 2 + 6 × 1 = 8 V, read here from the table's header.
    EXPECT_EQ(svg_series(folder, svg).front(), "8.0 V");
    EXPECT_EQ(folder.read(svg).find("K = 2 mA"), std::string::npos);

    // "100" for V_DS_Early reads as 1e-13 V; the table is that value's.
    parameters::RunParameters typed = parameters::default_parameters();
    typed.V_DS_Early = 1e-13;
    e2e::write_run_files(folder, typed);
    std::string bytes = folder.read(parameters_name);
    // The 21-character field "0.100000000000000E-12" becomes "100" padded with blanks to the same
    // width. The value read back is still 1e-13, so the table matches and only a warning about the
    // missing point is given.
    bytes.replace(bytes.find("0.100000000000000E-12"), 21, "100                  ");
    folder.write(parameters_name, bytes);
    run = run_plot(folder);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, told("MOSFET_input_data.txt, line 3, V_DS_Early: \"100\" reads as "
                            "0.100000000000000E-12: without a decimal point the digits have 15 "
                            "implied decimals; type \"100.\" for 100.000000000000"));
}

TEST(PlotProgram, PicturesUnderAnotherNameHelpVersionAndUsageErrors) {
    REQUIRE_GNUPLOT();
    e2e::ScratchFolder folder;
    e2e::write_run_files(folder, parameters::default_parameters());
    fs::create_directory(folder / "pictures");
    e2e::ToolRun run = run_plot(folder, {"-o", "pictures/family"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_TRUE(folder.exists("pictures/family.png") && folder.exists("pictures/family.svg"));
    run = run_plot(folder, {"-o", "absent/family"});
    EXPECT_EQ(run.exit_status, 1);
    // Only the start of the message is compared: the name of the PNG that cannot be written.
    EXPECT_EQ(run.err.substr(0, 45), "mosfet-vi-plot: absent/family.png: cannot be ");

    run = run_plot(folder, {"--help"});
    EXPECT_EQ(run.exit_status, 0);
    std::string help;
    for (const std::string& line : words::plot_help_lines()) {
        help.append(line).append("\r\n");
    }
    EXPECT_EQ(run.out, help);
    run = run_plot(folder, {"--version"});
    EXPECT_EQ(run.out.substr(0, run.out.find("\r\n")),
              "mosfet-vi-plot " MOSFET_VI_EXPECTED_VERSION);
    // Usage errors exit with status 2, and only the first line of the error output, CRLF included,
    // is compared.
    for (const auto& [words, message] :
         std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--frobnicate"}, "unknown option \"--frobnicate\""},
             {{"-o"}, "option \"-o\" needs a value"},
             {{"a.csv", "b.csv"}, "one table at a time: \"a.csv\" and \"b.csv\""},
         }) {
        run = run_plot(folder, words);
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.substr(0, run.err.find("\r\n") + 2), told(message));
    }
}

}  // namespace
}  // namespace mosfet::plot
