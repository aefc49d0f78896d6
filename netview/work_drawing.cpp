// Drawing of one work in the time-scaled and the logical network: its pen by
// kind, the wavy float lines, the row line with its dotted stretches over rest
// days, the vertical connectors with their bridges over crossed rows, the
// double line of critical works, the arrow head and the milestone's framed name;
// and the two pens the Gantt chart's link lines take from a work.
//
// Points P0 to P3 are the work's placed polyline in device units (start node,
// first bend, second bend, end node); the row line's ends are in plan units.
// Every step sets the pen it needs; nothing is restored between works.
#include "model/edge.h"

#include "core/line_shapes.h"
#include "core/number_format.h"
#include "core/record_io.h"
#include "core/text_layout.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "netview/network_paint_pass.h"
#include "plan/pertgra.h"
#include "platform/canvas.h"
#include "platform/saturate.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

constexpr char SolidLineStyle[] = "\xca\xb5\xcf\xdf";  // 实线
constexpr char DottedLineStyle[] = "\xd0\xe9\xcf\xdf"; // 虚线

int Trunc(double v) { return TruncateToInt(v); }

void Line(TCanvas& canvas, int x1, int y1, int x2, int y2)
{
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

} // namespace

// ---- pens ----

TPen Tedge::GetWorkPen(const TPertDrawMode& mode, const Tpertgra& plan, const TPertWorkStyle& style) const
{
    const TDrawMetrics m = plan.GetDrawMetrics();
    TPen pen;
    pen.Style = psSolid;
    pen.Mode = pmCopy;
    TColor color = IsCritical() ? m.criticalColor : m.workLineColor;
    if (IsAuxiliary()) color = plan.GetAuxiliaryWorkColor(mode.OutputKind);
    if (IsSuspended()) color = plan.GetSuspendedWorkColor(mode.OutputKind);
    if (IsMilestone()) color = m.milestoneColor;
    pen.Color = color;
    pen.Width = Trunc(GetLineWidth(plan) * mode.ScaleY);
    ApplyCustomLine(pen, mode, style);
    return pen;
}

void Tedge::SetWorkPen(const TPertDrawMode& mode, const Tpertgra& plan, const TPertWorkStyle& style) const
{
    mode.Canvas->Pen = GetWorkPen(mode, plan, style);
}

void Tedge::ApplyCustomLine(TPen& pen, const TPertDrawMode& mode, const TPertWorkStyle& style) const
{
    if (workdata_->customLineWidth) pen.Width = Trunc(style.lineWidth * mode.ScaleX);
    if (workdata_->customLineColor) pen.Color = style.lineColor;
    if (workdata_->customLineStyle) {
        if (style.lineStyle == SolidLineStyle) pen.Style = psSolid;
        else if (style.lineStyle == DottedLineStyle) pen.Style = psDot;
    }
}

void Tedge::SetLinkPen(const Tpertgra& plan, const TPertDrawMode& mode) const
{
    TCanvas& canvas = *mode.Canvas;
    canvas.Pen.Mode = pmCopy;
    canvas.Pen.Style = psSolid;
    canvas.Pen.Width = Trunc(1.0 * mode.ScaleY);
    canvas.Pen.Color = plan.GetWorkLineColor(mode);
}

void Tedge::SetCriticalLinkPen(const Tpertgra& plan, const TPertDrawMode& mode) const
{
    SetLinkPen(plan, mode);
    mode.Canvas->Pen.Color = plan.GetCriticalWorkColor(mode);
}

// ---- one work ----

