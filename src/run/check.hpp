#pragma once

#include "files/system.hpp"

// --check: the parameter file read by the run's own reading, the sweep planned by the run's own
// plan, nothing written; on standard output each value as read, what was most likely not meant,
// and what a run would do. When a run would fail, the run's own diagnostic follows on standard
// error.

namespace mosfet::run {

inline constexpr int check_status_clean = 0;
inline constexpr int check_status_marked = 1;

// 0 when nothing is marked, 1 when something is, the failed run's status when a run would fail
// (or when the report cannot be written).
int check(files::FileCalls& files, files::StandardStreams& streams);

// After a run in a console window of its own (a double-click), before the window waits for
// Enter: what --check says of the parameter file, on standard output, when the run failed
// (`run_status` not 0) or a value of the file is marked. The parameter file, its line, the
// parameter and the reading in words follow the run's own lines; nothing when there is no
// parameter file, or nothing to say.
void explain_in_window(files::FileCalls& files, files::StandardStreams& streams, int run_status);

}  // namespace mosfet::run
