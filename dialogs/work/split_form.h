// The split dialog "工作分段" over the controller's rules: the whole days of
// the first part on a scroll bar, its hour on a time picker, the two parts,
// the work's times and, for a pair of segments, the choice of moving the
// point between them, merging them or detaching them.
#pragma once

#include "dialogs/work/split_ctr.h"

#include <QDialog>

class QCheckBox;
class QDateTimeEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimeEdit;

class TFenduanfm : public QDialog {
    Q_OBJECT
public:
    // The controller (not owned) outlives the dialog; its mode picks the caption
    // and the OK branch.
    explicit TFenduanfm(TFenduanfmCtr& controller, QWidget* parent = nullptr);

    QGroupBox* editselectbox = nullptr;
    QRadioButton* Fenduanrdb = nullptr;
    QRadioButton* hebinrbtn = nullptr;
    QRadioButton* chaifenrbtn = nullptr;
    QLineEdit* worknameedit = nullptr;
    QScrollBar* fenduanscb = nullptr;
    QTimeEdit* duantimeEdt = nullptr;
    QLineEdit* firstedgeduredit = nullptr;
    QLineEdit* secondedgeduredit = nullptr;
    QDateTimeEdit* dtpfenduantime = nullptr;
    QLineEdit* workduredit = nullptr;
    QDateTimeEdit* workstarttimedt = nullptr;
    QDateTimeEdit* workendtimedt = nullptr;
    QCheckBox* chkInfenduantime = nullptr;
    QPushButton* okbtn = nullptr;
    QPushButton* cancalbtn = nullptr;

private:
    void fenduanscbChange();
    void okbtnClick();
    void ShowParts();

    TFenduanfmCtr& controller_;
};
