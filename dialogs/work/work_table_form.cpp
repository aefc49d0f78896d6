/*
 * Copies a string grid into a Qt table widget, titles to the header and data row r to table row r
 * - 1.
 */
#include "dialogs/work/work_table_form.h"

#include "platform/qt/qt_canvas.h"

#include <QHeaderView>
#include <QTableWidget>

void ShowStringGrid(QTableWidget& table, const TStringGridData& grid)
{
    const int columns = grid.GetColCount();
    table.setColumnCount(columns);
    table.setRowCount(grid.GetRowCount() - 1);
    for (int c = 0; c < columns; ++c) {
        const auto column = static_cast<std::size_t>(c);
        table.setHorizontalHeaderItem(c, new QTableWidgetItem(ToQString(grid.Cells[0][column])));
        table.setColumnWidth(c, grid.ColWidths[column]);
        // A hidden column keeps its place, as narrow as nothing.
        table.setColumnHidden(c, grid.ColWidths[column] <= 0);
        for (int r = 1; r < grid.GetRowCount(); ++r) {
            const QString text = ToQString(grid.Cells[static_cast<std::size_t>(r)][column]);
            // Existing items are reused, so showing a grid again keeps their flags and selection;
            // new ones are made just for cells that have none, and the table owns them.
            if (QTableWidgetItem* item = table.item(r - 1, c)) item->setText(text);
            else table.setItem(r - 1, c, new QTableWidgetItem(text));
        }
    }
    table.verticalHeader()->setVisible(false);
}
