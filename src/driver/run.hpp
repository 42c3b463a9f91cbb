#pragma once

#include "files/system.hpp"

// The whole life of the program: read or create the parameter file, write the curve table,
// print the closing line. Returns the exit status: 0, or files::failed_run_status (-1) after a
// failure, whose three-line diagnostic is then on standard error. Everything the run asks of the
// operating system goes through `system`.

namespace mosfet::driver {

int run(files::SystemCalls& system = files::platform_system());

}  // namespace mosfet::driver
