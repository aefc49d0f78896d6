// Hit tests of the Gantt view: the row, cell, expand box and bar under a point
// and the rows of a rubber band, in chart units. The row under a point is found
// through the rows' running bottoms, not by walking the rows.
#include "gantt/gantt.h"

#include "core/text_layout.h"
#include "file/plan_file.h"
#include "model/cell_prefix.h"
#include "model/edge.h"
#include "plan/pertgra.h"

#include <algorithm>

namespace {

// The band above the first row where a drop goes before it; a constant, not the title gap.
constexpr double kAboveFirstRowBand = 20.0;
constexpr double kSmallestBar = 4.0;

// The bar hit tests measure one bar-text line on a canvas kept for the thread:
// a canvas made for each test (the mouse moves one over the chart) costs more
// than the test. The measure sets the row's font and puts the canvas's own
// back, and the canvas keeps no other state between measures, so it answers as
// a fresh one does. Never destroyed: Qt's fonts must not be let go after the
// application.
TCanvas* HitTestCanvas()
{
    thread_local TCanvas* const canvas = CreateScreenCanvas().release();
    return canvas;
}

} // namespace

double TListGanttEdgeRow::GetCalendarLength(const Tpertgra& plan) const
{
    if (lengthPlan_ != &plan) {
        calendarLength_ = plan.GetCalendarLength();
        lengthPlan_ = &plan;
    }
    return calendarLength_;
}

double Tgantt::GetAxisEndX(const Tpertgra& plan) const { return TimeToX(GetChartLeft(), rows.GetCalendarLength(plan)); }

int Tgantt::RowAtPoint(const Tpertgra& plan, const TPosition2D& p) const
{
    if (rows.GetCount() == 0) return -3;
    const TPosition2D o = rows.GetItem(0)->GetPosition();
    if (p.x < o.x) return -3;
    if (p.x > GetAxisEndX(plan)) return -3;
    const double d = o.y - p.y;
    if (0 < d && d < kAboveFirstRowBand) return -1;
    if (p.y < o.y) return -2;
    const int found = rows.FindRowAtY(p.y);
    if (found >= 0 && p.x >= rows.GetItem(found)->GetPosition().x) return found;
    // Rows that do not share the table's x: the plain walk decides.
    for (int i = 0; i < rows.GetCount(); ++i) {
        int cell = -1;
        if (rows.GetItem(i)->HitCell(cell, p)) return i;
    }
    return -3;
}

Tedge* Tgantt::GetWorkAt(const Tpertgra& plan, const TPosition2D& point) const
{
    return GetRowWork(RowAtPoint(plan, point));
}

TGanttCell* Tgantt::GetCellAt(int& rowIndex, int kind, const Tpertgra& plan, const TPosition2D& point) const
{
    rowIndex = RowAtPoint(plan, point);
    if (rowIndex < 0) return nullptr;
    const TShowDataList& list = columns.Get();
    for (std::size_t c = 0; c < list.size(); ++c)
        if (list[c].Shown && list[c].GetKind() == kind) return rows.GetItem(rowIndex)->GetCell(static_cast<int>(c));
    return nullptr;
}

int Tgantt::HitCellRow(const Tpertgra& plan, int kind, const TPosition2D& point) const
{
    int row = -1;
    const TGanttCell* cell = GetCellAt(row, kind, plan, point);
    return cell && cell->ContainsPoint(point) ? row : -1;
}

Tedge* Tgantt::GetExpandBoxWorkAt(int kind, const Tpertgra& plan, const TPosition2D& point,
                                  const TPertDrawMode& drawMode) const
{
    int row = -1;
    const TGanttCell* cell = GetCellAt(row, kind, plan, point);
    if (!cell) return nullptr;
    return cell->Prefix.HitTestButton(drawMode, point) ? GetRowWork(row) : nullptr;
}

Tedge* Tgantt::FindBarAtX(const Tpertgra& plan, double x, int rowIndex) const
{
    const TGanttEdgeRow* row = rows.GetItem(rowIndex);
    if (rowIndex < 0 || !row) return nullptr;
    const double left = GetChartLeft();
    for (Tedge* w = row->GetWork(); w; w = w->GetNextSegment()) {
        double x1 = 0.0, x2 = 0.0;
        w->GetBarXRange(plan, *row, left, x1, x2);
        const double m = (x1 + x2) * 0.5;
        const double wd = std::max(x2 - x1, kSmallestBar);
        if (m - wd * 0.5 <= x && x <= m + wd * 0.5) return w;
    }
    return nullptr;
}

Tedge* Tgantt::FindBarInRow(const TPertDrawMode& drawMode, const Tpertgra& plan, const TPosition2D& p,
                            int rowIndex) const
{
    const TGanttEdgeRow* row = rows.GetItem(rowIndex);
    if (rowIndex < 0 || !row) return nullptr;
    const double left = GetChartLeft();
    for (Tedge* w = row->GetWork(); w; w = w->GetNextSegment()) {
        TPosition2D p1, p2;
        w->GetBarRect(plan, *row, left, row->GetSegmentSign(w), drawMode, p1, p2);
        const TPosition2D c = (p1 + p2) * 0.5;
        const double wd = std::max(p2.x - p1.x, kSmallestBar);
        const double ht = std::max(p2.y - p1.y, kSmallestBar);
        if (c.x - wd * 0.5 <= p.x && p.x <= c.x + wd * 0.5 && c.y - ht * 0.5 <= p.y && p.y <= c.y + ht * 0.5) return w;
    }
    return nullptr;
}

Tedge* Tgantt::HitTestBar(const Tpertgra& plan, const TPosition2D& point, int& rowIndex) const
{
    const int r = RowAtPoint(plan, point);
    Tedge* w = nullptr;
    if (r >= 0) {
        TPertDrawMode drawMode;
        drawMode.Canvas = HitTestCanvas();
        w = FindBarInRow(drawMode, plan, point, r);
    }
    rowIndex = r;
    return w;
}

std::vector<int> Tgantt::GetRowsInRect(const Tpertgra& plan, const TPosition2D& a, const TPosition2D& b) const
{
    std::vector<int> result;
    double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    double top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    if (rows.GetCount() == 0) return result;
    const TGanttEdgeRow& first = *rows.GetItem(0);
    const TGanttEdgeRow& last = *rows.GetItem(rows.GetCount() - 1);
    if (right < first.GetPosition().x) return result;
    left = std::max(left, first.GetPosition().x);
    top = std::max(top, first.GetPosition().y);
    bottom = std::min(bottom, last.GetPosition().y + last.GetHeight());
    right = std::min(right, GetAxisEndX(plan));
    const int r1 = RowAtPoint(plan, {left, top});
    const int r2 = RowAtPoint(plan, {right, bottom});
    if (r1 < 0 || r2 < 0) return result;
    for (int i = r1; i <= r2; ++i) result.push_back(i);
    return result;
}

Tpertgra* Tgantt::GetRowPlanAt(Tpertgra* plan, const TPosition2D& point) const
{
    return GetRowPlan(plan, RowAtPoint(*plan, point));
}

// ---- the wrapper's bar look-ups ----

Tedge* TPertHeader::FindBarAtX(double x, int rowIndex) const
{
    if (!plan_) return nullptr;
    return plan_->GetGantt()->FindBarAtX(*plan_, x, rowIndex);
}

Tedge* TPertHeader::HitTestGantt(const TPosition2D& point, int& rowIndex) const
{
    if (!plan_) return nullptr;
    return plan_->GetGantt()->HitTestBar(*plan_, point, rowIndex);
}
