// The file layer on every platform: channels, buffers, cutting, reading, the console line and
// the two ends of a run. What needs POSIX (devices, named pipes, privileges, file-size limits)
// is in files_posix_test.cpp, what is Windows' own in system_windows_test.cpp.

#include "files/files.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "files/files_fixture.hpp"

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
        fs::remove("out.txt");
        open_file(10, "out.txt");
        for (const std::string& line : c.lines) {
            write_line(10, line);
        }
        close_file(10);
        EXPECT_EQ(read_file("out.txt"), c.bytes);
    }
}

TEST_F(Files, WriteTextContinuesTheCurrentLine) {
    open_file(10, "out.txt");
    write_text(10, "ab");
    write_text(10, "");
    write_text(10, "cd");
    write_line(10, "e");
    write_text(10, "f");
    close_file(10);
    EXPECT_EQ(read_file("out.txt"), "abcde\r\nf");
}

TEST_F(Files, AbsentFileIsCreatedEmptyAtOpen) {
    open_file(10, "new.csv");
    EXPECT_TRUE(fs::is_regular_file("new.csv"));
    EXPECT_EQ(fs::file_size("new.csv"), 0u);
    close_file(10);
    EXPECT_EQ(fs::file_size("new.csv"), 0u);
}

TEST_F(Files, NamesLoseSurroundingBlanksOnly) {
    open_file(12, "  a b.txt   ");
    write_line(12, "z");
    close_file(12);
    EXPECT_EQ(read_file("a b.txt"), "z\r\n");
    EXPECT_TRUE(file_exists("a b.txt  "));
    EXPECT_TRUE(file_exists("   a b.txt"));
    EXPECT_FALSE(file_exists("ab.txt"));
}

