/*
 * Sends each mouse event to the select behaviour of the current view, network or Gantt, and adds
 * the split dialogs on top. The press remembers the work under it for a later double-click, which
 * offers to cut that work. A release after a drag first lets the base class finish, since in the
 * network view this makes the selection from which the segment is then found. If a dialog ends
 * with OK, the plan is laid out again where the scale requires it.
 */
#include "commands/split_cmd.h"

#include "commands/command_dialogs.h"
#include "core/cursors.h"
#include "core/globals.h"
#include "core/messages.h"
#include "dialogs/work/split_ctr.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"

#include <cmath>

namespace {

constexpr int kGanttView = 0;
constexpr int kTimeScaledView = 1;

// The -1 for a missing plan matches no view, so code behind a view test can use the plan without
// testing it again.
int ViewOf(const Tpertgra* plan) { return plan ? plan->GetViewKind() : -1; }

// Without a dialog provider the answer is false, the same as for a cancelled dialog.
bool ShowSplit(TFenduanfmCtr& controller)
{
    TCommandDialogs* dialogs = GetCommandDialogs();
    return dialogs && dialogs->ShowSplitDialog(controller);
}

} // namespace

// The shared MouseDown calls this virtually. Without the choice here, the inherited Gantt start
// would also run in the network view, where no node would be recorded and no start moved onto a
// row.
void TFenduanCmd::StartGestureAt(Tpertgra* plan, const TPosition2D& point)
{
    if (ViewOf(plan) == kGanttView) TSelectGanttCmd::StartGestureAt(plan, point);
    else TSelectCmd::StartGestureAt(plan, point);
}

std::int32_t TFenduanCmd::MouseDown(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                    const TPertDrawMode& mode)
{
    // Every first press forgets the work and node of the gesture before, in
    // every view: a later double-click must never reach a work that may be gone.
    if (pressCount == 0) {
        pressWork = nullptr;
        pressNode = nullptr;
    }
    if (!plan) return 0;
    // A point that belongs to another plan is not counted as a press, so no drag begins there.
    if (plan->PlanAtPoint(point) != plan) {
        pressWork = nullptr;
        return 0;
    }
    std::int32_t result = 0;
    const int view = ViewOf(plan);
    if (view == kTimeScaledView) {
        result = TSelectCmd::MouseDown(plan, flags, point, mode);
        // Looked up at every press, while the base class does so only at the first; the second
        // press of a double-click thus refreshes the work.
        pressWork = plan->WorkAtPoint(point);
    } else if (view == kGanttView) {
        result = TSelectGanttCmd::MouseDown(plan, flags, point, mode);
        int row = -1;
        // Must follow the base call, whose gesture start clears the work.
        pressWork = plan->GetGantt()->HitTestBar(*plan, point, row);
    } else {
        return 0;
    }
    return result;
}

std::int32_t TFenduanCmd::MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                    const TPertDrawMode& mode)
{
    const int view = ViewOf(plan);
    if (view == kTimeScaledView) return TSelectCmd::MouseMove(plan, flags, point, mode);
    if (view != kGanttView) return 0;
    if (pressCount == 0) {
        int row = -1;
        if (plan->GetGantt()->HitTestBar(*plan, point, row)) PertCursor.SetSplitCursor();
        else PertCursor.SetDefaultCursor();
        // The base MouseMove is bypassed here, so the paint count is brought up to date by hand;
        // otherwise the first move of a drag would see an old redraw as a new one.
        TakeRepainted();
    } else if (pressCount == 1) {
        TSelectGanttCmd::MouseMove(plan, flags, point, mode);
    }
    return 0;
}

std::int32_t TFenduanCmd::MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                  const TPertDrawMode& mode)
{
    const int view = ViewOf(plan);
    std::int32_t result = 0;
    // The base release comes before the click test, so that a plain click also ends its gesture.
    if (view == kTimeScaledView) result = TSelectCmd::MouseUp(plan, flags, point, mode);
    else if (view == kGanttView) result = TSelectGanttCmd::MouseUp(plan, flags, point, mode);
    else return 0; // no gesture of this view was recorded to act on
    // A plain click never opens a dialog.
    if (pressPoint == point) return 0;
    // The drag has already changed the plan, for instance by moving a node, so no dialog follows.
    if (result != 0) return result;
    result = OpenSegmentDialog(plan, point);
    if (result == 1) LayOutAfterDialog(plan, mode);
    return result;
}

std::int32_t TFenduanCmd::DblClick(Tpertgra* plan, const TPertDrawMode& mode)
{
    std::int32_t result = 0;
    const int view = ViewOf(plan);
    if (view == kTimeScaledView || view == kGanttView) {
        result = OpenSplitDialog(pressWork, pressNode, plan);
        if (result == 1) LayOutAfterDialog(plan, mode);
    }
    // Set in every view, so that the remaining press or release of the double-click starts no
    // drag.
    doubleClickSeen = true;
    pressCount = 0;
    finished = true;
    return result;
}

void TFenduanCmd::LayOutAfterDialog(Tpertgra* plan, const TPertDrawMode& mode)
{
    // The dialog answers OK only once its controller has applied the change,
    // recalculated the plan and laid it out at the plain scale. A window's
    // context has that scale too, and laying out again would repeat the same
    // layout over the whole plan.
    if (mode.GetScaleX() != TPertDrawMode().GetScaleX()) plan->Refresh(mode);
}

std::int32_t TFenduanCmd::OpenSplitDialog(Tedge* work, Tvertex* node, Tpertgra* plan)
{
    if (!work || node || !plan) return 0;
    if (work->GetSubNetwork()) {
        MessageBox(msg::SplitHasChildPlan, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
        return 0;
    }
    // The coordinates are cut towards zero: 120.9 becomes 120.
    TFenduanfmCtr controller(static_cast<int>(std::trunc(startPoint.x)), static_cast<int>(std::trunc(startPoint.y)),
                             work, plan);
    return ShowSplit(controller) ? 1 : 0;
}

std::int32_t TFenduanCmd::OpenSegmentDialog(Tpertgra* plan, const TPosition2D& release)
{
    if (!plan) return 0;
    Tedge* segment = nullptr;
    if (ViewOf(plan) == kGanttView) {
        Tgantt* gantt = plan->GetGantt();
        const std::vector<int> rows = gantt->GetRowsInRect(*plan, startPoint, release);
        // The frame must meet exactly one row. The bar is then sought at the x where the drag
        // began, not where it ended.
        if (rows.size() != 1) return 0;
        segment = gantt->FindBarAtX(*plan, startPoint.x, rows.front());
    } else {
        const std::vector<Tedge*> selected = plan->GetSelectedWorks();
        if (selected.empty()) return 0;
        // The earliest selected work with a following segment wins: of A without one, then B and C
        // with one, B is taken.
        for (Tedge* work : Tpertgra::SortWorksByStart(selected)) {
            if (work->GetNextSegment()) {
                segment = work;
                break;
            }
        }
    }
    // Tested again for the Gantt chart, where the bar found may have no following segment.
    if (!segment || !segment->GetNextSegment()) return 0;
    TFenduanfmCtr controller(segment, plan);
    const std::int32_t result = ShowSplit(controller) ? 1 : 0;
    // The selection only served to name the segment, so it is cleared after Cancel as well as
    // after OK.
    plan->ClearSelection();
    return result;
}
