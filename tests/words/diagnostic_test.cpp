/*
 * Tests the three-line run-time error text: a fixed header, the failure's message, and the
 * statement with its unit. The first two lines end in CR LF and the third in a bare LF. A refusal
 * from the table guard is worded the same way as a file failure. DiagnosticText gathers the text
 * in a fixed buffer.
 */
#include "words/diagnostic.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mosfet::words {
namespace {

using files::FailureKind;
using files::Operation;

TEST(Diagnostic, IsThreeLinesWithABareLineFeedLast) {
    const files::Failure failure{{Operation::read, 11}, FailureKind::read_past_end, 0};
    EXPECT_EQ(diagnostic(failure).text(),
              "? Run-Time Error:\r\n"
              "? Attempt to read past end of file\r\n"
              "? READ(UNIT=11,...\n");
}

TEST(Diagnostic, NamesEveryStatementAndChannel) {
    struct Case {
        files::Statement statement;
        const char* third_line;
    };
    // The unit is printed as a signed decimal, down to INT32_MIN. An absent unit prints as "*".
    const Case cases[] = {
        {{Operation::inquire, 11}, "? INQUIRE(UNIT=11,...\n"},
        {{Operation::open, 10}, "? OPEN(UNIT=10,...\n"},
        {{Operation::write, 12}, "? WRITE(UNIT=12,...\n"},
        {{Operation::close, -7}, "? CLOSE(UNIT=-7,...\n"},
        {{Operation::close, -2147483647 - 1}, "? CLOSE(UNIT=-2147483648,...\n"},
        {{Operation::write, std::nullopt}, "? WRITE(UNIT=*,...\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.third_line);
        const std::string text(
            diagnostic(files::Failure{c.statement, FailureKind::bad_file_specification, 0}).text());
        EXPECT_EQ(text,
                  std::string("? Run-Time Error:\r\n? Bad file specification\r\n") + c.third_line);
    }
}

TEST(Diagnostic, WordsEveryKindOfFailure) {
    const struct {
        FailureKind kind;
        const char* message;
    } cases[] = {
        {FailureKind::read_past_end, "Attempt to read past end of file"},
        {FailureKind::illegal_character, "Illegal character in numeric input"},
        {FailureKind::integer_overflow, "Integer overflow in numeric input"},
        {FailureKind::no_memory, "Buffer allocation failed"},
        {FailureKind::bad_file_specification, "Bad file specification"},
        {FailureKind::channel_not_open, "Unit not connected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(failure_message({{Operation::read, 11}, c.kind, 0}), c.message);
    }
}

// The refusal's cause and consequence make up the message line; the statement line is the OPEN
// that the refusal prevents.
TEST(Diagnostic, ARefusedSweepFailsTheStatementWithTheGuardsWords) {
    const table::SweepRefusal refusal{table::RefusalCause::large_table,
                                      table::RefusalConsequence::too_many_numbers};
    EXPECT_EQ(diagnostic(refusal, {Operation::open, 10}).text(),
              "? Run-Time Error:\r\n"
              "? NVGate or VDmax / VDDelta is too large: the table would hold more than "
              "1000000000 numbers\r\n"
              "? OPEN(UNIT=10,...\n");
}

// 2000 characters appended after "? " are cut to 1024 in total. The start is kept and the excess
// is dropped.
TEST(DiagnosticText, AppendsWithoutTakingMemoryAndCutsWhatDoesNotFit) {
    DiagnosticText text;
    text.append("? ");
    text.append(std::string(2000, 'x'));
    EXPECT_EQ(text.text().size(), 1024U);
    EXPECT_EQ(text.text().substr(0, 3), "? x");
}

}  // namespace
}  // namespace mosfet::words