void Tedge::Draw(const Tpertgra& plan, const TPertDrawMode& mode, const TNetworkPaintPass* pass)
{
    if (!mode.Canvas) return;
    if (IsMilestone()) {
        DrawMilestone(mode, plan, pass);
        return;
    }
    DrawFloatLines(mode, plan, pass);
    TPertWorkStyle style;
    GetWorkStyle(style);
    SetWorkPen(mode, plan, style);
    DrawHorizontalLine(mode, plan, style);
    DrawConnectors(mode, plan, style, pass);
    DrawCriticalDoubleLine(plan, mode, pass);
    DrawArrow(mode, plan, pass);
    if (pass && !plan.showWorkTimeData && !pass->MayShowLabels(*this)) {
        // Labels that cannot reach what shows are neither formatted nor
        // measured (a time-parameter label, laid out on the name's height,
        // always is); the canvas as drawing them leaves it.
        SelectNameFont(*mode.Canvas, plan);
        mode.Canvas->Brush.Style = bsClear;
    } else {
        DrawDuration(mode, plan, pass);
        DrawNameAndTimeData(mode, plan, pass);
    }
    DrawRestDayGaps(plan, style, mode, pass);
}

namespace {

// The pen of the float lines.
TPen FloatPen(const TPertDrawMode& mode, const Tpertgra& plan)
{
    const TDrawMetrics m = plan.GetDrawMetrics();
    TPen pen;
    pen.Color = m.floatLineColor;
    pen.Width = Trunc(m.floatLineWidth * mode.ScaleX);
    pen.Mode = pmCopy;
    pen.Style = psSolid;
    return pen;
}

} // namespace

bool Tedge::GetShapes(const TPertDrawMode& mode, const Tpertgra& plan, TWorkShapes& shapes) const
{
    if (!mode.Canvas || IsMilestone()) return false;
    shapes.waves = GetFloatWaves(mode, plan, shapes.waveEnds);
    if (shapes.waves > 0) shapes.wavePen = FloatPen(mode, plan);
    shapes.hasHead = GetArrowHead(mode, plan, shapes.headPen, shapes.head);
    return true;
}

// A work that runs straight down or up from node to node, without a row line.
static bool IsVerticalWork(const TPoint* p) { return p[0].x == p[3].x && p[0].y != p[3].y; }

int Tedge::GetFloatWaves(const TPertDrawMode& mode, const Tpertgra& plan, TPoint ends[4]) const
{
    if (IsDummy() || IsVerticalWork(drawn_)) return 0;
    const TDrawMetrics m = plan.GetDrawMetrics();
    const double xs = mode.ScaleX;
    const double ys = mode.ScaleY;
    const double g = m.workNodeOffset;
    const double gs = g * xs;
    const TPoint* p = drawn_;
    int n = 0;
    // A start later than the node's time: the delay, exact as the times are kept.
    if (GetStart() != startNode_->GetTime()) {
        ends[2 * n] = TPoint(Trunc(p[1].x + gs), p[1].y);
        ends[2 * n + 1] = TPoint(Trunc((lineStart_.x + g) * xs), Trunc(lineStart_.y * ys));
        ++n;
    }
    if (!IsSameValue(GetStart() + GetDuration(), endNode_->GetTime(), 8)) {
        // A row line shorter than the two node gaps starts its float at its start.
        const bool shortLine = lineEnd_.x - g < lineStart_.x + g;
        const TPosition2D from =
            shortLine ? TPosition2D(lineStart_.x + g, lineStart_.y) : TPosition2D(lineEnd_.x - g, lineEnd_.y);
        ends[2 * n] = TPoint(Trunc(from.x * xs), Trunc(from.y * ys));
        ends[2 * n + 1] = TPoint(Trunc(p[2].x - gs), p[2].y);
        ++n;
    }
    return n;
}

void Tedge::DrawFloatLines(const TPertDrawMode& mode, const Tpertgra& plan, const TNetworkPaintPass* pass) const
{
    const TNetworkPaintPass::TListedWork* listed = pass ? pass->Listed(*this) : nullptr;
    TWorkShapes own;
    if (!listed) {
        own.waves = GetFloatWaves(mode, plan, own.waveEnds);
        if (own.waves > 0) own.wavePen = FloatPen(mode, plan);
    }
    const TWorkShapes& shapes = listed ? listed->shapes : own;
    if (shapes.waves == 0) return;
    TCanvas& canvas = *mode.Canvas;
    canvas.Pen = shapes.wavePen;
    for (int k = 0; k < shapes.waves; ++k) {
        const TPoint from = shapes.waveEnds[2 * k];
        const TPoint to = shapes.waveEnds[2 * k + 1];
        if (listed && pass->LeavesOut(listed->notes[k])) {
            // The pen ends where the wave would have left it.
            if (from.x < to.x) canvas.MoveTo(to.x, to.y);
            continue;
        }
        DrawWavyLine(canvas, from.x, from.y, to.x, to.y, listed ? listed->over[k] : TPeriodsOver{});
    }
}

