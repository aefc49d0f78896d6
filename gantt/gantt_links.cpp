// Relation lines between the bars of the Gantt chart: from the end of a work's
// bar right and then down (or up) onto the start of each successor's bar, with
// an arrowhead. Successors are the works leaving the work's end node, dummy
// works followed through; the segments of one split work are never linked.
#include "gantt/gantt.h"

#include "gantt/gantt_bar_tops.h"

#include "calendar/chart_frame.h"
#include "core/draw_mode.h"
#include "core/line_shapes.h"
#include "model/edge.h"
#include "plan/pertgra.h"
#include "platform/canvas.h"
#include "platform/saturate.h"

#include <algorithm>
#include <cmath>

namespace {

// The pen of a relation line: the critical-work pen when both linked works are
// critical, else the work-line pen.
void SetRelationPen(const Tpertgra& plan, const Tedge& from, const Tedge& to, const TPertDrawMode& mode)
{
    // Both pens come from the work the line leaves; the other work only helps to choose between
    // them.
    if (from.IsCritical() && to.IsCritical()) from.SetCriticalLinkPen(plan, mode);
    else from.SetLinkPen(plan, mode);
}

} // namespace

// Gives the point where each line from the work lands, with the work it lands on, in chart units
// cut to whole numbers. An empty keep lets every successor through, and a successor without a row
// is left out.
std::vector<Tgantt::TLinkTarget> Tgantt::GetLinkTargets(const Tpertgra& plan, const Tedge* work,
                                                        const TGanttEdgeRow& row, double left,
                                                        const TPertDrawMode& mode,
                                                        const std::function<bool(const Tedge*)>& keep,
                                                        TGanttBarTops* tops) const
{
    std::vector<TLinkTarget> targets;
    const double sourceTop = work->GetBarTop(ganttSet, row, 0, mode, tops);
    for (const Tedge* w : plan.GetSuccessorWorks(work)) {
        if (w == work->GetNextSegment()) continue;
        if (keep && !keep(w)) continue;
        const TGanttEdgeRow* target = rows.FindRowOfWork(w);
        if (!target) continue;
        TPosition2D a, b;
        w->GetBarRect(plan, *target, left, target->GetSegmentSign(w), mode, a, b, nullptr, tops);
        // Y grows downwards. A source bar that starts lower than the target is met at the target's
        // bottom edge, otherwise at its top: with sourceTop 200 and a target from 100 to 112 the
        // line ends at 112. Equal tops use the top edge.
        const double y = sourceTop > a.y ? b.y : a.y;
        targets.push_back({TPosition2D(std::trunc(a.x), std::trunc(y)), w});
    }
    return targets;
}

void Tgantt::DrawWorkLinks(double left, double y, double contentHeight, const Tpertgra& plan, const Tedge* work,
                           const TGanttEdgeRow& row, const TPertDrawMode& mode) const
{
    TGanttBarTops tops;
    DrawWorkLinksMeasured(left, y, contentHeight, plan, work, row, mode, mode, tops);
}

// The line starts at the right end of the work's bar, at the height y the caller gives. Bars are
// measured with geometry and lines are drawn with mode; DrawWorkLinks passes one mode for both.
void Tgantt::DrawWorkLinksMeasured(double left, double y, double contentHeight, const Tpertgra& plan, const Tedge* work,
                                   const TGanttEdgeRow& row, const TPertDrawMode& geometry, const TPertDrawMode& mode,
                                   TGanttBarTops& tops) const
{
    if (!mode.Canvas || !work) return;
    double x1 = 0.0, x2 = 0.0;
    work->GetBarXRange(plan, row, left, x1, x2);
    const TPosition2D p(std::trunc(x2), std::trunc(y));
    const double chartTop = GetChartTop();
    for (const TLinkTarget& t : GetLinkTargets(plan, work, row, left, geometry, {}, &tops)) {
        // Both limits are exclusive: with the chart top at 40 and a content height of 300, only
        // targets between 40 and 340 get a line.
        if (!(chartTop < t.point.y && t.point.y < chartTop + contentHeight)) continue;
        SetRelationPen(plan, *work, *t.work, mode);
        DrawLinkLine(p, t.point, mode);
    }
}

