// The workbook in a real spreadsheet program: LibreOffice Calc, headless, converts its Table sheet
// back to text and re-saves its chart, and the test reads what Calc made of them. Skipped when
// soffice is not installed (tools/install-deps --tests installs it).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "companions/table_text.hpp"
#include "parameters/parameter_table.hpp"
#include "sheet/bias_point.hpp"
#include "support/run_files.hpp"
#include "support/tool_runner.hpp"
#include "words/text.hpp"

namespace mosfet::sheet {
namespace {

using e2e::occurrences;
using e2e::parameter_file_bytes;
using e2e::rare_texts_table;
using e2e::table_bytes;
using e2e::write_run_files;
using e2e::zip_part;
namespace fs = std::filesystem;

// Calc's text export of the second sheet (Table): ";" between cells, text cells in double
// quotes, numbers unformatted, UTF-8.
constexpr const char* table_sheet_export =
    "csv:Text - txt - csv (StarCalc):59,34,76,1,,0,true,true,false,false,false,2";

void write_file(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

bool soffice_installed() {
    return std::system("command -v soffice > /dev/null 2>&1") == 0;
}

// A profile of its own for each test (Calc would share and lock the user's), and in it the
// locale for the whole program: "de-DE" is a decimal-comma language.
class Calc {
  public:
    Calc(const e2e::ScratchFolder& folder, const std::string& locale) : profile_(folder / "calc") {
        std::filesystem::create_directories(profile_ / "user");
        write_file(
            profile_ / "user" / "registrymodifications.xcu",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
            "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
            "<item oor:path=\"/org.openoffice.Setup/L10N\"><prop oor:name=\"ooSetupSystemLocale\" "
            "oor:op=\"fuse\"><value>" +
                locale + "</value></prop></item>\n</oor:items>\n");
    }

    // Converts `input` into `out_folder`; Calc's writes are bounded like the tool's.
    void convert(const std::filesystem::path& input, const std::string& filter,
                 const std::filesystem::path& out_folder) const {
        const std::string command =
            "ulimit -f 524288; timeout 300 soffice -env:UserInstallation=file://" +
            profile_.string() + " --headless --convert-to '" + filter + "' --outdir '" +
            out_folder.string() + "' '" + input.string() + "' > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

  private:
    std::filesystem::path profile_;
};

struct ExportedCell {
    bool text = false;
    std::string content;
};

// Calc's export: no cell of these tables holds a ";" or a quote, so a plain split will do.
// Calc ends its lines with LF, the table with CR LF; either goes.
std::vector<std::string> text_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::vector<std::vector<ExportedCell>> exported_cells(const std::string& bytes) {
    std::vector<std::vector<ExportedCell>> rows;
    for (const std::string& line : text_lines(bytes)) {
        if (line.empty()) {
            continue;
        }
        std::vector<ExportedCell> row;
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = std::min(line.find(';', start), line.size());
            std::string cell = line.substr(start, end - start);
            const bool quoted = cell.size() >= 2 && cell.front() == '"' && cell.back() == '"';
            row.push_back({quoted, quoted ? cell.substr(1, cell.size() - 2) : cell});
            if (end == line.size()) {
                break;
            }
            start = end + 1;
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> split(const std::string& line, char separator) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(line.find(separator, start), line.size());
        cells.push_back(line.substr(start, end - start));
        if (end == line.size()) {
            return cells;
        }
        start = end + 1;
    }
}

// Every cell of the Table sheet, as Calc shows it, against the table's text: the header and
// INF/NaN as text, an empty Bound empty, every other cell the number its text holds.
void expect_cells_of(const std::string& table, const std::string& exported, char decimal) {
    const std::vector<std::string> lines = text_lines(table);
    const auto cells = exported_cells(exported);
    ASSERT_EQ(cells.size(), lines.size());
    for (std::size_t r = 0; r < cells.size(); ++r) {
        const std::vector<std::string> texts = split(lines[r], ',');
        ASSERT_EQ(cells[r].size(), texts.size()) << "row " << r;
        for (std::size_t c = 0; c < texts.size(); ++c) {
            SCOPED_TRACE("row " + std::to_string(r) + ", column " + std::to_string(c) + ": " +
                         texts[c]);
            const ExportedCell& cell = cells[r][c];
            const companions::NumberText number = companions::read_number_text(texts[c]);
            if (r == 0 || (number.valid && !number.finite)) {
                EXPECT_TRUE(cell.text);
                EXPECT_EQ(cell.content, texts[c]);
            } else if (texts[c].empty()) {
                EXPECT_EQ(cell.content, "");
            } else {
                ASSERT_TRUE(number.valid);
                EXPECT_FALSE(cell.text) << cell.content;
                std::string shown = cell.content;
                std::replace(shown.begin(), shown.end(), decimal, '.');
                double value = 0.0;
                const auto [end, error] =
                    std::from_chars(shown.data(), shown.data() + shown.size(), value);
                EXPECT_TRUE(error == std::errc{} && end == shown.data() + shown.size()) << shown;
                EXPECT_EQ(value, number.value) << shown;
            }
        }
    }
}

// The default run's files in the folder, and the workbook mosfet-vi-sheet writes of them.
void write_default_workbook(const e2e::ScratchFolder& folder) {
    write_run_files(folder, parameters::default_parameters());
    ASSERT_EQ(e2e::run_tool(folder, e2e::with_file_size_limit(std::uint64_t{16} << 20)).exit_status,
              0);
}

TEST(LibreOffice, TheTableSheetHoldsTheNumbersOfTheTablesText) {
    if (!soffice_installed()) {
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    }
    e2e::ScratchFolder folder;
    parameters::RunParameters p = parameters::default_parameters();
    p.VGDelta = 0.5;
    p.NVGate = 9;
    p.VDDelta = 0.25;
    p.VDmax = 12.0;
    write_run_files(folder, p);
    folder.write("rare.csv", rare_texts_table);
    e2e::RunOptions options = e2e::with_file_size_limit(std::uint64_t{64} << 20);
    ASSERT_EQ(e2e::run_tool(folder, options).exit_status, 0);
    options.arguments = {"rare.csv"};
    ASSERT_EQ(e2e::run_tool(folder, options).exit_status, 0);

    const Calc calc(folder, "en-US");
    calc.convert(folder / "MOSFET_transistor_vi.xlsx", table_sheet_export, folder / "out");
    calc.convert(folder / "rare.xlsx", table_sheet_export, folder / "out");
    expect_cells_of(folder.read("MOSFET_transistor_vi.csv"),
                    folder.read("out/MOSFET_transistor_vi-Table.csv"), '.');
    expect_cells_of(rare_texts_table, folder.read("out/rare-Table.csv"), '.');
}

TEST(LibreOffice, WithGermanSettingsTheWorkbookIsNumbersWhereTheTableIsText) {
    if (!soffice_installed()) {
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    }
    e2e::ScratchFolder folder;
    ASSERT_NO_FATAL_FAILURE(write_default_workbook(folder));
    const Calc calc(folder, "de-DE");
    calc.convert(folder / "MOSFET_transistor_vi.xlsx", table_sheet_export, folder / "out");
    expect_cells_of(folder.read("MOSFET_transistor_vi.csv"),
                    folder.read("out/MOSFET_transistor_vi-Table.csv"), ',');

    // The table itself, opened with the same settings, is text: what the workbook replaces.
    calc.convert(folder / "MOSFET_transistor_vi.csv",
                 "txt:Text - txt - csv (StarCalc):59,34,76,1,,0,true,true,false,false,false,1",
                 folder / "out");
    // Calc names the export after the file and its one sheet.
    const auto imported =
        exported_cells(folder.read("out/MOSFET_transistor_vi-MOSFET_transistor_vi.txt"));
    ASSERT_GT(imported.size(), 2U);
    EXPECT_TRUE(imported[2][0].text) << imported[2][0].content;
    EXPECT_EQ(imported[2][0].content, "0.100000");
}

TEST(LibreOffice, TheChartHasItsSeriesNamesAndAxisTitlesAndOpensFirst) {
    if (!soffice_installed()) {
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    }
    e2e::ScratchFolder folder;
    ASSERT_NO_FATAL_FAILURE(write_default_workbook(folder));
    // Calc reads the workbook and saves it again in its own words.
    const Calc calc(folder, "en-US");
    calc.convert(folder / "MOSFET_transistor_vi.xlsx", "xlsx", folder / "out");
    const std::string saved = (folder / "out" / "MOSFET_transistor_vi.xlsx").string();
    const std::string chart = zip_part(saved, "xl/charts/chart1.xml");
    EXPECT_NE(chart.find("<c:scatterChart>"), std::string::npos);
    EXPECT_EQ(occurrences(chart, "<c:ser>"), 11U);
    // Calc keeps the series in the legend's order, the highest gate voltage first, with their
    // colours and the dashed Bound, and the axes from 0, x to the last drain voltage.
    EXPECT_EQ(e2e::element_texts(chart, "c:v").front(), "8 V");
    std::size_t at = 0;
    for (const std::string name :
         {"8 V", "5 V", "2 V", "Edge of saturation (Bound)", "Bias point (Bias point sheet)"}) {
        at = chart.find(">" + name + "<", at);
        EXPECT_NE(at, std::string::npos) << name;
    }
    for (const std::string name :
         {"Drain voltage VD (V)", "Drain current ID (mA)",
          "Drain-current curves: VT = 2 V, VA = 100 V, K = 0.8 mA/V\u00b2"}) {
        EXPECT_NE(chart.find(">" + name + "<"), std::string::npos) << name;
    }
    EXPECT_NE(chart.find("<a:srgbClr val=\"440154\"/>"), std::string::npos) << "2 V's colour";
    EXPECT_NE(chart.find("<c:max val=\"20\"/>"), std::string::npos);
    EXPECT_NE(chart.find("<c:min val=\"0\"/>"), std::string::npos);
    // Calc computed the series from the Table sheet's cells: the last current of 8.0 V.
    EXPECT_NE(chart.find("<c:v>34.56</c:v>"), std::string::npos);
    const std::string book = zip_part(saved, "xl/workbook.xml");
    const std::size_t curves = book.find("<sheet name=\"Curves\"");
    ASSERT_NE(curves, std::string::npos);
    EXPECT_LT(curves, book.find("<sheet name=\"Table\""));
    EXPECT_NE(book.find("activeTab=\"0\""), std::string::npos);
}

// The Bias point sheet as Calc computes it. In a copy of the workbook the inputs are typed
// anew and every stored result is dropped, so Calc must compute each formula itself; its results
// must be the model's, to 1e-12, on every result row, at the bias point's chart cells and along
// the transfer curve.
class BiasPointInCalc : public testing::Test {
  protected:
    void SetUp() override {
        if (!soffice_installed()) {
            GTEST_SKIP() << "LibreOffice (soffice) is not installed";
        }
        ASSERT_NO_FATAL_FAILURE(write_default_workbook(folder_));
        unpacked_ = folder_ / "unpacked";
        const std::string unzip = "unzip -q '" + (folder_ / "MOSFET_transistor_vi.xlsx").string() +
                                  "' -d '" + unpacked_.string() + "'";
        ASSERT_EQ(std::system(unzip.c_str()), 0);
        std::ifstream in(unpacked_ / bias_sheet_part, std::ios::binary);
        sheet_xml_.assign(std::istreambuf_iterator<char>(in), {});
        ASSERT_NE(sheet_xml_.find("<f>"), std::string::npos) << "no formula in " << bias_sheet_part;
    }

    // The copy with the inputs given (an absent one left empty), recalculated by Calc: its rows,
    // its cells split at the tabs.
    std::vector<std::vector<std::string>> recalculated(const std::string& name,
                                                       const BiasInputs& in) {
        std::string xml = sheet_xml_;
        const std::pair<const char*, std::optional<double>> inputs[] = {
            {"B2", in.VG}, {"B3", in.VD}, {"B4", in.VDD}, {"B5", in.RD}};
        for (const auto& [cell, value] : inputs) {
            const std::regex old("<c r=\"" + std::string(cell) + "\"[^>]*?(/>|>.*?</c>)");
            const std::string typed = value ? "<c r=\"" + std::string(cell) + "\"><v>" +
                                                  words::shortest_number(*value) + "</v></c>"
                                            : "";
            xml = std::regex_replace(xml, old, typed, std::regex_constants::format_first_only);
        }
        xml = std::regex_replace(xml, std::regex("</f><v>[^<]*</v>"), "</f><v></v>");
        write_file(unpacked_ / bias_sheet_part, xml);
        const fs::path copy = folder_ / (name + ".xlsx");
        const std::string zip = "cd '" + unpacked_.string() +
                                "' && '" MOSFET_CMAKE_COMMAND "' -E tar cf '" + copy.string() +
                                "' --format=zip .";
        EXPECT_EQ(std::system(zip.c_str()), 0);
        const Calc calc(folder_, "en-US");
        calc.convert(copy, bias_sheet_export, folder_ / "out");
        std::ifstream exported(folder_ / "out" / (name + "-Bias point.csv"), std::ios::binary);
        std::vector<std::vector<std::string>> rows;
        for (const std::string& line :
             text_lines(std::string(std::istreambuf_iterator<char>(exported), {}))) {
            rows.push_back(split(line, '\t'));
        }
        return rows;
    }

    static constexpr const char* bias_sheet_part = "xl/worksheets/sheet3.xml";
    // Calc's text export of the fourth sheet (Bias point), tab-separated, values unformatted.
    static constexpr const char* bias_sheet_export =
        "csv:Text - txt - csv (StarCalc):9,34,76,1,,0,false,true,false,false,false,4";

    e2e::ScratchFolder folder_;
    fs::path unpacked_;
    std::string sheet_xml_;
};

// The cell's number; the test fails on anything else.
double number_in(const std::vector<std::vector<std::string>>& rows, std::size_t row,
                 std::size_t column) {
    if (row >= rows.size() || column >= rows[row].size()) {
        ADD_FAILURE() << "no cell at row " << row + 1 << ", column " << column + 1;
        return std::nan("");
    }
    const std::string& text = rows[row][column];
    double value = std::nan("");
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(error == std::errc{} && end == text.data() + text.size())
        << "row " << row + 1 << ", column " << column + 1 << ": \"" << text << "\"";
    return value;
}

std::string text_in(const std::vector<std::vector<std::string>>& rows, std::size_t row,
                    std::size_t column) {
    return row < rows.size() && column < rows[row].size() ? rows[row][column] : "<none>";
}

void expect_close(double calc, double model, const std::string& what) {
    EXPECT_LE(std::fabs(calc - model), 1e-12 * std::fabs(model))
        << what << ": Calc " << calc << ", the model " << model;
}

TEST_F(BiasPointInCalc, EveryResultFollowsTheInputsAsTheModelDoes) {
    const struct {
        const char* name;
        BiasInputs in;
    } cases[] = {
        {"vg6", {6.0, 10.0, std::nullopt, std::nullopt}},
        {"no_drain_voltage", {5.0, 0.0, std::nullopt, std::nullopt}},
        {"edge_of_saturation", {5.0, 3.0, std::nullopt, std::nullopt}},
        {"threshold", {2.0, 10.0, std::nullopt, std::nullopt}},
        {"deep_triode", {8.0, 0.5, std::nullopt, std::nullopt}},
        {"load_line_in_triode", {6.0, 10.0, 15.0, 1.5}},
        {"load_line_in_saturation", {4.0, 10.0, 20.0, 2.0}},
    };
    const model::ModelParameters model =
        parameters::model_parameters(parameters::default_parameters());
    const char* const region_names[] = {"no drain voltage (VD ≤ 0)", "cut-off (VG ≤ VT)",
                                        "triode (VD ≤ VG − VT)", "saturation (VD > VG − VT)"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::vector<std::string>> rows = recalculated(c.name, c.in);
        const BiasResults r = bias_results(model, c.in);
        // Column B of the results, from row 8; "-" where a result has no value.
        EXPECT_EQ(text_in(rows, 7, 1), region_names[static_cast<int>(r.region)]);
        const std::pair<const char*, std::optional<double>> results[] = {
            {"ID", r.ID_mA},
            {"VDsat", r.VDsat},
            {"gm", r.gm_mS},
            {"gds", r.gds_uS},
            {"ro", r.ro_kilohm},
            {"gm/ID", r.gm_over_ID},
            {"gm·ro", r.gain},
            {"VD at the load line",
             r.operating_point ? std::optional(r.operating_point->VD) : std::nullopt},
            {"ID at the load line",
             r.operating_point ? std::optional(r.operating_point->ID_mA) : std::nullopt},
        };
        for (std::size_t k = 0; k < std::size(results); ++k) {
            const auto& [label, value] = results[k];
            ASSERT_EQ(text_in(rows, 8 + k, 0), label);
            if (value) {
                expect_close(number_in(rows, 8 + k, 1), *value, label);
            } else {
                EXPECT_EQ(text_in(rows, 8 + k, 1), "-") << label;
            }
        }
        // The chart's cells: the bias point on the Curves chart (F8:G8) and on the Transfer
        // chart (F11:G11), the load line's ends (F2:G3) and the operating point (F5:G5).
        expect_close(number_in(rows, 7, 5), c.in.VD, "the marker's VD");
        expect_close(number_in(rows, 7, 6), r.ID_mA, "the marker's ID");
        expect_close(number_in(rows, 10, 5), c.in.VG, "the transfer marker's VG");
        if (r.operating_point) {
            expect_close(number_in(rows, 1, 6), *c.in.VDD / *c.in.RD, "the load line's top");
            expect_close(number_in(rows, 2, 5), *c.in.VDD, "the load line's end");
            expect_close(number_in(rows, 4, 5), r.operating_point->VD, "the operating point");
        } else {
            EXPECT_EQ(text_in(rows, 1, 6), "#N/A") << "no load line: nothing drawn";
            EXPECT_EQ(text_in(rows, 4, 5), "#N/A");
        }
        // The transfer curve at this VD, in columns I to K from row 2.
        const std::vector<TransferPoint> transfer =
            transfer_curve(parameters::default_parameters(), c.in.VD);
        for (std::size_t k = 0; k < transfer.size(); ++k) {
            expect_close(number_in(rows, 1 + k, 8), transfer[k].VG, "transfer VG");
            expect_close(number_in(rows, 1 + k, 9), transfer[k].ID_mA, "transfer ID");
            expect_close(number_in(rows, 1 + k, 10), transfer[k].gm_mS, "transfer gm");
        }
    }
}

}  // namespace
}  // namespace mosfet::sheet