void Tedge::GetSolidExtent(double& x1, double& x2, const Tpertgra& plan) const
{
    const double g = plan.GetDrawMetrics().workNodeOffset;
    const double startX = GetStartNodePosX() + g;
    x1 = IsSameValue(GetStart(), startNode_->GetTime(), 8) ? startX : std::max(lineStart_.x, startX);
    x2 = std::min(lineEnd_.x, GetEndNodePosX() - g);
    if (x2 < x1) x2 = x1;
}

void Tedge::DrawHorizontalLine(const TPertDrawMode& mode, const Tpertgra& plan, const TPertWorkStyle& style) const
{
    TCanvas& canvas = *mode.Canvas;
    const double xs = mode.ScaleX;
    const double gs = plan.GetDrawMetrics().workNodeOffset * xs;
    const TPoint* p = drawn_;
    if (IsDummy()) {
        // A dummy is dotted the whole way from node to node.
        if (p[1].x + gs < p[2].x - gs) DrawDottedHLine(canvas, p[1].x + gs, p[2].x - gs, p[1].y, 2 * xs);
        return;
    }
    if (p[0].x == p[3].x) return;
    double x1, x2;
    GetSolidExtent(x1, x2, plan);
    const double y = lineStart_.y;
    const bool dotted = (workdata_->customLineStyle && style.lineStyle == DottedLineStyle) || IsSuspended();
    if (dotted) DrawDottedHLine(canvas, x1 * xs, x2 * xs, y * mode.ScaleY, 2 * xs);
    else Line(canvas, Trunc(x1 * xs), Trunc(y * mode.ScaleY), Trunc(x2 * xs), Trunc(y * mode.ScaleY));
}

// ---- connectors ----

void Tedge::DrawConnectors(const TPertDrawMode& mode, const Tpertgra& plan, const TPertWorkStyle& style,
                           const TNetworkPaintPass* pass) const
{
    DrawStartConnector(mode, plan, style, pass);
    DrawEndConnector(mode, plan, style, pass);
}

void Tedge::DrawStartConnector(const TPertDrawMode& mode, const Tpertgra& plan, const TPertWorkStyle& style,
                               const TNetworkPaintPass* pass) const
{
    DrawConnector(mode, plan, style, pass, true);
}

void Tedge::DrawEndConnector(const TPertDrawMode& mode, const Tpertgra& plan, const TPertWorkStyle& style,
                             const TNetworkPaintPass* pass) const
{
    DrawConnector(mode, plan, style, pass, false);
}

