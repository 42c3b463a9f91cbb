#pragma once

#include "files/system.hpp"

// --spice: the parameter file read by the run's own reading (the defaults when there is none),
// the sweep planned by the run's own plan, nothing written; on standard output a SPICE deck of
// the table's family (words/spice_deck.hpp). When a run would fail, the run's own diagnostic on
// standard error and the run's status; a family no deck can give, one line on standard error
// saying what to change, status 1.

namespace mosfet::run {

inline constexpr int spice_status_refused = 1;

int spice(files::FileCalls& files, files::StandardStreams& streams);

}  // namespace mosfet::run
