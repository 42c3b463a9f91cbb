#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/system.hpp"

// The table file, read through the system calls: first measured (lines, the header's columns,
// the modification time) without keeping anything, then read line by line. A failure throws a
// SheetFailure naming the file, and the line where there is one.

namespace mosfet::sheet {

struct TableShape {
    std::int64_t lines = 0;     // the header and the rows; a last line without its line
                                // break counts too
    std::int64_t columns = 0;   // the cells of the header line
    std::int64_t modified = 0;  // POSIX seconds
};

// Scans the whole file once. Only a disk file is read: a pipe could not be read a second time,
// a device might never end.
TableShape measure_table(files::SystemCalls& system, const std::string& path);

// Hands out the lines of the file in order, without their line break (LF, or CR LF). A line
// longer than max_table_line_bytes, or a last line without its line break, is a failure.
class TableLines {
  public:
    static constexpr std::size_t max_table_line_bytes = std::size_t{1} << 19;

    TableLines(files::SystemCalls& system, std::string path);
    ~TableLines();
    TableLines(const TableLines&) = delete;
    TableLines& operator=(const TableLines&) = delete;

    // The next line into `line`, false at the end of the file. The text stays valid until the
    // next call.
    bool next(std::string_view& line);

    // The number of the line last handed out, from 1.
    std::int64_t line_number() const { return line_number_; }

  private:
    bool refill();

    files::SystemCalls& system_;
    std::string path_;
    files::Handle handle_ = -1;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;  // the first byte not yet handed out
    std::size_t end_ = 0;    // the end of the bytes read
    std::int64_t line_number_ = 0;
};

// "<path>: <what>" and "<path>, line <n>: <what>", the forms of every message about the table.
std::string about_file(std::string_view path, std::string_view what);
std::string about_line(std::string_view path, std::int64_t line, std::string_view what);

}  // namespace mosfet::sheet
