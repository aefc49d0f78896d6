// Placing works once their nodes stand: the polyline from the start node down
// or up to the work's row, along it and back to the end node, and the stretch
// of the row the work itself runs on; and the refresh that re-derives rows,
// lays out the current view and rebuilds the time axis.
#include "plan/pertgra.h"

#include "calendar/chart_frame.h"
#include "calendar/project_calendar.h"
#include "core/number_format.h"
#include "file/plan_file.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "netview/logical_layout.h"
#include "plan/time_axis.h"
#include "platform/saturate.h"

#include <cmath>
#include <cstdint>

namespace {

TPoint DevicePoint(const TPosition2D& p, double scale)
{
    return TPoint{TruncateToInt(p.x * scale), TruncateToInt(p.y * scale)};
}

} // namespace

void Tedge::LayoutTimeScaled(const Tpertgra& plan, double scale, double top)
{
    LayoutTimeScaled(plan, *plan.GetTimeAxis(), plan.GetChartLeft(), scale, top);
}

void Tedge::LayoutTimeScaled(const Tpertgra& plan, const TNetTimeAxis& axis, double left, double scale, double top)
{
    const TPrjCalendar& calendar = axis.GetCalendar();
    const double start = GetStart();
    const double duration = GetDuration();
    const double calendarStart = calendar.ShiftOverRestDaysInclusive(start);
    const double calendarFinish = calendar.ShiftOverRestDays(start + duration);
    const double startNodeTime = calendar.ShiftOverRestDays(startNode_->GetTime());
    const double endNodeTime = calendar.ShiftOverRestDays(endNode_->GetTime());
    if (row_ < 0 || row_ > 10000) SetRow(0);

    const TPoint p0 = DevicePoint(startNode_->GetPosition(), scale);
    const TPoint p3 = DevicePoint(endNode_->GetPosition(), scale);
    const double y = row_ * plan.GetRowHeight() + top;
    SetLineStartY(y, scale);
    SetLineEndY(y, scale);
    const int rowY = TruncateToInt(y * scale);
    const TPoint p1 = row_ == startNode_->GetRow() ? p0 : TPoint{p0.x, rowY};
    const TPoint p2 = row_ == endNode_->GetRow() ? p3 : TPoint{p3.x, rowY};
    SetDrawnPoint(0, p0);
    SetDrawnPoint(1, p1);
    SetDrawnPoint(2, p2);
    SetDrawnPoint(3, p3);

    double startX, endX;
    if (IsDoubleEqual(duration, 0.0, 8)) {
        startX = endX = p1.x / scale;
    } else {
        // A work starting (finishing) at its node's time starts (finishes) at
        // the node itself, wherever a displacement pushed it; most works do,
        // and they need no search of the axis.
        startX = IsSameValue(calendarStart, startNodeTime, 8) ? startNode_->GetPosition().x
                                                              : axis.TimeToXAfter(left, calendarStart);
        endX = IsSameValue(calendarFinish, endNodeTime, 8) ? endNode_->GetPosition().x
                                                           : axis.TimeToXAfter(left, calendarFinish);
    }
    if (startX * scale < p0.x) startX = p0.x / scale;
    SetLineStartX(startX, scale);
    SetLineEndX(endX, scale);
}

void Tedge::LayoutLogical(const Tpertgra& plan, double scale)
{
    const TPoint p0 = DevicePoint(startNode_->GetPosition(), scale);
    const TPoint p3 = DevicePoint(endNode_->GetPosition(), scale);
    const double y = row_ * plan.GetRowHeight() + plan.GetChartTop();
    SetLineStartY(y, scale);
    SetLineEndY(y, scale);
    const int rowY = TruncateToInt(y * scale);
    const TPoint p1 = row_ == startNode_->GetRow() ? p0 : TPoint{p0.x, rowY};
    const TPoint p2 = row_ == endNode_->GetRow() ? p3 : TPoint{p3.x, rowY};
    SetDrawnPoint(0, p0);
    SetDrawnPoint(1, p1);
    SetDrawnPoint(2, p2);
    SetDrawnPoint(3, p3);
    SetLineStartX(p1.x / scale, scale);
    SetLineEndX(p2.x / scale, scale);
}

