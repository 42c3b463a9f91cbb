// End-to-end: the built tool in a fresh folder per case; files, standard output, standard error
// and exit status compared byte for byte. The cases of every platform; those that need POSIX
// (privileges, file-size limits, devices, named pipes) are in run_posix_test.cpp, those of
// Windows in run_windows_test.cpp.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_expectations.hpp"
#include "support/tool_runner.hpp"

namespace mosfet::e2e {
namespace {

// Only the argument list is set, and the vector is moved in; every other option keeps its default
// value.
RunOptions with_arguments_given(std::vector<std::string> arguments) {
    RunOptions options;
    options.arguments = std::move(arguments);
    return options;
}

// The expected list is in the byte order of the three names ("MOSFET_i…", "MOSFET_t…", "ReadMe…"),
// and no other file may appear.
TEST(FirstRun, WritesTheThreeFilesAndTheClosingLine) {
    ScratchFolder folder;
    const ToolRun run = run_tool(folder);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out, normal_exit);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{parameter_file, curve_table, usage_notes}));
}

// The default parameters give seven curves (VG = 2.0 to 8.0 V, i = 0..6). The rows run VD = 0.0 to
// 6.0 in steps of 0.1 (61 rows), then a second 6.0 row, then 7 to 20 in steps of 1 (14 rows). With
// the header that makes 1 + 61 + 1 + 14 = 77 lines.
TEST(FirstRun, WritesTheDefaultCurveTable) {
    ScratchFolder folder;
    const std::vector<std::string> lines = table_of_successful_run(folder);
    ASSERT_EQ(lines.size(), 78U);  // 77 lines and the empty rest after the last CR LF
    EXPECT_EQ(lines.back(), "");
    // Spot checks cover the start of the table, the repeated 6.0 row, and the first row whose
    // Bound field is empty.
    const std::pair<int, const char*> expected[] = {
        {1, "VD V,Bound, 2.0 V, 3.0 V, 4.0 V, 5.0 V, 6.0 V, 7.0 V, 8.0 V"},
        {2, "0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000"},
        {3, "0.100000,0.800800E-02,0.000000,0.152152,0.312312,0.472472,0.632632,0.792792,0.952952"},
        {4, "0.200000,0.320640E-01,0.000000,0.288576,0.609216,0.929856,1.25050,1.57114,1.89178"},
        {5, "0.300000,0.722160E-01,0.000000,0.409224,0.890664,1.37210,1.85354,2.33498,2.81642"},
        {62, "6.00000,30.5280,0.000000,0.848000,3.39200,7.63200,13.5680,21.2000,30.5280"},
        {63, "6.00000,30.5280,0.000000,0.848000,3.39200,7.63200,13.5680,21.2000,30.5280"},
        {64, "7.00000,,0.000000,0.856000,3.42400,7.70400,13.6960,21.4000,30.8160"},
        {77, "20.0000,,0.000000,0.960000,3.84000,8.64000,15.3600,24.0000,34.5600"},
    };
    for (const auto& [number, text] : expected) {
        SCOPED_TRACE(number);
        // The numbers above are 1-based line numbers, so they are shifted to 0-based indexes;
        // SCOPED_TRACE names the line in any failure.
        EXPECT_EQ(lines[static_cast<std::size_t>(number - 1)], text);
    }
    // Indexes 1..76 are the data rows: the header at index 0 has spaces in its labels, and index
    // 77 is the empty rest.
    for (std::size_t i = 1; i < 77; ++i) {
        EXPECT_EQ(lines[i].find(' '), std::string::npos) << "row " << i + 1;
    }
}

// The three files as they have always been written, on every platform: the references are the
// Linux build's.
TEST(FirstRun, WritesTheReferenceFilesByteForByte) {
    // table_of_successful_run also checks the exit status, the closing line and the empty standard
    // error before the files are compared.
    ScratchFolder folder;
    table_of_successful_run(folder);
    EXPECT_EQ(folder.read(curve_table), reference_file("default_table.csv"));
    EXPECT_EQ(folder.read(parameter_file), default_parameter_file());
    EXPECT_EQ(folder.read(usage_notes), reference_file("default_usage_notes.txt"));
}

