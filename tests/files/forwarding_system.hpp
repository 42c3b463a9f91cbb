/*
 * Implements every SystemCalls method by calling the same method, with the same arguments, on an
 * object that platform_system() returns when the instance is built, and returns its result
 * unchanged. Test doubles derive from it and override only the calls they mean to fail or record.
 * They reach the underlying object through real() for everything else, so a double that counts
 * writes still lets the writes happen. Each instance owns its own underlying object, so two
 * doubles share no state through it.
 */
#pragma once

// The platform's own system calls, every one passed on as it is: the base of the test
// implementations that fail or record a few of them.

#include <memory>

#include "files/system.hpp"

namespace mosfet::files {

class ForwardingSystem : public SystemCalls {
  public:
    void prepare_process() override { real().prepare_process(); }
    bool probe_for_reading(const std::string& path) override {
        return real().probe_for_reading(path);
    }
    Opened open_for_channel(const std::string& path, bool existing, Direction direction) override {
        return real().open_for_channel(path, existing, direction);
    }
    Kind file_kind(Handle handle) override { return real().file_kind(handle); }
    Transfer write_all(Handle handle, const char* data, std::size_t size) override {
        return real().write_all(handle, data, size);
    }
    Transfer read_some(Handle handle, char* buffer, std::size_t capacity) override {
        return real().read_some(handle, buffer, capacity);
    }
    SystemError cut_at_position(Handle handle) override { return real().cut_at_position(handle); }
    SystemError close(Handle handle) override { return real().close(handle); }
    Transfer write_standard_output(std::string_view text) override {
        return real().write_standard_output(text);
    }
    Transfer write_standard_error(std::string_view text) override {
        return real().write_standard_error(text);
    }
    bool owns_console_window() override { return real().owns_console_window(); }
    void wait_for_enter() override { real().wait_for_enter(); }

    Opened open_for_reading(const std::string& path) override {
        return real().open_for_reading(path);
    }
    Timestamp modification_time(Handle handle) override { return real().modification_time(handle); }
    bool standard_error_is_terminal() override { return real().standard_error_is_terminal(); }
    FolderName temporary_folder() override { return real().temporary_folder(); }
    SystemError remove_file(const std::string& path) override { return real().remove_file(path); }
    SystemError rename_file(const std::string& from, const std::string& to) override {
        return real().rename_file(from, to);
    }
    std::int64_t steady_milliseconds() override { return real().steady_milliseconds(); }
    void clear_library_error() override { real().clear_library_error(); }
    SystemError library_error() override { return real().library_error(); }

  protected:
    // Protected so that a derived override can still make the real call after recording, or before
    // changing what it returns.
    SystemCalls& real() { return *real_; }

  private:
    // Set by the default member initializer, so every constructor, derived ones included, gets a
    // fresh object, and the object is destroyed with the double.
    std::unique_ptr<SystemCalls> real_ = platform_system();
};

}  // namespace mosfet::files
