// The plan's work table as the Gantt view's table shows it (the columns of the
// first Gantt state, one row per Gantt row), written into a plain string grid
// that a form shows, and the way back from a grid row to its work. The
// document window's work table panel and the resource editing form use it.
#pragma once

#include "platform/types.h"

#include <vector>

class TPertHeader;
class Tedge;

// The cells of a string grid with one fixed header row: row 0 holds the
// column titles, rows 1 on the data.
struct TStringGridData {
    int FixedRows = 1;
    int FixedCols = 0;
    std::vector<int> ColWidths;
    std::vector<std::vector<UnicodeString>> Cells; // [row][column]
    int Row = 1;                                   // the current row

    int GetRowCount() const { return static_cast<int>(Cells.size()); }
    int GetColCount() const { return static_cast<int>(ColWidths.size()); }
    // Rows and columns, the new cells empty.
    void SetSize(int columns, int rows);
};

class TWorkgridCmd {
public:
    // The columns (a hidden one with width 0) and one row per Gantt row;
    // at least one data row, empty when the plan has no works.
    void FillGrid(TStringGridData& grid, TPertHeader& document) const;
    // The work of the grid's current row, made the plan's only selected
    // work; none for a row beyond the works.
    Tedge* SelectRowWork(const TStringGridData& grid, TPertHeader& document) const;
    // The work of the Gantt row at the index; none outside the rows.
    Tedge* GetRowWork(TPertHeader& document, int index) const;
};