void Tedge::DrawConnector(const TPertDrawMode& mode, const Tpertgra& plan, const TPertWorkStyle& style,
                          const TNetworkPaintPass* pass, bool atStart) const
{
    const bool milestone = IsMilestone();
    if (milestone) {
        // The loose end of a milestone has no connector.
        const Tvertex* node = atStart ? startNode_ : endNode_;
        const bool loose =
            atStart ? node->IncomingWorks().empty() && node->GetFirstWork() && !node->GetFirstWork()->GetNextWork()
                    : !node->GetFirstWork() && node->IncomingWorks().size() == 1;
        if (loose) return;
    }
    TCanvas& canvas = *mode.Canvas;
    const TDrawMetrics m = plan.GetDrawMetrics();
    const double xs = mode.ScaleX;
    const double ys = mode.ScaleY;
    const double gs = m.workNodeOffset * xs;
    SetWorkPen(mode, plan, style);
    const TPoint* p = drawn_;
    const TPoint a = atStart ? p[0] : p[2];
    const TPoint b = atStart ? p[1] : p[3];
    if (a.y == b.y) return;
    const double shift = atStart ? gs : -gs;
    int x = Trunc(a.x + shift);
    int xEnd = Trunc(b.x + shift);
    if (IsVerticalWork(p) && !milestone) {
        x = a.x;
        xEnd = b.x;
    }
    if (milestone) {
        canvas.Pen.Color = m.milestoneColor;
        canvas.Pen.Width = Trunc(m.milestoneLineWidth * xs);
        canvas.Pen.Mode = pmCopy;
    }
    if (IsDummy() && p[3].x - gs <= p[0].x + gs && p[0].y != p[3].y) {
        const double d = m.dummyLineWidth * (IsCritical() ? 2.0 : 1.0);
        canvas.Pen.Style = psDot;
        canvas.Pen.Width = Trunc(d * xs);
        x = a.x;
        xEnd = b.x;
    }
    const bool dotted = canvas.Pen.Style == psDot;
    const int gap = Trunc(2.0 * m.dummyLineWidth * ys);
    auto straight = [&](int xa, int y1, int xb, int y2) {
        if (dotted && xa == xb) DrawDottedVLine(canvas, std::min(y1, y2), std::max(y1, y2), xa, gap);
        else Line(canvas, xa, y1, xb, y2);
    };
    // Drawn from the upper end down; the rows strictly between the node's row and
    // the work's row may be crossed by another line, which the connector hops.
    const bool downward = a.y < b.y;
    const TPoint upper = downward ? TPoint{x, a.y} : TPoint{xEnd, b.y};
    const TPoint lower = downward ? TPoint{xEnd, b.y} : TPoint{x, a.y};
    const int nodeRow = (atStart ? startNode_ : endNode_)->GetRow();
    const int workRow = static_cast<int>(GetRow());
    const int firstRow = std::min(nodeRow, workRow) + 1;
    const int lastRow = std::max(nodeRow, workRow) - 1;
    const int tb = std::abs(Trunc(m.nodeGap * ys));
    const int bulge = std::abs(Trunc(m.nodeGap * xs));
    const int probeX = atStart ? p[0].x : p[2].x;
    const double rowHeight = plan.GetRowHeight();
    const double top = firstRow <= lastRow ? plan.GetChartTop() : 0.0;
    TPoint at = upper;
    for (int r = firstRow; r <= lastRow; ++r) {
        const double yc = (r * rowHeight + top) * ys;
        const int yA = Trunc(yc - tb);
        const int yB = Trunc(yc + tb);
        // A row whose stretch cannot show is passed over, its crossing not
        // looked up: every stretch starts its own line or dash pattern, so the
        // stretches that show are drawn as they would be.
        if (pass && !pass->MayShowBetween(*this, std::min({at.y, yA, yB}), std::max({at.y, yA, yB}))) {
            at.y = yB;
            continue;
        }
        straight(at.x, at.y, at.x, yA);
        const bool taken = pass ? pass->IsRowPointTaken(probeX, r, this) : plan.IsRowPointTaken(probeX, r, this);
        if (taken) {
            const TPenStyle saved = canvas.Pen.Style;
            canvas.Pen.Style = psSolid;
            canvas.Polyline({{at.x, yA}, {at.x + bulge, yA + tb / 2}, {at.x + bulge, yB - tb / 2}, {at.x, yB}});
            canvas.Pen.Style = saved;
        } else {
            straight(at.x, yA, at.x, yB);
        }
        at.y = yB;
    }
    straight(at.x, at.y, lower.x, lower.y);
}

void Tedge::DrawCriticalDoubleLine(const Tpertgra& plan, const TPertDrawMode& mode, const TNetworkPaintPass* pass) const
{
    if (!plan.criticalDoubleLine || !IsCritical() || IsDummy() || workdata_->customLineStyle) return;
    TPertWorkStyle style;
    GetWorkStyle(style);
    SetWorkPen(mode, plan, style);
    const int n = Trunc(GetLineWidth(plan) - 2);
    if (n < 1) return;
    TCanvas& canvas = *mode.Canvas;
    canvas.Pen.Color = pass ? pass->BackgroundColor() : plan.GetBackgroundColor(mode.OutputKind);
    canvas.Pen.Width = Trunc(n * mode.ScaleY);
    DrawHorizontalLine(mode, plan, style);
    // The connectors set the work's pen again and close the ends of the gap.
    DrawConnectors(mode, plan, style, pass);
}

