#include "words/companion_help.hpp"

#include "table/table_format.hpp"
#include "words/text.hpp"

// The build passes the project's version in; there is no other copy of it.
#ifndef MOSFET_VI_VERSION
#error "MOSFET_VI_VERSION must be defined by the build"
#endif

namespace mosfet::words {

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
        "A table larger than a worksheet (" + count_text(table::worksheet_rows) + " rows, " +
            count_text(table::worksheet_columns) + " columns) is refused, and",
        "a chart draws at most " + count_text(table::chart_series_limit) +
            " series: of more curves it draws one in so many.",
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
    if (error.kind == command_line::UsageErrorKind::missing_value) {
        return "option " + quoted(error.word) + " needs a value";
    }
    return "unknown option " + quoted(error.word);
}

std::string one_table_at_a_time(std::string_view first, std::string_view second) {
    return "one table at a time: " + quoted(first) + " and " + quoted(second);
}

std::string empty_table_name() {
    return "an empty table name";
}

}  // namespace mosfet::words
