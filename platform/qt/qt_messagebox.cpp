/*
 * Answers the program's message box calls with a modal QMessageBox, translating the flag bits into
 * icon, buttons and default button, and the pressed button back into an ID result. ButtonsOf
 * supplies the one table used for both directions.
 */
#include "platform/qt/qt_messagebox.h"

#include "platform/messagebox.h"
#include "platform/qt/component_utils.h"
#include "platform/qt/qt_canvas.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QString>

namespace platform {
namespace {

struct ButtonSpec {
    QMessageBox::StandardButton button;
    int result;
};

// The list order is what the default button index counts in; on screen Qt arranges the buttons by
// platform. Unknown button bits give a lone OK.
std::vector<ButtonSpec> ButtonsOf(unsigned flags)
{
    switch (flags & MB_BUTTONMASK) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default: return {{QMessageBox::Ok, IDOK}};
    }
}

} // namespace

void InstallQtMessageBox(QWidget* parent)
{
    // The handler can outlive the parent widget; the QPointer then turns null instead of dangling.
    QPointer<QWidget> owner(parent);
    SetMessageBoxHandler([owner](const UnicodeString& text, const UnicodeString& caption, unsigned flags) {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        switch (flags & MB_ICONMASK) {
        case MB_ICONERROR: icon = QMessageBox::Critical; break;
        case MB_ICONQUESTION: icon = QMessageBox::Question; break;
        case MB_ICONWARNING: icon = QMessageBox::Warning; break;
        case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
        default: break;
        }
        // An empty title would let the window system show the program's
        // name; the program has no title of its own, so the caption stays blank.
        const QString title = caption.empty() ? QStringLiteral(" ") : ToQString(caption);
        QMessageBox box(icon, title, ToQString(text), QMessageBox::NoButton, DialogOwner(owner.data()));
        std::vector<ButtonSpec> buttons = ButtonsOf(flags);
        QMessageBox::StandardButtons set;
        for (const ButtonSpec& b : buttons) set |= b.button;
        box.setStandardButtons(set);
        // Bits 8 to 11 hold the default button's index from zero: 0x100 gives 1, which is No for
        // MB_YESNOCANCEL. An index past the list leaves the choice to Qt.
        std::size_t def = (flags >> 8) & 0xF;
        if (def < buttons.size()) box.setDefaultButton(buttons[def].button);
        int pressed = box.exec();
        for (const ButtonSpec& b : buttons)
            if (pressed == b.button) return b.result;
        // Reached when exec returns none of the listed buttons: an OK box still answers IDOK, the
        // others IDCANCEL, even those without a Cancel button.
        return (flags & MB_BUTTONMASK) == MB_OK ? IDOK : IDCANCEL;
    });
}

} // namespace platform
