// mosfet-vi-sheet as a person runs it: the built program in a scratch folder of its own, its
// writes bounded by a file-size limit.

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "companions/chart_plan.hpp"
#include "companions/table_text.hpp"
#include "model/device_model.hpp"
#include "parameters/parameter_table.hpp"
#include "support/run_files.hpp"
#include "support/tool_runner.hpp"
#include "words/companion_help.hpp"

namespace mosfet::sheet {
namespace {

using e2e::occurrences;
using e2e::parameter_file_bytes;
using e2e::rare_texts_table;
using e2e::table_bytes;
using e2e::write_run_files;
using e2e::zip_part;

using companions::NumberText;
using companions::read_number_text;

namespace fs = std::filesystem;

// 64 << 20 is 67108864 bytes, the bound on each file a run may write unless a test passes its own.
constexpr std::uint64_t write_limit = std::uint64_t{64} << 20;
const std::string table = "MOSFET_transistor_vi.csv";
const std::string parameters = "MOSFET_input_data.txt";
const std::string workbook = "MOSFET_transistor_vi.xlsx";

// Options passed in without a file-size limit get the default one, so no run here is unbounded.
e2e::ToolRun run_sheet(const e2e::ScratchFolder& folder, std::vector<std::string> arguments = {},
                       e2e::RunOptions options = e2e::with_file_size_limit(write_limit)) {
    options.arguments = std::move(arguments);
    if (!options.file_size_limit) {
        options.file_size_limit = write_limit;
    }
    return e2e::run_tool(folder, options);
}

// Each line followed by CR LF, as the tool writes its output.
std::string crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text.append(line).append("\r\n");
    }
    return text;
}

// The tool's form for a failure line: its name, the message, then CR LF.
std::string failure(const std::string& message) {
    return "mosfet-vi-sheet: " + message + "\r\n";
}

TEST(SheetRun, WritesTheWorkbookOfTheDefaultTableBesideIt) {
    e2e::ScratchFolder folder;
    write_run_files(folder, parameters::default_parameters());
    const e2e::ToolRun run = run_sheet(folder);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out, "Wrote MOSFET_transistor_vi.xlsx: 7 curves, 76 rows.\r\n");
    EXPECT_EQ(run.err, "") << "no progress where standard error is not a terminal";
    // Only these three files remain, so no partial or other file is left from writing the
    // workbook.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{parameters, table, workbook}));

    const std::string book = (folder / workbook).string();
    const std::string sheets = zip_part(book, "xl/workbook.xml");
    const std::size_t curves = sheets.find("name=\"Curves\"");
    const std::size_t table_sheet = sheets.find("name=\"Table\"");
    const std::size_t parameter_sheet = sheets.find("name=\"Parameters\"");
    ASSERT_NE(curves, std::string::npos);
    ASSERT_NE(table_sheet, std::string::npos);
    ASSERT_NE(parameter_sheet, std::string::npos);
    // The sheets must stand in workbook.xml in this order: Curves, Table, Parameters, Bias point,
    // Transfer.
    EXPECT_LT(curves, table_sheet);
    EXPECT_LT(table_sheet, parameter_sheet);
    EXPECT_LT(parameter_sheet, sheets.find("name=\"Bias point\""));
    EXPECT_LT(sheets.find("name=\"Bias point\""), sheets.find("name=\"Transfer\""));

    // The highest gate voltage first, each curve in the colour of its place on one scale, the
    // Bound dashed; the x axis from 0 to the last drain voltage, the y axis from 0. Then the
    // load line, its operating point and the bias point, from the Bias point sheet's cells.
    const std::string chart = zip_part(book, "xl/charts/chart1.xml");
    // Eleven series: seven curves, the Bound, and three from the Bias point sheet.
    EXPECT_EQ(occurrences(chart, "<c:ser>"), 11U);
    EXPECT_EQ(
        e2e::element_texts(chart, "c:v"),
        (std::vector<std::string>{
            "8 V", "7 V", "6 V", "5 V", "4 V", "3 V", "2 V", "Edge of saturation (Bound)",
            "Load line", "Operating point on the load line", "Bias point (Bias point sheet)"}));
    EXPECT_NE(chart.find("<c:f>'Bias point'!$F$8</c:f>"), std::string::npos);
    EXPECT_NE(chart.find("<c:f>'Bias point'!$G$8</c:f>"), std::string::npos);
    // The colours are searched for in reverse order, each search starting where the last one
    // matched. So the highest gate voltage, drawn first, must carry the last colour of the scale.
    const std::vector<companions::Colour> colours = companions::sequential_colours(7);
    std::size_t at = 0;
    for (auto colour = colours.rbegin(); colour != colours.rend(); ++colour) {
        std::array<char, 7> hex{};
        // Six uppercase hexadecimal digits and the terminating zero fill the seven chars.
        std::snprintf(hex.data(), hex.size(), "%06X", *colour);
        at = chart.find("<a:srgbClr val=\"" + std::string(hex.data()) + "\"/>", at);
        EXPECT_NE(at, std::string::npos) << hex.data();
    }
    // The dash is looked for after the last curve colour, so it belongs to the Bound.
    EXPECT_NE(chart.find("<a:prstDash val=\"dash\"/>", at), std::string::npos);
    EXPECT_NE(chart.find("<c:f>Table!$B$2:$B$63</c:f>"), std::string::npos)
        << "the Bound series covers the rows up to VD = 6 only";
    EXPECT_NE(chart.find("<c:f>Table!$I$2:$I$77</c:f>"), std::string::npos);
    // The axis maximum of 20 is the last drain voltage of the default table.
    EXPECT_NE(chart.find("<c:max val=\"20\"/><c:min val=\"0\"/>"), std::string::npos);
    EXPECT_NE(chart.find("Drain voltage VD (V)"), std::string::npos);
    EXPECT_NE(chart.find("Drain current ID (mA)"), std::string::npos);
    EXPECT_NE(chart.find("VT = 2 V, VA = 100 V, K = 0.8 mA/V\u00b2"), std::string::npos);
}

