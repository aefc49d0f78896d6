/*
 * Shows the float controller's values in a modal dialog and hands the user's moves back to it. A
 * signal from the scroll bar or the up-down goes to the controller first, then ShowValues copies
 * the resulting fields into the widgets, so the widgets never decide a value themselves.
 * Activation loads the controller, and done() closes it, which keeps or restores the plan.
 * ShowFloatDialog wraps one such showing and ties the plan's window to the controller's
 * PlanChanged while it runs.
 */
#include "dialogs/work/float_form.h"

#include "app/pertfm.h"
#include "dialogs/work/up_down_form.h"
#include "dialogs/work/worktable_form.h"

#include <QApplication>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString Q(const UnicodeString& text) { return QString::fromStdU16String(text); }

// Counts whole days from 30 December 1899 and drops the time of day: 45000.75 becomes 15 March
// 2023.
QDate ToQDate(TDateTime value)
{
    static const QDate dayZero(1899, 12, 30);
    return dayZero.addDays(static_cast<qint64>(std::floor(value)));
}

QLineEdit* ReadOnlyEdit(const char* name, QWidget* parent, const QString& text = QString())
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

QDateEdit* DatePicker(const char* name, QWidget* parent)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    // A date outside the range is held to its nearer end, so the controller's initial 0.0 shows as
    // 14 December 1901 and not as day zero.
    picker->setDateRange(QDate(1901, 12, 14), QDate(2038, 1, 18));
    return picker;
}

} // namespace

Ttimedicfm::Ttimedicfm(TtimedicfmCtr& controller, QWidget* parent) : QDialog(parent), controller_(controller)
{
    setObjectName(QStringLiteral("timedicfm"));
    setWindowTitle(QStringLiteral("时差调整"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont face(QStringLiteral("宋体"));
    face.setPixelSize(12);
    // The child widgets made below inherit this font, and the fixed size of the dialog follows
    // from it through the layout.
    setFont(face);

    auto* layout = new QVBoxLayout(this);
    diceditgbx = new QGroupBox(this);
    diceditgbx->setObjectName(QStringLiteral("diceditgbx"));
    layout->addWidget(diceditgbx);
    auto* grid = new QGridLayout(diceditgbx);
    grid->addWidget(new QLabel(QStringLiteral("工作名称："), diceditgbx), 0, 0);
    worknameedit = ReadOnlyEdit("worknameedit", diceditgbx);
    grid->addWidget(worknameedit, 0, 1, 1, 3);

    auto* slide = new QHBoxLayout;
    leftdicedit = ReadOnlyEdit("leftdicedit", diceditgbx, QStringLiteral("0"));
    leftdicedit->setMaximumWidth(70);
    leftdicud = new TUpDown(diceditgbx);
    leftdicud->setObjectName(QStringLiteral("leftdicud"));
    leftdicud->setFixedSize(16, 22);
    diceditscb = new QScrollBar(Qt::Horizontal, diceditgbx);
    diceditscb->setObjectName(QStringLiteral("diceditscb"));
    diceditscb->setMinimum(0);
    // The range stays empty until ShowValues brings the controller's ScrollMax.
    diceditscb->setMaximum(0);
    diceditscb->setPageStep(0);
    diceditscb->setSingleStep(1);
    diceditscb->setMinimumWidth(220);
    rightdicedit = ReadOnlyEdit("rightdicedit", diceditgbx, QStringLiteral("0"));
    rightdicedit->setMaximumWidth(70);
    slide->addWidget(leftdicedit);
    slide->addWidget(leftdicud);
    slide->addWidget(diceditscb, 1);
    slide->addWidget(rightdicedit);
    grid->addLayout(slide, 1, 0, 1, 4);

    GroupBox6 = new QGroupBox(QStringLiteral("工作时间"), diceditgbx);
    GroupBox6->setObjectName(QStringLiteral("GroupBox6"));
    auto* times = new QGridLayout(GroupBox6);
    const struct {
        const char* name;
        const char* label;
        // A reference to the member pointer, so that the assignment in the loop below sets the
        // dialog's own field. ShowValues uses all six fields without a check, so each needs its
        // row here.
        QDateEdit*& picker;
        int row, column;
    } pickers[] = {
        {"workstarttimedt", "计划开始时间：", workstarttimedt, 0, 0},
        {"workendtimedt", "计划完成时间：", workendtimedt, 0, 2},
        {"workesdt", "最早开始时间：", workesdt, 1, 0},
        {"workefdt", "最早完成时间：", workefdt, 1, 2},
        {"worklsdt", "最迟开始时间：", worklsdt, 2, 0},
        {"worklfdt", "最迟完成时间：", worklfdt, 2, 2},
    };
    for (const auto& p : pickers) {
        times->addWidget(new QLabel(QString::fromUtf8(p.label), GroupBox6), p.row, p.column);
        p.picker = DatePicker(p.name, GroupBox6);
        // The dates are results of the move and are only shown.
        p.picker->setEnabled(false);
        times->addWidget(p.picker, p.row, p.column + 1);
    }
    times->addWidget(new QLabel(QStringLiteral("持续时间："), GroupBox6), 3, 0);
    workduredit = ReadOnlyEdit("workduredit", GroupBox6, QStringLiteral("0"));
    times->addWidget(workduredit, 3, 1);
    times->addWidget(new QLabel(QStringLiteral("天"), GroupBox6), 3, 2);
    grid->addWidget(GroupBox6, 2, 0, 1, 4);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    okbtn = new QPushButton(QStringLiteral("确定"), this);
    okbtn->setObjectName(QStringLiteral("okbtn"));
    okbtn->setDefault(true);
    cancalbtn = new QPushButton(QStringLiteral("取消"), this);
    cancalbtn->setObjectName(QStringLiteral("cancalbtn"));
    buttons->addWidget(okbtn);
    buttons->addWidget(cancalbtn);
    layout->addLayout(buttons);
    // The dialog keeps the size its layout asks for; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Each new position moves the work in the plan at once. The controller may change the texts,
    // the dates and the up-down with it, hence the full refresh.
    connect(diceditscb, &QScrollBar::valueChanged, this, [this](int position) {
        controller_.ScrollBarChanged(position);
        ShowValues();
    });
    // Stepping the arrows changes only the up-down's position and the delay text. The plan stays
    // as it is until the release below, which spares a recalculation for each step.
    connect(leftdicud, &TUpDown::Changed, this, [this](int position) {
        controller_.UpDownChanged(position);
        ShowValues();
    });
    // Here the position reached with the arrows goes to the scroll position and is applied to the
    // plan.
    connect(leftdicud, &TUpDown::Released, this, [this] {
        controller_.UpDownReleased();
        ShowValues();
    });
    // Ok() has to come before accept(): accept() runs done(), whose Close() reads the flag and
    // puts the plan back when it is not set.
    connect(okbtn, &QPushButton::clicked, this, [this] {
        controller_.Ok();
        accept();
    });
    connect(cancalbtn, &QPushButton::clicked, this, [this] {
        controller_.Cancel();
        reject();
    });
}

// May run many times in one showing, from showEvent and from each window activation. The
// controller loads on the first call only, so later calls just show the current values again.
void Ttimedicfm::FormActivate()
{
    controller_.Activate();
    ShowValues();
}

bool Ttimedicfm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QDialog::event(event);
}

void Ttimedicfm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window system that activates no window still loads the dialog.
    FormActivate();
}

