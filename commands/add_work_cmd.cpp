/*
 * Draws new works with the mouse, in the network and in the Gantt chart, and opens the work dialog
 * for them. Before a press, MouseMove picks the mode from what lies under the pointer; during the
 * drag it paints feedback, and MouseUp hands the two ends to AddDrawnWork. A double-click goes
 * through AddWorkAtPoint instead and sets doubleClickSeen, so that the release after it adds
 * nothing more. The Gantt tool keeps its own gesture but borrows AddDrawnWork from a temporary
 * network tool.
 */
#include "commands/add_work_cmd.h"

#include "commands/command_dialogs.h"
#include "core/messages.h"
#include "core/number_format.h"
#include "core/record_io.h"
#include "dialogs/work/worktable_ctr.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/work_kinds.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "platform/canvas.h"
#include "platform/datetime.h"
#include "platform/messagebox.h"
#include "platform/saturate.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char16_t kEmptyPlanHint[] = u"按下鼠标左键拖拉(或双击)即可添加工作";
constexpr int kDateBoxWidth = 222;
constexpr int kDateBoxHeight = 50;
// A drag over empty space shorter than this adds nothing.
constexpr double kShortestDrag = 8.0;

// The plan is passed twice: as the plan being edited and as the one that holds the work.
std::int32_t OpenWorkDialog(std::int32_t dialogMode, Tpertgra* plan, Tedge* work, Tvertex* node,
                            const TPosition2D& dragStart, const TPosition2D& commandPoint, const TPosition2D& dragEnd)
{
    TWorktablefmCtr controller(dialogMode, plan, plan, work, node, dragStart, commandPoint, dragEnd);
    return TAddWorkCmd::RunWorkDialog(controller);
}

} // namespace

std::int32_t TAddWorkCmd::RunWorkDialog(TWorktablefmCtr& controller)
{
    TCommandDialogs* dialogs = GetCommandDialogs();
    if (!dialogs) return 0;
    const bool ok = dialogs->ShowWorkDialog(controller);
    // Changed titles count even when the dialog was cancelled; a changed plan counts only together
    // with OK.
    return (ok && controller.PlanChanged) || controller.TitlesChanged ? 1 : 0;
}

void TAddWorkCmd::Reset()
{
    TSelectCmd::Reset();
    mode_ = 'a';
    prevNode = nullptr;
    pressCount = 0;
    finished = false;
    doubleClickSeen = false;
}

std::int32_t TAddWorkCmd::MouseDown(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                    const TPertDrawMode& mode)
{
    // A new press needs the whole date box again, frame and captions included.
    dateBoxDrawn_ = false;
    return TSelectCmd::MouseDown(plan, flags, point, mode);
}

void TAddWorkCmd::TrackEntryPoint(const Tvertex* nodeUnderPointer, const TPosition2D& point)
{
    // Keeps the point at which the pointer first met a node until it leaves the node. A default
    // TPosition2D stands for no entry yet, so moves within the node do not shift the point.
    if (!nodeUnderPointer) entryPoint = TPosition2D();
    else if (entryPoint == TPosition2D()) entryPoint = point;
}

// Runs while no button press is pending, so the mode stays fixed during a drag. A kind not listed
// here leaves the mode as it was.
void TAddWorkCmd::ChooseModeAtPoint(const Tpertgra* plan, const TPosition2D& point)
{
    if (!plan) return;
    const std::string kind = plan->UpdateCursor(point);
    if (kind.empty() || kind == "node") mode_ = 'a';
    else if (kind == "f" || kind == "b") mode_ = 'e';
    else if (kind == "m") mode_ = 'm';
}

