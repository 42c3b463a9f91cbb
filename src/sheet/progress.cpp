#include "sheet/progress.hpp"

#include <algorithm>

#include "sheet/words.hpp"

namespace mosfet::sheet {

std::string progress_text(std::int64_t done, std::int64_t total) {
    const std::int64_t percent = total > 0 ? done * 100 / total : 100;
    return count_text(done) + " of " + count_text(total) + " rows (" + count_text(percent) + "%)";
}

Progress::Progress(files::SystemCalls& system, std::int64_t total_rows)
    : system_(system),
      total_(total_rows),
      watched_(system.standard_error_is_terminal()),
      start_ms_(watched_ ? system.steady_milliseconds() : 0) {}

Progress::~Progress() {
    if (shown_size_ > 0) {
        // Blanks over the text, and the cursor back where it was.
        std::string blank(shown_size_ + 2, ' ');
        blank.front() = '\r';
        blank.back() = '\r';
        static_cast<void>(system_.write_standard_error(blank));
    }
}

void Progress::writing_workbook() {
    // Shown at once, however recent the last row count: the library works on without telling.
    if (watched_ && system_.steady_milliseconds() - start_ms_ >= delay_ms) {
        show(progress_text(total_, total_) + ", writing the workbook");
    }
}

void Progress::update(const std::string& text) {
    const std::int64_t now = system_.steady_milliseconds();
    if (now - start_ms_ < delay_ms || (shown_size_ > 0 && now - shown_at_ms_ < interval_ms)) {
        return;
    }
    shown_at_ms_ = now;
    show(text);
}

void Progress::show(const std::string& text) {
    std::string line(1, '\r');
    line.append(text);
    // A shorter text than the last one blanks out the rest of it.
    if (text.size() < shown_size_) {
        line.append(shown_size_ - text.size(), ' ');
    }
    // Progress is a courtesy: a standard error that fails to take it changes nothing.
    static_cast<void>(system_.write_standard_error(line));
    shown_size_ = std::max(shown_size_, text.size());
}

}  // namespace mosfet::sheet
