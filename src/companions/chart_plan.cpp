#include "companions/chart_plan.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "numbers/characters.hpp"
#include "table/sweep.hpp"
#include "table/table_format.hpp"

namespace mosfet::companions {
namespace {

// viridis at 0, 0.1, ..., 0.9: its last tenth, up to a pale yellow, is left out, which a white
// ground would swallow.
constexpr std::array<Colour, 10> viridis = {0x440154, 0x482475, 0x414487, 0x355f8d, 0x2a788e,
                                            0x21918c, 0x22a884, 0x44bf70, 0x7ad151, 0xbddf26};

// The channel of a colour at `shift` bits, a part of the way from one colour to the next.
std::uint32_t blend(Colour from, Colour to, int shift, double part) {
    const double a = static_cast<double>((from >> shift) & 0xFF);
    const double b = static_cast<double>((to >> shift) & 0xFF);
    return static_cast<std::uint32_t>(std::lround(a + (b - a) * part)) << shift;
}

Colour on_scale(double t) {
    const double position = t * static_cast<double>(viridis.size() - 1);
    const auto below = static_cast<std::size_t>(std::min(position, viridis.size() - 2.0));
    const double part = position - static_cast<double>(below);
    const Colour from = viridis[below];
    const Colour to = viridis[below + 1];
    return blend(from, to, 16, part) | blend(from, to, 8, part) | blend(from, to, 0, part);
}

// The header's field as a number, for the order of curves without their parameters.
std::optional<double> field_value(const std::string& field) {
    const NumberText number = read_number_text(numbers::trim_blanks(field));
    return number.valid && number.finite ? std::optional<double>(number.value) : std::nullopt;
}

}  // namespace

std::vector<std::int64_t> curves_to_draw(std::int64_t curve_count) {
    std::vector<std::int64_t> curves;
    if (curve_count <= most_drawn_curves) {
        for (std::int64_t i = 0; i < curve_count; ++i) {
            curves.push_back(i);
        }
        return curves;
    }
    // k (n - 1) / (m - 1) rounded, k = 0 .. m - 1: the steps are at least 1, so no two alike.
    const std::int64_t last = curve_count - 1;
    const std::int64_t steps = most_drawn_curves - 1;
    for (std::int64_t k = 0; k <= steps; ++k) {
        curves.push_back((k * last + steps / 2) / steps);
    }
    return curves;
}

std::vector<Colour> sequential_colours(std::int64_t count) {
    std::vector<Colour> colours;
    for (std::int64_t k = 0; k < count; ++k) {
        colours.push_back(
            on_scale(count > 1 ? static_cast<double>(k) / static_cast<double>(count - 1) : 0.0));
    }
    return colours;
}

TableSummary::TableSummary(std::vector<std::string> gate_fields)
    : gate_fields_(std::move(gate_fields)),
      drawn_(curves_to_draw(static_cast<std::int64_t>(gate_fields_.size()))) {}

void TableSummary::add_row(std::uint32_t row, const std::vector<Cell>& cells) {
    rows_ = row;
    if (cells[0].kind == CellKind::number) {
        last_VD_ = cells[0].value;
    }
    const auto lower = [this](const Cell& cell) {
        if (cell.kind == CellKind::number) {
            lowest_current_ = std::min(lowest_current_, cell.value);
        }
    };
    if (cells[1].kind != CellKind::empty) {
        first_bound_row_ = first_bound_row_.value_or(row);
        last_bound_row_ = row;
        lower(cells[1]);
    }
    for (const std::int64_t curve : drawn_) {
        lower(cells[static_cast<std::size_t>(curve + table::columns_before_curves)]);
    }
}

ChartPlan plan_chart(const TableSummary& table, const parameters::RunParameters* described,
                     std::string table_name) {
    ChartPlan plan;
    plan.curve_count = table.curve_count();
    plan.rows = table.rows();
    plan.table_name = std::move(table_name);
    std::optional<table::SweepPlan> sweep;
    if (described != nullptr) {
        plan.parameters = *described;
        sweep = table::plan_sweep(parameters::model_parameters(*described), described->VGDelta,
                                  described->NVGate);
    }
    for (const std::int64_t i : table.drawn()) {
        DrawnCurve curve;
        curve.curve = i;
        curve.column = static_cast<std::uint16_t>(i + table::columns_before_curves);
        if (sweep) {
            curve.gate_voltage = table::gate_voltage(*sweep, i);
        } else {
            curve.header_field = table.gate_fields()[static_cast<std::size_t>(i)];
        }
        plan.curves.push_back(std::move(curve));
    }
    // The gate voltages rise or fall with the index: by the first and the last that are numbers.
    const auto value_of = [](const DrawnCurve& c) {
        return c.gate_voltage ? std::optional<double>(*c.gate_voltage)
                              : field_value(c.header_field);
    };
    std::optional<double> first;
    std::optional<double> last;
    for (const DrawnCurve& c : plan.curves) {
        if (const std::optional<double> v = value_of(c); v && std::isfinite(*v)) {
            first = first.value_or(*v);
            last = *v;
        }
    }
    const bool falling = first && last && *last < *first;
    if (falling) {
        std::reverse(plan.curves.begin(), plan.curves.end());
    }
    // From the lowest gate voltage up: the darkest colour to the lightest; the legend then lists
    // the highest first.
    const std::vector<Colour> colours =
        sequential_colours(static_cast<std::int64_t>(plan.curves.size()));
    for (std::size_t k = 0; k < plan.curves.size(); ++k) {
        plan.curves[k].colour = colours[k];
    }
    std::reverse(plan.curves.begin(), plan.curves.end());
    if (table.first_bound_row()) {
        plan.bound = BoundSeries{*table.first_bound_row(), table.last_bound_row()};
    }
    if (table.last_VD() > 0.0) {
        plan.x_max = table.last_VD();
    }
    plan.y_min = table.lowest_current();
    return plan;
}

}  // namespace mosfet::companions
