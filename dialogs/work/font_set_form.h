// The font picker "字体设置": one font with the colours it is shown in on the
// screen and in print. Each button opens the font or the colour dialog on its
// target and a confirmed dialog changes the target at once; the picker has no
// Cancel, so closing it keeps every change. Callers hand in working copies.
#pragma once

#include "core/font_brush.h"

#include <QDialog>

class QPushButton;

class TFontSetfm : public QDialog {
    Q_OBJECT
public:
    // The targets stay the caller's and must outlive the picker.
    TFontSetfm(QWidget* parent, TZkFont* font, TColor* printColor, TColor* screenColor);

    QWidget* Panel1;
    QPushButton* Fontbut;
    QPushButton* clScreenbut;
    QPushButton* clPrintbut;

    void FontbutClick();
    void clScreenbutClick();
    void clPrintbutClick();

protected:
    // The platform's dialogs, started on the value; true with the value
    // changed when the planner confirms. Tests answer them in place of a user.
    virtual bool ExecuteFontDialog(QFont& font);
    virtual bool ExecuteColorDialog(QColor& color);

private:
    void PickColor(TColor* target);

    TZkFont* TargetFont;
    TColor* TargetPrintColor;
    TColor* TargetScreenColor;
};

// The font a font dialog starts on: the installed face of the stored name, its
// size in points and its style.
QFont DialogFontOf(const TFont& font);
// The dialog's font written back: face, size and style; colour and character
// set, which the dialog does not show, stay. A face that is the one the
// stored name is shown with keeps the stored name.
void TakeDialogFont(TFont& font, const QFont& chosen);
