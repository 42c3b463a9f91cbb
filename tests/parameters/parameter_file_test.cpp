/*
 * Tests the seven-value run parameter file in both directions: writing it as nine lines with
 * 25-column value fields, and reading it back through `reading_of`, which feeds the bytes to
 * `read_parameter_file` from memory. The read tests cover exact round trips, the slack a hand
 * editor needs, numbers without a decimal point, and failures. Each failure must report its line,
 * parameter, kind, column, diagnostic and the value lines kept. A final test checks what each
 * value line's scan records.
 */
#include <gtest/gtest.h>

#include <string>

#include "files/channels.hpp"
#include "parameters/parameter_reader.hpp"
#include "parameters/parameter_writer.hpp"
#include "support/files_fixture.hpp"
#include "support/joined_lines.hpp"
#include "support/memory_system.hpp"
#include "support/reading_of.hpp"
#include "words/diagnostic.hpp"

namespace mosfet::parameters {
namespace {

// Returns the values even when the reading failed, so a failing expectation is followed by
// comparisons against whatever was read.
RunParameters read_text(const std::string& bytes) {
    const ParameterReading reading = reading_of(bytes);
    // gtest evaluates the streamed message only when the expectation fails, so `failure` is
    // dereferenced only when it holds a value.
    EXPECT_FALSE(reading.failure) << words::diagnostic(reading.failure->run_failure).text();
    return reading.values;
}

// Compares with exact equality and no tolerance, so a written-then-read value must come back bit
// for bit.
void expect_same(const RunParameters& a, const RunParameters& b) {
    EXPECT_EQ(a.VTransition, b.VTransition);
    EXPECT_EQ(a.V_DS_Early, b.V_DS_Early);
    EXPECT_EQ(a.K_conductance_parameter, b.K_conductance_parameter);
    EXPECT_EQ(a.VGDelta, b.VGDelta);
    EXPECT_EQ(a.NVGate, b.NVGate);
    EXPECT_EQ(a.VDDelta, b.VDDelta);
    EXPECT_EQ(a.VDmax, b.VDmax);
}

// Each value sits in a 25-column field followed by a comma: "     2.00000000000000    " is 5
// blanks, 16 characters and 4 blanks. The integer NVGate is right-justified in the same width.
TEST(ParameterFileLines, DefaultFileHasNineLinesWithFieldsOf25Columns) {
    const std::vector<std::string> lines = parameter_file_lines(default_parameters());
    const std::vector<std::string> expected = {
        "Data file for MOSFET model and v-i courve plotter",
        "     2.00000000000000    ,VTransition, Volts; typically 2 Volts",
        "     100.000000000000    ,V_DS_Early, Volts; typically 100 Volts",
        "    0.800000000000000E-03,K_conductance_parameter, Amp/Volt^2; from 8 X 10^(-4) to 1",
        "     1.00000000000000    ,VGDelta, Volts; difference in gate voltage for v-i plots",
        "                        6,NVGate, number of v-i plots; VG = i*VGDelta+VTransistion, "
        "i=0,NVGate",
        "     1.00000000000000    ,VDDelta, Volts; plot granularity in constant current region",
        "     20.0000000000000    ,VDmax, Volts; maximum drain voltage for v-i plots",
        "",
    };
    EXPECT_EQ(lines, expected);
    // The lengths add up to 596. The ninth line is empty.
    const std::size_t lengths[] = {49, 63, 64, 84, 82, 94, 85, 75, 0};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), lengths[i]) << "line " << i + 1;
    }
    // 596 characters plus 9 CRLF pairs give 614, so `joined_lines` puts the separator after every
    // line, the empty last one included.
    EXPECT_EQ(joined_lines(lines, "\r\n").size(), 614U);
}

// Values with at most fifteen significant digits and small exponents come back exactly.
TEST(ReadParameterFile, ReadsBackWhatWasWritten) {
    // The samples cover a negative value, zero, a large exponent and NVGate at the 32-bit maximum,
    // 2147483647.
    const RunParameters samples[] = {
        default_parameters(),
        {-1.5, 0.0, 0.00125, 0.3, -7, 123456789.0, 1.0e20},
        {0.1, 1.0e15, 0.999999999999999, 1.0e-3, 2147483647, 0.005, 0.0},
    };
    for (const RunParameters& p : samples) {
        SCOPED_TRACE(p.NVGate);
        expect_same(read_text(joined_lines(parameter_file_lines(p), "\r\n")), p);
    }
}