// Draws the lines of row i that matter to the painted rows v1 to v2, both included, from the
// stored links instead of asking the plan for successors. The links of row i are entries
// rowLinkStart_[i] up to, but not including, rowLinkStart_[i + 1]. They must be in ascending order
// of fromSegment, because the walk along the row's segments only goes forward.
void Tgantt::DrawLinksReachingRows(double left, double y, double contentHeight, const Tpertgra& plan,
                                   const TPrjCalendar& calendar, const TGanttEdgeRow& row, int i, int v1, int v2,
                                   const TPertDrawMode& geometry, const TPertDrawMode& mode, TGanttBarTops& tops) const
{
    // One start entry more than there are rows is needed to close the last row's range; with any
    // other size nothing is drawn.
    if (!mode.Canvas || rowLinkStart_.size() != static_cast<std::size_t>(rows.GetCount()) + 1) return;
    const double chartTop = GetChartTop();
    // Most lines from rows far away neither end in the painted rows nor pass
    // them: they are passed over before their targets are measured.
    auto ends = [&](int j) { return v1 <= j && j <= v2; };
    // With rows 10 to 20 painted, a link from row 5 to row 30 passes them and one from row 5 to
    // row 7 does not. For a row i inside the range this is false for every target, so only its
    // links that end inside are drawn here.
    auto passes = [&](int j) { return (i < v1 && j > v2) || (i > v2 && j < v1); };
    const Tedge* work = row.GetWork();
    int from = 0;
    TPosition2D p;
    double sourceTop = 0.0;
    bool placed = false;
    const std::size_t k = static_cast<std::size_t>(i);
    for (std::size_t e = rowLinkStart_[k]; e < rowLinkStart_[k + 1]; ++e) {
        const TRowLink& link = rowLinks_[e];
        if (!ends(link.targetRow) && !passes(link.targetRow)) continue;
        // The variable from is the segment number of work, counted from the row's first one. A
        // step to another segment makes the start point and sourceTop stale, so they are marked
        // for measuring again.
        while (work && from < link.fromSegment) {
            work = work->GetNextSegment();
            ++from;
            placed = false;
        }
        // The remaining links start at this segment or a later one, so none of them can be drawn
        // either.
        if (!work) return;
        const TGanttEdgeRow* target = rows.GetItem(link.targetRow);
        if (!target) continue;
        const Tedge* w = target->GetWork();
        for (int n = 0; w && n < link.targetSegment; ++n) w = w->GetNextSegment();
        if (!w) continue;
        // Measured only once a link needs it, then reused for the other links of the same segment.
        if (!placed) {
            double x1 = 0.0, x2 = 0.0;
            work->GetBarXRange(plan, row, left, x1, x2, &calendar);
            p = TPosition2D(std::trunc(x2), std::trunc(y));
            sourceTop = work->GetBarTop(ganttSet, row, 0, geometry, &tops);
            placed = true;
        }
        TPosition2D a, b;
        w->GetBarRect(plan, *target, left, target->GetSegmentSign(w), geometry, a, b, &calendar, &tops);
        const TPosition2D t(std::trunc(a.x), std::trunc(sourceTop > a.y ? b.y : a.y));
        if (!(chartTop < t.y && t.y < chartTop + contentHeight)) continue;
        SetRelationPen(plan, *work, *w, mode);
        // A line that only passes the painted rows has its ends outside them, so just its vertical
        // part is drawn.
        DrawLinkLineParts(p, t, ends(link.targetRow), mode);
    }
}

// The direct look-up comes first; when it gives a negative index, the row is found the way
// GetLinkTargets finds it.
int Tgantt::TargetRowIndex(const Tedge* work) const
{
    const int j = rows.IndexOfWork(work);
    return j >= 0 ? j : rows.IndexOfRow(rows.FindRowOfWork(work));
}

void Tgantt::DrawLinkLine(const TPosition2D& p, const TPosition2D& t, const TPertDrawMode& mode) const
{
    DrawLinkLineParts(p, t, true, mode);
}

