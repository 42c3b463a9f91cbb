#pragma once

// The console window of a Windows program: whether the program owns it, and waiting for Enter
// there. Part of the Win32 system calls (system_windows.cpp), kept in a file of their own.

namespace mosfet::files {

// True when the process is alone in its console (GetConsoleProcessList gives 1: a double-click
// or a shortcut made the window for it) and reads its input from that console.
bool alone_in_console_window();

// Reads the console's input until a line ends, the input ends or a read fails.
void read_console_line();

}  // namespace mosfet::files
