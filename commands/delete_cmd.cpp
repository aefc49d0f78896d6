#include "commands/delete_cmd.h"

#include "commands/command_dialogs.h"
#include "commands/edit_cmd.h"
#include "core/globals.h"
#include "core/messages.h"
#include "dialogs/work/delete_ctr.h"
#include "file/plan_file.h"
#include "gantt/gantt.h"
#include "gantt/gantt_row_list.h"
#include "model/edge.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"

#include <algorithm>

namespace {

bool RunDeleteDialog(TDeletefmCtr& controller)
{
    TCommandDialogs* dialogs = GetCommandDialogs();
    return dialogs && dialogs->ShowDeleteDialog(controller);
}

// Whether a rebuild of the Gantt rows gives the plan's own work a row. The
// delete tests compare the deletion on stale rows with the one on built rows.
bool GetsGanttRow(const Tpertgra& plan, const Tedge* work)
{
    return Tpertgra::IsListedWork(work) && Tgantt::IsInDisplayRange(plan, work);
}

} // namespace

std::int32_t TDeleteCmd::DeleteWorks(Tpertgra* plan, std::vector<Tedge*> works)
{
    if (!plan || works.empty()) return 0;
    // The rows tell which plans to renumber afterwards: the parents' child
    // plans, or the plan itself (a null parent) for a work of its own. A
    // network view's works are all the plan's own, and after its refresh the
    // rows are stale: whether a work would have a row is read from the work,
    // instead of rebuilding every row of the plan to ask.
    const bool rowsBuilt = plan->GetViewKind() == 0 || !plan->AreGanttRowsStale();
    TListGanttEdgeRow* rows = rowsBuilt ? &plan->GetGantt()->rows : nullptr;
    std::vector<TGanttEdgeRow*> topRows;
    std::vector<TGanttEdgeRow*> parents;
    if (rows) {
        std::vector<int> indices;
        for (const Tedge* work : works) {
            // Later segments have no row of their own.
            const int index = rows->IndexOfWork(work);
            if (index >= 0) indices.push_back(index);
        }
        rows->GetTopRows(indices, topRows);
        rows->GetParentRows(topRows, parents);
    } else if (std::any_of(works.begin(), works.end(), [&](const Tedge* w) { return GetsGanttRow(*plan, w); })) {
        parents.push_back(nullptr);
    }

    if (works.size() == 1) {
        // Every caller recalculates and lays the plan out after the deletion.
        if (!ShowDeleteDialog(plan, works.front(), plan->GetViewKind() != 0)) return 0;
    } else {
        if (MessageBox(msg::AskDelete, msg::CaptionWarning, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            plan->ClearSelection();
            return 0;
        }
        if (plan->GetViewKind() != 0) {
            for (Tedge* work : works) plan->DeleteWork(work);
        } else {
            // A row's work takes its child plans with it: the rows below it
            // let go of their works first, so that the outline's repair
            // below reads no work that is gone.
            for (TGanttEdgeRow* row : topRows) {
                TEditCmd::ForgetSubtreeRows(*rows, row);
                DeleteRow(plan, row);
            }
        }
        plan->SetModified(true);
    }
    plan->UpdateNodeRowsOfWorks(plan->GetWorksByStart());
    TEditCmd::RecalculateParentPlans(plan, parents);
    if (rows) TEditCmd::FitParentsToChildPlans(plan, *rows, parents);
    plan->ClearSelection();
    return 1;
}

bool TDeleteCmd::ShowDeleteDialog(Tpertgra* plan, Tedge* work, bool layoutFollows)
{
    if (!plan || !work) return false;
    TDeletefmCtr controller(plan, work);
    controller.LayoutFollows = layoutFollows;
    return RunDeleteDialog(controller);
}

void TDeleteCmd::DeleteRow(Tpertgra* plan, TGanttEdgeRow* row)
{
    if (!row || !row->GetWork()) return;
    Tedge* parent = row->GetParentWork();
    Tpertgra* holder = parent ? parent->GetSubNetwork() : plan;
    if (!holder) return;
    for (Tedge* work = row->GetWork(); work;) {
        Tedge* next = work->GetNextSegment();
        holder->DeleteWork(work);
        work = next;
    }
    row->SetWork(nullptr);
    row->SetParentWork(nullptr);
    if (holder->GetNodeCount() > 0) holder->CompactOrderNumbers();
    else if (parent) parent->DeleteSubNetwork();
}

std::int32_t TDeleteCmd::MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                 const TPertDrawMode& mode)
{
    if (doubleClickSeen || pressCount > 2) {
        doubleClickSeen = false;
        pressCount = 0;
        finished = true;
        return 0;
    }
    curPoint = point;
    if (pressCount == 1) {
        // A Ctrl gesture takes two clicks.
        if (pressFlags & kMouseCtrl) return 0;
        pressCount = 0;
        finished = true;
        // Another button's release deletes nothing and changes nothing.
        if (!(flags & kMouseLeft)) return 0;
        if (mode_ == 'e' || mode_ == 'm') return ApplyDrag(plan, startPoint, point, mode);
        if (!plan) return 0;
        plan->SelectWorksInRect(startPoint, point);
        const std::int32_t result = DeleteWorks(plan, plan->GetSelectedWorks());
        if (result == 1) plan->RecalculateAndRefresh(mode);
        return result;
    }
    if (pressCount == 2 && (pressFlags & kMouseCtrl) && (flags & kMouseLeft)) {
        pressCount = 0;
        finished = true;
        return ApplyDrag(plan, startPoint, point, mode);
    }
    return 0;
}

