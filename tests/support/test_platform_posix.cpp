// The platform's pieces of the file layer's tests, on POSIX: descriptors 1 and 2, and the
// count of /proc/self/fd.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iterator>

#include "support/files_fixture.hpp"

namespace mosfet::files {
namespace {

int descriptor(StandardStream stream) {
    return stream == StandardStream::output ? STDOUT_FILENO : STDERR_FILENO;
}

std::size_t open_descriptor_count() {
    namespace fs = std::filesystem;
    // The listing opens a descriptor of its own and counts it too, but it does so both before and
    // after, so the two counts still compare.
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

}  // namespace

Redirect::Redirect(StandardStream stream, const char* path)
    : stream_(stream), saved_(::dup(descriptor(stream))) {
    // Buffered C output is flushed first, so it reaches its old target and not the file.
    std::fflush(nullptr);
    const int target = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    EXPECT_GE(target, 0) << path;
    // Once dup2 has put the file on the standard descriptor, the opened copy is closed, so it is
    // not left behind as an extra descriptor.
    EXPECT_GE(::dup2(target, descriptor(stream_)), 0);
    ::close(target);
}

Redirect::~Redirect() {
    // Flushed before restoring, so output written during the redirect lands in the file.
    std::fflush(nullptr);
    ::dup2(static_cast<int>(saved_), descriptor(stream_));
    ::close(static_cast<int>(saved_));
}

OpenHandles::OpenHandles() : count_(open_descriptor_count()) {}

std::string OpenHandles::leaked() const {
    const std::size_t now = open_descriptor_count();
    return now == count_
               ? ""
               : std::to_string(count_) + " descriptors before, " + std::to_string(now) + " now";
}

}  // namespace mosfet::files