TEST_F(Files, EmptyNameIsBadFileSpecification) {
    for (const char* name : {"", " ", "        "}) {
        SCOPED_TRACE(std::string("'") + name + "'");
        expect_failure(
            failure_of([&] { file_exists(name); }),
            own_failure(Statement::inquire, std::nullopt, bad_file_specification_message));
        expect_failure(failure_of([&] { open_file(12, name); }),
                       own_failure(Statement::open, 12, bad_file_specification_message));
        EXPECT_EQ(open_channel_count(), 0u);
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
    const Case cases[] = {
        {"absent.txt", false},
        {"present.txt", true},
        {"empty.txt", true},
        {"folder.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(file_exists(c.name), c.exists);
    }
}

TEST_F(Files, OutputReachesTheFileOnlyInFullBuffers) {
    // A line is the text plus 2 bytes; full 8192-byte buffers go out as they fill, the rest
    // at the close.
    struct Case {
        std::size_t text_size;
        std::size_t size_while_open;
    };
    const Case cases[] = {
        {0, 0}, {10, 0}, {8189, 0}, {8190, 8192}, {8191, 8192}, {20000, 16384},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text_size);
        fs::remove("out.txt");
        const std::string text = patterned_text(c.text_size);
        open_file(10, "out.txt");
        write_line(10, text);
        EXPECT_EQ(fs::file_size("out.txt"), c.size_while_open);
        close_file(10);
        EXPECT_EQ(read_file("out.txt"), text + "\r\n");
    }
}

// Text placed in the buffer's free end and committed is appended as write_text appends it; the
// commit that fills the buffer writes it out at once.
TEST_F(Files, TextBuiltInTheBufferIsAppendedAtItsCommit) {
    open_file(10, "out.txt");
    write_text(10, "ab");
    std::span<char> space = output_space(10);
    ASSERT_EQ(space.size(), output_buffer_size - 2);
    std::memcpy(space.data(), "cdeXX", 5);
    commit_output(10, 3);  // the uncommitted "XX" is not text
    write_line(10, "f");

    const std::string fill = patterned_text(output_buffer_size - 8);  // after "abcdef" CR LF
    space = output_space(10);
    ASSERT_EQ(space.size(), fill.size());
    std::memcpy(space.data(), fill.data(), fill.size());
    commit_output(10, fill.size());
    EXPECT_EQ(fs::file_size("out.txt"), output_buffer_size);
    EXPECT_EQ(output_space(10).size(), output_buffer_size);

    commit_output(10, 0);
    write_line(10, "g");
    close_file(10);
    EXPECT_EQ(read_file("out.txt"), "abcdef\r\n" + fill + "g\r\n");
}

TEST_F(Files, LargeTextPieceIsWrittenWhole) {
    const std::string text = patterned_text(3 * 1024 * 1024 + 5);
    open_file(10, "big.txt");
    write_text(10, text);
    write_line(10, "end");
    close_file(10);
    EXPECT_TRUE(read_file("big.txt") == text + "end\r\n");
}

TEST_F(Files, StaleLongerFileIsCutAtTheFirstPhysicalWrite) {
    const std::string stale(30000, 'x');
    write_file("table.csv", stale);
    open_file(10, "table.csv");
    write_line(10, "new");
    EXPECT_EQ(read_file("table.csv"), stale) << "nothing is written before the buffer goes out";
    close_file(10);
    EXPECT_EQ(read_file("table.csv"), "new\r\n");

    write_file("table.csv", stale);
    const std::string first = patterned_text(output_buffer_size);
    open_file(10, "table.csv");
    write_text(10, first);
    EXPECT_EQ(read_file("table.csv"), first) << "the first physical write cuts the old tail";
    write_line(10, "tail");
    close_file(10);
    EXPECT_EQ(read_file("table.csv"), first + "tail\r\n");
}

TEST_F(Files, FileOpenedAndClosedUnwrittenStaysUnchanged) {
    const std::string content = "header\r\n  1.0  \r\nlast line without terminator";
    write_file("params.txt", content);
    open_file(11, "params.txt");
    close_file(11);
    EXPECT_EQ(read_file("params.txt"), content);

    open_file(11, "params.txt");
    char chunk[64];
    while (read_bytes(11, chunk, sizeof chunk) > 0) {
    }
    close_file(11);
    EXPECT_EQ(read_file("params.txt"), content);
}

TEST_F(Files, ReadBytesGivesTheFileFromItsFirstByteThenZero) {
    const std::string content = "line 1\r\nline 2\n\r\n" + patterned_text(10000);
    write_file("params.txt", content);
    for (std::size_t capacity : {std::size_t{1}, std::size_t{7}, std::size_t{8192}}) {
        SCOPED_TRACE(capacity);
        open_file(11, "params.txt");
        std::string got;
        std::vector<char> chunk(capacity);
        for (std::size_t n; (n = read_bytes(11, chunk.data(), capacity)) > 0;) {
            EXPECT_LE(n, capacity);
            got.append(chunk.data(), n);
        }
        EXPECT_EQ(read_bytes(11, chunk.data(), capacity), 0u);
        close_file(11);
        EXPECT_TRUE(got == content);
    }
}

TEST_F(Files, ClosingAChannelNotOpenDoesNothing) {
    EXPECT_NO_THROW(close_file(10));
    open_file(10, "a.txt");
    close_file(10);
    EXPECT_NO_THROW(close_file(10));
    EXPECT_EQ(open_channel_count(), 0u);
}

TEST_F(Files, FolderNamedLikeTheFileIsAccessDeniedAtOpen) {
    fs::create_directory("MOSFET_input_data.txt");
    EXPECT_FALSE(file_exists("MOSFET_input_data.txt"));
    expect_failure(failure_of([] { open_file(11, "MOSFET_input_data.txt"); }),
                   system_failure(Statement::open, 11, access_denied_text));
    EXPECT_EQ(open_channel_count(), 0u);
    EXPECT_TRUE(fs::is_directory("MOSFET_input_data.txt"));
}

// The open a run would meet, found without touching anything: a folder refuses it, an absent
// name does not (a run creates the file), nor does a file that opens.
TEST_F(Files, OpenRefusalForetellsTheOpenWithoutCreatingOrChanging) {
    fs::create_directory("folder.txt");
    write_file("kept.txt", "kept\r\n");
    const std::optional<RunFailure> folder = open_refusal(11, "folder.txt");
    expect_failure(folder, system_failure(Statement::open, 11, access_denied_text));
    EXPECT_FALSE(open_refusal(11, "absent.txt").has_value());
    EXPECT_FALSE(open_refusal(11, "kept.txt").has_value());
    EXPECT_FALSE(fs::exists("absent.txt"));
    EXPECT_EQ(read_file("kept.txt"), "kept\r\n");
    EXPECT_TRUE(fs::is_directory("folder.txt"));
    EXPECT_EQ(open_channel_count(), 0u);
}

TEST_F(Files, FailRunFlushesAndClosesEveryChannelThenWritesTheDiagnostic) {
    write_file("params.txt", std::string(5000, 'x'));
    open_file(10, "table.csv");
    open_file(11, "params.txt");
    write_line(10, "a,b");
    write_text(10, "c");
    write_line(11, "p");
    const RunFailure failure = own_failure(Statement::read, 11, read_past_end_message);
    int status = 0;
    {
        const Redirect to_file(StandardStream::error, "stderr.txt");
        status = fail_run(failure);
    }
    EXPECT_EQ(status, failed_run_status);
    EXPECT_EQ(open_channel_count(), 0u);
    EXPECT_EQ(read_file("table.csv"), "a,b\r\nc");
    EXPECT_EQ(read_file("params.txt"), "p\r\n");
    EXPECT_EQ(read_file("stderr.txt"),
              "? Run-Time Error:\r\n? Attempt to read past end of file\r\n? READ(UNIT=11,...\n");
}

TEST_F(Files, EndRunClosesEveryChannelAndWritesNothingElse) {
    open_file(10, "table.csv");
    open_file(12, "notes.txt");
    write_line(10, "t");
    write_line(12, "n");
    int status = -1;
    {
        const Redirect out(StandardStream::output, "stdout.txt");
        const Redirect err(StandardStream::error, "stderr.txt");
        status = end_run();
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(open_channel_count(), 0u);
    EXPECT_EQ(read_file("table.csv"), "t\r\n");
    EXPECT_EQ(read_file("notes.txt"), "n\r\n");
    EXPECT_EQ(read_file("stdout.txt"), "");
    EXPECT_EQ(read_file("stderr.txt"), "");
}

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
            write_console_line(c.text);
        }
        EXPECT_EQ(read_file("stdout.txt"), c.bytes);
    }
}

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
            write_console_lines(c.lines);
        }
        EXPECT_EQ(read_file("stdout.txt"), c.bytes);
    }
}

}  // namespace
}  // namespace mosfet::files