std::int32_t TDeleteCmd::DblClick(Tpertgra* plan, const TPertDrawMode& mode)
{
    std::int32_t result = 0;
    if (plan) {
        TPosition2D at = curPoint;
        Tedge* work = plan->WorkAtPoint(at);
        if (work) result = DeleteWorks(plan, {work});
        if (result == 1) plan->RecalculateAndRefresh(mode);
    }
    doubleClickSeen = true;
    return result;
}

// ---- the Gantt chart ----

bool TDelGanttCmd::DeleteRowWork(TPertHeader* header, std::int32_t rowIndex, Tedge* work)
{
    if (!header) return false;
    TGanttEdgeRow* row = header->GetGanttRow(rowIndex);
    if (!row) return false;
    TGanttEdgeRow* parentRow = header->GetParentRow(rowIndex);
    Tedge* parentWork = row->GetParentWork();
    Tedge* target = work ? work : row->GetWork();
    if (!target) return false;
    // The row's work and its segments live in the row's plan, which the row
    // tells without a look-up over every row. Without its owning plan the
    // work cannot be deleted (the look-up has told the planner).
    bool ofRow = false;
    for (const Tedge* w = row->GetWork(); w && !ofRow; w = w->GetNextSegment()) ofRow = w == target;
    Tpertgra* holder =
        ofRow ? header->GetPlan()->GetGantt()->GetRowPlan(header->GetPlan(), rowIndex) : header->GetOwningPlan(target);
    if (!holder) return false;
    if (work) holder->DeleteWork(work);
    else holder->DeleteWorkWithSegments(target);
    if (holder->GetNodeCount() == 0) {
        if (parentWork) parentWork->DeleteSubNetwork();
    } else {
        Tpertgra* plan = header->GetPlan();
        if (parentRow) TEditCmd::FitParentsToChildPlans(plan, *header->GetGanttRowList(), {parentRow});
        holder->CompactOrderNumbers();
    }
    // The refresh after the delete builds the rows; until then a reader
    // rebuilds them itself.
    header->GetPlan()->MarkGanttRowsStale();
    header->ClearSelection();
    return true;
}

bool TDelGanttCmd::ShowDeleteDialog(TPertHeader* header, const TPosition2D& point)
{
    if (!header) return false;
    int rowIndex = -1;
    header->HitTestGantt(point, rowIndex);
    if (rowIndex < 0) return false;
    Tedge* work = header->FindBarAtX(point.x, rowIndex);
    if (!work) {
        const TGanttEdgeRow* row = header->GetGanttRow(rowIndex);
        work = row ? row->GetWork() : nullptr;
    }
    if (!work) return false;
    TDeletefmCtr controller(header, work, rowIndex);
    return RunDeleteDialog(controller);
}

std::int32_t TDelGanttCmd::MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                     const TPertDrawMode& mode)
{
    if (!plan || pressCount != 0) return TSelectGanttCmd::MouseMove(plan, flags, point, mode);
    TakeRepainted();
    int rowIndex = -1;
    if (TPertHeader(plan).HitTestGantt(point, rowIndex)) PertCursor.SetGanttBarCursor();
    else PertCursor.SetDefaultCursor();
    return 0;
}

std::int32_t TDelGanttCmd::MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                   const TPertDrawMode& mode)
{
    if (doubleClickSeen && pressCount > 2) {
        doubleClickSeen = false;
        pressCount = 0;
        finished = true;
        return 0;
    }
    const TPosition2D start = startPoint;
    const bool banded = pressCount == 1 && !(start == curPoint);
    TSelectGanttCmd::MouseUp(plan, flags, point, mode);
    // A plain click only selects; another button's release deletes nothing.
    if (!plan || !(flags & kMouseLeft) || !banded) return 0;
    std::int32_t result = 0;
    const std::vector<Tedge*> works = plan->GetSelectedWorks();
    if (works.size() != 1 || plan->GetViewKind() != 0) {
        TDeleteCmd remover;
        result = remover.DeleteWorks(plan, works);
        if (result == 1) plan->RecalculateAndRefresh(mode);
    } else {
        TPertHeader header(plan);
        result = ShowDeleteDialog(&header, start) ? 1 : 0;
        if (result == 1) {
            plan->RenumberRecalculateAndRefresh(mode);
        }
    }
    return result;
}

std::int32_t TDelGanttCmd::DblClick(Tpertgra* plan, const TPertDrawMode& mode)
{
    std::int32_t result = 0;
    if (plan && plan->GetViewKind() != 0) {
        TDeleteCmd remover;
        remover.SetCurPoint(curPoint.x, curPoint.y);
        result = remover.DblClick(plan, mode);
    } else if (plan) {
        TPertHeader header(plan);
        result = ShowDeleteDialog(&header, curPoint) ? 1 : 0;
        if (result == 1) {
            plan->RenumberRecalculateAndRefresh(mode);
        }
    }
    doubleClickSeen = true;
    return result;
}
