// The file layer's system calls on Windows (Win32): handles, GetLastError() values. Names are
// UTF-8 and reach the system as UTF-16; every transfer is binary, standard output and standard
// error included.

#include "files/windows_api.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>
#include <optional>

#include "files/system.hpp"
#include "files/system_windows_console.hpp"

namespace mosfet::files {
namespace {

// One WriteFile or ReadFile moves at most this much; its count is a DWORD.
constexpr std::size_t largest_transfer = std::size_t{1} << 30;

SystemError last_error() {
    return static_cast<SystemError>(::GetLastError());
}

HANDLE native(Handle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

Handle portable(HANDLE handle) {
    return reinterpret_cast<Handle>(handle);
}

// The UTF-8 name as UTF-16. A name that is not UTF-8 is refused as the system refuses it
// (ERROR_NO_UNICODE_TRANSLATION); no memory for it is the system's ERROR_NOT_ENOUGH_MEMORY.
struct WideName {
    std::wstring name;
    SystemError error = 0;
};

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

// A process without that standard handle (started with it closed, or a GUI parent) has NULL
// there: ERROR_INVALID_HANDLE, as a closed descriptor is EBADF.
Transfer write_standard(DWORD which, std::string_view text) {
    const HANDLE handle = ::GetStdHandle(which);
    if (handle == INVALID_HANDLE_VALUE) {
        return {0, last_error()};
    }
    if (handle == nullptr) {
        return {0, ERROR_INVALID_HANDLE};
    }
    if (const std::optional<Transfer> shown = write_to_console(handle, text)) {
        return *shown;
    }
    return write_handle(handle, text.data(), text.size());
}

// FILETIME counts 100 ns from 1601-01-01; POSIX time seconds from 1970-01-01.
constexpr std::int64_t filetime_per_second = 10'000'000;
constexpr std::int64_t filetime_at_1970 = 116'444'736'000'000'000;

class WindowsSystem final : public SystemCalls {
  public:
    // No "insert a disk" or "cannot open" dialog box: the call fails and the run says why.
    void prepare_process() override {
        constexpr UINT quiet = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;
        ::SetErrorMode(::SetErrorMode(quiet) | quiet);
    }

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

    Transfer write_standard_output(std::string_view text) override {
        return write_standard(STD_OUTPUT_HANDLE, text);
    }

    Transfer write_standard_error(std::string_view text) override {
        return write_standard(STD_ERROR_HANDLE, text);
    }

    bool owns_console_window() override { return alone_in_console_window(); }
    void wait_for_enter() override { read_console_line(); }

    Opened open_for_reading(const std::string& path) override {
        return create_file(path, GENERIC_READ, OPEN_EXISTING);
    }

    Timestamp modification_time(Handle handle) override {
        FILETIME written{};
        if (!::GetFileTime(native(handle), nullptr, nullptr, &written)) {
            return {0, last_error()};
        }
        const std::int64_t ticks = static_cast<std::int64_t>(
            (static_cast<std::uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime);
        return {(ticks - filetime_at_1970) / filetime_per_second, 0};
    }

    // Only a console has a console mode; a redirected standard error (a file, a pipe) has none.
    bool standard_error_is_terminal() override {
        DWORD mode = 0;
        const HANDLE handle = ::GetStdHandle(STD_ERROR_HANDLE);
        return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
               ::GetConsoleMode(handle, &mode) != 0;
    }

    // GetTempPathW gives %TMP%, %TEMP% or %USERPROFILE%, falling back to the Windows folder.
    // A drive's root ("C:\"), which ordinary users cannot write, is refused rather than used.
    FolderName temporary_folder() override {
        wchar_t wide[MAX_PATH + 2] = {};
        const DWORD size = ::GetTempPathW(MAX_PATH + 1, wide);
        if (size == 0 || size > MAX_PATH + 1) {
            return {{}, size == 0 ? last_error() : ERROR_FILENAME_EXCED_RANGE};
        }
        std::size_t length = size;
        while (length > 0 && (wide[length - 1] == L'\\' || wide[length - 1] == L'/')) {
            --length;
        }
        const bool drive_root = length <= 2;
        std::string path = utf8_from_utf16(wide, length);
        if (drive_root || path.empty()) {
            return {{}, ERROR_PATH_NOT_FOUND};
        }
        return {path, 0};
    }

    SystemError remove_file(const std::string& path) override {
        const WideName wide = wide_name(path);
        if (wide.error != 0) {
            return wide.error;
        }
        return ::DeleteFileW(wide.name.c_str()) ? 0 : last_error();
    }

    // A file that a spreadsheet holds open, or a read-only one, is not replaced: the system's
    // error says why.
    SystemError rename_file(const std::string& from, const std::string& to) override {
        const WideName wide_from = wide_name(from);
        const WideName wide_to = wide_name(to);
        if (wide_from.error != 0 || wide_to.error != 0) {
            return wide_from.error != 0 ? wide_from.error : wide_to.error;
        }
        return ::MoveFileExW(wide_from.name.c_str(), wide_to.name.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? 0
                   : last_error();
    }

    std::int64_t steady_milliseconds() override {
        return static_cast<std::int64_t>(::GetTickCount64());
    }

    // The C runtime keeps the system's own error of a failed file operation in _doserrno.
    void clear_library_error() override {
        errno = 0;
        _doserrno = 0;
    }
    SystemError library_error() override {
        if (_doserrno != 0) {
            return static_cast<SystemError>(_doserrno);
        }
        switch (errno) {
            case 0:
                return 0;
            case ENOSPC:
                return ERROR_DISK_FULL;
            case EACCES:
                return ERROR_ACCESS_DENIED;
            case ENOENT:
                return ERROR_FILE_NOT_FOUND;
            default:
                return ERROR_GEN_FAILURE;
        }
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

std::unique_ptr<SystemCalls> platform_system() {
    return std::make_unique<WindowsSystem>();
}

}  // namespace mosfet::files