bool Tedge::GetArrowHead(const TPertDrawMode& mode, const Tpertgra& plan, TPen& pen, TPoint head[3]) const
{
    if (IsMilestone() || nextSegment_) return false;
    TPertWorkStyle style;
    GetWorkStyle(style);
    pen = GetWorkPen(mode, plan, style);
    pen.Style = psSolid;
    const TDrawMetrics m = plan.GetDrawMetrics();
    const double xs = mode.ScaleX;
    const double ys = mode.ScaleY;
    const double w = pen.Width;
    const double rx = m.nodeHalfWidth * xs;
    const double ry = m.nodeHalfHeight * ys;
    const double gs = m.workNodeOffset * xs;
    const TPoint* p = drawn_;
    // Along the head's axis the length, across it the half width, each in the
    // scale of its own direction.
    double tip[2], base1[2], base2[2];
    if (p[3].y == p[2].y) {
        const double L = m.arrowLength * xs;
        const double half = w + m.workDrawValue * ys;
        tip[0] = Trunc(p[3].x - rx);
        tip[1] = p[3].y;
        base1[0] = base2[0] = Trunc(p[3].x - rx - L);
        base1[1] = Trunc(p[3].y + half);
        base2[1] = Trunc(p[3].y - half);
    } else {
        const double L = m.arrowLength * ys;
        const double half = w + m.workDrawValue * xs;
        const bool vertical = p[3].x - gs <= p[0].x + gs;
        // A vertical work ends in its node's centre line, any other g' left of it.
        const double tx = vertical ? p[3].x : Trunc(p[3].x - gs);
        const bool fromBelow = vertical ? p[3].y < p[0].y : p[3].y < p[2].y;
        const double ty = Trunc(fromBelow ? p[3].y + ry : p[3].y - ry);
        const double by = Trunc(fromBelow ? ty + L : ty - L);
        tip[0] = tx;
        tip[1] = ty;
        base1[0] = Trunc(tx + half);
        base2[0] = Trunc(tx - half);
        base1[1] = base2[1] = by;
    }
    head[0] = TPoint(Trunc(tip[0]), Trunc(tip[1]));
    head[1] = TPoint(Trunc(base1[0]), Trunc(base1[1]));
    head[2] = TPoint(Trunc(base2[0]), Trunc(base2[1]));
    return true;
}

void Tedge::DrawArrow(const TPertDrawMode& mode, const Tpertgra& plan, const TNetworkPaintPass* pass) const
{
    const TNetworkPaintPass::TListedWork* listed = pass ? pass->Listed(*this) : nullptr;
    TWorkShapes own;
    if (!listed) own.hasHead = GetArrowHead(mode, plan, own.headPen, own.head);
    const TWorkShapes& shapes = listed ? listed->shapes : own;
    if (!shapes.hasHead) return;
    TCanvas& canvas = *mode.Canvas;
    canvas.Pen = shapes.headPen;
    canvas.Pen.Width = 1;
    if (listed && pass->LeavesOut(listed->notes[2])) return;
    const TBrush saved = canvas.Brush;
    canvas.Brush.Color = canvas.Pen.Color;
    canvas.Brush.Style = bsSolid;
    canvas.Polygon({shapes.head[0], shapes.head[1], shapes.head[2]});
    canvas.Brush = saved;
}