// The cells of the Table sheet's XML as libxlsxwriter writes it in constant-memory mode, in
// order: "<c r=\"B2\"><v>0.008008</v></c>" (a number) or "<c r=\"A1\" t=\"inlineStr\"><is><t>VD
// V</t></is></c>" (a text); an empty cell is not there.
struct SheetCell {
    // Column letters followed by the row number, such as B2.
    std::string reference;
    // True for a cell written with t="inlineStr".
    bool text = false;
    // The text between the opening <v> or <t> tag and the next '<'; entities such as &gt; stay as
    // written.
    std::string content;
};

// Walks every "<c r=\"" in order. The reference starts at offset 6, the length of <c r=", and ends
// at the next quote. The content starts after the '>' that closes the first <t or <v tag, so any
// attributes of that tag are skipped.
std::vector<SheetCell> sheet_cells(const std::string& xml) {
    std::vector<SheetCell> cells;
    for (std::size_t at = xml.find("<c r=\""); at != std::string::npos;
         at = xml.find("<c r=\"", at + 1)) {
        const std::size_t end = xml.find("</c>", at);
        const std::string cell = xml.substr(at, end - at);
        SheetCell parsed;
        parsed.reference = cell.substr(6, cell.find('"', 6) - 6);
        parsed.text = cell.find("t=\"inlineStr\"") != std::string::npos;
        // A text with a blank around it has <t xml:space="preserve">.
        const std::size_t content = cell.find('>', cell.find(parsed.text ? "<t" : "<v")) + 1;
        parsed.content = cell.substr(content, cell.find('<', content) - content);
        cells.push_back(parsed);
    }
    return cells;
}

// Turns a zero-based column into spreadsheet letters, in base 26 with no zero digit. 0 is A and 25
// is Z. Column 26 gives n = 27: the last letter is A, then (27 − 1) / 26 = 1 gives another A,
// making AA.
std::string column_letters(std::size_t column) {
    std::string letters;
    for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return letters;
}

// Every comma splits, so empty fields are kept: "a,,b" gives three fields, and "a," gives two with
// the last one empty. A find that returns npos becomes the line's size, which ends the loop.
std::vector<std::string> split_at_commas(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(line.find(',', start), line.size());
        cells.push_back(line.substr(start, end - start));
        if (end == line.size()) {
            return cells;
        }
        start = end + 1;
    }
}

