#include <cstddef>
#include <span>

#include "files/system.hpp"
#include "sheet/sheet_run.hpp"

// The curve table of mosfet-vi as a workbook: its chart, its numbers and its parameters.
int main(int argc, char* argv[]) {
    // A program can be started with no arguments at all, not even its name.
    std::span<const char* const> arguments;
    if (argc > 1) {
        arguments = std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1));
    }
    return mosfet::sheet::run_sheet(arguments, mosfet::files::platform_system());
}
