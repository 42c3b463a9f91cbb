// The channels' system calls on Windows (Win32): handles, GetLastError() values. Names are UTF-8
// and reach the system as UTF-16; every transfer is binary.

#include "files/windows_api.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>
#include <optional>

#include "files/system.hpp"

namespace mosfet::files {
namespace {

// One WriteFile or ReadFile moves at most this much; its count is a DWORD.
constexpr std::size_t largest_transfer = std::size_t{1} << 30;

SystemError last_error() {
    return last_windows_error();
}

Handle portable(HANDLE handle) {
    return reinterpret_cast<Handle>(handle);
}

}  // namespace

SystemError last_windows_error() {
    return static_cast<SystemError>(::GetLastError());
}

WideName wide_name(const std::string& path) {
    if (path.size() > static_cast<std::size_t>(INT_MAX)) {
        return {{}, ERROR_FILENAME_EXCED_RANGE};
    }
    const int narrow_size = static_cast<int>(path.size());
    const int wide_size =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), narrow_size, nullptr, 0);
    if (wide_size <= 0 && narrow_size > 0) {
        return {{}, last_error()};
    }
    WideName result;
    try {
        result.name.resize(static_cast<std::size_t>(wide_size));
    } catch (const std::bad_alloc&) {
        return {{}, ERROR_NOT_ENOUGH_MEMORY};
    }
    if (::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), narrow_size,
                              result.name.data(), wide_size) != wide_size) {
        return {{}, last_error()};
    }
    return result;
}

// Shared with others for reading and writing, never for deleting: a spreadsheet may read the
// table while it is written, nobody removes it meanwhile. Without FILE_FLAG_BACKUP_SEMANTICS a
// folder does not open at all (ERROR_ACCESS_DENIED).
Opened create_file(const std::string& path, DWORD access, DWORD disposition) {
    const WideName wide = wide_name(path);
    if (wide.error != 0) {
        return {-1, wide.error};
    }
    const HANDLE handle =
        ::CreateFileW(wide.name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return {-1, last_error()};
    }
    return {portable(handle), 0};
}

Transfer write_handle(HANDLE handle, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const DWORD piece = static_cast<DWORD>(std::min(size - done, largest_transfer));
        DWORD written = 0;
        if (!::WriteFile(handle, data + done, piece, &written, nullptr)) {
            return {done, last_error()};
        }
        if (written == 0) {
            // Nothing moved and nothing reported: taken as a full disk, so the loop ends.
            return {done, ERROR_DISK_FULL};
        }
        done += written;
    }
    return {done, 0};
}

namespace {

class WindowsFiles final : public FileCalls {
  public:
    bool probe_for_reading(const std::string& path) override {
        const Opened probe = create_file(path, GENERIC_READ, OPEN_EXISTING);
        if (probe.error != 0) {
            return false;
        }
        static_cast<void>(::CloseHandle(native(probe.handle)));
        return true;
    }

    // A pipe in Windows' own namespace (\\.\pipe\...) opens for both directions as a file does.
    Opened open_for_channel(const std::string& path, bool existing, Direction) override {
        return create_file(path, GENERIC_READ | GENERIC_WRITE,
                           existing ? OPEN_EXISTING : CREATE_ALWAYS);
    }

    // A device (NUL, CON, a COM port) is FILE_TYPE_CHAR, a pipe FILE_TYPE_PIPE.
    Kind file_kind(Handle handle) override {
        const DWORD type = ::GetFileType(native(handle));
        if (type == FILE_TYPE_UNKNOWN) {
            if (const SystemError error = last_error(); error != NO_ERROR) {
                return {false, error};
            }
        }
        return {type == FILE_TYPE_DISK, 0};
    }

    Transfer write_all(Handle handle, const char* data, std::size_t size) override {
        return write_handle(native(handle), data, size);
    }

    // A pipe whose writer has gone reports ERROR_BROKEN_PIPE: that is its end.
    Transfer read_some(Handle handle, char* buffer, std::size_t capacity) override {
        DWORD got = 0;
        const DWORD piece = static_cast<DWORD>(std::min(capacity, largest_transfer));
        if (!::ReadFile(native(handle), buffer, piece, &got, nullptr)) {
            const SystemError error = last_error();
            if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
                return {0, 0};
            }
            return {0, error};
        }
        return {got, 0};
    }

    SystemError cut_at_position(Handle handle) override {
        LARGE_INTEGER position{};
        if (!::SetFilePointerEx(native(handle), LARGE_INTEGER{}, &position, FILE_CURRENT)) {
            return last_error();
        }
        LARGE_INTEGER size{};
        if (!::GetFileSizeEx(native(handle), &size)) {
            return last_error();
        }
        if (size.QuadPart <= position.QuadPart) {
            return 0;
        }
        return ::SetEndOfFile(native(handle)) ? 0 : last_error();
    }

    SystemError close(Handle handle) override {
        return ::CloseHandle(native(handle)) ? 0 : last_error();
    }
};

}  // namespace

std::string utf8_from_utf16(const wchar_t* text, std::size_t size) {
    if (size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
        return {};
    }
    const int wide_size = static_cast<int>(size);
    const int narrow_size =
        ::WideCharToMultiByte(CP_UTF8, 0, text, wide_size, nullptr, 0, nullptr, nullptr);
    if (narrow_size <= 0) {
        return {};
    }
    std::string narrow(static_cast<std::size_t>(narrow_size), '\0');
    if (::WideCharToMultiByte(CP_UTF8, 0, text, wide_size, narrow.data(), narrow_size, nullptr,
                              nullptr) != narrow_size) {
        return {};
    }
    return narrow;
}

std::unique_ptr<FileCalls> windows_file_calls() {
    return std::make_unique<WindowsFiles>();
}

}  // namespace mosfet::files
