#include "sheet/bias_sheet.hpp"

#include <string>

#include "sheet/bias_formulas.hpp"
#include "words/bias_words.hpp"
#include "words/chart_words.hpp"

namespace mosfet::sheet {
namespace {

// Rows and columns from 0. Column A holds the labels, B the values, C the units, D the notes.
enum Column : std::uint16_t {
    label_column = 0,
    value_column = 1,
    unit_column = 2,
    note_column = 3,
    // The chart points: the load line's two ends, then the operating point.
    points_x = 5,
    points_y = 6,
    // The transfer curve: VG, ID, gm.
    transfer_VG = 8,
    transfer_ID = 9,
    transfer_gm = 10,
    // The halvings: lo, hi, mid, g(mid).
    halving_lo = 12,
    halving_hi = 13,
    halving_mid = 14,
    halving_g = 15,
};

enum Row : std::uint32_t {
    inputs_heading = 0,
    VG_row = 1,
    VD_row = 2,
    VDD_row = 3,
    RD_row = 4,
    // Row 5 stays empty between inputs and results.
    results_heading = 6,
    // results writes its ten labelled lines on consecutive rows from here, so rows 7 to 16 must
    // keep the order of its lines array.
    region_row = 7,
    ID_row = 8,
    VDsat_row = 9,
    gm_row = 10,
    gds_row = 11,
    ro_row = 12,
    gm_over_ID_row = 13,
    gain_row = 14,
    operating_VD_row = 15,
    operating_ID_row = 16,
    // Row 17 stays empty; this row and load_line_given_row hold helper values that other formulas
    // read.
    highest_VG_row = 18,
    load_line_given_row = 19,
    // Beside them: the load line's ends on rows 1 and 2, the operating point on row 4.
    load_line_first_row = 1,
    operating_point_heading = 3,
    operating_point_row = 4,
    // The bias point on the Curves chart (VD, ID) and on the Transfer chart (VG, ID).
    bias_on_curves_heading = 6,
    bias_on_curves_row = 7,
    bias_on_transfer_heading = 9,
    bias_on_transfer_row = 10,
};

// "$B$2" for row 1, column 1.
std::string cell(std::uint32_t row, std::uint16_t column) {
    std::string letters;
    // This is bijective base 26. Column 1 gives c 2, which is B. Column 26 gives c 27: A for the
    // last letter, then c 1 gives A again in front, so AA.
    for (unsigned c = column + 1U; c > 0; c = (c - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    }
    return "$" + letters + "$" + std::to_string(row + 1);
}

std::string value_cell(std::uint32_t row) {
    return cell(row, value_column);
}

// The Parameters sheet's values: a row per parameter, in the parameter file's order, from row 1.
std::string parameter_cell(std::size_t index) {
    // Row index + 1 skips the sheet's first row and column 1 is B, so index 0 is the sheet name
    // followed by !$B$2.
    return std::string(words::parameters_sheet_name) + "!" +
           cell(static_cast<std::uint32_t>(index + 1), 1);
}

// Fixed from the parameter table at compile time, so the formulas follow the parameter file's
// order.
constexpr std::size_t VT_index = parameters::index_of("VTransition");
constexpr std::size_t VA_index = parameters::index_of("V_DS_Early");
constexpr std::size_t K_index = parameters::index_of("K_conductance_parameter");
constexpr std::size_t VGDelta_index = parameters::index_of("VGDelta");
constexpr std::size_t NVGate_index = parameters::index_of("NVGate");

const ModelCells& model_cells() {
    // Built once on first use and shared by the results and transfer blocks.
    static const ModelCells cells{parameter_cell(VT_index), parameter_cell(VA_index),
                                  parameter_cell(K_index)};
    return cells;
}

std::string text(std::string_view t) {
    return std::string(t);
}

class Cells {
  public:
    void add(std::uint32_t row, std::uint16_t column, std::variant<double, std::string, Formula> c,
             CellLook look = CellLook::plain) {
        // Cells are kept in the order added, with nothing merged; a cell added twice is listed
        // twice.
        cells_.push_back({row, column, std::move(c), look});
    }
    void formula(std::uint32_t row, std::uint16_t column, const std::string& expression,
                 std::variant<double, std::string> result) {
        // The "=" is added here, so bias_formulas texts stay without it; result is what the cell
        // shows before any recalculation.
        add(row, column, Formula{"=" + expression, std::move(result)});
    }
    // Writes the label, the unit only when there is one, and the note; the value cell is left to
    // the caller.
    void line(std::uint32_t row, const words::BiasLine& line) {
        add(row, label_column, text(line.label));
        if (!line.unit.empty()) {
            add(row, unit_column, text(line.unit));
        }
        add(row, note_column, text(line.note));
    }
    // Moves the list out, so it is taken once after every block is built.
    std::vector<SheetCell> take() { return std::move(cells_); }

  private:
    std::vector<SheetCell> cells_;
};

std::variant<double, std::string> value_or_dash(std::optional<double> x) {
    if (x) {
        return *x;
    }
    // This is the same no_value text the formulas give in their dash branch, so the stored result
    // and the formula agree.
    return text(words::no_value);
}

// IF(<load line given>,expression,otherwise)
std::string if_load_line(const std::string& expression, std::string_view otherwise) {
    // The flag cell is 1 only as load_line_given_row's formula decides, so every load-line formula
    // switches together.
    return "IF(" + value_cell(load_line_given_row) + "=1," + expression + "," +
           std::string(otherwise) + ")";
}

void inputs(Cells& c, const BiasInputs& in) {
    c.add(inputs_heading, label_column, text(words::bias_inputs_heading), CellLook::heading);
    c.add(inputs_heading, value_column, text(words::bias_value_heading), CellLook::heading);
    c.add(inputs_heading, unit_column, text(words::bias_unit_heading), CellLook::heading);
    c.add(inputs_heading, note_column, text(words::bias_notes_heading), CellLook::heading);
    c.line(VG_row, words::VG_line);
    c.add(VG_row, value_column, in.VG, CellLook::input);
    c.line(VD_row, words::VD_line);
    c.add(VD_row, value_column, in.VD, CellLook::input);
    c.line(VDD_row, words::VDD_line);
    c.line(RD_row, words::RD_line);
    // An empty input still shows where to type.
    for (const auto& [row, value] : {std::pair{VDD_row, in.VDD}, {RD_row, in.RD}}) {
        // A missing VDD or RD is stored as empty text, which ISNUMBER rejects, so the load line
        // counts as not given.
        c.add(row, value_column,
              value ? std::variant<double, std::string, Formula>(*value)
                    : std::variant<double, std::string, Formula>(text("")),
              CellLook::input);
    }
}

void results(Cells& c, double highest_VG, const BiasResults& r) {
    const ModelCells& m = model_cells();
    const std::string VG = value_cell(VG_row);
    const std::string VD = value_cell(VD_row);
    c.add(results_heading, label_column, text(words::bias_results_heading), CellLook::heading);
    const words::BiasLine* lines[] = {&words::region_line,       &words::ID_line,
                                      &words::VDsat_line,        &words::gm_line,
                                      &words::gds_line,          &words::ro_line,
                                      &words::gm_over_ID_line,   &words::gain_line,
                                      &words::operating_VD_line, &words::operating_ID_line};
    // Line k goes to region_row + k, so the ten lines fill rows 7 to 16.
    for (std::uint32_t k = 0; k < std::size(lines); ++k) {
        c.line(region_row + k, *lines[k]);
    }
    const RegionNames names{words::no_drain_voltage_region, words::cut_off_region,
                            words::triode_region, words::saturation_region};
    // Indexed by BiasRegion's value, so this array must keep the enum's order: no drain voltage,
    // cut-off, triode, saturation.
    const std::string_view region_names[] = {names.no_drain_voltage, names.cut_off, names.triode,
                                             names.saturation};
    c.formula(region_row, value_column, region_formula(m, VD, VG, names),
              text(region_names[static_cast<int>(r.region)]));
    c.formula(ID_row, value_column, drain_current_mA_formula(m, VD, VG), r.ID_mA);
    c.formula(VDsat_row, value_column, VG + "-" + m.VT, r.VDsat);
    c.formula(gm_row, value_column, transconductance_mS_formula(m, VD, VG), r.gm_mS);
    c.formula(gds_row, value_column, output_conductance_uS_formula(m, VD, VG), r.gds_uS);
    const std::string dash = quoted(words::no_value);
    const std::string gds = value_cell(gds_row);
    // Same test as bias_results: gds 0 shows the dash, otherwise ro = 1000 / gds.
    c.formula(ro_row, value_column, "IF(" + gds + "=0," + dash + ",1000/" + gds + ")",
              value_or_dash(r.ro_kilohm));
    const std::string ID = value_cell(ID_row);
    const std::string gm = value_cell(gm_row);
    c.formula(gm_over_ID_row, value_column, "IF(" + ID + "=0," + dash + "," + gm + "/" + ID + ")",
              value_or_dash(r.gm_over_ID));
    // The gain reads the ro cell, so it is gm * (1000 / gds) and shares ro's dash case.
    c.formula(gain_row, value_column,
              "IF(" + gds + "=0," + dash + "," + gm + "*" + value_cell(ro_row) + ")",
              value_or_dash(r.gain));
    // Halving rows run from 1 to 64, so the last mid is row 64 of column O, "$O$65".
    const std::string last_mid = cell(load_line_halvings, halving_mid);
    c.formula(
        operating_VD_row, value_column, if_load_line(last_mid, dash),
        value_or_dash(r.operating_point ? std::optional(r.operating_point->VD) : std::nullopt));
    // The operating current is recomputed from the operating VD cell, as bias_results recomputes
    // it.
    c.formula(
        operating_ID_row, value_column,
        if_load_line(drain_current_mA_formula(m, value_cell(operating_VD_row), VG), dash),
        value_or_dash(r.operating_point ? std::optional(r.operating_point->ID_mA) : std::nullopt));

    c.add(highest_VG_row, label_column, text(words::highest_gate_voltage_label));
    // Same grouping as highest_gate_voltage: MAX(VT, VT+(NVGate*VGDelta)).
    c.formula(highest_VG_row, value_column,
              "MAX(" + m.VT + "," + m.VT + "+(" + parameter_cell(NVGate_index) + "*" +
                  parameter_cell(VGDelta_index) + "))",
              highest_VG);
    c.add(load_line_given_row, label_column, text(words::load_line_given_label));
    const std::string VDD = value_cell(VDD_row);
    const std::string RD = value_cell(RD_row);
    // ISNUMBER screens out the empty-text inputs before the > 0 tests. The stored 1 matches
    // bias_results setting an operating point under the same conditions.
    c.formula(load_line_given_row, value_column,
              "IF(AND(ISNUMBER(" + VDD + "),ISNUMBER(" + RD + ")),IF(AND(" + VDD + ">0," + RD +
                  ">0),1,0),0)",
              r.operating_point ? 1.0 : 0.0);
}

// A chart's point: its value, or #N/A where there is none, which no chart draws. Its stored
// result is then empty, so that LibreOffice recalculates it on opening rather than show text.
void chart_point(Cells& c, std::uint32_t row, std::uint16_t column, const std::string& expression,
                 std::optional<double> value) {
    // The formula gives NA() without a load line; the stored result is then empty text rather than
    // a number.
    c.formula(row, column, if_load_line(expression, "NA()"),
              value ? std::variant<double, std::string>(*value)
                    : std::variant<double, std::string>(text("")));
}

void chart_points(Cells& c, const BiasInputs& in, const BiasResults& r) {
    // Column headings go on row 0 for the load line and on row 3 for the operating point, in F and
    // G.
    for (std::uint16_t k = 0; k < 2; ++k) {
        c.add(0, static_cast<std::uint16_t>(points_x + k), text(words::chart_points_headings[k]),
              CellLook::heading);
        c.add(operating_point_heading, static_cast<std::uint16_t>(points_x + k),
              text(words::operating_point_headings[k]), CellLook::heading);
    }
    // An operating point is set only when VDD and RD were both given and above 0, so given means
    // both values are present.
    const bool given = r.operating_point.has_value();
    const std::string VDD = value_cell(VDD_row);
    const std::string RD = value_cell(RD_row);
    // From (0, VDD / RD) to (VDD, 0).
    chart_point(c, load_line_first_row, points_x, "0", given ? std::optional(0.0) : std::nullopt);
    // VDD 10 V and RD 2 kilohm give the ends (0, 5 mA) and (10 V, 0).
    chart_point(c, load_line_first_row, points_y, VDD + "/" + RD,
                given ? std::optional(*in.VDD / *in.RD) : std::nullopt);
    chart_point(c, load_line_first_row + 1, points_x, VDD, given ? in.VDD : std::nullopt);
    chart_point(c, load_line_first_row + 1, points_y, "0",
                given ? std::optional(0.0) : std::nullopt);
    chart_point(c, operating_point_row, points_x, value_cell(operating_VD_row),
                given ? std::optional(r.operating_point->VD) : std::nullopt);
    chart_point(c, operating_point_row, points_y, value_cell(operating_ID_row),
                given ? std::optional(r.operating_point->ID_mA) : std::nullopt);
    // The bias point appears twice, with x from VD for the Curves chart or from VG for the
    // Transfer chart, and y from the ID cell. These cells do not depend on a load line.
    const std::pair<std::uint32_t, std::uint32_t> bias_points[] = {
        {bias_on_curves_heading, VD_row}, {bias_on_transfer_heading, VG_row}};
    for (std::size_t b = 0; b < 2; ++b) {
        const auto [heading, x_row] = bias_points[b];
        const std::string_view* headings =
            b == 0 ? words::bias_on_curves_headings : words::bias_on_transfer_headings;
        c.add(heading, points_x, text(headings[0]), CellLook::heading);
        c.add(heading, points_y, text(headings[1]), CellLook::heading);
        // The stored x follows the input row the formula reads.
        c.formula(heading + 1, points_x, value_cell(x_row), x_row == VD_row ? in.VD : in.VG);
        c.formula(heading + 1, points_y, value_cell(ID_row), r.ID_mA);
    }
}

void transfer_block(Cells& c, const std::vector<TransferPoint>& points) {
    const ModelCells& m = model_cells();
    const std::uint16_t columns[] = {transfer_VG, transfer_ID, transfer_gm};
    for (std::size_t k = 0; k < 3; ++k) {
        c.add(0, columns[k], text(words::transfer_headings[k]), CellLook::heading);
    }
    const std::string VD = value_cell(VD_row);
    // ((highest - VT)/100), the grouping transfer_curve uses for its step.
    const std::string step = "((" + value_cell(highest_VG_row) + "-" + m.VT + ")/" +
                             std::to_string(transfer_steps) + ")";
    // One row per point from row 1; transfer_curve gives transfer_steps + 1 points, filling rows 1
    // to 101.
    for (std::uint32_t k = 0; k < points.size(); ++k) {
        const std::uint32_t row = k + 1;
        const std::string VG = cell(row, transfer_VG);
        // VT+(k*step) with k written as an integer, so each row's VG rounds as transfer_curve's
        // does.
        c.formula(row, transfer_VG, m.VT + "+(" + std::to_string(k) + "*" + step + ")",
                  points[k].VG);
        // ID and gm use the bias point's VD cell against this row's VG cell.
        c.formula(row, transfer_ID, drain_current_mA_formula(m, VD, VG), points[k].ID_mA);
        c.formula(row, transfer_gm, transconductance_mS_formula(m, VD, VG), points[k].gm_mS);
    }
}

// Without a load line every cell stores an empty result.
void halving_block(Cells& c, const BiasResults& r) {
    const ModelCells& m = model_cells();
    const std::uint16_t columns[] = {halving_lo, halving_hi, halving_mid, halving_g};
    for (std::size_t k = 0; k < 4; ++k) {
        c.add(0, columns[k], text(words::halving_headings[k]), CellLook::heading);
    }
    // Without a load line the array is all zeros, and result stores empty text in place of each
    // value.
    const std::array<Halving, load_line_halvings> halvings =
        r.load_line.value_or(std::array<Halving, load_line_halvings>{});
    const auto result = [given = r.load_line.has_value()](double x) {
        return given ? std::variant<double, std::string>(x)
                     : std::variant<double, std::string>(text(""));
    };
    const std::string VG = value_cell(VG_row);
    const std::string VDD = value_cell(VDD_row);
    const std::string RD = value_cell(RD_row);
    for (std::uint32_t k = 0; k < load_line_halvings; ++k) {
        const std::uint32_t row = k + 1;
        const Halving& h = halvings[k];
        // Row 1 starts from lo 0 and hi VDD, as load_line_halvings_of starts.
        if (k == 0) {
            c.formula(row, halving_lo, if_load_line("0", "\"\""), result(h.lo));
            c.formula(row, halving_hi, if_load_line(VDD, "\"\""), result(h.hi));
        } else {
            const std::string g = cell(row - 1, halving_g);
            const std::string mid = cell(row - 1, halving_mid);
            // Each later row takes the previous mid as lo when the previous g was negative, else
            // keeps the previous lo; this is the same rule as the C++ loop.
            c.formula(row, halving_lo,
                      if_load_line("IF(" + g + "<0," + mid + "," + cell(row - 1, halving_lo) + ")",
                                   "\"\""),
                      result(h.lo));
            // hi takes the previous mid when the previous g was 0 or above, else keeps the
            // previous hi.
            c.formula(row, halving_hi,
                      if_load_line("IF(" + g + "<0," + cell(row - 1, halving_hi) + "," + mid + ")",
                                   "\"\""),
                      result(h.hi));
        }
        const std::string mid = cell(row, halving_mid);
        c.formula(row, halving_mid,
                  if_load_line(std::string("(") + cell(row, halving_lo) + "+" +
                                   cell(row, halving_hi) + ")/2",
                               "\"\""),
                  result(h.mid));
        // g = ID(mid) - ((VDD - mid)/RD), grouped as load_line_halvings_of groups it.
        c.formula(row, halving_g,
                  if_load_line(drain_current_mA_formula(m, mid, VG) + "-((" + VDD + "-" + mid +
                                   ")/" + RD + ")",
                               "\"\""),
                  result(h.g));
    }
}

}  // namespace

// The builders only append, so their order sets the order of the list, not the layout.
std::vector<SheetCell> bias_sheet_cells(const BiasSheetValues& values) {
    Cells c;
    sheet::inputs(c, values.inputs);
    results(c, values.highest_VG, values.results);
    chart_points(c, values.inputs, values.results);
    transfer_block(c, values.transfer);
    halving_block(c, values.results);
    return c.take();
}

std::vector<ColumnWidth> bias_sheet_widths() {
    // Columns E, H and L get no width here.
    return {{label_column, 22}, {value_column, 26}, {unit_column, 6},  {note_column, 78},
            {points_x, 22},     {points_y, 10},     {transfer_VG, 10}, {transfer_ID, 12},
            {transfer_gm, 12},  {halving_lo, 12},   {halving_hi, 12},  {halving_mid, 12},
            {halving_g, 12}};
}

// These are three series for the Curves chart. The load line is drawn as a line through rows 1 and
// 2 of F and G. The operating point on row 4 and the bias point on row 7 are each drawn as a
// marker.
std::vector<WorkbookSeries> bias_series() {
    const std::string sheet(words::bias_sheet_name);
    return {
        {std::string(words::load_line_series),
         {sheet, points_x, points_y, load_line_first_row, load_line_first_row + 1},
         0xC00000,
         SeriesLook::line},
        {std::string(words::operating_point_series),
         {sheet, points_x, points_y, operating_point_row, operating_point_row},
         0xC00000,
         SeriesLook::marker},
        {std::string(words::bias_point_series),
         {sheet, points_x, points_y, bias_on_curves_row, bias_on_curves_row},
         0xE36C09,
         SeriesLook::marker},
    };
}

WorkbookChart transfer_chart() {
    const std::string sheet(words::bias_sheet_name);
    // Rows 1 to 101 hold the transfer_steps + 1 points.
    const std::uint32_t last = transfer_steps + 1;
    WorkbookChart chart;
    chart.title = std::string(words::transfer_title);
    chart.x_title = std::string(words::transfer_x_title);
    chart.y_title = std::string(words::transfer_y_title);
    chart.series = {
        {std::string(words::transfer_ID_series),
         {sheet, transfer_VG, transfer_ID, 1, last},
         0x1F4E79,
         SeriesLook::line},
        {std::string(words::transfer_gm_series),
         {sheet, transfer_VG, transfer_gm, 1, last},
         0x548235,
         SeriesLook::dashed_line},
        {std::string(words::bias_point_series),
         {sheet, points_x, points_y, bias_on_transfer_row, bias_on_transfer_row},
         0xE36C09,
         SeriesLook::marker},
    };
    // The y axis is fixed to start at 0.
    chart.y_min = 0.0;
    return chart;
}

}  // namespace mosfet::sheet
