/*
 * Builds one gnuplot script from a chart plan, its texts, the kept rows and two output names. Axis
 * and legend titles fill the fixed settings, then come the wrapped title, the ranges and the rows
 * as an inline data block, $rows. In each row, column 1 is x, column 2 the bound, and column 3 on
 * holds one column for each entry of data.curves. Only curves whose column holds some finite value
 * get a series. One plot command is drawn to a 1200 by 800 PNG, then an SVG.
 */
#include "plot/gnuplot_script.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "words/chart_words.hpp"

namespace mosfet::plot {
namespace {

// The picture: its size in pixels, its font, and what is set before each terminal's plot.
constexpr std::string_view setup = R"(set encoding utf8
set xlabel {x}
set ylabel {y}
set key outside right top vertical Left reverse noenhanced title {legend}
set style line 100 lc rgb '#dcdcdc' lw 1 dt solid
set grid xtics ytics ls 100
set border 3
set tics nomirror
)";

// Six lower-case hex digits from bits 23 down to 0, so 0x1f77b4 gives "'#1f77b4'"; higher bits are
// dropped.
std::string colour_text(companions::Colour colour) {
    constexpr std::string_view hex = "0123456789abcdef";
    std::string text = "'#";
    for (int shift = 20; shift >= 0; shift -= 4) {
        text.push_back(hex[(colour >> shift) & 0xF]);
    }
    return text + "'";
}

// A range's end as gnuplot reads it. The values come from the table's text of 6 digits, which
// 15 digits give back whole.
std::string bound_text(double x) {
    return words::short_number(x, 15);
}

void replace_all(std::string& text, std::string_view what, std::string_view with) {
    // The search resumes after the inserted text, so a replacement that itself holds what is not
    // replaced again.
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

// Which data columns (from 1) hold a finite number in some row drawn.
std::vector<bool> finite_columns(const PlotData& data) {
    // Index 0 is unused; fields past the last curve's column are ignored. Fields split at single
    // blanks, and any field but exactly "NaN" counts as finite, an empty one included.
    std::vector<bool> finite(data.curves.size() + 3, false);
    for (const KeptRow& row : data.rows) {
        std::size_t column = 1;
        std::size_t start = 0;
        while (start <= row.text.size() && column < finite.size()) {
            const std::size_t end = std::min(row.text.find(' ', start), row.text.size());
            if (row.text.compare(start, end - start, "NaN") != 0) {
                finite[column] = true;
            }
            start = end + 1;
            ++column;
        }
    }
    return finite;
}

// gnuplot centres the title over the plot area, which the key pushes left, and cuts what runs
// off the picture: a long title goes on lines of at most this many characters, broken between
// words.
constexpr std::size_t title_line_length = 90;

std::string wrapped(std::string_view text) {
    std::string lines;
    std::size_t line_length = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // Lines break only between words; a word longer than 90 characters stays whole on its own
        // line.
        if (line_length > 0 && line_length + 1 + word.size() > title_line_length) {
            lines.push_back('\n');
            line_length = 0;
        } else if (line_length > 0) {
            lines.push_back(' ');
            ++line_length;
        }
        lines.append(word);
        line_length += word.size();
    }
    return lines;
}

}  // namespace

std::string gnuplot_string(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // Backslash and double quote are escaped, and line feeds become \n, so the wrapped title
        // keeps its breaks inside the double quotes.
        if (c == '\\' || c == '"') {
            quoted.push_back('\\');
            quoted.push_back(c);
        } else if (c == '\n') {
            quoted.append("\\n");
        } else {
            quoted.push_back(c);
        }
    }
    return quoted + "\"";
}

std::string gnuplot_script(const companions::ChartPlan& plan, const PlotTexts& texts,
                           const PlotData& data, const PlotOutputs& outputs) {
    std::string script(setup);
    replace_all(script, "{x}", gnuplot_string(texts.x_title));
    replace_all(script, "{y}", gnuplot_string(texts.y_title));
    replace_all(script, "{legend}", gnuplot_string(texts.legend_title));
    script += "set title " + gnuplot_string(wrapped(texts.title)) + " noenhanced\n";
    // With x_max the x axis runs from 0 to it; without, both ends are automatic.
    script += "set xrange [" + (plan.x_max ? "0:" + bound_text(*plan.x_max) : "*:*") + "]\n";
    // The y axis starts at y_min; its top is automatic.
    script += "set yrange [" + bound_text(plan.y_min) + ":*]\n";

    // An inline data block ended by EOD; each kept row's text is one line of it.
    script += "$rows << EOD\n";
    for (const KeptRow& row : data.rows) {
        script += row.text + "\n";
    }
    script += "EOD\n";

    // A single row draws no line: its points then.
    const std::string style = data.rows.size() > 1 ? "lines lw 2" : "points pt 7 ps 1.5";
    const std::vector<bool> finite = finite_columns(data);
    std::vector<std::string> series;
    for (std::size_t k = 0; k < plan.curves.size(); ++k) {
        const auto found = std::find(data.curves.begin(), data.curves.end(), plan.curves[k].curve);
        // When the curve is not in data.curves, column lands past finite's end, but the found test
        // comes first, so finite is not indexed then.
        const auto column = static_cast<std::size_t>(found - data.curves.begin()) + 3;
        if (found != data.curves.end() && finite[column]) {
            // texts.labels is indexed by k, in step with plan.curves, so it needs an entry for
            // each planned curve.
            series.push_back("$rows using 1:" + std::to_string(column) + " with " + style +
                             " lc rgb " + colour_text(plan.curves[k].colour) + " title " +
                             gnuplot_string(texts.labels[k]));
        }
    }
    // The bound is drawn dashed (dt 2) in its own colour, from column 2, and only when that column
    // has some finite value.
    if (plan.bound && finite[2]) {
        series.push_back("$rows using 1:2 with " + style + " dt 2 lc rgb " +
                         colour_text(companions::bound_colour) + " title " +
                         gnuplot_string(texts.bound_label));
    }
    std::string plot = "plot ";
    // With nothing to draw, the key goes, a note is centred, and "NaN notitle" plots an empty
    // graph.
    if (series.empty()) {
        script += "unset key\nset label 1 " + gnuplot_string(texts.no_data_note) +
                  " at graph 0.5, 0.5 center\n";
        plot += "NaN notitle";
    }
    for (std::size_t k = 0; k < series.size(); ++k) {
        // Series after the first go on continuation lines, each after a backslash and a line feed.
        plot += (k > 0 ? ", \\\n     " : "") + series[k];
    }

    script += "set terminal pngcairo size 1200,800 font 'DejaVu Sans,12' background rgb 'white'\n";
    // The same plot text is run once per terminal; the final unset output ends the SVG file.
    script += "set output " + gnuplot_string(outputs.png) + "\n" + plot + "\n";
    script +=
        "set terminal svg size 1200,800 dynamic font 'DejaVu Sans,12' background rgb "
        "'white'\n";
    script += "set output " + gnuplot_string(outputs.svg) + "\n" + plot + "\nunset output\n";
    return script;
}

}  // namespace mosfet::plot
