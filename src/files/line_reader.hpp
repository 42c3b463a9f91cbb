#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/diagnostics.hpp"
#include "files/files.hpp"
#include "numbers/input_fields.hpp"

// Reads a text file one line at a time and takes number fields from fixed columns.
//
// A line ends at LF; every CR is dropped wherever it stands; a tab becomes blanks up to the
// next multiple of 8 columns. End of file before the LF of a needed line is the end-of-file
// failure, even when characters were already collected. A line longer than max_line_length,
// counted in bytes taken from the file or in characters after tab expansion, fails as if memory
// had run out ("Buffer allocation failed"). Reads are eager: begin_read and next_line fetch the
// whole line when called.
//
//   "ab\r\ncd\n"  -> lines "ab", "cd"; a third next_line fails (end of file)
//   "a\tb\n"      -> line "a" + 7 blanks + "b"
//   "abc"         -> begin_read fails: the line has no LF
//
// Failures are values: a line that cannot be read gives the run's failure (READ on the reader's
// channel), and a field gives what its scan found, which field_failure turns into the run's
// failure when the caller decides that it is one.

namespace mosfet::files {

// 16 MiB. A parameter file line holds a few dozen characters; the bound keeps a file that never
// ends a line (a link to /dev/zero) from taking all memory or reading for ever.
inline constexpr std::size_t max_line_length = std::size_t{1} << 24;

class LineReader {
  public:
    // Reads the file open on `channel`.
    LineReader(Channels& channels, std::int32_t channel);

    // The first line, then each next one; nothing, or the failure that stopped the reading.
    std::optional<RunFailure> begin_read() { return read_line(); }
    std::optional<RunFailure> next_line() { return read_line(); }

    // The next field of the current line, as the number input fields read it (see
    // input_fields.hpp); the column moves past the field and an ending comma.
    numbers::LineField read_general_field(int w, int d);
    numbers::LineField read_integer_field(int w);

    // The run's failure for a field whose scan found an error: "Illegal character in numeric
    // input" or "Integer overflow in numeric input", READ on the reader's channel.
    RunFailure field_failure(numbers::FieldError error) const;

    std::string_view current_line() const { return line_; }

  private:
    std::optional<RunFailure> read_line();
    bool refill();
    void append_cleaned(std::string_view bytes);
    RunFailure failure(std::string_view message) const;

    Channels& channels_;
    std::int32_t channel_;
    std::string chunk_;         // the last chunk taken from the file
    std::string_view pending_;  // the part of chunk_ not yet put into a line
    std::string line_;
    std::size_t column_ = 0;
};

}  // namespace mosfet::files
