#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "files/system.hpp"

// Why a companion program could not do its work, as values: thrown by any step, caught once by
// the program, which words it (words/companion_words.hpp), removes what was begun and ends with
// status 1.

namespace mosfet::companions {

enum class FailureKind {
    // The table.
    table_cannot_open,  // system_error; nothing by the name hints that mosfet-vi has not run
    table_cannot_read,  // system_error
    table_not_a_file,   // a folder, a pipe, a device
    table_empty,        // not even a header
    foreign_header,     // text: the header line
    bad_gate_cell,      // column, text: a header cell that is no gate voltage
    no_curves,          // a header without gate voltages (NVGate negative)
    no_rows,            // a header and nothing else
    line_cut,           // line: the last line has no line break
    line_too_long,      // line, limit: longer than any line of a table that fits a worksheet
    wrong_cell_count,   // line, count (cells), limit (the header's)
    empty_cell,         // line, column
    not_a_number,       // line, column, text
    too_many_rows,      // count (lines, the header among them), limit (worksheet rows)
    too_many_columns,   // count (columns), limit (worksheet columns)
    // What a companion writes.
    output_not_a_file,    // a folder or a device by the output's name
    output_failed,        // step; system_error, or else library_words
    no_temporary_folder,  // system_error
    program_missing,      // text: a program the work needs, which is not installed
    standard_output,      // system_error: the closing line could not be written
    out_of_memory,
};

// Where writing an output failed.
enum class OutputStep {
    open,            // the output by its name, or its temporary file beside it
    begin,           // the library could not begin the file
    temporary_file,  // the library's temporary files, in the folder `text`
    properties,
    column,
    cell,
    chart,
    draw,   // the program that draws it failed: library_words is what it said
    close,  // the whole file, at its end
};

struct Failure {
    Failure() = default;
    Failure(FailureKind failure_kind, std::string file)
        : kind(failure_kind), path(std::move(file)) {}

    FailureKind kind = FailureKind::out_of_memory;
    std::string path;        // the file it is about (table or output)
    std::int64_t line = 0;   // from 1
    std::size_t column = 0;  // from 1
    std::int64_t count = 0;
    std::int64_t limit = 0;
    std::string text;
    files::SystemError system_error = 0;
    OutputStep step = OutputStep::open;
    std::string library_words;  // what a library says of its own failure
};

}  // namespace mosfet::companions
