// What the companion programs ask of Windows beyond the channels' calls, the clock, and the
// platform's calls put together.

#include "files/windows_api.hpp"

#include <cerrno>
#include <cstdlib>

#include "files/system.hpp"

namespace mosfet::files {
namespace {

SystemError last_error() {
    return last_windows_error();
}

// FILETIME counts 100 ns from 1601-01-01; POSIX time seconds from 1970-01-01.
constexpr std::int64_t filetime_per_second = 10'000'000;
constexpr std::int64_t filetime_at_1970 = 116'444'736'000'000'000;

class WindowsCompanion final : public CompanionCalls {
  public:
    Opened open_for_reading(const std::string& path) override {
        return create_file(path, GENERIC_READ, OPEN_EXISTING);
    }

    FileStatus file_status(Handle handle) override {
        FILETIME written{};
        LARGE_INTEGER size{};
        if (!::GetFileTime(native(handle), nullptr, nullptr, &written) ||
            !::GetFileSizeEx(native(handle), &size)) {
            return {0, 0, last_error()};
        }
        const std::int64_t ticks = static_cast<std::int64_t>(
            (static_cast<std::uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime);
        return {static_cast<std::uint64_t>(size.QuadPart),
                (ticks - filetime_at_1970) / filetime_per_second, 0};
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

class TickClock final : public Clock {
  public:
    std::int64_t steady_milliseconds() override {
        return static_cast<std::int64_t>(::GetTickCount64());
    }
};

}  // namespace

std::unique_ptr<CompanionCalls> windows_companion() {
    return std::make_unique<WindowsCompanion>();
}

struct Platform::Parts {
    std::unique_ptr<FileCalls> files = windows_file_calls();
    std::unique_ptr<StandardStreams> streams = windows_streams();
    std::unique_ptr<ConsoleWindow> console_window = windows_console_window();
    std::unique_ptr<CompanionCalls> companion = windows_companion();
    TickClock clock;
};

// No "insert a disk" or "cannot open" dialog box: the call fails and the program says why.
Platform::Platform() : parts_(std::make_unique<Parts>()) {
    constexpr UINT quiet = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;
    ::SetErrorMode(::SetErrorMode(quiet) | quiet);
}

Platform::~Platform() = default;
FileCalls& Platform::files() {
    return *parts_->files;
}
StandardStreams& Platform::streams() {
    return *parts_->streams;
}
ConsoleWindow& Platform::console_window() {
    return *parts_->console_window;
}
CompanionCalls& Platform::companion() {
    return *parts_->companion;
}
Clock& Platform::clock() {
    return parts_->clock;
}

}  // namespace mosfet::files
