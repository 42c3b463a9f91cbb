#pragma once

#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>

#include "files/system.hpp"

// What stops a run, as plain values: the statement it was at (an operation on a channel, or on
// standard output) and the kind of failure. Nothing here is worded: the diagnostic that ends a
// failed run is written from these values in one place (words/diagnostic.hpp).
//
// The channels throw a Failure; the readers that report instead of ending the run keep one as a
// value.

namespace mosfet::files {

enum class Operation { inquire, open, write, read, close };

struct Statement {
    Operation operation = Operation::write;
    std::optional<std::int32_t> channel;  // nothing: standard output, shown as "*"
};

enum class FailureKind {
    read_past_end,           // a line is needed past the end of the file
    illegal_character,       // a number field holds a character its kind does not take
    integer_overflow,        // an integer field beyond 32 bits
    no_memory,               // memory ran out, or a line is longer than the reader keeps
    bad_file_specification,  // a name that is empty once its blanks are gone
    channel_not_open,        // an operation on a channel that is not open
    system_error,            // the operating system refused: its error number goes with it
};

struct Failure {
    Statement statement;
    FailureKind kind = FailureKind::system_error;
    SystemError system_error = 0;  // for FailureKind::system_error
};

// Runs `step` as part of `statement`: memory running out in it fails that statement. This is
// the one place where running out of memory becomes a failure of the run.
//   within({Operation::open, 10}, plan) -> plan(), or throws Failure{OPEN 10, no_memory}
template <class Step>
auto within(Statement statement, Step&& step) -> decltype(step()) {
    try {
        return step();
    } catch (const std::bad_alloc&) {
        throw Failure{statement, FailureKind::no_memory, 0};
    } catch (const std::length_error&) {
        throw Failure{statement, FailureKind::no_memory, 0};
    }
}

}  // namespace mosfet::files
