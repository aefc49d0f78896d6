/*
 * Puts three check boxes over a controller that holds the choice and carries it out. The ticks are
 * copied into the controller on a mouse press and again on OK, and ShowChecks copies them back
 * after the controller has applied its exclusions. The dialog's result tells whether the plan
 * changed, not merely which button was pressed.
 */
#include "dialogs/work/delete_form.h"

#include "dialogs/work/worktable_form.h"
#include "platform/qt/qt_canvas.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TDeletefm::TDeletefm(TDeletefmCtr& controller, QWidget* parent) : QDialog(parent), controller_(controller)
{
    setObjectName(QStringLiteral("Deletefm"));
    setWindowTitle(QStringLiteral("删除工作"));
    QFont face(QStringLiteral("宋体"));
    face.setPixelSize(12);
    setFont(face);
    resize(341, 193);

    auto* layout = new QVBoxLayout(this);
    auto* workGroup = new QGroupBox(QStringLiteral("选择的工作"), this);
    workGroup->setObjectName(QStringLiteral("GroupBox2"));
    auto* workLayout = new QVBoxLayout(workGroup);
    chkedge = new QCheckBox(ToQString(controller_.GetWorkCaption()), workGroup);
    chkedge->setObjectName(QStringLiteral("chkedge"));
    workLayout->addWidget(chkedge);
    layout->addWidget(workGroup);

    auto* linkGroup = new QGroupBox(QStringLiteral("仅删除工作的逻辑关系"), this);
    linkGroup->setObjectName(QStringLiteral("GroupBox1"));
    auto* linkLayout = new QVBoxLayout(linkGroup);
    chkbacklink = new QCheckBox(QStringLiteral("删除紧后逻辑关系"), linkGroup);
    chkbacklink->setObjectName(QStringLiteral("chkbacklink"));
    chkbacklink->setStyleSheet(QStringLiteral("color: red"));
    chkfrontlink = new QCheckBox(QStringLiteral("删除紧前逻辑关系"), linkGroup);
    chkfrontlink->setObjectName(QStringLiteral("chkfrontlink"));
    chkfrontlink->setStyleSheet(QStringLiteral("color: blue"));
    linkLayout->addWidget(chkbacklink);
    linkLayout->addWidget(chkfrontlink);
    layout->addWidget(linkGroup);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnok = new QPushButton(QStringLiteral("确定"), this);
    btnok->setObjectName(QStringLiteral("btnok"));
    btnok->setDefault(true);
    btncancel = new QPushButton(QStringLiteral("取消"), this);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    buttons->addWidget(btnok);
    buttons->addWidget(btncancel);
    layout->addLayout(buttons);

    // Only the three boxes are watched, so in the filter a press on anything but chkedge is a
    // press on a link box.
    for (QCheckBox* box : {chkedge, chkbacklink, chkfrontlink}) box->installEventFilter(this);
    connect(btnok, &QPushButton::clicked, this, [this] { btnokClick(); });
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
    ShowChecks();
}

void TDeletefm::ShowChecks()
{
    // Setting a tick in code sends no mouse press, so the filter does not run again from here.
    chkedge->setChecked(controller_.DeleteWorkChecked);
    chkbacklink->setChecked(controller_.CutSuccessorsChecked);
    chkfrontlink->setChecked(controller_.CutPredecessorsChecked);
}

bool TDeletefm::eventFilter(QObject* watched, QEvent* event)
{
    // The current ticks are copied first, or ShowChecks would put back older ones, such as those
    // from before a change by keyboard. With the work box ticked, a press on chkbacklink unticks
    // the work box here; the event then goes on and the release ticks chkbacklink. Keyboard
    // toggles do not pass through this rule.
    if (event->type() == QEvent::MouseButtonPress) {
        controller_.DeleteWorkChecked = chkedge->isChecked();
        controller_.CutSuccessorsChecked = chkbacklink->isChecked();
        controller_.CutPredecessorsChecked = chkfrontlink->isChecked();
        if (watched == chkedge) controller_.PressWorkBox();
        else controller_.PressLinkBox();
        ShowChecks();
    }
    return QDialog::eventFilter(watched, event);
}

void TDeletefm::btnokClick()
{
    // The box toggles only after the press was filtered, so the controller still lacks the last
    // tick and the boxes are read once more.
    controller_.DeleteWorkChecked = chkedge->isChecked();
    controller_.CutSuccessorsChecked = chkbacklink->isChecked();
    controller_.CutPredecessorsChecked = chkfrontlink->isChecked();
    // A choice that changes nothing ends as Cancel: there is nothing to record.
    if (controller_.Ok()) accept();
    else reject();
}

// Runs the dialog modally without a parent. True comes only from accept(), thus after the
// controller's Ok() reported a change; the controller stays the caller's and keeps the ticks.
bool TFormCommandDialogs::ShowDeleteDialog(TDeletefmCtr& controller)
{
    TDeletefm form(controller);
    return form.exec() == QDialog::Accepted;
}
