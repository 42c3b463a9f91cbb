#pragma once

// The console window of a Windows program: whether the program owns it, waiting for Enter there,
// and text shown in it. Part of the Win32 system calls (system_windows.cpp), kept in a file of
// their own.

#include <optional>
#include <string_view>

#include "files/system.hpp"

namespace mosfet::files {

// True when the process is alone in its console (GetConsoleProcessList gives 1: a double-click
// or a shortcut made the window for it), reads its input from that console, and the console's
// window is a window of the desktop (not the message-only one of Wine's console on a Unix
// terminal, nor none at all).
bool alone_in_console_window();

// Reads the console's input until a line ends, the input ends or a read fails.
void read_console_line();

// A console shows characters, not bytes: UTF-8 text written to one goes as UTF-16
// (WriteConsoleW), so that "Jürgen" shows as such whatever the console's code page. Nothing, and
// nothing written, when the handle is no console or the text is not UTF-8: its bytes are then
// written as they are, as to a file or a pipe. Needs no memory beyond the stack.
std::optional<Transfer> write_to_console(void* handle, std::string_view text);

}  // namespace mosfet::files
