#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The rows a plot draws of a long table: at most about max_rows of them, spread evenly both over
// the rows and over the drain voltage, so that the fine steps below the saturation boundary keep
// their shape as the coarse ones above it do; the first and the last row always among them. The
// table is seen once, row by row, and only the rows kept so far are held.
//
// Two halves of the room share the work. One keeps every k-th row, the other the first row of
// every drain-voltage interval of width w; each doubles its k or w, and keeps every other of its
// rows, whenever its half is full. What either keeps is drawn.

namespace mosfet::plot {

struct KeptRow {
    std::int64_t row = 0;  // from 1
    double VD = 0.0;
    std::string text;  // the row's data line
};

class RowThinning {
  public:
    explicit RowThinning(std::size_t max_rows);

    // The next row of the table (rows from 1, in order).
    void add(std::int64_t row, double VD, const std::string& text);

    // The rows kept, in the table's order, the last one among them.
    std::vector<KeptRow> rows() const;

  private:
    void halve_by_row();
    void halve_by_drain_voltage();

    std::size_t half_;
    std::int64_t row_step_ = 1;
    std::vector<KeptRow> by_row_;
    double width_ = 0.0;
    double next_VD_ = 0.0;
    std::vector<KeptRow> by_drain_voltage_;
    KeptRow last_;
};

}  // namespace mosfet::plot
