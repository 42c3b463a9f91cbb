#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/channels.hpp"
#include "files/failure.hpp"
#include "files/line_reader.hpp"
#include "numbers/input_fields.hpp"
#include "parameters/parameter_table.hpp"

// Reading the parameter file as a run reads it, in one pass: line 1 is passed over; lines 2 to
// 8 each give one value from columns 1 to 25 (a general real field of width 25 with 15 implied
// decimals, or for NVGate an integer field of width 25); line 9 must exist, ended by its line
// feed; nothing after it is read. No value is tested for range or sense.
//
// The result keeps everything a report needs: each value line as read, what its field's scan
// found, the seven values, or the failure with its line, parameter, kind, column and the run's
// failure. The run acts on it; --check words it. Running out of memory is no reading: it fails
// the READ, as it fails a run.

namespace mosfet::parameters {

enum class ReadFailureKind {
    open,               // the file cannot be opened for reading and writing
    end_of_file,        // a line is missing, or not ended by a line feed
    line_too_long,      // longer than 16 MiB
    read_error,         // the system could not read the file
    illegal_character,  // a field holds a character its kind does not take
    integer_overflow,   // NVGate beyond the 32-bit range
    close,              // the file cannot be closed
};

struct ReadFailure {
    ReadFailureKind kind = ReadFailureKind::end_of_file;
    int line = 0;                          // 1 to 9; 0 for the open and the close
    std::optional<std::size_t> parameter;  // index into parameter_table, on lines 2 to 8
    std::size_t column = 0;      // from 1, the character that stopped a failed field's scan
    files::Failure run_failure;  // what ends a run that reads this
};

// A value line, 2 to 8, as the line reader handed it over (carriage returns dropped, tabs
// expanded), and its field as read.
struct ValueLine {
    std::string text;
    numbers::LineField field;
};

struct ParameterReading {
    std::vector<ValueLine> lines;  // in order, as far as the reading got; a failed field's is last
    RunParameters values;          // all seven when there is no failure
    std::optional<ReadFailure> failure;
};

// Opens the parameter file on its channel for input, reads it and closes it. A run reads it in
// the working folder; a program beside a table may name it in the table's folder.
ParameterReading read_parameter_file(files::Channels& channels,
                                     std::string_view name = parameter_file_name);

// The reading itself, from the first line of the reader's file.
ParameterReading read_parameter_lines(files::LineReader& reader);

}  // namespace mosfet::parameters
