#pragma once

// The Win32 API as the file layer's Windows files use it: <windows.h> without its rarely used
// parts and without its min and max macros (which would take std::min and std::max), and the
// system's UTF-16 text as the UTF-8 of every name and message here.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>

#include "files/system.hpp"

namespace mosfet::files {

// The UTF-16 text as UTF-8; a lone surrogate, which no name holds, becomes U+FFFD. Empty for an
// empty text or one too long for the system's conversion. Throws std::bad_alloc.
std::string utf8_from_utf16(const wchar_t* text, std::size_t size);

SystemError last_windows_error();

inline HANDLE native(Handle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// The UTF-8 name as UTF-16. A name that is not UTF-8 is refused as the system refuses it
// (ERROR_NO_UNICODE_TRANSLATION); no memory for it is the system's ERROR_NOT_ENOUGH_MEMORY.
struct WideName {
    std::wstring name;
    SystemError error = 0;
};
WideName wide_name(const std::string& path);

// Opens or creates a file, shared with others for reading and writing.
Opened create_file(const std::string& path, DWORD access, DWORD disposition);

// All `size` bytes to the handle, going on after partial writes.
Transfer write_handle(HANDLE handle, const char* data, std::size_t size);

// The parts of the platform's calls, each in the file of its concern.
std::unique_ptr<FileCalls> windows_file_calls();
std::unique_ptr<StandardStreams> windows_streams();
std::unique_ptr<ConsoleWindow> windows_console_window();
std::unique_ptr<CompanionCalls> windows_companion();

}  // namespace mosfet::files