TEST(SheetRun, EveryCellOfTheTableSheetIsTheValueOfTheTablesText) {
    e2e::ScratchFolder folder;
    parameters::RunParameters p = parameters::default_parameters();
    // Quarter-volt gate steps over 31 curves and eighth-volt drain steps give more curves and rows
    // than the default, with fractional values.
    p.VGDelta = 0.25;
    p.NVGate = 30;
    p.VDDelta = 0.125;
    write_run_files(folder, p);
    folder.write("rare.csv", rare_texts_table);
    for (const std::string name : {"MOSFET_transistor_vi", "rare"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(run_sheet(folder, {name + ".csv"}).exit_status, 0);
        const auto cells =
            sheet_cells(zip_part((folder / (name + ".xlsx")).string(), "xl/worksheets/sheet1.xml"));
        std::size_t next = 0;
        const std::vector<std::string> lines = e2e::crlf_lines(folder.read(name + ".csv"));
        for (std::size_t row = 0; row + 1 < lines.size(); ++row) {
            const std::vector<std::string> texts = split_at_commas(lines[row]);
            for (std::size_t column = 0; column < texts.size(); ++column) {
                // Each reference is rebuilt from the table's position: zero-based column letters
                // and a one-based row.
                const std::string reference = column_letters(column) + std::to_string(row + 1);
                SCOPED_TRACE(reference + ": " + texts[column]);
                // An empty field has no cell, so next stays where it is.
                if (texts[column].empty()) {
                    continue;
                }
                ASSERT_LT(next, cells.size());
                const SheetCell& cell = cells[next++];
                EXPECT_EQ(cell.reference, reference);
                const NumberText number = read_number_text(texts[column]);
                // The header and any field that is not a finite number stay as text, exactly as
                // written in the table.
                if (row == 0 || !number.finite) {
                    EXPECT_TRUE(cell.text);
                    EXPECT_EQ(cell.content, texts[column]);
                    continue;
                }
                EXPECT_FALSE(cell.text);
                double value = 0.0;
                // The stored number must parse in full and equal exactly the double that
                // read_number_text gives for the table's text, with no rounding allowed between
                // the two.
                const auto [end, error] = std::from_chars(
                    cell.content.data(), cell.content.data() + cell.content.size(), value);
                EXPECT_TRUE(error == std::errc{} &&
                            end == cell.content.data() + cell.content.size());
                EXPECT_EQ(value, number.value) << cell.content;
            }
        }
        EXPECT_EQ(next, cells.size()) << "no cell beyond the table's";
    }
}

TEST(SheetRun, TheSameTableGivesTheSameBytesWithItsTimeAsTheCreationTime) {
    e2e::ScratchFolder folder;
    write_run_files(folder, parameters::default_parameters());
    // 2020-01-02 03:04:05 UTC
    const timespec times[2] = {{1577934245, 0}, {1577934245, 0}};
    // The table's access and modification times are both set to one fixed instant, so the
    // workbook's creation time can be checked and two runs compared.
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder / table).c_str(), times, 0), 0);
    ASSERT_EQ(run_sheet(folder).exit_status, 0);
    const std::string first = folder.read(workbook);
    ASSERT_EQ(run_sheet(folder).exit_status, 0);
    // The second run's bytes equal the first's, so nothing in the workbook comes from the time of
    // the run.
    EXPECT_EQ(folder.read(workbook), first);
    const std::string core = zip_part((folder / workbook).string(), "docProps/core.xml");
    EXPECT_NE(core.find(">2020-01-02T03:04:05Z</dcterms:created>"), std::string::npos) << core;
    EXPECT_NE(core.find(">2020-01-02T03:04:05Z</dcterms:modified>"), std::string::npos) << core;
}

// A table that is missing, not a file, or not mosfet-vi's: refused with the file, the line and
// the reason; nothing written, an earlier workbook kept as it was.
TEST(SheetRun, RefusesEveryKindOfMalformedTableAndLeavesNothingBehind) {
    // A fresh folder for each damaged table, with an earlier workbook beside it to show that the
    // workbook is not replaced.
    for (const e2e::DamagedTable& c : e2e::damaged_tables()) {
        SCOPED_TRACE(c.name);
        e2e::ScratchFolder folder;
        folder.write(table, c.bytes);
        folder.write(workbook, "an earlier workbook");
        const e2e::ToolRun run = run_sheet(folder);
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, failure(c.message));
        // No workbook is written and no other file is left behind.
        EXPECT_EQ(folder.names(), (std::vector<std::string>{table, workbook}));
        EXPECT_EQ(folder.read(workbook), "an earlier workbook");
    }
}

