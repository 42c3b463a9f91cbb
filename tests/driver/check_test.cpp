/*
 * Tests table_forecast, which reports how large a run's table would be for the given
 * RunParameters: its curves, rows and bytes, or the sweep guard's refusal. Small tables are
 * checked against fixed texts. Large ones are compared with table::measure_curve_table. The
 * forecast must match it exactly up to its counting bound. Beyond that bound it says "about",
 * gives megabytes, and must come within set tolerances.
 */
#include "driver/check.hpp"

#include <gtest/gtest.h>

#include <string>

#include "model/device_model.hpp"
#include "table/curve_table.hpp"
#include "table/sweep.hpp"

namespace mosfet::driver {
namespace {

// Ends every line with a bare line feed, so a whole forecast can be compared as one string.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// Default parameters with only the four sweep fields changed.
RunParameters with_sweep(double VGDelta, std::int32_t NVGate, double VDDelta, double VDmax) {
    RunParameters p;
    p.VGDelta = VGDelta;
    p.NVGate = NVGate;
    p.VDDelta = VDDelta;
    p.VDmax = VDmax;
    return p;
}

TEST(TableForecast, CountsTheCurvesRowsAndBytesARunWrites) {
    struct Case {
        const char* name;
        RunParameters parameters;
        std::string first_line;
    };
    // NVGate counts curves from 0, so NVGate 0 gives one curve and -1 gives none. The rows exclude
    // the header line.
    const Case cases[] = {
        {"defaults", RunParameters{},
         "A run would write MOSFET_transistor_vi.csv: 7 curves, 76 rows, 5710 bytes."},
        {"one curve", with_sweep(1.0, 0, 1.0, 2.0),
         "A run would write MOSFET_transistor_vi.csv: 1 curve, 3 rows, 85 bytes."},
        {"no curves", with_sweep(1.0, -1, 1.0, 1.0),
         "A run would write MOSFET_transistor_vi.csv: 0 curves, 2 rows, 33 bytes."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TableForecast forecast = table_forecast(c.parameters);
        EXPECT_FALSE(forecast.refusal);
        ASSERT_EQ(forecast.lines.size(), 1U);
        EXPECT_EQ(forecast.lines[0], c.first_line);
    }
}

// A zero VDDelta is refused by the guard. The forecast then holds the refusal in its own field and
// also, indented, under a line naming the file a run would never open.
TEST(TableForecast, GivesTheGuardsRefusal) {
    const TableForecast forecast = table_forecast(with_sweep(1.0, 6, 0.0, 20.0));
    ASSERT_TRUE(forecast.refusal);
    EXPECT_EQ(*forecast.refusal, "VDDelta must be positive: the sweep would never end");
    EXPECT_EQ(joined(forecast.lines),
              "A run would refuse the sweep, before it opens MOSFET_transistor_vi.csv:\n"
              "  VDDelta must be positive: the sweep would never end\n");
}

// One curve and 2,000,001 rows (6 million numbers): still counted, and more than a spreadsheet
// shows.
TEST(TableForecast, SaysWhenASpreadsheetWouldCutTheTable) {
    const RunParameters p = with_sweep(1.0, 0, 0.00001, 20.0);
    const model::ModelParameters model{p.K_conductance_parameter, p.VTransition, p.V_DS_Early};
    const table::TableExtent extent = table::measure_curve_table(
        table::plan_sweep(model, p.VGDelta, p.NVGate), p.VDDelta, p.VDmax);
    // The rows plus the header line exceed spreadsheet_rows. The count is still exact, with no
    // "about".
    ASSERT_GT(extent.rows + 1, spreadsheet_rows);
    const std::string text = joined(table_forecast(p).lines);
    EXPECT_NE(text.find("1 curve, 2000001 rows, " + std::to_string(extent.bytes) + " bytes."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("more than the 1,048,576 rows a spreadsheet shows"), std::string::npos)
        << text;

    const std::string small = joined(table_forecast(RunParameters{}).lines);
    // The default table fits a spreadsheet, so no warning appears.
    EXPECT_EQ(small.find("spreadsheet"), std::string::npos);
}

// Beyond the counting bound the rows are the guard's estimate and the size is sampled: marked
// "about", and within a few percent of the table a run writes.
TEST(TableForecast, EstimatesALargeTableNearItsTrueSize) {
    // Seven curves over the same sweep pass the counting bound. The row figure must be within two
    // rows of the measured count, and the size within ten percent of the measured bytes.
    const RunParameters p = with_sweep(1.0, 6, 0.00001, 20.0);  // 12.6 million numbers
    const model::ModelParameters model{p.K_conductance_parameter, p.VTransition, p.V_DS_Early};
    const table::TableExtent extent = table::measure_curve_table(
        table::plan_sweep(model, p.VGDelta, p.NVGate), p.VDDelta, p.VDmax);

    const std::string line = table_forecast(p).lines.at(0);
    const std::string rows_mark = "7 curves, about ";
    const std::size_t rows_at = line.find(rows_mark);
    ASSERT_NE(rows_at, std::string::npos) << line;
    const double rows = std::stod(line.substr(rows_at + rows_mark.size()));
    EXPECT_NEAR(rows, static_cast<double>(extent.rows), 2.0) << line;

    const std::size_t size_at = line.find("rows, about ");
    ASSERT_NE(size_at, std::string::npos) << line;
    // 12 is the length of "rows, about ", so stod starts at the megabyte figure and stops at the
    // blank before "MB.".
    const double megabytes = std::stod(line.substr(size_at + 12));
    EXPECT_NE(line.find(" MB."), std::string::npos) << line;
    EXPECT_NEAR(megabytes * 1e6, static_cast<double>(extent.bytes),
                0.1 * static_cast<double>(extent.bytes))
        << line;
}

}  // namespace
}  // namespace mosfet::driver
