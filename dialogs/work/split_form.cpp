/*
 * Shows the split controller's values in a modal dialog and feeds the planner's input back to it.
 * The constructor builds the widgets, fills them from the controller and only then connects the
 * signals. Each move of the scroll bar or hour picker goes into the controller, which recomputes
 * the parts, and the results are shown again. OK copies the check box and the chosen operation
 * over and lets the controller validate and apply them; the dialog closes only when that succeeds.
 */
#include "dialogs/work/split_form.h"

#include "dialogs/work/worktable_form.h"
#include "platform/qt/qt_values.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The pickers made here show the hour but no minutes, as split points are set to the hour.
QDateTimeEdit* MakePicker(const char* name, QWidget* parent)
{
    auto* picker = new QDateTimeEdit(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH时"));
    return picker;
}

// Read-only, because the texts come from the controller and are not read back from the edit.
QLineEdit* MakeEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

} // namespace

TFenduanfm::TFenduanfm(TFenduanfmCtr& controller, QWidget* parent) : QDialog(parent), controller_(controller)
{
    setObjectName(QStringLiteral("fenduanfm"));
    setWindowTitle(QStringLiteral("工作分段"));
    // Listing the flags one by one leaves the window with a close button but without minimize and
    // maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont face(QStringLiteral("宋体"));
    face.setPixelSize(12);
    setFont(face);

    auto* layout = new QHBoxLayout(this);
    editselectbox = new QGroupBox(this);
    editselectbox->setObjectName(QStringLiteral("editselectbox"));
    auto* choices = new QVBoxLayout(editselectbox);
    Fenduanrdb = new QRadioButton(QStringLiteral("分段"), editselectbox);
    Fenduanrdb->setObjectName(QStringLiteral("Fenduanrdb"));
    // This choice is the starting one, and in mode 'a', where the group is hidden, it stays
    // checked, so okbtnClick() passes on Split.
    Fenduanrdb->setChecked(true);
    hebinrbtn = new QRadioButton(QStringLiteral("合并"), editselectbox);
    hebinrbtn->setObjectName(QStringLiteral("hebinrbtn"));
    chaifenrbtn = new QRadioButton(QStringLiteral("拆分"), editselectbox);
    chaifenrbtn->setObjectName(QStringLiteral("chaifenrbtn"));
    choices->addWidget(Fenduanrdb);
    choices->addWidget(hebinrbtn);
    choices->addWidget(chaifenrbtn);
    layout->addWidget(editselectbox);
    editselectbox->setVisible(controller_.GetMode() == 'e');

    auto* right = new QVBoxLayout;
    layout->addLayout(right);
    auto* grid = new QGridLayout;
    right->addLayout(grid);
    grid->addWidget(new QLabel(QStringLiteral("当前工作名称："), this), 0, 0);
    worknameedit = MakeEdit("worknameedit", this);
    grid->addWidget(worknameedit, 0, 1, 1, 2);
    fenduanscb = new QScrollBar(Qt::Horizontal, this);
    fenduanscb->setObjectName(QStringLiteral("fenduanscb"));
    fenduanscb->setMinimum(0);
    // With a page step of 0 a click in the trough does not move the point; the arrows move it by
    // one day.
    fenduanscb->setPageStep(0);
    fenduanscb->setSingleStep(1);
    grid->addWidget(fenduanscb, 1, 0, 1, 2);
    duantimeEdt = new QTimeEdit(this);
    duantimeEdt->setObjectName(QStringLiteral("duantimeEdt"));
    duantimeEdt->setDisplayFormat(QStringLiteral("HH时"));
    grid->addWidget(duantimeEdt, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("前段持续时间(天)："), this), 2, 0);
    firstedgeduredit = MakeEdit("firstedgeduredit", this);
    firstedgeduredit->setEnabled(false);
    grid->addWidget(firstedgeduredit, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("后段持续时间(天)："), this), 3, 0);
    secondedgeduredit = MakeEdit("secondedgeduredit", this);
    secondedgeduredit->setEnabled(false);
    grid->addWidget(secondedgeduredit, 3, 1, 1, 2);

    auto* times = new QGroupBox(QStringLiteral("工作时间"), this);
    times->setObjectName(QStringLiteral("GroupBox6"));
    // Disabling the group disables every picker and edit inside it: these times are for display
    // and are never passed back to the controller.
    times->setEnabled(false);
    auto* timeGrid = new QGridLayout(times);
    timeGrid->addWidget(new QLabel(QStringLiteral("分段点时间："), times), 0, 0);
    dtpfenduantime = MakePicker("dtpfenduantime", times);
    timeGrid->addWidget(dtpfenduantime, 0, 1, 1, 2);
    timeGrid->addWidget(new QLabel(QStringLiteral("持续时间："), times), 1, 0);
    workduredit = MakeEdit("workduredit", times);
    timeGrid->addWidget(workduredit, 1, 1);
    timeGrid->addWidget(new QLabel(QStringLiteral("天"), times), 1, 2);
    timeGrid->addWidget(new QLabel(QStringLiteral("开始时间："), times), 2, 0);
    workstarttimedt = MakePicker("workstarttimedt", times);
    timeGrid->addWidget(workstarttimedt, 2, 1, 1, 2);
    timeGrid->addWidget(new QLabel(QStringLiteral("完成时间："), times), 3, 0);
    workendtimedt = MakePicker("workendtimedt", times);
    timeGrid->addWidget(workendtimedt, 3, 1, 1, 2);
    right->addWidget(times);

    auto* bottom = new QHBoxLayout;
    chkInfenduantime = new QCheckBox(QStringLiteral("分段显示网络图时间、横道图信息"), this);
    chkInfenduantime->setObjectName(QStringLiteral("chkInfenduantime"));
    bottom->addWidget(chkInfenduantime);
    bottom->addStretch(1);
    okbtn = new QPushButton(QStringLiteral("确定"), this);
    okbtn->setObjectName(QStringLiteral("okbtn"));
    okbtn->setDefault(true);
    cancalbtn = new QPushButton(QStringLiteral("取消"), this);
    cancalbtn->setObjectName(QStringLiteral("cancalbtn"));
    bottom->addWidget(okbtn);
    bottom->addWidget(cancalbtn);
    right->addLayout(bottom);

    worknameedit->setText(ToQString(controller_.WorkName));
    // The maximum has to be set before the value, since a scroll bar cuts its value to the range:
    // with the default maximum of 99, a position of 120 would end up as 99.
    fenduanscb->setMaximum(controller_.ScrollMax);
    fenduanscb->setValue(controller_.ScrollPos);
    duantimeEdt->setTime(QTime(controller_.Hour, 0));
    // Six significant digits without trailing zeros: 12.50 days shows as 12.5.
    workduredit->setText(QString::number(controller_.TotalDuration, 'g', 6));
    workstarttimedt->setDateTime(ToQDateTime(controller_.StartDate));
    workendtimedt->setDateTime(ToQDateTime(controller_.EndDate));
    chkInfenduantime->setChecked(controller_.PerSegment);
    // The controller's constructor has already run Change(), so the parts and the split date can
    // be shown without recomputing them.
    ShowParts();

    // Connected after the fields are filled. Otherwise setting the scroll value above would call
    // fenduanscbChange() while the time edit still stood at 00:00, and the controller's hour would
    // be lost.
    connect(fenduanscb, &QScrollBar::valueChanged, this, [this] { fenduanscbChange(); });
    connect(duantimeEdt, &QTimeEdit::timeChanged, this, [this] { fenduanscbChange(); });
    connect(okbtn, &QPushButton::clicked, this, [this] { okbtnClick(); });
    connect(cancalbtn, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
}

