#pragma once

#include <string>
#include <vector>

#include "parameters/parameter_reader.hpp"
#include "table/table_plan.hpp"

// The sentences of --check around the parameters it shows: what a run would do with the plan,
// and what it would do without a readable parameter file.

namespace mosfet::words {

// What a run would do with this plan, in words: the table's curves, rows and size, or the
// refusal of the sweep; `marks` counts the lines marked with "!".
//   the defaults -> {"A run would write MOSFET_transistor_vi.csv: 7 curves, 76 rows, 5,710
//                   bytes."}  (the size as written: "5710 bytes")
struct PlanWords {
    std::vector<std::string> lines;
    int marks = 0;
};
PlanWords plan_words(const table::PlannedTable& planned);

// No parameter file: a run would write one with the defaults, and the usage notes.
std::vector<std::string> no_parameter_file_lines();

// Something by the parameter file's name that a run cannot read (a folder): the lines before
// the diagnostic of the run that fails to write the defaults there.
std::vector<std::string> unreadable_name_lines();

// The parameter file cannot be opened as a run opens it: the lines before its diagnostic.
std::vector<std::string> cannot_open_lines();

// After a report with marks.
std::string marks_note();

// What a double-clicked run's window shows after the run's own lines: the reading of the
// parameter file as --check words it (its values and marks, or why a run stops reading), after
// an empty line, when the run failed or a value is marked; else nothing. The diagnostic is
// already above it, so it is not announced again.
std::vector<std::string> window_explanation(const parameters::ParameterReading& reading,
                                            bool run_failed);

}  // namespace mosfet::words