TEST(SheetRun, AMissingTableOrAFolderByItsNameIsRefused) {
    e2e::ScratchFolder folder;
    e2e::ToolRun run = run_sheet(folder);
    EXPECT_EQ(run.exit_status, 1);
    // The system's reason for the failed open, followed by a hint that mosfet-vi makes the table.
    EXPECT_EQ(run.err, failure("MOSFET_transistor_vi.csv: cannot be opened: No such file or "
                               "directory (mosfet-vi writes the table: run it first)"));
    // A folder with the table's name is refused as not a file.
    fs::create_directory(folder / table);
    run = run_sheet(folder);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, failure("MOSFET_transistor_vi.csv: is not a file (a curve table is a file "
                               "on a disk)"));
    // Neither refusal leaves anything but the folder the test made.
    EXPECT_EQ(folder.names(), std::vector<std::string>{table});
}

TEST(SheetRun, ATableNamedOnTheCommandLineGetsItsWorkbookBesideIt) {
    e2e::ScratchFolder folder;
    fs::create_directory(folder / "runs");
    folder.write("runs/a.csv", table_bytes(parameters::default_parameters()));
    const e2e::ToolRun run = run_sheet(folder, {"runs/a.csv"});
    EXPECT_EQ(run.exit_status, 0);
    // The message names the workbook by the path as given, in the table's folder.
    EXPECT_EQ(run.out, "Wrote runs/a.xlsx: 7 curves, 76 rows.\r\n");
    EXPECT_TRUE(folder.exists("runs/a.xlsx"));
    // No parameter file in runs/: named from the header, without a Parameters sheet.
    const std::string book = (folder / "runs/a.xlsx").string();
    // runs/ holds no parameter file, so there is no Parameters sheet and the chart is titled from
    // the table's name.
    EXPECT_EQ(zip_part(book, "xl/workbook.xml").find("Parameters"), std::string::npos);
    EXPECT_NE(zip_part(book, "xl/charts/chart1.xml").find("Drain-current curves of a.csv"),
              std::string::npos);
}

// The table is checked against the parameter file line by line, not by its header alone: new
// K and VA with the same gate voltages are found on the table's third line.
TEST(SheetRun, AParameterFileThatNoLongerMatchesIsToldAndLeftOut) {
    e2e::ScratchFolder folder;
    write_run_files(folder, parameters::default_parameters());
    parameters::RunParameters changed = parameters::default_parameters();
    // The table stays as the default parameters wrote it, while the file now holds a different K
    // and VA.
    changed.K_conductance_parameter = 0.002;
    changed.V_DS_Early = 10.0;
    folder.write(parameters, parameter_file_bytes(changed));
    e2e::ToolRun run = run_sheet(folder);
    // A mismatch is told but does not fail the run: the workbook is still written and the exit
    // status is 0.
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, failure("MOSFET_input_data.txt no longer matches the table (the table's "
                               "line 3 is not the one mosfet-vi writes from it; was the file "
                               "edited after mosfet-vi ran?): the curves are named from the "
                               "table's header, and the workbook has no Parameters sheet; run "
                               "mosfet-vi again"));
    const std::string book = (folder / workbook).string();
    EXPECT_EQ(zip_part(book, "xl/workbook.xml").find("Parameters"), std::string::npos);
    const std::string chart = zip_part(book, "xl/charts/chart1.xml");
    // Named from the header, the curve reads 2.0 V, where a matching parameter file gives 2 V.
    EXPECT_NE(chart.find("<c:v>2.0 V</c:v>"), std::string::npos);
    EXPECT_EQ(chart.find("VA = 10 V"), std::string::npos);
    EXPECT_NE(chart.find("Drain-current curves of MOSFET_transistor_vi.csv"), std::string::npos);

    std::string unreadable = parameter_file_bytes(parameters::default_parameters());
    unreadable.replace(unreadable.find("                       6,NVGate"), 24,
                       "                     6.0");
    folder.write(parameters, unreadable);
    run = run_sheet(folder);
    // The workbook is written again, and unlike the mismatch message, this one does not ask for
    // mosfet-vi to be run again.
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, failure("MOSFET_input_data.txt cannot be read as mosfet-vi reads it (line "
                               "6: Illegal character in numeric input): the curves are named "
                               "from the table's header, and the workbook has no Parameters "
                               "sheet"));
}

// At most 20 curves are drawn, the first and the last among them, the Bound on top: a family
// of exactly 20 gets every one and 21 series, one of 21 or of 300 gets 20 of its curves.
// The stored result of a formula cell of a worksheet part, as a number.
double stored_result(const std::string& sheet, const std::string& cell) {
    // Matches the named cell with any attributes, then its formula and the stored <v>; the cell
    // name goes into the pattern as it stands. With no match, the test is marked failed and 0 is
    // returned, so the loop goes on.
    std::smatch found;
    const std::regex result("<c r=\"" + cell + "\"[^>]*><f>[^<]*</f><v>([^<]*)</v>");
    if (!std::regex_search(sheet, found, result)) {
        ADD_FAILURE() << "no stored result in " << cell;
        return 0.0;
    }
    return std::stod(found[1].str());
}

