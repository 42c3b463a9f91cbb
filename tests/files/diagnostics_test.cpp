/*
 * Checks the three lines that diagnostic_text builds from a RunFailure: heading and message each
 * end in CR LF, and the statement with its unit ends in a bare line feed.
 */
#include "files/diagnostics.hpp"

#include <gtest/gtest.h>

namespace mosfet::files {
namespace {

TEST(DiagnosticText, IsThreeLinesWithABareLineFeedLast) {
    const RunFailure failure{Statement::read, 11, Heading::run_time_error,
                             std::string(read_past_end_message)};
    EXPECT_EQ(diagnostic_text(failure),
              "? Run-Time Error:\r\n"
              "? Attempt to read past end of file\r\n"
              "? READ(UNIT=11,...\n");
}

TEST(DiagnosticText, NamesEveryStatementAndChannel) {
    struct Case {
        Statement statement;
        std::optional<std::int32_t> channel;
        const char* third_line;
    };
    // A missing channel prints as an asterisk, and a negative one keeps its sign.
    const Case cases[] = {
        {Statement::inquire, 11, "? INQUIRE(UNIT=11,...\n"},
        {Statement::open, 10, "? OPEN(UNIT=10,...\n"},
        {Statement::write, 12, "? WRITE(UNIT=12,...\n"},
        {Statement::close, -7, "? CLOSE(UNIT=-7,...\n"},
        {Statement::write, std::nullopt, "? WRITE(UNIT=*,...\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.third_line);
        const std::string text =
            diagnostic_text(RunFailure{c.statement, c.channel, Heading::system_error, "x"});
        // Heading and message are the same in every case, so only the third line varies.
        EXPECT_EQ(text, std::string("? System Error:\r\n? x\r\n") + c.third_line);
    }
}

}  // namespace
}  // namespace mosfet::files
