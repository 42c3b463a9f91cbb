#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "table/sweep.hpp"

// The tests' sweeps hand their rows to a handler that stops the sweep, by throwing, once it has
// seen more rows than the test can mean: a sweep that no longer ends (a broken guard, a fault
// planted in the passes) then fails its test at once, instead of running until the time-out and
// filling the memory, or the disk where the rows go to a file.

namespace mosfet::table {

struct TooManyRows : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// on_row for at most `bound` rows; the next one throws TooManyRows.
template <class RowHandler>
auto at_most(std::int64_t bound, RowHandler on_row) {
    return
        [bound, on_row = std::move(on_row), rows = std::int64_t{0}](const TableRow& row) mutable {
            if (++rows > bound) {
                throw TooManyRows("the sweep went past " + std::to_string(bound) + " rows");
            }
            on_row(row);
        };
}

}  // namespace mosfet::table
