#pragma once

// The platform's own file calls, every one passed on as it is: the base of the test
// implementations that fail or record a few of them.

#include "files/system.hpp"

namespace mosfet::files {

class ForwardingFiles : public FileCalls {
  public:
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

    StandardStreams& streams() { return platform_.streams(); }

  protected:
    FileCalls& real() { return platform_.files(); }

  private:
    Platform platform_;
};

}  // namespace mosfet::files
