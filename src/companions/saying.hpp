#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "files/system.hpp"

// What a companion says: its answer on standard output, and what went wrong or is worth knowing
// on standard error, one line each, after the program's name. Every line ends with CR LF, as the
// tool's own lines do.

namespace mosfet::companions {

// The lines, each ended with CR LF.
std::string lines_text(const std::vector<std::string>& lines);

// "<program>: <message>" on standard error. A line that cannot be written is lost: there is
// nowhere left to say so.
void tell(files::StandardStreams& streams, std::string_view program, std::string_view message);

// The lines on standard output; throws Failure (standard_output) when they cannot be written.
void print(files::StandardStreams& streams, const std::vector<std::string>& lines);

// Runs `work` and returns its status; when it fails (a companion's failure, or memory running
// out), tells why in one line and returns `failed_status`.
int answer_failures(files::StandardStreams& streams, std::string_view program, int failed_status,
                    const std::function<int()>& work);

}  // namespace mosfet::companions
