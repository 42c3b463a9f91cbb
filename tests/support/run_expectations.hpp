#pragma once

// The end-to-end tests' one fixture, for every platform: the file names, the reference files of
// tests/e2e/data (the default parameter file among them), the parameter-file builder, the
// closing line and the diagnostic.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/tool_runner.hpp"

#ifndef MOSFET_TEST_DATA
#error "MOSFET_TEST_DATA must name the folder of the reference files (tests/e2e/data)"
#endif

namespace mosfet::e2e {

inline const std::string parameter_file = "MOSFET_input_data.txt";
inline const std::string usage_notes = "ReadMe2Use.txt";
inline const std::string curve_table = "MOSFET_transistor_vi.csv";
inline const std::string normal_exit = " Normal exit.\r\n";

// A file of tests/e2e/data, byte for byte: the three files of a first run as they have always
// been written ("default_parameter_file.txt", "default_usage_notes.txt", "default_table.csv").
inline std::string reference_file(const std::string& name) {
    std::ifstream file(MOSFET_TEST_DATA "/" + name, std::ios::binary);
    EXPECT_TRUE(file.is_open()) << "no reference file " << name;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The parameter file a first run writes.
inline const std::string& default_parameter_file() {
    static const std::string bytes = reference_file("default_parameter_file.txt");
    return bytes;
}

// A parameter file: a header, the seven given lines as typed, and the empty ninth line.
inline std::string parameter_file_of(const std::vector<std::string>& value_lines) {
    std::string text = "edited by hand\r\n";
    for (const std::string& line : value_lines) {
        text += line + "\r\n";
    }
    return text + "\r\n";
}

// A value typed in the 25 columns of its field, then a comment: "2.0" gives "2.0", 22 blanks and
// ",comment".
inline std::string field(const std::string& text) {
    return text + std::string(text.size() < 25 ? 25 - text.size() : 0, ' ') + ",comment";
}

inline std::vector<std::string> fields(const std::vector<std::string>& texts) {
    std::vector<std::string> lines;
    for (const std::string& text : texts) {
        lines.push_back(field(text));
    }
    return lines;
}

// A parameter file with the given seven number fields, each in its 25 columns.
inline std::string parameter_file_with(const std::vector<std::string>& texts) {
    return parameter_file_of(fields(texts));
}

// The default values as a careful user types them.
inline const std::vector<std::string> default_fields = {"2.0", "100.0", "0.0008", "1.0",
                                                        "6",   "1.0",   "20.0"};

inline std::string diagnostic(const std::string& heading, const std::string& message,
                              const std::string& statement) {
    return "? " + heading + "\r\n? " + message + "\r\n? " + statement + ",...\n";
}

// A run that must succeed; returns the table's lines (the last element is the empty text after
// the final CR LF).
inline std::vector<std::string> table_of_successful_run(const ScratchFolder& folder) {
    const ToolRun run = run_tool(folder);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, normal_exit);
    EXPECT_EQ(run.err, "");
    return crlf_lines(folder.read(curve_table));
}

}  // namespace mosfet::e2e
