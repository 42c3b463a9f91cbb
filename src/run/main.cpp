#include <memory>

#include "files/console_pause.hpp"
#include "files/program_arguments.hpp"
#include "files/system.hpp"
#include "run/command_line.hpp"
#include "run/run.hpp"

// Everything comes from the parameter file; the command line only chooses between a run, the
// check of the parameter file and the help and version texts.
int main(int argc, char* argv[]) {
    const mosfet::files::ProgramArguments arguments(argc, argv);
    const std::unique_ptr<mosfet::files::SystemCalls> system = mosfet::files::platform_system();
    const int status =
        mosfet::run::run_command(mosfet::run::parse_command_line(arguments.after_name()), *system);
    // Started by a double-click, the window would close before the last lines could be read.
    mosfet::files::pause_if_own_window(*system);
    return status;
}
