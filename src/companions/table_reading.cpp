/*
 * Reads one curve table through a chain of members, each built from the one before: the file, the
 * parameter file beside it, a check that exists only when that file is readable, the scan of the
 * table and the summary for its chart. Reordering the member declarations would break this,
 * because members are built in declaration order.
 */
#include "companions/table_reading.hpp"

namespace mosfet::companions {
namespace {

// With no readable parameter file there is no check, so the scan compares nothing and described()
// stays false.
std::optional<TableCheck> check_for(const ParametersBeside& beside) {
    if (!beside.readable()) {
        return std::nullopt;
    }
    return TableCheck(beside.reading.values);
}

}  // namespace

TableReading::TableReading(files::FileCalls& files, files::StandardStreams& streams,
                           files::CompanionCalls& companion, std::string path)
    : file_(files, companion, std::move(path)),
      beside_(read_parameters_beside(files, streams, file_.path())),
      check_(check_for(beside_)),
      scan_(file_, check_ ? &*check_ : nullptr),
      summary_(scan_.gate_fields()) {}

bool TableReading::next_row() {
    if (!scan_.next_row()) {
        return false;
    }
    // A row reaches the summary only after the scan has read and checked it, since a bad row
    // throws first.
    summary_.add_row(row(), scan_.cells());
    return true;
}

ChartPlan TableReading::finish() {
    scan_.finish();
    // The chart gets the parameter values only when the table matched them to the end, which
    // scan_.finish() has just settled.
    return plan_chart(summary_, described() ? &beside_.reading.values : nullptr,
                      file_name_of(file_.path()));
}

std::string file_name_of(std::string_view path) {
    const std::size_t folder_end = path.find_last_of("/\\");
    return std::string(folder_end == std::string_view::npos ? path : path.substr(folder_end + 1));
}

}  // namespace mosfet::companions