// The second run in the same folder finds the parameter file and takes the read path; it must not
// rewrite the notes and must produce an identical table.
TEST(LaterRun, ReadsTheParameterFileAndWritesTheSameTable) {
    ScratchFolder folder;
    table_of_successful_run(folder);
    const std::string first_table = folder.read(curve_table);
    const std::string notes = folder.read(usage_notes);

    table_of_successful_run(folder);
    EXPECT_EQ(folder.read(parameter_file), default_parameter_file());
    EXPECT_EQ(folder.read(usage_notes), notes);
    EXPECT_EQ(folder.read(curve_table), first_table);
}

// The blank first line fills the header slot and the seven bare values follow. The blank line and
// the text after it are never read. With NVGate 3 there are four curves, VG = 2.0 to 5.0 V.
TEST(LaterRun, FollowsAnEditedParameterFileAndLeavesItAsSaved) {
    ScratchFolder folder;
    // Bare line feeds, comments removed, NVGate 3.
    const std::string edited =
        "\n2.0\n100.0\n0.0008\n1.0\n3\n1.0\n20.0\n\nextra lines are never read\n";
    folder.write(parameter_file, edited);
    const std::vector<std::string> lines = table_of_successful_run(folder);
    EXPECT_EQ(lines[0], "VD V,Bound, 2.0 V, 3.0 V, 4.0 V, 5.0 V");
    EXPECT_EQ(lines[1], "0.000000,0.000000,0.000000,0.000000,0.000000,0.000000");
    EXPECT_EQ(folder.read(parameter_file), edited);
    // A run that finds a parameter file does not write the usage notes.
    EXPECT_FALSE(folder.exists(usage_notes));
}

// Only a first run writes the notes, so a notes file deleted between runs stays absent.
TEST(LaterRun, KeepsADeletedUsageNotesFileAbsent) {
    ScratchFolder folder;
    table_of_successful_run(folder);
    std::filesystem::remove(folder / usage_notes);
    table_of_successful_run(folder);
    EXPECT_FALSE(folder.exists(usage_notes));
}

TEST(FirstRun, RewritesAnOldUsageNotesFileFromItsStart) {
    ScratchFolder folder;
    table_of_successful_run(folder);
    const std::string notes = folder.read(usage_notes);
    // Removing the parameter file makes the next run a first run again. The notes padded with 5000
    // extra bytes must come back at exactly their old length, so the file is cut, not overwritten
    // in place.
    std::filesystem::remove(folder / parameter_file);
    folder.write(usage_notes, notes + std::string(5000, 'x'));
    table_of_successful_run(folder);
    EXPECT_EQ(folder.read(usage_notes), notes);
    EXPECT_EQ(folder.read(parameter_file), default_parameter_file());
}

// Words that are no option, such as the path of a file dropped onto the program, are ignored.
TEST(Run, IgnoresArgumentsThatAreNoOption) {
    // The run without arguments gives the reference table.
    ScratchFolder plain;
    ScratchFolder with_arguments;
    table_of_successful_run(plain);
    const std::vector<std::string> words = {"file.txt", "-", "--", "check",
                                            "C:\\Users\\me\\MOSFET_input_data.txt"};
    // A file literally named "check" exists, so even a word that names an existing file must not
    // change the run.
    with_arguments.write("check", "a file named as an option, dropped onto the program");
    const ToolRun run = run_tool(with_arguments, with_arguments_given(words));
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out, normal_exit);
    EXPECT_EQ(with_arguments.read(curve_table), plain.read(curve_table));
}

// A table left 100000 bytes longer must be cut back to exactly the new table.
TEST(Run, CutsAStaleLongerCurveTable) {
    ScratchFolder folder;
    table_of_successful_run(folder);
    const std::string table = folder.read(curve_table);
    folder.write(curve_table, table + std::string(100000, 'z'));
    table_of_successful_run(folder);
    EXPECT_EQ(folder.read(curve_table), table);
}

// One case: the trace label, the bytes written as the parameter file, and the text expected as the
// diagnostic's second line.
struct UnreadableParameterFile {
    const char* name;
    std::string content;
    std::string message;
};

