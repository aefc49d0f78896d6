/*
 * Drags the selected rows of the Gantt chart to another place. The first press records the source
 * row, moves keep an exclusive-or marker at the row under the pointer, and the release hands the
 * selection to Tgantt::MoveRowsTo and selects the moved rows again. The press count tells hovering
 * (0) from dragging (1), and seenPaintCount_ tells whether the markers drawn earlier are still on
 * the screen.
 */
#include "commands/move_gantt_rows_cmd.h"

#include "core/cursors.h"
#include "core/globals.h"
#include "gantt/gantt.h"
#include "plan/pertgra.h"

#include <algorithm>
#include <vector>

namespace {

// The hover chooser tests the same column. If the two differed, the move cursor would show over
// cells that do not start a drag.
constexpr int kNumberColumn = 2;

} // namespace

void CMoveGanttEdge::Reset()
{
    TSelectCmd::Reset();
    sourceRow_ = -1;
    targetRow_ = -1;
}

std::int32_t CMoveGanttEdge::MouseDown(Tpertgra* plan, std::int32_t, const TPosition2D& point, const TPertDrawMode&)
{
    ++pressCount;
    if (pressCount == 1 && plan && plan->GetViewKind() == 0) {
        sourceRow_ = plan->GetGantt()->RowAtPoint(*plan, point);
        curPoint = point;
        targetRow_ = sourceRow_;
        // The first move of the drag draws the source row's marker.
        seenPaintCount_ = -1;
    }
    // A second press without a release between them cancels the drag: with the count back at 0,
    // the next release moves nothing.
    if (pressCount == 2) {
        pressCount = 0;
        finished = false;
    }
    return 0;
}

std::int32_t CMoveGanttEdge::MouseMove(Tpertgra* plan, std::int32_t, const TPosition2D& point,
                                       const TPertDrawMode& mode)
{
    doubleClickSeen = false;
    if (!plan) return 0;
    const Tgantt* gantt = plan->GetGantt();
    if (pressCount == 0) {
        if (gantt->HitCellRow(*plan, kNumberColumn, point) >= 0) PertCursor.SetGanttMoveCursor();
        else PertCursor.SetDefaultCursor();
    } else if (pressCount == 1 && sourceRow_ != -1) {
        // A repaint wiped the feedback: it is drawn afresh, not erased.
        if (seenPaintCount_ != PaintCounter) {
            seenPaintCount_ = PaintCounter;
            if (const TGanttEdgeRow* row = gantt->GetRow(sourceRow_))
                row->DrawMoveFeedback(mode, plan->GetImageWidth(mode));
            // Both markers must be back before the comparison below, because its first call erases
            // the old target by drawing it again.
            DrawTargetFeedback(targetRow_, plan, mode);
        }
        const int r = gantt->RowAtPoint(*plan, point);
        if (r != targetRow_) {
            // The old target goes first, then the new one is drawn. From source row 4 to row 6 the
            // first call draws nothing, as 4 is the source; going on to row 7 wipes the marker at
            // 6 and draws one at 7.
            DrawTargetFeedback(targetRow_, plan, mode);
            DrawTargetFeedback(r, plan, mode);
            targetRow_ = r;
        }
        curPoint = point;
        PertCursor.SetDragCursor();
    } else if (pressCount == 2) {
        PertCursor.SetDefaultCursor();
    }
    return 0;
}

void CMoveGanttEdge::DrawTargetFeedback(int target, const Tpertgra* plan, const TPertDrawMode& mode) const
{
    // The source row already carries its own marker, and a second drawing in exclusive-or would
    // erase it.
    if (!plan || !mode.Canvas || target == -2 || target == sourceRow_) return;
    const Tgantt* gantt = plan->GetGantt();
    const double width = plan->GetImageWidth(mode);
    if (target == -1) {
        if (const TGanttEdgeRow* first = gantt->GetRow(0)) first->DrawDragMarker(mode, width);
        return;
    }
    if (const TGanttEdgeRow* row = gantt->GetRow(target)) row->DrawMoveFeedback(mode, width);
}

std::int32_t CMoveGanttEdge::MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                     const TPertDrawMode& mode)
{
    if (!(flags & kMouseLeft)) {
        pressCount = 0;
        PertCursor.SetDefaultCursor();
        return 0;
    }
    std::int32_t result = 0;
    if (pressCount == 1 && plan && plan->GetViewKind() == 0) {
        Tgantt* gantt = plan->GetGantt();
        targetRow_ = gantt->RowAtPoint(*plan, point);
        const std::vector<int> rows = gantt->GetSelectedRowIndices();
        std::vector<Tedge*> moved;
        // A release on one of the selected rows or inside its sub-tree is refused by MoveRowsTo,
        // so a press and release on the same row changes nothing.
        if (gantt->MoveRowsTo(plan, rows, targetRow_, moved)) {
            result = 1;
            plan->Refresh(mode);
        }
        if (!moved.empty()) {
            // The rows are rebuilt: the moved works are found in them again.
            gantt = plan->GetGantt();
            int lo = -1, hi = -1;
            for (const Tedge* work : moved) {
                const int at = gantt->IndexOfWork(work);
                // A moved work without a row in the rebuilt chart is left out of the range.
                if (at < 0) continue;
                lo = lo < 0 ? at : std::min(lo, at);
                hi = std::max(hi, at);
            }
            std::vector<int> block;
            // The selection becomes one unbroken range: works found at rows 3 and 6 select rows 3,
            // 4, 5 and 6, including the child rows between them. If none was found, lo is still -1
            // and the block stays empty.
            for (int i = lo; lo >= 0 && i <= hi; ++i) block.push_back(i);
            gantt->SelectRows(block, nullptr);
        }
    }
    pressCount = 0;
    return result;
}

std::int32_t CMoveGanttEdge::DblClick(Tpertgra*, const TPertDrawMode&) { return -1; }
