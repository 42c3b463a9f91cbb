#pragma once

// A test implementation of the file layer's system calls: the platform's own calls, except that
// the nth write or close of one file, and every one after it, fails with a chosen error. It
// gives the faults that no test machine gives on demand (a failing close, an I/O error on a
// write); the tool itself always runs on the platform's calls.

#include <algorithm>
#include <string>
#include <vector>

#include "files/system.hpp"

namespace mosfet::files {

enum class FailingCall { write, close };

struct InjectedFault {
    FailingCall call = FailingCall::write;
    std::string file;  // the name as the file layer opens it, for example "ReadMe2Use.txt"
    int nth = 1;       // the first failing call, counting the calls of that kind on the file from 1
    SystemError error = 0;
};

// {write, "MOSFET_transistor_vi.csv", 2, EIO}: the table's first 8192 bytes reach the file, the
// next write moves no byte and fails. {close, "ReadMe2Use.txt", 1, EIO}: the notes are complete
// and the handle is released, then the close reports the error (as Linux does).
class FailingSystem final : public SystemCalls {
  public:
    explicit FailingSystem(InjectedFault fault) : fault_(std::move(fault)) {}

    void prepare_process() override { real_.prepare_process(); }
    bool probe_for_reading(const std::string& path) override {
        return real_.probe_for_reading(path);
    }
    Opened open_for_channel(const std::string& path, bool existing, Direction direction) override {
        const Opened opened = real_.open_for_channel(path, existing, direction);
        if (opened.error == 0 && path == fault_.file) {
            faulty_handles_.push_back(opened.handle);
        }
        return opened;
    }
    Kind file_kind(Handle handle) override { return real_.file_kind(handle); }
    Transfer write_all(Handle handle, const char* data, std::size_t size) override {
        if (const SystemError error = injected(FailingCall::write, handle); error != 0) {
            return {0, error};
        }
        return real_.write_all(handle, data, size);
    }
    Transfer read_some(Handle handle, char* buffer, std::size_t capacity) override {
        return real_.read_some(handle, buffer, capacity);
    }
    SystemError cut_at_position(Handle handle) override { return real_.cut_at_position(handle); }
    SystemError close(Handle handle) override {
        const SystemError injected_error = injected(FailingCall::close, handle);
        const SystemError error = real_.close(handle);
        std::erase(faulty_handles_, handle);
        return injected_error != 0 ? injected_error : error;
    }
    Transfer write_standard_output(std::string_view text) override {
        return real_.write_standard_output(text);
    }
    Transfer write_standard_error(std::string_view text) override {
        return real_.write_standard_error(text);
    }

  private:
    // The error this call gets, or 0 when it goes to the system.
    SystemError injected(FailingCall call, Handle handle) {
        if (call != fault_.call || std::find(faulty_handles_.begin(), faulty_handles_.end(),
                                             handle) == faulty_handles_.end()) {
            return 0;
        }
        ++calls_;
        return calls_ >= fault_.nth ? fault_.error : 0;
    }

    SystemCalls& real_ = platform_system();
    InjectedFault fault_;
    std::vector<Handle> faulty_handles_;  // the fault's file, open now
    int calls_ = 0;                       // calls of the fault's kind on its file so far
};

}  // namespace mosfet::files