TEST(LaterRun, StopsOnAnUnreadableParameterFileLeavingEverythingAsItWas) {
    // This is the default file cut so that its closing blank line is missing. The header line is
    // its first 51 bytes, which "header line removed" drops, so every value moves up one slot.
    const std::string eight_lines = default_parameter_file().substr(0, 612);
    // 4294967302 is 2^32 + 6, so a reader that wrapped modulo 2^32 would silently take NVGate as
    // 6; the case requires the overflow to be reported instead.
    const UnreadableParameterFile cases[] = {
        {"empty file", "", "Attempt to read past end of file"},
        {"ninth line removed", eight_lines, "Attempt to read past end of file"},
        {"eighth line without its line feed", eight_lines.substr(0, 610),
         "Attempt to read past end of file"},
        {"unit after the value",
         parameter_file_with({"2.0 V", "100.0", "0.0008", "1.0", "6", "1.0", "20.0"}),
         "Illegal character in numeric input"},
        {"decimal point in NVGate",
         parameter_file_with({"2.0", "100.0", "0.0008", "1.0", "6.0", "1.0", "20.0"}),
         "Illegal character in numeric input"},
        {"header line removed", default_parameter_file().substr(51),
         "Illegal character in numeric input"},
        {"NVGate beyond 32 bits",
         parameter_file_with({"2.0", "100.0", "0.0008", "1.0", "4294967302", "1.0", "20.0"}),
         "Integer overflow in numeric input"},
    };
    // Each case runs in its own folder. The failure must leave the parameter file byte for byte,
    // keep the earlier table, write no notes and print no closing line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        folder.write(parameter_file, c.content);
        folder.write(curve_table, "an earlier table\r\n");
        const ToolRun run = run_tool(folder);
        EXPECT_EQ(run.exit_status, failed_exit_status);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, diagnostic("Run-Time Error:", c.message, "READ(UNIT=11"));
        EXPECT_EQ(folder.read(parameter_file), c.content);
        EXPECT_EQ(folder.read(curve_table), "an earlier table\r\n");
        EXPECT_FALSE(folder.exists(usage_notes));
    }
}

// A directory under the parameter file's name makes the open on unit 11 fail, and nothing else may
// be created.
TEST(FirstRun, StopsAtAFolderNamedLikeTheParameterFile) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder / parameter_file);
    const ToolRun run = run_tool(folder);
    EXPECT_EQ(run.exit_status, failed_exit_status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, diagnostic("System Error:", "Access Denied.", "OPEN(UNIT=11"));
    EXPECT_EQ(folder.names(), std::vector<std::string>{parameter_file});
}

// The open on unit 10 fails, and the directory must still be there afterwards.
TEST(CurveTable, StopsAtAFolderNamedLikeTheTable) {
    ScratchFolder folder;
    folder.write(parameter_file, default_parameter_file());
    std::filesystem::create_directory(folder / curve_table);
    const ToolRun run = run_tool(folder);
    EXPECT_EQ(run.exit_status, failed_exit_status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, diagnostic("System Error:", "Access Denied.", "OPEN(UNIT=10"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / curve_table));
}

// Mended: every row carries all of its currents and the header is one line, however many
// curves there are.
TEST(CurveTable, WritesEveryCurrentOfEveryRowBeyondTwentyCurves) {
    // NVGate 20 gives 21 curves, VG = 2.0 to 22.0 V, with VD up to 30.
    ScratchFolder folder;
    folder.write(parameter_file,
                 parameter_file_with({"2.0", "100.0", "0.0008", "1.0", "20", "1.0", "30.0"}));
    const std::vector<std::string> lines = table_of_successful_run(folder);
    std::string header = "VD V,Bound";
    for (int vg = 2; vg <= 22; ++vg) {
        // One-digit voltages get a leading space, so " 9.0 V" and "10.0 V" are both six characters
        // wide.
        header += (vg < 10 ? ", " : ",") + std::to_string(vg) + ".0 V";
    }
    EXPECT_EQ(lines[0], header);
    const auto commas = [](const std::string& line) {
        return std::count(line.begin(), line.end(), ',');
    };
    // The last element is the empty rest after the final CR LF, so it is skipped.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(commas(lines[i]), 22);  // VD, Bound (or empty), 21 currents
    }
    // The last row is VD = 30 with an empty Bound field.
    EXPECT_EQ(lines[lines.size() - 2],
              "30.0000,,0.000000,1.04000,4.16000,9.36000,16.6400,26.0000,37.4400,50.9600,66.5600,"
              "84.2400,104.000,125.840,149.760,175.760,203.840,234.000,266.240,300.560,336.960,"
              "375.440,416.000");
}

