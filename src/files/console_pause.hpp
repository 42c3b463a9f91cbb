#pragma once

#include <string_view>

#include "files/system.hpp"

// The end of a program started by a double-click: its console window would close with it, taking
// the closing line or the diagnostic away unread, so the program asks for Enter first.

namespace mosfet::files {

// The line written on standard output before waiting, with the line end of every console line.
inline constexpr std::string_view press_enter_line = "Press Enter to close this window.\r\n";

// When the program owns its console window: writes press_enter_line and waits for Enter.
// Otherwise (a console, a script, any POSIX system) does nothing. A line that cannot be written
// is no failure: the wait still comes, and the run's exit status stays as it was.
void pause_if_own_window(ConsoleWindow& window, StandardStreams& streams);

}  // namespace mosfet::files
