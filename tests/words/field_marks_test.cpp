/*
 * Tests the words that explain how a parameter line was read. field_report returns the text that
 * was read, the value as a run shows it, and a mark for each reading that was probably not meant.
 * read_failure_words turns a failed read into a sentence naming the line, the parameter and the
 * cause. value_line mimics the reader: it reads the field from the start of the line, field_width
 * columns wide, as an integer or a general real according to the parameter's kind. The rules being
 * checked are these: the field is columns 1 to 25, digits without a point get 15 implied decimals,
 * blanks inside a number are skipped, and a comma ends the number.
 */
#include "words/field_marks.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace mosfet::words {
namespace {

using namespace parameters;

const ParameterDescription& VTransition = parameter_table[0];
const ParameterDescription& NVGate = parameter_table[4];

// The line as the reader hands it over, with its field read as the parameter's kind.
ValueLine value_line(const std::string& text, const ParameterDescription& parameter) {
    // The text is kept as the full line; the field that was read is filled in next.
    ValueLine line{text, {}};
    line.field = parameter.kind == FieldKind::integer
                     ? numbers::read_integer_field(text, 0, field_width)
                     : numbers::read_general_field(text, 0, field_width, real_digits);
    return line;
}

// A parameter line with `text` starting in column `column` (1-based), then the rest.
std::string line_with(const std::string& text, std::size_t column, const std::string& rest = "") {
    // Column 1 means no leading blanks; column 27, for example, gets 26 of them.
    return std::string(column - 1, ' ') + text + rest;
}

// `text` in columns 1 to 25, then the comment as the tool writes it.
std::string field_line(const std::string& text) {
    // The padding puts the comma in column 26, just past the field. Text of 25 characters or more
    // gets no padding.
    return text + std::string(text.size() < 25 ? 25 - text.size() : 0, ' ') + ",VTransition, Volts";
}

struct MarkCase {
    const char* name;
    std::string line;
    const ParameterDescription& parameter;
    std::string typed;
    std::string value_text;
    // An empty mark expects no marks at all, not one empty mark.
    std::string mark;  // the whole mark; empty: none
};

// Reading "0.7  2.00000000000000" skips the blanks, so the digits read 0.72. A blank field, a lone
// minus or a zero without a point reads as zero and gets no mark, because 15 implied decimals
// leave zero unchanged. Text that crosses column 25 is cut there: "1234.5" starting in column 23
// keeps only "123", with no point, so it reads as 0.123E-12.
TEST(FieldReport, MarksWhatWasMostLikelyNotMeant) {
    const MarkCase cases[] = {
        // As the tool writes it, and the usual ways of typing a value: nothing to mark.
        {"written by the tool", "     2.00000000000000    ,VTransition", VTransition,
         "2.00000000000000", "2.00000000000000", ""},
        {"exponent form ending in column 25", "    0.800000000000000E-03,K", VTransition,
         "0.800000000000000E-03", "0.800000000000000E-03", ""},
        {"typed with a point", field_line("2.5"), VTransition, "2.5", "2.50000000000000", ""},
        {"comma right after the value", "2.5,VTransition", VTransition, "2.5", "2.50000000000000",
         ""},
        {"zero without a point", field_line("0"), VTransition, "0", "0.000000000000000", ""},
        {"blank field", field_line(""), VTransition, "", "0.000000000000000", ""},
        {"a lone minus", field_line("-"), VTransition, "-", "0.000000000000000", ""},
        {"infinity", field_line("Inf"), VTransition, "Inf", "INF", ""},
        // Blanks between the characters of a number are skipped: a value typed in front of the
        // old one runs into it; blanks around the number are no mark.
        {"blanks inside", field_line("2 . 5"), VTransition, "2 . 5", "2.50000000000000",
         "\"2 . 5\" reads as 2.50000000000000: the blanks inside a number are skipped; if a "
         "new value was typed before the old one, delete the old one"},
        {"a new value before the old", field_line("0.7  2.00000000000000"), VTransition,
         "0.7  2.00000000000000", "0.720000000000000",
         "\"0.7  2.00000000000000\" reads as 0.720000000000000: the blanks inside a number are "
         "skipped; if a new value was typed before the old one, delete the old one"},
        {"a new maximum before the old", field_line("5.   20.0000000000000"), VTransition,
         "5.   20.0000000000000", "5.20000000000000",
         "\"5.   20.0000000000000\" reads as 5.20000000000000: the blanks inside a number are "
         "skipped; if a new value was typed before the old one, delete the old one"},
        {"a thousands gap", field_line("1 000."), VTransition, "1 000.", "1000.00000000000",
         "\"1 000.\" reads as 1000.00000000000: the blanks inside a number are skipped; if a "
         "new value was typed before the old one, delete the old one"},
        {"an integer with a gap", field_line("1 2"), NVGate, "1 2", "12",
         "\"1 2\" reads as 12: the blanks inside a number are skipped; if a new value was "
         "typed before the old one, delete the old one"},
        {"blanks around only", "   2.5        ,comment", VTransition, "2.5", "2.50000000000000",
         ""},
        {"blank field, comment after column 25", line_with("comment 2.0", 27), VTransition, "",
         "0.000000000000000", ""},

        // No decimal point: 15 implied decimals.
        {"integer digits", field_line("100"), VTransition, "100", "0.100000000000000E-12",
         "\"100\" reads as 0.100000000000000E-12: without a decimal point the digits have 15 "
         "implied decimals; type \"100.\" for 100.000000000000"},
        {"with an exponent", field_line("8E-4"), VTransition, "8E-4", "0.800000000000000E-18",
         "\"8E-4\" reads as 0.800000000000000E-18: without a decimal point the digits have 15 "
         "implied decimals; type \"8.E-4\" for 0.800000000000000E-03"},
        {"with a sign", field_line("-3"), VTransition, "-3", "-0.300000000000000E-14",
         "\"-3\" reads as -0.300000000000000E-14: without a decimal point the digits have 15 "
         "implied decimals; type \"-3.\" for -3.00000000000000"},

        // A decimal comma: the comma ends the number.
        {"decimal comma", field_line("2,5"), VTransition, "2", "0.200000000000000E-14",
         "\"2,5\" reads as 0.200000000000000E-14: a comma ends the number; type \"2.5\""},
        {"decimal comma after a point", field_line("1.5,25"), VTransition, "1.5",
         "1.50000000000000", "\"1.5,25\" reads as 1.50000000000000: a comma ends the number"},
        {"decimal comma in NVGate", field_line("6,5"), NVGate, "6", "6",
         "\"6,5\" reads as 6: a comma ends the number; NVGate is a whole number"},

        // Column 25 is the field's last.
        {"cut at column 25", line_with("3.75", 24, "  ,VGDelta"), VTransition, "3.",
         "3.00000000000000",
         "\"3.75\" is cut at column 25 and reads as 3.00000000000000: move it left, into "
         "columns 1 to 25"},
        {"cut before its point", line_with("1234.5", 23), VTransition, "123",
         "0.123000000000000E-12",
         "\"1234.5\" is cut at column 25 and reads as 0.123000000000000E-12: move it left, into "
         "columns 1 to 25"},
        {"NVGate cut", line_with("12345", 22), NVGate, "1234", "1234",
         "\"12345\" is cut at column 25 and reads as 1234: move it left, into columns 1 to 25"},
        {"starts after column 25", line_with("2.0", 27, " ,VTransition"), VTransition, "",
         "0.000000000000000",
         "\"2.0\" starts after column 25 and is not read: the field is blank and reads as "
         "0.000000000000000; move it into columns 1 to 25"},
        {"NVGate starts in column 26", line_with("6", 26), NVGate, "", "0",
         "\"6\" starts after column 25 and is not read: the field is blank and reads as 0; move "
         "it into columns 1 to 25"},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FieldReport report = field_report(value_line(c.line, c.parameter), c.parameter);
        EXPECT_EQ(report.typed, c.typed);
        EXPECT_EQ(report.value_text, c.value_text);
        const std::vector<std::string> expected =
            c.mark.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.mark};
        EXPECT_EQ(report.marks, expected);
    }
}

