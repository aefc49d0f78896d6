/*
 * Copies the Gantt chart's columns and row texts into a plain string grid and maps a grid row back
 * to its work. Data row n of the grid is Gantt row n - 1, and both directions rely on that shift.
 */
#include "dialogs/work/work_table_ctr.h"

#include "core/record_io.h"
#include "file/plan_file.h"
#include "gantt/gantt.h"
#include "gantt/gantt_row_list.h"
#include "plan/pertgra.h"

#include <algorithm>

void TStringGridData::SetSize(int columns, int rows)
{
    ColWidths.resize(static_cast<std::size_t>(columns));
    Cells.resize(static_cast<std::size_t>(rows));
    for (auto& row : Cells) row.resize(static_cast<std::size_t>(columns));
}

void TWorkgridCmd::FillGrid(TStringGridData& grid, TPertHeader& document) const
{
    // The grid shows the rows themselves, so here they must be current:
    // GetGantt() rebuilds stale ones first.
    const TShowDataList columns = document.GetPlan()->GetGantt()->GetColumns();
    TListGanttEdgeRow* rows = document.GetGanttRowList();
    // Growing to two rows first makes sure that Cells[1] exists and can be cleared. Without works
    // the final size is the header and this row, which then shows no text of an earlier fill.
    grid.SetSize(std::max(grid.GetColCount(), 2), std::max(grid.GetRowCount(), 2));
    std::fill(grid.Cells[1].begin(), grid.Cells[1].end(), UnicodeString());
    grid.SetSize(std::max(static_cast<int>(columns.size()), 1), std::max(rows->GetCount() + 1, 2));
    grid.FixedCols = 0;
    grid.FixedRows = 1;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        grid.ColWidths[i] = columns[i].Shown ? static_cast<int>(columns[i].Width) : 0;
        grid.Cells[0][i] = columns[i].GetText();
    }
    for (int i = 0; i < rows->GetCount(); ++i) {
        const TGanttEdgeRow* row = rows->GetItem(i);
        auto& cells = grid.Cells[static_cast<std::size_t>(i) + 1];
        // A Gantt row may have more or fewer cells than there are columns; only the part both have
        // is copied.
        const int count = std::min(row->GetCellCount(), grid.GetColCount());
        for (int c = 0; c < count; ++c)
            cells[static_cast<std::size_t>(c)] = ConvertToUnicodeString(row->GetCell(c)->GetText());
    }
}

Tedge* TWorkgridCmd::SelectRowWork(const TStringGridData& grid, TPertHeader& document) const
{
    // Row 1 asks for index 0; the header row gives -1 and so no work.
    Tedge* work = GetRowWork(document, grid.Row - 1);
    if (work) document.GetPlan()->SelectOnlyWork(work);
    return work;
}

Tedge* TWorkgridCmd::GetRowWork(TPertHeader& document, int index) const
{
    TListGanttEdgeRow* rows = document.GetGanttRowList();
    if (index < 0 || index >= rows->GetCount()) return nullptr;
    return rows->GetItem(index)->GetWork();
}
