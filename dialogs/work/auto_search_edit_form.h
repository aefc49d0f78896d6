// One-line edit with an incremental-search pop-up: typing a text that finds
// entries opens a frameless window laid exactly over the edit, with a copy of
// the edit on top and the entries below; the planner goes on typing there and
// picks an entry with the arrow keys, the mouse or Enter. The pop-up's text
// comes back into the edit whenever it closes (Enter, Tab, Escape, a click on
// the list or anywhere else). The button "↓" beside the edit opens the list for
// the current text. This class finds nothing: subclasses fill the list.
#pragma once

#include "dialogs/work/edit_keys_form.h"
#include "platform/types.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <string>

class QListWidget;
class QToolButton;

class TZkEditAutoSch : public QLineEdit {
    Q_OBJECT
public:
    // Built hidden in parent; SetBoundsRect places and shows it.
    explicit TZkEditAutoSch(QWidget* parent);
    ~TZkEditAutoSch() override;

    // Fills the rectangle (parent client coordinates): the edit takes its left
    // part, the button panel a square of the edit's former height at its right.
    void SetBoundsRect(double left, double top, double right, double bottom);
    // Hides the edit and its button.
    void HideWithButton();
    // Shows a value (GBK) with the caret at its end, without a search.
    void SetTextNoSearch(const std::string& text);

    // Fills PopupList for the search text (GBK, trimmed). Finds nothing here.
    virtual void FillList(const std::string& searchText);

    // The key-press event of the edit, given every typed character (Enter is
    // 13; Tab moves the focus as usual); setting the character to 0 drops it,
    // another character is typed in its place. It starts as EditKeyPress,
    // which drops Enter and Tab; a user that needs to see Enter (a grid ending
    // its cell) assigns its own. Enter and Tab pressed in the pop-up close it
    // and then reach this event too.
    TKeyPressEvent OnKeyPress;

    bool PopupOpen() const;

    QPointer<QWidget> DropButtonPanel; // beside the edit, in the edit's parent
    QToolButton* DropButton;
    QWidget* PopupForm; // a frameless tool window over the edit
    QLineEdit* PopupEdit;
    QListWidget* PopupList;

    // The handlers, public so that a user of the control can chain to them.
    void EditChange();
    void EditKeyPress(char16_t& key);
    void PopupEditChange();
    void ButtonMouseDown();
    void ListClick();
    void ClosePopup();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowPopup();
    void LayoutList();
    void CopyEditText(QLineEdit* source, QLineEdit* target);
    void SetPopupTextNoSearch(const QString& text);
    // Up and Down in the pop-up edit: true when the key was one of them.
    bool PopupEditKeyDown(int key);
    void ListMouseMove(const QPoint& pos);

    bool editChangeAttached_ = true;
    bool popupChangeAttached_ = true;
};
