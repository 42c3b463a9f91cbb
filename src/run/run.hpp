#pragma once

#include "files/system.hpp"
#include "run/command_line.hpp"

// The whole life of the program: read or create the parameter file, write the curve table,
// print the closing line. Returns the exit status: 0, or files::failed_run_status (-1) after a
// failure, whose three-line diagnostic is then on standard error. Everything the run asks of the
// operating system goes through `system`.

namespace mosfet::run {

inline constexpr int usage_error_status = 2;

int run(files::SystemCalls& system);

// What the command line asked for: a run; the help or version text on standard output (status
// 0; no file is looked at, and a text that cannot be written fails as the closing line does:
// WRITE on channel "*", status -1); the check of check.hpp; or, for an unknown option, one line
// on standard error naming it, status 2, and nothing else done.
int run_command(const CommandLine& command_line, files::SystemCalls& system);

}  // namespace mosfet::run
