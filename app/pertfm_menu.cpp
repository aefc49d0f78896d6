// The pop-up menu of the document window's drawing.
#include "app/pertfm.h"

#include "commands/add_child_work_cmd.h"
#include "commands/annotation_cmd.h"
#include "commands/delete_cmd.h"
#include "commands/edit_cmd.h"
#include "commands/import_cmd.h"
#include "core/messages.h"
#include "file/plan_file.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "platform/messagebox.h"

#include <QActionGroup>
#include <QMenu>

namespace {

// The command kinds of the tool entries.
constexpr int kAddKind = 23;
// These numbers are shared with the main window's PressToolButton(int), which maps 23 to add, 24
// to edit, 25 to delete and 28 to replace and ignores others. Change them on both sides together.
constexpr int kEditKind = 24;
constexpr int kDeleteKind = 25;
constexpr int kPasteKind = 28;

} // namespace

// Builds the menu once; PreparePopupMenu later adapts it to the view. The object names are the
// keys for PopupEntry, whose result PreparePopupMenu uses without a null test, so a name changed
// here must be changed there too.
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
    // The name goes to the action in the parent menu, not to the sub-menu, so hiding
    // "checkpopmenu" takes the whole sub-menu out of sight.
    auto submenu = [this](QMenu* menu, const char* name, const QString& caption, bool enabled) {
        QMenu* sub = new QMenu(caption, menu);
        QAction* a = menu->addMenu(sub);
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(enabled);
        return sub;
    };
    QMenu* m = popupMenu_;
    QActionGroup* tools = new QActionGroup(m);
    // Optional exclusivity allows none of the four tool entries to be checked, which is the right
    // picture while another tool is pressed.
    tools->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    QAction* add = entry(m, "addpopmenu", QStringLiteral("添加"), true);
    QAction* edit = entry(m, "editpopmenu", QStringLiteral("编辑"), true);
    for (QAction* a : {add, edit}) {
        a->setCheckable(true);
        tools->addAction(a);
    }
    // With the annotation hover command, "编辑" and "设置" edit the annotation
    // under the pointer instead; a change is one undo step, a cancelled dialog none.
    auto editAnnotation = [this] {
        // The test for kind 21 is what makes the cast to CMoveBiaoZhu below valid. False tells the
        // caller to go on with its own action.
        if (!plan_ || plan_->IsResourceView() || !hoverCommand_ || hoverCommand_->GetKind() != 21) return false;
        const std::int32_t result = static_cast<CMoveBiaoZhu*>(hoverCommand_.get())->EditBiaoZhuAt(plan_.get());
        // -1 means that no annotation was hit; other answers, a cancelled dialog's included, count
        // as handled and stop the caller.
        if (result == -1) return false;
        TakeCommandAnswer(result, TSnapshotTime::BeforeRedraw);
        return true;
    };
    // Edits the note row at the pressed point, or else the work there,
    // whatever the tool.
    connect(edit, &QAction::triggered, this, [this, editAnnotation] {
        // The order decides what wins where things overlap: annotation, then note row, then work.
        if (editAnnotation()) return;
        if (!plan_ || plan_->IsResourceView()) return;
        // The point of the mouse press, not the present pointer position, which by now lies over
        // the menu.
        const TPosition2D p = GetMouseDownPoint();
        if (plan_->GroupCellAt(p) != -1) {
            // A confirmed dialog becomes answer 1 and a cancelled one 0, the same codes the
            // commands return.
            TakeCommandAnswer(ShowNoteRowDialog(plan_.get(), 'e', p) ? 1 : 0, TSnapshotTime::BeforeRedraw);
            return;
        }
        if (!plan_->WorkAtPoint(p)) {
            // Nowhere to edit: the entry takes up the edit tool.
            if (host_) host_->PressToolButton(kEditKind);
            return;
        }
        // A command of its own for this single edit, so the tool pressed in the palette stays as
        // it is.
        TEditCmd command;
        command.SetCurPoint(p.x, p.y);
        TakeCommandAnswer(command.EditWorkAt(plan_.get(), p, MouseContext()), TSnapshotTime::BeforeRedraw);
    });
    // In the notes column the entry adds a note row there, as a double-click
    // does; elsewhere it takes up the add tool.
    connect(add, &QAction::triggered, this, [this] {
        const TPosition2D p = GetMouseDownPoint();
        if (plan_ && !plan_->IsResourceView() && plan_->HitGroupColumn(p)) {
            ShowNoteRowDialog(plan_.get(), 'a', p);
            RecomputeAndRedraw();
            return;
        }
        if (host_) host_->PressToolButton(kAddKind);
    });
    // Adds a child work to the work at the pressed point.
    connect(entry(m, "AddChildpopm", QStringLiteral("添加子工作"), true), &QAction::triggered, this, [this] {
        if (!plan_ || plan_->IsResourceView()) return;
        const TPosition2D p = GetMouseDownPoint();
        Tedge* work = plan_->WorkAtPoint(p);
        // Without a work the holder is null too, so the one test below covers both. The holder is
        // the plan at the point, which is passed beside the document's plan because the two may
        // differ.
        Tpertgra* holder = work ? plan_->PlanAtPoint(p) : nullptr;
        if (!holder) return;
        TAddChildWorkCmd command;
        command.SetCurPoint(p.x, p.y);
        const TPertDrawMode mode = MouseContext();
        const std::int32_t result = command.AddChildWork(plan_.get(), work, holder, mode);
        // The layout is refreshed with the mode the command worked in, and before the answer is
        // handed on.
        if (result == 1) plan_->Refresh(mode);
        TakeCommandAnswer(result, TSnapshotTime::BeforeRedraw);
    });
    separator(m, "N1");
    QAction* del = entry(m, "delpopmenu", QStringLiteral("删除"), true);
    del->setCheckable(true);
    tools->addAction(del);
    // Deletes what lies at the pressed point, after a question: a note row,
    // else an annotation, else the work there (by the delete routine in the
    // network views, through the row's delete dialog in the Gantt chart);
    // with nothing there the entry takes up the delete tool.
    connect(del, &QAction::triggered, this, [this] {
        if (!plan_ || plan_->IsResourceView()) return;
        TPosition2D p = GetMouseDownPoint();
        TPertDrawMode mode = MouseContext();
        // Note rows are tested before annotations and works; -1 means that the point is in none of
        // them.
        const int noteRow = plan_->GroupCellAt(p);
        if (noteRow != -1) {
            if (MessageBox(msg::AskDelete, msg::CaptionWarning, MB_YESNO | MB_ICONQUESTION) == IDYES)
                plan_->groups.DeleteCell(noteRow);
            RecomputeAndRedraw();
            return;
        }
        if (plan_->DeleteAnnotationAt(p)) {
            TakeCommandAnswer(1, TSnapshotTime::BeforeRedraw);
            return;
        }
        std::int32_t result = 0;
        if (!plan_->WorkAtPoint(p)) {
            if (host_) host_->PressToolButton(kDeleteKind);
            return;
        }
        // View kind 0 is the Gantt chart. Its dialog works on a TPertHeader around the plan, and
        // the rows are renumbered afterwards, which the network branch does not ask for.
        if (plan_->GetViewKind() == 0) {
            TPertHeader header(plan_.get());
            if (TDelGanttCmd().ShowDeleteDialog(&header, p)) {
                plan_->RenumberRecalculateAndRefresh(mode);
                result = 1;
            }
        } else if (Tedge* work = plan_->WorkAtPoint(p)) {
            // The list holds just the work under the point, so other selected works stay.
            // Recalculation runs only on answer 1.
            result = TDeleteCmd().DeleteWorks(plan_.get(), {work});
            if (result == 1) plan_->RecalculateAndRefresh(mode);
        }
        TakeCommandAnswer(result, TSnapshotTime::BeforeRedraw);
    });
    connect(entry(m, "CopyPopmenu", QStringLiteral("复制"), true), &QAction::triggered, this, [this] {
        // Copies the selection, whatever lies under the pointer.
        if (host_ && plan_) host_->CopySelection(plan_.get());
    });
    QAction* paste = entry(m, "inpopmenu", QStringLiteral("粘贴"), true);
    paste->setCheckable(true);
    tools->addAction(paste);
    // Pastes the copied works at the pressed point: in place of the work there
    // (after a question) or unconnected in the rows there.
    connect(paste, &QAction::triggered, this, [this] {
        // The buffer belongs to the host and is only read here. Without a host, buffer or plan, or
        // in the resource view, the answer stays 0.
        const Tpertgra* buffer = host_ ? host_->GetCopyBuffer() : nullptr;
        std::int32_t result = 0;
        if (plan_ && !plan_->IsResourceView() && buffer) {
            const TPosition2D p = GetMouseDownPoint();
            // A null work at the point is allowed and means that the copied works go in
            // unconnected.
            result = TimportCmd::Paste(plan_->PlanAtPoint(p), plan_->WorkAtPoint(p), p, plan_.get(), buffer);
        }
        TakeCommandAnswer(result, TSnapshotTime::BeforeRedraw);
    });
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
    connect(entry(m, "pertcanshupopm", QStringLiteral("时间参数"), true), &QAction::triggered, this,
            [this] { TpertfmCtr::ShowTimeDataDialog(this); });
    QMenu* bars = submenu(m, "GanttbarTextmenu", QStringLiteral("条形图与文本"), true);
    connect(entry(bars, "N6", QStringLiteral("整体设置"), true), &QAction::triggered, this,
            [this] { TpertfmCtr::ShowPropertyDialog(this, 'n'); });
    connect(entry(bars, "popSetselganttstyle", QStringLiteral("设置选择的工作"), true), &QAction::triggered, this,
            [this] { TpertfmCtr::ShowSelectedBarStyleDialog(this); });
    connect(entry(m, "ShowGattdatamenu", QStringLiteral("自定义横道图列"), true), &QAction::triggered, this,
            [this] { TpertfmCtr::ShowPropertyDialog(this, 'c'); });
    separator(m, "N4");
    connect(entry(m, "ShowLogpopm", QStringLiteral("显示关系连线"), true), &QAction::triggered, this,
            [this] { ToggleLinkLines(); });
    QMenu* place = submenu(m, "workplacepopm", QStringLiteral("工作参数位置"), true);
    // Names and captions run in parallel, and their index is the alignment itself: 0 left, 1
    // centre, 2 right. Reordering one list alone would set the wrong side.
    const char* names[] = {"leftpopm", "centerpopm", "rightpopm"};
    const QString captions[] = {QStringLiteral("居左"), QStringLiteral("居中"), QStringLiteral("居右")};
    for (int i = 0; i < 3; ++i)
        connect(entry(place, names[i], captions[i], true), &QAction::triggered, this,
                [this, i] { SetColumnsAlignment(i); });
    connect(entry(m, "N2", QStringLiteral("展开\\闭合"), true), &QAction::triggered, this,
            [this] { ToggleExpandedAtPoint(); });
    connect(entry(m, "Shuxinpopmenu", QStringLiteral("刷新"), true), &QAction::triggered, this,
            [this] { RecomputeAndRedraw(); });
    connect(entry(m, "Pertsetmenu", QStringLiteral("设置"), true), &QAction::triggered, this, [this, editAnnotation] {
        if (!editAnnotation()) TpertfmCtr::ShowPropertyDialog(this, 'n');
    });
}

// Gives the first action with the name, or null when the menu is not built or the name is unknown.
QAction* Tpertfm::PopupEntry(const QString& name) const
{
    if (!popupMenu_) return nullptr;
    // Entries of the sub-menus are found as well.
    for (QAction* a : popupMenu_->findChildren<QAction*>())
        if (a->objectName() == name) return a;
    return nullptr;
}

// Shows the entries that suit the view: the Gantt chart gets the column, bar and link entries, the
// other views the checks, the blank row and the time data. Without a plan the menu stays as it
// was.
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
    // Pairs each checkable entry with its palette tool. The paste entry goes with kind 28, so it
    // is checked while the replace tool is down.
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
    // Read from the plan but written through header_, so the two must stand for the same document.
    header_.SetShowLinkLines(!plan_->GetShowLinkLines());
    RecomputeAndRedraw();
}

void Tpertfm::SetColumnsAlignment(int alignment)
{
    if (!plan_) return;
    plan_->GetGantt()->SetColumnsAlignment(alignment);
    RecomputeAndRedraw();
}

// Flips the work at the pressed point: 1 becomes 0, and any other value becomes 1. Nothing is
// rescheduled, so a refresh is enough, and the undo step is taken after it.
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
