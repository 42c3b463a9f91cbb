// End-to-end cases of Windows' own: the read-only attribute, a table that a spreadsheet holds
// open without sharing. The exit code of a failed run is 0xFFFFFFFF, which the runner reads as
// -1.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/system.hpp"
#include "support/run_expectations.hpp"
#include "support/tool_runner.hpp"

namespace mosfet::e2e {
namespace {

void set_read_only(const std::filesystem::path& path) {
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY)) << path;
}

// Held as a spreadsheet holds the file it shows: no sharing with anybody.
class HeldFile {
  public:
    explicit HeldFile(const std::filesystem::path& path)
        : handle_(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
        EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << path;
    }
    ~HeldFile() { ::CloseHandle(handle_); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

  private:
    HANDLE handle_;
};

TEST(Run, ExitCodeOfAFailedRunIsMinusOne) {
    EXPECT_EQ(failed_exit_status, -1);
    ScratchFolder folder;
    folder.write(parameter_file, "");
    EXPECT_EQ(static_cast<DWORD>(run_tool(folder).exit_status), 0xFFFFFFFFU);
}

TEST(LaterRun, StopsAtAParameterFileWithTheReadOnlyAttribute) {
    ScratchFolder folder;
    folder.write(parameter_file, default_parameter_file());
    set_read_only(folder / parameter_file);
    const ToolRun run = run_tool(folder);
    EXPECT_EQ(run.exit_status, -1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, diagnostic("System Error:", "Access Denied.", "OPEN(UNIT=11"));
    EXPECT_EQ(folder.names(), std::vector<std::string>{parameter_file});
    EXPECT_EQ(folder.read(parameter_file), default_parameter_file());
}

TEST(FirstRun, StopsAtAUsageNotesFileWithTheReadOnlyAttribute) {
    ScratchFolder folder;
    folder.write(usage_notes, "kept\r\n");
    set_read_only(folder / usage_notes);
    const ToolRun run = run_tool(folder);
    EXPECT_EQ(run.exit_status, -1);
    EXPECT_EQ(run.err, diagnostic("System Error:", "Access Denied.", "OPEN(UNIT=12"));
    EXPECT_EQ(folder.read(parameter_file), default_parameter_file());
    EXPECT_EQ(folder.read(usage_notes), "kept\r\n");
    EXPECT_FALSE(folder.exists(curve_table));

    // The next run finds the parameter file and never writes the usage notes.
    const ToolRun next = run_tool(folder);
    EXPECT_EQ(next.exit_status, 0) << next.err;
    EXPECT_EQ(folder.read(usage_notes), "kept\r\n");
    EXPECT_TRUE(folder.exists(curve_table));
}

// The table open in a spreadsheet: the run stops at its open with the system's words for a
// sharing violation, and the table stays as the spreadsheet shows it.
TEST(CurveTable, StopsAtATableHeldOpenWithoutSharing) {
    ScratchFolder folder;
    folder.write(parameter_file, default_parameter_file());
    folder.write(curve_table, "an earlier table\r\n");
    {
        const HeldFile spreadsheet(folder / curve_table);
        const ToolRun run = run_tool(folder);
        EXPECT_EQ(run.exit_status, -1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  diagnostic("System Error:", files::system_error_text(ERROR_SHARING_VIOLATION),
                             "OPEN(UNIT=10"));
    }
    EXPECT_EQ(folder.read(curve_table), "an earlier table\r\n");
    EXPECT_EQ(folder.read(parameter_file), default_parameter_file());
    table_of_successful_run(folder);
}

}  // namespace
}  // namespace mosfet::e2e
