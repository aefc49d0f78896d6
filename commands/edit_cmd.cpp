/*
 * Routes a double-click to the work dialog and carries the work moves and duration repairs that
 * the Gantt outline shares. An edit first finds the work and the plan that holds it, then
 * refreshes the view if the dialog reports a change. A move reorders the sibling list, or copies
 * the work into the target's plan and deletes the old one while the same row object is patched to
 * the copy. After the moves, plans are recalculated first, and parent durations are then fitted
 * from their ends upward.
 */
#include "commands/edit_cmd.h"

#include "commands/add_work_cmd.h"
#include "commands/delete_cmd.h"
#include "core/number_format.h"
#include "dialogs/work/worktable_ctr.h"
#include "gantt/gantt.h"
#include "gantt/gantt_row_list.h"
#include "model/edge.h"
#include "plan/pertgra.h"

#include <algorithm>

std::int32_t TEditCmd::DblClick(Tpertgra* plan, const TPertDrawMode& mode)
{
    const std::int32_t result = EditWorkAt(plan, curPoint, mode);
    // Set once the dialog is done, whatever the result, so a double-click that hit no work is
    // marked as well.
    doubleClickSeen = true;
    return result;
}

std::int32_t TEditCmd::EditWorkAt(Tpertgra* plan, const TPosition2D& point, const TPertDrawMode& mode)
{
    if (!plan) return 0;
    std::int32_t result = 0;
    // View kind 0 takes the Gantt branch below; other kinds look the work up in the plan itself,
    // which is then also its holder.
    if (plan->GetViewKind() != 0) {
        TPosition2D at = point;
        Tedge* work = plan->WorkAtPoint(at);
        if (!work) return 0;
        result = EditWork(plan, plan, work);
        if (result == 1 && plan->UpdateAuxiliaryWorks()) plan->LimitStartsToLatest();
    } else {
        const Tgantt* gantt = plan->GetGantt();
        if (!gantt) return 0;
        const int row = gantt->RowAtPoint(*plan, point);
        if (row < 0) return 0;
        Tedge* rowWork = gantt->GetRowWork(row);
        Tpertgra* holder = gantt->GetRowPlan(plan, row);
        if (!rowWork || !holder) return 0;
        // A split work's segment is edited on its own when its bar is hit.
        Tedge* work = gantt->FindBarInRow(mode, *plan, point, row);
        // A click beside the bars still edits the work of the row, since no bar hit falls back to
        // rowWork.
        result = EditWork(plan, holder, work ? work : rowWork);
    }
    if (result == 1) plan->Refresh(mode);
    return result;
}

std::int32_t TEditCmd::EditWork(Tpertgra* plan, Tpertgra* holder, Tedge* work)
{
    if (!plan || !holder || !work) return 0;
    TWorktablefmCtr controller(7, plan, holder, work, nullptr, curPoint, curPoint, curPoint);
    return TAddWorkCmd::RunWorkDialog(controller);
}

bool TEditCmd::MoveWorkInList(std::vector<Tedge*>& list, Tedge* work, Tedge* target, std::int32_t where)
{
    // These three checks come before the erase, so a refused move leaves both the order and the
    // work numbers untouched.
    if (work == target) return false;
    auto from = std::find(list.begin(), list.end(), work);
    if (from == list.end()) return false;
    // A target outside the list has no place to take the work to.
    if (std::find(list.begin(), list.end(), target) == list.end()) return false;
    list.erase(from);
    // The erase shifts the later entries, so the target is looked up again. Moving A after C in A
    // B C D leaves B C D, finds C, steps on to D and inserts there: B C A D, numbered 1 to 4.
    auto at = std::find(list.begin(), list.end(), target);
    if (where == 0) ++at;
    list.insert(at, work);
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->SetWorkNumber(static_cast<std::int32_t>(i + 1));
    return true;
}