// Opened in a viewer that does not recalculate, the default workbook shows the designer's
// numbers at VG 5 V, VD 10 V: each stored result is the model's own.
TEST(SheetRun, TheBiasPointSheetStoresTheModelsResults) {
    e2e::ScratchFolder folder;
    write_run_files(folder, parameters::default_parameters());
    ASSERT_EQ(run_sheet(folder).exit_status, 0);
    const std::string book = (folder / workbook).string();
    // sheet3.xml is the third worksheet part; Table is sheet1 and Parameters is sheet2, as the
    // checks in this file show.
    const std::string sheet = zip_part(book, "xl/worksheets/sheet3.xml");
    // The bias point: VG of 5 V in B2 and VD of 10 V in B3.
    EXPECT_NE(sheet.find("<c r=\"B2\" s=\"2\"><v>5</v></c>"), std::string::npos);
    EXPECT_NE(sheet.find("<c r=\"B3\" s=\"2\"><v>10</v></c>"), std::string::npos);
    // The &gt; is the escaped > of the region's text.
    EXPECT_NE(sheet.find("<v>saturation (VD &gt; VG − VT)</v>"), std::string::npos);
    const model::ModelParameters m = parameters::model_parameters(parameters::default_parameters());
    // Units come from scaling: amperes × 1000 give mA, siemens × 1000 give mS and × 1000000 give
    // µS. B10 is VG − VT = 5 − 2 = 3. B13 is 1000 / 72 µS = 13.9 kΩ, and B15 is 5.28 mS × 13.9 kΩ
    // = 73.3.
    const struct {
        const char* cell;
        double value;
        double shown;  // as the reader reads it
    } results[] = {
        {"B9", model::drain_current(m, 10.0, 5.0) * 1000.0, 7.92},
        {"B10", 3.0, 3.0},
        {"B11", model::transconductance(m, 10.0, 5.0) * 1000.0, 5.28},
        {"B12", model::output_conductance(m, 10.0, 5.0) * 1000000.0, 72.0},
        {"B13", 1000.0 / (model::output_conductance(m, 10.0, 5.0) * 1000000.0), 13.9},
        {"B15",
         model::transconductance(m, 10.0, 5.0) * 1000.0 *
             (1000.0 / (model::output_conductance(m, 10.0, 5.0) * 1000000.0)),
         73.3},
    };
    for (const auto& r : results) {
        // EXPECT_EQ requires the stored result to be exactly the model's double; EXPECT_NEAR then
        // ties it to the figure a reader sees, within 0.05.
        EXPECT_EQ(stored_result(sheet, r.cell), r.value) << r.cell;
        EXPECT_NEAR(r.value, r.shown, 0.05) << r.cell;
    }
    // The Parameters sheet ends with the same device in SPICE, as mosfet-vi --spice gives it.
    EXPECT_NE(zip_part(book, "xl/worksheets/sheet2.xml")
                  .find("<t>.model mosfet_vi NMOS (LEVEL=1 VTO=2 KP=0.0016 LAMBDA=0.01 GAMMA=0 "
                        "IS=0)</t>"),
              std::string::npos);
    // The Transfer chart sheet: ID and gm against the block of gate voltages, and the bias point.
    const std::string transfer = zip_part(book, "xl/charts/chart2.xml");
    EXPECT_EQ(e2e::element_texts(transfer, "c:v"),
              (std::vector<std::string>{"ID (mA)", "gm (mS)", "Bias point (Bias point sheet)"}));
    // The ranges cover rows 2 to 102 of the Bias point sheet, 101 gate voltages.
    EXPECT_NE(transfer.find("<c:f>'Bias point'!$I$2:$I$102</c:f>"), std::string::npos);
    EXPECT_NE(transfer.find("<c:f>'Bias point'!$K$2:$K$102</c:f>"), std::string::npos);
}

