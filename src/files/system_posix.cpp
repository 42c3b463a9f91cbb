// The system calls on a POSIX system (Linux): descriptors, errno values.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/system.hpp"

namespace mosfet::files {
namespace {

SystemError last_error() {
    return static_cast<SystemError>(errno);
}

int descriptor(Handle handle) {
    return static_cast<int>(handle);
}

// O_NOCTTY: a terminal named as a file never becomes the controlling terminal.
Opened open_descriptor(const std::string& path, int flags) {
    for (;;) {
        const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0) {
            return {fd, 0};
        }
        if (errno != EINTR) {
            return {-1, last_error()};
        }
    }
}

// Not retried on EINTR: Linux releases the descriptor whatever close reports.
SystemError close_descriptor(int fd) {
    return ::close(fd) == 0 ? 0 : last_error();
}

bool is_named_pipe(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Opened without waiting for the other end of a named pipe, then made to wait on reads and
// writes as any pipe does.
Opened open_without_waiting(const std::string& path, int way) {
    const Opened opened = open_descriptor(path, way | O_NONBLOCK);
    if (opened.error != 0) {
        return opened;
    }
    const int fd = descriptor(opened.handle);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const SystemError error = last_error();
        static_cast<void>(close_descriptor(fd));
        return {-1, error};
    }
    return opened;
}

// A named pipe opened for reading and writing, as a file is, would make the run its own writer:
// a read would wait for ever instead of meeting the end of the file. So it is opened for one
// direction: for output it needs a reader already there (a pipe nobody reads fails at once,
// ENXIO); for input with no writer the first read meets the end.
Opened open_named_pipe(const std::string& path, Direction direction) {
    return open_without_waiting(path, direction == Direction::output ? O_WRONLY : O_RDONLY);
}

Transfer write_descriptor(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(fd, data + done, size - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written == 0) {
            // Nothing moved and nothing reported: taken as a full disk, so the loop ends.
            return {done, ENOSPC};
        } else if (errno != EINTR) {
            return {done, last_error()};
        }
    }
    return {done, 0};
}

class PosixFiles final : public FileCalls {
  public:
    // O_NONBLOCK keeps the probe of a named pipe with no writer from waiting. Linux opens a
    // folder read-only without complaint, hence the look at what was opened.
    bool probe_for_reading(const std::string& path) override {
        const Opened probe = open_descriptor(path, O_RDONLY | O_NONBLOCK);
        if (probe.error != 0) {
            return false;
        }
        struct stat info {};
        const bool folder = ::fstat(descriptor(probe.handle), &info) != 0 || S_ISDIR(info.st_mode);
        static_cast<void>(close_descriptor(descriptor(probe.handle)));
        return !folder;
    }

    Opened open_for_channel(const std::string& path, bool existing, Direction direction) override {
        if (!existing) {
            return open_descriptor(path, O_RDWR | O_CREAT | O_TRUNC);
        }
        return is_named_pipe(path) ? open_named_pipe(path, direction)
                                   : open_descriptor(path, O_RDWR);
    }

    Kind file_kind(Handle handle) override {
        struct stat info {};
        if (::fstat(descriptor(handle), &info) != 0) {
            return {false, last_error()};
        }
        return {S_ISREG(info.st_mode), 0};
    }

    Transfer write_all(Handle handle, const char* data, std::size_t size) override {
        return write_descriptor(descriptor(handle), data, size);
    }

    Transfer read_some(Handle handle, char* buffer, std::size_t capacity) override {
        for (;;) {
            const ssize_t got = ::read(descriptor(handle), buffer, capacity);
            if (got >= 0) {
                return {static_cast<std::size_t>(got), 0};
            }
            if (errno != EINTR) {
                return {0, last_error()};
            }
        }
    }

    SystemError cut_at_position(Handle handle) override {
        const int fd = descriptor(handle);
        const off_t position = ::lseek(fd, 0, SEEK_CUR);
        if (position < 0) {
            return last_error();
        }
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            return last_error();
        }
        if (info.st_size <= position) {
            return 0;
        }
        while (::ftruncate(fd, position) != 0) {
            if (errno != EINTR) {
                return last_error();
            }
        }
        return 0;
    }

    SystemError close(Handle handle) override { return close_descriptor(descriptor(handle)); }
};

class PosixStreams final : public StandardStreams {
  public:
    Transfer write_standard_output(std::string_view text) override {
        return write_descriptor(STDOUT_FILENO, text.data(), text.size());
    }
    Transfer write_standard_error(std::string_view text) override {
        return write_descriptor(STDERR_FILENO, text.data(), text.size());
    }
    bool standard_error_is_terminal() override { return ::isatty(STDERR_FILENO) == 1; }
};

// A terminal outlives the programs run in it: nothing to keep open.
class TerminalWindow final : public ConsoleWindow {
  public:
    bool owns_console_window() override { return false; }
    void wait_for_enter() override {}
};

class PosixCompanion final : public CompanionCalls {
  public:
    // O_NONBLOCK as in the probe: a named pipe with no writer does not hold the open.
    Opened open_for_reading(const std::string& path) override {
        return open_without_waiting(path, O_RDONLY);
    }

    FileStatus file_status(Handle handle) override {
        struct stat info {};
        if (::fstat(descriptor(handle), &info) != 0) {
            return {0, 0, last_error()};
        }
        return {static_cast<std::uint64_t>(info.st_size),
                static_cast<std::int64_t>(info.st_mtim.tv_sec), 0};
    }

    // The convention of POSIX programs: $TMPDIR when it names a folder, else /tmp.
    FolderName temporary_folder() override {
        const char* named = std::getenv("TMPDIR");
        if (named != nullptr && named[0] == '/') {
            struct stat info {};
            if (::stat(named, &info) == 0 && S_ISDIR(info.st_mode)) {
                return {named, 0};
            }
        }
        return {"/tmp", 0};
    }

    SystemError remove_file(const std::string& path) override {
        return ::unlink(path.c_str()) == 0 ? 0 : last_error();
    }

    SystemError rename_file(const std::string& from, const std::string& to) override {
        return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : last_error();
    }

    void clear_library_error() override { errno = 0; }
    SystemError library_error() override { return last_error(); }
};

class SteadyClock final : public Clock {
  public:
    std::int64_t steady_milliseconds() override {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    }
};

}  // namespace

struct Platform::Parts {
    PosixFiles files;
    PosixStreams streams;
    TerminalWindow console_window;
    PosixCompanion companion;
    SteadyClock clock;
};

// A full file-size limit and a reader that went away are reported by the calls (EFBIG, EPIPE)
// instead of ending the process by a signal.
Platform::Platform() : parts_(std::make_unique<Parts>()) {
    static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
    static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
}

Platform::~Platform() = default;
FileCalls& Platform::files() {
    return parts_->files;
}
StandardStreams& Platform::streams() {
    return parts_->streams;
}
ConsoleWindow& Platform::console_window() {
    return parts_->console_window;
}
CompanionCalls& Platform::companion() {
    return parts_->companion;
}
Clock& Platform::clock() {
    return parts_->clock;
}

bool names_nothing(SystemError error) {
    return error == ENOENT;
}

std::string system_error_text(SystemError error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
            return "Access Denied.";
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return "There is not enough space on the disk.";
        default:
            break;
    }
    return std::strerror(static_cast<int>(error));
}

}  // namespace mosfet::files
