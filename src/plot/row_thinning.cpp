#include "plot/row_thinning.hpp"

#include <algorithm>
#include <cmath>

namespace mosfet::plot {

RowThinning::RowThinning(std::size_t max_rows) : half_(std::max<std::size_t>(max_rows / 2, 2)) {}

void RowThinning::add(std::int64_t row, double VD, const std::string& text) {
    last_ = {row, VD, text};
    if ((row - 1) % row_step_ == 0) {
        by_row_.push_back(last_);
        if (by_row_.size() > half_) {
            halve_by_row();
        }
    }
    // A drain voltage that is no number, or falls back, goes by the rows alone.
    if (std::isfinite(VD) && (by_drain_voltage_.empty() || VD >= next_VD_)) {
        by_drain_voltage_.push_back(last_);
        next_VD_ = VD + width_;
        if (by_drain_voltage_.size() > half_) {
            halve_by_drain_voltage();
        }
    }
}

// Rows 1, 1 + 2k, 1 + 4k, ...: every other kept row stays.
void RowThinning::halve_by_row() {
    row_step_ *= 2;
    std::erase_if(by_row_, [this](const KeptRow& r) { return (r.row - 1) % row_step_ != 0; });
}

// The first width is what the rows kept so far would fill a quarter of the half with; then
// twice the last.
void RowThinning::halve_by_drain_voltage() {
    const double span = by_drain_voltage_.back().VD - by_drain_voltage_.front().VD;
    width_ = width_ > 0.0 ? width_ * 2.0 : span / static_cast<double>(half_ / 4);
    std::vector<KeptRow> kept;
    for (KeptRow& r : by_drain_voltage_) {
        if (kept.empty() || r.VD >= next_VD_) {
            next_VD_ = r.VD + width_;
            kept.push_back(std::move(r));
        }
    }
    by_drain_voltage_ = std::move(kept);
    // A width of 0 (every drain voltage the same) would keep them all: the rows rule alone then.
    if (!(width_ > 0.0) || by_drain_voltage_.size() > half_) {
        by_drain_voltage_.resize(std::min(by_drain_voltage_.size(), std::size_t{1}));
        width_ = HUGE_VAL;
        next_VD_ = HUGE_VAL;
    }
}

std::vector<KeptRow> RowThinning::rows() const {
    std::vector<KeptRow> merged;
    std::merge(by_row_.begin(), by_row_.end(), by_drain_voltage_.begin(), by_drain_voltage_.end(),
               std::back_inserter(merged),
               [](const KeptRow& a, const KeptRow& b) { return a.row < b.row; });
    merged.erase(std::unique(merged.begin(), merged.end(),
                             [](const KeptRow& a, const KeptRow& b) { return a.row == b.row; }),
                 merged.end());
    if (last_.row > 0 && (merged.empty() || merged.back().row != last_.row)) {
        merged.push_back(last_);
    }
    return merged;
}

}  // namespace mosfet::plot
