/*
 * Writes into a scratch folder the parameter file and curve table a run would leave, made by the
 * tool's own writer and sweep code. It also gives two helpers for the sheet tests: one part of a
 * zip file read through unzip, and a count of a text's non-overlapping occurrences.
 */
#include "support/sheet_tables.hpp"

#include <cstdio>

#include "table/curve_table.hpp"
#include "table/sweep.hpp"

namespace mosfet::sheet {

std::string parameter_file_bytes(const parameters::RunParameters& parameters) {
    std::string bytes;
    for (const std::string& line : parameters::parameter_file_lines(parameters)) {
        bytes.append(line).append("\r\n");
    }
    return bytes;
}

// The header and every row come from one sweep plan, and each line is ended by CR LF, so the bytes
// end with a line break.
std::string table_bytes(const parameters::RunParameters& p) {
    const table::SweepPlan plan =
        table::plan_sweep(parameters::model_parameters(p), p.VGDelta, p.NVGate);
    std::string bytes = table::header_line(plan) + "\r\n";
    table::run_sweep(plan, p.VDDelta, p.VDmax, [&](const table::TableRow& row) {
        table::append_row_line(bytes, plan, row);
        bytes.append("\r\n");
    });
    return bytes;
}

void write_run_files(const e2e::ScratchFolder& folder,
                     const parameters::RunParameters& parameters) {
    folder.write("MOSFET_input_data.txt", parameter_file_bytes(parameters));
    folder.write("MOSFET_transistor_vi.csv", table_bytes(parameters));
}

std::string zip_part(const std::string& zip_path, const std::string& part) {
    // Standard error is discarded; a failed popen and a missing part both give the empty text.
    const std::string command = "unzip -p '" + zip_path + "' '" + part + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {};
    }
    std::string text;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        text.append(buffer, got);
    }
    ::pclose(pipe);
    return text;
}

std::size_t occurrences(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + piece.size())) {
        ++count;
    }
    return count;
}

}  // namespace mosfet::sheet
