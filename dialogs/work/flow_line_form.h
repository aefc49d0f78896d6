// The flow-line dialog "参数设置": numbers of layers and sections, naming and
// direction. OK builds the flow line and closes; a refused input keeps the
// dialog open.
#pragma once

#include "dialogs/work/flow_line_ctr.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class Tliushuisetfm : public QDialog {
    Q_OBJECT
public:
    // The plan (not owned) outlives the dialog.
    explicit Tliushuisetfm(Tpertgra* plan, QWidget* parent = nullptr);

    TliushuisetfmCtr& Controller() { return ctr_; }

    QLineEdit* liushuicengnumedit;
    QLineEdit* liushuiduannumedit;
    QCheckBox* chkcengduanname;
    // The items "向上" and "向下" of the group "流水方向".
    QRadioButton* liushuifxrgp[2];
    QPushButton* okbut;
    QPushButton* cancelbut;

private:
    void OkbutClick();

    TliushuisetfmCtr ctr_;
};
