/*
 * Fills the Table worksheet. The header line is split at commas into text cells in row 0 and
 * frozen. Then each row the companions reader yields is written, finite numbers as numbers and
 * non-finite texts as text, with progress reported after each row.
 */
#include "sheet/table_sheet.hpp"

#include "companions/failure.hpp"
#include "table/table_format.hpp"

namespace mosfet::sheet {

void write_table_header(Workbook& workbook, std::string_view header_line) {
    // A header without a comma still writes one cell; each comma moves on one column.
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

void write_table_rows(Workbook& workbook, companions::TableReading& table,
                      companions::Progress& progress) {
    companions::TableFile& file = table.file();
    while (table.next_row()) {
        // The file's line number counts the header, which fills worksheet row 0. The failure
        // counts the remaining lines, so the message can give the table's full size.
        if (file.line_number() > table::worksheet_rows) {
            companions::Failure failure{companions::FailureKind::too_many_rows, file.path()};
            failure.count = file.count_to_end();
            failure.limit = table::worksheet_rows;
            throw failure;
        }
        const std::uint32_t row = table.row();
        const std::vector<companions::Cell>& cells = table.cells();
        // Empty cells write nothing, which leaves the worksheet cell blank.
        for (std::uint16_t column = 0; column < cells.size(); ++column) {
            const companions::Cell& cell = cells[column];
            if (cell.kind == companions::CellKind::number) {
                workbook.table_number(row, column, cell.value);
            } else if (cell.kind == companions::CellKind::text) {
                workbook.table_text(row, column, cell.text);
            }
        }
        progress.rows_done(row, file.bytes_read());
    }
}

}  // namespace mosfet::sheet
