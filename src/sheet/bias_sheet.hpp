#pragma once

#include <vector>

#include "parameters/parameter_table.hpp"
#include "sheet/bias_point.hpp"
#include "sheet/workbook.hpp"

// The Bias point sheet: the inputs to type (VG, VD, and a load line's VDD and RD), the results as
// formulas over them and the Parameters sheet's values, each with the model's own result stored,
// and, to the right, the blocks that the charts and the load line read: the load line's ends, the
// operating point, the transfer curve and the halvings that find the operating point. The Curves
// chart marks the bias point and draws the load line from these cells, and the Transfer chart
// draws the transfer curve, so both follow what is typed.

namespace mosfet::sheet {

std::vector<SheetCell> bias_sheet_cells(const BiasSheetValues& values);
std::vector<ColumnWidth> bias_sheet_widths();

// The bias point, the load line and the operating point, for the Curves chart.
std::vector<WorkbookSeries> bias_series();

// ID and gm against VG, with the bias point.
WorkbookChart transfer_chart();

}  // namespace mosfet::sheet
