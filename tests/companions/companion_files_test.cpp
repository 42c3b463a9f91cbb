/*
 * Checks how a table path yields its companion names: a final .csv, in any case, becomes .xlsx, or
 * else .xlsx is appended; the parameter file takes the table's folder, whichever slash separates
 * it; and a file still being written gets .partial appended.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "companions/parameters_beside.hpp"
#include "companions/pending_file.hpp"

namespace mosfet::companions {
namespace {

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
    // SCOPED_TRACE adds the table path to any failure, so a mismatch names its own case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(output_name_for(c.table, ".xlsx"), c.workbook);
        EXPECT_EQ(parameter_file_beside(c.table), c.parameters);
    }
    EXPECT_EQ(temporary_name_for("runs/a.xlsx"), "runs/a.xlsx.partial");
}

}  // namespace
}  // namespace mosfet::companions