std::int32_t TAddWorkCmd::MouseMove(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                    const TPertDrawMode& mode)
{
    const bool repainted = TakeRepainted();
    if (!plan) return 0;
    Tvertex* nodeUnder = plan->NodeAtPoint(point);
    TrackEntryPoint(nodeUnder, point);
    UpdateDragCursor(plan, flags, point, nodeUnder);
    if (pressCount == 0) {
        ChooseModeAtPoint(plan, point);
        DrawEmptyPlanHint(plan, mode);
        return 0;
    }
    if (pressCount != 1) return 0;
    // A Ctrl gesture shows just its start marker while it waits for the second click.
    if (pressFlags & kMouseCtrl) DrawStartMarker(startPoint, mode);
    else if (flags & kMouseLeft) {
        // The feedback of the last move is drawn once more at its old place before the new one
        // appears. After a repaint it is already gone, so that step is skipped.
        if (!repainted) DrawNodeMoveFeedback(plan, pressNode, curPoint, false, mode);
        DrawNodeMoveFeedback(plan, pressNode, point, repainted, mode);
        if (mode_ == 'a' || mode_ == 'e') {
            if (!repainted) DrawWorkFeedback(plan, pressNode, startPoint, prevNode, curPoint, prevEntryPoint, mode);
            DrawStartMarker(startPoint, mode);
            DrawWorkFeedback(plan, pressNode, startPoint, nodeUnder, point, entryPoint, mode);
        } else if (mode_ == 'm') {
            if (!repainted) DrawWorkMoveFeedback(plan, pressWork, curPoint, false, mode);
            DrawWorkMoveFeedback(plan, pressWork, point, repainted, mode);
        }
        if (mode_ == 'a') DrawDateBox(plan, startPoint, point, repainted, mode);
    }
    // These must change last: the next move has to repeat this move's drawing with exactly the
    // same arguments.
    prevNode = nodeUnder;
    curPoint = point;
    prevEntryPoint = entryPoint;
    return 0;
}

void TAddWorkCmd::DrawEmptyPlanHint(const Tpertgra* plan, const TPertDrawMode& mode)
{
    if (!plan || !plan->IsEmpty() || !mode.Canvas) return;
    TCanvas& c = *mode.Canvas;
    // The font first: the box is as large as the text in it.
    c.Font.Color = clBlue;
    c.Font.SetSize(18);
    const UnicodeString text = kEmptyPlanHint;
    const int w = c.TextWidth(text), h = c.TextHeight(text);
    c.Pen.Mode = pmCopy;
    c.Pen.Style = psClear;
    c.Brush.Style = bsSolid;
    c.Brush.Color = RGBColor(240, 248, 255);
    // The box leaves 5 units around the text, which starts at 50. A text 300 wide spans 50 to 350
    // and the box 45 to 355.
    c.RoundRect(45, 45, 55 + w, 55 + h, 15, 15);
    c.TextOut(50, 50, text);
}

void TAddWorkCmd::DrawDateBox(const Tpertgra* plan, const TPosition2D& start, const TPosition2D& pointer,
                              bool repainted, const TPertDrawMode& mode)
{
    if (!plan || !mode.Canvas) return;
    TCanvas& c = *mode.Canvas;
    double x = start.x;
    // The box sits above the start point by three rows or twice its own height, whichever is more,
    // but not above 0. With rows of 20 that is max(60, 100) = 100, so a start at y 250 puts it at
    // 150 and one at 70 puts it at 0.
    double y = std::max(start.y - std::max(3.0 * plan->GetRowHeight(), 2.0 * kDateBoxHeight), 0.0);
    mode.LogicalToDevice(x, y);
    const int left = TruncateToInt(x), top = TruncateToInt(y);
    const int saved = c.SaveDC();
    // The corner is already in device units, so the box is drawn with a plain 100 by 100 mapping
    // instead of the chart's zoom. RestoreDC at the end brings the chart's mapping back, so no
    // return may be added in between.
    SetZoomMapping(c, 100, 100);
    c.Pen.Color = clWhite;
    c.Pen.Width = 1;
    c.Pen.Style = psSolid;
    c.Pen.Mode = pmCopy;
    c.Brush.Style = bsSolid;
    c.Brush.Color = clBlue;
    c.Font.Name = u"宋体";
    c.Font.SetSize(10);
    c.Font.Color = clWhite;
    const int third = kDateBoxWidth / 3, half = kDateBoxHeight / 2;
    // Centres a text in a cell 74 wide and 25 high. A text 48 wide in column 1 starts at left + 74
    // + (74 - 48) / 2 = left + 87.
    auto centred = [&](int column, int row, const UnicodeString& text) {
        const int tx = left + column * third + (third - c.TextWidth(text)) / 2;
        const int ty = top + row * half + (half - c.TextHeight(text)) / 2;
        c.TextOut(tx, ty, text);
    };
    // Frame and captions are drawn once per press and again after a repaint; on other moves the
    // values alone change.
    if (!dateBoxDrawn_ || repainted) {
        dateBoxDrawn_ = true;
        c.Rectangle(left, top, left + kDateBoxWidth, top + kDateBoxHeight);
        c.MoveTo(left + third, top);
        c.LineTo(left + third, top + kDateBoxHeight);
        c.MoveTo(left + 2 * third, top);
        c.LineTo(left + 2 * third, top + kDateBoxHeight);
        c.MoveTo(left, top + half);
        c.LineTo(left + kDateBoxWidth, top + half);
        centred(0, 0, u"开始时间");
        centred(1, 0, u"结束时间");
        centred(2, 0, u"持续时间");
    }
    const UnicodeString values[3] = {
        FormatDateTime(u"yyyy-mm-dd", plan->TimeAtPoint(start)),
        FormatDateTime(u"yyyy-mm-dd", plan->TimeAtPoint(pointer)),
        ConvertToUnicodeString(FormatNumber(plan->GetDaysBetweenPoints(start, pointer), 15, 2, false)),
    };
    // Each value over a blue patch that wipes the one before it.
    c.Pen.Style = psClear;
    for (int i = 0; i < 3; ++i) {
        const int tw = c.TextWidth(values[i]), th = c.TextHeight(values[i]);
        const int tx = left + i * third + (third - tw) / 2, ty = top + half + (half - th) / 2;
        // A date in this format keeps its ten characters, so a patch the size of the new text is
        // enough. The number of days can get shorter, as from 100 to 99, so its whole cell is
        // wiped, starting one unit inside the lines.
        if (i == 2) c.Rectangle(left + 2 * third + 1, top + half + 1, left + kDateBoxWidth, top + kDateBoxHeight);
        else c.Rectangle(tx, ty, tx + tw + 1, ty + th + 1);
        c.TextOut(tx, ty, values[i]);
    }
    c.RestoreDC(saved);
}

