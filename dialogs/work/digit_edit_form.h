// One-line edit that takes a decimal number: typed characters are filtered,
// and the whole text is checked when the edit is left (a blank text becomes
// "0", a text that is no number is refused with a warning and the last change
// undone). Dialogs and grids make one where they need a numeric cell.
#pragma once

#include "dialogs/work/edit_keys_form.h"

#include <QLineEdit>

class TZkDigitEdit : public QLineEdit {
    Q_OBJECT
public:
    // Position, size and visibility are the creator's.
    explicit TZkDigitEdit(QWidget* parent);

    // The key-press and exit events; they start as DigitKeyPress and
    // DigitExit, and a user that assigns its own replaces that behaviour.
    TKeyPressEvent OnKeyPress;
    std::function<void()> OnExit;

    void DigitKeyPress(char16_t& key);
    void DigitExit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Text committed by an input method (the ideographic full stop comes so)
    // meets the same filter, character by character.
    void inputMethodEvent(QInputMethodEvent* event) override;
};
