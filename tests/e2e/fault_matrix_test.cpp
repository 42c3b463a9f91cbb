// The fault matrix: for each file the tool opens (channel 10 the curve table, 11 the parameter
// file, written on a first run and read on a later one, 12 the usage notes) and each operation
// on it, a failure of that operation ends the run with exit status 255 and the right diagnostic,
// the files finished before it are complete, and no later file is touched.
//
// Real faults wherever the machine gives them: a folder or a link into a missing folder in place
// of a file, permissions with privileges dropped, /dev/full, a file-size limit, /proc/self/mem
// (which fails every read at its first byte). Only a failing close(2) and an I/O error on a
// write come from a failing implementation of the file layer's system calls, with the whole run
// in a forked child.
//
// The parameter file and the usage notes are far smaller than the 8192-byte output buffer, so
// their bytes reach the disk only at the close: a failing write(2) on them is reported as CLOSE.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "files/channels.hpp"
#include "run/run.hpp"
#include "support/failing_system.hpp"
#include "support/run_expectations.hpp"
#include "support/tool_runner.hpp"

namespace mosfet::e2e {
namespace {

namespace fs = std::filesystem;

const std::string full_disk = "There is not enough space on the disk.";
const std::string access_denied = "Access Denied.";
const std::string io_error = std::strerror(EIO);
const std::string no_such_file = std::strerror(ENOENT);

// What earlier runs left, which a failing run must not touch.
const std::string old_notes = "old usage notes\r\n";
const std::string old_table = "an earlier table\r\n";

// A parameter file whose table (about 24 kB) takes several output buffers.
const std::string long_table_parameters =
    parameter_file_with({"2.0", "100.0", "0.0008", "1.0", "6", "0.05", "20.0"});

// The three files of a successful run in an empty folder, and the table of a run on
// long_table_parameters.
struct Reference {
    std::string parameters;
    std::string notes;
    std::string table;
    std::string long_table;
};

const Reference& reference() {
    static const Reference files = [] {
        ScratchFolder first;
        EXPECT_EQ(run_tool(first).exit_status, 0);
        ScratchFolder long_run;
        long_run.write(parameter_file, long_table_parameters);
        EXPECT_EQ(run_tool(long_run).exit_status, 0);
        return Reference{first.read(parameter_file), first.read(usage_notes),
                         first.read(curve_table), long_run.read(curve_table)};
    }();
    return files;
}

// The whole run (or what the command asks for) in a forked child of this test, in `folder`, with
// the fault injected.
ToolRun run_with_injected_fault(const ScratchFolder& folder, const files::InjectedFault& fault,
                                run::Command command = run::Command::run) {
    return run_in_child(folder, [&fault, command] {
        files::FailingFiles system(fault);
        return run::run_command({command, "", std::nullopt, {}}, system, system.streams());
    });
}

// How a name in the folder stands: absent, a folder, a link and its target, or a file and its
// bytes.
std::string state_of(const ScratchFolder& folder, const std::string& name) {
    const fs::path path = folder / name;
    const fs::file_status status = fs::symlink_status(path);
    if (!fs::exists(status)) {
        return "absent";
    }
    if (fs::is_symlink(status)) {
        return "link to " + fs::read_symlink(path).string();
    }
    if (fs::is_directory(status)) {
        return "folder";
    }
    return "file \"" + folder.read(name) + "\"";
}

std::string file_state(const std::string& bytes) {
    return "file \"" + bytes + "\"";
}

using Fault = std::variant<RunOptions, files::InjectedFault>;

// The nth call of a kind on the file of a channel fails with an I/O error.
files::InjectedFault hook(files::FailingCall call, std::int32_t channel, int nth = 1) {
    const std::map<std::int32_t, std::string> file_of_channel = {
        {10, curve_table}, {11, parameter_file}, {12, usage_notes}};
    return {call, file_of_channel.at(channel), nth, static_cast<files::SystemError>(EIO)};
}

struct Cell {
    std::string name;
    std::function<void(const ScratchFolder&)> prepare;
    Fault fault;
    std::string heading;
    std::string message;
    std::string statement;  // for example "CLOSE(UNIT=11"
    // The bytes a file must hold after the run; a name not listed must be as it was before.
    std::map<std::string, std::string> written;
};

// A first run: no parameter file; earlier usage notes and table that a failure before their
// turn must leave alone.
void first_run(const ScratchFolder& folder) {
    folder.write(usage_notes, old_notes);
    folder.write(curve_table, old_table);
}

// A later run: the default parameter file and an earlier table.
void later_run(const ScratchFolder& folder) {
    folder.write(parameter_file, reference().parameters);
    folder.write(curve_table, old_table);
}

void make_read_only(const fs::path& path) {
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read |
                              fs::perms::owner_exec | fs::perms::group_exec |
                              fs::perms::others_exec);
}

std::vector<Cell> matrix() {
    using files::FailingCall;
    const Reference& ref = reference();
    const std::string system = "System Error:";
    return {
        // Channel 11, the parameter file of a first run: open, write, close.
        {"11 open: the folder refuses a new file",
         [](const ScratchFolder& f) {
             first_run(f);
             make_read_only(f.path());
         },
         as_nobody(),
         system,
         access_denied,
         "OPEN(UNIT=11",
         {}},
        {"11 open: a link into a missing folder",
         [](const ScratchFolder& f) {
             first_run(f);
             fs::create_symlink("missing/MOSFET_input_data.txt", f / parameter_file);
         },
         RunOptions{},
         system,
         no_such_file,
         "OPEN(UNIT=11",
         {}},
        {"11 open: a file without read permission counts as absent, and is not replaced",
         [](const ScratchFolder& f) {
             first_run(f);
             f.write(parameter_file, "kept\r\n");
             fs::permissions(f / parameter_file, fs::perms::owner_write);
         },
         as_nobody(),
         system,
         access_denied,
         "OPEN(UNIT=11",
         {}},
        {"11 write: a file-size limit inside the parameter file",
         first_run,
         with_file_size_limit(100),
         system,
         full_disk,
         "CLOSE(UNIT=11",
         {{parameter_file, ref.parameters.substr(0, 100)}}},
        {"11 close: close(2) fails",
         first_run,
         hook(FailingCall::close, 11),
         system,
         io_error,
         "CLOSE(UNIT=11",
         {{parameter_file, ref.parameters}}},

        // Channel 11, the parameter file of a later run: open, read, close.
        {"11 open for reading: a read-only parameter file",
         [](const ScratchFolder& f) {
             later_run(f);
             make_read_only(f / parameter_file);
         },
         as_nobody(),
         system,
         access_denied,
         "OPEN(UNIT=11",
         {}},
        {"11 read: every read fails (/proc/self/mem)",
         [](const ScratchFolder& f) {
             f.write(curve_table, old_table);
             fs::create_symlink("/proc/self/mem", f / parameter_file);
         },
         RunOptions{},
         system,
         io_error,
         "READ(UNIT=11",
         {}},
        {"11 close after reading: close(2) fails",
         later_run,
         hook(FailingCall::close, 11),
         system,
         io_error,
         "CLOSE(UNIT=11",
         {}},

        // Channel 12, the usage notes: open, write, close.
        {"12 open: a folder named like the usage notes",
         [](const ScratchFolder& f) {
             f.write(curve_table, old_table);
             fs::create_directory(f / usage_notes);
         },
         RunOptions{},
         system,
         access_denied,
         "OPEN(UNIT=12",
         {{parameter_file, ref.parameters}}},
        {"12 write: a device that is always full, written at every line end",
         [](const ScratchFolder& f) {
             f.write(curve_table, old_table);
             fs::create_symlink("/dev/full", f / usage_notes);
         },
         RunOptions{},
         system,
         full_disk,
         "WRITE(UNIT=12",
         {{parameter_file, ref.parameters}}},
        {"12 write: a file-size limit inside the usage notes",
         first_run,
         with_file_size_limit(700),
         system,
         full_disk,
         "CLOSE(UNIT=12",
         {{parameter_file, ref.parameters}, {usage_notes, ref.notes.substr(0, 700)}}},
        {"12 write: an I/O error before any byte leaves the earlier notes as they were",
         first_run,
         hook(FailingCall::write, 12),
         system,
         io_error,
         "CLOSE(UNIT=12",
         {{parameter_file, ref.parameters}}},
        {"12 close: close(2) fails",
         first_run,
         hook(FailingCall::close, 12),
         system,
         io_error,
         "CLOSE(UNIT=12",
         {{parameter_file, ref.parameters}, {usage_notes, ref.notes}}},

        // Channel 10, the curve table: open, write, close.
        {"10 open: a folder named like the table",
         [](const ScratchFolder& f) { fs::create_directory(f / curve_table); },
         RunOptions{},
         system,
         access_denied,
         "OPEN(UNIT=10",
         {{parameter_file, ref.parameters}, {usage_notes, ref.notes}}},
        {"10 open: a read-only earlier table",
         [](const ScratchFolder& f) {
             f.write(curve_table, old_table);
             make_read_only(f / curve_table);
         },
         as_nobody(),
         system,
         access_denied,
         "OPEN(UNIT=10",
         {{parameter_file, ref.parameters}, {usage_notes, ref.notes}}},
        {"10 open: a link into a missing folder",
         [](const ScratchFolder& f) {
             fs::create_symlink("missing/MOSFET_transistor_vi.csv", f / curve_table);
         },
         RunOptions{},
         system,
         no_such_file,
         "OPEN(UNIT=10",
         {{parameter_file, ref.parameters}, {usage_notes, ref.notes}}},
        {"10 write: a file-size limit right at the end of the first full buffer",
         [](const ScratchFolder& f) {
             f.write(parameter_file, long_table_parameters);
             f.write(curve_table, old_table);
         },
         with_file_size_limit(8192),
         system,
         full_disk,
         "WRITE(UNIT=10",
         {{curve_table, ref.long_table.substr(0, 8192)}}},
        {"10 close: a file-size limit inside the table's last buffer",
         first_run,
         with_file_size_limit(1000),
         system,
         full_disk,
         "CLOSE(UNIT=10",
         {{parameter_file, ref.parameters},
          {usage_notes, ref.notes},
          {curve_table, ref.table.substr(0, 1000)}}},
        {"10 close: close(2) fails",
         first_run,
         hook(FailingCall::close, 10),
         system,
         io_error,
         "CLOSE(UNIT=10",
         {{parameter_file, ref.parameters}, {usage_notes, ref.notes}, {curve_table, ref.table}}},
    };
}

TEST(FaultMatrix, EveryFailedOperationEndsTheRunWithItsDiagnosticAndKeepsWhatWasDone) {
    ASSERT_GT(reference().long_table.size(), 2 * files::output_buffer_size);
    for (const Cell& cell : matrix()) {
        SCOPED_TRACE(cell.name);
        ScratchFolder folder;
        cell.prepare(folder);
        std::map<std::string, std::string> before;
        for (const std::string& name : {parameter_file, usage_notes, curve_table}) {
            before[name] = state_of(folder, name);
        }

        const ToolRun run =
            std::holds_alternative<RunOptions>(cell.fault)
                ? run_tool(folder, std::get<RunOptions>(cell.fault))
                : run_with_injected_fault(folder, std::get<files::InjectedFault>(cell.fault));

        EXPECT_EQ(run.terminating_signal, 0);
        EXPECT_EQ(run.exit_status, 255);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, diagnostic(cell.heading, cell.message, cell.statement));
        for (const std::string& name : {parameter_file, usage_notes, curve_table}) {
            const auto written = cell.written.find(name);
            EXPECT_EQ(state_of(folder, name),
                      written == cell.written.end() ? before[name] : file_state(written->second))
                << name;
        }
        for (const std::string& name : folder.names()) {
            EXPECT_TRUE(name == parameter_file || name == usage_notes || name == curve_table)
                << "stray file " << name;
        }
    }
}

