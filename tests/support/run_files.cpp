/*
 * Builds the two files a run leaves, the parameter file and the curve table, from the tool's own
 * writer and sweep code, so a test can set up a folder as if the tool had run. It also lists
 * damaged curve tables, each paired with the message it must draw, and gives small helpers for
 * looking inside workbooks and charts: a zip part read through unzip, the texts of XML elements
 * and a count of occurrences.
 */
#include "support/run_files.hpp"

#include <cstdio>

#include "table/curve_table.hpp"
#include "table/sweep.hpp"

namespace mosfet::e2e {

// Each line from the writer is ended by CR LF, the last one included.
std::string parameter_file_bytes(const parameters::RunParameters& parameters) {
    std::string bytes;
    for (const std::string& line : parameters::parameter_file_lines(parameters)) {
        bytes.append(line).append("\r\n");
    }
    return bytes;
}

std::string table_bytes(const parameters::RunParameters& p) {
    // The plan fixes the gate-voltage columns from the model parameters, VGDelta and NVGate, and
    // both the header and every row are written from this one plan, so their columns agree.
    const table::SweepPlan plan =
        table::plan_sweep(parameters::model_parameters(p), p.VGDelta, p.NVGate);
    std::string bytes = table::header_line(plan) + "\r\n";
    // run_sweep calls back once per row, in order, and each row's line gets its own CR LF, so the
    // bytes end with a line break.
    table::run_sweep(plan, p.VDDelta, p.VDmax, [&](const table::TableRow& row) {
        table::append_row_line(bytes, plan, row);
        bytes.append("\r\n");
    });
    return bytes;
}

void write_run_files(const ScratchFolder& folder, const parameters::RunParameters& parameters) {
    folder.write("MOSFET_input_data.txt", parameter_file_bytes(parameters));
    folder.write("MOSFET_transistor_vi.csv", table_bytes(parameters));
}

std::vector<DamagedTable> damaged_tables() {
    // A four-column header and one row that fits it; most of the cases below are made by breaking
    // one of the two.
    const std::string header = "VD V,Bound, 2.0 V, 3.0 V\r\n";
    const std::string row = "0.100000,0.800800E-02,0.000000,0.152152\r\n";
    // In "too many cells" the row loses its CR LF (size minus 2) and gains a fifth cell; "binary"
    // is one line of 600,000 bytes, past the 524288 its message names.
    return {
        {"empty", "", "MOSFET_transistor_vi.csv: is empty: a curve table starts with its header"},
        {"not the header", "VD,ID\r\n" + row,
         "MOSFET_transistor_vi.csv, line 1: the header is \"VD,ID\", not a curve table's: it "
         "starts \"VD V,Bound\""},
        {"a header group", "VD V,Bound, 2.0 V,3 V\r\n" + row,
         "MOSFET_transistor_vi.csv, line 1: the header's column 4 is \"3 V\", not a gate voltage "
         "as mosfet-vi writes it (\" 2.0 V\")"},
        {"no curves", "VD V,Bound\r\n0.000000,\r\n",
         "MOSFET_transistor_vi.csv, line 1: the table has no curves (NVGate is negative)"},
        {"no rows", header, "MOSFET_transistor_vi.csv: has a header but no rows"},
        {"too few cells", header + row + "7.00000,,0.000000\r\n",
         "MOSFET_transistor_vi.csv, line 3: has 3 cells, the header names 4"},
        {"too many cells", header + row + row.substr(0, row.size() - 2) + ",1.00000\r\n",
         "MOSFET_transistor_vi.csv, line 3: has 5 cells, the header names 4"},
        {"not a number", header + row + "7.00000,,0.000000,abc\r\n",
         "MOSFET_transistor_vi.csv, line 3: column 4 is \"abc\", not a number as mosfet-vi "
         "writes it"},
        {"an empty current", header + "7.00000,,,0.856000\r\n",
         "MOSFET_transistor_vi.csv, line 2: column 3 is empty"},
        {"an empty line", header + row + "\r\n" + row,
         "MOSFET_transistor_vi.csv, line 3: column 1 is empty"},
        {"cut short", header + row + "7.00000,,0.000000,0.85",
         "MOSFET_transistor_vi.csv, line 3: ends without a line break: the table is cut short"},
        {"binary", header + std::string(600'000, 'x') + "\r\n",
         "MOSFET_transistor_vi.csv, line 2: is longer than any line of a table that fits a "
         "worksheet (524288 bytes)"},
    };
}

std::vector<std::string> element_texts(const std::string& xml, const std::string& element) {
    std::vector<std::string> texts;
    const std::string open = "<" + element + ">";
    const std::string close = "</" + element + ">";
    // Each search starts one past the last opening tag, and only the exact tag with no attributes
    // matches: for "title", "<title>a</title><title>b</title>" gives {"a", "b"}.
    for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
        const std::size_t begin = at + open.size();
        // With no closing tag after it, find gives npos and substr takes the rest of the text.
        texts.push_back(xml.substr(begin, xml.find(close, begin) - begin));
    }
    return texts;
}

std::string zip_part(const std::string& zip_path, const std::string& part) {
    // Standard error is sent to /dev/null, so unzip's complaints about a missing part or archive
    // never enter the text.
    const std::string command = "unzip -p '" + zip_path + "' '" + part + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    // A failed popen gives the empty text, the same as a missing part.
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
    // The next search starts past the whole match, so matches never overlap: "aa" in "aaaa" counts
    // 2.
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + piece.size())) {
        ++count;
    }
    return count;
}

}  // namespace mosfet::e2e
