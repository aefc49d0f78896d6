/*
 * Moves selected Gantt rows up, down, or a level in or out, and folds works at the expand box. The
 * level changes reduce the selection to its top rows, ask before cutting links, then copy each
 * work into its new plan, delete the old one and patch the row. Row objects outlive their works,
 * so the lists of rows to repair stay usable across the moves. Those lists are filled both before
 * and after a move, because the plans left and the plans joined need recalculating and fitting.
 */
#include "commands/gantt_outline.h"

#include "commands/delete_cmd.h"
#include "commands/edit_cmd.h"
#include "core/cursors.h"
#include "core/globals.h"
#include "core/messages.h"
#include "file/plan_file.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"

#include <algorithm>

namespace {

// The columns the outline is drawn and hit in.
constexpr int kNameColumn = 3;

// The top rows of the selection, in outline order; empty without a selection.
std::vector<TGanttEdgeRow*> SelectedTopRows(Tpertgra* plan)
{
    std::vector<TGanttEdgeRow*> top;
    if (!plan) return top;
    const Tgantt* gantt = plan->GetGantt();
    std::vector<int> indices = gantt->GetSelectedRowIndices();
    std::sort(indices.begin(), indices.end());
    // Removing duplicates this way works on neighbours, so it relies on the sort above.
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    if (!indices.empty()) gantt->rows.GetTopRows(indices, top);
    return top;
}

void AddOnce(std::vector<TGanttEdgeRow*>& list, TGanttEdgeRow* row)
{
    if (std::find(list.begin(), list.end(), row) == list.end()) list.push_back(row);
}

// Renumbers and recalculates the plan of each listed row's work (the top plan
// for none), then fits the parents' durations upward.
void RepairOutline(Tpertgra* plan, const std::vector<TGanttEdgeRow*>& repair)
{
    TEditCmd::RecalculateParentPlans(plan, repair);
    TEditCmd::FitParentsToChildPlans(plan, plan->GetGantt()->rows, repair);
}

// The rows after the row that share its parent work, in row order.
std::vector<TGanttEdgeRow*> LaterSiblings(const TListGanttEdgeRow& rows, const TGanttEdgeRow* row)
{
    std::vector<TGanttEdgeRow*> siblings;
    const int at = rows.IndexOfRow(row);
    if (at < 0 || !row->GetParentWork()) return siblings;
    for (int k = at + 1; k < rows.GetCount(); ++k) {
        TGanttEdgeRow* r = rows.GetItem(k);
        // A shallower row means the parent's subtree has ended. Deeper rows in between belong to a
        // sibling and are passed over by the parent test.
        if (r->GetLevel() < row->GetLevel()) break;
        if (r->GetWork() && r->GetParentWork() == row->GetParentWork()) siblings.push_back(r);
    }
    return siblings;
}

} // namespace

// A row without a parent work belongs to the top plan. The result may be null for a parent without
// a child plan, so callers test it.
Tpertgra* GetRowPlan(const TGanttEdgeRow* row, Tpertgra* plan)
{
    if (!row) return nullptr;
    return row->GetParentWork() ? row->GetParentWork()->GetSubNetwork() : plan;
}

bool MoveSelectedRowsUp(Tpertgra* plan)
{
    const std::vector<TGanttEdgeRow*> top = SelectedTopRows(plan);
    if (top.empty()) return false;
    Tpertgra* holder = GetRowPlan(top.front(), plan);
    if (!holder) return false;
    std::vector<Tedge*> works = holder->GetWorksInOrder();
    const auto first = std::find(works.begin(), works.end(), top.front()->GetWork());
    // The first work of its plan has nothing to move above, and the selection stays where it is.
    if (first == works.end() || first == works.begin()) return false;
    Tedge* before = *(first - 1);
    bool moved = false;
    // Inserting in order before the same work keeps the selection's order: with C and D selected
    // in A B C D, the steps give A C B D and then A C D B. The list is a local copy, so the
    // lasting effect is the new work numbers. Works of another plan are not found in it and stay
    // put.
    for (const TGanttEdgeRow* row : top) moved |= TEditCmd::MoveWorkInList(works, row->GetWork(), before, 1);
    return moved;
}

