// The time-parameter dialog "时间参数设置": whether the works carry time
// labels, which of ES, EF, LS, LF, TF and FF they show, and how. The boxes
// are loaded from the plan; OK writes them back and gives every work the
// six flags; the opener recalculates and redraws whichever button was pressed.
#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;
class Tpertgra;

class TTimedatasetFm : public QDialog {
    Q_OBJECT
public:
    // The plan (not owned) outlives the dialog.
    TTimedatasetFm(QWidget* owner, Tpertgra* plan);

    QCheckBox* blshowchk;
    QGroupBox* grpshowmode;
    QCheckBox* ESchk;
    QCheckBox* EFchk;
    QCheckBox* LSchk;
    QCheckBox* LFchk;
    QCheckBox* TFchk;
    QCheckBox* FFchk;
    QCheckBox* Connectlinechk;
    QCheckBox* NotCriticalshowchk;
    QCheckBox* chkShowdate;
    QCheckBox* chkPrjdayshow;
    QPushButton* btnok;
    QPushButton* btncancel;

    void SetShowModeEnabled(bool on);
    void btnokClick();

private:
    void LoadShowMode();
    void StoreShowMode();

    Tpertgra* plan_;
};
