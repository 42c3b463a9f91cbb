// Running another program on a POSIX system: posix_spawnp with pipes for its standard input and
// standard error, fed and drained together so that neither side waits for the other for ever.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "files/programs.hpp"

// Passed to posix_spawnp, so the child starts with this process's environment.
extern char** environ;

namespace mosfet::files {
namespace {

SystemError last_error() {
    return static_cast<SystemError>(errno);
}

// Both ends of a pipe, closed when the scope ends unless handed over.
struct Pipe {
    // -1 marks an end that is already closed or handed on, so the destructor skips it.
    std::array<int, 2> ends = {-1, -1};
    ~Pipe() {
        for (const int end : ends) {
            if (end >= 0) {
                static_cast<void>(::close(end));
            }
        }
    }
    void close_end(int which) {
        static_cast<void>(::close(ends[static_cast<std::size_t>(which)]));
        // Marked so that the destructor does not close the end a second time.
        ends[static_cast<std::size_t>(which)] = -1;
    }
};

// Feeds `input` to the child's standard input and keeps its standard error, until it has taken
// the input (or closed it) and closed its standard error.
void exchange(int input_end, int error_end, std::string_view input, std::string& error_output) {
    std::size_t written = 0;
    std::array<char, 4096> chunk{};
    for (;;) {
        std::array<pollfd, 2> watched = {{{input_end, POLLOUT, 0}, {error_end, POLLIN, 0}}};
        // Once the input end is closed (-1), only the standard error entry, watched[1], is polled.
        const nfds_t count = input_end >= 0 ? 2 : 1;
        pollfd* first = input_end >= 0 ? watched.data() : watched.data() + 1;
        // No timeout. EINTR retries, and any other poll failure ends the exchange with the error
        // output gathered so far.
        if (::poll(first, count, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (input_end >= 0 && watched[0].revents != 0) {
            // When all of the input has been written, including empty input, nothing is written
            // and the end is closed below, which gives the child the end of its input.
            const ssize_t done = written < input.size() ? ::write(input_end, input.data() + written,
                                                                  input.size() - written)
                                                        : 0;
            if (done > 0) {
                written += static_cast<std::size_t>(done);
            }
            // EINTR and EAGAIN keep the end open for another try; any other write error gives up
            // on feeding.
            if (written == input.size() || (done < 0 && errno != EINTR && errno != EAGAIN)) {
                static_cast<void>(::close(input_end));
                input_end = -1;
            }
        }
        // Checked even when only the error entry was polled, because first then points at
        // watched[1].
        if (watched[1].revents != 0) {
            const ssize_t got = ::read(error_end, chunk.data(), chunk.size());
            if (got > 0) {
                error_output.append(chunk.data(), static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                break;
            }
        }
    }
    // Reached when the child closed its standard error before taking all of its input.
    if (input_end >= 0) {
        static_cast<void>(::close(input_end));
    }
}

class PosixPrograms final : public ProgramCalls {
  public:
    ProgramRun run_program(const std::vector<std::string>& command,
                           std::string_view input) override {
        ProgramRun run;
        Pipe to_child;
        Pipe from_child;
        // O_CLOEXEC keeps the original pipe ends out of the child; it gets only the dup2 copies on
        // descriptors 0 and 2.
        if (::pipe2(to_child.ends.data(), O_CLOEXEC) != 0 ||
            ::pipe2(from_child.ends.data(), O_CLOEXEC) != 0) {
            run.error = last_error();
            return run;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, to_child.ends[0], STDIN_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, from_child.ends[1], STDERR_FILENO);
        std::vector<char*> arguments;
        for (const std::string& word : command) {
            arguments.push_back(const_cast<char*>(word.c_str()));
        }
        arguments.push_back(nullptr);
        pid_t child = 0;
        // Searches the PATH for the first word and returns an error number itself instead of
        // setting errno.
        const int started =
            ::posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (started != 0) {
            run.error = static_cast<SystemError>(started);
            return run;
        }
        // Closing the child's ends in the parent lets the read on standard error meet its end once
        // the child is gone.
        to_child.close_end(0);
        from_child.close_end(1);
        const int input_end = to_child.ends[1];
        // Ownership passes to exchange; the -1 keeps Pipe from closing it too.
        to_child.ends[1] = -1;  // exchange closes it
        exchange(input_end, from_child.ends[0], input, run.error_output);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        // A child ended by signal 9 gives 128 + 9 = 137.
        run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return run;
    }
};

}  // namespace

std::unique_ptr<ProgramCalls> platform_programs() {
    return std::make_unique<PosixPrograms>();
}

}  // namespace mosfet::files
