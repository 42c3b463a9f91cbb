#include "table/table_forecast.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "numbers/compact_field.hpp"
#include "numbers/output_fields.hpp"
#include "table/curve_table.hpp"
#include "table/sweep_guard.hpp"
#include "table/table_format.hpp"

namespace mosfet::table {
namespace {

// About how many bytes a large table takes: its header, and its rows at the average length of
// rows sampled over the drain voltages it covers, each with a sample of its currents.
double estimated_table_bytes(const SweepPlan& plan, double rows, double VDmax) {
    constexpr int sampled_rows = 32;
    constexpr std::int64_t sampled_curves = 32;
    const auto length = [](double x) {
        std::array<char, numbers::compact_general_room> text{};
        return static_cast<double>(numbers::compact_general_15_6(x, text.data()) - text.data());
    };
    double top = std::max(plan.Vsat, VDmax);
    top = std::isfinite(top) && top > 0.0 ? top : 0.0;
    const std::int64_t curve_step = std::max<std::int64_t>(1, plan.curve_count / sampled_curves);
    double row_bytes = 0.0;
    for (int k = 0; k < sampled_rows; ++k) {
        const TableRow row = table_row(plan, top * k / (sampled_rows - 1));
        double current_bytes = 0.0;
        std::int64_t sampled = 0;
        for (std::int64_t i = 0; i < plan.curve_count; i += curve_step) {
            current_bytes += 1.0 + length(curve_current_mA(plan, row.VD, i));
            ++sampled;
        }
        const double per_current = sampled > 0 ? current_bytes / static_cast<double>(sampled) : 0.0;
        row_bytes += length(row.VD) + 1.0 + (row.is_bound_row ? length(row.Bound) : 0.0) +
                     per_current * static_cast<double>(plan.curve_count) + 2.0;
    }
    return header_bytes(plan.curve_count) + rows * row_bytes / sampled_rows;
}

bool overflows_header_cell(double VG) {
    std::array<char, gate_field_width> cell{};
    numbers::format_fixed(VG, gate_field_width, gate_field_decimals, cell.data());
    return cell[0] == '*';
}

// The gate voltages rise or fall with i, so the widest finite ones are the first and the last
// finite one. A gate step so large that the last gate voltages overflow to infinity ("INF" fits
// the field) leaves the finite ones as a first part of the list: the last of them is found by
// halving.
bool any_header_cell_overflows(const SweepPlan& plan) {
    if (plan.curve_count <= 0) {
        return false;
    }
    std::int64_t last_finite = plan.curve_count - 1;
    if (!std::isfinite(gate_voltage(plan, last_finite)) && std::isfinite(gate_voltage(plan, 0))) {
        std::int64_t low = 0;  // finite
        while (low < last_finite) {
            const std::int64_t middle = low + (last_finite - low + 1) / 2;
            if (std::isfinite(gate_voltage(plan, middle))) {
                low = middle;
            } else {
                last_finite = middle - 1;
            }
        }
    }
    return overflows_header_cell(gate_voltage(plan, 0)) ||
           overflows_header_cell(gate_voltage(plan, last_finite));
}

}  // namespace

TableForecast forecast_table(const TablePlan& plan) {
    const SweepPlan& sweep = plan.sweep;
    const SweepSize size = sweep_size(sweep, plan.VDDelta, plan.VDmax).value();
    const double numbers = size.rows * (static_cast<double>(sweep.curve_count) + 2.0);
    TableForecast forecast;
    forecast.curves = sweep.curve_count;
    // An accepted sweep has at most max_table_numbers / 2 rows: the conversion is exact.
    forecast.rows = static_cast<std::int64_t>(size.rows);
    forecast.bytes_counted = numbers <= counted_table_numbers && size.steps <= counted_sweep_steps;
    forecast.bytes =
        forecast.bytes_counted
            ? static_cast<double>(measure_curve_table(sweep, plan.VDDelta, plan.VDmax).bytes)
            : estimated_table_bytes(sweep, size.rows, plan.VDmax);
    forecast.fits_in_spreadsheet = forecast.rows + 1 <= worksheet_rows;
    forecast.runs_past_VDmax = sweep.Vsat > plan.VDmax;
    forecast.gate_header_overflows = any_header_cell_overflows(sweep);
    return forecast;
}

}  // namespace mosfet::table
