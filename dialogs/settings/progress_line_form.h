// The progress-line dialog "进度显示设置": the check date, whether the actual
// progress line is shown in the current view, the line's colours and width
// and the progress bar's place in a Gantt bar. Nothing is stored before OK,
// and OK stores all or, after a refused width or date, nothing.
#pragma once

#include "platform/types.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QButtonGroup;
class TPertHeader;
class TZkDigitEdit;

class Tvanguardlinesetfm : public QDialog {
    Q_OBJECT
public:
    // The wrapper (not owned) of the active document outlives the dialog.
    Tvanguardlinesetfm(QWidget* owner, TPertHeader* header);

    QDateEdit* dtpfreezetime;
    QCheckBox* chkvline;
    QPushButton* prgShowclpnl;
    QPushButton* prgPrintclpnl;
    QLabel* lblPrgWidth;
    TZkDigitEdit* edtPrgWidth;
    QButtonGroup* rgPrggantplace; // ids 0 居上, 1 居中, 2 居下
    QPushButton* btnok;
    QPushButton* btncancel;

    void btnokClick();

protected:
    // The platform's colour dialog; tests answer it in place of a user.
    virtual bool ExecuteColorDialog(TColor& color);

private:
    void LoadSettings();
    void PickColor(QPushButton* panel, TColor& color);

    TPertHeader* header_;
    TColor screenColor_ = 0;
    TColor printColor_ = 0;
    int loadedPlace_ = 1;
};