namespace {

// The plan that holds a row's work: its parent work's child plan, else the top level.
Tpertgra* HoldingPlan(Tpertgra* plan, const TGanttEdgeRow& row)
{
    return row.GetParentWork() ? row.GetParentWork()->GetSubNetwork() : plan;
}

} // namespace

void TEditCmd::ForgetSubtreeRows(TListGanttEdgeRow& rows, const TGanttEdgeRow* row)
{
    const int at = rows.IndexOfRow(row);
    if (at < 0) return;
    const int level = row->GetLevel();
    std::vector<TGanttEdgeRow*> below;
    // Deeper rows directly below form the subtree; the first row at the same or a smaller level
    // ends it.
    for (int k = at + 1; k < rows.GetCount() && rows.GetItem(k)->GetLevel() > level; ++k)
        below.push_back(rows.GetItem(k));
    for (TGanttEdgeRow* r : below) {
        r->SetWork(nullptr);
        r->SetParentWork(nullptr);
    }
}

TGanttEdgeRow* TEditCmd::MoveRowToRow(Tpertgra* plan, std::vector<Tedge*>& siblings, std::int32_t where,
                                      TGanttEdgeRow* row, TGanttEdgeRow* target)
{
    if (!plan || !row || !target || !row->GetWork() || row->GetWork() == target->GetWork()) return nullptr;
    Tedge* work = row->GetWork();
    Tedge* parent = target->GetParentWork();
    if (row->GetParentWork() == parent) {
        MoveWorkInList(siblings, work, target->GetWork(), where);
        return row;
    }
    // The copy is made while the old work still exists, and the row is patched only after
    // DeleteRow, which needs the row to still point at the old work. If the copy fails, nothing
    // has been deleted.
    Tedge* copy = parent ? parent->AddChildWork(plan, work) : plan->CopyWorkAsNew(work);
    if (!copy) return nullptr;
    siblings.push_back(copy);
    MoveWorkInList(siblings, copy, target->GetWork(), where);
    TDeleteCmd::DeleteRow(plan, row);
    row->SetWork(copy);
    row->SetParentWork(parent);
    row->SetLevel(target->GetLevel());
    return row;
}

std::int32_t TEditCmd::MoveRowsToRow(Tpertgra* plan, TListGanttEdgeRow& rows, std::int32_t where,
                                     const std::vector<TGanttEdgeRow*>& moving, TGanttEdgeRow* target,
                                     std::vector<Tedge*>& moved)
{
    if (!plan || !target) return 0;
    std::vector<Tedge*> siblings;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const TGanttEdgeRow* r = rows.GetItem(i);
        if (r->GetWork() && r->GetParentWork() == target->GetParentWork()) siblings.push_back(r->GetWork());
    }
    std::vector<TGanttEdgeRow*> parents;
    std::vector<TGanttEdgeRow*> involved = moving;
    involved.push_back(target);
    // Parents are gathered before the moves, because a carried row's parent work is overwritten
    // and its old plan could no longer be found from it.
    rows.GetParentRows(involved, parents);
    // Rows dropped where they already stand leave the order and the numbers
    // as they were: that is no change.
    std::vector<std::pair<Tedge*, std::int32_t>> order;
    // Numbers are recorded beside the order, as MoveWorkInList renumbers from 1 and can change
    // them even when the order stays.
    for (Tedge* w : siblings) order.emplace_back(w, w->GetWorkNumber());
    bool copied = false;

    const std::size_t before = moved.size();
    for (TGanttEdgeRow* row : moving) {
        // Decided before the move, since MoveRowToRow gives the row the target's parent and the
        // difference would be gone.
        const bool carried = row && row->GetParentWork() != target->GetParentWork();
        if (carried) ForgetSubtreeRows(rows, row);
        TGanttEdgeRow* done = MoveRowToRow(plan, siblings, where, row, target);
        // The first row that cannot be moved ends the run; rows moved before it stay moved and are
        // still repaired below.
        if (!done) break;
        copied = copied || carried;
        // The row just placed becomes the next target. Dropping X and Y before T puts X before T
        // and then Y after X, giving X Y T.
        target = done;
        where = 0;
        moved.push_back(done->GetWork());
    }
    if (moved.size() == before) return 0;
    const auto inPlace = [&] {
        if (siblings.size() != order.size()) return false;
        for (std::size_t i = 0; i < order.size(); ++i)
            if (siblings[i] != order[i].first || siblings[i]->GetWorkNumber() != order[i].second) return false;
        return true;
    };
    // A copy into another plan counts as a change in itself, so the order is compared only for
    // moves among siblings.
    if (!copied && inPlace()) return 0;
    RecalculateParentPlans(plan, parents);
    FitParentsToChildPlans(plan, rows, parents);
    return 1;
}

