#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/system.hpp"

// Another program run to its end, for a companion that hands its work on (the plot command hands
// its picture to gnuplot). POSIX only: the Windows build has no such companion.

namespace mosfet::files {

struct ProgramRun {
    SystemError error = 0;  // the program could not be started (ENOENT: it is not installed)
    int exit_status = 0;    // its status; 128 + the signal that ended it
    std::string error_output;
};

class ProgramCalls {
  public:
    virtual ~ProgramCalls() = default;
    // Runs the command (found on the PATH) with `input` on its standard input, its standard
    // output dropped and its standard error kept, and waits for its end.
    virtual ProgramRun run_program(const std::vector<std::string>& command,
                                   std::string_view input) = 0;
};

std::unique_ptr<ProgramCalls> platform_programs();

}  // namespace mosfet::files
