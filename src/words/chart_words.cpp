/*
 * Turns a companion chart plan and a parameter reading into the chart's words: curve labels, the
 * chart title and the parameter sheet's rows. Labels come from gate voltages through short_number,
 * which trims a general field down to its significant mantissa, and curve_labels widens the digits
 * until neighbouring labels differ.
 */
#include "words/chart_words.hpp"

#include <algorithm>

#include "numbers/characters.hpp"
#include "numbers/output_fields.hpp"
#include "words/field_marks.hpp"
#include "words/text.hpp"

namespace mosfet::words {
namespace {

constexpr int label_digits = 6;
constexpr int most_label_digits = 15;

// A curve without a gate voltage is labelled with its trimmed header field, so its label does not
// change with digits.
std::vector<std::string> gate_labels(const companions::ChartPlan& plan, int digits) {
    std::vector<std::string> labels;
    for (const companions::DrawnCurve& curve : plan.curves) {
        labels.push_back(curve.gate_voltage
                             ? short_number(*curve.gate_voltage, digits)
                             : std::string(numbers::trim_blanks(curve.header_field)));
    }
    return labels;
}

// True when no two adjacent labels are equal; repeats further apart are not caught.
bool neighbours_differ(const std::vector<std::string>& labels) {
    return std::adjacent_find(labels.begin(), labels.end()) == labels.end();
}

}  // namespace

std::vector<std::string> curve_labels(const companions::ChartPlan& plan) {
    std::vector<std::string> labels = gate_labels(plan, label_digits);
    // Example: gate voltages 1.0000001 and 1.0000002 may read alike at six digits, so digits rise
    // until they differ or reach fifteen; if the first curve has no gate voltage, the labels stay
    // at six digits.
    for (int digits = label_digits + 1; digits <= most_label_digits && !neighbours_differ(labels) &&
                                        !plan.curves.empty() && plan.curves[0].gate_voltage;
         ++digits) {
        labels = gate_labels(plan, digits);
    }
    for (std::string& label : labels) {
        label += " V";
    }
    return labels;
}

std::string short_number(double x, int digits) {
    const std::string field = numbers::general_field(x, 25, digits);
    const std::string text(numbers::trim_blanks(field));
    // The mantissa ends at the exponent: its letter, or the sign of a three-digit exponent.
    const std::size_t exponent = std::min(text.find_first_of("E+-", 1), text.size());
    std::string mantissa = text.substr(0, exponent);
    // Zeros are trimmed only after a decimal point, so an integer mantissa such as 100 keeps its
    // zeros.
    if (mantissa.find('.') != std::string::npos) {
        mantissa.erase(mantissa.find_last_not_of('0') + 1);
        if (mantissa.back() == '.') {
            mantissa.pop_back();
        }
    }
    // The field writes a three-digit exponent without its letter ("0.1-299"), which a title's
    // reader would take for a subtraction.
    const bool has_letter = exponent < text.size() && text[exponent] == 'E';
    // Example: "0.100000-299" splits at the minus sign into "0.1" and "-299", then gains an E to
    // read "0.1E-299".
    return mantissa + (exponent < text.size() && !has_letter ? "E" : "") + text.substr(exponent);
}

std::string chart_title(const companions::ChartPlan& plan) {
    std::string title;
    if (plan.parameters) {
        const parameters::RunParameters& p = *plan.parameters;
        // The currents are in milliamperes, so K is shown per milliampere too.
        title = "Drain-current curves: VT = " + short_number(p.VTransition) +
                " V, VA = " + short_number(p.V_DS_Early) +
                " V, K = " + short_number(p.K_conductance_parameter * 1000.0) + " mA/V\u00b2";
    } else {
        title = "Drain-current curves of " + plan.table_name;
    }
    const auto drawn = static_cast<std::int64_t>(plan.curves.size());
    if (drawn < plan.curve_count) {
        title += " (" + count_text(drawn) + " of " + count_text(plan.curve_count) +
                 " curves drawn, the first and the last among them)";
    }
    return title;
}

std::array<ParameterRow, parameters::parameter_count> parameter_rows(
    const parameters::ParameterReading& reading) {
    const parameters::RunParameters& v = reading.values;
    std::array<ParameterRow, parameters::parameter_count> rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const parameters::ParameterDescription& parameter = parameters::parameter_table[i];
        // Each parameter is read through its pointer to member by kind, and integers are widened
        // to double.
        const double value = parameter.kind == parameters::FieldKind::integer
                                 ? static_cast<double>(v.*parameter.integer)
                                 : v.*parameter.real;
        // at throws std::out_of_range when the reading holds fewer lines than parameters.
        FieldReport report = field_report(reading.lines.at(i), parameter);
        std::string note;
        // Marks are joined with single spaces; with no marks the note is empty.
        for (const std::string& mark : report.marks) {
            note += (note.empty() ? "" : " ") + mark;
        }
        rows[i] = {parameter.name, value, parameter.unit, std::move(report.typed), std::move(note)};
    }
    return rows;
}

ParameterSheetLine spice_model_sheet_line(std::string model_line) {
    return {"SPICE model", std::move(model_line),
            "The same device in SPICE (level 1): K here is k'W/(2L), so KP = 2K for W = L; "
            "LAMBDA = 1/V_DS_Early, VTO = VTransition. mosfet-vi --spice prints the whole deck."};
}

}  // namespace mosfet::words
