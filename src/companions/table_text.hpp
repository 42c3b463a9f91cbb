#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text of a curve table (table/table_format.hpp), read back line by line. Pure functions
// over one line without its line break; what is wrong comes back as a value.

namespace mosfet::companions {

// A cell's text read whole as a number: decimal digits with a point and an exponent as the
// table writes them (its exponent of three digits has no letter: "0.999000+100"), or INF or
// NaN, with a sign or without. Anything else is no number. Examples:
//   "0.152152" -> 0.152152;  "0.800800E-02" -> 0.008008;  "0.999000+100" -> 9.99e99
//   "INF" -> infinity, not finite;  "-0.000000" -> 0.0 (a spreadsheet shows no "-0")
//   "1.5x", "abc", "", "1e5e5" -> no number
struct NumberText {
    bool valid = false;
    bool finite = false;
    double value = 0.0;
    // Where the sign of an exponent of three digits stands, which has no letter before it: 8 in
    // "0.999000+100"; 0 for any other text.
    std::size_t letterless_sign = 0;
};
NumberText read_number_text(std::string_view text);

// The gate-voltage fields of the header, in curve order, each its four characters (" 2.0",
// "****"); or what makes the line no curve table's header.
struct HeaderProblem {
    bool foreign = false;    // it does not start as a curve table's header
    std::size_t column = 0;  // else the column (from 1) of the first cell that is no gate voltage
    std::string text;        // the line, or that cell
};
struct HeaderReading {
    std::vector<std::string> gate_fields;
    std::optional<HeaderProblem> problem;
};
HeaderReading read_header(std::string_view line);

// One cell of a row: a finite number, an empty Bound cell, or a text that is not a finite number
// ("INF", "-INF", "NaN", "-NaN"), which stays as it is.
enum class CellKind { number, empty, text };
struct Cell {
    CellKind kind = CellKind::empty;
    double value = 0.0;
    std::string_view text;            // part of the line handed to read_row
    std::size_t letterless_sign = 0;  // as read_number_text finds it
};

// What makes a line no row of the table: a cell count other than the header's, an empty cell
// other than Bound, a cell that is no number.
enum class RowProblemKind { cell_count, empty_cell, not_a_number };
struct RowProblem {
    RowProblemKind kind = RowProblemKind::cell_count;
    std::int64_t cells = 0;  // for cell_count: how many the line has
    std::size_t column = 0;  // from 1 (1 for VD)
    std::string text;        // for not_a_number
};

// Reads the row's cells into `cells` (which is reused, so that a loop over rows allocates nothing
// once it has grown), or says what is wrong with it, for a table of `column_count` columns.
std::optional<RowProblem> read_row(std::string_view line, std::size_t column_count,
                                   std::vector<Cell>& cells);

}  // namespace mosfet::companions
