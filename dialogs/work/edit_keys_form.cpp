#include "dialogs/work/edit_keys_form.h"

#include <QKeyEvent>
#include <QLineEdit>

char16_t TypedCharacter(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return 13;
    if (event->key() == Qt::Key_Tab) return 9;
    if (event->key() == Qt::Key_Backspace) return 8;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    const QString text = event->text();
    return text.isEmpty() ? 0 : static_cast<char16_t>(text.at(0).unicode());
}

bool HandleTypedKey(QLineEdit* edit, QKeyEvent* event, const TKeyPressEvent& onKeyPress)
{
    const char16_t typed = TypedCharacter(event);
    if (typed == 0 || !onKeyPress) return false;
    char16_t key = typed;
    onKeyPress(key);
    if (key == typed) return false;
    // A key-press event drops the character only: Enter still presses the
    // dialog's default button and Escape still cancels, which the edit's own
    // handling passes on to the dialog.
    if (key == 0 && (typed == 13 || typed == 27)) return false;
    if (key != 0) edit->insert(QString(QChar(key)));
    event->accept();
    return true;
}
