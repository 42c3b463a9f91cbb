#pragma once

#include <span>

#include "files/programs.hpp"
#include "files/system.hpp"

// The whole life of mosfet-vi-plot: the command line, the table, the pictures drawn by gnuplot.
// Everything it asks of the operating system goes through the calls it is given. Returns the
// exit status:
//   0  both pictures are written (or the help or version text), one closing line on standard
//      output ("Wrote MOSFET_transistor_vi.png and MOSFET_transistor_vi.svg: 7 curves, 76
//      rows.");
//   1  the table was refused or the pictures not drawn: the reason on standard error, and no
//      picture left behind (earlier ones stay as they were);
//   2  a usage error, on standard error.

namespace mosfet::plot {

inline constexpr int plot_failed_status = 1;
inline constexpr int plot_usage_status = 2;

// What the plot program asks of the system.
struct PlotCalls {
    files::FileCalls& files;
    files::StandardStreams& streams;
    files::CompanionCalls& companion;
    files::Clock& clock;
    files::ProgramCalls& programs;
};

// The arguments after the program's name.
int run_plot(std::span<const char* const> arguments, PlotCalls calls);

}  // namespace mosfet::plot
