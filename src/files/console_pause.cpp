#include "files/console_pause.hpp"

namespace mosfet::files {

void pause_if_own_window(SystemCalls& system) {
    if (!system.owns_console_window()) {
        return;
    }
    static_cast<void>(system.write_standard_output(press_enter_line));
    system.wait_for_enter();
}

}  // namespace mosfet::files