void TEditCmd::RecalculateParentPlans(Tpertgra* plan, const std::vector<TGanttEdgeRow*>& parents)
{
    for (TGanttEdgeRow* parent : parents) {
        Tpertgra* target = plan;
        // A null entry stands for the top plan, while a row without a work or child plan is
        // skipped.
        if (parent) target = parent->GetWork() ? parent->GetWork()->GetSubNetwork() : nullptr;
        if (target) target->RenumberAndRecalculate();
    }
}

void TEditCmd::FitParentsToChildPlans(Tpertgra* plan, const TListGanttEdgeRow& rows,
                                      const std::vector<TGanttEdgeRow*>& parents)
{
    for (TGanttEdgeRow* parent : parents) {
        if (!parent || !parent->GetWork()) continue;
        const Tpertgra* child = parent->GetWork()->GetSubNetwork();
        if (!child) continue;
        FitParentToChildPlan(plan, rows, parent, child->GetProjectEnd(false));
    }
}

void TEditCmd::FitParentToChildPlan(Tpertgra* plan, const TListGanttEdgeRow& rows, TGanttEdgeRow* row, double end)
{
    // Each step climbs one level; the loop stops where a parent already fits.
    while (row && row->GetWork()) {
        Tedge* work = row->GetWork();
        if (IsSameValue(work->GetDuration(), end, 8)) return;
        Tpertgra* holder = HoldingPlan(plan, *row);
        if (!holder) return;
        work->ChangeDurationAndStart(work->GetStart(), end, holder);
        TGanttEdgeRow* own = rows.FindRowOfWork(work);
        if (!own) return;
        Tpertgra* ownHolder = HoldingPlan(plan, *own);
        if (!ownHolder) return;
        // Read after the duration change, so the next parent up is compared with the end of the
        // plan holding this work. A work of duration 10 whose child plan ends at 12 becomes 12; if
        // its own plan then ends at 20, 20 goes to the row above.
        end = ownHolder->GetProjectEnd(false);
        row = rows.FindParentRow(own);
    }
}

void TEditCmd::FitAncestorsOfWork(Tpertgra* plan, const TListGanttEdgeRow& rows, Tedge* work)
{
    TGanttEdgeRow* own = rows.FindRowOfWork(work);
    if (!own) return;
    Tpertgra* holder = HoldingPlan(plan, *own);
    if (!holder) return;
    if (TGanttEdgeRow* parent = rows.FindParentRow(own))
        FitParentToChildPlan(plan, rows, parent, holder->GetProjectEnd(false));
}

std::int32_t TEditGanttCmd::DblClick(Tpertgra* plan, const TPertDrawMode& mode)
{
    TEditCmd edit;
    // EditWork hands the tool's own curPoint to the dialog controller, so the temporary tool needs
    // this tool's point before EditWorkAt runs.
    edit.SetCurPoint(curPoint.x, curPoint.y);
    const std::int32_t result = edit.EditWorkAt(plan, curPoint, mode);
    doubleClickSeen = true;
    return result;
}
