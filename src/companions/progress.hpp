#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/system.hpp"
#include "words/companion_words.hpp"

// Progress on standard error, for a person watching a terminal: nothing for the first second
// (a small table is done by then), then the rows done and the part of the table read, rewritten
// in place, and erased at the end. Never shown when standard error is a file or a pipe.

namespace mosfet::companions {

class Progress {
  public:
    static constexpr std::int64_t delay_ms = 1000;
    static constexpr std::int64_t interval_ms = 200;

    // `total_bytes`: the size of the table, which the bytes read are a part of.
    Progress(files::StandardStreams& streams, files::Clock& clock, std::uint64_t total_bytes);
    // Erases what is shown.
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Cheap enough for every row: the clock is read once in 1024 rows.
    void rows_done(std::int64_t rows, std::uint64_t bytes_read) {
        if ((rows & 1023) == 0 && watched_) {
            update(rows, bytes_read);
        }
    }

    // After the last row, while a library writes the output (a workbook, pictures).
    void writing(std::int64_t rows, words::Output output);

  private:
    void update(std::int64_t rows, std::uint64_t bytes_read);
    void show(const std::string& text);

    files::StandardStreams& streams_;
    files::Clock& clock_;
    std::uint64_t total_;
    bool watched_;
    std::int64_t start_ms_;
    std::int64_t shown_at_ms_ = 0;
    std::size_t shown_size_ = 0;  // 0: nothing on the screen
};

}  // namespace mosfet::companions
