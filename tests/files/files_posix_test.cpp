// The file layer where it needs POSIX: links, devices (/dev/full, /dev/null), named pipes,
// privileges dropped in a forked child, and file-size limits.

#include "files/channels.hpp"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "support/files_fixture.hpp"

namespace mosfet::files {
namespace {

namespace fs = std::filesystem;

// Runs `check` in a forked child and returns its answer: empty when everything was as expected,
// otherwise what was not. The answer comes back through a pipe.
std::string run_in_child(const std::function<std::string()>& check) {
    int ends[2];
    if (::pipe(ends) != 0) {
        return "pipe failed";
    }
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        return "fork failed";
    }
    if (pid == 0) {
        ::close(ends[0]);
        std::string answer;
        try {
            answer = check();
        } catch (...) {
            answer = "unexpected exception";
        }
        const bool sent = ::write(ends[1], answer.data(), answer.size()) >= 0;
        ::_exit(sent ? 0 : 1);
    }
    ::close(ends[1]);
    std::string answer;
    char chunk[256];
    for (ssize_t got; (got = ::read(ends[0], chunk, sizeof chunk)) > 0;) {
        answer.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(ends[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "child ended with status " + std::to_string(status) + "; " + answer;
    }
    return answer;
}

// In a child: become the unprivileged user "nobody" (root passes every permission check).
std::string drop_privileges() {
    if (::geteuid() != 0) {
        return "";
    }
    if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
        ::setresuid(65534, 65534, 65534) != 0) {
        return std::string("cannot drop privileges: ") + std::strerror(errno);
    }
    return "";
}

// Empty when the action raised exactly the expected failure.
std::string mismatch(const std::function<void()>& action, const ExpectedFailure& expected) {
    const std::optional<Failure> actual = failure_of(action);
    if (!actual) {
        return "no failure raised";
    }
    if (std::string(words::diagnostic(*actual).text()) != expected_diagnostic(expected)) {
        return "raised " + std::string(words::diagnostic(*actual).text());
    }
    return "";
}

// Links are followed: one to a device exists, one into nothing does not. Names differing in
// case are different names.
TEST_F(Files, FileExistsFollowsLinksAndTellsCasesApart) {
    write_file("present.txt", "data\r\n");
    fs::create_symlink("/dev/null", "device.txt");
    fs::create_symlink("nowhere.txt", "dangling.txt");
    struct Case {
        const char* name;
        bool exists;
    };
    const Case cases[] = {
        {"device.txt", true},
        {"dangling.txt", false},
        {"PRESENT.TXT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(channels().file_exists(c.name), c.exists);
    }
}

TEST_F(Files, FileExistsForANameHeldByAnOpenChannel) {
    channels().open_file(10, "held.csv");
    fs::remove("held.csv");
    EXPECT_TRUE(channels().file_exists("held.csv"));
    EXPECT_TRUE(channels().file_exists(" held.csv "));
    channels().close_file(10);
    EXPECT_FALSE(channels().file_exists("held.csv"));
}

TEST_F(Files, FullDiskFailsTheWriteOrTheClose) {
    fs::create_symlink("/dev/full", "full.csv");
    struct Case {
        const char* what;
        std::function<void()> action;
        ExpectedFailure expected;
        bool still_open;
    };
    const Case cases[] = {
        {"line end on a device", [&] { channels().write_line(10, "row"); },
         system_failure(Operation::write, 10, full_disk_text), true},
        {"full buffer", [&] { channels().write_text(10, patterned_text(output_buffer_size)); },
         system_failure(Operation::write, 10, full_disk_text), true},
        {"rest at close",
         [&] {
             channels().write_text(10, "row");
             channels().close_file(10);
         },
         system_failure(Operation::close, 10, full_disk_text), false},
        {"rest at end of run",
         [&] {
             channels().write_text(10, "row");
             channels().end_run();
         },
         system_failure(Operation::close, 10, full_disk_text), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(channels().file_exists("full.csv"));
        channels().open_file(10, "full.csv");
        expect_failure(failure_of(c.action), c.expected);
        // A failed write leaves the channel open with its text still waiting; a failed close
        // frees the channel all the same.
        EXPECT_EQ(channels().open_channel_count(), c.still_open ? 1u : 0u);
        if (c.still_open) {
            expect_failure(failure_of([&] { channels().close_file(10); }),
                           system_failure(Operation::close, 10, full_disk_text));
        }
        EXPECT_EQ(channels().open_channel_count(), 0u);
        EXPECT_EQ(handles_->leaked(), "");
    }
}

TEST_F(Files, NonDiskFileIsWrittenAtEveryLineEndAndNeverCut) {
    ASSERT_EQ(::mkfifo("pipe.csv", 0600), 0);
    const int reader = ::open("pipe.csv", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const auto drain = [reader] {
        std::string got;
        char chunk[256];
        for (ssize_t n; (n = ::read(reader, chunk, sizeof chunk)) > 0;) {
            got.append(chunk, static_cast<std::size_t>(n));
        }
        return got;
    };
    EXPECT_TRUE(channels().file_exists("pipe.csv"));
    channels().open_file(10, "pipe.csv");
    channels().write_line(10, "abc");
    EXPECT_EQ(drain(), "abc\r\n");
    channels().write_text(10, "partial");
    EXPECT_EQ(drain(), "");
    channels().write_line(10, "");
    EXPECT_EQ(drain(), "partial\r\n");
    channels().write_text(10, "rest");
    channels().close_file(10);
    EXPECT_EQ(drain(), "rest");
    ::close(reader);

    // A device cannot be cut either: cutting it would fail.
    fs::create_symlink("/dev/null", "null.csv");
    channels().open_file(10, "null.csv");
    channels().write_line(10, patterned_text(20000));
    EXPECT_NO_THROW(channels().close_file(10));
}

// A named pipe opened for input is opened for reading only, so the run never becomes its own
// writer: with no writer it ends at once, with one it gives what the writer sent, then ends when
// the writer closes. Neither the existence test nor the open waits for the other end. Opened
// for output with nobody reading, it fails at the open.
TEST_F(Files, NamedPipeForInputIsReadToTheEndOfWhatItsWriterSent) {
    ASSERT_EQ(::mkfifo("MOSFET_input_data.txt", 0600), 0);
    char buffer[64];
    EXPECT_TRUE(channels().file_exists("MOSFET_input_data.txt"));
    expect_failure(
        failure_of([&] { channels().open_file(12, "MOSFET_input_data.txt", Direction::output); }),
        system_failure(Operation::open, 12, std::strerror(ENXIO)));
    EXPECT_EQ(channels().open_channel_count(), 0u);
    channels().open_file(11, "MOSFET_input_data.txt", Direction::input);
    EXPECT_EQ(channels().read_bytes(11, buffer, sizeof buffer).done, 0u);
    channels().close_file(11);

    // A writer that has already sent its bytes: a reader end held for a moment lets it open
    // without waiting, and the bytes stay in the pipe after that end is gone.
    const int held_reader = ::open("MOSFET_input_data.txt", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(held_reader, 0);
    const int writer = ::open("MOSFET_input_data.txt", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "sent\n", 5), 5);
    ::close(held_reader);
    channels().open_file(11, "MOSFET_input_data.txt", Direction::input);
    ASSERT_EQ(channels().read_bytes(11, buffer, sizeof buffer).done, 5u);
    EXPECT_EQ(std::string(buffer, 5), "sent\n");
    ::close(writer);
    EXPECT_EQ(channels().read_bytes(11, buffer, sizeof buffer).done, 0u);
    channels().close_file(11);
}

// The size limit stops the second 8192-byte write part way, at byte 10000. The text that went
// out stays; what did not is either lost when the run fails, or, once the limit is lifted,
// written out at the close right after the bytes already there, never a second time.
TEST_F(Files, FileSizeLimitStopsTheFileWhereTheDiskStopped) {
    constexpr rlim_t limit = 10000;
    const auto line = [](int i) { return "row " + std::to_string(i) + "," + patterned_text(90); };
    std::string all_lines;
    for (int i = 0; i < 1000; ++i) {
        all_lines += line(i) + "\r\n";
    }
    struct Case {
        const char* ending;
        bool lift_limit;
        std::size_t file_size;
    };
    const Case cases[] = {
        {"run fails", false, limit},
        {"limit lifted, then closed", true, 2 * output_buffer_size},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        fs::remove("table.csv");
        const std::string answer = run_in_child([&]() -> std::string {
            const rlimit size_limit{limit, RLIM_INFINITY};
            if (::setrlimit(RLIMIT_FSIZE, &size_limit) != 0) {
                return "setrlimit failed";
            }
            channels().open_file(10, "table.csv");
            const std::string wrong = mismatch(
                [&] {
                    for (int i = 0; i < 1000; ++i) {
                        channels().write_line(10, line(i));
                    }
                },
                system_failure(Operation::write, 10, full_disk_text));
            if (!wrong.empty()) {
                return wrong;
            }
            if (c.lift_limit) {
                const rlimit no_limit{RLIM_INFINITY, RLIM_INFINITY};
                if (::setrlimit(RLIMIT_FSIZE, &no_limit) != 0) {
                    return "setrlimit failed";
                }
                channels().close_file(10);
                return "";
            }
            const Redirect to_file(StandardStream::error, "stderr.txt");
            const int status = channels().fail_run(
                expected_diagnostic(system_failure(Operation::write, 10, full_disk_text)));
            if (status != failed_run_status || channels().open_channel_count() != 0) {
                return "fail_run gave " + std::to_string(status);
            }
            return "";
        });
        EXPECT_EQ(answer, "");
        EXPECT_TRUE(read_file("table.csv") == all_lines.substr(0, c.file_size));
        EXPECT_EQ(fs::file_size("table.csv"), c.file_size);
    }
    EXPECT_EQ(read_file("stderr.txt"),
              "? System Error:\r\n? There is not enough space on the disk.\r\n"
              "? WRITE(UNIT=10,...\n");
}

TEST_F(Files, PermissionRefusalsAreAccessDenied) {
    fs::permissions(folder_, fs::perms::all);
    const std::string content = "user's own text\r\n";
    write_file("read_only.txt", content);
    fs::permissions("read_only.txt",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    write_file("unreadable.txt", content);
    fs::permissions("unreadable.txt", fs::perms::none);
    fs::create_directory("locked");
    fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    struct Case {
        const char* name;
        bool exists;
    };
    const Case cases[] = {
        {"read_only.txt", true},      // readable, but not writable
        {"unreadable.txt", false},    // counts as absent, and cannot be replaced
        {"locked/notes.txt", false},  // no permission to create
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string answer = run_in_child([&]() -> std::string {
            if (std::string dropped = drop_privileges(); !dropped.empty()) {
                return dropped;
            }
            if (channels().file_exists(c.name) != c.exists) {
                return "file_exists said " + std::to_string(!c.exists);
            }
            return mismatch([&] { channels().open_file(11, c.name); },
                            system_failure(Operation::open, 11, access_denied_text));
        });
        EXPECT_EQ(answer, "");
    }
    EXPECT_EQ(read_file("read_only.txt"), content);
    EXPECT_EQ(read_file("unreadable.txt"), content);
    EXPECT_FALSE(fs::exists("locked/notes.txt"));
}

TEST_F(Files, FailRunGoesOnPastAChannelThatCannotBeWritten) {
    fs::create_symlink("/dev/full", "full.csv");
    channels().open_file(10, "full.csv");
    channels().open_file(12, "notes.txt");
    channels().write_text(10, "lost");
    channels().write_line(12, "kept");
    const ExpectedFailure failure = system_failure(Operation::write, 10, full_disk_text);
    int status = 0;
    {
        const Redirect to_file(StandardStream::error, "stderr.txt");
        status = channels().fail_run(expected_diagnostic(failure));
    }
    EXPECT_EQ(status, failed_run_status);
    EXPECT_EQ(channels().open_channel_count(), 0u);
    EXPECT_EQ(read_file("notes.txt"), "kept\r\n");
    EXPECT_EQ(read_file("stderr.txt"), expected_diagnostic(failure));
}

TEST_F(Files, ConsoleLineFailureNamesStandardOutput) {
    const std::vector<std::string> lines = {"mosfet-vi", "help"};
    const std::function<void()> writers[] = {
        [&] { channels().write_console_line("Normal exit."); },
        [&] { channels().write_console_lines([&] { return lines; }); },
    };
    for (const auto& write : writers) {
        std::optional<Failure> failure;
        {
            const Redirect out(StandardStream::output, "/dev/full");
            failure = failure_of(write);
        }
        expect_failure(failure, system_failure(Operation::write, std::nullopt, full_disk_text));
    }
}

}  // namespace
}  // namespace mosfet::files
