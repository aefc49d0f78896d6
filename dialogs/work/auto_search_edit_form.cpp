/*
 * A line edit with a drop button and a pop-up window listing the matches that FillList supplies;
 * the version here adds none and subclasses override it. Typing runs EditChange, which opens the
 * pop-up over the edit and moves the focus to PopupEdit, a second edit with the same text, where
 * further typing refills the list. ClosePopup copies the text back. Two attached flags silence the
 * change handlers while code sets text; otherwise the copies between the edits would start
 * searches of their own. Keys, mouse moves and loss of activation in the pop-up arrive through
 * eventFilter.
 */
#include "dialogs/work/auto_search_edit_form.h"

#include "core/record_io.h"
#include "dialogs/work/edit_text.h"
#include "platform/qt/qt_canvas.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <cmath>

namespace {

UnicodeString FromQString(const QString& s) { return s.toStdU16String(); }

// Cuts toward zero: 10.9 gives 10 and -10.9 gives -10.
int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

// Every row of the list is the same fixed height, so its height follows from
// the number of entries.
class TFixedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(kAutoSearchItemHeight);
        return size;
    }
};

// Detaches a change handler for as long as it lives.
class TDetached {
public:
    explicit TDetached(bool& attached) : attached_(attached), was_(attached) { attached_ = false; }
    // Puts back the earlier value instead of plain true, so a guard inside another one does not
    // reattach the handler too early.
    ~TDetached() { attached_ = was_; }
    TDetached(const TDetached&) = delete;
    TDetached& operator=(const TDetached&) = delete;

private:
    bool& attached_;
    bool was_;
};

} // namespace

TZkEditAutoSch::TZkEditAutoSch(QWidget* parent) : QLineEdit(parent)
{
    // Stays hidden until SetBoundsRect gives the edit and its button a place.
    hide();
    setToolTip(QString());
    OnKeyPress = [this](char16_t& key) { EditKeyPress(key); };
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (editChangeAttached_) EditChange();
    });

    // The panel is a sibling of the edit, so that it can stand beside it. Hiding the edit
    // therefore does not hide the panel, which is why HideWithButton handles both.
    DropButtonPanel = new QWidget(parent);
    DropButtonPanel->hide();
    DropButton = new QToolButton(DropButtonPanel);
    DropButton->setText(QStringLiteral("↓"));
    DropButton->setAutoRaise(true);
    DropButton->setToolTip(QString());
    DropButton->setFocusPolicy(Qt::NoFocus);
    connect(DropButton, &QToolButton::pressed, this, &TZkEditAutoSch::ButtonMouseDown);

    // The edit owns this widget, but the Tool flag makes it a window of its own that can reach
    // beyond the parent's borders.
    PopupForm = new QWidget(this, Qt::Tool | Qt::FramelessWindowHint);
    PopupForm->hide();
    PopupForm->setToolTip(QString());

    PopupEdit = new QLineEdit(PopupForm);
    PopupEdit->move(0, 0);
    PopupEdit->hide();
    connect(PopupEdit, &QLineEdit::textChanged, this, [this] {
        if (popupChangeAttached_) PopupEditChange();
    });

    PopupList = new QListWidget(PopupForm);
    PopupList->setFrameShape(QFrame::NoFrame);
    PopupList->setItemDelegate(new TFixedRowDelegate(PopupList));
    PopupList->setUniformItemSizes(true);
    // The list takes no focus, so keys keep going to PopupEdit while the mouse is used on the
    // list.
    PopupList->setFocusPolicy(Qt::NoFocus);
    // Without tracking, moves would be reported only while a button is held, and the row under the
    // pointer would not follow.
    PopupList->setMouseTracking(true);
    PopupList->hide();
    connect(PopupList, &QListWidget::clicked, this, [this] { ListClick(); });

    // Watched once every member exists: the filter looks at all of them.
    PopupForm->installEventFilter(this);
    PopupEdit->installEventFilter(this);
    // A scroll area gets its mouse events on the viewport, so a filter on the list itself would
    // miss the moves.
    PopupList->viewport()->installEventFilter(this);
}

TZkEditAutoSch::~TZkEditAutoSch()
{
    // The panel lives in the edit's parent; it goes with the edit.
    delete DropButtonPanel.data();
}

void TZkEditAutoSch::FillList(const std::string&) {}

bool TZkEditAutoSch::PopupOpen() const { return PopupForm->isVisible(); }