TEST(ReadParameterFile, ToleratesWhatAHandEditorDoes) {
    const std::string written = joined_lines(parameter_file_lines(default_parameters()), "\r\n");
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The blanks inside "1. 0" and "2 0.0" are dropped, so those fields read as 1.0 and 20.0. The
    // header and the text after each value may be anything, or nothing.
    const Case cases[] = {
        {"bare line feeds", joined_lines(parameter_file_lines(default_parameters()), "\n")},
        {"more than nine lines", written + "a tenth line\r\nand more"},
        {"comments and header edited",
         "my transistor\n2.0,a\n100.0,b\n0.0008,c\n1.0,d\n6,e\n1.0,f\n20.0,g\n\n"},
        {"value followed at once by the comma",
         "\n2.,x\n100.,x\n8.E-4,x\n1.,x\n6,x\n1.,x\n20.,x\n\n"},
        {"tabs and blanks around values", "\n\t2.0\n 100.0 \n0.0008\n1. 0\n 6\n1.0\n2 0.0\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_same(read_text(c.bytes), default_parameters());
    }
}

TEST(ReadParameterFile, ReadsNumbersWithoutAPointAsFifteenImpliedDecimals) {
    const RunParameters p = read_text("\n2.0\n100.0\n0.0008\n3\n\n1.0\n20.0\n\n");
    // Traced: the field "3" has no point, so it reads as 3 × 10^-15.
    EXPECT_EQ(p.VGDelta, 3e-15);
    EXPECT_EQ(p.NVGate, 0);  // an all-blank integer field
}

// Every failure of the reading comes with its line, the parameter on it, its kind, the column
// of a field's offending character, and the run's diagnostic for it.
TEST(ReadParameterFile, FailsOnShortOrMalformedFilesNamingWhere) {
    const std::string written = joined_lines(parameter_file_lines(default_parameters()), "\r\n");
    struct Case {
        const char* name;
        std::string bytes;
        ReadFailureKind kind;
        int line;
        std::size_t column;
        std::string_view message;
        std::size_t lines_kept;
    };
    const Case cases[] = {
        {"empty", "", ReadFailureKind::end_of_file, 1, 0, files::read_past_end_message, 0},
        {"ninth line missing", written.substr(0, written.size() - 2), ReadFailureKind::end_of_file,
         9, 0, files::read_past_end_message, 7},
        {"eighth line without its line feed", written.substr(0, written.size() - 3),
         ReadFailureKind::end_of_file, 8, 0, files::read_past_end_message, 6},
        {"header removed: NVGate taken from the VDDelta line", written.substr(51),
         ReadFailureKind::illegal_character, 6, 7, files::illegal_character_message, 5},
        {"unit after a value", "\n2.0 V\n100.0\n0.0008\n1.0\n6\n1.0\n20.0\n\n",
         ReadFailureKind::illegal_character, 2, 5, files::illegal_character_message, 1},
        {"decimal point in NVGate", "\n2.0\n100.0\n0.0008\n1.0\n  -6.0\n1.0\n20.0\n\n",
         ReadFailureKind::illegal_character, 6, 5, files::illegal_character_message, 5},
        {"NVGate beyond 32 bits", "\n2.0\n100.0\n0.0008\n1.0\n2147483648\n1.0\n20.0\n\n",
         ReadFailureKind::integer_overflow, 6, 11, files::integer_overflow_message, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParameterReading reading = reading_of(c.bytes);
        ASSERT_TRUE(reading.failure);
        const ReadFailure& failure = *reading.failure;
        EXPECT_EQ(failure.kind, c.kind);
        EXPECT_EQ(failure.line, c.line);
        EXPECT_EQ(failure.column, c.column);
        if (c.line >= 2 && c.line <= 8) {
            EXPECT_EQ(failure.parameter, static_cast<std::size_t>(c.line - 2));
        } else {
            EXPECT_FALSE(failure.parameter);
        }
        EXPECT_EQ(words::diagnostic(failure.run_failure).text(),
                  "? Run-Time Error:\r\n? " + std::string(c.message) + "\r\n? READ(UNIT=11,...\n");
        EXPECT_EQ(reading.lines.size(), c.lines_kept);
    }
}

// What each value line's scan found stays with the reading, for a report to word.
TEST(ReadParameterFile, KeepsEachValueLineAndWhatItsScanFound) {
    const ParameterReading reading =
        reading_of("h\n2,5    ,c\n100\n8D-4\n1.0\n6\n1.0\n" + std::string(23, ' ') + "3.75\n\n");
    ASSERT_FALSE(reading.failure);
    ASSERT_EQ(reading.lines.size(), parameter_count);
    const ValueLine& comma = reading.lines[0];
    EXPECT_EQ(comma.text, "2,5    ,c");
    EXPECT_EQ(comma.field.taken.text, "2");
    EXPECT_TRUE(comma.field.taken.ended_by_comma);
    EXPECT_EQ(comma.field.taken.end, 1U);
    const ValueLine& no_point = reading.lines[1];
    EXPECT_FALSE(no_point.field.scan.has_point);
    EXPECT_EQ(no_point.field.real, 100e-15);
    const ValueLine& exponent = reading.lines[2];
    EXPECT_EQ(exponent.field.scan.exponent_letter, 'D');
    EXPECT_EQ(exponent.field.scan.mantissa_end, 1U);
    // Traced: the mantissa "8" has no point, giving 8e-15, and "D-4" scales it to 8e-19.
    EXPECT_EQ(reading.values.K_conductance_parameter, 8e-19);
    const ValueLine& cut = reading.lines[6];
    EXPECT_EQ(cut.field.taken.text, "3.");
    EXPECT_FALSE(cut.field.taken.ended_by_comma);
    EXPECT_EQ(reading.values.VDmax, 3.0);
}

}  // namespace
}  // namespace mosfet::parameters