// Copies results from the controller to the widgets only; it must follow Change() to show current
// values.
void TFenduanfm::ShowParts()
{
    firstedgeduredit->setText(ToQString(controller_.FirstText));
    secondedgeduredit->setText(ToQString(controller_.SecondText));
    dtpfenduantime->setDateTime(ToQDateTime(controller_.SplitDate));
}

void TFenduanfm::fenduanscbChange()
{
    controller_.ScrollPos = fenduanscb->value();
    controller_.Hour = duantimeEdt->time().hour();
    controller_.Change();
    ShowParts();
}

void TFenduanfm::okbtnClick()
{
    // Ok() applies the flag and the choice together with the split, so both have to be in the
    // controller before it is called.
    controller_.PerSegment = chkInfenduantime->isChecked();
    if (hebinrbtn->isChecked()) controller_.Selected = TFenduanfmCtr::Choice::Merge;
    else if (chaifenrbtn->isChecked()) controller_.Selected = TFenduanfmCtr::Choice::Detach;
    else controller_.Selected = TFenduanfmCtr::Choice::Split;
    // A refused part leaves the dialog open with everything as it was.
    if (controller_.Ok()) accept();
}

// Runs the form modally over the active window and returns true only when the controller has
// applied the change. The controller belongs to the caller and still holds the entered values
// after the form is gone.
bool TFormCommandDialogs::ShowSplitDialog(TFenduanfmCtr& controller)
{
    TFenduanfm form(controller, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted;
}
