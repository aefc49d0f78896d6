/*
 * Paints the feedback of network gestures on the mode's canvas, turning plan points into device
 * pixels first. Arrows and lines are drawn in exclusive-or, so a caller erases one by repeating
 * the call with the same arguments; the start marker is painted over instead. DrawWorkFeedback
 * picks the arrow into open space or the one into a node. Both set the pen before they draw,
 * because the marker leaves it in copy mode.
 */
#include "commands/pert_command.h"

#include "model/edge.h"
#include "model/vertex.h"
#include "plan/pertgra.h"
#include "platform/canvas.h"
#include "platform/saturate.h"

#include <cmath>

std::int32_t PaintCounter = 0;

void CPertCommand::Reset()
{
    pressCount = 0;
    finished = false;
    doubleClickSeen = false;
}

namespace {

// Takes the point by value because the conversion rewrites its coordinates in place; the caller's
// plan point stays usable for the later erase.
TPoint ToDevice(const TPertDrawMode& mode, TPosition2D p)
{
    mode.LogicalToDevice(p.x, p.y);
    return {TruncateToInt(p.x), TruncateToInt(p.y)};
}

// Leaves the pen at b, from where the arrows go on with LineTo.
void Line(TCanvas& canvas, TPoint a, TPoint b)
{
    canvas.MoveTo(a.x, a.y);
    canvas.LineTo(b.x, b.y);
}

} // namespace

void CPertCommand::UseFeedbackPen(const TPertDrawMode& mode)
{
    TCanvas& c = *mode.Canvas;
    c.Pen.Mode = pmXor;
    c.Pen.Style = psSolid;
    c.Pen.Color = clAqua;
    c.Pen.Width = 1;
}

void CPertCommand::DrawStartMarker(const TPosition2D& point, const TPertDrawMode& mode)
{
    if (!mode.Canvas) return;
    TCanvas& c = *mode.Canvas;
    c.Pen.Mode = pmCopy;
    c.Pen.Style = psSolid;
    c.Pen.Color = clAqua;
    c.Pen.Width = 1;
    c.Brush.Style = bsSolid;
    c.Brush.Color = clWhite;
    const TPoint p = ToDevice(mode, point);
    // The 4 is added after the conversion, so the square keeps its size at every scale.
    c.Rectangle(p.x - 4, p.y - 4, p.x + 4, p.y + 4);
}

void CPertCommand::DrawWorkFeedback(const Tpertgra* plan, const Tvertex* pressNode, const TPosition2D& start,
                                    const Tvertex* nodeUnderPointer, const TPosition2D& pointer,
                                    const TPosition2D& entryPoint, const TPertDrawMode& mode)
{
    if (!mode.Canvas || !plan) return;
    if (!nodeUnderPointer) {
        TPosition2D target = pointer;
        // Near its own row the line stays level, unless it leaves a node that
        // already has works leaving it.
        const bool freeStart = !pressNode || !pressNode->GetFirstWork();
        // With a row height of 60 and a start at y 100, a pointer at y 119 gives a level line at
        // 100, one at y 120 does not.
        if (std::fabs(pointer.y - start.y) < plan->GetRowHeight() / 3.0 && freeStart) target.y = start.y;
        DrawWorkArrowToPoint(mode, start, target);
    } else if (nodeUnderPointer != pressNode) {
        DrawWorkArrowToNode(mode, plan, start, pressNode, entryPoint, nodeUnderPointer);
    }
}

void CPertCommand::DrawWorkArrowToPoint(const TPertDrawMode& mode, const TPosition2D& from, const TPosition2D& to)
{
    if (!mode.Canvas) return;
    TCanvas& c = *mode.Canvas;
    UseFeedbackPen(mode);
    const TPoint s = ToDevice(mode, from);
    const TPoint t = ToDevice(mode, to);
    Line(c, s, {s.x, t.y});
    int endX = t.x;
    // The shaft stops at the base of the head, which is drawn as an outline only: from x 100 to x
    // 150 it ends at 140 and the head spans 140 to 150.
    if (t.x > s.x + 10) endX = t.x - 10;
    else if (t.x < s.x - 10) endX = t.x + 10;
    c.LineTo(endX, t.y);
    if (std::abs(t.x - s.x) >= 10) {
        const int b = t.x > s.x ? t.x - 10 : t.x + 10;
        c.Brush.Style = bsClear;
        c.Polygon({{t.x, t.y}, {b, t.y + 5}, {b, t.y - 5}});
    }
}

void CPertCommand::DrawWorkArrowToNode(const TPertDrawMode& mode, const Tpertgra* plan, const TPosition2D& start,
                                       const Tvertex* pressNode, const TPosition2D& entryPoint, const Tvertex* target)
{
    if (!mode.Canvas || !plan || !target) return;
    TCanvas& c = *mode.Canvas;
    UseFeedbackPen(mode);
    const TPosition2D node = target->GetPosition();
    const double h = plan->GetRowHeight() / 2.0;
    double runY;
    // Chooses the height of the run across. With a row height of 60, a start at y 100 and a node
    // at y 220, it lies at 130, half a row towards the node. If the rows are less than half a row
    // apart, it passes the node on the side where the entry point lies.
    if (std::fabs(node.y - start.y) < h) runY = node.y < entryPoint.y ? node.y + h : node.y - h;
    else runY = node.y > start.y ? start.y + h : start.y - h;
    if (pressNode && !pressNode->GetFirstWork()) runY = start.y;
    const bool fromAbove = runY < node.y;
    // Unlike the head in DrawWorkArrowToPoint, this one is measured in plan units and converted
    // afterwards.
    const double tipY = fromAbove ? node.y - 10.0 : node.y + 10.0;
    Line(c, ToDevice(mode, start), ToDevice(mode, {start.x, runY}));
    const TPoint across = ToDevice(mode, {node.x, runY});
    c.LineTo(across.x, across.y);
    const TPoint tip = ToDevice(mode, {node.x, tipY});
    c.LineTo(tip.x, tip.y);
    c.Brush.Style = bsClear;
    c.Polygon({ToDevice(mode, node), ToDevice(mode, {node.x - 5.0, tipY}), ToDevice(mode, {node.x + 5.0, tipY})});
}

void CPertCommand::DrawXorLine(const TPertDrawMode& mode, const TPosition2D& a, const TPosition2D& b)
{
    if (!mode.Canvas) return;
    TCanvas& c = *mode.Canvas;
    c.Pen.Color = clWhite;
    c.Pen.Width = 1;
    c.Pen.Style = psSolid;
    c.Pen.Mode = pmXor;
    Line(c, ToDevice(mode, a), ToDevice(mode, b));
}