std::int32_t TAddWorkCmd::MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                  const TPertDrawMode& mode)
{
    if (mode_ == 'm') return TSelectCmd::MouseUp(plan, flags, point, mode);
    // This release belongs to a double-click whose work is already dealt with.
    if (doubleClickSeen) {
        doubleClickSeen = false;
        return 0;
    }
    std::int32_t result = 0;
    if (pressCount < 3) {
        // Must precede AddDrawnWork, which reads the member curPoint as well as its parameters.
        curPoint = point;
        if (pressCount == 1) {
            // A Ctrl gesture waits for its second click.
            if (pressFlags & kMouseCtrl) return 0;
            // Moving the pressed node to another row comes first; a work is drawn only if no node
            // was moved.
            if (MoveNodeToRow(plan, pressNode, point, mode)) result = 1;
            else if (flags & kMouseLeft) result = AddDrawnWork(plan, startPoint, entryPoint, point, flags, mode);
        } else if (pressCount == 2) {
            // Without Ctrl at the press or the left button at the release, the gesture stays open.
            // Otherwise it ends here, and it adds a work only when the second click lies on a
            // node.
            if (!(pressFlags & kMouseCtrl) || !(flags & kMouseLeft)) return 0;
            if (plan && plan->NodeAtPoint(point))
                result = AddDrawnWork(plan, startPoint, entryPoint, point, flags, mode);
        }
    }
    pressCount = 0;
    finished = true;
    return result;
}

