/*
 * Compares a table, line by line, with the one a run with these parameters writes. The constructor
 * plans the table and a sweep cursor. compare() checks the header and then each row against the
 * writer's own text, and end() catches a table that stops early.
 */
#include "companions/table_check.hpp"

#include "table/curve_table.hpp"

namespace mosfet::companions {

TableCheck::TableCheck(const parameters::RunParameters& parameters)
    : planned_(table::plan_table(parameters::model_parameters(parameters),
                                 parameters::sweep_parameters(parameters))) {
    // A sweep the guard refuses has no table: a run with these parameters writes none.
    if (planned_.refusal) {
        // The first line is marked as differing at once, so compare() and end() return straight
        // away.
        first_difference_ = 1;
        return;
    }
    cursor_.emplace(planned_.plan.sweep, planned_.plan.VDDelta, planned_.plan.VDmax);
}

void TableCheck::compare(std::string_view line) {
    ++lines_;
    if (first_difference_) {
        return;
    }
    const table::SweepPlan& plan = planned_.plan.sweep;
    bool same = false;
    if (lines_ == 1) {
        same = line == table::header_line(plan);
    } else if (double VD = 0.0; cursor_->next(VD)) {
        expected_.clear();
        table::append_row_line(expected_, plan, table::table_row(plan, VD));
        same = line == expected_;
    }
    if (!same) {
        first_difference_ = lines_;
    }
}

void TableCheck::end() {
    if (first_difference_) {
        return;
    }
    double VD = 0.0;
    // An empty table differs at its first line. A cursor that still yields a drain voltage means
    // the table ended before the run's did.
    if (lines_ == 0 || cursor_->next(VD)) {
        first_difference_ = lines_ + 1;
    }
}

}  // namespace mosfet::companions