void Tedge::DrawRestDayGaps(const Tpertgra& plan, const TPertWorkStyle& style, const TPertDrawMode& mode,
                            const TNetworkPaintPass* pass) const
{
    // Only the time-scaled view has a time axis: the logical view's x says
    // nothing about dates, and rest-day boxes there would mark arbitrary stretches.
    if (plan.GetViewKind() != 1) return;
    double x1, x2;
    GetSolidExtent(x1, x2, plan);
    if (!(x1 < x2)) return;
    std::vector<_box2d> own;
    if (!pass) own = plan.GetRestDayBoxes();
    const std::vector<_box2d>& boxes = pass ? pass->RestDayBoxes() : own;
    TCanvas& canvas = *mode.Canvas;
    const double xs = mode.ScaleX;
    const int y = Trunc(lineStart_.y * mode.ScaleY);
    const TColor background = pass ? pass->BackgroundColor() : plan.GetBackgroundColor(mode.OutputKind);
    // The boxes ascend: those ending before the line's start are passed over.
    auto it =
        std::lower_bound(boxes.begin(), boxes.end(), x1, [](const _box2d& box, double x) { return box.p2.x <= x; });
    for (; it != boxes.end() && it->p1.x < x2; ++it) {
        const double a = std::max(it->p1.x, x1);
        const double b = std::min(it->p2.x, x2);
        if (!(a < b)) continue;
        SetWorkPen(mode, plan, style);
        canvas.Pen.Color = background;
        canvas.Pen.Style = psSolid;
        Line(canvas, Trunc(a * xs), y, Trunc(b * xs), y);
        SetWorkPen(mode, plan, style);
        canvas.Pen.Style = psDot;
        canvas.Pen.Width = 1;
        Line(canvas, Trunc(a * xs), y, Trunc(b * xs), y);
    }
}

// ---- milestones ----

void Tedge::GetMilestoneBox(TRect& box, std::vector<std::string>& lines, const TPertDrawMode& mode,
                            const Tpertgra& plan)
{
    TCanvas& canvas = *mode.Canvas;
    const TDrawMetrics m = plan.GetDrawMetrics();
    const double xs = mode.ScaleX;
    const double gs = m.workNodeOffset * xs;
    SelectNameFont(canvas, plan);
    const std::string name = GetName();
    double w = canvas.TextWidth(ConvertToUnicodeString(name));
    if (workdata_->milestoneWidth > 0) w = workdata_->milestoneWidth * xs;
    lines.clear();
    const double h = WrapTextToLines(&canvas, name, w, kWrapGreedy, lines);
    const TPoint* p = drawn_;
    int left, right;
    const bool freeEnd = !endNode_->GetFirstWork() && endNode_->IncomingWorks().size() == 1;
    if (freeEnd) {
        const int c = Trunc(p[1].x + w);
        drawn_[2].x = c;
        left = Trunc(p[1].x + gs);
        right = Trunc(c + 3 * gs);
    } else {
        const int c = Trunc(p[2].x - w);
        drawn_[1].x = c;
        left = Trunc(c - 3 * gs);
        // A line width of 0 or less (from a file) divides as 1.
        const double width = m.milestoneLineWidth > 0 ? m.milestoneLineWidth : 1;
        right = Trunc(p[2].x - gs + 1.0 / (width * xs));
    }
    const double gy = m.workNodeOffset * mode.ScaleY;
    const int top = Trunc(p[2].y - h - gy);
    const int bottom = Trunc(p[1].y + gy);
    box = TRect(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
}

void Tedge::DrawMilestone(const TPertDrawMode& mode, const Tpertgra& plan, const TNetworkPaintPass* pass)
{
    TRect box;
    std::vector<std::string> lines;
    GetMilestoneBox(box, lines, mode, plan);
    TCanvas& canvas = *mode.Canvas;
    const TDrawMetrics m = plan.GetDrawMetrics();
    const double xs = mode.ScaleX;
    canvas.Pen.Color = m.milestoneColor;
    canvas.Pen.Width = Trunc(m.milestoneLineWidth * xs);
    canvas.Pen.Style = psSolid;
    canvas.Pen.Mode = pmCopy;
    canvas.Brush.Style = bsClear;
    canvas.Rectangle(box);
    SelectNameFont(canvas, plan);
    const TRect text(box.Left + Trunc(m.workNodeOffset * xs), box.Top + Trunc(m.workNodeOffset * mode.ScaleY),
                     box.Right, box.Bottom);
    DrawTextLines(canvas, lines, text, 1.0 * mode.ScaleY, 0, kLinesFromTop, true, true);
    TPertWorkStyle style;
    GetWorkStyle(style);
    DrawConnectors(mode, plan, style, pass);
}
