/*
 * Tests how the sheet tool reads its command line and the file names it derives from the table's
 * path. sheet_command turns the words after the program name into a SheetCommand: its kind, the
 * table path (MOSFET_transistor_vi.csv when none is given) and an error text for a usage error.
 * workbook_name_for and parameter_file_beside give the workbook and the parameter file in the
 * table's folder. temporary_name_for adds .partial to the workbook's name.
 */
#include "sheet/sheet_options.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "sheet/output_file.hpp"
#include "sheet/parameters_beside_table.hpp"

namespace mosfet::sheet {
namespace {

using Kind = SheetCommand::Kind;

// The first word that decides wins. A table name followed by --help is help, and an unknown option
// before --help is a usage error. After --, every word is a table name, even one that starts with
// a dash.
TEST(SheetCommand, OneTableOrOneOptionTheFirstWordThatDecidesCounts) {
    const struct {
        std::vector<const char*> words;
        Kind kind;
        std::string table;
        std::string error;
    } cases[] = {
        {{}, Kind::write, "MOSFET_transistor_vi.csv", ""},
        {{"runs/a.csv"}, Kind::write, "runs/a.csv", ""},
        {{"--help"}, Kind::help, "MOSFET_transistor_vi.csv", ""},
        {{"-h"}, Kind::help, "MOSFET_transistor_vi.csv", ""},
        {{"--version"}, Kind::version, "MOSFET_transistor_vi.csv", ""},
        {{"a.csv", "--help"}, Kind::help, "a.csv", ""},
        {{"--version", "-x"}, Kind::version, "MOSFET_transistor_vi.csv", ""},
        {{"--", "-odd.csv"}, Kind::write, "-odd.csv", ""},
        {{"--", "--help"}, Kind::write, "--help", ""},
        {{"-x"}, Kind::usage_error, "MOSFET_transistor_vi.csv", "unknown option \"-x\""},
        {{"--check"}, Kind::usage_error, "MOSFET_transistor_vi.csv", "unknown option \"--check\""},
        {{"-"}, Kind::usage_error, "MOSFET_transistor_vi.csv", "unknown option \"-\""},
        {{"-x", "--help"}, Kind::usage_error, "MOSFET_transistor_vi.csv", "unknown option \"-x\""},
        {{"a.csv", "b.csv"},
         Kind::usage_error,
         "MOSFET_transistor_vi.csv",
         "one table at a time: \"a.csv\" and \"b.csv\""},
        {{""}, Kind::usage_error, "MOSFET_transistor_vi.csv", "an empty table name"},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const char* word : c.words) {
            trace.append(word).append(" ");
        }
        SCOPED_TRACE(trace);
        const SheetCommand command = sheet_command(c.words);
        EXPECT_EQ(command.kind, c.kind);
        // The table path is compared only when the command is not a usage error.
        if (c.kind != Kind::usage_error) {
            EXPECT_EQ(command.table_path, c.table);
        }
        EXPECT_EQ(command.error, c.error);
    }
}

// A final .csv in any case becomes .xlsx, and any other name gets .xlsx added. A slash or a
// backslash ends the folder part, and with no folder part the parameter file's name stands alone.
TEST(FileNames, TheWorkbookAndTheParameterFileBesideTheTable) {
    const struct {
        std::string_view table;
        std::string_view workbook;
        std::string_view parameters;
    } cases[] = {
        {"MOSFET_transistor_vi.csv", "MOSFET_transistor_vi.xlsx", "MOSFET_input_data.txt"},
        {"runs/a.CSV", "runs/a.xlsx", "runs/MOSFET_input_data.txt"},
        {"/tmp/x/table", "/tmp/x/table.xlsx", "/tmp/x/MOSFET_input_data.txt"},
        {"runs\\b.csv", "runs\\b.xlsx", "runs\\MOSFET_input_data.txt"},
        {".csv", ".xlsx", "MOSFET_input_data.txt"},
        {"csv", "csv.xlsx", "MOSFET_input_data.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(workbook_name_for(c.table), c.workbook);
        EXPECT_EQ(parameter_file_beside(c.table), c.parameters);
    }
    EXPECT_EQ(temporary_name_for("runs/a.xlsx"), "runs/a.xlsx.partial");
}

}  // namespace
}  // namespace mosfet::sheet
