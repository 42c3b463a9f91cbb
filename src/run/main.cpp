#include "files/console_pause.hpp"
#include "files/program_arguments.hpp"
#include "files/system.hpp"
#include "run/run.hpp"
#include "run/tool_command.hpp"

// Everything comes from the parameter file; the command line only chooses between a run, the
// check of the parameter file and the help and version texts.
int main(int argc, char* argv[]) {
    const mosfet::files::ProgramArguments arguments(argc, argv);
    mosfet::files::Platform platform;
    const int status = mosfet::run::run_command(mosfet::run::tool_command(arguments.after_name()),
                                                platform.files(), platform.streams());
    // Started by a double-click, the window would close before the last lines could be read.
    mosfet::files::pause_if_own_window(platform.console_window(), platform.streams());
    return status;
}
