#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "files/system.hpp"

// File calls over one file held in memory: every name opens it, reads take it in order, and
// everything written anywhere is dropped; and standard streams that drop everything. For the
// readers' tests, which need the channels' reading without a disk.

namespace mosfet::files {

class MemoryFiles : public FileCalls {
  public:
    explicit MemoryFiles(std::string bytes) : bytes_(std::move(bytes)) {}

    bool probe_for_reading(const std::string&) override { return true; }
    Opened open_for_channel(const std::string&, bool, Direction) override {
        taken_ = 0;
        return {3, 0};
    }
    Kind file_kind(Handle) override { return {true, 0}; }
    Transfer write_all(Handle, const char*, std::size_t size) override { return {size, 0}; }
    Transfer read_some(Handle, char* buffer, std::size_t capacity) override {
        const std::size_t count = std::min(capacity, bytes_.size() - taken_);
        std::memcpy(buffer, bytes_.data() + taken_, count);
        taken_ += count;
        return {count, 0};
    }
    SystemError cut_at_position(Handle) override { return 0; }
    SystemError close(Handle) override { return 0; }

  private:
    std::string bytes_;
    std::size_t taken_ = 0;
};

class SilentStreams : public StandardStreams {
  public:
    Transfer write_standard_output(std::string_view text) override { return {text.size(), 0}; }
    Transfer write_standard_error(std::string_view text) override { return {text.size(), 0}; }
    bool standard_error_is_terminal() override { return false; }
};

}  // namespace mosfet::files
