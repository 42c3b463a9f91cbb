/*
 * Tests how the curve table's text is read back. read_number_text reads one cell's whole text into
 * a NumberText with a validity flag, a finiteness flag and a value. read_header checks the header
 * line and returns its gate voltage fields in curve order, or a problem with its column, its text
 * and whether the line is foreign. read_row splits a data line into a required number of cells,
 * each a number, an empty bound or a non-finite text, or it names the first malformed column.
 */
#include "companions/table_text.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "numbers/characters.hpp"
#include "numbers/output_fields.hpp"
#include "table/curve_table.hpp"
#include "table/sweep.hpp"

namespace mosfet::companions {
namespace {

// Exponents are written with E, or with only a sign once they reach three digits, as in
// 0.999000+100 for 9.99e99. Each form must read to exactly the double listed.
TEST(NumberText, ReadsEveryFormOfTheTablesNumbersToTheirValue) {
    const struct {
        std::string_view text;
        double value;
    } cases[] = {
        {"0.000000", 0.0},
        {"0.152152", 0.152152},
        {"6.00000", 6.0},
        {"20.0000", 20.0},
        {"123457.", 123457.0},
        {"0.800800E-02", 0.008008},
        {"0.123457E+07", 1234570.0},
        {"-0.500000", -0.5},
        {"-0.123457E+07", -1234570.0},
        {"0.999000+100", 9.99e99},
        {"0.100000-299", 1e-300},
        {"-0.100000-299", -1e-300},
        // Written for doubles just below 0.0999995; the double nearest to it is written "0.100000".
        {"0.999995E-01", 0.0999995},
        {"-0.999995E-01", -0.0999995},
        {"0.100000", 0.1},
        // The smallest normal values' text; its value lies below them, among the subnormal ones.
        {"0.222507-307", 2.22507e-308},
        {"-0.222507-307", -2.22507e-308},
        // A negative subnormal value keeps its sign in the table; its value is zero.
        {"-0.000000", 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const NumberText number = read_number_text(c.text);
        EXPECT_TRUE(number.valid);
        EXPECT_TRUE(number.finite);
        EXPECT_EQ(number.value, c.value);
        // A zero must never come back negative, so "-0.000000" reads as plain 0.0.
        EXPECT_FALSE(std::signbit(number.value) && number.value == 0.0);
    }
}

// Each edge, and its negative, is written by general_field with width 15 and 6 digits, trimmed,
// and read back. Only validity and finiteness are checked, because six digits cannot carry the
// exact value.
TEST(NumberText, ReadsBackWhatTheTableWritesAtTheEdgesOfTheDoubles) {
    const double edges[] = {DBL_MIN,
                            std::nextafter(DBL_MIN, 1.0),
                            std::nextafter(DBL_MIN, 0.0),
                            DBL_TRUE_MIN,
                            DBL_MAX,
                            std::nextafter(DBL_MAX, 0.0),
                            0.1,
                            std::nextafter(0.1, 0.0),
                            0.0999995,
                            std::nextafter(0.0999995, 0.0),
                            0.099999496896522197,
                            999999.5,
                            1e-300};
    for (const double edge : edges) {
        for (const double x : {edge, -edge}) {
            const std::string text = numbers::general_field(x, 15, 6);
            const std::string_view trimmed = numbers::trim_blanks(text);
            SCOPED_TRACE(trimmed);
            const NumberText number = read_number_text(trimmed);
            EXPECT_TRUE(number.valid);
            EXPECT_TRUE(number.finite);
        }
    }
}

// Only these exact spellings are accepted, with an optional minus. They are valid but not finite,
// and read_row keeps them as text cells.
TEST(NumberText, InfinitiesAndNaNAreValidButNotFinite) {
    const std::string_view texts[] = {"INF", "-INF", "NaN", "-NaN"};
    for (const std::string_view text : texts) {
        SCOPED_TRACE(text);
        const NumberText number = read_number_text(text);
        EXPECT_TRUE(number.valid);
        EXPECT_FALSE(number.finite);
    }
}

// A cell is read whole as a number, in whatever form: the table's forms are not demanded.
TEST(NumberText, ReadsAnyTextThatIsWhollyANumber) {
    const struct {
        std::string_view text;
        double value;
    } cases[] = {
        {"1.5", 1.5}, {"0.15", 0.15},           {"1e5", 1e5},      {"6.0", 6.0},        {".5", 0.5},
        {"-2", -2.0}, {"0.8008E-02", 0.008008}, {"1E+300", 1e300}, {"0.1-299", 1e-300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const NumberText number = read_number_text(c.text);
        EXPECT_TRUE(number.valid);
        EXPECT_EQ(number.value, c.value);
    }
}

// A leading plus, surrounding blanks, a trailing carriage return, hex forms, a decimal comma,
// lowercase infinities, or a bare sign, point or exponent are all refused.
TEST(NumberText, RefusesTextsThatAreNoNumber) {
    const std::string_view texts[] = {
        "",         "-",   ".",        "+1.00000", "inf",  "nan",   "Infinity",
        "INFINITY", "N",   " 6.00000", "6.00000 ", "1.5x", "0x1p3", "--1.00000",
        "1e5e5",    "abc", "1,5",      "0.1-2-3",  "E5",   "-E5",   "1.0\r",
    };
    for (const std::string_view text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(read_number_text(text).valid);
    }
}

// After "VD V,Bound", each comma-separated field is four characters followed by " V". The four
// characters are kept as written, blanks and asterisks included. A header with no gate fields
// gives an empty list.
TEST(Header, ReadsTheGateVoltageFieldsInCurveOrder) {
    const struct {
        std::string_view line;
        std::vector<std::string> fields;
    } cases[] = {
        {"VD V,Bound, 2.0 V", {" 2.0"}},
        {"VD V,Bound, 2.0 V, 3.0 V,10.0 V", {" 2.0", " 3.0", "10.0"}},
        {"VD V,Bound,99.5 V,**** V,-1.0 V", {"99.5", "****", "-1.0"}},
        {"VD V,Bound, INF V,-INF V, NaN V,-NaN V", {" INF", "-INF", " NaN", "-NaN"}},
        // A negative subnormal gate voltage keeps its sign.
        {"VD V,Bound,-0.0 V, 0.0 V", {"-0.0", " 0.0"}},
        {"VD V,Bound", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const HeaderReading header = read_header(c.line);
        // The message after the check is built only when the check fails, that is when a problem
        // is present, so problem-> is dereferenced only then.
        EXPECT_FALSE(header.problem) << header.problem->text;
        EXPECT_EQ(header.gate_fields, c.fields);
    }
}

// Headers written by table::header_line for extreme first voltages and steps must read without a
// problem. NVGate 3 gives curves 0 to 3, hence four fields.
TEST(Header, ReadsTheHeaderTheToolWritesAtTheEdgesOfItsFields) {
    const struct {
        double VTransition;
        double VGDelta;
    } sweeps[] = {
        {-DBL_TRUE_MIN, 0.05},  // a negative subnormal first curve, "-0.0"
        {-DBL_MIN, -0.05},     {-0.05, 0.05},  {12.25, 0.05}, {99.94, 0.01},
        {-9.94, -0.005},       {1e300, 1e300}, {-0.0, 0.0},
    };
    for (const auto& sweep : sweeps) {
        model::ModelParameters model;
        model.VTransition = sweep.VTransition;
        const table::SweepPlan plan = table::plan_sweep(model, sweep.VGDelta, 3);
        const std::string line = table::header_line(plan);
        SCOPED_TRACE(line);
        const HeaderReading header = read_header(line);
        EXPECT_FALSE(header.problem) << header.problem->text;
        EXPECT_EQ(header.gate_fields.size(), 4U);
    }
}

// A line whose first two fields are not "VD V" and "Bound" is foreign, and is reported at column 0
// with the whole line. Otherwise the problem gives the 1-based column of the first bad gate field,
// counting VD V and Bound as 1 and 2, along with that field's text.
TEST(Header, SaysWhatIsWrongWithALineThatIsNotTheTablesHeader) {
    const struct {
        std::string_view line;
        bool foreign;
        std::size_t column;
        std::string text;
    } cases[] = {
        {"", true, 0, ""},
        {"VD,Bound, 2.0 V", true, 0, "VD,Bound, 2.0 V"},
        {"VD V,Boundary", true, 0, "VD V,Boundary"},
        {"VD V,Bound,2.0 V", false, 3, "2.0 V"},
        {"VD V,Bound, 2.0 V, 3.00 V", false, 4, " 3.00 V"},
        {"VD V,Bound, 2.0 V,", false, 4, ""},
        {"VD V,Bound, 2.0V", false, 3, " 2.0V"},
        {"VD V,Bound,+2.0 V", false, 3, "+2.0 V"},
        {"VD V,Bound, abc V", false, 3, " abc V"},
        {"VD V,Bound, 2.0 V\r", false, 3, " 2.0 V\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const HeaderReading header = read_header(c.line);
        ASSERT_TRUE(header.problem);
        EXPECT_EQ(header.problem->foreign, c.foreign);
        EXPECT_EQ(header.problem->column, c.column);
        EXPECT_EQ(header.problem->text, c.text);
    }
}

TEST(Row, ReadsNumbersAnEmptyBoundAndTextsThatAreNotFinite) {
    std::vector<Cell> cells;
    // The required count is 4 here. An empty second cell, the bound, is accepted as
    // CellKind::empty, and the same cells vector is reused across calls.
    ASSERT_FALSE(read_row("7.00000,,0.000000,0.856000", 4, cells));
    ASSERT_EQ(cells.size(), 4U);
    EXPECT_EQ(cells[0].kind, CellKind::number);
    EXPECT_EQ(cells[0].value, 7.0);
    EXPECT_EQ(cells[1].kind, CellKind::empty);
    EXPECT_EQ(cells[3].value, 0.856);

    ASSERT_FALSE(read_row("0.100000,0.800800E-02,INF,-NaN", 4, cells));
    EXPECT_EQ(cells[1].value, 0.008008);
    EXPECT_EQ(cells[2].kind, CellKind::text);
    EXPECT_EQ(cells[2].text, "INF");
    EXPECT_EQ(cells[3].kind, CellKind::text);
    EXPECT_EQ(cells[3].text, "-NaN");
}

// The problem's cells holds the number of cells found only for a cell_count problem; its column is
// then 0. Otherwise column is 1-based. Only column 2 may be empty, and an empty line is reported
// as an empty first cell rather than as a wrong count. A carriage return left from a CRLF line
// stays in the last cell and makes it not a number.
TEST(Row, SaysWhichColumnAndWhatIsWrongInAMalformedRow) {
    using Kind = RowProblemKind;
    const struct {
        std::string_view line;
        Kind kind;
        std::int64_t cells;
        std::size_t column;
        std::string text;
    } cases[] = {
        {"7.00000,,0.000000", Kind::cell_count, 3, 0, ""},
        {"7.00000,,0.000000,1.00000,2.00000", Kind::cell_count, 5, 0, ""},
        {"7.00000,,0.000000,1.00000,,,,,,", Kind::cell_count, 10, 0, ""},
        {"", Kind::empty_cell, 0, 1, ""},
        {",,0.000000,1.00000", Kind::empty_cell, 0, 1, ""},
        {"7.00000,,,1.00000", Kind::empty_cell, 0, 3, ""},
        {"7.00000,,0.000000,", Kind::empty_cell, 0, 4, ""},
        {"7.00000,,0.000000,1.5x", Kind::not_a_number, 0, 4, "1.5x"},
        {"7.00000,abc,0.000000,1.00000", Kind::not_a_number, 0, 2, "abc"},
        {"7.00000,,0.000000,1.00000\r", Kind::not_a_number, 0, 4, "1.00000\r"},
    };
    std::vector<Cell> cells;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<RowProblem> problem = read_row(c.line, 4, cells);
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->kind, c.kind);
        EXPECT_EQ(problem->cells, c.cells);
        EXPECT_EQ(problem->column, c.column);
        EXPECT_EQ(problem->text, c.text);
    }
}

}  // namespace
}  // namespace mosfet::companions
