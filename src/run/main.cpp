#include "files/console_pause.hpp"
#include "files/program_arguments.hpp"
#include "files/system.hpp"
#include "run/check.hpp"
#include "run/run.hpp"
#include "run/tool_command.hpp"

// Everything comes from the parameter file; the command line only chooses between a run, the
// check of the parameter file, its SPICE deck and the help and version texts.
int main(int argc, char* argv[]) {
    using namespace mosfet;
    const files::ProgramArguments arguments(argc, argv);
    files::Platform platform;
    const run::ToolCommand command = run::tool_command(arguments.after_name());
    const int status = run::run_command(command, platform.files(), platform.streams());
    // Started by a double-click, the window would close before the last lines could be read,
    // and a user who never saw a console deserves the reading of the file in words too.
    if (command.command == run::Command::run && platform.console_window().owns_console_window()) {
        run::explain_in_window(platform.files(), platform.streams(), status);
    }
    files::pause_if_own_window(platform.console_window(), platform.streams());
    return status;
}
