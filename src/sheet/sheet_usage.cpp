/*
 * Builds the fixed texts for --help, --version and the hint after a usage error, each as a vector
 * of lines without terminators for the caller to write out. The version lines are put together at
 * compile time from the build's MOSFET_VI_VERSION and libxlsxwriter's LXW_VERSION.
 */
#include "sheet/sheet_usage.hpp"

#include <xlsxwriter.h>

// The build passes the project's version in; there is no other copy of it.
#ifndef MOSFET_VI_VERSION
#error "MOSFET_VI_VERSION must be defined by the build"
#endif

namespace mosfet::sheet {

// The limits in the help (1048576 rows, 16384 columns, 255 series) are literal text here, not
// taken from the code that enforces them, so a change to those limits must be copied into these
// lines.
std::vector<std::string> sheet_help_lines() {
    return {
        "Usage: mosfet-vi-sheet [TABLE.csv]",
        "       mosfet-vi-sheet --help | --version",
        "",
        "Writes the curve table of mosfet-vi (by default MOSFET_transistor_vi.csv in the",
        "current folder) as a workbook beside it, with .xlsx for .csv, that any",
        "spreadsheet opens, in any language:",
        "  Curves      the curves as an XY chart, one line per gate voltage and the",
        "              edge of saturation dashed; shown when the workbook opens",
        "  Table       the table's header, then every row, each cell a number",
        "  Parameters  MOSFET_input_data.txt from the table's folder, when it is there",
        "              and still matches the table",
        "Numbers in a workbook have no decimal point or comma of their own: a",
        "spreadsheet set to German or French shows them with its decimal comma.",
        "",
        "A table larger than a worksheet (1048576 rows, 16384 columns) is refused, and",
        "a chart draws at most 255 series: of more curves it draws one in so many.",
        "Nothing is written when the table cannot be read or is not mosfet-vi's:",
        "an earlier workbook stays as it was.",
        "",
        "Options:",
        "  --help, -h   this text",
        "  --version    the version and the licence",
        "  --           the next word is the table, even if it starts with -",
        "",
        "Exit status: 0 done; 1 the table was refused or the workbook could not be",
        "written (the reason is on standard error); 2 a wrong option.",
        "",
        "More: man mosfet-vi-sheet",
    };
}

// Adjacent string literals join at compile time, so MOSFET_VI_VERSION and LXW_VERSION must each
// expand to a string literal, or this does not build.
std::vector<std::string> sheet_version_lines() {
    return {
        "mosfet-vi-sheet " MOSFET_VI_VERSION,
        "Copyright (c) 2026 the mosfet-vi developers.",
        "MIT licence: free to use, copy, change and share; there is no warranty.",
        "Writes workbooks with libxlsxwriter " LXW_VERSION " (BSD licence).",
    };
}

// A single line, meant to follow the usage error's own line on standard error.
std::vector<std::string> usage_hint_lines() {
    return {"Usage: mosfet-vi-sheet [TABLE.csv]; mosfet-vi-sheet --help tells more."};
}

}  // namespace mosfet::sheet
