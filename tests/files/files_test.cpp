// The file layer on every platform: channels, buffers, cutting, reading, the console line and
// the two ends of a run. What needs POSIX (devices, named pipes, privileges, file-size limits)
// is in files_posix_test.cpp, what is Windows' own in system_windows_test.cpp.

#include "files/channels.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "support/files_fixture.hpp"
#include "support/forwarding_system.hpp"

namespace mosfet::files {
namespace {

namespace fs = std::filesystem;

TEST_F(Files, WriteLineEndsEveryLineWithCrLf) {
    struct Case {
        std::vector<std::string> lines;
        std::string bytes;
    };
    const Case cases[] = {
        {{}, ""},
        {{""}, "\r\n"},
        {{"a,b"}, "a,b\r\n"},
        {{"x", "", "y z"}, "x\r\n\r\ny z\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // Removing the file makes each case start from an absent name, so a case with no lines
        // still shows that the open alone creates an empty file and leaves no bytes from the case
        // before.
        fs::remove("out.txt");
        channels().open_file(10, "out.txt");
        for (const std::string& line : c.lines) {
            channels().write_line(10, line);
        }
        channels().close_file(10);
        EXPECT_EQ(read_file("out.txt"), c.bytes);
    }
}

// write_text adds no line end and an empty piece adds nothing, so the three pieces and the line
// join as "abcde" CR LF; the trailing "f" has no line end but still reaches the file at the close.
TEST_F(Files, WriteTextContinuesTheCurrentLine) {
    channels().open_file(10, "out.txt");
    channels().write_text(10, "ab");
    channels().write_text(10, "");
    channels().write_text(10, "cd");
    channels().write_line(10, "e");
    channels().write_text(10, "f");
    channels().close_file(10);
    EXPECT_EQ(read_file("out.txt"), "abcde\r\nf");
}

// The file exists with zero bytes as soon as the open returns, before anything is written, and a
// close with nothing buffered leaves it at zero.
TEST_F(Files, AbsentFileIsCreatedEmptyAtOpen) {
    channels().open_file(10, "new.csv");
    EXPECT_TRUE(fs::is_regular_file("new.csv"));
    EXPECT_EQ(fs::file_size("new.csv"), 0u);
    channels().close_file(10);
    EXPECT_EQ(fs::file_size("new.csv"), 0u);
}

TEST_F(Files, NamesLoseSurroundingBlanksOnly) {
    // Only the blanks around the name are dropped: the inner blank stays, so "a b.txt" is the
    // name, and "ab.txt" is a different file.
    channels().open_file(12, "  a b.txt   ");
    channels().write_line(12, "z");
    channels().close_file(12);
    EXPECT_EQ(read_file("a b.txt"), "z\r\n");
    EXPECT_TRUE(channels().file_exists("a b.txt  "));
    EXPECT_TRUE(channels().file_exists("   a b.txt"));
    EXPECT_FALSE(channels().file_exists("ab.txt"));
}

TEST_F(Files, EmptyNameIsBadFileSpecification) {
    // Each of these names is empty once its blanks are dropped; the layer refuses it with its own
    // failure, not a system one, and the inquiry has no channel to name, hence nullopt.
    for (const char* name : {"", " ", "        "}) {
        SCOPED_TRACE(std::string("'") + name + "'");
        expect_failure(
            failure_of([&] { channels().file_exists(name); }),
            own_failure(Operation::inquire, std::nullopt, bad_file_specification_message));
        expect_failure(failure_of([&] { channels().open_file(12, name); }),
                       own_failure(Operation::open, 12, bad_file_specification_message));
        // The refused open leaves no channel behind.
        EXPECT_EQ(channels().open_channel_count(), 0u);
    }
}

TEST_F(Files, FileExistsOnlyForWhatOpensForReading) {
    write_file("present.txt", "data\r\n");
    write_file("empty.txt", "");
    fs::create_directory("folder.txt");
    struct Case {
        const char* name;
        bool exists;
    };
    // A file counts as existing when it can be opened for reading, so an empty file does and a
    // folder does not.
    const Case cases[] = {
        {"absent.txt", false},
        {"present.txt", true},
        {"empty.txt", true},
        {"folder.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(channels().file_exists(c.name), c.exists);
    }
}

TEST_F(Files, OutputReachesTheFileOnlyInFullBuffers) {
    // A line is the text plus 2 bytes; full 8192-byte buffers go out as they fill, the rest
    // at the close.
    struct Case {
        std::size_t text_size;
        std::size_t size_while_open;
    };
    // Worked sizes: 8189 + 2 = 8191 bytes stay buffered; 8190 + 2 = 8192 is exactly one buffer and
    // goes out at once; 8191 + 2 = 8193 sends 8192 and keeps 1; 20000 + 2 = 20002 sends two
    // buffers (16384) and leaves 3618 for the close.
    const Case cases[] = {
        {0, 0}, {10, 0}, {8189, 0}, {8190, 8192}, {8191, 8192}, {20000, 16384},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text_size);
        fs::remove("out.txt");
        const std::string text = patterned_text(c.text_size);
        channels().open_file(10, "out.txt");
        channels().write_line(10, text);
        EXPECT_EQ(fs::file_size("out.txt"), c.size_while_open);
        channels().close_file(10);
        EXPECT_EQ(read_file("out.txt"), text + "\r\n");
    }
}

// Text placed in the buffer's free end and committed is appended as write_text appends it; the
// commit that fills the buffer writes it out at once.
TEST_F(Files, TextBuiltInTheBufferIsAppendedAtItsCommit) {
    channels().open_file(10, "out.txt");
    channels().write_text(10, "ab");
    // After "ab" the free end holds 8192 - 2 = 8190 bytes.
    std::span<char> space = channels().output_space(10);
    ASSERT_EQ(space.size(), output_buffer_size - 2);
    std::memcpy(space.data(), "cdeXX", 5);
    channels().commit_output(10, 3);  // the uncommitted "XX" is not text
    channels().write_line(10, "f");

    // "abcdef" CR LF takes 8 bytes, so the free end is 8184 bytes and this fill makes the buffer
    // exactly full.
    const std::string fill = patterned_text(output_buffer_size - 8);  // after "abcdef" CR LF
    space = channels().output_space(10);
    ASSERT_EQ(space.size(), fill.size());
    std::memcpy(space.data(), fill.data(), fill.size());
    channels().commit_output(10, fill.size());
    // The commit that fills the buffer writes all 8192 bytes out and hands back a whole empty
    // buffer.
    EXPECT_EQ(fs::file_size("out.txt"), output_buffer_size);
    EXPECT_EQ(channels().output_space(10).size(), output_buffer_size);

    // A zero-length commit adds nothing.
    channels().commit_output(10, 0);
    channels().write_line(10, "g");
    channels().close_file(10);
    EXPECT_EQ(read_file("out.txt"), "abcdef\r\n" + fill + "g\r\n");
}

// A line built in place and ended by commit_line is the line write_line would write, also when
// the text fills the buffer to its last byte or the line end crosses a buffer's end.
TEST_F(Files, LineBuiltInTheBufferIsEndedAtItsCommit) {
    channels().open_file(10, "out.txt");
    std::span<char> space = channels().output_space(10);
    std::memcpy(space.data(), "abcXX", 5);
    // commit_line appends CR LF after the 3 committed bytes, using 5 of the 8192, so 8187 remain
    // and the "XX" is overwritten by the next text.
    space = channels().commit_line(10, 3);
    EXPECT_EQ(space.size(), output_buffer_size - 5);
    const std::string fill = patterned_text(space.size());  // fills the buffer exactly
    std::memcpy(space.data(), fill.data(), fill.size());
    // The full buffer goes out and the line end starts a new buffer, leaving 2 bytes used and 8190
    // free.
    space = channels().commit_line(10, fill.size());
    EXPECT_EQ(fs::file_size("out.txt"), output_buffer_size);
    EXPECT_EQ(space.size(), output_buffer_size - 2);
    // 2 + 8189 = 8191 bytes, so the CR takes the buffer's last byte and the LF spills into a new
    // buffer; after that buffer is written, only the LF is held and 8191 bytes are free.
    const std::string almost = patterned_text(space.size() - 1);  // CR LF crosses the end
    std::memcpy(space.data(), almost.data(), almost.size());
    space = channels().commit_line(10, almost.size());
    EXPECT_EQ(space.size(), output_buffer_size - 1);
    channels().close_file(10);
    EXPECT_EQ(read_file("out.txt"), "abc\r\n" + fill + "\r\n" + almost + "\r\n");
}

TEST_F(Files, LargeTextPieceIsWrittenWhole) {
    // One piece of over three megabytes, far larger than the buffer, must arrive whole and in
    // order; the comparison runs inside EXPECT_TRUE so a mismatch does not print megabytes of
    // text.
    const std::string text = patterned_text(3 * 1024 * 1024 + 5);
    channels().open_file(10, "big.txt");
    channels().write_text(10, text);
    channels().write_line(10, "end");
    channels().close_file(10);
    EXPECT_TRUE(read_file("big.txt") == text + "end\r\n");
}

TEST_F(Files, StaleLongerFileIsCutAtTheFirstPhysicalWrite) {
    // The old file is longer than anything written here, so any tail left uncut would show up in
    // the final contents.
    const std::string stale(30000, 'x');
    write_file("table.csv", stale);
    channels().open_file(10, "table.csv");
    channels().write_line(10, "new");
    EXPECT_EQ(read_file("table.csv"), stale) << "nothing is written before the buffer goes out";
    channels().close_file(10);
    EXPECT_EQ(read_file("table.csv"), "new\r\n");

    // A piece of exactly one buffer is written at once, and that first physical write cuts the
    // 30000-byte file down to the 8192 bytes written.
    write_file("table.csv", stale);
    const std::string first = patterned_text(output_buffer_size);
    channels().open_file(10, "table.csv");
    channels().write_text(10, first);
    EXPECT_EQ(read_file("table.csv"), first) << "the first physical write cuts the old tail";
    channels().write_line(10, "tail");
    channels().close_file(10);
    EXPECT_EQ(read_file("table.csv"), first + "tail\r\n");
}

TEST_F(Files, FileOpenedAndClosedUnwrittenStaysUnchanged) {
    const std::string content = "header\r\n  1.0  \r\nlast line without terminator";
    write_file("params.txt", content);
    // An open with no write neither cuts nor rewrites the file, and reading it to the end leaves
    // it the same.
    channels().open_file(11, "params.txt");
    channels().close_file(11);
    EXPECT_EQ(read_file("params.txt"), content);

    channels().open_file(11, "params.txt");
    char chunk[64];
    while (channels().read_bytes(11, chunk, sizeof chunk).done > 0) {
    }
    channels().close_file(11);
    EXPECT_EQ(read_file("params.txt"), content);
}

TEST_F(Files, ReadBytesGivesTheFileFromItsFirstByteThenZero) {
    const std::string content = "line 1\r\nline 2\n\r\n" + patterned_text(10000);
    write_file("params.txt", content);
    // Capacities of 1, 7 and 8192 bytes all give the file byte for byte, line ends untouched, and
    // a further read at the end still gives 0.
    for (std::size_t capacity : {std::size_t{1}, std::size_t{7}, std::size_t{8192}}) {
        SCOPED_TRACE(capacity);
        channels().open_file(11, "params.txt");
        std::string got;
        std::vector<char> chunk(capacity);
        for (std::size_t n; (n = channels().read_bytes(11, chunk.data(), capacity).done) > 0;) {
            EXPECT_LE(n, capacity);
            got.append(chunk.data(), n);
        }
        EXPECT_EQ(channels().read_bytes(11, chunk.data(), capacity).done, 0u);
        channels().close_file(11);
        EXPECT_TRUE(got == content);
    }
}

TEST_F(Files, ClosingAChannelNotOpenDoesNothing) {
    // Closing a channel never opened, and closing one twice, are both quiet.
    EXPECT_NO_THROW(channels().close_file(10));
    channels().open_file(10, "a.txt");
    channels().close_file(10);
    EXPECT_NO_THROW(channels().close_file(10));
    EXPECT_EQ(channels().open_channel_count(), 0u);
}

TEST_F(Files, FolderNamedLikeTheFileIsAccessDeniedAtOpen) {
    // A folder under the file's name is reported absent, its open fails as access denied with no
    // channel kept, and the folder is left in place.
    fs::create_directory("MOSFET_input_data.txt");
    EXPECT_FALSE(channels().file_exists("MOSFET_input_data.txt"));
    expect_failure(failure_of([&] { channels().open_file(11, "MOSFET_input_data.txt"); }),
                   system_failure(Operation::open, 11, access_denied_text));
    EXPECT_EQ(channels().open_channel_count(), 0u);
    EXPECT_TRUE(fs::is_directory("MOSFET_input_data.txt"));
}

// Left absent, the open creates and changes nothing: a folder refuses it as it refuses a run's
// open, an absent name is no failure and no file, and a file that opens stays as it was.
TEST_F(Files, OpenThatLeavesAbsentCreatesAndChangesNothing) {
    fs::create_directory("folder.txt");
    write_file("kept.txt", "kept\r\n");
    // With leave_absent the open answers whether a channel was opened: false for an absent name,
    // true for an existing file.
    const auto open_leaving_absent = [&](const char* name) {
        return channels().open_file(11, name, Direction::output, IfAbsent::leave_absent);
    };
    expect_failure(failure_of([&] { open_leaving_absent("folder.txt"); }),
                   system_failure(Operation::open, 11, access_denied_text));
    EXPECT_FALSE(open_leaving_absent("absent.txt"));
    EXPECT_EQ(channels().open_channel_count(), 0u);
    EXPECT_FALSE(fs::exists("absent.txt"));
    EXPECT_TRUE(open_leaving_absent("kept.txt"));
    channels().close_file(11);
    EXPECT_EQ(read_file("kept.txt"), "kept\r\n");
    EXPECT_TRUE(fs::is_directory("folder.txt"));
    EXPECT_EQ(channels().open_channel_count(), 0u);
}

TEST_F(Files, FailRunFlushesAndClosesEveryChannelThenWritesTheDiagnostic) {
    // The 5000-byte old contents of params.txt must be cut to the one line written, which shows
    // fail_run closes channels the way close_file does.
    write_file("params.txt", std::string(5000, 'x'));
    channels().open_file(10, "table.csv");
    channels().open_file(11, "params.txt");
    channels().write_line(10, "a,b");
    channels().write_text(10, "c");
    channels().write_line(11, "p");
    // The diagnostic lines end with CR LF except the last, which ends with a bare LF.
    const Failure failure{{Operation::read, 11}, FailureKind::read_past_end, 0};
    int status = 0;
    {
        const Redirect to_file(StandardStream::error, "stderr.txt");
        status = channels().fail_run(words::diagnostic(failure).text());
    }
    EXPECT_EQ(status, failed_run_status);
    EXPECT_EQ(channels().open_channel_count(), 0u);
    // The text after the last line end, "c", is still flushed before the channel is closed.
    EXPECT_EQ(read_file("table.csv"), "a,b\r\nc");
    EXPECT_EQ(read_file("params.txt"), "p\r\n");
    EXPECT_EQ(read_file("stderr.txt"),
              "? Run-Time Error:\r\n? Attempt to read past end of file\r\n? READ(UNIT=11,...\n");
}

// A normal end returns status 0 and leaves standard output and standard error empty while still
// flushing every channel.
TEST_F(Files, EndRunClosesEveryChannelAndWritesNothingElse) {
    channels().open_file(10, "table.csv");
    channels().open_file(12, "notes.txt");
    channels().write_line(10, "t");
    channels().write_line(12, "n");
    int status = -1;
    {
        const Redirect out(StandardStream::output, "stdout.txt");
        const Redirect err(StandardStream::error, "stderr.txt");
        status = channels().end_run();
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(channels().open_channel_count(), 0u);
    EXPECT_EQ(read_file("table.csv"), "t\r\n");
    EXPECT_EQ(read_file("notes.txt"), "n\r\n");
    EXPECT_EQ(read_file("stdout.txt"), "");
    EXPECT_EQ(read_file("stderr.txt"), "");
}

// A console line is a leading blank, the text and CR LF, so even empty text writes a blank and a
// line end.
TEST_F(Files, ConsoleLineIsABlankTheTextAndCrLf) {
    struct Case {
        const char* text;
        const char* bytes;
    };
    const Case cases[] = {
        {"Normal exit.", " Normal exit.\r\n"},
        {"", " \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        {
            const Redirect out(StandardStream::output, "stdout.txt");
            channels().write_console_line(c.text);
        }
        EXPECT_EQ(read_file("stdout.txt"), c.bytes);
    }
}

// Unlike a single console line, each line given here is written without a leading blank, and an
// empty list writes nothing.
TEST_F(Files, ConsoleLinesAreWrittenAsGivenEachWithCrLf) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* bytes;
    };
    const Case cases[] = {
        {"no lines", {}, ""},
        {"an empty line among others", {"Usage:", "", "  --check"}, "Usage:\r\n\r\n  --check\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            const Redirect out(StandardStream::output, "stdout.txt");
            channels().write_console_lines([&] { return c.lines; });
        }
        EXPECT_EQ(read_file("stdout.txt"), c.bytes);
    }
}

// A system whose file_kind fails; it counts the handles opened and closed.
class KindlessSystem : public ForwardingFiles {
  public:
    // Only opens that reported error 0 are counted, so the count is the number of handles that
    // need closing.
    Opened open_for_channel(const std::string& path, bool existing, Direction direction) override {
        const Opened opened = ForwardingFiles::open_for_channel(path, existing, direction);
        opens += opened.error == 0 ? 1 : 0;
        return opened;
    }
    // Always answers {false, 5}, which the open below receives as a failed lookup of the file
    // kind.
    Kind file_kind(Handle) override { return {false, 5}; }
    // Every close is counted, whether or not it succeeds.
    SystemError close(Handle handle) override {
        ++closes;
        return ForwardingFiles::close(handle);
    }
    int opens = 0;
    int closes = 0;
};

// An open whose file kind cannot be found fails, and the handle it had is closed again.
TEST_F(Files, OpenThatCannotTellTheFileKindClosesItsHandle) {
    KindlessSystem system;
    // use_files points the channels at this system; it is pointed back at the platform's files at
    // the end so later code does not use this local object.
    Channels& kindless = use_files(system);
    const std::optional<Failure> failure = failure_of([&] { kindless.open_file(10, "table.csv"); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->statement.operation, Operation::open);
    EXPECT_EQ(failure->statement.channel, 10);
    EXPECT_EQ(failure->kind, FailureKind::system_error);
    // One handle opened and one closed shows the failed open gave back the handle it had obtained
    // rather than keeping it.
    EXPECT_EQ(system.opens, 1);
    EXPECT_EQ(system.closes, 1);
    EXPECT_EQ(kindless.open_channel_count(), 0U);
    use_files(platform_->files());
}

}  // namespace
}  // namespace mosfet::files