// --check reads the parameter file as a later run does: a fault on channel 11 ends it with the
// run's diagnostic and status, and every file stays as it was.
TEST(FaultMatrix, TheCheckMeetsTheParameterFileFaultsOfALaterRunAsARunDoes) {
    const std::string read_path_cells[] = {"11 open for reading", "11 read",
                                           "11 close after reading"};
    int checked = 0;
    for (const Cell& cell : matrix()) {
        const bool on_read_path = std::any_of(
            std::begin(read_path_cells), std::end(read_path_cells),
            [&cell](const std::string& prefix) { return cell.name.starts_with(prefix); });
        if (!on_read_path) {
            continue;
        }
        SCOPED_TRACE(cell.name);
        ++checked;
        ScratchFolder folder;
        cell.prepare(folder);
        std::map<std::string, std::string> before;
        for (const std::string& name : {parameter_file, usage_notes, curve_table}) {
            before[name] = state_of(folder, name);
        }

        ToolRun check;
        if (std::holds_alternative<RunOptions>(cell.fault)) {
            RunOptions options = std::get<RunOptions>(cell.fault);
            options.arguments = {"--check"};
            check = run_tool(folder, options);
        } else {
            check = run_with_injected_fault(folder, std::get<files::InjectedFault>(cell.fault),
                                            run::Command::check);
        }

        EXPECT_EQ(check.terminating_signal, 0);
        EXPECT_EQ(check.exit_status, 255);
        EXPECT_EQ(check.err, diagnostic(cell.heading, cell.message, cell.statement));
        for (const std::string& name : {parameter_file, usage_notes, curve_table}) {
            EXPECT_EQ(state_of(folder, name), before[name]) << name;
        }
        for (const std::string& name : folder.names()) {
            EXPECT_TRUE(name == parameter_file || name == usage_notes || name == curve_table)
                << "stray file " << name;
        }
    }
    EXPECT_EQ(checked, 3);
}

}  // namespace
}  // namespace mosfet::e2e
