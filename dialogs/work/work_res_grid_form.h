// The work resource grid as a widget: the cells of its controller, an edit for
// the name and the amount, a chooser for the unit (free text allowed) and the
// mode (list only). Every commit and every key move goes through the
// controller, and the widget shows the controller's cells after each.
#pragma once

#include "dialogs/work/work_res_grid_ctr.h"

#include <QPointer>
#include <QTableWidget>

class TGridWorkres : public QTableWidget {
    Q_OBJECT
public:
    // The controller (not owned) outlives the grid.
    explicit TGridWorkres(TGridWorkresCtr& rows, QWidget* parent = nullptr);

    TGridWorkresCtr& Rows() { return rows_; }
    // Shows the controller's cells and current cell again.
    void Refresh();
    // Commits the open editor, if any. False when the amount editor holds a
    // text that is no number: it stays open, in its cell, with the text typed.
    bool CommitEditors();
    // Commits what the open editor holds and closes it, a refused amount too
    // (whose cell keeps its old text): for a grid about to show other rows.
    void CloseEditors();
    void AddRow();
    void DeleteCurrentRow();

protected:
    // Every way out of an editor (a key, a click on another cell or control,
    // OK) ends in these two: a refused amount is neither taken nor closed.
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    class TEditors;
    friend class TEditors;
    // Commits the open editor, moves to the controller's current cell and opens its editor.
    void FollowCurrentCell();

    TGridWorkresCtr& rows_;
    TEditors* editors_;
    // The amount editor whose text was refused, with that text and its cell,
    // until the planner is back in it: one refusal says so once, though the
    // focus leaving and the current cell moving both try to commit.
    QPointer<QWidget> refusedAmount_;
    QString refusedText_;
    int refusedColumn_ = 0;
    int refusedRow_ = 0;
    bool closing_ = false;
};