void Ttimedicfm::ShowValues()
{
    const TtimedicfmCtr& c = controller_;
    worknameedit->setText(Q(c.WorkName));
    leftdicedit->setText(Q(c.LeftText));
    rightdicedit->setText(Q(c.RightText));
    workduredit->setText(Q(c.DurationText));
    {
        // Both setters can emit valueChanged, which would run ScrollBarChanged and move the work
        // merely because the dialog was refreshed.
        const QSignalBlocker block(diceditscb);
        // The maximum goes first, since setValue holds the value to the current range: with the
        // initial maximum of 0, a position of 5 would end up as 0.
        diceditscb->setMaximum(c.ScrollMax);
        diceditscb->setValue(c.ScrollPosition);
    }
    leftdicud->SetRange(0, c.UpDownMax);
    leftdicud->SetPosition(c.UpDownPosition);
    workstarttimedt->setDate(ToQDate(c.WorkStart));
    workendtimedt->setDate(ToQDate(c.WorkFinish));
    workesdt->setDate(ToQDate(c.EarliestStart));
    workefdt->setDate(ToQDate(c.EarliestFinish));
    worklsdt->setDate(ToQDate(c.LatestStart));
    worklfdt->setDate(ToQDate(c.LatestFinish));
}

// OK, Cancel and the window's close button all end here, so this is the one place that finishes
// the showing.
void Ttimedicfm::done(int result)
{
    // Closing in any other way than OK counts as Cancel.
    if (result != QDialog::Accepted) controller_.Cancel();
    // Runs while exec() has not yet returned, so PlanChanged is still set and a restored plan gets
    // drawn again.
    controller_.Close();
    QDialog::done(result);
}

bool TFormCommandDialogs::ShowFloatDialog(TtimedicfmCtr& controller)
{
    // The window that shows the plan draws each move as the planner makes it.
    QPointer<Tpertfm> window;
    // Finds the window by the plan it shows; if several show it, the last one found is used. With
    // none, the pointer stays null and the dialog works without redrawing.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* candidate = qobject_cast<Tpertfm*>(widget); candidate && candidate->GetPlan() == controller.GetPlan())
            window = candidate;
    // The lambda holds its own QPointer, which turns null if the window is destroyed in the
    // meantime.
    controller.PlanChanged = [window] {
        if (!window) return;
        window->RedrawDocument();
        window->RepaintPaintBox();
    };
    Ttimedicfm form(controller, QApplication::activeWindow());
    const bool ok = form.exec() == QDialog::Accepted;
    // The controller outlives this call, so the callback is taken off and later changes through it
    // no longer reach the window.
    controller.PlanChanged = nullptr;
    return ok;
}
