// The note row dialog "工作说明": the text, font, print colour, height and
// divider line of one row of the notes column, over its controller.
#pragma once

#include "dialogs/work/note_row_ctr.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class Tfenzushuomingfm : public QDialog {
    Q_OBJECT
public:
    // The controller (not owned) outlives the dialog.
    explicit Tfenzushuomingfm(TFenzushuomingfmCtr& controller, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QPlainTextEdit* textmemo = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* clprintbut = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* heightedit = nullptr;
    QCheckBox* blfenzulinechk = nullptr;
    QPushButton* okbut = nullptr;
    QPushButton* cancelbut = nullptr;

    void BitBtn1Click();
    void clprintbutClick();
    void okbutClick();

protected:
    // The platform's dialogs, started on the value; true with the value
    // changed when the planner confirms. Tests answer them in place of a user.
    virtual bool ExecuteFontDialog(QFont& font);
    virtual bool ExecuteColorDialog(QColor& color);

private:
    void FormCreate();
    // The print colour shows as the font colour of its button.
    void ShowPrintColor();

    TFenzushuomingfmCtr& controller_;
};
