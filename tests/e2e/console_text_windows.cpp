// What a program's console window shows, for the tests that start a program under Wine as a
// double-click does (tests/e2e/console_window.sh): no X tool reads a window's text, but any
// program of the same Wine session may attach to another's console and read its screen buffer.
//
//   console_text PROGRAM.exe
//
// Finds the running process whose file is PROGRAM.exe (a full path: each test runs its own copy,
// so the process is that test's), attaches to its console and writes on standard output, as
// UTF-8 with LF line ends, the console's title on the first line, then the console's lines from
// the top down to the cursor's, each without its trailing blanks. Exit status 0; 1, saying why
// on standard error, when no such process runs or its console cannot be read.

#include "files/windows_api.hpp"
// After windows.h, which they need.
#include <shellapi.h>
#include <tlhelp32.h>

#include <cwchar>
#include <iostream>
#include <optional>
#include <string>

namespace {

using mosfet::files::utf8_from_utf16;

std::string utf8(const std::wstring& text) {
    return utf8_from_utf16(text.c_str(), text.size());
}

std::wstring full_path(const wchar_t* path) {
    std::wstring full(MAX_PATH, L'\0');
    const DWORD size = ::GetFullPathNameW(path, MAX_PATH, full.data(), nullptr);
    full.resize(size < MAX_PATH ? size : 0);
    return full;
}

std::optional<DWORD> process_of(const std::wstring& program) {
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::optional<DWORD> found;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more && !found;
         more = ::Process32NextW(snapshot, &entry)) {
        const HANDLE process =
            ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (process == nullptr) {
            continue;
        }
        wchar_t image[MAX_PATH];
        DWORD size = MAX_PATH;
        if (::QueryFullProcessImageNameW(process, 0, image, &size) &&
            ::CompareStringOrdinal(image, static_cast<int>(size), program.c_str(),
                                   static_cast<int>(program.size()), TRUE) == CSTR_EQUAL) {
            found = entry.th32ProcessID;
        }
        ::CloseHandle(process);
    }
    ::CloseHandle(snapshot);
    return found;
}

// The title, then the lines down to the cursor's: what the console window shows.
std::optional<std::string> console_text() {
    std::wstring title(1024, L'\0');
    title.resize(::GetConsoleTitleW(title.data(), static_cast<DWORD>(title.size())));
    const HANDLE screen =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (screen == INVALID_HANDLE_VALUE || !::GetConsoleScreenBufferInfo(screen, &info)) {
        return std::nullopt;
    }
    std::string text = utf8(title) + "\n";
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
        DWORD read = 0;
        if (!::ReadConsoleOutputCharacterW(screen, line.data(), static_cast<DWORD>(line.size()),
                                           COORD{0, row}, &read)) {
            ::CloseHandle(screen);
            return std::nullopt;
        }
        line.resize(read);
        line.erase(line.find_last_not_of(L' ') + 1);
        text += utf8(line) + "\n";
    }
    ::CloseHandle(screen);
    return text;
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** const words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (words == nullptr || count != 2) {
        std::cerr << "usage: console_text PROGRAM.exe\n";
        return 1;
    }
    const std::wstring program = full_path(words[1]);
    const std::optional<DWORD> process = process_of(program);
    if (!process) {
        std::cerr << "console_text: no process runs " << utf8(program) << "\n";
        return 1;
    }
    // Standard output stays where the caller sent it; only the console changes.
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    ::FreeConsole();
    if (!::AttachConsole(*process)) {
        std::cerr << "console_text: no console to attach to, error " << ::GetLastError() << "\n";
        return 1;
    }
    const std::optional<std::string> text = console_text();
    ::FreeConsole();
    DWORD written = 0;
    if (!text ||
        !::WriteFile(output, text->data(), static_cast<DWORD>(text->size()), &written, nullptr)) {
        std::cerr << "console_text: the console's text could not be read or written\n";
        return 1;
    }
    return 0;
}