// Without the parameter file that gives the table, the workbook has neither the Bias point sheet
// nor the Transfer chart; with parameters whose bias point a spreadsheet cannot hold, it says so.
TEST(SheetRun, NoBiasPointWithoutTheParametersOfTheTableOrWithInfiniteValues) {
    e2e::ScratchFolder folder;
    write_run_files(folder, parameters::default_parameters());
    // The table stays; only the file it was made from is gone.
    fs::remove(folder / parameters);
    ASSERT_EQ(run_sheet(folder).exit_status, 0);
    std::string sheets = zip_part((folder / workbook).string(), "xl/workbook.xml");
    EXPECT_EQ(sheets.find("Bias point"), std::string::npos);
    EXPECT_EQ(sheets.find("Transfer"), std::string::npos);

    e2e::ScratchFolder zero_early;
    parameters::RunParameters p = parameters::default_parameters();
    // With V_DS_Early at 0, the run still succeeds but tells that the bias point is left out.
    p.V_DS_Early = 0.0;
    write_run_files(zero_early, p);
    const e2e::ToolRun run = run_sheet(zero_early);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_NE(run.err.find("mosfet-vi-sheet: the workbook has no Bias point sheet and no Transfer "
                           "chart"),
              std::string::npos)
        << run.err;
    sheets = zip_part((zero_early / workbook).string(), "xl/workbook.xml");
    // The Parameters sheet stays, but it has no .model line.
    EXPECT_NE(sheets.find("Parameters"), std::string::npos);
    EXPECT_EQ(sheets.find("Bias point"), std::string::npos);
    EXPECT_EQ(zip_part((zero_early / workbook).string(), "xl/worksheets/sheet2.xml").find(".model"),
              std::string::npos)
        << "no SPICE model without a LAMBDA";
}

// The series that the Bias point sheet adds to the Curves chart, after the curves and the Bound.
const std::vector<std::string> bias_series = {"Load line", "Operating point on the load line",
                                              "Bias point (Bias point sheet)"};

// Drain steps of 10 V up to 400 V keep the table short while NVGate raises the count of curves to
// 300. The curves run from 2 V up in 1 V steps, so NVGate 19 gives 20 curves, from 2 V to 21 V.
TEST(SheetRun, DrawsAtMostTwentyCurvesTheFirstAndTheLastAmongThem) {
    const struct {
        std::int32_t NVGate;
        std::size_t series;
        std::string highest;
        bool thinned;
    } cases[] = {
        {0, 2, "2 V", false},
        {19, 21, "21 V", false},
        {20, 21, "22 V", true},
        {299, 21, "301 V", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.NVGate);
        e2e::ScratchFolder folder;
        parameters::RunParameters p = parameters::default_parameters();
        p.NVGate = c.NVGate;
        p.VDDelta = 10.0;
        p.VDmax = 400.0;
        write_run_files(folder, p);
        const e2e::ToolRun run = run_sheet(folder);
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.err, "");
        const std::string chart = zip_part((folder / workbook).string(), "xl/charts/chart1.xml");
        std::vector<std::string> names = e2e::element_texts(chart, "c:v");
        // The three bias series come last, after the curves and the Bound.
        ASSERT_EQ(names.size(), c.series + bias_series.size());
        EXPECT_TRUE(std::equal(bias_series.begin(), bias_series.end(),
                               names.end() - static_cast<std::ptrdiff_t>(bias_series.size())));
        names.resize(c.series);
        EXPECT_EQ(names.front(), c.highest);
        // In every case here, the lowest curve, 2 V, is drawn just before the Bound.
        EXPECT_EQ(names[names.size() - 2], "2 V");
        EXPECT_EQ(names.back(), "Edge of saturation (Bound)");
        EXPECT_EQ(chart.find("****"), std::string::npos);
        // The chart tells that curves were left out only when some were.
        EXPECT_EQ(
            chart.find("curves drawn, the first and the last among them)") != std::string::npos,
            c.thinned);
    }
}

// Run in one folder on a table in another: the parameter file beside the table names the curves;
// the one in the working folder is not read, and nothing is written there.
TEST(SheetRun, ReadsTheParameterFileBesideATableInAnotherFolder) {
    e2e::ScratchFolder work;
    std::string unreadable = parameter_file_bytes(parameters::default_parameters());
    unreadable.replace(unreadable.find("                       6,NVGate"), 24,
                       "                     6.0");
    // An unreadable file in the working folder; had it been read, a warning would appear on
    // standard error.
    work.write(parameters, unreadable);
    e2e::ScratchFolder run1;
    parameters::RunParameters p = parameters::default_parameters();
    p.VTransition = 0.7;
    p.VGDelta = 0.25;
    // Gate voltages of 0.7, 0.95 and 1.2 V, which the chart lists highest first.
    p.NVGate = 2;
    write_run_files(run1, p);
    const e2e::ToolRun run = run_sheet(work, {(run1 / table).string()});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The working folder gains nothing; the workbook goes beside the table in run1.
    EXPECT_EQ(work.names(), std::vector<std::string>{parameters});
    const std::string book = (run1 / workbook).string();
    EXPECT_EQ(e2e::element_texts(zip_part(book, "xl/charts/chart1.xml"), "c:v"),
              (std::vector<std::string>{"1.2 V", "0.95 V", "0.7 V", "Edge of saturation (Bound)",
                                        bias_series[0], bias_series[1], bias_series[2]}));
    EXPECT_NE(zip_part(book, "xl/workbook.xml").find("Parameters"), std::string::npos);
}