void Tgantt::DrawLinkLineParts(const TPosition2D& p, const TPosition2D& t, bool whole, const TPertDrawMode& mode) const
{
    if (!mode.Canvas) return;
    TCanvas& canvas = *mode.Canvas;
    const double sx = mode.GetScaleX(), sy = mode.GetScaleY();
    // Replaces any width set along with the relation pen, so this must follow SetRelationPen. The
    // width follows the vertical scale: 2.5 gives 2.
    canvas.Pen.Width = TruncateToInt(sy * 1.0);
    // Right for at least 4 units, then onto the successor's bar: at its start
    // when that lies further right.
    const TPosition2D c(std::max(p.x + 4, t.x), p.y);
    // From p.x = 100, a target at x = 150 is met at 150, but one at 102 is met at 104, because of
    // the minimum run to the right.
    const TPosition2D end(c.x, t.y);
    auto X = [&](double x) { return TruncateToInt(x * sx); };
    auto Y = [&](double y) { return TruncateToInt(y * sy); };
    if (whole) {
        canvas.MoveTo(X(p.x), Y(p.y));
        canvas.LineTo(X(c.x), Y(c.y));
    }
    // Needed when the horizontal part was skipped, as the canvas position is then still that of
    // earlier drawing.
    canvas.MoveTo(X(c.x), Y(c.y));
    canvas.LineTo(X(end.x), Y(end.y));
    if (!whole) return;
    // Puts the arrowhead's base on the side the line comes from: going down to y = 100 the base
    // lies at 96, going up to it at 104.
    const double d = c.y > end.y ? -4.0 : 4.0;
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = canvas.Pen.Color;
    DrawTriangle(canvas, X(end.x - 4), Y(end.y - d), X(end.x + 4), Y(end.y - d), X(end.x), Y(end.y));
}

// ---- selection feedback and small services of the view ----

void Tgantt::DrawSelection(const Tpertgra& plan, const TPertDrawMode& mode) const
{
    if (!mode.Canvas) return;
    const std::vector<int> indices = GetSelectedRowIndices();
    if (indices.empty()) return;
    TCanvas& canvas = *mode.Canvas;
    const double xe = TimeToX(GetChartLeft(), plan.GetCalendarLength());
    int found = 0;
    // Holds the last row drawn, which is the single selected row when found ends at 1.
    int only = -1;
    for (int index : indices) {
        if (index < 0) continue;
        const TGanttEdgeRow* row = rows.GetItem(index);
        if (!row) continue;
        ++found;
        only = index;
        double x = row->GetPosition().x, y = row->GetPosition().y;
        double x2 = xe, y2 = y + row->GetHeight();
        // Both corners become device units first, so the insets below are whole pixels at any
        // zoom.
        mode.LogicalToDevice(x, y);
        mode.LogicalToDevice(x2, y2);
        // In XOR mode, drawing the same frame a second time restores what was under it.
        canvas.Pen.Mode = pmXor;
        canvas.Pen.Style = psSolid;
        canvas.Pen.Width = 1;
        canvas.Pen.Color = clYellow;
        canvas.Brush.Style = bsClear;
        canvas.Rectangle(TruncateToInt(x + 1), TruncateToInt(y + 1), TruncateToInt(x2 - 1), TruncateToInt(y2));
    }
    // The current work's bar is marked only when exactly one row was framed, and while the pen is
    // still in XOR mode.
    if (found == 1 && currentWork) {
        const TGanttEdgeRow* row = rows.GetItem(only);
        currentWork->DrawBarSelection(plan, *row, 0, GetChartLeft(), mode);
    }
    // Without this, whatever is drawn next on the canvas would be XORed too.
    canvas.Pen.Mode = pmCopy;
}

TColor Tgantt::GetGridLineColor(const TPertDrawMode& mode) const { return chartFrame.GetLineColor(mode); }

void Tgantt::SetColumnsAlignment(int alignment)
{
    // The change is made on a copy and handed over through SetColumnList, not written into the
    // held list.
    TShowDataList list = columns.Get();
    for (TGanttShowData& column : list) column.Alignment = alignment;
    SetColumnList(std::move(list));
}

bool Tgantt::IsShowDataKindShown(int kind) const
{
    for (const TGanttShowData& column : columns.Get())
        if (column.GetKind() == kind) return column.Shown;
    // The first column of the kind decides; a kind that no column has counts as not shown.
    return false;
}

// Turns a row index as RowAtPoint gives it into the row to drop at, with before telling on which
// side. The band above the first row, -1, means before row 0.
TGanttEdgeRow* Tgantt::GetDropTargetRow(int target, bool& before) const
{
    if (target == -1) {
        before = true;
        return rows.GetItem(0);
    }
    const Tedge* work = GetRowWork(target);
    // Dropping on an expanded work with a sub-network goes directly below its row: for target 4
    // the result is row 5 with before true.
    if (work && work->GetSubNetwork() && work->GetExpanded() == 1) {
        before = true;
        return rows.GetItem(target + 1);
    }
    before = false;
    return rows.GetItem(target);
}
