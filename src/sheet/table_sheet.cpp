#include "sheet/table_sheet.hpp"

#include <vector>

#include "sheet/sheet_failure.hpp"
#include "sheet/sheet_limits.hpp"
#include "sheet/table_text.hpp"

namespace mosfet::sheet {

void write_table_header(Workbook& workbook, std::string_view header_line) {
    std::uint16_t column = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(header_line.find(',', start), header_line.size());
        workbook.table_text(0, column, header_line.substr(start, end - start));
        if (end == header_line.size()) {
            break;
        }
        start = end + 1;
        ++column;
    }
    workbook.freeze_header();
}

TableRows write_table_rows(Workbook& workbook, TableLines& lines, std::string_view path,
                           std::size_t column_count, Progress& progress) {
    TableRows rows;
    std::vector<Cell> cells;
    std::string_view line;
    while (lines.next(line)) {
        if (lines.line_number() > worksheet_rows) {
            throw SheetFailure{about_line(path, lines.line_number(),
                                          "is beyond the rows of a worksheet: the table grew "
                                          "while it was read")};
        }
        if (const auto error = read_row(line, column_count, cells)) {
            throw SheetFailure{about_line(path, lines.line_number(), *error)};
        }
        const auto row = static_cast<std::uint32_t>(lines.line_number() - 1);
        for (std::uint16_t column = 0; column < cells.size(); ++column) {
            const Cell& cell = cells[column];
            if (cell.kind == CellKind::number) {
                workbook.table_number(row, column, cell.value);
            } else if (cell.kind == CellKind::text) {
                workbook.table_text(row, column, cell.text);
            }
        }
        if (cells[1].kind != CellKind::empty) {
            rows.bound_rows = RowSpan{rows.bound_rows ? rows.bound_rows->first : row, row};
        }
        rows.count = row;
        progress.rows_done(row);
    }
    return rows;
}

}  // namespace mosfet::sheet
