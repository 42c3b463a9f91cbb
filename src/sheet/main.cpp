#include "files/console_pause.hpp"
#include "files/program_arguments.hpp"
#include "files/system.hpp"
#include "sheet/sheet_run.hpp"

// The curve table of mosfet-vi as a workbook: its chart, its numbers and its parameters.
int main(int argc, char* argv[]) {
    const mosfet::files::ProgramArguments arguments(argc, argv);
    mosfet::files::Platform platform;
    const int status = mosfet::sheet::run_sheet(
        arguments.after_name(),
        {platform.files(), platform.streams(), platform.companion(), platform.clock()});
    // Started by a double-click, the window would close before the last lines could be read.
    mosfet::files::pause_if_own_window(platform.console_window(), platform.streams());
    return status;
}
