#include <cstddef>
#include <span>

#include "driver/options.hpp"
#include "driver/run.hpp"

// Everything comes from the parameter file; the command line only chooses between a run, the
// check of the parameter file and the help and version texts.
int main(int argc, char* argv[]) {
    // A program can be started with no arguments at all, not even its name.
    std::span<const char* const> arguments;
    if (argc > 1) {
        arguments = std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1));
    }
    return mosfet::driver::run_command(mosfet::driver::command_from_arguments(arguments));
}
