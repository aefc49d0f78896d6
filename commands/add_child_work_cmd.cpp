/*
 * Adds a work to the child plan of the double-clicked work and then fits that work's row to the
 * new end of the child plan. DblClick finds the work and the plan that holds it, AddChildWork runs
 * the dialog and the fitting, and the chart is refreshed afterwards, even when nothing was added.
 */
#include "commands/add_child_work_cmd.h"

#include "commands/add_work_cmd.h"
#include "commands/edit_cmd.h"
#include "core/messages.h"
#include "dialogs/work/worktable_ctr.h"
#include "gantt/gantt.h"
#include "gantt/gantt_row_list.h"
#include "model/edge.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"

std::int32_t TAddChildWorkCmd::DblClick(Tpertgra* plan, const TPertDrawMode& mode)
{
    // Set before the early returns, so a double-click that hits nothing is still recorded.
    doubleClickSeen = true;
    if (!plan) return 0;
    Tedge* work = plan->WorkAtPoint(curPoint);
    if (!work) return 0;
    Tpertgra* holder = plan->PlanAtPoint(curPoint);
    if (!holder) return 0;
    const std::int32_t result = AddChildWork(plan, work, holder, mode);
    plan->Refresh(mode);
    return result;
}

std::int32_t TAddChildWorkCmd::AddChildWork(Tpertgra* plan, Tedge* work, Tpertgra* holder, const TPertDrawMode&)
{
    if (!plan || !work || !holder) return 0;
    if (!work->CanAddChildWork()) {
        MessageBox(msg::CannotAddChildWork, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
        return 0;
    }
    TWorktablefmCtr controller(6, plan, holder, work, nullptr, curPoint, curPoint, curPoint);
    if (TAddWorkCmd::RunWorkDialog(controller) != 1) return 0;
    if (const Tpertgra* child = work->GetSubNetwork()) {
        const double end = child->GetProjectEnd(false);
        // The child plan has changed since the rows were built. Rows already
        // stale are built by the chart's first reader, once; current ones are
        // built again here.
        if (!plan->AreGanttRowsStale()) plan->RebuildGanttRows();
        const TListGanttEdgeRow& rows = plan->GetGantt()->rows;
        // A work without a row is not fitted, yet the result is still 1 because the child work
        // exists.
        if (TGanttEdgeRow* row = rows.FindRowOfWork(work)) TEditCmd::FitParentToChildPlan(plan, rows, row, end);
    }
    return 1;
}