bool MoveSelectedRowsDown(Tpertgra* plan)
{
    const std::vector<TGanttEdgeRow*> top = SelectedTopRows(plan);
    if (top.empty()) return false;
    Tpertgra* holder = GetRowPlan(top.back(), plan);
    if (!holder) return false;
    std::vector<Tedge*> works = holder->GetWorksInOrder();
    const auto last = std::find(works.begin(), works.end(), top.back()->GetWork());
    if (last == works.end() || last + 1 == works.end()) return false;
    Tedge* after = *(last + 1);
    bool moved = false;
    // Walked backwards because each work lands directly after the same neighbour. With A and B
    // selected in A B C D, B gives A C B D and A gives C A B D; going forwards would swap them.
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        moved |= TEditCmd::MoveWorkInList(works, (*it)->GetWork(), after, 0);
    return moved;
}

bool ConfirmTopLevelRows(const std::vector<TGanttEdgeRow*>& rows)
{
    const bool topLevel =
        std::any_of(rows.begin(), rows.end(), [](const TGanttEdgeRow* r) { return !r->GetParentWork(); });
    // Without a top-level row the question is skipped and the answer counts as yes. RaiseRow
    // passes over top-level rows, so agreeing raises just the others.
    return !topLevel || MessageBox(msg::AskRaiseTopLevel, msg::CaptionHint, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool ConfirmLinkedRows(const std::vector<TGanttEdgeRow*>& rows)
{
    const bool linked = std::any_of(rows.begin(), rows.end(),
                                    [](const TGanttEdgeRow* r) { return r->GetWork() && r->GetWork()->HasLinks(); });
    return !linked || MessageBox(msg::AskCutLinks, msg::CaptionHint, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool UpLevelSelectedRows(Tpertgra* plan)
{
    const std::vector<TGanttEdgeRow*> top = SelectedTopRows(plan);
    if (top.empty()) return false;
    if (!ConfirmTopLevelRows(top)) return false;
    TListGanttEdgeRow& rows = plan->GetGantt()->rows;
    // The later siblings of the last row are lowered into it and lose their
    // links as well: the question covers them too.
    std::vector<TGanttEdgeRow*> cut = top;
    for (TGanttEdgeRow* r : LaterSiblings(rows, top.back())) cut.push_back(r);
    if (!ConfirmLinkedRows(cut)) return false;
    plan->ClearSelection();
    // The last row is repaired too, as its child plan receives the siblings lowered below. The old
    // parents must be looked up now, before the rows are patched to new ones.
    std::vector<TGanttEdgeRow*> repair{top.back()};
    for (const TGanttEdgeRow* row : top) AddOnce(repair, rows.FindParentRow(row));
    // Must come before the raise, while the last row still shares its parent work with the
    // siblings to be found. With children A B C under P, raising B first puts C under B, then
    // places B after P.
    LowerFollowingSiblings(top.back(), plan);
    std::vector<TGanttEdgeRow*> moved;
    const bool raised = RaiseRows(top, moved, plan);
    plan->GetGantt()->SelectRowWorks(moved, nullptr);
    rows.GetParentRows(moved, repair);
    RepairOutline(plan, repair);
    return raised;
}

bool RaiseRows(const std::vector<TGanttEdgeRow*>& rows, std::vector<TGanttEdgeRow*>& moved, Tpertgra* plan)
{
    const std::size_t first = moved.size();
    // Each raised work is placed directly after its former parent, so the rows go last to first.
    // For A and B under P, B gives P B and then A gives P A B.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (TGanttEdgeRow* row = RaiseRow(*it, plan)) moved.push_back(row);
    // Restores outline order for the rows added here; entries the caller already had in the list
    // are left alone.
    std::reverse(moved.begin() + static_cast<std::ptrdiff_t>(first), moved.end());
    return moved.size() > first;
}

TGanttEdgeRow* RaiseRow(TGanttEdgeRow* row, Tpertgra* plan)
{
    if (!row || !row->GetWork() || !row->GetParentWork()) return nullptr;
    TListGanttEdgeRow& rows = plan->GetGantt()->rows;
    TGanttEdgeRow* parentRow = rows.FindParentRow(row);
    if (!parentRow || !parentRow->GetWork()) return nullptr;
    Tedge* parent = parentRow->GetWork();
    Tpertgra* target = GetRowPlan(parentRow, plan);
    if (!target) return nullptr;
    Tedge* copy = target->CopyWorkAsNew(row->GetWork());
    if (!copy) return nullptr;
    copy->LinkParent(parentRow->GetParentWork(), target);
    // The subtree is found by the row's level and the delete by its current work, so both steps
    // come before the row is patched.
    TEditCmd::ForgetSubtreeRows(rows, row);
    TDeleteCmd::DeleteRow(plan, row);
    // Fetched after the copy has joined the target plan, since MoveWorkInList refuses a work that
    // is not in the list.
    std::vector<Tedge*> works = target->GetWorksInOrder();
    TEditCmd::MoveWorkInList(works, copy, parent, 0);
    row->SetWork(copy);
    row->SetParentWork(parentRow->GetParentWork());
    row->SetLevel(row->GetLevel() - 1);
    return row;
}

bool DownLevelSelectedRows(TPertHeader* header)
{
    // A null header gives a null plan, for which SelectedTopRows returns an empty list and the
    // function stops.
    Tpertgra* plan = header ? header->GetPlan() : nullptr;
    const std::vector<TGanttEdgeRow*> top = SelectedTopRows(plan);
    if (top.empty()) return false;
    if (!ConfirmLinkedRows(top)) return false;
    TListGanttEdgeRow& rows = plan->GetGantt()->rows;
    std::vector<TGanttEdgeRow*> repair;
    rows.GetParentRows(top, repair);
    plan->ClearSelection();
    std::vector<TGanttEdgeRow*> moved;
    const bool lowered = LowerRows(top, moved, header);
    plan->GetGantt()->SelectRowWorks(moved, nullptr);
    // Taken again after the move, when the rows' parents are the works they were lowered into.
    rows.GetParentRows(moved, repair);
    RepairOutline(plan, repair);
    return lowered;
}

bool LowerRows(const std::vector<TGanttEdgeRow*>& rows, std::vector<TGanttEdgeRow*>& moved, TPertHeader* header)
{
    const std::size_t first = moved.size();
    // Going first to last keeps the rows siblings. With P A B, A goes under P and leaves the plan,
    // so the work before B is P again and B joins A there.
    for (TGanttEdgeRow* row : rows)
        if (TGanttEdgeRow* done = LowerRow(row, header->GetPlan())) moved.push_back(done);
    return moved.size() > first;
}

TGanttEdgeRow* LowerRow(TGanttEdgeRow* row, Tpertgra* plan)
{
    if (!row || !row->GetWork()) return nullptr;
    Tpertgra* holder = GetRowPlan(row, plan);
    if (!holder) return nullptr;
    // The work just before in the same plan becomes the new parent, so the first work of a plan
    // cannot be lowered.
    Tedge* before = holder->GetWorkBeforeInOrder(row->GetWork());
    if (!before) return nullptr;
    Tedge* copy = before->AddChildWork(holder, row->GetWork());
    if (!copy) return nullptr;
    TEditCmd::ForgetSubtreeRows(plan->GetGantt()->rows, row);
    TDeleteCmd::DeleteRow(plan, row);
    row->SetWork(copy);
    row->SetParentWork(before);
    row->SetLevel(row->GetLevel() + 1);
    return row;
}

void LowerFollowingSiblings(TGanttEdgeRow* row, Tpertgra* plan)
{
    if (!row || !row->GetParentWork()) return;
    // The siblings are collected before the first one is lowered, because lowering changes the
    // parent and level they are recognised by. As each one leaves the plan, the next again has
    // this row's work just before it.
    for (TGanttEdgeRow* sibling : LaterSiblings(plan->GetGantt()->rows, row)) LowerRow(sibling, plan);
}

// ---- folding at the expand box ----

std::int32_t CExpansionEdge::MouseDown(Tpertgra* plan, std::int32_t, const TPosition2D& point,
                                       const TPertDrawMode& mode)
{
    // The flag left by DblClick swallows one press, so that press does not fold or unfold the
    // work.
    if (doubleClickSeen) {
        doubleClickSeen = false;
        return 0;
    }
    if (!plan) return 0;
    Tedge* work = plan->GetGantt()->GetExpandBoxWorkAt(kNameColumn, *plan, point, mode);
    if (!work) return 0;
    // Values other than 1 count as folded and become 1.
    work->SetExpanded(work->GetExpanded() == 1 ? 0 : 1);
    plan->Refresh(mode);
    return 1;
}

std::int32_t CExpansionEdge::MouseMove(Tpertgra* plan, std::int32_t, const TPosition2D& point,
                                       const TPertDrawMode& mode)
{
    // Uses the same hit test as MouseDown, so the cursor changes exactly where a press would find
    // an expand box.
    if (plan && plan->GetGantt()->GetExpandBoxWorkAt(kNameColumn, *plan, point, mode)) PertCursor.SetCellPrefixCursor();
    else PertCursor.SetDefaultCursor();
    return 0;
}

std::int32_t CExpansionEdge::MouseUp(Tpertgra*, std::int32_t, const TPosition2D&, const TPertDrawMode&) { return 0; }

std::int32_t CExpansionEdge::DblClick(Tpertgra*, const TPertDrawMode&)
{
    doubleClickSeen = true;
    return 0;
}
