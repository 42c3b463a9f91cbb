// Started by a double-click, a console program gets a window of its own that closes as soon as
// the program ends; started from a console or a script, it shares the window of its starter
// (the console's process list holds the starter too) or has no console at all.

#include "files/windows_api.hpp"

#include <algorithm>

#include "files/system_windows_console.hpp"

namespace mosfet::files {
namespace {

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

// Wine started from a Unix terminal makes the program the only process of a console that is
// that terminal, which stays open after the program ends. Wine's ntdll names itself.
bool console_is_wines_terminal() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace

bool alone_in_console_window() {
    DWORD processes[2] = {};
    if (::GetConsoleProcessList(processes, 2) != 1) {
        return false;
    }
    return is_console(::GetStdHandle(STD_INPUT_HANDLE)) && !console_is_wines_terminal();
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

}  // namespace mosfet::files
