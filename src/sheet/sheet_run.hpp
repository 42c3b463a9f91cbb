#pragma once

#include <span>

#include "files/system.hpp"

// The whole life of mosfet-vi-sheet: the command line, the table, the workbook. Everything it
// asks of the operating system goes through the calls it is given. Returns the exit status:
//   0  the workbook is written (or the help or version text), one closing line on standard
//      output ("Wrote MOSFET_transistor_vi.xlsx: 7 curves, 76 rows.");
//   1  the table was refused or the workbook not written: the reason on standard error, and no
//      workbook file left behind (an earlier one stays as it was);
//   2  a usage error, on standard error.

namespace mosfet::sheet {

inline constexpr int sheet_failed_status = 1;
inline constexpr int sheet_usage_status = 2;

// What the workbook program asks of the system.
struct SheetCalls {
    files::FileCalls& files;
    files::StandardStreams& streams;
    files::CompanionCalls& companion;
    files::Clock& clock;
};

// The arguments after the program's name.
int run_sheet(std::span<const char* const> arguments, SheetCalls calls);

}  // namespace mosfet::sheet
