/*
 * Writes press_enter_line and waits for Enter, but only when the program owns its console window.
 */
#include "files/console_pause.hpp"

namespace mosfet::files {

void pause_if_own_window(ConsoleWindow& window, StandardStreams& streams) {
    if (!window.owns_console_window()) {
        return;
    }
    static_cast<void>(streams.write_standard_output(press_enter_line));
    window.wait_for_enter();
}

}  // namespace mosfet::files
