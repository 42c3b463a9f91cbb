/*
 * Reads the curve table from disk in two passes through the given SystemCalls. measure_table
 * streams the file in 64 KiB chunks, counting line breaks and the header's commas and keeping
 * nothing. TableLines then hands out one line at a time from a buffer one byte longer than the
 * longest allowed line. Both open through open_table, which accepts only a disk file, and every
 * system failure throws a SheetFailure worded by about_file or about_line.
 */
#include "sheet/table_file.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "sheet/sheet_failure.hpp"
#include "sheet/words.hpp"

namespace mosfet::sheet {
namespace {

// 64 KiB per read; refill also caps each read at this, well below the TableLines buffer of 512 KiB
// plus one.
constexpr std::size_t chunk_size = std::size_t{1} << 16;

// The hint to run mosfet-vi is added only when the error means the path names nothing.
[[noreturn]] void fail_on_system(std::string_view path, std::string_view doing,
                                 files::SystemError error) {
    std::string what = std::string(doing) + ": " + files::system_error_text(error);
    if (files::names_nothing(error)) {
        what += " (mosfet-vi writes the table: run it first)";
    }
    throw SheetFailure{about_file(path, what)};
}

// Opens a disk file for reading, or fails.
files::Handle open_table(files::SystemCalls& system, const std::string& path) {
    const files::Opened opened = system.open_for_reading(path);
    if (opened.error != 0) {
        fail_on_system(path, "cannot be opened", opened.error);
    }
    const files::Kind kind = system.file_kind(opened.handle);
    // No HandleCloser guards the handle yet, so it is closed here by hand before throwing; the
    // close's own result is ignored so that the first failure is the one reported.
    if (kind.error != 0 || !kind.disk_file) {
        static_cast<void>(system.close(opened.handle));
        if (kind.error != 0) {
            fail_on_system(path, "cannot be read", kind.error);
        }
        throw SheetFailure{about_file(path, "is not a file (a curve table is a file on a disk)")};
    }
    return opened.handle;
}

// Closes the handle when the scope ends, however it ends.
class HandleCloser {
  public:
    HandleCloser(files::SystemCalls& system, files::Handle handle)
        : system_(system), handle_(handle) {}
    // The close result is dropped because a destructor must not throw.
    ~HandleCloser() { static_cast<void>(system_.close(handle_)); }
    HandleCloser(const HandleCloser&) = delete;
    HandleCloser& operator=(const HandleCloser&) = delete;

  private:
    files::SystemCalls& system_;
    files::Handle handle_;
};

}  // namespace

std::string about_file(std::string_view path, std::string_view what) {
    return std::string(path) + ": " + std::string(what);
}

std::string about_line(std::string_view path, std::int64_t line, std::string_view what) {
    return std::string(path) + ", line " + count_text(line) + ": " + std::string(what);
}

TableShape measure_table(files::SystemCalls& system, const std::string& path) {
    const files::Handle handle = open_table(system, path);
    // Declared right after opening, so that every throw below still closes the handle.
    const HandleCloser closer(system, handle);
    TableShape shape;
    const files::Timestamp modified = system.modification_time(handle);
    if (modified.error != 0) {
        fail_on_system(path, "cannot be read", modified.error);
    }
    shape.modified = modified.seconds;

    std::vector<char> chunk(chunk_size);
    bool in_header = true;
    bool line_open = false;  // bytes seen after the last line break
    std::int64_t header_commas = 0;
    for (;;) {
        const files::Transfer got = system.read_some(handle, chunk.data(), chunk.size());
        if (got.error != 0) {
            fail_on_system(path, "cannot be read", got.error);
        }
        if (got.done == 0) {
            break;
        }
        // got.done is positive here, so end - 1 is a byte just read.
        const auto end = chunk.begin() + static_cast<std::ptrdiff_t>(got.done);
        // The header may span chunks: commas are counted until a chunk holds its line break, and
        // commas after that break in the same chunk are not counted.
        if (in_header) {
            const auto header_end = std::find(chunk.begin(), end, '\n');
            header_commas += std::count(chunk.begin(), header_end, ',');
            in_header = header_end == end;
        }
        shape.lines += std::count(chunk.begin(), end, '\n');
        // Only the final chunk's last byte decides this: a file ending without a line break gets
        // one more line below.
        line_open = *(end - 1) != '\n';
    }
    shape.lines += line_open ? 1 : 0;
    // An empty file has no lines and no columns; otherwise "VD V,Bound, 2.0 V" has 2 commas, so 3
    // columns.
    shape.columns = shape.lines > 0 ? header_commas + 1 : 0;
    return shape;
}

// open_table receives path_, not the moved-from path, which works because path_ is declared before
// handle_; the extra byte lets a line of exactly max_table_line_bytes still end with its line
// break inside the buffer.
TableLines::TableLines(files::SystemCalls& system, std::string path)
    : system_(system),
      path_(std::move(path)),
      handle_(open_table(system, path_)),
      buffer_(max_table_line_bytes + 1) {}

TableLines::~TableLines() {
    static_cast<void>(system_.close(handle_));
}

// Looks for a line break in the unread bytes, and when there is none refills and looks again.
// "1.0,,2.5\r\n" comes out as "1.0,,2.5". The view points into buffer_, which the next refill
// moves, so it lasts only until the next call.
bool TableLines::next(std::string_view& line) {
    for (;;) {
        const auto first = buffer_.begin() + static_cast<std::ptrdiff_t>(begin_);
        const auto last = buffer_.begin() + static_cast<std::ptrdiff_t>(end_);
        const auto line_break = std::find(first, last, '\n');
        if (line_break != last) {
            std::size_t size = static_cast<std::size_t>(line_break - first);
            const char* text = buffer_.data() + begin_;
            begin_ += size + 1;
            if (size > 0 && text[size - 1] == '\r') {
                --size;
            }
            ++line_number_;
            line = std::string_view(text, size);
            return true;
        }
        if (!refill()) {
            // End of file with nothing left is the normal end; leftover bytes are a last line with
            // no line break.
            if (begin_ == end_) {
                return false;
            }
            throw SheetFailure{about_line(path_, line_number_ + 1,
                                          "ends without a line break: the table is cut short")};
        }
    }
}

// Moves the unread bytes to the front and reads more behind them; false at the end of the file.
bool TableLines::refill() {
    // Moving the unread tail to the front frees the space already handed out; this is what
    // invalidates the previous line's view.
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    // A full buffer with no line break in it means the pending line already exceeds the limit.
    if (end_ == buffer_.size()) {
        throw SheetFailure{about_line(
            path_, line_number_ + 1,
            "is longer than any line of a table that fits a worksheet (" +
                count_text(static_cast<std::int64_t>(max_table_line_bytes)) + " bytes)")};
    }
    // Reads only into the free room, at most one chunk.
    const files::Transfer got = system_.read_some(handle_, buffer_.data() + end_,
                                                  std::min(chunk_size, buffer_.size() - end_));
    if (got.error != 0) {
        fail_on_system(path_, "cannot be read", got.error);
    }
    end_ += got.done;
    return got.done > 0;
}

}  // namespace mosfet::sheet
