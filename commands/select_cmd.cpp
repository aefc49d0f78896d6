/*
 * Runs a mouse gesture as a small state machine on the press count: 0 is hovering, 1 a drag or the
 * wait after a first Ctrl click, 2 the second Ctrl click. Hovering chooses the drag mode, the
 * press records what is held, and moves erase the old feedback and draw the new one from the saved
 * points. The release then moves a node, hands a work drag to the plan or selects works. The Gantt
 * variant shares the press but replaces start, move and release with a plain row selection.
 */
#include "commands/select_cmd.h"

#include "core/globals.h"
#include "core/line_shapes.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "plan/pertgra.h"

#include <cmath>

// Drops the held node and work so that nothing after a reset can reach them. The remembered paint
// count stays, since it describes the screen and not the gesture.
void TSelectCmd::Reset()
{
    CPertCommand::Reset();
    pressFlags = 1;
    mode_ = 's';
    pressNode = nullptr;
    pressWork = nullptr;
    prevNode = nullptr;
}

// Call it once per move and keep the answer: a second call in the same move gives false, because
// the first has already stored the count.
bool TSelectCmd::TakeRepainted()
{
    const bool repainted = seenPaintCount_ != PaintCounter;
    seenPaintCount_ = PaintCounter;
    return repainted;
}

// Both select tools share the press; only what a gesture starts on differs.
std::int32_t TSelectCmd::MouseDown(Tpertgra* plan, std::int32_t flags, const TPosition2D& point, const TPertDrawMode&)
{
    if (!(flags & kMouseLeft)) {
        pressCount = 0;
        finished = true;
        return 0;
    }
    ++pressCount;
    prevNode = nullptr;
    // Only the first press records a start; the second press of a Ctrl gesture must keep the start
    // of the first.
    if (pressCount == 1) {
        pressFlags = flags;
        pressPoint = point;
        finished = false;
        StartGestureAt(plan, point);
    }
    // The press the system sends after a double-click ends the gesture, so
    // the second click of a double-click starts no drag.
    if (doubleClickSeen) {
        doubleClickSeen = false;
        pressCount = 0;
        finished = true;
    }
    return 0;
}

// The order matters, as a point can hit both a node and a work: the node sets x and y, then the
// work's row replaces y. With a node at (200, 100) and a work row at 130, the gesture starts at
// (200, 130).
void TSelectCmd::StartGestureAt(Tpertgra* plan, const TPosition2D& point)
{
    startPoint = point;
    pressNode = plan ? plan->NodeAtPoint(point) : nullptr;
    if (pressNode) startPoint = pressNode->GetPosition();
    pressWork = plan ? plan->WorkAtPoint(point) : nullptr;
    if (pressWork) startPoint.y = pressWork->GetRowY(*plan);
    curPoint = startPoint;
}

// Called while no button is down, so a press inherits the mode of the last hover. A kind not named
// here leaves the mode as it was.
void TSelectCmd::ChooseModeAtPoint(const Tpertgra* plan, const TPosition2D& point)
{
    if (!plan) return;
    const std::string kind = plan->UpdateCursor(point);
    if (kind.empty()) mode_ = 's';
    else if (kind == "f" || kind == "b" || kind == "node") mode_ = 'e';
    else if (kind == "m") mode_ = 'm';
}

// Later calls override earlier ones, so the hand over a node wins. The Ctrl part tests the flags
// of the press, not of the move, because the button is up between the two clicks.
void TSelectCmd::UpdateDragCursor(const Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                  const Tvertex* nodeUnderPointer) const
{
    if (pressCount != 1) return;
    if (pressFlags & kMouseCtrl) {
        PertCursor.SetDragCursor();
        if (nodeUnderPointer) PertCursor.SetHandCursor();
    }
    if ((flags & kMouseShift) || !(flags & kMouseLeft)) return;
    PertCursor.SetDefaultCursor();
    if (pressNode && plan && pressNode->GetRowAtPoint(point, *plan) >= 0) PertCursor.SetSelectCursor();
    if (nodeUnderPointer) PertCursor.SetHandCursor();
}

