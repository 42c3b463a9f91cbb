#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/channels.hpp"
#include "files/failure.hpp"
#include "numbers/input_fields.hpp"

// Reads a text file one line at a time and takes number fields from fixed columns.
//
// A line ends at LF; every CR is dropped wherever it stands; a tab becomes blanks up to the
// next multiple of 8 columns. End of file before the LF of a needed line is the end of the
// file, even when characters were already collected. A line longer than max_line_length,
// counted in bytes taken from the file or in characters after tab expansion, is too long. Reads
// are eager: begin_read and next_line fetch the whole line when called.
//
//   "ab\r\ncd\n"  -> lines "ab", "cd"; a third next_line meets the end of the file
//   "a\tb\n"      -> line "a" + 7 blanks + "b"
//   "abc"         -> begin_read meets the end of the file: the line has no LF
//
// What a read found is a value (a line, the end of the file, a line too long, a system error);
// failure_of turns it into the run's failure (READ on the reader's channel) when the caller
// decides that it is one. Running out of memory fails the READ at once.

namespace mosfet::files {

// 16 MiB. A parameter file line holds a few dozen characters; the bound keeps a file that never
// ends a line (a link to /dev/zero) from taking all memory or reading for ever.
inline constexpr std::size_t max_line_length = std::size_t{1} << 24;

enum class LineStatus { line, end_of_file, too_long, system_error };

struct LineRead {
    LineStatus status = LineStatus::line;
    SystemError system_error = 0;  // for LineStatus::system_error

    bool ok() const { return status == LineStatus::line; }
};

class LineReader {
  public:
    // Reads the file open on `channel`.
    LineReader(Channels& channels, std::int32_t channel);

    // The first line, then each next one.
    LineRead begin_read() { return read_line(); }
    LineRead next_line() { return read_line(); }

    // The run's failure for a read that found no line: the end of the file, a line too long
    // (no_memory, as the reader keeps no more), or the system's error; READ on the channel.
    Failure failure_of(const LineRead& read) const;

    // The next field of the current line, as the number input fields read it (see
    // input_fields.hpp); the column moves past the field and an ending comma.
    numbers::LineField read_general_field(int w, int d);
    numbers::LineField read_integer_field(int w);

    // The run's failure for a field whose scan found an error: an illegal character or an
    // integer overflow, READ on the reader's channel.
    Failure field_failure(numbers::FieldError error) const;

    std::string_view current_line() const { return line_; }

  private:
    LineRead read_line();
    LineRead take_line();
    void append_cleaned(std::string_view bytes);

    Channels& channels_;
    std::int32_t channel_;
    std::string chunk_;         // the last chunk taken from the file
    std::string_view pending_;  // the part of chunk_ not yet put into a line
    std::string line_;
    std::size_t column_ = 0;
};

}  // namespace mosfet::files
