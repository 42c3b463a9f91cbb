#pragma once

#include <string>

#include "driver/parameter_file.hpp"
#include "e2e/tool_runner.hpp"

// The files mosfet-vi writes, made by the tool's own code: the parameter file and the curve
// table for any parameters, byte for byte as a run writes them. And a look inside a workbook.

namespace mosfet::sheet {

std::string parameter_file_bytes(const driver::RunParameters& parameters);
std::string table_bytes(const driver::RunParameters& parameters);

// Writes both files into the folder under their names, as after a run.
void write_run_files(const e2e::ScratchFolder& folder, const driver::RunParameters& parameters);

// One part of a zip file (unzip -p), or "" when it is not there.
std::string zip_part(const std::string& zip_path, const std::string& part);

// How often `piece` occurs in `text`.
std::size_t occurrences(const std::string& text, const std::string& piece);

}  // namespace mosfet::sheet
