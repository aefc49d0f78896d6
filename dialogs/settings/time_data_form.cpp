/*
 * Builds the time-parameter dialog in code and maps each check box to one field of
 * TTimeDataChoice. The constructor creates and connects the boxes, then LoadShowMode ticks them
 * from the plan through timedata. Ticks stay in the boxes until OK, when StoreShowMode reads them
 * all and writes them to the plan in one call; Cancel only closes the dialog. The top box also
 * enables or disables the group that holds all the others.
 */
#include "dialogs/settings/time_data_form.h"

#include "dialogs/settings/time_data_ctr.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TTimedatasetFm::TTimedatasetFm(QWidget* owner, Tpertgra* plan) : QDialog(owner), plan_(plan)
{
    setWindowTitle(QStringLiteral("时间参数设置"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    resize(423, 281);

    blshowchk = new QCheckBox(QStringLiteral("显示工作时间参数"));
    // An untitled frame around both titled groups: disabling this one widget disables every box
    // inside it.
    grpshowmode = new QGroupBox;
    auto* Timedatasetgrp = new QGroupBox(QStringLiteral("显示内容"));
    Timedatasetgrp->setStyleSheet(QStringLiteral("QGroupBox { background-color: #C0DCC0; }"));
    ESchk = new QCheckBox(QStringLiteral("最早开始时间（ES）"));
    EFchk = new QCheckBox(QStringLiteral("最早完成时间（EF）"));
    LSchk = new QCheckBox(QStringLiteral("最迟开始时间（LS）"));
    LFchk = new QCheckBox(QStringLiteral("最迟完成时间（LF）"));
    TFchk = new QCheckBox(QStringLiteral("总时差（TF）"));
    FFchk = new QCheckBox(QStringLiteral("自由时差（FF）"));
    auto* params = new QGridLayout(Timedatasetgrp);
    params->addWidget(ESchk, 0, 0);
    params->addWidget(EFchk, 1, 0);
    params->addWidget(LSchk, 0, 1);
    params->addWidget(LFchk, 1, 1);
    params->addWidget(TFchk, 0, 2);
    params->addWidget(FFchk, 1, 2);
    auto* Timedatamodegrp = new QGroupBox(QStringLiteral("显示方式"));
    Connectlinechk = new QCheckBox(QStringLiteral("显示工作与参数的连线"));
    NotCriticalshowchk = new QCheckBox(QStringLiteral("只显示非关键线路时间参数"));
    chkShowdate = new QCheckBox(QStringLiteral("仅显示月日"));
    chkPrjdayshow = new QCheckBox(QStringLiteral("按工程日显示"));
    auto* modes = new QGridLayout(Timedatamodegrp);
    modes->addWidget(Connectlinechk, 0, 0);
    modes->addWidget(NotCriticalshowchk, 0, 1);
    modes->addWidget(chkShowdate, 1, 0);
    modes->addWidget(chkPrjdayshow, 1, 1);
    auto* inner = new QVBoxLayout(grpshowmode);
    inner->addWidget(Timedatasetgrp);
    inner->addWidget(Timedatamodegrp);

    btnok = new QPushButton(QStringLiteral("确定"));
    btncancel = new QPushButton(QStringLiteral("取消"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnok);
    buttons->addWidget(btncancel);
    auto* all = new QVBoxLayout(this);
    all->addWidget(blshowchk);
    all->addWidget(grpshowmode);
    all->addLayout(buttons);

    // clicked comes from the user's action and not from setChecked, so LoadShowMode has to set the
    // enabled state itself.
    connect(blshowchk, &QCheckBox::clicked, this, [this] { SetShowModeEnabled(blshowchk->isChecked()); });
    connect(btnok, &QPushButton::clicked, this, &TTimedatasetFm::btnokClick);
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);

    // Needs all the boxes to exist, so it ends the constructor.
    LoadShowMode();
}

// Disabling greys the boxes but keeps their ticks, so switching the labels off and on again brings
// back the same selection.
void TTimedatasetFm::SetShowModeEnabled(bool on) { grpshowmode->setEnabled(on); }

void TTimedatasetFm::LoadShowMode()
{
    const TTimeDataChoice c = timedata::LoadShowMode(*plan_);
    blshowchk->setChecked(c.show);
    // Brings the group in line with the switch just loaded; without it a plan with labels off
    // would open with the boxes still enabled.
    SetShowModeEnabled(c.show);
    ESchk->setChecked(c.es);
    EFchk->setChecked(c.ef);
    LSchk->setChecked(c.ls);
    LFchk->setChecked(c.lf);
    TFchk->setChecked(c.tf);
    FFchk->setChecked(c.ff);
    Connectlinechk->setChecked(c.connector);
    NotCriticalshowchk->setChecked(c.nonCritical);
    chkShowdate->setChecked(c.monthDay);
    chkPrjdayshow->setChecked(c.projectDays);
}

// Reads disabled boxes too. With the switch off and ES ticked, the plan gets show false and es
// true, so the selection is still there when the labels are switched on later.
void TTimedatasetFm::StoreShowMode()
{
    TTimeDataChoice c;
    c.show = blshowchk->isChecked();
    c.es = ESchk->isChecked();
    c.ef = EFchk->isChecked();
    c.ls = LSchk->isChecked();
    c.lf = LFchk->isChecked();
    c.tf = TFchk->isChecked();
    c.ff = FFchk->isChecked();
    c.connector = Connectlinechk->isChecked();
    c.nonCritical = NotCriticalshowchk->isChecked();
    c.monthDay = chkShowdate->isChecked();
    c.projectDays = chkPrjdayshow->isChecked();
    timedata::StoreShowMode(c, *plan_);
}

// Check boxes hold no value that could be refused, so the dialog closes after every store.
void TTimedatasetFm::btnokClick()
{
    StoreShowMode();
    accept();
}
