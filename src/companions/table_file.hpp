#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/system.hpp"

// The table file, read once from its first line to its last. Only a file on a disk is read: a
// device might never end. A failure throws a companions::Failure naming the file, and the line
// where there is one.

namespace mosfet::companions {

class TableFile {
  public:
    // A line longer than this cannot belong to a table that fits a worksheet (16384 cells of at
    // most 32 bytes); longer ones are refused before they take the memory.
    static constexpr std::size_t max_line_bytes = std::size_t{1} << 19;

    // Opens the file; fails when it cannot be opened or is not a file on a disk.
    TableFile(files::FileCalls& files, files::CompanionCalls& companion, std::string path);
    ~TableFile();
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    const std::string& path() const { return path_; }
    std::uint64_t size() const { return size_; }
    std::int64_t modified() const { return modified_; }  // POSIX seconds

    // The next line into `line`, without its line break (LF, or CR LF); false at the end of the
    // file. The text stays valid until the next call. A last line without its line break, or a
    // line longer than max_line_bytes, fails.
    bool next(std::string_view& line);

    // The number of the line last handed out, from 1.
    std::int64_t line_number() const { return line_number_; }

    // The bytes read so far.
    std::uint64_t bytes_read() const { return bytes_read_; }

    // Counts the lines still to come, without keeping them, and returns the number of the last.
    std::int64_t count_to_end();

  private:
    bool refill();

    files::FileCalls& files_;
    std::string path_;
    files::Handle handle_ = -1;
    std::uint64_t size_ = 0;
    std::int64_t modified_ = 0;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;  // the first byte not yet handed out
    std::size_t end_ = 0;    // the end of the bytes read
    std::int64_t line_number_ = 0;
    std::uint64_t bytes_read_ = 0;
};

}  // namespace mosfet::companions
