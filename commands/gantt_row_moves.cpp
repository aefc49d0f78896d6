// The Gantt chart's row moves: dragging rows to another place of the outline,
// placing one work in its plan's work order, and the adds and inserts that end
// in such a move. The works are reordered and carried between child plans by
// the edit command's routines.
#include "commands/edit_cmd.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "plan/pertgra.h"

#include <algorithm>
#include <unordered_set>

bool Tgantt::MoveRowsTo(Tpertgra* plan, const std::vector<int>& indices, int target, std::vector<Tedge*>& moved)
{
    if (!plan || target < -1 || indices.empty()) return false;
    for (const int r : indices) {
        if (!rows.GetItem(r)) return false;
        if (target == r || rows.IsInSubtree(r, target)) return false;
    }
    std::vector<int> ascending = indices;
    std::sort(ascending.begin(), ascending.end());
    ascending.erase(std::unique(ascending.begin(), ascending.end()), ascending.end());
    std::vector<TGanttEdgeRow*> top;
    rows.GetTopRows(ascending, top);
    bool before = false;
    TGanttEdgeRow* drop = GetDropTargetRow(target, before);
    // A drop beside every row has nowhere to go.
    if (!drop) return false;

    // A work copied into another plan is deleted at its old place with
    // everything below it: none of those may stay selected.
    std::vector<std::vector<Tedge*>> carried;
    for (const TGanttEdgeRow* row : top) {
        std::vector<Tedge*>& group = carried.emplace_back();
        const int r = rows.IndexOfRow(row);
        for (int k = r; k < rows.GetCount() && (k == r || rows.GetItem(k)->GetLevel() > row->GetLevel()); ++k)
            for (Tedge* w = rows.GetItem(k)->GetWork(); w; w = w->GetNextSegment()) group.push_back(w);
    }
    const bool done = TEditCmd::MoveRowsToRow(plan, rows, before ? 1 : 0, top, drop, moved) == 1;
    // A row moved within its plan keeps its work; a copied one shows the copy.
    for (std::size_t i = 0; i < top.size(); ++i)
        if (!carried[i].empty() && top[i]->GetWork() != carried[i].front()) DeselectWorks(carried[i]);
    return done;
}

void Tgantt::MoveWorkToFront(Tpertgra* plan, Tedge* work)
{
    if (!plan) return;
    std::vector<Tedge*> works = plan->GetWorksInOrder();
    if (!works.empty()) TEditCmd::MoveWorkInList(works, work, works.front(), 1);
}

bool Tgantt::MoveWorkNextTo(Tpertgra* plan, Tedge* work, Tedge* target)
{
    if (!plan || !work || work == target) return false;
    std::vector<Tedge*> works = plan->GetWorksInOrder();
    const auto at = std::find(works.begin(), works.end(), work);
    if (at == works.end()) return false;
    if (target && std::find(works.begin(), works.end(), target) != works.end())
        return TEditCmd::MoveWorkInList(works, work, target, 0);
    // Without a place to go to the work goes last, and every number is given
    // anew so that no two works share one.
    works.erase(at);
    works.push_back(work);
    for (std::size_t i = 0; i < works.size(); ++i) works[i]->SetWorkNumber(static_cast<std::int32_t>(i + 1));
    return true;
}

namespace {

// A plain top-level row of the plan's own chart (no child rows open below
// it), on which a drop lands after the row's work.
bool IsPlainTopRow(const Tgantt& gantt, int index, const Tedge* work)
{
    bool before = false;
    const TGanttEdgeRow* drop = index >= 0 ? gantt.GetDropTargetRow(index, before) : nullptr;
    return drop && !before && !drop->GetParentWork() && drop->GetWork() == work;
}

// The works just inserted into the plan (its selection) moved after a plain
// top-level row's work as a move of their rows would move them, without
// building rows for them: the top-level rows are the listed works in the
// display range in work order, and the move takes the inserted ones out and
// puts them after the row's work, in that order, numbering the rows' works
// anew (a move that leaves every place and number as it was is no change and
// recalculates nothing). The rows are left to the refresh. False, with
// nothing changed, when no inserted work gets a row.
bool MoveInsertedAfterTopRow(Tpertgra& plan, Tgantt& gantt, Tedge* after)
{
    const std::vector<Tedge*> siblings = gantt.FilterWorksInDisplayRange(plan, gantt.GetWorksInOrder(plan));
    const std::unordered_set<const Tedge*> inserted(plan.selection.begin(), plan.selection.end());
    std::vector<Tedge*> moving;
    std::vector<Tedge*> order;
    order.reserve(siblings.size());
    for (Tedge* w : siblings) (inserted.count(w) ? moving : order).push_back(w);
    const auto at = std::find(order.begin(), order.end(), after);
    if (moving.empty() || at == order.end()) return false;
    order.insert(at + 1, moving.begin(), moving.end());
    bool inPlace = true;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto number = static_cast<std::int32_t>(i + 1);
        inPlace = inPlace && order[i] == siblings[i] && order[i]->GetWorkNumber() == number;
        order[i]->SetWorkNumber(number);
    }
    if (!inPlace) TEditCmd::RecalculateParentPlans(&plan, {nullptr});
    plan.MarkGanttRowsStale();
    return true;
}

} // namespace

std::int32_t Tpertgra::InsertPlanAtGanttRow(const TPosition2D& point, const Tpertgra* source, Tpertgra* shown)
{
    if (GetViewKind() != 0 || !shown) return 0;
    Tgantt* gantt = shown->GetGantt();
    Tedge* under = shown->WorkAtPoint(point);
    int target = gantt->RowAtPoint(*shown, point);
    // After a plain top-level row of this plan the inserted works need no
    // rows of their own to find their place. The work under the point is
    // mostly the own work of the row there, its only row: the index of the
    // works' rows, made anew after every rebuild, is asked only otherwise.
    const TGanttEdgeRow* pointed = target >= 0 ? gantt->rows.GetItem(target) : nullptr;
    const int underRow = pointed && pointed->GetWork() == under ? target : gantt->IndexOfWork(under);
    const bool afterTopRow = shown == this && target >= 0 && IsPlainTopRow(*gantt, underRow, under);
    if (InsertPlanAtPoint(point, source) != 1) return 0;
    if (afterTopRow && MoveInsertedAfterTopRow(*this, *gantt, under)) return 1;
    shown->RebuildGanttRows();
    const std::vector<int> inserted = gantt->GetRowIndices(selection);
    if (target != -1 && target != -3) target = gantt->IndexOfWork(under);
    else if (target == -3 && gantt->rows.GetCount() > 0) target = gantt->rows.GetCount() - 1;
    std::vector<Tedge*> moved;
    // Rows that stay where they were inserted keep their numbers.
    if (!gantt->MoveRowsTo(shown, inserted, target, moved) && moved.empty()) {
        std::vector<Tedge*> works;
        GetWorks(works);
        for (std::size_t i = 0; i < works.size(); ++i) works[i]->SetWorkNumber(static_cast<std::int32_t>(i + 1));
    }
    return 1;
}

Tedge* Tpertgra::AddWorkAtGanttRow(const TPosition2D& point, Tworkdata* data)
{
    Tedge* work = AddStandaloneWork(point, data);
    if (!work) return nullptr;
    Tgantt* gantt = GetGantt();
    const int row = gantt->RowAtPoint(*this, point);
    if (row == -1 || row == -2) gantt->MoveWorkToFront(this, work);
    else gantt->MoveWorkNextTo(this, work, gantt->GetWorkAt(*this, point));
    return work;
}
