#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "companions/table_check.hpp"
#include "companions/table_file.hpp"
#include "companions/table_text.hpp"

// One pass over a curve table: its header, then its rows one by one, each read into its cells and
// handed to a TableCheck on the way. What is wrong with the table throws a companions::Failure
// naming the file and the line.

namespace mosfet::companions {

class TableScan {
  public:
    // Reads the header; a file without one, or whose first line is no curve table's header, or
    // names no curve, fails. `check`, when given, sees every line.
    TableScan(TableFile& file, TableCheck* check);

    const std::vector<std::string>& gate_fields() const { return gate_fields_; }
    const std::string& header_line() const { return header_line_; }
    // VD, Bound and one per curve.
    std::size_t column_count() const { return gate_fields_.size() + 2; }

    // The next row into cells(); false after the last. A line that is no row of the table fails.
    bool next_row();
    const std::vector<Cell>& cells() const { return cells_; }
    std::string_view line() const { return line_; }
    // The rows read so far; the row last read is on the file's line rows() + 1.
    std::int64_t rows() const { return file_.line_number() - 1; }

    // After the last row: a table without rows fails.
    void finish();

  private:
    TableFile& file_;
    TableCheck* check_;
    std::string header_line_;
    std::vector<std::string> gate_fields_;
    std::vector<Cell> cells_;
    std::string_view line_;
};

}  // namespace mosfet::companions