// A value --check marks is told on standard error, once, and noted in the Parameters sheet.
TEST(SheetRun, AValueTheCheckMarksIsToldAndNotedBesideIt) {
    e2e::ScratchFolder folder;
    parameters::RunParameters typed = parameters::default_parameters();
    // 1e-13 is written to the file as 0.100000000000000E-12, a 21-character field.
    typed.V_DS_Early = 1e-13;
    write_run_files(folder, typed);
    std::string bytes = folder.read(parameters);
    // "100" padded to the same 21 characters keeps the file's layout, and it reads back as 1e-13.
    bytes.replace(bytes.find("0.100000000000000E-12"), 21, "100                  ");
    folder.write(parameters, bytes);
    const e2e::ToolRun run = run_sheet(folder);
    EXPECT_EQ(run.exit_status, 0);
    const std::string mark =
        "\"100\" reads as 0.100000000000000E-12: without a decimal point the digits have 15 "
        "implied decimals; type \"100.\" for 100.000000000000";
    // One line on standard error, naming the file, the line and the parameter.
    EXPECT_EQ(run.err, failure("MOSFET_input_data.txt, line 3, V_DS_Early: " + mark));
    const std::string sheet = zip_part((folder / workbook).string(), "xl/worksheets/sheet2.xml");
    EXPECT_NE(sheet.find("<t>Note</t>"), std::string::npos) << sheet;
    // The same mark appears in column E, on the row of V_DS_Early in the Parameters sheet.
    EXPECT_NE(sheet.find("<c r=\"E3\" t=\"inlineStr\"><is><t>" + mark + "</t>"), std::string::npos)
        << sheet;
}