// A read on the parameter file's channel. The system error stays 0 except for system failures.
files::Failure read_failure(files::FailureKind kind, files::SystemError error = 0) {
    return {{files::Operation::read, parameter_file_channel}, kind, error};
}

TEST(ReadFailureWords, NameTheLineTheParameterAndTheReason) {
    struct Case {
        int line_number;
        std::string line;  // the line whose field failed; empty: a line that could not be read
        ReadFailureKind kind;
        files::Failure failure;
        std::string words;
    };
    const std::string end_of_file =
        "the file ends before this line's line break; it needs nine lines, each ended by a line "
        "break (line 9 may be empty)";
    const auto illegal = ReadFailureKind::illegal_character;
    const Case cases[] = {
        {6, field_line("6.0"), illegal, read_failure(files::FailureKind::illegal_character),
         "line 6, NVGate: \"6.0\": an integer takes no decimal point"},
        {6, field_line("-6.0"), illegal, read_failure(files::FailureKind::illegal_character),
         "line 6, NVGate: \"-6.0\": an integer takes no decimal point"},
        {6, field_line("6E0"), illegal, read_failure(files::FailureKind::illegal_character),
         "line 6, NVGate: \"6E0\": an integer takes no exponent"},
        {6, field_line("+6E0"), illegal, read_failure(files::FailureKind::illegal_character),
         "line 6, NVGate: \"+6E0\": an integer takes no exponent"},
        {6, field_line("six"), illegal, read_failure(files::FailureKind::illegal_character),
         "line 6, NVGate: \"six\": an integer takes only a sign and digits"},
        {2, field_line("2.0 V"), illegal, read_failure(files::FailureKind::illegal_character),
         "line 2, VTransition: \"2.0 V\": a number cannot hold \"V\""},
        {8, field_line("$20"), illegal, read_failure(files::FailureKind::illegal_character),
         "line 8, VDmax: \"$20\": a number cannot hold \"$\""},
        {2, std::string("\0 \0 \0.\0", 7), illegal,
         read_failure(files::FailureKind::illegal_character),
         "line 2 holds NUL bytes: the file was saved as UTF-16; save it as UTF-8 or ANSI"},
        {6, field_line("4294967302"), ReadFailureKind::integer_overflow,
         read_failure(files::FailureKind::integer_overflow),
         "line 6, NVGate: \"4294967302\": NVGate must lie within -2147483648 .. 2147483647"},
        {1, "", ReadFailureKind::end_of_file, read_failure(files::FailureKind::read_past_end),
         "line 1: " + end_of_file},
        {5, "", ReadFailureKind::end_of_file, read_failure(files::FailureKind::read_past_end),
         "line 5, VGDelta: " + end_of_file},
        {9, "", ReadFailureKind::end_of_file, read_failure(files::FailureKind::read_past_end),
         "line 9: " + end_of_file},
        {4, "", ReadFailureKind::line_too_long, read_failure(files::FailureKind::no_memory),
         "line 4, K_conductance_parameter: the line is longer than 16 MiB, or memory ran out"},
        {1, "", ReadFailureKind::read_error, read_failure(files::FailureKind::system_error, EISDIR),
         "line 1: the file cannot be read: " + files::system_error_text(EISDIR)},
        {0, "", ReadFailureKind::close, read_failure(files::FailureKind::system_error, EIO),
         "the file cannot be closed: " + files::system_error_text(EIO)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        std::optional<std::size_t> parameter;
        if (c.line_number >= 2 && c.line_number <= 8) {
            parameter = static_cast<std::size_t>(c.line_number - 2);
        }
        const ReadFailure failure{c.kind, c.line_number, parameter, 0, c.failure};
        if (c.line.empty()) {
            EXPECT_EQ(read_failure_words(failure, nullptr), c.words);
        } else {
            const ValueLine line = value_line(c.line, parameter_table.at(*parameter));
            EXPECT_EQ(read_failure_words(failure, &line), c.words);
        }
    }
}

}  // namespace
}  // namespace mosfet::words