TPoint Tedge::GetLineMidPoint() const
{
    // Summed in 64 bits: the half of two ints is an int, their sum may not be.
    auto half = [](int a, int b) { return static_cast<int>((std::int64_t{a} + b) / 2); };
    return TPoint{half(drawn_[1].x, drawn_[2].x), half(drawn_[1].y, drawn_[2].y)};
}

// ---- plan ----

void Tpertgra::PlaceWorks(double scale)
{
    // One axis, chart top and left edge for the whole pass; each node's
    // position is what Tvertex::UpdatePosition gives.
    const auto axis = GetTimeAxis();
    const double left = GetChartLeft();
    const double top = GetChartTop();
    const double rowHeight = GetRowHeight();
    for (const auto& v : nodes) {
        if (v->GetRow() < 0) v->SetRow(0);
        const double x = axis->TimeToX(left, axis->ShiftOverRestDays(v->GetTime())) + v->GetXOffset();
        v->SetPosition(TPosition2D(x, top + rowHeight * v->GetRow()));
    }
    bool dummy = false, auxiliary = false, suspended = false;
    for (const auto& v : nodes) {
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
            w->LayoutTimeScaled(*this, *axis, left, scale, top);
            dummy = dummy || w->IsDummy();
            auxiliary = auxiliary || w->IsAuxiliary();
            suspended = suspended || w->IsSuspended();
        }
    }
    SetLegendShowsDummy(dummy);
    SetLegendShowsAuxiliary(auxiliary);
    SetLegendShowsSuspended(suspended);
}

void Tpertgra::SetLegendShowsDummy(bool on)
{
    if (grid) grid->GetExplain()->Tuli.ShowDummy = on ? 1 : 0;
}

void Tpertgra::SetLegendShowsAuxiliary(bool on)
{
    if (grid) grid->GetExplain()->Tuli.ShowAuxiliary = on ? 1 : 0;
}

void Tpertgra::SetLegendShowsSuspended(bool on)
{
    if (grid) grid->GetExplain()->Tuli.ShowSuspended = on ? 1 : 0;
}

void Tpertgra::UpdateNodeRows()
{
    const std::vector<Tvertex*> list = orderedNodes;
    for (Tvertex* v : list) v->UpdateRow();
}

// The Gantt rows follow every refresh, whatever the view, so that a switch to
// the Gantt chart finds them current: in the Gantt chart at once, with its
// header cells, elsewhere when they are next asked for.
void Tpertgra::RebuildGanttRowsAndHeader(int kind)
{
    if (kind != 0 || ganttRowsDeferred_) {
        ganttRowsStale_ = true;
        return;
    }
    ganttRowsStale_ = false;
    RebuildGanttRows();
    TPertHeader(this).BuildGanttHeaderCells();
}

void Tpertgra::EnsureGanttRows() const
{
    if (!ganttRowsStale_) return;
    // Cleared first: the rebuild reaches the chart through GetGantt() itself.
    ganttRowsStale_ = false;
    // The rows are a cache. Only a refresh, which needs a plan that is not
    // const, makes them stale, so the plan here is never a const object.
    const_cast<Tpertgra*>(this)->RebuildGanttRows();
}

void Tpertgra::Refresh(const TPertDrawMode& mode)
{
    UpdateNodeRows();
    const int kind = GetViewKind();
    LinkParentWork(nullptr);
    RebuildGanttRowsAndHeader(kind);
    if (kind == 2) Tlogicpert(10).Arrange(*this, 1.0);
    if (kind == 1) {
        ArrangeRows();
        PlaceWorks(mode.GetScaleX());
    }
    UpdateTimeAxis();
}

void Tpertgra::RefreshKeepingRows()
{
    const int kind = GetViewKind();
    LinkParentWork(nullptr);
    RebuildGanttRowsAndHeader(kind);
    if (kind == 2) Tlogicpert(10).Arrange(*this, 1.0);
    if (kind == 1) PlaceWorks(1.0);
    UpdateTimeAxis();
}

void Tpertgra::ArrangeAndPlaceWorks()
{
    ArrangeRows();
    PlaceWorks(1.0);
    UpdateTimeAxis();
}

void Tpertgra::CompactOrderNumbers()
{
    std::int32_t number = 1;
    for (Tedge* w : GetWorksInOrder()) w->SetWorkNumber(number++);
}
