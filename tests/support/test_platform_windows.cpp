// The platform's pieces of the file layer's tests, on Windows: the process's standard handles,
// and an exclusive open of every file in the working folder (it fails on a file that a handle
// still holds; the process's handle count is no help, Wine does not keep one).

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <filesystem>

#include "support/files_fixture.hpp"

namespace mosfet::files {
namespace {

DWORD standard_handle(StandardStream stream) {
    return stream == StandardStream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
}

}  // namespace

Redirect::Redirect(StandardStream stream, const char* path)
    : stream_(stream),
      saved_(reinterpret_cast<std::intptr_t>(::GetStdHandle(standard_handle(stream)))) {
    std::fflush(nullptr);
    const HANDLE target = ::CreateFileW(std::filesystem::path(path).c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(target, INVALID_HANDLE_VALUE) << path;
    EXPECT_TRUE(::SetStdHandle(standard_handle(stream_), target));
}

Redirect::~Redirect() {
    std::fflush(nullptr);
    const HANDLE target = ::GetStdHandle(standard_handle(stream_));
    ::SetStdHandle(standard_handle(stream_), reinterpret_cast<HANDLE>(saved_));
    ::CloseHandle(target);
}

OpenHandles::OpenHandles() = default;

std::string OpenHandles::leaked() const {
    std::string held;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::current_path())) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const HANDLE handle = ::CreateFileW(entry.path().c_str(), GENERIC_READ, 0, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle);
        } else if (::GetLastError() == ERROR_SHARING_VIOLATION) {
            held += entry.path().filename().string() + " ";
        }
    }
    return held;
}

}  // namespace mosfet::files