void TSelectCmd::DrawWorkMoveFeedback(const Tpertgra* plan, const Tedge* work, const TPosition2D& point, bool repainted,
                                      const TPertDrawMode& mode) const
{
    if (!work || !plan) return;
    // The shift is measured from the row of the grabbed work and applied to the whole selection: a
    // row at y 120 and a pointer at y 150 move every outline by 30.
    const double dy = point.y - plan->GetWorkRowY(work);
    if (!plan->GetSelectedWorks().empty() && plan->IsSelected(work)) {
        for (const Tedge* w : plan->GetSelectedWorks()) w->DrawDragRect(*plan, dy, mode);
        return;
    }
    if (repainted) work->DrawDragRect(*plan, 0.0, mode);
    work->DrawDragRect(*plan, dy, mode);
}

void TSelectCmd::DrawNodeMoveFeedback(const Tpertgra* plan, const Tvertex* node, const TPosition2D& point,
                                      bool repainted, const TPertDrawMode& mode) const
{
    if (!node || !plan) return;
    const TPosition2D at = node->GetPosition();
    // A node is dragged up or down only, so more than 8 units sideways nothing is drawn. The
    // erasing call makes the same test with the old point and therefore skips just what was not
    // drawn.
    if (std::fabs(point.x - at.x) > 8.0) return;
    const double dy = point.y - at.y;
    // The first move after a press on a node alone "erases" at offset 0, which really draws a
    // frame at the node's own place that stays during the drag. A redraw wipes that frame too, so
    // it is put back here.
    if (repainted) node->DrawDragFrame(*plan, 0.0, mode);
    node->DrawDragFrame(*plan, dy, mode);
}

std::int32_t TSelectCmd::MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                   const TPertDrawMode& mode)
{
    // Taken before any return, so that redraws during hovering are not mistaken for one during the
    // drag.
    const bool repainted = TakeRepainted();
    if (!plan) return 0;
    Tvertex* nodeUnder = plan->NodeAtPoint(point);
    UpdateDragCursor(plan, flags, point, nodeUnder);
    if (pressCount == 0) {
        ChooseModeAtPoint(plan, point);
        return 0;
    }
    if (pressCount != 1) return 0;
    if (pressFlags & kMouseCtrl) DrawStartMarker(startPoint, mode);
    if ((flags & kMouseLeft) && !(flags & kMouseShift)) {
        switch (mode_) {
        case 'e':
            // Erasing needs the node, point and entry point of the previous move, because they
            // decide the shape of the arrow.
            if (!repainted) DrawWorkFeedback(plan, pressNode, startPoint, prevNode, curPoint, prevEntryPoint, mode);
            // The marker paints over what is there, so it belongs between erasing and drawing;
            // painted before the erase, it would get the old line drawn back into it.
            DrawStartMarker(startPoint, mode);
            DrawWorkFeedback(plan, pressNode, startPoint, nodeUnder, point, entryPoint, mode);
            break;
        case 's':
            if (!repainted) DrawSelectionFrame(startPoint, curPoint, mode);
            DrawSelectionFrame(startPoint, point, mode);
            break;
        case 'm':
            if (!repainted) DrawWorkMoveFeedback(plan, pressWork, curPoint, false, mode);
            DrawWorkMoveFeedback(plan, pressWork, point, repainted, mode);
            break;
        default: break;
        }
        if (!repainted) DrawNodeMoveFeedback(plan, pressNode, curPoint, false, mode);
        DrawNodeMoveFeedback(plan, pressNode, point, repainted, mode);
    }
    // Saved after drawing, as the next move erases with these values.
    prevNode = nodeUnder;
    curPoint = point;
    prevEntryPoint = entryPoint;
    return 0;
}

bool TSelectCmd::MoveNodeToRow(Tpertgra* plan, Tvertex* node, const TPosition2D& point, const TPertDrawMode&)
{
    // A release on a node, the pressed one included, is no row move; the drag is then left to
    // ApplyDrag.
    if (!plan || !node || plan->NodeAtPoint(point)) return false;
    // Moving the node lays its works out anew.
    return node->MoveToRowAtPoint(point, *plan);
}

