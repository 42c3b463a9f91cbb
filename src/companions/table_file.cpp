/*
 * Reads the table through one buffer of max_line_bytes + 1 bytes. next() hands out lines as views
 * into that buffer, and refill() shifts the unread tail to the front and reads up to 64 KiB behind
 * it. The constructor closes the handle on each of its failures, so afterwards the destructor
 * alone closes it.
 */
#include "companions/table_file.hpp"

#include <algorithm>
#include <cstring>

#include "companions/failure.hpp"

namespace mosfet::companions {
namespace {

constexpr std::size_t chunk_size = std::size_t{1} << 16;

[[noreturn]] void fail(FailureKind kind, const std::string& path, files::SystemError error = 0) {
    Failure failure{kind, path};
    failure.system_error = error;
    throw failure;
}

// Opens a disk file for reading, or fails.
files::Handle open_table(files::FileCalls& files, files::CompanionCalls& companion,
                         const std::string& path) {
    const files::Opened opened = companion.open_for_reading(path);
    if (opened.error != 0) {
        fail(FailureKind::table_cannot_open, path, opened.error);
    }
    const files::Kind kind = files.file_kind(opened.handle);
    // The handle is closed before either failure: the constructor never finishes, so no destructor
    // would close it.
    if (kind.error != 0 || !kind.disk_file) {
        static_cast<void>(files.close(opened.handle));
        if (kind.error != 0) {
            fail(FailureKind::table_cannot_read, path, kind.error);
        }
        fail(FailureKind::table_not_a_file, path);
    }
    return opened.handle;
}

}  // namespace

TableFile::TableFile(files::FileCalls& files, files::CompanionCalls& companion, std::string path)
    : files_(files), path_(std::move(path)), handle_(open_table(files, companion, path_)) {
    const files::FileStatus status = companion.file_status(handle_);
    if (status.error != 0) {
        static_cast<void>(files_.close(handle_));
        fail(FailureKind::table_cannot_read, path_, status.error);
    }
    size_ = status.size;
    modified_ = status.modified;
    try {
        // The extra byte lets a line of exactly max_line_bytes bytes fit together with its LF.
        buffer_.resize(max_line_bytes + 1);
    } catch (...) {
        static_cast<void>(files_.close(handle_));
        throw;
    }
}

TableFile::~TableFile() {
    static_cast<void>(files_.close(handle_));
}

bool TableFile::next(std::string_view& line) {
    for (;;) {
        const auto first = buffer_.begin() + static_cast<std::ptrdiff_t>(begin_);
        const auto last = buffer_.begin() + static_cast<std::ptrdiff_t>(end_);
        const auto line_break = std::find(first, last, '\n');
        if (line_break != last) {
            std::size_t size = static_cast<std::size_t>(line_break - first);
            const char* text = buffer_.data() + begin_;
            begin_ += size + 1;
            // A CR just before the LF is dropped, so CR LF and LF tables read alike; a CR anywhere
            // else stays in the line.
            if (size > 0 && text[size - 1] == '\r') {
                --size;
            }
            ++line_number_;
            line = std::string_view(text, size);
            return true;
        }
        if (!refill()) {
            // Bytes left over at the end of the file mean the last line had no line break.
            if (begin_ == end_) {
                return false;
            }
            Failure failure{FailureKind::line_cut, path_};
            failure.line = line_number_ + 1;
            throw failure;
        }
    }
}

std::int64_t TableFile::count_to_end() {
    std::string_view line;
    while (next(line)) {
    }
    return line_number_;
}

// Moves the unread bytes to the front and reads more behind them; false at the end of the file.
bool TableFile::refill() {
    // Moving the tail spoils the view last handed out, which is why it lasts only until the next
    // call.
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    // A full buffer with no LF in it holds too long a line: for example, 524289 bytes with no line
    // break.
    if (end_ == buffer_.size()) {
        Failure failure{FailureKind::line_too_long, path_};
        failure.line = line_number_ + 1;
        failure.limit = static_cast<std::int64_t>(max_line_bytes);
        throw failure;
    }
    const files::Transfer got = files_.read_some(handle_, buffer_.data() + end_,
                                                 std::min(chunk_size, buffer_.size() - end_));
    if (got.error != 0) {
        fail(FailureKind::table_cannot_read, path_, got.error);
    }
    end_ += got.done;
    bytes_read_ += got.done;
    return got.done > 0;
}

}  // namespace mosfet::companions
