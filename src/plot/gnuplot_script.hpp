#pragma once

#include <string>
#include <vector>

#include "companions/chart_plan.hpp"
#include "plot/row_thinning.hpp"

// What gnuplot is handed to draw a chart's plan: one script, the rows drawn in it as a data
// block, that writes the PNG and then the SVG picture. A pure function of its values.

namespace mosfet::plot {

// The rows drawn, each a line of blank-separated numbers: VD, Bound, then the drawn curves in
// the table's order; "NaN" where a cell is empty or not a finite number.
struct PlotData {
    std::vector<KeptRow> rows;
    std::vector<std::int64_t> curves;  // the drawn curves in the data's order, by table index
};

struct PlotTexts {
    std::string title;
    std::vector<std::string> labels;  // one per curve of the plan, in its order
    std::string bound_label;
    std::string legend_title;
    std::string x_title;
    std::string y_title;
    std::string no_data_note;  // shown when no series has a finite point
};

struct PlotOutputs {
    std::string png;
    std::string svg;
};

std::string gnuplot_script(const companions::ChartPlan& plan, const PlotTexts& texts,
                           const PlotData& data, const PlotOutputs& outputs);

// A text as a gnuplot string in double quotes: backslash and quote escaped, a line break as \n.
//   "a \"b\"" -> "\"a \\\"b\\\"\""
std::string gnuplot_string(std::string_view text);

}  // namespace mosfet::plot
