#pragma once

#include <cstdint>
#include <string>

#include "files/system.hpp"

// Progress on standard error, for a person watching a terminal: nothing for the first second
// (a small table is done by then), then the rows done and the percent, rewritten in place, and
// erased at the end. Never shown when standard error is a file or a pipe.

namespace mosfet::sheet {

// The line shown, without the carriage return that puts it in place:
//   (412000, 775001) -> "412000 of 775001 rows (53%)";  (0, 0) -> "0 of 0 rows (100%)"
std::string progress_text(std::int64_t done, std::int64_t total);

class Progress {
  public:
    static constexpr std::int64_t delay_ms = 1000;
    static constexpr std::int64_t interval_ms = 200;

    Progress(files::SystemCalls& system, std::int64_t total_rows);
    // Erases what is shown.
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Cheap enough for every row: the clock is read once in 1024 rows.
    void rows_done(std::int64_t done) {
        if ((done & 1023) == 0 && watched_) {
            update(progress_text(done, total_));
        }
    }

    // After the last row, while the library compresses the workbook.
    void writing_workbook();

  private:
    void update(const std::string& text);
    void show(const std::string& text);

    files::SystemCalls& system_;
    std::int64_t total_;
    bool watched_;
    std::int64_t start_ms_;
    std::int64_t shown_at_ms_ = 0;
    std::size_t shown_size_ = 0;  // 0: nothing on the screen
};

}  // namespace mosfet::sheet
