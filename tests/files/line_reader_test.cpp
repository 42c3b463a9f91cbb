#include "files/line_reader.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/channels.hpp"
#include "support/memory_system.hpp"

namespace mosfet::files {
namespace {

constexpr std::int32_t parameter_channel = 11;

// The bytes as the file open on the parameter channel, and a reader of it.
class FileOf {
  public:
    explicit FileOf(std::string bytes) : system_(std::move(bytes)), channels_(system_, streams_) {
        channels_.open_file(parameter_channel, "MOSFET_input_data.txt", Direction::input);
    }
    LineReader& reader() { return reader_; }

  private:
    MemoryFiles system_;
    SilentStreams streams_;
    Channels channels_;
    LineReader reader_{channels_, parameter_channel};
};

// A read that found `status` and whose failure is a READ on the parameter channel of `kind`.
void expect_read_failure(const LineReader& reader, const LineRead& read, LineStatus status,
                         FailureKind kind) {
    EXPECT_EQ(read.status, status);
    const Failure failure = reader.failure_of(read);
    EXPECT_EQ(failure.statement.operation, Operation::read);
    EXPECT_EQ(failure.statement.channel, parameter_channel);
    EXPECT_EQ(failure.kind, kind);
}

void expect_end_of_file(FileOf&& file) {
    const LineRead read = file.reader().begin_read();
    expect_read_failure(file.reader(), read, LineStatus::end_of_file, FailureKind::read_past_end);
}

// All lines of `bytes`, read until the reader meets the end of the file.
std::vector<std::string> read_all_lines(std::string bytes) {
    FileOf file(std::move(bytes));
    LineReader& reader = file.reader();
    std::vector<std::string> lines;
    LineRead read = reader.begin_read();
    for (; read.ok(); read = reader.next_line()) {
        lines.emplace_back(reader.current_line());
    }
    EXPECT_EQ(read.status, LineStatus::end_of_file);
    return lines;
}

struct LinesCase {
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(LineReader, LineFeedEndsALineCarriageReturnsAreDroppedTabsGoToTheNextStop) {
    const std::vector<LinesCase> cases = {
        {"ab\r\ncd\r\n", {"ab", "cd"}},
        {"ab\ncd\n", {"ab", "cd"}},
        {"\r\n\n", {"", ""}},
        {"a\rb\r\r\n", {"ab"}},
        {"\rab\n", {"ab"}},
        {"\tx\n", {"        x"}},
        {"abc\tx\n", {"abc     x"}},
        {"abcdefg\tx\n", {"abcdefg x"}},
        {"abcdefgh\tx\n", {"abcdefgh        x"}},
        {"\t\tx\n", {std::string(16, ' ') + "x"}},
        // A dropped carriage return takes no column.
        {"ab\r\tx\n", {"ab      x"}},
        // Every other byte is kept as it is.
        {std::string("a\0b\x7f\xff\f\n", 7), {std::string("a\0b\x7f\xff\f", 6)}},
        // Bytes after the last line feed are no line.
        {"ab\ncd", {"ab"}},
        {"ab\ncd\r", {"ab"}},
        {"", {}},
        {"ab", {}},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE("file \"" + c.bytes + "\"");
        EXPECT_EQ(read_all_lines(c.bytes), c.lines);
    }
}

TEST(LineReader, EndOfFileBeforeTheLineFeedFailsEvenWithCharactersCollected) {
    expect_end_of_file(FileOf(""));
    expect_end_of_file(FileOf("2.5"));
    // Reads are eager: next_line needs a whole line even when nothing is taken from it.
    FileOf file("header\n2.5\n");
    LineReader& reader = file.reader();
    EXPECT_TRUE(reader.begin_read().ok());
    EXPECT_TRUE(reader.next_line().ok());
    EXPECT_EQ(reader.read_general_field(25, 15).real, 2.5);
    expect_read_failure(reader, reader.next_line(), LineStatus::end_of_file,
                        FailureKind::read_past_end);
}

TEST(LineReader, LinesLongerThanTheReadChunkAreWhole) {
    // The file is taken in 64 KiB chunks: the first line's CR LF is split between two chunks and
    // the longer lines span several.
    const std::string first(65535, 'a');
    const std::string second = "\t" + std::string(70000, 'b');
    const std::string third(10'000'000, 'c');
    FileOf file(first + "\r\n" + second + "\r\n" + third + "\n2.5\n");
    LineReader& reader = file.reader();
    ASSERT_TRUE(reader.begin_read().ok());
    EXPECT_EQ(reader.current_line(), first);
    ASSERT_TRUE(reader.next_line().ok());
    EXPECT_EQ(reader.current_line(), "        " + second.substr(1));
    ASSERT_TRUE(reader.next_line().ok());
    EXPECT_EQ(reader.current_line(), third);
    ASSERT_TRUE(reader.next_line().ok());
    EXPECT_EQ(reader.read_general_field(25, 15).real, 2.5);
}

// A line may be as long as max_line_length, counted both in bytes taken from the file and in
// characters after tab expansion; one more is too long, and fails a run as a failed buffer
// allocation, so a file that never ends a line cannot take all memory.
TEST(LineReader, LinesBeyondTheLengthBoundAreTooLongAndFailAsABufferAllocation) {
    const std::string longest(max_line_length, 'x');
    {
        FileOf file(longest + "\n2.5\n");
        LineReader& reader = file.reader();
        ASSERT_TRUE(reader.begin_read().ok());
        EXPECT_EQ(reader.current_line().size(), max_line_length);
        ASSERT_TRUE(reader.next_line().ok());
        EXPECT_EQ(reader.read_general_field(25, 15).real, 2.5);
    }
    const std::vector<std::pair<const char*, std::string>> refused = {
        {"one byte more", longest + "x\n"},
        {"one byte more, no line feed yet", longest + "x"},
        {"carriage returns, taken though dropped", longest + "\r\n"},
        {"tabs that expand beyond the bound", std::string(max_line_length / 8 + 1, '\t') + "\n"},
    };
    for (const auto& [name, bytes] : refused) {
        SCOPED_TRACE(name);
        FileOf file(bytes);
        expect_read_failure(file.reader(), file.reader().begin_read(), LineStatus::too_long,
                            FailureKind::no_memory);
    }
}

TEST(LineReader, FieldsFollowOneAnotherAlongTheLineAndRestartOnTheNextLine) {
    FileOf file("1.5,2.5\n\t3.5\n  7,8\n");
    LineReader& reader = file.reader();
    ASSERT_TRUE(reader.begin_read().ok());
    EXPECT_EQ(reader.read_general_field(25, 15).real, 1.5);
    EXPECT_EQ(reader.read_general_field(25, 15).real, 2.5);
    // Past the end of the line the field is empty.
    EXPECT_EQ(reader.read_general_field(25, 15).real, 0.0);
    ASSERT_TRUE(reader.next_line().ok());
    // The tab fills the first 8 columns.
    EXPECT_EQ(reader.read_general_field(8, 15).real, 0.0);
    EXPECT_EQ(reader.read_general_field(25, 15).real, 3.5);
    ASSERT_TRUE(reader.next_line().ok());
    EXPECT_EQ(reader.read_integer_field(25).integer, 7);
    EXPECT_EQ(reader.read_integer_field(25).integer, 8);
}

// The reader hands a field's error over as its scan found it; the run's failure for it is READ
// on the reader's channel, of the error's kind.
TEST(LineReader, FieldErrorsComeAsScannedAndBecomeReadFailuresOfTheChannel) {
    using numbers::FieldError;
    const struct {
        std::string line;
        bool integer_field;
        FieldError error;
        FailureKind kind;
    } cases[] = {
        {"2.0 V", false, FieldError::illegal_character, FailureKind::illegal_character},
        {"abc", false, FieldError::illegal_character, FailureKind::illegal_character},
        {"$2,comment", false, FieldError::illegal_character, FailureKind::illegal_character},
        {"6.0", true, FieldError::illegal_character, FailureKind::illegal_character},
        {"six", true, FieldError::illegal_character, FailureKind::illegal_character},
        {"2147483648", true, FieldError::integer_overflow, FailureKind::integer_overflow},
        {"4294967302", true, FieldError::integer_overflow, FailureKind::integer_overflow},
        {"-2147483649", true, FieldError::integer_overflow, FailureKind::integer_overflow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        FileOf file(c.line + "\n");
        LineReader& reader = file.reader();
        ASSERT_TRUE(reader.begin_read().ok());
        const numbers::LineField field =
            c.integer_field ? reader.read_integer_field(25) : reader.read_general_field(25, 15);
        EXPECT_EQ(field.scan.error, c.error);
        const Failure failure = reader.field_failure(field.scan.error);
        EXPECT_EQ(failure.statement.operation, Operation::read);
        EXPECT_EQ(failure.statement.channel, parameter_channel);
        EXPECT_EQ(failure.kind, c.kind);
    }
}

}  // namespace
}  // namespace mosfet::files
