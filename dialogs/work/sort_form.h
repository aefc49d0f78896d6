// The sort dialog "排序": a choice of three orders and OK/Cancel. The plan is
// numbered anew on OK; the opener refreshes the document afterwards.
#pragma once

#include "dialogs/work/sort_ctr.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QRadioButton;
class QTabWidget;
class Tworkfenzufm;

class Tpaixufm : public QDialog {
    Q_OBJECT
public:
    // The plan (not owned) outlives the dialog.
    explicit Tpaixufm(Tpertgra* plan, QWidget* parent = nullptr);

    TpaixufmCtr& Controller() { return ctr_; }

    QTabWidget* PageControl1;
    // The three items of the radio group "排序方式", in order.
    QRadioButton* paixumode[3];
    QPushButton* okbut;
    QPushButton* cancelbut;

    // Shows the grouping dialog that the two group modes open; modal by
    // default, replaced by tests. Its result is not looked at.
    std::function<void(Tworkfenzufm&)> RunGrouping;

private:
    void PaixumodeClick(int mode);

    Tpertgra* plan_;
    TpaixufmCtr ctr_;
};
