#include "words/check_words.hpp"
#include "words/diagnostic.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "parameters/parameter_table.hpp"
#include "support/joined_lines.hpp"
#include "support/reading_of.hpp"
#include "table/curve_table.hpp"

namespace mosfet::words {
namespace {

table::PlannedTable planned(double VGDelta, std::int32_t NVGate, double VDDelta, double VDmax) {
    const parameters::RunParameters p = parameters::default_parameters();
    return table::plan_table(parameters::model_parameters(p), {VGDelta, NVGate, VDDelta, VDmax});
}

TEST(PlanWords, CountTheCurvesRowsAndBytesARunWrites) {
    struct Case {
        const char* name;
        table::PlannedTable plan;
        std::string words;
    };
    const Case cases[] = {
        {"defaults", planned(1.0, 6, 1.0, 20.0),
         "A run would write MOSFET_transistor_vi.csv: 7 curves, 76 rows, 5710 bytes.\n"},
        {"one curve", planned(1.0, 0, 1.0, 2.0),
         "A run would write MOSFET_transistor_vi.csv: 1 curve, 3 rows, 85 bytes.\n"},
        {"no curves", planned(1.0, -1, 1.0, 1.0),
         "A run would write MOSFET_transistor_vi.csv: 0 curves, 2 rows, 33 bytes.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanWords words = plan_words(c.plan);
        EXPECT_EQ(joined_lines(words.lines), c.words);
        EXPECT_EQ(words.marks, 0);
    }
}

TEST(PlanWords, GiveTheGuardsRefusal) {
    const table::PlannedTable plan = planned(1.0, 6, 0.0, 20.0);
    ASSERT_TRUE(plan.refusal);
    EXPECT_EQ(diagnostic(*plan.refusal, {files::Operation::open, 10}).text(),
              "? Run-Time Error:\r\n? VDDelta must be positive: the sweep would never end\r\n"
              "? OPEN(UNIT=10,...\n");
    EXPECT_EQ(joined_lines(plan_words(plan).lines),
              "A run would refuse the sweep, before it opens MOSFET_transistor_vi.csv:\n"
              "  VDDelta must be positive: the sweep would never end\n");
}

// A spreadsheet holds 1,048,576 rows, the header among them: one curve from 0 V in steps of
// 1 V has a row per volt, so VDmax 1048575 gives 1,048,576 rows and one header too many.
TEST(PlanWords, SayWhenASpreadsheetWouldCutTheTableCountingTheHeader) {
    const std::string warning = "more than the 1,048,576 rows a spreadsheet holds";
    const std::string too_many = joined_lines(plan_words(planned(1.0, 0, 1.0, 1048575.0)).lines);
    EXPECT_NE(too_many.find("1 curve, 1048576 rows"), std::string::npos) << too_many;
    EXPECT_NE(too_many.find(warning), std::string::npos) << too_many;

    const std::string fits = joined_lines(plan_words(planned(1.0, 0, 1.0, 1048574.0)).lines);
    EXPECT_NE(fits.find("1 curve, 1048575 rows"), std::string::npos) << fits;
    EXPECT_EQ(fits.find("spreadsheet"), std::string::npos) << fits;
}

TEST(PlanWords, MarkATableThatRunsPastVDmaxOrHeaderCellsThatOverflow) {
    struct Case {
        const char* name;
        table::PlannedTable plan;
        std::string mark;
    };
    const Case cases[] = {
        {"VDmax below NVGate x VGDelta", planned(1.0, 6, 1.0, 5.0),
         "  ! VDmax, 5.00000000000000 V, lies below NVGate x VGDelta, 6.00000000000000 V,\n"
         "    where the last curve saturates: the table runs on to that boundary, past\n"
         "    VDmax.\n"},
        {"gate voltages of 100 V and more", planned(10.0, 10, 1.0, 200.0),
         "  ! Gate voltages of 100 V or more, or of -10 V or less, do not fit the four\n"
         "    columns of the table's header: their header cells read ****.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanWords words = plan_words(c.plan);
        EXPECT_EQ(words.marks, 1);
        const std::string text = joined_lines(words.lines);
        EXPECT_EQ(text.substr(text.find('\n') + 1), c.mark);
    }
    // VDmax exactly NVGate x VGDelta: the table ends at VDmax, its last row at 6 V, and the
    // saturation boundary is no mark.
    const table::PlannedTable at_the_boundary = planned(1.0, 6, 1.0, 6.0);
    EXPECT_EQ(plan_words(at_the_boundary).marks, 0);
    double last_VD = -1.0;
    table::run_sweep(at_the_boundary.plan.sweep, 1.0, 6.0,
                     [&](const table::TableRow& row) { last_VD = row.VD; });
    EXPECT_EQ(last_VD, 6.0);
    EXPECT_EQ(plan_words(planned(1.0, 6, 1.0, std::nextafter(6.0, 0.0))).marks, 1);

    // 2 + 9 x 10.75 = 98.75 V: the last header cell still holds it.
    EXPECT_EQ(plan_words(planned(10.75, 9, 1.0, 200.0)).marks, 0);
}

// Beyond the counting bound the rows are still the guard's exact count, but the size is sampled:
// marked "about", and within a few percent of the table a run writes.
TEST(PlanWords, CountALargeTablesRowsAndEstimateItsSize) {
    const table::PlannedTable plan = planned(1.0, 6, 0.00001, 20.0);  // 12.6 million numbers
    const table::TableExtent extent =
        table::measure_curve_table(plan.plan.sweep, plan.plan.VDDelta, plan.plan.VDmax);

    const std::string line = plan_words(plan).lines.at(0);
    EXPECT_NE(line.find("7 curves, 1400061 rows, about "), std::string::npos) << line;
    EXPECT_EQ(extent.rows, 1400061);

    const std::size_t size_at = line.find("rows, about ");
    ASSERT_NE(size_at, std::string::npos) << line;
    const double megabytes = std::stod(line.substr(size_at + 12));
    EXPECT_EQ(line.substr(line.size() - 4), " MB.") << line;
    EXPECT_NEAR(megabytes * 1e6, static_cast<double>(extent.bytes),
                0.1 * static_cast<double>(extent.bytes))
        << line;
}

// What a double-clicked run's window shows after its own lines: the reading in words after a
// failed run, the marks after a run that read a marked value, nothing else.
TEST(WindowExplanation, TheReadingInWordsAfterAFailureOrAMark) {
    const std::string fields_before_NVGate = "header\n2.0\n100.\n0.0008\n1.0\n";
    const parameters::ParameterReading refused =
        parameters::reading_of(fields_before_NVGate + "6.0\n1.0\n20.0\n\n");
    const std::vector<std::string> after_failure = window_explanation(refused, true);
    ASSERT_GE(after_failure.size(), 3U);
    EXPECT_EQ(after_failure[0], "");
    EXPECT_EQ(after_failure[1], "MOSFET_input_data.txt, as a run reads it:");
    EXPECT_EQ(after_failure.back(), "line 6, NVGate: \"6.0\": an integer takes no decimal point");

    const parameters::ParameterReading marked =
        parameters::reading_of("header\n2.0\n100\n0.0008\n1.0\n6\n1.0\n20.0\n\n");
    const std::vector<std::string> after_mark = window_explanation(marked, false);
    const std::string text = joined_lines(after_mark);
    EXPECT_NE(text.find("! \"100\" reads as 0.100000000000000E-12"), std::string::npos) << text;
    EXPECT_EQ(after_mark.back(), "Marked with ! : a run reads these values as shown.");

    const parameters::ParameterReading clean =
        parameters::reading_of("header\n2.0\n100.\n0.0008\n1.0\n6\n1.0\n20.0\n\n");
    EXPECT_TRUE(window_explanation(clean, false).empty());
    // A run that failed after a clean reading (a full disk) gets the values all the same.
    EXPECT_FALSE(window_explanation(clean, true).empty());
}

}  // namespace
}  // namespace mosfet::words
