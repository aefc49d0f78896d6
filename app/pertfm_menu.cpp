// The pop-up menu of the document window's drawing.
#include "app/pertfm.h"

#include "gantt/gantt.h"
#include "model/edge.h"

#include <QActionGroup>
#include <QMenu>

namespace {

// The command kinds of the tool entries.
constexpr int kAddKind = 23;
constexpr int kEditKind = 24;
constexpr int kDeleteKind = 25;
constexpr int kPasteKind = 28;

} // namespace

void Tpertfm::BuildPopupMenu()
{
    popupMenu_ = new QMenu(this);
    auto entry = [](QMenu* menu, const char* name, const QString& caption, bool enabled) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(enabled);
        return a;
    };
    auto separator = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };
    auto submenu = [this](QMenu* menu, const char* name, const QString& caption, bool enabled) {
        QMenu* sub = new QMenu(caption, menu);
        QAction* a = menu->addMenu(sub);
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(enabled);
        return sub;
    };
    QMenu* m = popupMenu_;
    // The editing entries wait for the add, edit, child-work, delete, copy and
    // paste commands and the note-row dialog; they are there, disabled.
    QActionGroup* tools = new QActionGroup(m);
    tools->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* a : {entry(m, "addpopmenu", QStringLiteral("添加"), false),
                       entry(m, "editpopmenu", QStringLiteral("编辑"), false)}) {
        a->setCheckable(true);
        tools->addAction(a);
    }
    entry(m, "AddChildpopm", QStringLiteral("添加子工作"), false);
    separator(m, "N1");
    QAction* del = entry(m, "delpopmenu", QStringLiteral("删除"), false);
    del->setCheckable(true);
    tools->addAction(del);
    entry(m, "CopyPopmenu", QStringLiteral("复制"), false);
    QAction* paste = entry(m, "inpopmenu", QStringLiteral("粘贴"), false);
    paste->setCheckable(true);
    tools->addAction(paste);
    // A blank row opens under the pressed point; the recompute records it.
    connect(entry(m, "khpopmenu", QStringLiteral("空行"), true), &QAction::triggered, this, [this] {
        if (!plan_) return;
        plan_->InsertBlankRow(static_cast<std::int32_t>(GetMouseDownPoint().y));
        RecomputeAndRedraw();
    });
    separator(m, "N3");
    QMenu* checks = submenu(m, "checkpopmenu", QStringLiteral("检查"), true);
    connect(entry(checks, "chkStartpopm", QStringLiteral("多起点检查"), true), &QAction::triggered, this,
            [this] { chkStartpopmClick(); });
    connect(entry(checks, "chkEndpopm", QStringLiteral("多终点检查"), true), &QAction::triggered, this,
            [this] { chkEndpopmClick(); });
    connect(entry(checks, "chkWorklinepopm", QStringLiteral("工作线重叠检查"), true), &QAction::triggered, this,
            [this] { chkWorklinepopmClick(); });
    connect(entry(checks, "chkLogpopm", QStringLiteral("多余逻辑关系检查"), true), &QAction::triggered, this,
            [this] { chkLogpopmClick(); });
    entry(m, "pertcanshupopm", QStringLiteral("时间参数"), false);
    QMenu* bars = submenu(m, "GanttbarTextmenu", QStringLiteral("条形图与文本"), true);
    connect(entry(bars, "N6", QStringLiteral("整体设置"), true), &QAction::triggered, this,
            [this] { TpertfmCtr::ShowPropertyDialog(this, 'n'); });
    entry(bars, "popSetselganttstyle", QStringLiteral("设置选择的工作"), false);
    entry(m, "ShowGattdatamenu", QStringLiteral("自定义横道图列"), false);
    separator(m, "N4");
    connect(entry(m, "ShowLogpopm", QStringLiteral("显示关系连线"), true), &QAction::triggered, this,
            [this] { ToggleLinkLines(); });
    QMenu* place = submenu(m, "workplacepopm", QStringLiteral("工作参数位置"), true);
    const char* names[] = {"leftpopm", "centerpopm", "rightpopm"};
    const QString captions[] = {QStringLiteral("居左"), QStringLiteral("居中"), QStringLiteral("居右")};
    for (int i = 0; i < 3; ++i)
        connect(entry(place, names[i], captions[i], true), &QAction::triggered, this,
                [this, i] { SetColumnsAlignment(i); });
    connect(entry(m, "N2", QStringLiteral("展开\\闭合"), true), &QAction::triggered, this,
            [this] { ToggleExpandedAtPoint(); });
    connect(entry(m, "Shuxinpopmenu", QStringLiteral("刷新"), true), &QAction::triggered, this,
            [this] { RecomputeAndRedraw(); });
    connect(entry(m, "Pertsetmenu", QStringLiteral("设置"), true), &QAction::triggered, this,
            [this] { TpertfmCtr::ShowPropertyDialog(this, 'n'); });
}

QAction* Tpertfm::PopupEntry(const QString& name) const
{
    if (!popupMenu_) return nullptr;
    // Entries of the sub-menus are found as well.
    for (QAction* a : popupMenu_->findChildren<QAction*>())
        if (a->objectName() == name) return a;
    return nullptr;
}

void Tpertfm::PreparePopupMenu()
{
    if (!plan_) return;
    const bool gantt = plan_->GetViewKind() == 0;
    for (const char* name : {"workplacepopm", "ShowLogpopm", "ShowGattdatamenu", "GanttbarTextmenu"})
        PopupEntry(QString::fromLatin1(name))->setVisible(gantt);
    for (const char* name : {"checkpopmenu", "khpopmenu", "pertcanshupopm"})
        PopupEntry(QString::fromLatin1(name))->setVisible(!gantt);
    PopupEntry(QStringLiteral("inpopmenu"))->setVisible(true);
    PopupEntry(QStringLiteral("CopyPopmenu"))->setVisible(true);
    const struct {
        const char* name;
        int kind;
    } tools[] = {
        {"addpopmenu", kAddKind}, {"editpopmenu", kEditKind}, {"delpopmenu", kDeleteKind}, {"inpopmenu", kPasteKind}};
    for (const auto& t : tools)
        PopupEntry(QString::fromLatin1(t.name))->setChecked(host_ && host_->IsToolButtonDown(t.kind));
}

void Tpertfm::ToggleLinkLines()
{
    if (!plan_) return;
    header_.SetShowLinkLines(!plan_->GetShowLinkLines());
    RecomputeAndRedraw();
}

void Tpertfm::SetColumnsAlignment(int alignment)
{
    if (!plan_) return;
    plan_->GetGantt()->SetColumnsAlignment(alignment);
    RecomputeAndRedraw();
}

void Tpertfm::ToggleExpandedAtPoint()
{
    if (!plan_) return;
    Tedge* work = plan_->WorkAtPoint(GetMouseDownPoint());
    if (!work) return;
    work->SetExpanded(work->GetExpanded() == 1 ? 0 : 1);
    plan_->Refresh(PlainContext());
    PushUndo(plan_.get());
    RedrawDocument();
    RepaintPaintBox();
}