// Splits the rectangle between the edit and the button, whose width is the edit's height before
// the call. With that height at 20, the rectangle 10, 5, 210, 25 gives the edit x 10 and width
// 180, and the button x 190 and width 20.
void TZkEditAutoSch::SetBoundsRect(double left, double top, double right, double bottom)
{
    const int h0 = height();
    setGeometry(Trunc(left), Trunc(top), Trunc(right - left - h0), Trunc(bottom - top));
    DropButtonPanel->setGeometry(x() + width(), y(), h0, height());
    DropButton->setGeometry(0, 0, DropButtonPanel->width(), DropButtonPanel->height());
    DropButtonPanel->show();
    show();
}

void TZkEditAutoSch::HideWithButton()
{
    hide();
    DropButtonPanel->hide();
}

// For text set by code: the guard keeps textChanged from reaching EditChange, so no pop-up opens.
void TZkEditAutoSch::SetTextNoSearch(const std::string& text)
{
    const TDetached detached(editChangeAttached_);
    setText(ToQString(ConvertToUnicodeString(text)));
    setCursorPosition(static_cast<int>(this->text().size()));
}

// Copies text together with selection or cursor, so typing goes on at the same spot in the other
// edit. The position follows setText, which resets it.
void TZkEditAutoSch::CopyEditText(QLineEdit* source, QLineEdit* target)
{
    // Silences the handler of the edit being written to; the source does not change and needs no
    // guard.
    const TDetached detached(target == PopupEdit ? popupChangeAttached_ : editChangeAttached_);
    target->setText(source->text());
    if (source->hasSelectedText())
        target->setSelection(source->selectionStart(), static_cast<int>(source->selectedText().size()));
    else target->setCursorPosition(source->cursorPosition());
}

// Shows a list entry in PopupEdit without searching for it; a search would replace the very list
// the arrow keys are walking through.
void TZkEditAutoSch::SetPopupTextNoSearch(const QString& text)
{
    const TDetached detached(popupChangeAttached_);
    PopupEdit->setText(text);
    PopupEdit->setCursorPosition(static_cast<int>(text.size()));
}

void TZkEditAutoSch::EditChange()
{
    CopyEditText(this, PopupEdit);
    const UnicodeString typed = FromQString(text());
    if (TrimBlanks(typed).empty()) {
        // A plain hide is enough, since this edit already holds the current text; ClosePopup would
        // copy it back from PopupEdit.
        PopupForm->hide();
        return;
    }
    FillList(AutoSearchText(typed));
    if (PopupList->count() > 0) ShowPopup();
    else PopupForm->hide();
}

void TZkEditAutoSch::ShowPopup()
{
    PopupForm->setFont(font());
    // Puts the window's corner on the edit's corner, so PopupEdit covers the edit exactly and
    // looks like the same field.
    PopupForm->move(mapToGlobal(QPoint(0, 0)));
    PopupForm->setPalette(palette());
    PopupForm->show();
    // The pop-up has to be the active window for a later click elsewhere to arrive as
    // WindowDeactivate and close it.
    PopupForm->activateWindow();
    PopupEdit->setGeometry(0, 0, width(), height());
    PopupEdit->show();
    // A tool window does not take the focus by itself.
    PopupEdit->setFocus(Qt::OtherFocusReason);
    // Needed when ButtonMouseDown opens the pop-up, as that path has not copied the text before.
    CopyEditText(this, PopupEdit);
    LayoutList();
}

// Fits the list and the window to the number of entries. PopupEdit must have its size already,
// because its height is the list's top: at 20 high, the list starts at y 20.
void TZkEditAutoSch::LayoutList()
{
    const int count = PopupList->count();
    const int listHeight = AutoSearchListHeight(count);
    if (count > 0) {
        PopupList->setGeometry(0, PopupEdit->height(), width(), listHeight);
        PopupList->show();
    } else {
        PopupList->hide();
    }
    PopupForm->resize(width(), PopupEdit->height() + listHeight);
}

void TZkEditAutoSch::PopupEditChange()
{
    const UnicodeString typed = FromQString(PopupEdit->text());
    if (TrimBlanks(typed).empty()) {
        // Clearing the text closes the pop-up and carries the empty text over to this edit.
        ClosePopup();
        return;
    }
    FillList(AutoSearchText(typed));
    LayoutList();
    // Without a match the typed text is kept and typing continues in this edit.
    if (PopupList->count() == 0) ClosePopup();
}

