// The plot command's run with a stand-in for gnuplot: what it hands gnuplot, and what it does
// when gnuplot is missing or fails.

#include "plot/plot_run.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/run_files.hpp"

namespace mosfet::plot {
namespace {

// gnuplot as the test wants it: missing, failing with its words, or drawing (writing what the
// script's "set output" lines name, so that the pictures are there to be committed).
class StandIn final : public files::ProgramCalls {
  public:
    files::ProgramRun answer;
    std::vector<std::string> command;
    std::string script;

    // Keeps the words and the piped script of the latest call, overwriting any earlier one, and
    // returns the preset answer. It runs nothing and writes no file itself.
    files::ProgramRun run_program(const std::vector<std::string>& words,
                                  std::string_view input) override {
        command = words;
        script = std::string(input);
        return answer;
    }
};

// Captures everything run_plot prints so tests can compare whole texts. Each write reports its
// full length as taken, and standard error is never a terminal here.
class Recorded final : public files::StandardStreams {
  public:
    std::string out;
    std::string err;
    files::Transfer write_standard_output(std::string_view text) override {
        out.append(text);
        return {text.size(), 0};
    }
    files::Transfer write_standard_error(std::string_view text) override {
        err.append(text);
        return {text.size(), 0};
    }
    bool standard_error_is_terminal() override { return false; }
};

// status is run_plot's return value; streams holds what it printed.
struct PlotOutcome {
    int status = 0;
    Recorded streams;
};

PlotOutcome plot(const e2e::ScratchFolder& folder, StandIn& gnuplot,
                 std::vector<std::string> arguments = {}) {
    files::Platform platform;
    PlotOutcome outcome;
    if (arguments.empty()) {
        arguments = {(folder / "MOSFET_transistor_vi.csv").string()};
    }
    // The pointers point into arguments' strings, so arguments must not change until run_plot
    // returns; both are locals here, so it holds.
    std::vector<const char*> words;
    for (const std::string& argument : arguments) {
        words.push_back(argument.c_str());
    }
    outcome.status = run_plot(words, {platform.files(), outcome.streams, platform.companion(),
                                      platform.clock(), gnuplot});
    return outcome;
}

// The default parameters give 7 curves and 76 rows. gnuplot is called once with the bare word
// "gnuplot", and its script names both outputs with ".partial". Afterwards the folder holds only
// the final names, with no ".partial" file left.
TEST(PlotRun, HandsGnuplotOneScriptThatWritesBothPicturesUnderTemporaryNames) {
    e2e::ScratchFolder folder;
    e2e::write_run_files(folder, parameters::default_parameters());
    StandIn gnuplot;
    const PlotOutcome outcome = plot(folder, gnuplot);
    EXPECT_EQ(outcome.status, 0) << outcome.streams.err;
    EXPECT_EQ(gnuplot.command, std::vector<std::string>{"gnuplot"});
    const std::string png = (folder / "MOSFET_transistor_vi.png").string();
    const std::string svg = (folder / "MOSFET_transistor_vi.svg").string();
    EXPECT_NE(gnuplot.script.find("set output \"" + png + ".partial\""), std::string::npos);
    EXPECT_NE(gnuplot.script.find("set output \"" + svg + ".partial\""), std::string::npos);
    // "8 V" is the title of the highest curve of the defaults: 2 V plus 6 steps of 1 V.
    EXPECT_NE(gnuplot.script.find("title \"8 V\""), std::string::npos);
    // The summary line ends with CR LF, like every line the command prints.
    EXPECT_EQ(outcome.streams.out, "Wrote " + png + " and " + svg + ": 7 curves, 76 rows.\r\n");
    EXPECT_EQ(outcome.streams.err, "");
    EXPECT_EQ(folder.names(),
              (std::vector<std::string>{"MOSFET_input_data.txt", "MOSFET_transistor_vi.csv",
                                        "MOSFET_transistor_vi.png", "MOSFET_transistor_vi.svg"}));
}

// A gnuplot run as reported back: a system error (ENOENT means the program was not found), an exit
// status, and what gnuplot wrote to its error output.
files::ProgramRun answer(files::SystemError error, int status, std::string said) {
    files::ProgramRun run;
    run.error = error;
    run.exit_status = status;
    run.error_output = std::move(said);
    return run;
}

// Each case starts from a fresh folder holding an earlier picture. After the failure that picture
// must be byte for byte unchanged, no svg may appear, and nothing goes to standard output.
TEST(PlotRun, GnuplotMissingOrFailingIsToldAndLeavesEarlierPicturesAsTheyWere) {
    struct Case {
        const char* name;
        files::ProgramRun answer;
        std::string message;
    };
    // In the failing case, gnuplot's words arrive trimmed, with blank lines dropped and the
    // remaining lines joined by " / ". A killed run (137) with no error output is reported as
    // "nothing".
    const std::vector<Case> cases = {
        {"missing", answer(ENOENT, 0, ""),
         "gnuplot is not installed (Debian: apt install gnuplot-nox), and {png} is drawn with "
         "it"},
        {"failing", answer(0, 1, "\n         line 9: unknown terminal\n\nmore\n"),
         "{png}: cannot be drawn: gnuplot says: line 9: unknown terminal / more"},
        {"killed", answer(0, 137, ""), "{png}: cannot be drawn: gnuplot says: nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::ScratchFolder folder;
        e2e::write_run_files(folder, parameters::default_parameters());
        folder.write("MOSFET_transistor_vi.png", "an earlier picture");
        StandIn gnuplot;
        gnuplot.answer = c.answer;
        const PlotOutcome outcome = plot(folder, gnuplot);
        EXPECT_EQ(outcome.status, plot_failed_status);
        EXPECT_EQ(outcome.streams.out, "");
        std::string message = c.message;
        // "{png}" is 5 characters; each message holds it once, and it is replaced by the full path
        // of the picture.
        message.replace(message.find("{png}"), 5, (folder / "MOSFET_transistor_vi.png").string());
        EXPECT_EQ(outcome.streams.err, "mosfet-vi-plot: " + message + "\r\n");
        EXPECT_EQ(folder.names(),
                  (std::vector<std::string>{"MOSFET_input_data.txt", "MOSFET_transistor_vi.csv",
                                            "MOSFET_transistor_vi.png"}));
        EXPECT_EQ(folder.read("MOSFET_transistor_vi.png"), "an earlier picture");
    }
}

// -d names a file that gets the numbers exactly as they are embedded in the script. -o gives the
// pictures the base name p, so p.png and p.svg are written.
TEST(PlotRun, TheNumbersDrawnGoToTheDataFileAsGnuplotGetsThem) {
    e2e::ScratchFolder folder;
    e2e::write_run_files(folder, parameters::default_parameters());
    StandIn gnuplot;
    const std::string numbers = (folder / "numbers.txt").string();
    const PlotOutcome outcome = plot(folder, gnuplot,
                                     {"-d", numbers, "-o", (folder / "p").string(),
                                      (folder / "MOSFET_transistor_vi.csv").string()});
    EXPECT_EQ(outcome.status, 0) << outcome.streams.err;
    const std::string data = folder.read("numbers.txt");
    // One line per table row: 76.
    EXPECT_EQ(std::count(data.begin(), data.end(), '\n'), 76);
    EXPECT_EQ(data.substr(0, data.find('\n')),
              "0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000");
    // A curve with no value on a row is written there as NaN.
    EXPECT_NE(data.find("\n7.00000 NaN 0.000000 0.856000 3.42400 "), std::string::npos);
    // The data file's bytes must appear whole in the script's $rows block, between "<< EOD" and
    // the closing EOD line.
    EXPECT_NE(gnuplot.script.find("$rows << EOD\n" + data + "EOD\n"), std::string::npos);
    EXPECT_TRUE(folder.exists("p.png") && folder.exists("p.svg"));
}

}  // namespace
}  // namespace mosfet::plot
