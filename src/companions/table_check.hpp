#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "parameters/parameter_table.hpp"
#include "table/sweep.hpp"
#include "table/table_plan.hpp"

// Whether a table is the one its parameters give: every line, the header first, compared with
// the line a run with those parameters writes, made by the table's own writer as the table is
// read. It costs what a run costs, and nothing once a line differs.

namespace mosfet::companions {

class TableCheck {
  public:
    explicit TableCheck(const parameters::RunParameters& parameters);

    // The next line of the table, without its line break.
    void compare(std::string_view line);

    // After the last line: a table that ends before the run's would differs there.
    void end();

    // The number (from 1) of the first line that differs, or nothing while all are the same.
    std::optional<std::int64_t> first_difference() const { return first_difference_; }

  private:
    table::PlannedTable planned_;
    std::optional<table::SweepCursor> cursor_;
    std::int64_t lines_ = 0;
    std::optional<std::int64_t> first_difference_;
    std::string expected_;  // reused for every row
};

}  // namespace mosfet::companions
