#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text of a curve table as mosfet-vi writes it, read back line by line. Pure functions over
// one line (without its line break); errors come back as words for the caller to place.
//
//   header  "VD V,Bound" then ",<VG as a 4/1 fixed field> V" per curve: "VD V,Bound, 2.0 V"
//           (a gate voltage that does not fit four characters shows as "****")
//   row     VD, Bound (empty beyond the edge of saturation), then one current per curve, each a
//           number as the table writes it: the 15/6 general field without its blanks
//           ("0.800800E-02", "6.00000", "123457.", "0.100000-299", "INF", "-NaN")

namespace mosfet::sheet {

// A number as the table writes it, read to its value (correctly rounded, so that it shows the
// table's digits again). Examples:
//   "0.152152" -> 0.152152;  "0.800800E-02" -> 0.008008;  "0.999000+100" -> 9.99e99
//   "INF" -> infinity, not finite;  "-0.000000" (a negative subnormal) -> 0.0
//   "1.5", "0.15", "+1.00000", "1e5", "" -> not the table's number text
struct NumberText {
    bool valid = false;
    bool finite = false;
    double value = 0.0;
};
NumberText read_number_text(std::string_view text);

// The gate-voltage fields of the header, in curve order, each its four characters (" 2.0",
// "****"); or the reason the line is not a curve table's header.
struct HeaderReading {
    std::vector<std::string> gate_fields;
    std::optional<std::string> error;
};
HeaderReading read_header(std::string_view line);

// One cell of a row: a finite number, an empty Bound cell, or a text that is not a finite number
// ("INF", "-INF", "NaN", "-NaN"), which stays as it is.
enum class CellKind { number, empty, text };
struct Cell {
    CellKind kind = CellKind::empty;
    double value = 0.0;
    std::string_view text;  // part of the line handed to read_row
};

// Reads the row's cells into `cells` (which is reused, so that a loop over rows allocates nothing
// once it has grown). Returns the reason when the line is not a row of a table with
// `column_count` columns, naming the column (1 for VD):
//   "has 3 cells, the header names 9"     "column 4 is empty"
//   "column 5 is \"1.5x\", not a number as mosfet-vi writes it"
std::optional<std::string> read_row(std::string_view line, std::size_t column_count,
                                    std::vector<Cell>& cells);

}  // namespace mosfet::sheet
