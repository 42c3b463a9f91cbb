#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/system.hpp"

// Runs the built mosfet-vi in a scratch folder of its own and captures everything it does:
// standard output, standard error, the exit status and the files it leaves. One runner per
// platform (tool_runner_posix.cpp, tool_runner_windows.cpp); the rest is shared.

namespace mosfet::e2e {

// A fresh folder under the system's temporary folder, open to every user (so that a run with
// dropped privileges can work in it), removed with everything in it at the end of the test.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // The names in the folder, sorted.
    std::vector<std::string> names() const;

  private:
    std::filesystem::path path_;
};

// POSIX: every run a test starts, and every run in a forked child, may make no file larger than
// this (RLIMIT_FSIZE), unless its options set a limit of their own. The largest file a test means
// a run to write is a table of about 12 MB, so a sweep that no longer ends fails in a second or
// two, with the tool's full-disk diagnostic, instead of filling the disk.
inline constexpr std::uint64_t file_size_bound = 32 * 1024 * 1024;

// POSIX: nor may it take more processor time than this (RLIMIT_CPU; the longest run a test means
// takes a fraction of a second, sanitizers included): a sweep that no longer ends and writes
// nothing, as when --check counts a table's rows, is stopped by a signal instead of running until
// the test's time-out.
inline constexpr std::uint64_t processor_seconds_bound = 5;

struct RunOptions {
    std::vector<std::string> arguments;
    bool close_standard_output = false;           // start without standard output
    bool standard_output_to_closed_pipe = false;  // standard output is a pipe nobody reads
    // POSIX only (the Windows runner refuses them):
    bool drop_privileges = false;  // run as nobody (uid and gid 65534)
    // Bytes; none: file_size_bound. The limit holds for the files that capture standard output
    // and error too, so it must leave room for a diagnostic (about 80 bytes).
    std::optional<std::uint64_t> file_size_limit;
    bool standard_output_to_full_device = false;  // standard output is /dev/full
};

struct ToolRun {
    int exit_status = -1;  // POSIX: -1 when it did not exit normally
    int terminating_signal = 0;
    std::string out;
    std::string err;
    long peak_resident_kib = 0;  // POSIX only
};

ToolRun run_tool(const ScratchFolder& folder, const RunOptions& options = {});

// The exit status of a failed run (-1) as the runner sees it: 255 on POSIX, the low eight bits;
// -1 on Windows, where the exit code is 0xFFFFFFFF.
extern const int failed_exit_status;

// The system's errors for a write to standard output when the tool was started without one
// (POSIX: EBADF; Windows: ERROR_INVALID_HANDLE), and when it is a pipe nobody reads (EPIPE;
// ERROR_NO_DATA).
extern const files::SystemError no_standard_output_error;
extern const files::SystemError closed_pipe_error;

// POSIX only: runs `run` (a run of the tool's own code, returning its exit status) in a forked
// child of the test, in `folder`, within file_size_bound and processor_seconds_bound, and
// captures it as run_tool does (but for the peak memory).
ToolRun run_in_child(const ScratchFolder& folder, const std::function<int()>& run);

// The options of the common cases.
RunOptions as_nobody();
RunOptions with_file_size_limit(std::uint64_t bytes);

// Splits a file's bytes at CR LF; the last element is what follows the last CR LF.
std::vector<std::string> crlf_lines(const std::string& bytes);

}  // namespace mosfet::e2e
