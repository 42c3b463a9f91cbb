#pragma once

#include "driver/options.hpp"
#include "files/system.hpp"

// The whole life of the program: read or create the parameter file, write the curve table,
// print the closing line. Returns the exit status: 0, or files::failed_run_status (-1) after a
// failure, whose three-line diagnostic is then on standard error. Everything the run asks of the
// operating system goes through `system`.

namespace mosfet::driver {

int run(files::SystemCalls& system = files::platform_system());

// What the command line asked for: a run, the help or version text on standard output (status
// 0; no file is looked at), or the check of check.hpp. A text that cannot be written fails as
// the closing line does: WRITE on channel "*", status -1.
int run_command(Command command, files::SystemCalls& system = files::platform_system());

}  // namespace mosfet::driver
