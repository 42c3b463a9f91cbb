/*
 * Tests the progress line that a Progress object writes on standard error, and the text that
 * progress_text formats for it. WatchedSystem stands between Progress and the system: each test
 * sets whether standard error is a terminal, moves the steady clock by hand and keeps everything
 * written. The cases fix when a line first appears: only on a terminal, not before a second has
 * passed, and with the clock read once in 1024 rows. They also fix how often the line is redrawn
 * and how the last line is erased when the Progress object is destroyed.
 */
#include "sheet/progress.hpp"

#include <gtest/gtest.h>

#include <string>

#include "files/forwarding_system.hpp"

namespace mosfet::sheet {
namespace {

// A terminal (or not) on standard error, whose clock the test moves and whose text it keeps.
class WatchedSystem final : public files::ForwardingSystem {
  public:
    explicit WatchedSystem(bool terminal) : terminal_(terminal) {}

    bool standard_error_is_terminal() override { return terminal_; }
    std::int64_t steady_milliseconds() override { return now_ms; }
    // Appends instead of replacing, so a test sees every redraw in order, and returns the text's
    // size as the Transfer's first member.
    files::Transfer write_standard_error(std::string_view text) override {
        err.append(text);
        return {text.size(), 0};
    }

    // The tests only ever add to this value, so each delay is counted from the value the clock had
    // when the Progress was made.
    std::int64_t now_ms = 5000;
    std::string err;

  private:
    bool terminal_;
};

TEST(ProgressText, RowsDoneOfAllAndThePercent) {
    // 412000 × 100 / 775001 is 53.16, shown as the whole number 53.
    EXPECT_EQ(progress_text(412000, 775001), "412000 of 775001 rows (53%)");
    EXPECT_EQ(progress_text(0, 76), "0 of 76 rows (0%)");
    EXPECT_EQ(progress_text(76, 76), "76 of 76 rows (100%)");
    // With no rows at all, the share is given as 100%.
    EXPECT_EQ(progress_text(0, 0), "0 of 0 rows (100%)");
}

TEST(Progress, NothingOnStandardErrorThatIsNotATerminal) {
    WatchedSystem system(false);
    {
        Progress progress(system, 4096);
        // A full minute passes, far beyond any delay a terminal would see, yet nothing is written.
        system.now_ms += 60'000;
        progress.rows_done(1024);
        progress.writing_workbook();
    }
    EXPECT_EQ(system.err, "");
}

TEST(Progress, AfterASecondInPlaceThenErased) {
    WatchedSystem system(true);
    {
        Progress progress(system, 4096);
        // 999 ms after the Progress was made, one short of a second.
        system.now_ms += 999;
        progress.rows_done(1024);
        EXPECT_EQ(system.err, "") << "nothing within the first second";

        system.now_ms += 1;
        progress.rows_done(1025);
        EXPECT_EQ(system.err, "") << "the clock is read once in 1024 rows";
        // 2048 is the next multiple of 1024, so the clock is read here, at 1000 ms, and the line
        // is drawn, led by a carriage return.
        progress.rows_done(2048);
        EXPECT_EQ(system.err, "\r2048 of 4096 rows (50%)");

        // 199 ms after the last draw, one short of the 200 ms between redraws.
        system.now_ms += 199;
        progress.rows_done(3072);
        EXPECT_EQ(system.err, "\r2048 of 4096 rows (50%)") << "at most five times a second";

        system.now_ms += 1;
        progress.rows_done(3072);
        EXPECT_EQ(system.err, "\r2048 of 4096 rows (50%)\r3072 of 4096 rows (75%)");
        system.err.clear();

        // No time has passed since the last draw, yet writing_workbook draws at once and counts
        // every row as done.
        progress.writing_workbook();
        EXPECT_EQ(system.err, "\r4096 of 4096 rows (100%), writing the workbook");
        system.err.clear();
    }
    // The erasure is a carriage return, blanks over the whole last line, then another carriage
    // return.
    const std::string width(std::string("4096 of 4096 rows (100%), writing the workbook").size(),
                            ' ');
    EXPECT_EQ(system.err, "\r" + width + "\r") << "erased, the cursor where it was";
}

TEST(Progress, AShortTableIsDoneBeforeAnythingShows) {
    WatchedSystem system(true);
    {
        // 76 rows are done without the clock being read, and after 300 ms the workbook step draws
        // nothing either, so there is nothing to erase.
        Progress progress(system, 76);
        progress.rows_done(76);
        system.now_ms += 300;
        progress.writing_workbook();
    }
    EXPECT_EQ(system.err, "");
}

}  // namespace
}  // namespace mosfet::sheet
