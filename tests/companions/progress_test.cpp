/*
 * Tests the progress line that a run shows on standard error: its text, and when Progress writes
 * it. Watched stands in for the streams and the clock, and the tests move its clock and read back
 * what went to standard error. The line appears only on a terminal and only after a second has
 * passed. The clock is read once in 1024 rows and the line is written at most once in 200 ms, each
 * time after a carriage return. The destructor blanks out the last line it showed.
 */
#include "companions/progress.hpp"

#include <gtest/gtest.h>

#include <string>

#include "words/companion_words.hpp"

namespace mosfet::companions {
namespace {

// A terminal (or not) on standard error, whose clock the test moves and whose text it keeps.
class Watched final : public files::StandardStreams, public files::Clock {
  public:
    explicit Watched(bool terminal) : terminal_(terminal) {}

    bool standard_error_is_terminal() override { return terminal_; }
    std::int64_t steady_milliseconds() override { return now_ms; }
    files::Transfer write_standard_output(std::string_view text) override {
        // Standard output is counted as fully written and then dropped, since only standard error
        // is checked.
        return {text.size(), 0};
    }
    files::Transfer write_standard_error(std::string_view text) override {
        err.append(text);
        return {text.size(), 0};
    }

    // The clock starts at 5000 rather than 0, so the first-second rule has to count from the
    // moment Progress is built.
    std::int64_t now_ms = 5000;
    std::string err;

  private:
    bool terminal_;
};

TEST(ProgressText, RowsDoneAndThePartOfTheTableRead) {
    EXPECT_EQ(words::progress_text(412000, 53, 100), "412000 rows (53%)");
    EXPECT_EQ(words::progress_text(0, 0, 5710), "0 rows (0%)");
    EXPECT_EQ(words::progress_text(76, 5710, 5710), "76 rows (100%)");
    // A table with nothing to read is shown as fully read, at 100%.
    EXPECT_EQ(words::progress_text(0, 0, 0), "0 rows (100%)");
    EXPECT_EQ(words::writing_text(4096, words::Output::workbook),
              "4096 rows (100%), writing the workbook");
    EXPECT_EQ(words::writing_text(7, words::Output::pictures),
              "7 rows (100%), writing the pictures");
}

TEST(Progress, NothingOnStandardErrorThatIsNotATerminal) {
    Watched system(false);
    {
        Progress progress(system, system, 4096);
        system.now_ms += 60'000;
        progress.rows_done(1024, 1024);
        progress.writing(1024, words::Output::workbook);
    }
    EXPECT_EQ(system.err, "");
}

TEST(Progress, AfterASecondInPlaceThenErased) {
    Watched system(true);
    {
        Progress progress(system, system, 4096);
        system.now_ms += 999;
        progress.rows_done(1024, 1024);
        EXPECT_EQ(system.err, "") << "nothing within the first second";

        system.now_ms += 1;
        progress.rows_done(1025, 1025);
        EXPECT_EQ(system.err, "") << "the clock is read once in 1024 rows";
        progress.rows_done(2048, 2048);
        EXPECT_EQ(system.err, "\r2048 rows (50%)");

        // 199 ms after the last write is one short of the 200 ms gap, so the 3072 rows wait until
        // the clock moves one more millisecond.
        system.now_ms += 199;
        progress.rows_done(3072, 3072);
        EXPECT_EQ(system.err, "\r2048 rows (50%)") << "at most five times a second";

        system.now_ms += 1;
        progress.rows_done(3072, 3072);
        EXPECT_EQ(system.err, "\r2048 rows (50%)\r3072 rows (75%)");
        system.err.clear();

        progress.writing(4096, words::Output::workbook);
        EXPECT_EQ(system.err, "\r4096 rows (100%), writing the workbook");
        system.err.clear();
    }
    // The last line shown, 38 characters, is overwritten by as many blanks between two carriage
    // returns.
    const std::string width(std::string("4096 rows (100%), writing the workbook").size(), ' ');
    EXPECT_EQ(system.err, "\r" + width + "\r") << "erased, the cursor where it was";
}

// All 5710 of the table are read at once, and writing begins 300 ms later, so the first second
// never passes: nothing is shown, and nothing needs erasing.
TEST(Progress, AShortTableIsDoneBeforeAnythingShows) {
    Watched system(true);
    {
        Progress progress(system, system, 5710);
        progress.rows_done(76, 5710);
        system.now_ms += 300;
        progress.writing(76, words::Output::workbook);
    }
    EXPECT_EQ(system.err, "");
}

}  // namespace
}  // namespace mosfet::companions
