/*
 * Edits the cells of a resource grid while the controller keeps the values; the table items are
 * copies for display. The delegate TEditors makes the editor of a cell, turns keys into controller
 * moves and hands typed text to the controller's commit methods. The widget overrides commitData
 * and closeEditor so that an amount the controller refuses stays open, and it remembers that
 * editor until it is entered again or closed. Refresh then copies the controller's cells back.
 * Rows differ by one throughout: controller row 0 holds the titles, so table row 0 is controller
 * row 1.
 */
#include "dialogs/work/work_res_grid_form.h"

#include "core/record_io.h"
#include "dialogs/wordbook/wordbook_auto_search_form.h"
#include "dialogs/work/auto_search_edit_form.h"
#include "dialogs/work/digit_edit_form.h"
#include "platform/qt/qt_canvas.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

TGridKey KeyOf(int key)
{
    switch (key) {
    case Qt::Key_Tab: return TGridKey::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return TGridKey::Enter;
    case Qt::Key_Left: return TGridKey::Left;
    case Qt::Key_Right: return TGridKey::Right;
    case Qt::Key_Up: return TGridKey::Up;
    case Qt::Key_Down: return TGridKey::Down;
    default: return TGridKey::Other;
    }
}

} // namespace

// The editors of the cells, made by the view for the cell being edited.
class TGridWorkres::TEditors : public QStyledItemDelegate {
public:
    // As a QObject child of the grid the delegate is deleted with it; setItemDelegate itself takes
    // no ownership.
    explicit TEditors(TGridWorkres& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const int column = index.column();
        const int row = index.row() + 1;
        // The commit methods are given only a text, so the controller must learn here which cell
        // it belongs to; setModelData later asks GetEditedColumn to tell a name from an amount.
        grid_.rows_.BeginEdit(column, row);
        grid_.rows_.SetCurrent(column, row);
        const QString text = ToQString(grid_.rows_.GetCell(column, row));
        if (column == TGridWorkresCtr::kNameColumn) {
            // Names complete from the material dictionary.
            auto* edit = new TWordbookAutoSch(parent);
            TPertWordbook materials;
            SetMaterialWordbook(&materials);
            edit->SetWordbook(materials);
            edit->SetTextNoSearch(ConvertToStdString(grid_.rows_.GetCell(column, row)));
            return edit;
        }
        if (column == TGridWorkresCtr::kAmountColumn) {
            auto* edit = new TZkDigitEdit(parent);
            // The grid's amount commit checks the text in place of the edit's own exit check.
            edit->OnExit = nullptr;
            edit->setFrame(false);
            edit->setText(text);
            return edit;
        }
        if (column < TGridWorkresCtr::kUnitColumn) return nullptr;
        auto* choice = new QComboBox(parent);
        choice->setFrame(false);
        const bool unit = column == TGridWorkresCtr::kUnitColumn;
        choice->setEditable(unit);
        for (const UnicodeString& entry : unit ? TGridWorkresCtr::Units() : TGridWorkresCtr::Modes())
            choice->addItem(ToQString(entry));
        // A text that is not in the list gives index -1, which leaves nothing chosen; for a unit
        // the next line then shows the free text.
        choice->setCurrentIndex(choice->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        if (unit) choice->setEditText(text);
        return choice;
    }

    // Left empty because createEditor has already filled the editor. The view calls this after
    // creating an editor and again when the item changes, and the base version would write the
    // item's text over what is being typed.
    void setEditorData(QWidget*, const QModelIndex&) const override {}

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override
    {
        const QRect cell = option.rect;
        // QRect::right() lies inside the rectangle, hence the + 1: a cell at left 10 with width 50
        // has right() 59, and 60 is passed.
        if (auto* search = qobject_cast<TZkEditAutoSch*>(editor))
            search->SetBoundsRect(cell.left(), cell.top(), cell.right() + 1, cell.bottom() + 1);
        else QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override
    {
        TGridWorkresCtr& rows = grid_.rows_;
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            if (rows.GetEditedColumn() == TGridWorkresCtr::kNameColumn) rows.CommitName(edit->text().toStdU16String());
            else rows.CommitAmount(edit->text().toStdU16String());
        } else if (auto* choice = qobject_cast<QComboBox*>(editor)) {
            rows.CommitChoice(choice->currentText().toStdU16String());
        }
        // The refresh waits for the next turn of the event loop, when this commit has finished.
        // With the grid as context object, the call is dropped if the grid is destroyed first.
        QTimer::singleShot(0, &grid_, [grid = &grid_] { grid->Refresh(); });
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Back in a refused amount: leaving it again is judged again.
        if (event->type() == QEvent::FocusIn && object == grid_.refusedAmount_) grid_.refusedAmount_ = nullptr;
        // The search pop-up takes the focus while it is open: the name is not committed then.
        if (event->type() == QEvent::FocusOut)
            if (auto* search = qobject_cast<TZkEditAutoSch*>(object); search && search->PopupOpen()) return false;
        if (event->type() != QEvent::KeyPress) return QStyledItemDelegate::eventFilter(object, event);
        const TGridKey key = KeyOf(static_cast<QKeyEvent*>(event)->key());
        auto* editor = qobject_cast<QWidget*>(object);
        bool moved = false;
        bool consumed = false;
        if (auto* edit = qobject_cast<QLineEdit*>(object)) {
            const bool atStart = edit->cursorPosition() == 0;
            const bool atEnd = edit->cursorPosition() == edit->text().size();
            // An amount that is no number keeps its editor open: the move waits.
            TGridWorkresCtr probe = grid_.rows_;
            // The move is tried on the copy first, so the real current cell stays put while the
            // amount is judged. A key that would not leave the cell commits nothing, and a refused
            // amount swallows the key.
            if (qobject_cast<TZkDigitEdit*>(edit) && probe.MoveForEditKey(key, atStart, atEnd) &&
                !grid_.rows_.CommitAmount(edit->text().toStdU16String()))
                return true;
            moved = grid_.rows_.MoveForEditKey(key, atStart, atEnd);
            consumed = moved;
        } else if (auto* choice = qobject_cast<QComboBox*>(object)) {
            // A list-only chooser has no line edit and counts as having its cursor at both ends.
            const QLineEdit* line = choice->lineEdit();
            moved = grid_.rows_.MoveForChoiceKey(key, !line || line->cursorPosition() == 0,
                                                 !line || line->cursorPosition() == line->text().size(), consumed);
            consumed = consumed || moved;
        }
        if (!moved) {
            if (consumed) return true;
            // Tab and Enter stop here even without a move, because the base delegate would commit
            // and close the editor by itself.
            if (key == TGridKey::Tab || key == TGridKey::Enter) return true;
            return QStyledItemDelegate::eventFilter(object, event);
        }
        // The controller's current cell has already moved on, but the editor still holds the old
        // cell's text: it must be committed before it is closed, and only then may the new cell
        // open its editor.
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        grid_.FollowCurrentCell();
        return true;
    }

private:
    TGridWorkres& grid_;
};

TGridWorkres::TGridWorkres(TGridWorkresCtr& rows, QWidget* parent)
    : QTableWidget(parent), rows_(rows), editors_(new TEditors(*this))
{
    setObjectName(QStringLiteral("GridWorkres"));
    // This connects the delegate's commitData and closeEditor signals to the view's slots of the
    // same names, so the signals emitted by TEditors and CommitEditors arrive in the overrides
    // below.
    setItemDelegate(editors_);
    setColumnCount(TGridWorkresCtr::kColumnCount);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(21);
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    for (int c = 0; c < TGridWorkresCtr::kColumnCount; ++c) {
        setHorizontalHeaderItem(c, new QTableWidgetItem(ToQString(rows_.GetCell(c, 0))));
        setColumnWidth(c, TGridWorkresCtr::ColumnWidths()[static_cast<std::size_t>(c)]);
    }
    Refresh();
}

void TGridWorkres::Refresh()
{
    setRowCount(rows_.GetRowCount() - 1);
    for (int r = 1; r < rows_.GetRowCount(); ++r) {
        for (int c = 0; c < TGridWorkresCtr::kColumnCount; ++c) {
            const QString text = ToQString(rows_.GetCell(c, r));
            QTableWidgetItem* item = this->item(r - 1, c);
            if (!item) {
                item = new QTableWidgetItem;
                // Without the selectable and editable flags the first column can be neither
                // selected nor edited.
                if (c == 0) item->setFlags(Qt::ItemIsEnabled);
                setItem(r - 1, c, item);
            }
            if (item->text() != text) item->setText(text);
        }
    }
}

bool TGridWorkres::CommitEditors()
{
    // A refused editor comes first, since the current cell may already be another one. If its text
    // is unchanged, commitData returns at once and refusedAmount_ stays set, which makes the
    // result false.
    QWidget* editor = refusedAmount_ ? refusedAmount_.data() : indexWidget(currentIndex());
    if (editor) {
        emit editors_->commitData(editor);
        emit editors_->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    Refresh();
    return !refusedAmount_;
}

void TGridWorkres::CloseEditors()
{
    if (!CommitEditors()) {
        // The flag lifts the block in closeEditor for this one call, which also clears
        // refusedAmount_.
        closing_ = true;
        closeEditor(refusedAmount_, QAbstractItemDelegate::NoHint);
        closing_ = false;
    }
}

void TGridWorkres::commitData(QWidget* editor)
{
    auto* amount = qobject_cast<TZkDigitEdit*>(editor);
    if (amount) {
        if (editor == refusedAmount_ && amount->text() == refusedText_) return;
        if (!rows_.CommitAmount(amount->text().toStdU16String())) {
            refusedAmount_ = editor;
            refusedText_ = amount->text();
            refusedColumn_ = rows_.GetEditedColumn();
            refusedRow_ = rows_.GetEditedRow();
            return;
        }
        refusedAmount_ = nullptr;
    }
    // The base class goes on to setModelData, so an accepted amount reaches CommitAmount a second
    // time with the same text.
    QTableWidget::commitData(editor);
}

void TGridWorkres::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor && editor == refusedAmount_ && !closing_) {
        // The planner goes back to the refused text, in its own cell, once the
        // click that tried to leave it has been handled.
        QTimer::singleShot(0, this, [this] {
            // By now the editor may have been entered again or destroyed; the QPointer is null in
            // both cases.
            if (!refusedAmount_) return;
            const QSignalBlocker block(this);
            rows_.SetCurrent(refusedColumn_, refusedRow_);
            setCurrentCell(refusedRow_ - 1, refusedColumn_);
            refusedAmount_->setFocus();
        });
        return;
    }
    if (editor == refusedAmount_) refusedAmount_ = nullptr;
    QTableWidget::closeEditor(editor, hint);
}

void TGridWorkres::FollowCurrentCell()
{
    Refresh();
    setCurrentCell(rows_.GetRow() - 1, rows_.GetColumn());
    setFocus();
    // Changing the current cell may already have opened an editor through the CurrentChanged
    // trigger; edit() is called only if it did not.
    if (state() != EditingState) edit(currentIndex());
}

void TGridWorkres::AddRow()
{
    if (!CommitEditors()) return;
    rows_.AddRow();
    FollowCurrentCell();
}

void TGridWorkres::DeleteCurrentRow()
{
    if (!CommitEditors()) return;
    // Column 0 is raised to 1: with the table at row 2, column 0, the controller gets column 1,
    // row 3. With no current row the controller keeps its own current cell.
    if (currentRow() >= 0) rows_.SetCurrent(std::max(currentColumn(), 1), currentRow() + 1);
    rows_.DeleteCurrentRow();
    Refresh();
    setFocus();
}