// Passes the drag on only in view kinds 1 and 2, and turns every answer of the plan but 1 into 0.
// The held work may be null.
std::int32_t TSelectCmd::ApplyDrag(Tpertgra* plan, const TPosition2D& start, const TPosition2D& end,
                                   const TPertDrawMode& mode)
{
    if (!plan || start == end) return 0;
    const int kind = plan->GetViewKind();
    if (kind != 1 && kind != 2) return 0;
    return plan->AddWorkAtPoints(pressWork, start, end, mode) == 1 ? 1 : 0;
}

std::int32_t TSelectCmd::MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                 const TPertDrawMode& mode)
{
    // Swallows the release that follows a double-click, so it cannot act as the end of a drag.
    if (doubleClickSeen) {
        doubleClickSeen = false;
        pressCount = 0;
        finished = true;
        return 0;
    }
    if (pressCount > 2) {
        pressCount = 0;
        finished = true;
        return 0;
    }
    curPoint = point;
    if (pressCount == 1) {
        if (flags & kMouseShift) {
            pressCount = 0;
            finished = true;
            return 0;
        }
        // A Ctrl gesture waits for its second click.
        if (pressFlags & kMouseCtrl) return 0;
        pressCount = 0;
        finished = true;
        if (!(flags & kMouseLeft)) return 0;
        // Tried before the mode is looked at: a node is dragged in mode 'e', so ApplyDrag would
        // otherwise take a move to another row for a new work.
        if (MoveNodeToRow(plan, pressNode, point, mode)) return 1;
        if (mode_ == 'e' || mode_ == 'm') return ApplyDrag(plan, startPoint, point, mode);
        // A selection is no change of the plan: no undo snapshot.
        if (mode_ == 's' && point != startPoint && plan) plan->SelectWorksInRect(startPoint, point);
        return 0;
    }
    // The second Ctrl click: the start is still that of the first, so clicks at A and then B give
    // ApplyDrag from A to B, whatever the mode.
    if (pressCount == 2) {
        if (!(pressFlags & kMouseCtrl) || !(flags & kMouseLeft)) return 0;
        curPoint = point;
        pressCount = 0;
        finished = true;
        return ApplyDrag(plan, startPoint, point, mode);
    }
    return 0;
}

// ---- the Gantt chart ----

void TSelectGanttCmd::StartGestureAt(Tpertgra*, const TPosition2D& point)
{
    startPoint = point;
    curPoint = point;
    // Nothing of an earlier gesture may outlive it: a later double-click
    // would act on a work that may be gone.
    pressNode = nullptr;
    pressWork = nullptr;
}

std::int32_t TSelectGanttCmd::MouseMove(Tpertgra* plan, std::int32_t, const TPosition2D& point,
                                        const TPertDrawMode& mode)
{
    const bool repainted = TakeRepainted();
    if (!plan) return 0;
    if (pressCount == 0) {
        // Called for the cursor alone; the kind it returns is not needed, as this chart has a
        // single kind of drag.
        plan->UpdateCursor(point);
        return 0;
    }
    if (pressCount == 1) {
        if (!repainted) DrawSelectionFrame(startPoint, curPoint, mode);
        DrawSelectionFrame(startPoint, point, mode);
        curPoint = point;
    }
    return 0;
}

std::int32_t TSelectGanttCmd::MouseUp(Tpertgra* plan, std::int32_t, const TPosition2D& point, const TPertDrawMode& mode)
{
    if (doubleClickSeen && pressCount > 2) {
        doubleClickSeen = false;
        pressCount = 0;
        finished = true;
        return 0;
    }
    if (pressCount == 1 && plan) {
        Tgantt* gantt = plan->GetGantt();
        // DrawSelection is called on both sides of SelectRows, first for the rows selected until
        // now, then for the new ones.
        gantt->DrawSelection(*plan, mode);
        const std::vector<int> rows = gantt->GetRowsInRect(*plan, startPoint, point);
        Tedge* current = nullptr;
        // A bar becomes current only when the frame meets exactly one row; with three rows it
        // stays null.
        if (rows.size() == 1) {
            int rowIndex = -1;
            current = gantt->HitTestBar(*plan, point, rowIndex);
        }
        gantt->SelectRows(rows, current);
        gantt->DrawSelection(*plan, mode);
    }
    // Selecting rows is no change of the plan.
    pressCount = 0;
    finished = true;
    return 0;
}
