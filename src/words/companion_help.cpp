/*
 * Builds the fixed texts that mosfet-vi-sheet and mosfet-vi-plot print for --help and --version,
 * and the one-line messages for a command line they reject. Each help text is a vector of lines: a
 * program-specific block, then the shared chart paragraph from chart_help_lines, then limits,
 * options and exit status. Counts in the text come from constants in the companions and table
 * headers, so the wording follows those limits when they change. The version is pasted into string
 * literals at compile time from MOSFET_VI_VERSION, which the #error check above requires.
 */
#include "words/companion_help.hpp"

#include "companions/chart_plan.hpp"
#include "table/table_format.hpp"
#include "words/text.hpp"

// The build passes the project's version in; there is no other copy of it.
#ifndef MOSFET_VI_VERSION
#error "MOSFET_VI_VERSION must be defined by the build"
#endif

namespace mosfet::words {

namespace {

// Copies every line of more after the existing ones, keeping their order.
void append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
}

// What both programs' help says of the chart.
std::vector<std::string> chart_help_lines() {
    // The limit appears twice from most_drawn_curves; the closing empty string leaves a blank line
    // before whatever is appended next.
    return {
        "Each curve is labelled with its gate voltage; a scale of colours from dark to",
        "light follows the gate voltage, and the legend lists the highest first. Of more",
        "than " + count_text(companions::most_drawn_curves) + " curves, " +
            count_text(companions::most_drawn_curves) +
            " are drawn, spread over the family, the first and the last",
        "among them. When the table is not the one MOSFET_input_data.txt beside it",
        "gives, the curves are named from the table's header and a line on standard",
        "error says so; a value that mosfet-vi --check marks is told there too.",
        "",
    };
}

}  // namespace

std::vector<std::string> sheet_help_lines() {
    std::vector<std::string> lines = {
        "Usage: mosfet-vi-sheet [TABLE.csv]",
        "       mosfet-vi-sheet --help | --version",
        "",
        "Writes the curve table of mosfet-vi (by default MOSFET_transistor_vi.csv in the",
        "current folder) as a workbook beside it, with .xlsx for .csv, that any",
        "spreadsheet opens, in any language:",
        "  Curves      the curves as an XY chart, one line per gate voltage and the",
        "              edge of saturation dashed; shown when the workbook opens",
        "  Table       the table's header, then every row, each cell a number",
        "  Parameters  MOSFET_input_data.txt from the table's folder, when the table",
        "              is the one it gives",
        "  Bias point  with those parameters: VG and VD to type (from the middle",
        "              curve and half the last VD) and a load line's VDD and RD; ID,",
        "              VDsat, gm, gds, ro, gm/ID and gm*ro as formulas that follow",
        "              them, and the load line's operating point. The Curves chart",
        "              marks the bias point and draws the load line from these cells",
        "  Transfer    ID and gm against VG at the bias point's VD, as a chart",
        "Numbers in a workbook have no decimal point or comma of their own: a",
        "spreadsheet set to German or French shows them with its decimal comma.",
        "",
    };
    // The shared chart paragraph sits between the sheet's description and its limits.
    append(lines, chart_help_lines());
    append(lines,
           {
               "A table larger than a worksheet (" + count_text(table::worksheet_rows) + " rows, " +
                   count_text(table::worksheet_columns) + " columns) is refused.",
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
           });
    return lines;
}

std::vector<std::string> plot_help_lines() {
    std::vector<std::string> lines = {
        "Usage: mosfet-vi-plot [-o PREFIX] [-d DATAFILE] [TABLE.csv]",
        "       mosfet-vi-plot --help | --version",
        "",
        "Draws the curve table of mosfet-vi (by default MOSFET_transistor_vi.csv in the",
        "current folder) with gnuplot, as PREFIX.png (1200 x 800) and PREFIX.svg: drain",
        "voltage across, drain current up, one line per gate voltage and the edge of",
        "saturation dashed.",
        "",
    };
    append(lines, chart_help_lines());
    append(lines,
           {
               "A table of more than " + count_text(companions::most_plotted_rows) +
                   " rows is thinned to about that many, spread over the",
               "rows and over the drain voltage, the first and the last row among them.",
               "Nothing is written when the table cannot be read or is not mosfet-vi's.",
               "",
               "Options:",
               "  -o PREFIX    write PREFIX.png and PREFIX.svg (default: the table's path",
               "               without .csv)",
               "  -d DATAFILE  also write the numbers drawn: VD, Bound, then each curve drawn,",
               "               one row drawn a line, NaN where a cell is empty or not finite",
               "  --help, -h   this text",
               "  --version    the version and the licence",
               "  --           the next word is the table, even if it starts with -",
               "",
               "Exit status: 0 done; 1 the table was refused or the pictures could not be",
               "drawn (the reason is on standard error); 2 a wrong option.",
               "",
               "More: man mosfet-vi-plot",
           });
    return lines;
}

std::vector<std::string> plot_version_lines() {
    return {
        "mosfet-vi-plot " MOSFET_VI_VERSION,
        "Copyright (c) 2026 the mosfet-vi developers.",
        "MIT licence: free to use, copy, change and share; there is no warranty.",
        "Draws with gnuplot, which it runs.",
    };
}

std::vector<std::string> plot_usage_hint_lines() {
    return {
        "Usage: mosfet-vi-plot [-o PREFIX] [-d DATAFILE] [TABLE.csv]; mosfet-vi-plot --help "
        "tells more."};
}

std::vector<std::string> sheet_version_lines(std::string_view library_version) {
    return {
        "mosfet-vi-sheet " MOSFET_VI_VERSION,
        "Copyright (c) 2026 the mosfet-vi developers.",
        "MIT licence: free to use, copy, change and share; there is no warranty.",
        "Writes workbooks with libxlsxwriter " + std::string(library_version) + " (BSD licence).",
    };
}

std::vector<std::string> sheet_usage_hint_lines() {
    return {"Usage: mosfet-vi-sheet [TABLE.csv]; mosfet-vi-sheet --help tells more."};
}

std::string usage_error(const command_line::UsageError& error) {
    // Only missing_value gets its own wording; every other kind is worded as an unknown option.
    if (error.kind == command_line::UsageErrorKind::missing_value) {
        return "option " + quoted(error.word) + " needs a value";
    }
    // The suggestion is appended only when one is present: "--hepl" with suggestion "--help" reads
    // "unknown option \"--hepl\"; did you mean --help?".
    return "unknown option " + quoted(error.word) +
           (error.suggestion ? "; did you mean " + std::string(*error.suggestion) + "?" : "");
}

std::string bare_option(std::string_view word, std::string_view option) {
    // The word is quoted as typed and the option is shown with its dashes, as the caller passes
    // it.
    return quoted(word) + " is no option, and no table has that name; did you mean " +
           std::string(option) + "?";
}

std::string one_table_at_a_time(std::string_view first, std::string_view second) {
    // Names the first two tables found in the order given.
    return "one table at a time: " + quoted(first) + " and " + quoted(second);
}

std::string empty_table_name() {
    return "an empty table name";
}

std::string empty_file_name() {
    return "an empty file name";
}

}  // namespace mosfet::words
