// Started by a double-click, a console program gets a window of its own that closes as soon as
// the program ends; started from a console or a script, it shares the window of its starter
// (the console's process list holds the starter too) or has no console at all.

#include "files/windows_api.hpp"

#include <algorithm>
#include <climits>

#include "files/system_windows_console.hpp"

namespace mosfet::files {
namespace {

SystemError last_error() {
    return last_windows_error();
}

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

// A console window that belongs to the desktop, shown or not, is one a user sees or is shown
// through: the classic console window, or the hidden stand-in of Windows Terminal (which
// Windows 11 may open for a double-clicked program), a window owned by the terminal's own, whose
// tab closes with the program. Wine started from a Unix terminal (or a pseudo-terminal, as
// script gives) makes the program alone in a console that is that terminal, which stays open
// after the program ends; Wine gives that console a message-only window, which no user ever
// sees, where the console it makes for a program on a display (start, wineconsole, a file
// manager's double-click) has a window of the desktop. A console made without a window
// (CREATE_NO_WINDOW, or Wine without a display) has none at all: nobody could press Enter there.
bool console_window_of_the_desktop() {
    const HWND window = ::GetConsoleWindow();
    return window != nullptr && ::GetAncestor(window, GA_PARENT) == ::GetDesktopWindow();
}

}  // namespace

bool alone_in_console_window() {
    DWORD processes[2] = {};
    return ::GetConsoleProcessList(processes, 2) == 1 &&
           is_console(::GetStdHandle(STD_INPUT_HANDLE)) && console_window_of_the_desktop();
}

std::optional<Transfer> write_to_console(void* handle, std::string_view text) {
    if (!is_console(handle) || text.size() > static_cast<std::size_t>(INT_MAX)) {
        return std::nullopt;
    }
    const int size = static_cast<int>(text.size());
    if (size > 0 &&
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0) == 0) {
        return std::nullopt;
    }
    // Pieces of at most `piece_bytes` bytes, each ending where a character ends; a byte gives at
    // most one UTF-16 unit (four bytes give two).
    constexpr std::size_t piece_bytes = 512;
    wchar_t wide[piece_bytes];
    std::size_t done = 0;
    while (done < text.size()) {
        std::size_t end = std::min(text.size(), done + piece_bytes);
        while (end < text.size() && end > done + 1 &&
               (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end;
        }
        const int units = ::MultiByteToWideChar(CP_UTF8, 0, text.data() + done,
                                                static_cast<int>(end - done), wide, piece_bytes);
        DWORD written = 0;
        if (units <= 0 ||
            !::WriteConsoleW(handle, wide, static_cast<DWORD>(units), &written, nullptr)) {
            return Transfer{done, static_cast<SystemError>(::GetLastError())};
        }
        done = end;
    }
    return Transfer{done, 0};
}

// Keys pressed while the program ran are dropped first, so that an early Enter does not close
// the window before its last lines can be read.
void read_console_line() {
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    static_cast<void>(::FlushConsoleInputBuffer(input));
    char buffer[256];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(input, buffer, sizeof buffer, &got, nullptr) || got == 0) {
            return;
        }
        if (std::find(buffer, buffer + got, '\n') != buffer + got) {
            return;
        }
    }
}

namespace {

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

class WindowsStreams final : public StandardStreams {
  public:
    Transfer write_standard_output(std::string_view text) override {
        return write_standard(STD_OUTPUT_HANDLE, text);
    }
    Transfer write_standard_error(std::string_view text) override {
        return write_standard(STD_ERROR_HANDLE, text);
    }
    // Only a console has a console mode; a redirected standard error (a file, a pipe) has none.
    bool standard_error_is_terminal() override {
        DWORD mode = 0;
        const HANDLE handle = ::GetStdHandle(STD_ERROR_HANDLE);
        return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
               ::GetConsoleMode(handle, &mode) != 0;
    }
};

class WindowsConsoleWindow final : public ConsoleWindow {
  public:
    bool owns_console_window() override { return alone_in_console_window(); }
    void wait_for_enter() override { read_console_line(); }
};

}  // namespace

std::unique_ptr<StandardStreams> windows_streams() {
    return std::make_unique<WindowsStreams>();
}

std::unique_ptr<ConsoleWindow> windows_console_window() {
    return std::make_unique<WindowsConsoleWindow>();
}

}  // namespace mosfet::files
