// Fuzz target: the workbook program's reading of a curve table, against the tool's writing of one.
//
// The input is three doubles (x, VTransition, VGDelta), a byte for NVGate (0 to 31), the
// K_conductance_parameter and a drain voltage, then a line of arbitrary text:
//   - x's table text reads back as a valid number of x's finiteness;
//   - the header and a row that the tool writes for that sweep read back whole, every number
//     cell to the text it came from, and the parameters name every curve by a number;
//   - the arbitrary line, read as a header, a row and a number, either fails with words or gives
//     what it promises: a header's four-character fields, a row's cells inside the line, a number
//     that is its text's value.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "companions/table_text.hpp"
#include "finding.hpp"
#include "numbers/compact_field.hpp"
#include "parameters/parameter_table.hpp"
#include "table/curve_table.hpp"
#include "table/sweep.hpp"
#include "words/chart_words.hpp"

namespace mosfet::fuzz {
namespace {

class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    double take_double() {
        std::array<std::uint8_t, 8> bytes{};
        const std::size_t n = std::min(bytes.size(), size_);
        std::memcpy(bytes.data(), data_, n);
        skip(n);
        return std::bit_cast<double>(bytes);
    }
    std::uint8_t take_byte() {
        const std::uint8_t byte = size_ > 0 ? *data_ : 0;
        skip(size_ > 0 ? 1 : 0);
        return byte;
    }
    std::string_view rest() const { return {reinterpret_cast<const char*>(data_), size_}; }

  private:
    void skip(std::size_t n) {
        data_ += n;
        size_ -= n;
    }
    const std::uint8_t* data_;
    std::size_t size_;
};

std::string table_text(double x) {
    std::array<char, numbers::compact_general_room> text{};
    const char* end = numbers::compact_general_15_6(x, text.data());
    return {text.data(), static_cast<std::size_t>(end - text.data())};
}

// What a valid number text promises: the value of its decimal text, read here on its own, and
// nothing but what the table's numbers are made of.
void require_number_is_its_texts_value(std::string_view text,
                                       const companions::NumberText& number) {
    if (!number.valid) {
        return;
    }
    require(number.finite == std::isfinite(number.value),
            "finiteness and value disagree for " + std::string(text));
    if (!number.finite) {
        require(text == "INF" || text == "-INF" || text == "NaN" || text == "-NaN",
                "\"" + std::string(text) + "\" reads as not finite");
        return;
    }
    require(text.find_first_not_of("0123456789.Ee+-") == std::string_view::npos,
            "\"" + std::string(text) + "\" is a number");
    // The exponent of three digits has no letter: "0.999000+100" is 0.999000E+100.
    std::string spelled(text);
    const std::size_t exponent_sign = spelled.find_first_of("+-", 1);
    if (spelled.find_first_of("Ee") == std::string::npos && exponent_sign != std::string::npos) {
        spelled.insert(exponent_sign, "E");
    }
    const double value = std::strtod(spelled.c_str(), nullptr) + 0.0;
    require(std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(number.value),
            "\"" + std::string(text) + "\" reads as " + std::to_string(number.value));
}

void require_written_number_reads_back(double x) {
    const std::string text = table_text(x);
    const companions::NumberText number = companions::read_number_text(text);
    require(number.valid, "the table's own text \"" + text + "\" is refused");
    require(number.finite == std::isfinite(x), "\"" + text + "\" changes finiteness");
    require_number_is_its_texts_value(text, number);
}

// The parameter file that wrote a table names every curve drawn by a number.
void require_parameters_name_the_curves(const parameters::RunParameters& values,
                                        const std::vector<std::string>& gate_fields) {
    const companions::TableSummary summary(gate_fields);
    const std::vector<std::string> names =
        words::curve_labels(companions::plan_chart(summary, &values, "t.csv"));
    require(names.size() == summary.drawn().size(), "another number of labels than curves drawn");
    for (const std::string& name : names) {
        require(name.find('*') == std::string::npos, "a series named " + name);
    }
}

void require_written_lines_read_back(Input& input) {
    parameters::RunParameters values;
    values.VTransition = input.take_double();
    values.VGDelta = input.take_double();
    values.NVGate = static_cast<std::int32_t>(input.take_byte() % 32);
    values.K_conductance_parameter = input.take_double();
    const double VD = input.take_double();
    const table::SweepPlan plan =
        table::plan_sweep(parameters::model_parameters(values), values.VGDelta, values.NVGate);

    const std::string header = table::header_line(plan);
    const companions::HeaderReading reading = companions::read_header(header);
    require(!reading.problem, "the tool's header is refused: " + header);
    require(reading.gate_fields.size() == static_cast<std::size_t>(plan.curve_count),
            "the tool's header reads as another number of curves: " + header);
    require_parameters_name_the_curves(values, reading.gate_fields);

    const table::TableRow row = table::table_row(plan, VD);
    const std::string line = table::row_line(plan, row);
    std::vector<companions::Cell> cells;
    const auto problem =
        companions::read_row(line, static_cast<std::size_t>(plan.curve_count) + 2, cells);
    require(!problem, "the tool's row \"" + line + "\" is refused");
    require((cells[1].kind == companions::CellKind::empty) == !row.is_bound_row,
            "the Bound cell of \"" + line + "\" reads wrong");
}

void require_line_reads_as_promised(std::string_view line, std::uint8_t column_byte) {
    const companions::HeaderReading header = companions::read_header(line);
    if (!header.problem) {
        require(header.gate_fields.size() + 1 ==
                    static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')),
                "a header's fields and commas disagree");
        for (const std::string& field : header.gate_fields) {
            require(field.size() == 4,
                    "a gate field of " + std::to_string(field.size()) + " characters");
        }
    }
    require_number_is_its_texts_value(line, companions::read_number_text(line));

    const std::size_t column_count =
        header.problem ? column_byte % 24 : header.gate_fields.size() + 2;
    std::vector<companions::Cell> cells;
    if (companions::read_row(line, column_count, cells)) {
        return;
    }
    require(cells.size() == column_count, "a row read with another number of cells");
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const companions::Cell& cell = cells[i];
        require(cell.text.data() >= line.data() &&
                    cell.text.data() + cell.text.size() <= line.data() + line.size(),
                "a cell's text outside its line");
        require(cell.kind != companions::CellKind::empty || (i == 1 && cell.text.empty()),
                "an empty cell outside the Bound column");
        if (cell.kind != companions::CellKind::empty) {
            const companions::NumberText number = companions::read_number_text(cell.text);
            require(number.valid && number.finite == (cell.kind == companions::CellKind::number),
                    "a cell of the wrong kind: " + std::string(cell.text));
        }
    }
}

}  // namespace
}  // namespace mosfet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mosfet::fuzz;
    Input input(data, size);
    require_written_number_reads_back(input.take_double());
    require_written_lines_read_back(input);
    const std::uint8_t column_byte = input.take_byte();
    require_line_reads_as_promised(input.rest(), column_byte);
    return 0;
}