std::int32_t TAddWorkCmd::AddDrawnWork(Tpertgra* plan, const TPosition2D& start, const TPosition2D& entry,
                                       const TPosition2D& end, std::int32_t, const TPertDrawMode& mode)
{
    if (!plan) return 0;
    Tvertex* startNode = plan->NodeAtPoint(start);
    Tvertex* endNode = plan->NodeAtPoint(end);
    Tedge* startWork = plan->WorkAtPoint(start);
    const int view = plan->GetViewKind();
    // A drag that starts on a work away from its nodes is left to the plan. This call takes the
    // members startPoint and curPoint, not the parameters, so a caller must set both beforehand.
    if (startWork && !startNode && (view == 1 || view == 2))
        return plan->AddWorkAtPoints(startWork, startPoint, curPoint, mode) == 1 ? 1 : 0;
    // From a node into empty space a work can only run to the right; the -1 tells this case from a
    // plain 0.
    if (startNode && !endNode && end.x <= start.x) return -1;
    if (startNode && endNode && startNode != endNode) {
        // The new work would run from startNode to endNode, so a path already leading back would
        // close a loop. If B reaches A, drawing A to B is refused.
        if (plan->PathExists(endNode, startNode)) {
            MessageBox(msg::NetworkHasLoopFullWidth, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
            return 0;
        }
        return OpenWorkDialog(1, plan, nullptr, nullptr, start, entry, end);
    }
    // A drag from a node is measured from the node's own x, not from where it was grabbed. With
    // the node at 100.7 the distance counts from 100: an end at 108 gives 8 and adds nothing, one
    // at 108.5 opens the dialog.
    const double from = startNode ? startNode->GetPosition().x : start.x;
    if (std::fabs(std::trunc(from) - end.x) > kShortestDrag)
        return OpenWorkDialog(1, plan, nullptr, nullptr, start, entry, end);
    return 0;
}

std::int32_t TAddWorkCmd::DblClick(Tpertgra* plan, const TPertDrawMode&)
{
    const std::int32_t result = AddWorkAtPoint(plan, curPoint);
    // Set after the dialog has closed and whatever its result, for the release still to come.
    doubleClickSeen = true;
    return result;
}

std::int32_t TAddWorkCmd::AddWorkAtPoint(Tpertgra* plan, const TPosition2D& point)
{
    if (!plan) return 0;
    TPosition2D at = point;
    // A node wins over a work at the same point, and a work over empty space.
    if (Tvertex* node = plan->NodeAtPoint(at)) {
        if (node->IsSegmentJoint()) return 0;
        return OpenWorkDialog(5, plan, nullptr, node, at, at, at);
    }
    if (Tedge* work = plan->WorkAtPoint(at)) {
        // The point is moved onto the work's row before HitPart tests it, and curPoint follows.
        at.y = work->GetRowY(*plan);
        curPoint = at;
        // A milestone is not divided into parts; it falls through to the dialog for an empty spot,
        // with y already on its row.
        if (work->GetWorkdata()->GetType() != workkind::Milestone) {
            int dialogMode = -1;
            switch (work->HitPart(at, *plan)) {
            case 'f': dialogMode = 2; break;
            case 'm': dialogMode = 4; break;
            case 'b': dialogMode = 3; break;
            default: break;
            }
            // A hit outside the three thirds adds nothing.
            if (dialogMode < 0) return 0;
            return OpenWorkDialog(dialogMode, plan, work, nullptr, at, at, at);
        }
    }
    return OpenWorkDialog(0, plan, nullptr, nullptr, at, at, at);
}

// ---- the Gantt chart ----

void TAddWorkGanttCmd::StartGestureAt(Tpertgra*, const TPosition2D& point)
{
    // No node or work is looked up in the Gantt chart, so both are cleared to keep an earlier
    // press from leaking in.
    startPoint = point;
    curPoint = point;
    pressNode = nullptr;
    pressWork = nullptr;
}

std::int32_t TAddWorkGanttCmd::MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                       const TPertDrawMode& mode)
{
    if (doubleClickSeen) {
        doubleClickSeen = false;
        pressCount = 0;
        finished = true;
        return 0;
    }
    // The second press of a double-click leaves the gesture open here.
    if (pressCount == 2) return 0;
    std::int32_t result = 0;
    if (pressCount == 1 && plan) {
        curPoint = point;
        // The comparison is exact, so the slightest movement counts as a drag; AddDrawnWork then
        // applies its own shortest length.
        if (point != startPoint) {
            if (flags & kMouseLeft) {
                TAddWorkCmd drawing;
                // AddDrawnWork also reads these members of the temporary tool, so they are filled
                // in first.
                drawing.SetCurPoint(point.x, point.y);
                drawing.SetStartPoint(startPoint.x, startPoint.y);
                result = drawing.AddDrawnWork(plan, startPoint, entryPoint, point, flags, mode);
            }
        } else {
            // A click selects the row under it, as the select tool does.
            Tgantt* gantt = plan->GetGantt();
            // Called on both sides of the change, since the old selection is no longer known once
            // SelectRows has run.
            gantt->DrawSelection(*plan, mode);
            gantt->SelectRows(gantt->GetRowsInRect(*plan, startPoint, point), nullptr);
            gantt->DrawSelection(*plan, mode);
        }
    }
    pressCount = 0;
    finished = true;
    return result;
}

std::int32_t TAddWorkGanttCmd::DblClick(Tpertgra* plan, const TPertDrawMode&)
{
    // Opens the dialog as for an empty spot, even over the row of a work.
    const std::int32_t result = plan ? OpenWorkDialog(0, plan, nullptr, nullptr, curPoint, curPoint, curPoint) : 0;
    doubleClickSeen = true;
    return result;
}
