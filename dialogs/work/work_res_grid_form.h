// The work resource grid as a widget: the cells of its controller, an edit for
// the name and the amount, a chooser for the unit (free text allowed) and the
// mode (list only). Every commit and every key move goes through the
// controller, and the widget shows the controller's cells after each.
#pragma once

#include "dialogs/work/work_res_grid_ctr.h"

#include <QTableWidget>

class TGridWorkres : public QTableWidget {
    Q_OBJECT
public:
    // The controller (not owned) outlives the grid.
    explicit TGridWorkres(TGridWorkresCtr& rows, QWidget* parent = nullptr);

    TGridWorkresCtr& Rows() { return rows_; }
    // Shows the controller's cells and current cell again.
    void Refresh();
    // Commits the open editor, if any.
    void CommitEditors();
    void AddRow();
    void DeleteCurrentRow();

private:
    class TEditors;
    friend class TEditors;
    // Commits the open editor, moves to the controller's current cell and opens its editor.
    void FollowCurrentCell();

    TGridWorkresCtr& rows_;
    TEditors* editors_;
};
