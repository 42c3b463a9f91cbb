#include "companions/table_scan.hpp"

#include "companions/failure.hpp"

namespace mosfet::companions {

TableScan::TableScan(TableFile& file, TableCheck* check) : file_(file), check_(check) {
    std::string_view line;
    if (!file_.next(line)) {
        throw Failure{FailureKind::table_empty, file_.path()};
    }
    HeaderReading header = read_header(line);
    // The foreign flag separates a line that does not start as a curve header from one whose cell
    // at `column` is no gate voltage.
    if (header.problem) {
        Failure failure{
            header.problem->foreign ? FailureKind::foreign_header : FailureKind::bad_gate_cell,
            file_.path()};
        failure.line = 1;
        failure.column = header.problem->column;
        failure.text = std::move(header.problem->text);
        throw failure;
    }
    // A header with no gate groups passes read_header but names no curve.
    if (header.gate_fields.empty()) {
        Failure failure{FailureKind::no_curves, file_.path()};
        failure.line = 1;
        throw failure;
    }
    gate_fields_ = std::move(header.gate_fields);
    header_line_ = line;
    if (check_ != nullptr) {
        check_->compare(line);
    }
}

bool TableScan::next_row() {
    if (!file_.next(line_)) {
        return false;
    }
    if (const std::optional<RowProblem> problem = read_row(line_, column_count(), cells_)) {
        // It starts as not_a_number, which the switch leaves unchanged; cell_count also carries
        // the count found and the count the header allows.
        Failure failure{FailureKind::not_a_number, file_.path()};
        failure.line = file_.line_number();
        failure.column = problem->column;
        failure.text = problem->text;
        switch (problem->kind) {
            case RowProblemKind::cell_count:
                failure.kind = FailureKind::wrong_cell_count;
                failure.count = problem->cells;
                failure.limit = static_cast<std::int64_t>(column_count());
                break;
            case RowProblemKind::empty_cell:
                failure.kind = FailureKind::empty_cell;
                break;
            case RowProblemKind::not_a_number:
                break;
        }
        throw failure;
    }
    // Only a row that parsed is compared, after the header.
    if (check_ != nullptr) {
        check_->compare(line_);
    }
    return true;
}

void TableScan::finish() {
    // rows() is line_number() - 1, so a file holding only its header has 0 rows.
    if (rows() == 0) {
        throw Failure{FailureKind::no_rows, file_.path()};
    }
    if (check_ != nullptr) {
        check_->end();
    }
}

}  // namespace mosfet::companions
