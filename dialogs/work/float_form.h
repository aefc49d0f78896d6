// The float dialog "时差调整" over its controller: a scroll bar and an up-down
// slide the work inside its float, and six date pickers follow its dates.
#pragma once

#include "dialogs/work/float_ctr.h"

#include <QDialog>

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QScrollBar;
class TUpDown;

class Ttimedicfm : public QDialog {
    Q_OBJECT
public:
    // The controller (not owned) outlives the dialog.
    explicit Ttimedicfm(TtimedicfmCtr& controller, QWidget* parent = nullptr);

    QGroupBox* diceditgbx;
    QLineEdit* worknameedit;
    QLineEdit* leftdicedit;
    TUpDown* leftdicud;
    QLineEdit* rightdicedit;
    QScrollBar* diceditscb;
    QGroupBox* GroupBox6;
    QDateEdit* workstarttimedt;
    QDateEdit* workendtimedt;
    QDateEdit* workesdt;
    QDateEdit* workefdt;
    QDateEdit* worklsdt;
    QDateEdit* worklfdt;
    QLineEdit* workduredit;
    QPushButton* okbtn;
    QPushButton* cancalbtn;

    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    // Shows the controller's values, notifying nobody.
    void ShowValues();

    TtimedicfmCtr& controller_;
};
