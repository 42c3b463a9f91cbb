#pragma once

#include <string>
#include <vector>

#include "parameters/parameter_table.hpp"
#include "parameters/parameter_writer.hpp"
#include "support/tool_runner.hpp"

// The files mosfet-vi writes, made by the tool's own code: the parameter file and the curve
// table for any parameters, byte for byte as a run writes them. And a look inside a workbook.

namespace mosfet::e2e {

std::string parameter_file_bytes(const parameters::RunParameters& parameters);
std::string table_bytes(const parameters::RunParameters& parameters);

// Writes both files into the folder under their names, as after a run.
void write_run_files(const ScratchFolder& folder, const parameters::RunParameters& parameters);

// A table of the tool's rarer texts: a gate voltage past 99.9 V and a negative subnormal one,
// infinities, NaN, three-digit exponents, a negative subnormal's "-0.000000", a number of six
// digits before the point, the last number below 0.1 in exponent form, the smallest normal
// number's text (whose value is subnormal).
inline const std::string rare_texts_table =
    "VD V,Bound, 2.0 V,**** V,-0.0 V\r\n"
    "0.000000,0.000000,INF,-NaN,0.999995E-01\r\n"
    "0.100000,0.999000+100,0.100000-299,-0.000000,0.222507-307\r\n"
    "1.00000,,0.123457E+07,-0.500000,-0.222507-307\r\n"
    "123457.,,-INF,NaN,-0.999995E-01\r\n";

// The tables both companion programs refuse, and the words they refuse them in (after the
// program's name), the table named MOSFET_transistor_vi.csv.
struct DamagedTable {
    std::string name;
    std::string bytes;
    std::string message;
};
std::vector<DamagedTable> damaged_tables();

// The values of the elements named `element` in an XML text, in order: the series names of a
// chart ("c:v" in the chart's part), the titles of an SVG's series ("title").
std::vector<std::string> element_texts(const std::string& xml, const std::string& element);

// One part of a zip file (unzip -p), or "" when it is not there.
std::string zip_part(const std::string& zip_path, const std::string& part);

// How often `piece` occurs in `text`.
std::size_t occurrences(const std::string& text, const std::string& piece);

}  // namespace mosfet::e2e
