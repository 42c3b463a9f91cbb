#pragma once

// A test implementation of the file calls: the platform's own calls, except that
// the nth write or close of one file, and every one after it, fails with a chosen error. It
// gives the faults that no test machine gives on demand (a failing close, an I/O error on a
// write); the tool itself always runs on the platform's calls.

#include <algorithm>
#include <string>
#include <vector>

#include "support/forwarding_system.hpp"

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
class FailingFiles final : public ForwardingFiles {
  public:
    explicit FailingFiles(InjectedFault fault) : fault_(std::move(fault)) {}

    Opened open_for_channel(const std::string& path, bool existing, Direction direction) override {
        const Opened opened = real().open_for_channel(path, existing, direction);
        if (opened.error == 0 && path == fault_.file) {
            faulty_handles_.push_back(opened.handle);
        }
        return opened;
    }
    Transfer write_all(Handle handle, const char* data, std::size_t size) override {
        if (const SystemError error = injected(FailingCall::write, handle); error != 0) {
            return {0, error};
        }
        return real().write_all(handle, data, size);
    }
    SystemError close(Handle handle) override {
        const SystemError injected_error = injected(FailingCall::close, handle);
        const SystemError error = real().close(handle);
        std::erase(faulty_handles_, handle);
        return injected_error != 0 ? injected_error : error;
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

    InjectedFault fault_;
    std::vector<Handle> faulty_handles_;  // the fault's file, open now
    int calls_ = 0;                       // calls of the fault's kind on its file so far
};

}  // namespace mosfet::files
