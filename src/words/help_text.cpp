/*
 * Builds the --help and --version texts and the one-line usage errors as plain strings, without
 * terminators, for the caller to print. The help's parameter rows are generated from
 * parameters::parameter_table in table order, between the fixed paragraphs on the file layout and
 * on decimal points. The version text takes MOSFET_VI_VERSION from the build, which the #error
 * check requires. The two error lines quote the argument as given and always end by pointing to
 * mosfet-vi --help.
 */
#include "words/help_text.hpp"

#include "numbers/output_fields.hpp"
#include "parameters/parameter_table.hpp"

// The build passes the project's version in; there is no other copy of it.
#ifndef MOSFET_VI_VERSION
#error "MOSFET_VI_VERSION must be defined by the build"
#endif

namespace mosfet::words {
namespace {

// "  2  VTransition              threshold voltage, V"
std::string parameter_help_line(std::size_t index) {
    const parameters::ParameterDescription& parameter = parameters::parameter_table[index];
    std::string line = "  " + numbers::integer_field(parameters::line_of(index), 1) + "  ";
    // Pads the name to 25 columns so the meanings line up; the subtraction expects names of at
    // most 25 characters.
    line.append(parameter.name).append(25 - parameter.name.size(), ' ').append(parameter.meaning);
    // A parameter without a unit gets no trailing comma.
    if (!parameter.unit.empty()) {
        line.append(", ").append(parameter.unit);
    }
    return line;
}

}  // namespace

std::vector<std::string> help_lines() {
    std::vector<std::string> lines = {
        "Usage: mosfet-vi [--check | --spice | --help | --version]",
        "",
        "Writes the drain-current curves of a square-law MOSFET as a table for a",
        "spreadsheet. It reads MOSFET_input_data.txt in the current folder and writes",
        "MOSFET_transistor_vi.csv. Without a parameter file it first writes one with",
        "the defaults (and the usage notes ReadMe2Use.txt): edit it and run again.",
        "An unknown option (-x, --x) is an error; other arguments are ignored.",
        "",
        "The parameter file: line 1 is a header; lines 2 to 8 hold one number each in",
        "columns 1 to 25 (from column 26 on, a comment); line 9 must exist, even empty.",
    };
    // One row per table entry, so adding a parameter to the table adds its help row.
    for (std::size_t i = 0; i < parameters::parameter_count; ++i) {
        lines.push_back(parameter_help_line(i));
    }
    lines.insert(
        lines.end(),
        {
            "",
            "A number without a decimal point has 15 implied decimals: 100 reads as 1e-13.",
            "Type the point: 100. (or 100.0). A comma ends the number: 2,5 reads as 2e-15.",
            "",
            "Options:",
            "  --check      read the parameter file as a run would and write nothing: each",
            "               value as read, what was likely not meant, the table's size",
            "  --spice      print a SPICE deck of the table's curves for ngspice -b and",
            "               write nothing: level 1, KP = 2K (K here is k'W/(2L)), W = L",
            "  --help, -h   this text",
            "  --version    the version and the licence",
            "",
            "Exit status: 0 done; 1 --check marked a value, or --spice refused the family;",
            "2 unknown option; 255 (-1) the run failed (or would fail), with a three-line",
            "diagnostic on standard error.",
            "",
            "More: man mosfet-vi",
        });
    return lines;
}

std::vector<std::string> version_lines() {
    // The macro is joined by string literal concatenation, so the build must define it as a string
    // literal.
    return {
        "mosfet-vi " MOSFET_VI_VERSION,
        "Copyright (c) 2026 the mosfet-vi developers.",
        "MIT licence: free to use, copy, change and share; there is no warranty.",
    };
}

std::string usage_error_line(const std::string& argument,
                             const std::optional<std::string>& suggestion) {
    // The suggestion clause appears only when one is given, followed by a blank before the pointer
    // to --help; the argument is quoted as typed, with no escaping.
    return "mosfet-vi: unknown option \"" + argument + "\"; " +
           (suggestion ? "did you mean " + *suggestion + "? " : "") +
           "mosfet-vi --help lists the options";
}

std::string bare_option_line(const std::string& word, std::string_view option) {
    // The option is printed as passed, dashes included, and the word is quoted as typed.
    return "mosfet-vi: \"" + word + "\" is no option, and no file has that name; did you mean " +
           std::string(option) + "? mosfet-vi --help lists the options";
}

}  // namespace mosfet::words
