/*
 * Tests for the report words: line wrapping, escaping of control bytes, and the report that shows
 * how a run reads MOSFET_input_data.txt, field by field, with its marks. reading_of builds a
 * ParameterReading from the raw text of the file. reading_report turns that reading into lines
 * plus a count of marks, and defaults_report does the same for the values a first run writes.
 * joined_lines lets a whole report be compared as one string.
 */
#include "words/reading_report.hpp"
#include "words/text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/channels.hpp"
#include "support/joined_lines.hpp"
#include "support/memory_system.hpp"
#include "support/reading_of.hpp"

namespace mosfet::words {
namespace {

using namespace parameters;

TEST(AppendWrapped, FillsLinesUpToEightyColumnsAndNoFurther) {
    std::string eighty;  // seven words of nine letters and their blanks, one of ten: 80 columns
    for (int i = 0; i < 7; ++i) {
        eighty += std::string(9, 'w') + " ";
    }
    eighty += std::string(10, 'w');
    // The cases below rest on this width, so a wrong build of the string stops the test here.
    ASSERT_EQ(eighty.size(), 80U);
    struct Case {
        const char* name;
        std::string text;
        std::string first;
        std::vector<std::string> lines;
    };
    // Adding one "w" makes the last word 11 letters, which would take the line to 81 columns, so
    // that word wraps. The first line keeps the seven nine-letter words without their trailing
    // blank (7*10-1 = 69 characters), and the next line starts with the "  " lead.
    const Case cases[] = {
        {"exactly 80 columns stay one line", eighty, "", {eighty}},
        {"one more column wraps the last word",
         eighty + "w",
         "",
         {eighty.substr(0, 69), "  " + std::string(11, 'w')}},
        {"the lead counts", "a b", "    ! ", {"    ! a b"}},
        {"a word longer than a line stays whole",
         std::string(100, 'x'),
         "  ",
         {"  " + std::string(100, 'x')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        // `c.first` leads the first line, and "  " leads each line after it; both leads count
        // toward the 80 columns.
        append_wrapped(lines, c.text, c.first, "  ");
        EXPECT_EQ(lines, c.lines);
    }
}

// The cases show bytes 0x00 to 0x1F and 0x7F turned into \xHH with upper-case hex, while bytes
// above 0x7F pass through unchanged, so an escape sequence cannot reach the terminal and UTF-8
// still shows.
TEST(Printable, ShowsEveryControlByteEscapedAndKeepsTheRest) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"2.0", "2.0"},
        {std::string("\0 \0", 3), "\\x00 \\x00"},
        {"a\tb\x1b[2J\x7f", "a\\x09b\\x1B[2J\\x7F"},
        {"\xc3\xa9", "\xc3\xa9"},  // UTF-8 text is no control
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(printable(c.text), c.shown);
    }
}

TEST(ReadingReport, ListsEachParameterWithItsMarks) {
    // The input uses CRLF endings, a header line, then the seven values in order. Only "100" lacks
    // a decimal point, so it reads as 1e-13 and gives the single mark. The mark's text wraps onto
    // a second line under a six-blank lead.
    const ReadingReport report =
        reading_report(reading_of("h\r\n2.0\r\n100\r\n0.0008\r\n1.0\r\n6\r\n1.0\r\n20.0\r\n\r\n"));
    EXPECT_EQ(report.marks, 1);
    EXPECT_EQ(joined_lines(report.lines),
              "MOSFET_input_data.txt, as a run reads it:\n"
              "  parameter               typed in columns 1 to 25   read as\n"
              "  VTransition             \"2.0\"                      2.00000000000000 V\n"
              "  V_DS_Early              \"100\"                      0.100000000000000E-12 V\n"
              "    ! \"100\" reads as 0.100000000000000E-12: without a decimal point the digits\n"
              "      have 15 implied decimals; type \"100.\" for 100.000000000000\n"
              "  K_conductance_parameter \"0.0008\"                   0.800000000000000E-03 A/V^2\n"
              "  VGDelta                 \"1.0\"                      1.00000000000000 V\n"
              "  NVGate                  \"6\"                        6\n"
              "  VDDelta                 \"1.0\"                      1.00000000000000 V\n"
              "  VDmax                   \"20.0\"                     20.0000000000000 V\n");
}

TEST(ReadingReport, StopsWhereTheRunStopsAndSaysWhy) {
    const ParameterReading reading = reading_of("h\n2.0\n100.0\n0.0008\n1.0\n+6E0\n1.0\n20.0\n\n");
    const ReadingReport report = reading_report(reading);
    EXPECT_EQ(report.lines.size(), 8U);
    EXPECT_EQ(report.lines[6], "line 6, NVGate: \"+6E0\": an integer takes no exponent");
    EXPECT_EQ(report.lines[7], "A run stops there, with this diagnostic on standard error:");
}

// A file saved as UTF-16 has a NUL byte after every character: the report names the encoding.
TEST(ReadingReport, NamesAFileSavedAsUtf16) {
    // A little-endian byte-order mark, followed by each ASCII byte and then a NUL, is how ASCII
    // text looks when saved as UTF-16.
    std::string utf16 = "\xff\xfe";
    for (const char c : std::string("header\r\n     2.0,VTransition\r\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    const ReadingReport report = reading_report(reading_of(utf16));
    const std::string text = joined_lines(report.lines);
    EXPECT_NE(text.find("saved as UTF-16; save it as UTF-8 or ANSI"), std::string::npos) << text;
}

// The 8 lines are the title, the column header and the seven rows. K is typed here in its full E
// form, so nothing is marked.
TEST(DefaultsReport, ShowsTheValuesAFirstRunWrites) {
    const ReadingReport report = defaults_report();
    EXPECT_EQ(report.marks, 0);
    ASSERT_EQ(report.lines.size(), 8U);
    EXPECT_EQ(report.lines[3],
              "  K_conductance_parameter \"0.800000000000000E-03\"    0.800000000000000E-03 A/V^2");
}

// A terminal of 80 columns shows every line whole: the defaults' longest line takes all 80, and
// a value that would reach past them goes on the next line, in its column.
TEST(ReadingReport, NoLineIsWiderThanATerminal) {
    for (const std::string& line : defaults_report().lines) {
        EXPECT_LE(line.size(), report_width) << line;
    }
    // The K row of the defaults reaches exactly to the edge. Its parts are 26 columns for the
    // name, 23 for the quoted field and 4 of padding, which puts the value at column 53, and 27
    // columns of value and unit bring the line to 80.
    EXPECT_EQ(defaults_report().lines[3].size(), report_width);

    const std::string long_field = "0.000800000000000000000000";  // 26 characters: cut at 25
    const ReadingReport report =
        reading_report(reading_of("header\n2.0\n100.\n" + long_field + "\n1.\n6\n1.\n20.\n\n"));
    ASSERT_GE(report.lines.size(), 6U);
    EXPECT_EQ(report.lines[4], "  K_conductance_parameter \"0.00080000000000000000000\"");
    // The quoted 25-character field pushes the row past column 53, so the value moves to the next
    // line, padded to the same column 53.
    EXPECT_EQ(report.lines[5], std::string(53, ' ') + "0.800000000000000E-03 A/V^2");
    for (const std::string& line : report.lines) {
        EXPECT_LE(line.size(), report_width) << line;
    }
}

}  // namespace
}  // namespace mosfet::words
