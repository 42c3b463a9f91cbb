#include <cstddef>
#include <memory>
#include <span>

#include "files/console_pause.hpp"
#include "files/system.hpp"
#include "sheet/sheet_run.hpp"

// The curve table of mosfet-vi as a workbook: its chart, its numbers and its parameters.
int main(int argc, char* argv[]) {
    // A program can be started with no arguments at all, not even its name.
    std::span<const char* const> arguments;
    if (argc > 1) {
        arguments = std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1));
    }
    const std::unique_ptr<mosfet::files::SystemCalls> system = mosfet::files::platform_system();
    const int status = mosfet::sheet::run_sheet(arguments, *system);
    // Started by a double-click, the window would close before the last lines could be read.
    mosfet::files::pause_if_own_window(*system);
    return status;
}
