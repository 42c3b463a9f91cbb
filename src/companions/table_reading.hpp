#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "companions/chart_plan.hpp"
#include "companions/parameters_beside.hpp"
#include "companions/table_check.hpp"
#include "companions/table_file.hpp"
#include "companions/table_scan.hpp"
#include "files/system.hpp"

// What both companion programs do with a table: read it once, row by row, checked on the way
// against what a run with the parameter file beside it writes, and gather what a chart of it
// needs. A table that cannot be read, or is not a curve table, throws a companions::Failure.

namespace mosfet::companions {

class TableReading {
  public:
    // Opens the table, reads the parameter file beside it and the table's header.
    TableReading(files::FileCalls& files, files::StandardStreams& streams,
                 files::CompanionCalls& companion, std::string path);
    // The scan keeps a pointer to the check.
    TableReading(const TableReading&) = delete;
    TableReading& operator=(const TableReading&) = delete;

    TableFile& file() { return file_; }
    const TableScan& scan() const { return scan_; }
    const ParametersBeside& beside() const { return beside_; }

    // The next row; false after the last.
    bool next_row();
    const std::vector<Cell>& cells() const { return scan_.cells(); }
    std::uint32_t row() const { return static_cast<std::uint32_t>(scan_.rows()); }

    // After the last row: a table without rows fails. Then the chart's plan.
    ChartPlan finish();

    // Once finished: true when the table is the one the parameter file beside it gives.
    bool described() const { return check_ && !check_->first_difference(); }
    // The first line that differs from it, when the parameter file is readable.
    std::optional<std::int64_t> first_difference() const {
        return check_ ? check_->first_difference() : std::nullopt;
    }

  private:
    TableFile file_;
    ParametersBeside beside_;
    std::optional<TableCheck> check_;
    TableScan scan_;
    TableSummary summary_;
};

// The file's name without its folder: "runs/a.csv" -> "a.csv".
std::string file_name_of(std::string_view path);

}  // namespace mosfet::companions
