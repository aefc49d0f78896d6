/*
 * Lays out the dialog and moves values between its controls and TCreatePlanChoices, leaving the
 * plan's rules to TfmCreatePertInfCtr. The constructor loads the plan's values through SetChoices;
 * OK collects them with Choices and applies them, while Cancel leaves the plan untouched.
 */
#include "app/create_plan_form.h"

#include "platform/qt/qt_values.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

} // namespace

TfmCreatePertInf::TfmCreatePertInf(Tpertgra* plan, QWidget* parent) : QDialog(parent), plan_(plan)
{
    setWindowTitle(QStringLiteral("工程信息"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    auto* group = new QGroupBox(QStringLiteral("工程信息"), this);
    auto* form = new QFormLayout(group);
    edtPrjname = new QLineEdit(group);
    edtPrjname->setMinimumWidth(260);
    form->addRow(QStringLiteral("项目标题："), edtPrjname);
    dtpStart = new QDateEdit(group);
    dtpStart->setCalendarPopup(true);
    dtpStart->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    timeStart = new QTimeEdit(group);
    // Only the hour is shown; minutes the time may still carry are cut off by Apply.
    timeStart->setDisplayFormat(QStringLiteral("HH时"));
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(dtpStart, 1);
    startRow->addWidget(timeStart);
    form->addRow(QStringLiteral("开工时间："), startRow);
    auto* modeBox = new QGroupBox(QStringLiteral("绘图模式："), group);
    auto* modeRow = new QHBoxLayout(modeBox);
    rbNetwork = new QRadioButton(QStringLiteral("网络图"), modeBox);
    rbGantt = new QRadioButton(QStringLiteral("横道图"), modeBox);
    modeRow->addWidget(rbNetwork);
    modeRow->addWidget(rbGantt);
    auto* modes = new QButtonGroup(this);
    // The ids equal the drawMode values, but Choices and SetChoices work on the buttons
    // themselves.
    modes->addButton(rbNetwork, 0);
    modes->addButton(rbGantt, 1);
    form->addRow(modeBox);

    btnOk = new QPushButton(QStringLiteral("确定"), this);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // Ties the dialog to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnOk, &QPushButton::clicked, this, &TfmCreatePertInf::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Without a plan the controls keep Qt's defaults and neither radio button is checked, which
    // Choices reports as drawMode 0.
    if (plan_) SetChoices(TfmCreatePertInfCtr::Fill(*plan_));
}

TCreatePlanChoices TfmCreatePertInf::Choices() const
{
    TCreatePlanChoices c;
    c.title = edtPrjname->text().toStdU16String();
    c.date = FromQDate(dtpStart->date());
    c.time = FromQTime(timeStart->time());
    c.drawMode = rbGantt->isChecked() ? 1 : 0;
    return c;
}

void TfmCreatePertInf::SetChoices(const TCreatePlanChoices& c)
{
    edtPrjname->setText(QString::fromStdU16String(c.title));
    // Fill puts the same full date-time into both fields; each picker takes only its own half.
    dtpStart->setDate(ToQDateTime(c.date).date());
    timeStart->setTime(ToQDateTime(c.time).time());
    (c.drawMode == 1 ? rbGantt : rbNetwork)->setChecked(true);
}

// The plan is written before accept, so it is up to date when exec returns. If Apply throws,
// accept is not reached and the dialog stays open.
void TfmCreatePertInf::btnOkClick()
{
    if (plan_) TfmCreatePertInfCtr::Apply(*plan_, Choices());
    accept();
}