TEST(CurveTable, RefusesAnEndlessSweepBeforeTouchingTheTable) {
    const std::string never = ": the sweep would never end";
    const std::string steps = ": the sweep would take more than 1000000000 steps";
    struct Case {
        const char* name;
        std::vector<std::string> fields;
        std::string message;  // names the parameter to change
    };
    // Worked sizes: "1e15 silent steps" is NVGate × VGDelta / VDDelta = 1e6 / 1e-9. "Too many
    // steps" is 20 / 1e-8 = 2e9 > 1e9. "Too many numbers" is 100001 curves × 20 / 0.001 = 20000
    // rows, about 2e9 > 1e9. 1E99999999999 overflows a double to infinity.
    const Case cases[] = {
        {"VDDelta zero",
         {"2.0", "100.0", "0.0008", "1.0", "6", "0.0", "20.0"},
         "VDDelta must be positive" + never},
        {"VDDelta negative",
         {"2.0", "100.0", "0.0008", "1.0", "6", "-1.0", "20.0"},
         "VDDelta must be positive" + never},
        {"negative VGDelta, NVGate 0",
         {"2.0", "100.0", "0.0008", "-1.0", "0", "1.0", "20.0"},
         "VGDelta must not be negative when NVGate is not positive" + never},
        {"VDDelta far too small",
         {"2.0", "100.0", "0.0008", "1.0", "6", "1.0E-300", "20.0"},
         "VDDelta is too small for VDmax" + never},
        {"infinite VDmax",
         {"2.0", "100.0", "0.0008", "1.0", "6", "1.0", "1E99999999999"},
         "VDmax must be finite" + never},
        {"ends after 1e15 silent steps",
         {"2.0", "100.0", "0.0008", "1.0E6", "1", "1.0E-9", "20.0"},
         "VDDelta is too small for NVGate times VGDelta" + steps},
        {"too many steps",
         {"2.0", "100.0", "0.0008", "1.0", "6", "1.0E-8", "20.0"},
         "VDDelta is too small for VDmax" + steps},
        {"too many numbers",
         {"2.0", "100.0", "0.0008", "0.0", "100000", "0.001", "20.0"},
         "NVGate or VDmax / VDDelta is too large: the table would hold more than 1000000000 "
         "numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        folder.write(parameter_file, parameter_file_with(c.fields));
        folder.write(curve_table, "an earlier table\r\n");
        const ToolRun run = run_tool(folder);
        EXPECT_EQ(run.exit_status, failed_exit_status);
        EXPECT_EQ(run.out, "");
        // The diagnostic names OPEN(UNIT=10), and the earlier table must stay unchanged, so the
        // check runs at the table's open before the file is cut.
        EXPECT_EQ(run.err, diagnostic("Run-Time Error:", c.message, "OPEN(UNIT=10"));
        EXPECT_EQ(folder.read(curve_table), "an earlier table\r\n");
    }
}

// The closing line is written like any other line: when standard output is closed, or a pipe
// nobody reads, the run does not die of a signal; every file is complete, and the failed write
// is reported on standard output's channel with the system's text for the error.
TEST(ClosingLine, FailsThroughTheDiagnosticWhenStandardOutputCannotBeWritten) {
    // The normal run fixes the names and contents every failing case must still produce.
    ScratchFolder normal;
    table_of_successful_run(normal);
    struct Case {
        const char* name;
        RunOptions options;
        files::SystemError error;
    };
    RunOptions closed;
    closed.close_standard_output = true;
    RunOptions broken_pipe;
    broken_pipe.standard_output_to_closed_pipe = true;
    const Case cases[] = {
        {"standard output closed", closed, no_standard_output_error},
        {"pipe nobody reads", broken_pipe, closed_pipe_error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        // UNIT=* in the expected diagnostic is standard output's channel; the expected text comes
        // from files::system_error_text for each case's error.
        const ToolRun run = run_tool(folder, c.options);
        EXPECT_EQ(run.terminating_signal, 0);
        EXPECT_EQ(run.exit_status, failed_exit_status);
        EXPECT_EQ(run.err,
                  diagnostic("System Error:", files::system_error_text(c.error), "WRITE(UNIT=*"));
        // Every file matches the normal run, so all files are complete before the closing line is
        // written.
        EXPECT_EQ(folder.names(), normal.names());
        for (const std::string& name : normal.names()) {
            EXPECT_EQ(folder.read(name), normal.read(name)) << name;
        }
    }
}

}  // namespace
}  // namespace mosfet::e2e