TEST(SheetRun, TheWidestTableThatFitsIsWrittenTheNextIsRefusedBeforeAnything) {
    e2e::ScratchFolder folder;
    // A one-row table with the given number of curves, all labelled 2.0 V and all zero.
    const auto table_of = [](int curves) {
        std::string header = "VD V,Bound";
        std::string row = "0.000000,";
        for (int i = 0; i < curves; ++i) {
            header += ", 2.0 V";
            row += ",0.000000";
        }
        return header + "\r\n" + row + "\r\n";
    };
    // 16382 curves plus VD and Bound make 16384 columns, the most a worksheet holds.
    folder.write(table, table_of(16'382));
    e2e::ToolRun run = run_sheet(folder);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    // One row, named in the singular.
    EXPECT_EQ(run.out, "Wrote MOSFET_transistor_vi.xlsx: 16382 curves, 1 row.\r\n");

    fs::remove(folder / workbook);
    // One curve more makes 16385 columns; this is refused before anything is written, and only the
    // table remains.
    folder.write(table, table_of(16'383));
    run = run_sheet(folder);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, failure("MOSFET_transistor_vi.csv: the table does not fit a worksheet: it "
                               "has 16385 columns (VD, Bound and 16383 curves), and a worksheet "
                               "holds 16384 columns: choose a smaller NVGate, and run mosfet-vi "
                               "again"));
    EXPECT_EQ(folder.names(), std::vector<std::string>{table});
}

TEST(SheetRun, AWorkbookThatCannotBeWrittenFailsWithTheSystemsReasonAndLeavesNothing) {
    {
        SCOPED_TRACE("a folder by the workbook's name");
        e2e::ScratchFolder folder;
        write_run_files(folder, parameters::default_parameters());
        // A folder holds the workbook's name, so writing the workbook fails with libxlsxwriter's
        // reason.
        fs::create_directory(folder / workbook);
        const e2e::ToolRun run = run_sheet(folder);
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.err, failure("MOSFET_transistor_vi.xlsx: cannot be written: Access Denied."));
        // The folder stays, and no partial workbook is left.
        EXPECT_EQ(folder.names(), (std::vector<std::string>{parameters, table, workbook}));
    }
    {
        SCOPED_TRACE("a full disk");
        e2e::ScratchFolder folder;
        write_run_files(folder, parameters::default_parameters());
        // A 4096-byte limit on file size stops the workbook's write partway.
        const e2e::ToolRun run = run_sheet(folder, {}, e2e::with_file_size_limit(4096));
        EXPECT_EQ(run.exit_status, 1);
        // libxlsxwriter tells its own lines on standard error first.
        const std::string reason = failure(
            "MOSFET_transistor_vi.xlsx: cannot be written: There "
            "is not enough space on the disk.");
        EXPECT_TRUE(run.err.ends_with(reason)) << run.err;
        // Neither the workbook nor any partial file remains.
        EXPECT_EQ(folder.names(), (std::vector<std::string>{parameters, table}));
    }
}

TEST(SheetRun, AReadOnlyWorkbookOrFolderIsNotReplaced) {
    e2e::ScratchFolder folder;
    // Without a parameter file, which a run opens for writing too (and nobody may not).
    folder.write(table, table_bytes(parameters::default_parameters()));
    folder.write(workbook, "an earlier workbook");
    // The workbook can be read by anyone and written by no one.
    fs::permissions(folder / workbook,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Runs as another user, for whom neither the workbook nor, later, the folder is writable.
    e2e::RunOptions as_nobody = e2e::as_nobody();
    e2e::ToolRun run = run_sheet(folder, {}, as_nobody);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, failure("MOSFET_transistor_vi.xlsx: cannot be written: Access Denied."));
    EXPECT_EQ(folder.read(workbook), "an earlier workbook");

    fs::remove(folder / workbook);
    // The folder becomes writable only by its owner.
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
    run = run_sheet(folder, {}, as_nobody);
    // Write permission is restored straight after the run, before any check, so the scratch folder
    // can be removed.
    fs::permissions(folder.path(), fs::perms::all);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, failure("MOSFET_transistor_vi.xlsx: cannot be written: Access Denied."));
    // Nothing was written into the read-only folder.
    EXPECT_EQ(folder.names(), std::vector<std::string>{table});
}

TEST(SheetRun, HelpVersionAndUsageErrorsFollowMosfetVi) {
    e2e::ScratchFolder folder;
    e2e::ToolRun run = run_sheet(folder, {"--help"});
    EXPECT_EQ(run.exit_status, 0);
    // Help goes to standard output with CR LF line ends and exit status 0.
    EXPECT_EQ(run.out, crlf(words::sheet_help_lines()));
    EXPECT_EQ(run.err, "");
    run = run_sheet(folder, {"--version"});
    EXPECT_EQ(run.exit_status, 0);
    // Only the first line is fixed: the program's name and the version the build expects.
    EXPECT_EQ(run.out.substr(0, run.out.find("\r\n")),
              "mosfet-vi-sheet " MOSFET_VI_EXPECTED_VERSION);
    run = run_sheet(folder, {"--frobnicate"});
    // A usage error exits with status 2, its message followed by the usage hint lines.
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              failure("unknown option \"--frobnicate\"") + crlf(words::sheet_usage_hint_lines()));
    run = run_sheet(folder, {"--hepl"});
    EXPECT_EQ(run.exit_status, 2);
    // A near miss of a known option gets a suggestion.
    EXPECT_EQ(run.err, failure("unknown option \"--hepl\"; did you mean --help?") +
                           crlf(words::sheet_usage_hint_lines()));
    // An option's name without its dashes is the option, unless a table has that name.
    run = run_sheet(folder, {"help"});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, failure("\"help\" is no option, and no table has that name; did you mean "
                               "--help?") +
                           crlf(words::sheet_usage_hint_lines()));
    // Once a file called version exists, the word names a table, and a workbook is written beside
    // it.
    folder.write("version", table_bytes(parameters::default_parameters()));
    run = run_sheet(folder, {"version"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_TRUE(folder.exists("version.xlsx"));
    fs::remove(folder / "version");
    fs::remove(folder / "version.xlsx");
    e2e::RunOptions no_output = e2e::with_file_size_limit(write_limit);
    // With standard output sent to a full device, writing the help fails, the run exits with
    // status 1, and no file is created.
    no_output.standard_output_to_full_device = true;
    run = run_sheet(folder, {"--help"}, no_output);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, failure("standard output: There is not enough space on the disk."));
    EXPECT_TRUE(folder.names().empty());
}

}  // namespace
}  // namespace mosfet::sheet
