/*
 * Reads the parameter file in one pass through a LineReader. The header line is begun and skipped.
 * Each of the seven value lines is kept, then its field of field_width columns is read by the
 * parameter's kind and stored through the table's member pointer. Then a ninth line must be read.
 * The first failure ends the reading; it records the line, the parameter index, the column and the
 * reader's failure. read_parameter_file adds the channel's open and close.
 */
#include "parameters/parameter_reader.hpp"

#include <string_view>

namespace mosfet::parameters {
namespace {

// end_of_file and too_long map directly; every other status, line included, is reported as a read
// error.
ReadFailureKind line_failure_kind(files::LineStatus status) {
    switch (status) {
        case files::LineStatus::end_of_file:
            return ReadFailureKind::end_of_file;
        case files::LineStatus::too_long:
            return ReadFailureKind::line_too_long;
        case files::LineStatus::system_error:
        case files::LineStatus::line:
            break;
    }
    return ReadFailureKind::read_error;
}

// The column (from 1) of the line where the character at `index` of the field's blank-free
// text stands.
std::size_t column_in_line(std::string_view line, const numbers::TakenField& taken,
                           std::size_t index) {
    // Counts the field's non-blank characters from taken.begin; seen goes up only on a non-blank,
    // because && skips it on a blank. Example: line "  1x", field from 0 to 4, index 1: 'x' at 3
    // is the second non-blank, giving column 4. An index past the field's non-blanks gives the
    // column just after taken.end.
    std::size_t column = taken.begin;
    for (std::size_t seen = 0; column < taken.end; ++column) {
        if (line[column] != ' ' && seen++ == index) {
            break;
        }
    }
    return column + 1;
}

numbers::LineField read_field(files::LineReader& reader, const ParameterDescription& parameter) {
    return parameter.kind == FieldKind::integer
               ? reader.read_integer_field(field_width)
               : reader.read_general_field(field_width, real_digits);
}

void store(const ParameterDescription& parameter, const numbers::LineField& field,
           RunParameters& values) {
    if (parameter.kind == FieldKind::integer) {
        // Each table entry sets just the member pointer of its kind; the other is null.
        values.*parameter.integer = field.integer;
    } else {
        values.*parameter.real = field.real;
    }
}

}  // namespace

ParameterReading read_parameter_lines(files::LineReader& reader) {
    ParameterReading reading;
    const auto line_failed = [&reading, &reader](int line, const files::LineRead& read) {
        std::optional<std::size_t> parameter;
        if (line >= 2 && line <= 8) {
            parameter = static_cast<std::size_t>(line - 2);
        }
        reading.failure = ReadFailure{line_failure_kind(read.status), line, parameter, 0,
                                      reader.failure_of(read)};
        return reading;
    };
    // The header is passed over; each value sits at the start of its own line.
    if (const files::LineRead read = reader.begin_read(); !read.ok()) {
        return line_failed(1, read);
    }
    for (std::size_t i = 0; i < parameter_count; ++i) {
        if (const files::LineRead read = reader.next_line(); !read.ok()) {
            return line_failed(line_of(i), read);
        }
        const ParameterDescription& parameter = parameter_table[i];
        // The line text is kept before its field is read, so a failed field's line is still the
        // last one for the report.
        ValueLine& value_line =
            reading.lines.emplace_back(ValueLine{std::string(reader.current_line()), {}});
        value_line.field = read_field(reader, parameter);
        const numbers::FieldScan& scan = value_line.field.scan;
        if (scan.error != numbers::FieldError::none) {
            const bool overflow = scan.error == numbers::FieldError::integer_overflow;
            // Only an integer field can overflow; every other scan error counts as an illegal
            // character, located through scan.stop.
            reading.failure = ReadFailure{
                overflow ? ReadFailureKind::integer_overflow : ReadFailureKind::illegal_character,
                line_of(i), i, column_in_line(value_line.text, value_line.field.taken, scan.stop),
                reader.field_failure(scan.error)};
            return reading;
        }
        // Stored only after a clean scan; on a failure, the values of later parameters keep their
        // zero initial values.
        store(parameter, value_line.field, reading.values);
    }
    // The ninth line is not used, but it must be there, ended by its line feed.
    if (const files::LineRead read = reader.next_line(); !read.ok()) {
        return line_failed(9, read);
    }
    return reading;
}

ParameterReading read_parameter_file(files::Channels& channels, std::string_view name) {
    try {
        channels.open_file(parameter_file_channel, name, files::Direction::input);
    } catch (const files::Failure& failure) {
        ParameterReading reading;
        reading.failure = ReadFailure{ReadFailureKind::open, 0, std::nullopt, 0, failure};
        return reading;
    }
    files::LineReader reader(channels, parameter_file_channel);
    ParameterReading reading = files::within({files::Operation::read, parameter_file_channel},
                                             [&reader] { return read_parameter_lines(reader); });
    if (reading.failure) {
        return reading;
    }
    try {
        channels.close_file(parameter_file_channel);
    } catch (const files::Failure& failure) {
        reading.failure = ReadFailure{ReadFailureKind::close, 0, std::nullopt, 0, failure};
    }
    return reading;
}

}  // namespace mosfet::parameters
