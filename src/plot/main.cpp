/*
 * Builds this platform's system calls and the arguments after the program's name, and hands both
 * to run_plot, whose status becomes the exit status.
 */
#include <memory>

#include "files/console_pause.hpp"
#include "files/program_arguments.hpp"
#include "files/programs.hpp"
#include "files/system.hpp"
#include "plot/plot_run.hpp"

// The curve table of mosfet-vi drawn as pictures, by gnuplot.
int main(int argc, char* argv[]) {
    const mosfet::files::ProgramArguments arguments(argc, argv);
    mosfet::files::Platform platform;
    const std::unique_ptr<mosfet::files::ProgramCalls> programs =
        mosfet::files::platform_programs();
    // The unique_ptr keeps the program calls alive until run_plot returns, because PlotCalls holds
    // only references.
    return mosfet::plot::run_plot(
        arguments.after_name(),
        {platform.files(), platform.streams(), platform.companion(), platform.clock(), *programs});
}
