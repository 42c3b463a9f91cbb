// The Win32 system calls' errors in words: the diagnostic's texts for GetLastError() values.

#include "files/windows_api.hpp"

#include <string>

#include "files/system.hpp"

namespace mosfet::files {
namespace {

// The system's message for the error in one language (0: the system's choice), as UTF-8 on one
// line; empty when the system has none in that language.
std::string system_message(SystemError error, DWORD language) {
    constexpr DWORD flags =
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    wchar_t* wide = nullptr;
    const DWORD length = ::FormatMessageW(flags, nullptr, error, language,
                                          reinterpret_cast<wchar_t*>(&wide), 0, nullptr);
    if (length == 0 || wide == nullptr) {
        return {};
    }
    std::string text;
    try {
        text = utf8_from_utf16(wide, length);
    } catch (...) {
        ::LocalFree(wide);
        throw;
    }
    ::LocalFree(wide);
    // The message ends with a line break (and sometimes a blank before it); a long one may be
    // broken inside too. The diagnostic gives it on one line.
    std::string line;
    for (const char c : text) {
        const bool line_break = c == '\r' || c == '\n';
        if (!line_break) {
            line.push_back(c);
        } else if (!line.empty() && line.back() != ' ') {
            line.push_back(' ');
        }
    }
    const std::size_t end = line.find_last_not_of(' ');
    line.erase(end == std::string::npos ? 0 : end + 1);
    return line;
}

}  // namespace

bool names_nothing(SystemError error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::string system_error_text(SystemError error) {
    switch (error) {
        case ERROR_ACCESS_DENIED:
            return "Access Denied.";
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return "There is not enough space on the disk.";
        default:
            break;
    }
    std::string text = system_message(error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    if (text.empty()) {
        text = system_message(error, 0);
    }
    if (text.empty()) {
        text = "Unknown error " + std::to_string(error);
    }
    return text;
}

}  // namespace mosfet::files
