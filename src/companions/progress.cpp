#include "companions/progress.hpp"

#include <algorithm>

namespace mosfet::companions {

Progress::Progress(files::StandardStreams& streams, files::Clock& clock, std::uint64_t total_bytes)
    : streams_(streams),
      clock_(clock),
      total_(total_bytes),
      watched_(streams.standard_error_is_terminal()),
      start_ms_(watched_ ? clock.steady_milliseconds() : 0) {}

Progress::~Progress() {
    if (shown_size_ > 0) {
        // Blanks over the text, and the cursor back where it was.
        std::string blank(shown_size_ + 2, ' ');
        blank.front() = '\r';
        blank.back() = '\r';
        static_cast<void>(streams_.write_standard_error(blank));
    }
}

void Progress::writing(std::int64_t rows, words::Output output) {
    // Shown at once, however recent the last row count: the library works on without telling.
    if (watched_ && clock_.steady_milliseconds() - start_ms_ >= delay_ms) {
        show(words::writing_text(rows, output));
    }
}

void Progress::update(std::int64_t rows, std::uint64_t bytes_read) {
    const std::int64_t now = clock_.steady_milliseconds();
    if (now - start_ms_ < delay_ms || (shown_size_ > 0 && now - shown_at_ms_ < interval_ms)) {
        return;
    }
    shown_at_ms_ = now;
    show(words::progress_text(rows, bytes_read, total_));
}

void Progress::show(const std::string& text) {
    std::string line(1, '\r');
    line.append(text);
    // A shorter text than the last one blanks out the rest of it.
    if (text.size() < shown_size_) {
        line.append(shown_size_ - text.size(), ' ');
    }
    // Progress is a courtesy: a standard error that fails to take it changes nothing.
    static_cast<void>(streams_.write_standard_error(line));
    shown_size_ = std::max(shown_size_, text.size());
}

}  // namespace mosfet::companions
