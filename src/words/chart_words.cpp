#include "words/chart_words.hpp"

#include <algorithm>

#include "model/device_model.hpp"
#include "numbers/characters.hpp"
#include "numbers/compact_field.hpp"
#include "numbers/output_fields.hpp"
#include "parameters/parameter_table.hpp"
#include "table/sweep.hpp"
#include "table/table_format.hpp"
#include "words/field_marks.hpp"
#include "words/text.hpp"

namespace mosfet::words {
namespace {

constexpr int label_width = 24;
constexpr int most_label_decimals = 6;

table::SweepPlan plan_of(const parameters::RunParameters& v) {
    return table::plan_sweep(parameters::model_parameters(v), v.VGDelta, v.NVGate);
}

std::string compact_text(double x) {
    std::array<char, numbers::compact_general_room> text{};
    const char* stop = numbers::compact_general_15_6(x, text.data());
    return std::string(text.data(), static_cast<std::size_t>(stop - text.data()));
}

// The gate voltage with `decimals` decimals, or its 15/6 text when it is too large for that.
std::string gate_label(double VG, int decimals) {
    const std::string field = numbers::fixed_field(VG, label_width, decimals);
    if (field.find('*') != std::string::npos) {
        return compact_text(VG);
    }
    return std::string(numbers::trim_blanks(field));
}

std::vector<std::string> gate_labels(const table::SweepPlan& plan, int decimals) {
    std::vector<std::string> labels;
    for (std::int64_t i = 0; i < plan.curve_count; ++i) {
        labels.push_back(gate_label(table::gate_voltage(plan, i), decimals));
    }
    return labels;
}

bool neighbours_differ(const std::vector<std::string>& labels) {
    return std::adjacent_find(labels.begin(), labels.end()) == labels.end();
}

}  // namespace

std::vector<std::string> series_names_from_parameters(const parameters::RunParameters& values) {
    const table::SweepPlan plan = plan_of(values);
    std::vector<std::string> labels = gate_labels(plan, 1);
    for (int decimals = 2; decimals <= most_label_decimals && !neighbours_differ(labels);
         ++decimals) {
        labels = gate_labels(plan, decimals);
    }
    for (std::string& label : labels) {
        label = "VG = " + label + " V";
    }
    return labels;
}

std::vector<std::string> series_names_from_header(const std::vector<std::string>& gate_fields) {
    std::vector<std::string> names;
    names.reserve(gate_fields.size());
    for (const std::string& field : gate_fields) {
        names.push_back("VG = " + std::string(numbers::trim_blanks(field)) + " V");
    }
    return names;
}

std::string short_number(double x) {
    std::string text = compact_text(x);
    // The mantissa ends at the exponent: its letter, or the sign of a three-digit exponent.
    const std::size_t exponent = std::min(text.find_first_of("E+-", 1), text.size());
    std::string mantissa = text.substr(0, exponent);
    if (mantissa.find('.') != std::string::npos) {
        mantissa.erase(mantissa.find_last_not_of('0') + 1);
        if (mantissa.back() == '.') {
            mantissa.pop_back();
        }
    }
    // The field writes a three-digit exponent without its letter ("0.1-299"), which a title's
    // reader would take for a subtraction.
    const bool has_letter = exponent < text.size() && text[exponent] == 'E';
    return mantissa + (exponent < text.size() && !has_letter ? "E" : "") + text.substr(exponent);
}

std::string chart_title(const parameters::RunParameters* values, std::string_view table_name,
                        std::int64_t stride, std::int64_t curve_count) {
    std::string title;
    if (values != nullptr) {
        // The currents are in milliamperes, so K is shown per milliampere too.
        title = "Drain-current curves: VT = " + short_number(values->VTransition) +
                " V, VA = " + short_number(values->V_DS_Early) +
                " V, K = " + short_number(values->K_conductance_parameter * 1000.0) + " mA/V\u00b2";
    } else {
        title = "Drain-current curves of " + std::string(table_name);
    }
    if (stride > 1) {
        title += " (one curve in " + count_text(stride) + " of " + count_text(curve_count) +
                 " drawn, the first and the last among them)";
    }
    return title;
}

std::array<ParameterRow, parameters::parameter_count> parameter_rows(
    const parameters::ParameterReading& reading) {
    const parameters::RunParameters& v = reading.values;
    std::array<ParameterRow, parameters::parameter_count> rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const parameters::ParameterDescription& parameter = parameters::parameter_table[i];
        const double value = parameter.kind == parameters::FieldKind::integer
                                 ? static_cast<double>(v.*parameter.integer)
                                 : v.*parameter.real;
        rows[i] = {parameter.name, value, parameter.unit,
                   field_report(reading.lines.at(i), parameter).typed};
    }
    return rows;
}

}  // namespace mosfet::words
