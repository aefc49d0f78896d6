/*
 * Sends typed keys, input-method text and the loss of focus through two replaceable handlers,
 * OnKeyPress and OnExit. The constructor sets them to the numeric rules, so a user who assigns its
 * own must call DigitKeyPress or DigitExit to keep those rules.
 */
#include "dialogs/work/digit_edit_form.h"

#include "core/messages.h"
#include "dialogs/work/digit_edit_ctr.h"
#include "platform/messagebox.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

TZkDigitEdit::TZkDigitEdit(QWidget* parent) : QLineEdit(parent)
{
    OnKeyPress = [this](char16_t& key) { DigitKeyPress(key); };
    OnExit = [this] { DigitExit(); };
}

void TZkDigitEdit::DigitKeyPress(char16_t& key)
{
    // Without a selection selectionStart() is -1, so the caret gives the position.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
    key = DigitKeyFilter(text().toStdU16String(), start, length, key);
}

void TZkDigitEdit::DigitExit()
{
    switch (DigitExitCheck(text().toStdU16String())) {
    case TDigitExit::Keep: break;
    case TDigitExit::Zero: setText(QStringLiteral("0")); break;
    case TDigitExit::Refuse:
        MessageBox(msg::EnterNumber, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
        undo();
        break;
    }
}

void TZkDigitEdit::keyPressEvent(QKeyEvent* event)
{
    if (!HandleTypedKey(this, event, OnKeyPress)) QLineEdit::keyPressEvent(event);
}

void TZkDigitEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A context menu or another window taking the activation does not leave
    // the edit: the planner comes back to it. Nor does hiding it (its dialog
    // closing, a grid putting its cell editor away).
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    if (!isVisible()) return;
    if (OnExit) OnExit();
}

void TZkDigitEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Text still being composed has no commit string and goes to the base class unfiltered.
    if (!OnKeyPress || event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Committed text does not arrive as key presses, so each character is filtered here. Each
    // insert changes the text the next one is judged against: "1。a" committed into an empty edit
    // leaves "1.".
    for (const QChar c : event->commitString()) {
        char16_t key = c.unicode();
        OnKeyPress(key);
        if (key != 0) insert(QString(QChar(key)));
    }
    event->accept();
}
