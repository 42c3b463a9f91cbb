// The runner on POSIX: fork and exec, with the run's limits and privileges set in the child.

#include "support/tool_runner.hpp"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace mosfet::e2e {
namespace fs = std::filesystem;

const int failed_exit_status = 255;
const files::SystemError no_standard_output_error = EBADF;
const files::SystemError closed_pipe_error = EPIPE;

namespace {

[[noreturn]] void child_fail() {
    _exit(127);
}

// In the child: no file it writes may grow past `file_bytes`, and it is stopped (SIGXCPU, then
// SIGKILL a second later) after processor_seconds_bound.
bool limit_resources(std::uint64_t file_bytes) {
    const rlimit file_size{file_bytes, file_bytes};
    const rlimit processor_time{processor_seconds_bound, processor_seconds_bound + 1};
    return setrlimit(RLIMIT_FSIZE, &file_size) == 0 && setrlimit(RLIMIT_CPU, &processor_time) == 0;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void exec_tool(const fs::path& folder, const RunOptions& options, int out_fd,
                            int err_fd, char* const argv[]) {
    if (chdir(folder.c_str()) != 0) {
        child_fail();
    }
    if (options.close_standard_output) {
        close(1);
    } else if (dup2(out_fd, 1) < 0) {
        child_fail();
    }
    if (dup2(err_fd, 2) < 0) {
        child_fail();
    }
    if (!limit_resources(options.file_size_limit.value_or(file_size_bound))) {
        child_fail();
    }
    if (!options.drop_privileges) {
        execv(argv[0], argv);
        child_fail();
    }
    // The program is opened while still root: a build in a folder that only root may enter
    // (a checkout under /root) is still run by nobody, who then needs only the file's own
    // execute permission.
    const int program = open(argv[0], O_RDONLY | O_CLOEXEC);
    const gid_t nobody = 65534;
    if (program < 0 || setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 ||
        setresuid(nobody, nobody, nobody) != 0) {
        child_fail();
    }
    fexecve(program, argv, environ);
    child_fail();
}

}  // namespace

ToolRun run_tool(const ScratchFolder& folder, const RunOptions& options) {
    // Captures live outside the scratch folder, which must hold only what the tool wrote.
    ScratchFolder capture;
    const fs::path out_path = capture / "stdout";
    const fs::path err_path = capture / "stderr";
    const int out_fd = options.standard_output_to_full_device
                           ? open("/dev/full", O_WRONLY | O_CLOEXEC)
                           : open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const int err_fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    int pipe_fds[2] = {-1, -1};
    if (options.standard_output_to_closed_pipe) {
        if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe failed");
        }
        // Nobody reads, from the start: the tool's first write meets a broken pipe, however
        // soon it comes.
        close(pipe_fds[0]);
    }

    std::vector<std::string> words{MOSFET_VI_PATH};
    words.insert(words.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        exec_tool(folder.path(), options,
                  options.standard_output_to_closed_pipe ? pipe_fds[1] : out_fd, err_fd,
                  argv.data());
    }
    if (options.standard_output_to_closed_pipe) {
        close(pipe_fds[1]);
    }
    close(out_fd);
    close(err_fd);

    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    ToolRun run;
    if (WIFEXITED(status)) {
        run.exit_status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.terminating_signal = WTERMSIG(status);
    }
    run.out = capture.read("stdout");
    run.err = capture.read("stderr");
    run.peak_resident_kib = usage.ru_maxrss;
    return run;
}

ToolRun run_in_child(const ScratchFolder& folder, const std::function<int()>& run) {
    ScratchFolder capture;
    const fs::path out_path = capture / "stdout";
    const fs::path err_path = capture / "stderr";
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (out < 0 || err < 0 || chdir(folder.path().c_str()) != 0 || dup2(out, 1) < 0 ||
            dup2(err, 2) < 0 || !limit_resources(file_size_bound)) {
            _exit(127);
        }
        _exit(run());
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ToolRun result;
    if (WIFEXITED(status)) {
        result.exit_status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.terminating_signal = WTERMSIG(status);
    }
    result.out = capture.read("stdout");
    result.err = capture.read("stderr");
    return result;
}

}  // namespace mosfet::e2e
