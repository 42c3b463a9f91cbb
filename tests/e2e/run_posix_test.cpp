// End-to-end cases that need POSIX: privileges dropped, a file-size limit, devices in place of
// the files, named pipes, the peak memory of a run.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/system.hpp"
#include "run/check.hpp"
#include "support/run_expectations.hpp"
#include "support/tool_runner.hpp"

namespace mosfet::e2e {
namespace {

// What a double-clicked run's window shows after the run: the reading in words after a failure,
// nothing after a clean run or without a parameter file.
TEST(WindowExplanation, FollowsAFailedRunWithTheCheckWordsOfItsParameterFile) {
    const auto explained = [](const ScratchFolder& folder, int run_status) {
        return run_in_child(folder, [run_status] {
            files::Platform platform;
            run::explain_in_window(platform.files(), platform.streams(), run_status);
            return 0;
        });
    };
    ScratchFolder folder;
    folder.write(parameter_file,
                 parameter_file_with({"2.0", "100.0", "0.0008", "1.0", "6.0", "1.0", "20.0"}));
    ToolRun shown = explained(folder, 255);
    EXPECT_EQ(shown.err, "");
    EXPECT_EQ(shown.out.substr(0, 47), "\r\nMOSFET_input_data.txt, as a run reads it:\r\n  ");
    EXPECT_NE(shown.out.find("line 6, NVGate: \"6.0\": an integer takes no decimal point\r\n"),
              std::string::npos)
        << shown.out;
    EXPECT_EQ(folder.names(), std::vector<std::string>{parameter_file});

    folder.write(parameter_file, parameter_file_with(default_fields));
    EXPECT_EQ(explained(folder, 0).out, "");
    ScratchFolder empty;
    EXPECT_EQ(explained(empty, 255).out, "");
    EXPECT_TRUE(empty.names().empty());
}

TEST(LaterRun, StopsAtAReadOnlyParameterFile) {
    ScratchFolder folder;
    folder.write(parameter_file, default_parameter_file());
    std::filesystem::permissions(folder / parameter_file, std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::group_read |
                                                              std::filesystem::perms::others_read);
    const ToolRun run = run_tool(folder, as_nobody());
    EXPECT_EQ(run.exit_status, failed_exit_status);
    EXPECT_EQ(run.err, diagnostic("System Error:", "Access Denied.", "OPEN(UNIT=11"));
    EXPECT_EQ(folder.names(), std::vector<std::string>{parameter_file});
    EXPECT_EQ(folder.read(parameter_file), default_parameter_file());
}

TEST(FirstRun, StopsAtAReadOnlyUsageNotesFileAfterWritingTheParameterFile) {
    ScratchFolder folder;
    folder.write(usage_notes, "kept\r\n");
    std::filesystem::permissions(folder / usage_notes, std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::others_read);
    const ToolRun run = run_tool(folder, as_nobody());
    EXPECT_EQ(run.exit_status, failed_exit_status);
    EXPECT_EQ(run.err, diagnostic("System Error:", "Access Denied.", "OPEN(UNIT=12"));
    EXPECT_EQ(folder.read(parameter_file), default_parameter_file());
    EXPECT_EQ(folder.read(usage_notes), "kept\r\n");
    EXPECT_FALSE(folder.exists(curve_table));

    // The next run finds the parameter file and never writes the usage notes.
    const ToolRun next = run_tool(folder, as_nobody());
    EXPECT_EQ(next.exit_status, 0) << next.err;
    EXPECT_EQ(folder.read(usage_notes), "kept\r\n");
    EXPECT_TRUE(folder.exists(curve_table));
}

TEST(CurveTable, ReportsAFullDiskOnChannel10) {
    ScratchFolder folder;
    std::filesystem::create_symlink("/dev/full", folder / curve_table);
    const ToolRun run = run_tool(folder);
    EXPECT_EQ(run.exit_status, failed_exit_status);
    EXPECT_EQ(run.out, "");
    // /dev/full is not a disk file, so each line is written at once: the header fails.
    EXPECT_EQ(run.err, diagnostic("System Error:", "There is not enough space on the disk.",
                                  "WRITE(UNIT=10"));
    EXPECT_EQ(folder.read(parameter_file), default_parameter_file());
    EXPECT_EQ(folder.read(usage_notes), reference_file("default_usage_notes.txt"));
}

TEST(CurveTable, KeepsWhatWasWrittenBeforeAFileSizeLimit) {
    // A table of about 100 kB: several buffers' worth.
    const std::string parameters =
        parameter_file_with({"2.0", "100.0", "0.0008", "1.0", "6", "0.01", "20.0"});
    ScratchFolder unlimited;
    unlimited.write(parameter_file, parameters);
    table_of_successful_run(unlimited);
    const std::string whole = unlimited.read(curve_table);
    ASSERT_GT(whole.size(), 60000U);

    ScratchFolder limited;
    limited.write(parameter_file, parameters);
    const ToolRun run = run_tool(limited, with_file_size_limit(50000));
    EXPECT_EQ(run.exit_status, failed_exit_status);
    EXPECT_EQ(run.terminating_signal, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, diagnostic("System Error:", "There is not enough space on the disk.",
                                  "WRITE(UNIT=10"));
    EXPECT_EQ(limited.read(curve_table), whole.substr(0, 50000));
}

// A parameter file that never ends a line (a link to a device that gives zeros for ever) is
// refused once the line passes the reader's bound, instead of taking all memory.
TEST(LaterRun, StopsAtAParameterFileThatNeverEndsALine) {
    ScratchFolder folder;
    std::filesystem::create_symlink("/dev/zero", folder / parameter_file);
    folder.write(curve_table, "an earlier table\r\n");
    const ToolRun run = run_tool(folder);
    EXPECT_EQ(run.exit_status, failed_exit_status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, diagnostic("Run-Time Error:", "Buffer allocation failed", "READ(UNIT=11"));
    EXPECT_EQ(folder.read(curve_table), "an earlier table\r\n");
    EXPECT_FALSE(folder.exists(usage_notes));
}

// A named pipe called like the parameter file, with nobody writing to it: it can be opened for
// reading, so the run takes the read path, and it ends at once instead of waiting for ever.
TEST(LaterRun, StopsAtANamedPipeNobodyWritesTo) {
    ScratchFolder folder;
    ASSERT_EQ(mkfifo((folder / parameter_file).c_str(), 0666), 0);
    folder.write(curve_table, "an earlier table\r\n");
    const ToolRun run = run_tool(folder);
    EXPECT_EQ(run.exit_status, failed_exit_status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              diagnostic("Run-Time Error:", "Attempt to read past end of file", "READ(UNIT=11"));
    EXPECT_EQ(folder.read(curve_table), "an earlier table\r\n");
    EXPECT_FALSE(folder.exists(usage_notes));
}

// A named pipe called like the curve table with nobody reading it fails at the open, with the
// system's words, instead of waiting for ever once the pipe is full (this table is far larger
// than a pipe holds).
TEST(CurveTable, StopsAtANamedPipeNobodyReads) {
    ScratchFolder folder;
    folder.write(parameter_file,
                 parameter_file_with({"2.0", "100.0", "0.0008", "1.0", "6", "0.01", "20.0"}));
    ASSERT_EQ(mkfifo((folder / curve_table).c_str(), 0666), 0);
    const ToolRun run = run_tool(folder);
    EXPECT_EQ(run.exit_status, failed_exit_status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, diagnostic("System Error:", std::strerror(ENXIO), "OPEN(UNIT=10"));
}

#if !defined(__SANITIZE_ADDRESS__)
// Mended: nothing grows with the number of rows or curves.
TEST(CurveTable, KeepsMemorySmallForManyCurvesAndRows) {
    ScratchFolder folder;
    folder.write(parameter_file,
                 parameter_file_with({"2.0", "100.0", "0.0008", "0.0", "200000", "1.0", "5.0"}));
    const ToolRun run = run_tool(folder);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_LT(run.peak_resident_kib, 16 * 1024);
}
#endif

}  // namespace
}  // namespace mosfet::e2e
