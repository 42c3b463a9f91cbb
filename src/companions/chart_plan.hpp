#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "companions/table_text.hpp"
#include "parameters/parameter_table.hpp"

// What a chart of the curves shows, as plain values, for both pictures of them: the workbook's
// chart and the plot. Which curves are drawn, in which colours and legend order, the Bound
// series, the axes, and what the title and the labels are made of (words/chart_words.hpp words
// them).

namespace mosfet::companions {

// A chart with more curves than this has a legend that hides it.
inline constexpr std::int64_t most_drawn_curves = 20;

// A picture of more rows than this shows nothing more: a longer table is thinned for a plot.
inline constexpr std::int64_t most_plotted_rows = 20000;

// The curves drawn, by their index in the table: all of them up to most_drawn_curves, else that
// many spread evenly over the family, the first and the last among them.
//   7 -> 0..6;  20 -> 0..19;  21 -> 0, 1, 2, ..., 19 without one of the middle;
//   401 -> 0, 21, 42, ..., 379, 400
std::vector<std::int64_t> curves_to_draw(std::int64_t curve_count);

// A colour as 0xRRGGBB.
using Colour = std::uint32_t;

// `count` colours of one sequential scale (viridis, without its palest end), from dark purple
// through blue and green to yellow-green: each lighter than the one before, so that the order
// shows in grey too, and no two alike.
std::vector<Colour> sequential_colours(std::int64_t count);

inline constexpr Colour bound_colour = 0x404040;

// What a chart needs to know of the table, gathered as its rows are read.
class TableSummary {
  public:
    explicit TableSummary(std::vector<std::string> gate_fields);

    // The cells of the next row (on the sheet's row `row`, from 1).
    void add_row(std::uint32_t row, const std::vector<Cell>& cells);

    const std::vector<std::string>& gate_fields() const { return gate_fields_; }
    std::int64_t curve_count() const { return static_cast<std::int64_t>(gate_fields_.size()); }
    const std::vector<std::int64_t>& drawn() const { return drawn_; }
    std::uint32_t rows() const { return rows_; }
    std::optional<std::uint32_t> first_bound_row() const { return first_bound_row_; }
    std::uint32_t last_bound_row() const { return last_bound_row_; }
    double last_VD() const { return last_VD_; }
    // The lowest finite value of the drawn currents and of Bound; 0 when none is below it.
    double lowest_current() const { return lowest_current_; }

  private:
    std::vector<std::string> gate_fields_;
    std::vector<std::int64_t> drawn_;
    std::uint32_t rows_ = 0;
    std::optional<std::uint32_t> first_bound_row_;
    std::uint32_t last_bound_row_ = 0;
    double last_VD_ = 0.0;
    double lowest_current_ = 0.0;
};

struct DrawnCurve {
    std::int64_t curve = 0;    // its index in the table
    std::uint16_t column = 0;  // its column in the table, from 0
    // The gate voltage a run computes, when the parameter file gave the table; else the
    // header's field.
    std::optional<double> gate_voltage;
    std::string header_field;
    Colour colour = 0;
};

struct BoundSeries {
    std::uint32_t first_row = 1;
    std::uint32_t last_row = 1;
};

struct ChartPlan {
    // In the legend's order, the highest gate voltage first, as the curves stand on the chart.
    std::vector<DrawnCurve> curves;
    std::int64_t curve_count = 0;
    std::uint32_t rows = 0;
    // Drawn last, on top, dashed.
    std::optional<BoundSeries> bound;
    // The x axis runs from 0 to the last drain voltage (when that is above 0), the y axis from
    // y_min: 0, or the lowest current when one is below 0.
    std::optional<double> x_max;
    double y_min = 0.0;
    // The parameter file that gave the table, for the title; nothing when there is none.
    std::optional<parameters::RunParameters> parameters;
    std::string table_name;
};

// `described`: the parameters of the file beside the table, when the table is the one they give.
ChartPlan plan_chart(const TableSummary& table, const parameters::RunParameters* described,
                     std::string table_name);

}  // namespace mosfet::companions
