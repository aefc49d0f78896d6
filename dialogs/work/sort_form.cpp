/*
 * Lets the planner pick how a plan's works are renumbered. A click on a mode goes to the
 * controller at once; for the two group modes the grouping dialog then opens on the matching page
 * to set the order. Works are numbered only when OK calls the controller's Ok, which uses the mode
 * chosen last.
 */
#include "dialogs/work/sort_form.h"

#include "dialogs/work/work_group_form.h"
#include "gantt/gantt.h"
#include "plan/pertgra.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

Tpaixufm::Tpaixufm(Tpertgra* plan, QWidget* parent) : QDialog(parent), plan_(plan), ctr_(plan)
{
    // Kept as a replaceable function: PaixumodeClick builds the grouping dialog and leaves running
    // it to whatever is set here.
    RunGrouping = [](Tworkfenzufm& dialog) { dialog.exec(); };
    setObjectName(QStringLiteral("paixufm"));
    setWindowTitle(QStringLiteral("排序"));
    setModal(true);
    setFixedSize(343, 239);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(13);
    setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* page = new QWidget(PageControl1);
    page->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(page, QStringLiteral("排序"));
    layout->addWidget(PageControl1, 1);

    auto* box = new QGroupBox(QStringLiteral("排序方式"), page);
    box->setObjectName(QStringLiteral("paixumode"));
    box->setGeometry(50, 14, 231, 136);
    QFont small = font;
    small.setPixelSize(12);
    box->setFont(small);
    auto* items = new QVBoxLayout(box);
    auto* group = new QButtonGroup(this);
    const QString captions[] = {QStringLiteral("按开始时间排序"), QStringLiteral("按自定义信息排序"),
                                QStringLiteral("按分组排序")};
    // The index is also the button id and the TMode value, so the captions must stay in the enum's
    // order: id 1 is ByCustomInfo, 2 is ByGroup.
    for (int i = 0; i < 3; ++i) {
        paixumode[i] = new QRadioButton(captions[i], box);
        items->addWidget(paixumode[i]);
        group->addButton(paixumode[i], i);
    }
    // Matches the controller's initial ByStart; setChecked does not emit idClicked, so
    // PaixumodeClick does not run here.
    paixumode[0]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { PaixumodeClick(id); });

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(41);
    auto* row = new QHBoxLayout(panel);
    row->addStretch(1);
    okbut = new QPushButton(QStringLiteral("确定"), panel);
    okbut->setObjectName(QStringLiteral("okbut"));
    cancelbut = new QPushButton(QStringLiteral("取消"), panel);
    cancelbut->setObjectName(QStringLiteral("cancelbut"));
    for (QPushButton* b : {okbut, cancelbut}) {
        b->setFixedSize(75, 25);
        row->addWidget(b);
    }
    layout->addWidget(panel);
    okbut->setDefault(true);
    connect(okbut, &QPushButton::clicked, this, [this] {
        ctr_.Ok();
        // Closes as Cancel does: the opener refreshes whatever the result.
        reject();
    });
    connect(cancelbut, &QPushButton::clicked, this, &QDialog::reject);
}

void Tpaixufm::PaixumodeClick(int mode)
{
    // Clears the selection for the group modes before the grouping dialog is built; it happens at
    // the click, so Cancel does not bring it back.
    ctr_.ChooseMode(mode);
    if (!plan_ || mode == TpaixufmCtr::ByStart) return;
    // The selection is clear now: the grouping dialog only orders the groups
    // or the values, and the sort's OK numbers the works by them.
    Tworkfenzufm grouping(plan_);
    if (mode == TpaixufmCtr::ByCustomInfo) {
        grouping.setWindowTitle(QStringLiteral("按自定义信息排序"));
        grouping.ShowOnlyPage(1);
    } else {
        // Starts the box at what the Gantt chart shows now.
        grouping.chkShowgroupname->setChecked(plan_->GetGantt()->IsShowDataKindShown(1));
        grouping.ShowOnlyPage(0);
    }
    RunGrouping(grouping);
}