// Ends the pop-up and hands its text to this edit without a new search. Whether the pop-up is
// active is read before hide, since a hidden window is no longer the active one.
void TZkEditAutoSch::ClosePopup()
{
    // Closed from inside (a key, a click on the list) the planner goes on in
    // the edit; closed by a click elsewhere the focus stays where it went.
    const bool fromInside = PopupForm->isActiveWindow();
    CopyEditText(PopupEdit, this);
    PopupForm->hide();
    if (fromInside) {
        window()->activateWindow();
        setFocus(Qt::OtherFocusReason);
    }
}

// Moves the current row and shows its name in PopupEdit. Up and Down count as handled even when no
// move is possible, so the line edit never acts on them.
bool TZkEditAutoSch::PopupEditKeyDown(int key)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
    const int count = PopupList->count();
    const int row = PopupList->currentRow();
    // Up needs a row above it, so it does nothing on row 0 or with no row chosen (-1). Down goes
    // from -1 to row 0 and stays on the last row: with 5 entries, row 4 gives min(5, 4) = 4.
    const bool moves = key == Qt::Key_Up ? row > 0 && count > 0 : count > 0;
    if (moves) {
        // Keep the pointer from selecting its own row again as the list moves.
        const QPoint pointer = QCursor::pos();
        if (PopupList->rect().contains(PopupList->mapFromGlobal(pointer)))
            QCursor::setPos(PopupForm->x() + PopupList->x() + PopupList->width(), pointer.y());
        PopupList->setCurrentRow(key == Qt::Key_Up ? row - 1 : std::min(row + 1, count - 1));
    }
    if (const QListWidgetItem* item = PopupList->currentItem(); item && PopupList->currentRow() >= 0)
        SetPopupTextNoSearch(item->text());
    return true;
}

// Makes the row under the pointer current. Away from the rows the choice is cleared, so the next
// Down starts at row 0.
void TZkEditAutoSch::ListMouseMove(const QPoint& pos)
{
    if (QListWidgetItem* item = PopupList->itemAt(pos)) PopupList->setCurrentItem(item);
    else PopupList->setCurrentRow(-1);
}

// The name has to be in PopupEdit before ClosePopup, which copies from there.
void TZkEditAutoSch::ListClick()
{
    if (const QListWidgetItem* item = PopupList->currentItem(); item && PopupList->currentRow() >= 0)
        SetPopupTextNoSearch(item->text());
    ClosePopup();
}

void TZkEditAutoSch::ButtonMouseDown()
{
    // The button takes no focus itself, so the edit is focused here.
    setFocus(Qt::MouseFocusReason);
    // Unlike typing, the button also searches when the text is blank, so it can open a list for an
    // empty edit.
    FillList(AutoSearchText(FromQString(text())));
    if (PopupList->count() > 0) ShowPopup();
    else PopupForm->hide();
}

// The handler OnKeyPress starts with: carriage return (13) and tab (9) become 0, other characters
// pass unchanged.
void TZkEditAutoSch::EditKeyPress(char16_t& key)
{
    if (key == 13 || key == 9) key = 0;
}

void TZkEditAutoSch::keyPressEvent(QKeyEvent* event)
{
    // The base class gets the key only if HandleTypedKey has not dealt with it.
    if (!HandleTypedKey(this, event, OnKeyPress)) QLineEdit::keyPressEvent(event);
}

bool TZkEditAutoSch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PopupEdit && event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // Arrows come first; returning true keeps them from PopupEdit.
        if (PopupEditKeyDown(keyEvent->key())) return true;
        // Escape leaves the pop-up as a click elsewhere does.
        if (keyEvent->key() == Qt::Key_Escape) {
            ClosePopup();
            return true;
        }
        char16_t key = TypedCharacter(keyEvent);
        if (key == 13 || key == 9) {
            // Closes before calling the handler, so code in OnKeyPress already finds the chosen
            // text in this edit.
            ClosePopup();
            if (OnKeyPress) OnKeyPress(key);
            return true;
        }
    } else if (watched == PopupForm && event->type() == QEvent::WindowDeactivate) {
        // A click anywhere else closes the pop-up.
        if (PopupForm->isVisible()) ClosePopup();
    } else if (watched == PopupList->viewport() && event->type() == QEvent::MouseMove) {
        // The event is not consumed, so the list still handles the move itself.
        ListMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
    }
    return QLineEdit::eventFilter(watched, event);
}
