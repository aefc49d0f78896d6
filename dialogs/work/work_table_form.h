// Showing a plain string grid in a Qt table: row 0 of the grid becomes the
// header, the other rows the table's rows.
#pragma once

#include "dialogs/work/work_table_ctr.h"

class QTableWidget;

void ShowStringGrid(QTableWidget& table, const TStringGridData& grid);
