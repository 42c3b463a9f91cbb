/*
 * Serves one byte string as the content of every file. Both opening calls accept any name, report
 * handle 3 with no error, and rewind the read position to the start, so each open reads the bytes
 * again from the beginning. read_some copies from that position and advances it. Writes of every
 * kind report all bytes done and keep nothing. The other calls report success, zero times, no
 * terminal and no console window.
 */
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "files/system.hpp"

// System calls over one file held in memory: every name opens it, reads take it in order, and
// everything written anywhere is dropped. For the readers' tests, which need the channels'
// reading without a disk.

namespace mosfet::files {

class MemorySystem : public SystemCalls {
  public:
    explicit MemorySystem(std::string bytes) : bytes_(std::move(bytes)) {}

    void prepare_process() override {}
    bool probe_for_reading(const std::string&) override { return true; }
    Opened open_for_channel(const std::string&, bool, Direction) override {
        taken_ = 0;
        return {3, 0};
    }
    Kind file_kind(Handle) override { return {true, 0}; }
    Transfer write_all(Handle, const char*, std::size_t size) override { return {size, 0}; }
    Transfer read_some(Handle, char* buffer, std::size_t capacity) override {
        // taken_ only grows by count, so the subtraction never goes below zero. With 10 bytes and
        // a capacity of 64, the first call gives 10 and every later call gives 0.
        const std::size_t count = std::min(capacity, bytes_.size() - taken_);
        std::memcpy(buffer, bytes_.data() + taken_, count);
        taken_ += count;
        return {count, 0};
    }
    SystemError cut_at_position(Handle) override { return 0; }
    SystemError close(Handle) override { return 0; }
    Transfer write_standard_output(std::string_view text) override { return {text.size(), 0}; }
    Transfer write_standard_error(std::string_view text) override { return {text.size(), 0}; }
    bool owns_console_window() override { return false; }
    void wait_for_enter() override {}
    Opened open_for_reading(const std::string&) override {
        taken_ = 0;
        return {3, 0};
    }
    Timestamp modification_time(Handle) override { return {0, 0}; }
    bool standard_error_is_terminal() override { return false; }
    FolderName temporary_folder() override { return {"/tmp", 0}; }
    SystemError remove_file(const std::string&) override { return 0; }
    SystemError rename_file(const std::string&, const std::string&) override { return 0; }
    std::int64_t steady_milliseconds() override { return 0; }
    void clear_library_error() override {}
    SystemError library_error() override { return 0; }

  private:
    std::string bytes_;
    // One position for every handle, since handles are not told apart; each open resets it.
    std::size_t taken_ = 0;
};

}  // namespace mosfet::files
