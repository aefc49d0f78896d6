// Placing works once their nodes stand: the polyline from the start node down
// or up to the work's row, along it and back to the end node, and the stretch
// of the row the work itself runs on; and the refresh that re-derives rows,
// lays out the current view and rebuilds the time axis.
#include "plan/pertgra.h"

#include "calendar/chart_frame.h"
#include "calendar/project_calendar.h"
#include "core/number_format.h"
#include "core/prefetch.h"
#include "file/plan_file.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "netview/logical_layout.h"
#include "plan/time_axis.h"
#include "platform/saturate.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

TPoint DevicePoint(const TPosition2D& p, double scale)
{
    return TPoint{TruncateToInt(p.x * scale), TruncateToInt(p.y * scale)};
}

// What placing a work reads from the time axis, asked of the axis each time.
class TAxisReads {
public:
    TAxisReads(const TNetTimeAxis& axis, double left) : axis_(axis), left_(left) {}
    double NodeTime(double time) { return axis_.ShiftOverRestDays(time); }
    double StartTime(double start) { return axis_.GetCalendar().ShiftOverRestDaysInclusive(start); }
    double FinishTime(double finish) { return axis_.ShiftOverRestDays(finish); }
    double StartX(double start) { return axis_.TimeToXAfter(left_, StartTime(start)); }
    double FinishX(double finish) { return axis_.TimeToXAfter(left_, FinishTime(finish)); }

private:
    const TNetTimeAxis& axis_;
    double left_;
};

// The same reads for a pass over a whole plan, each kept by the exact time it
// was asked for: the nodes share a few hundred times, and most works start and
// finish at those, so a time is shifted over the rest days and searched on the
// axis once instead of at every node and work end. Direct-mapped tables keyed
// by the time's bits: a time that finds its slot taken by another is worked
// out anew, so every answer is the axis's own.
class TAxisMemo {
public:
    TAxisMemo(const TNetTimeAxis& axis, double left, std::size_t nodeCount)
        : plain_(axis, left), axis_(axis), left_(left)
    {
        // A slot for every node up to a table that stays in the fast caches.
        int bits = 6;
        while (bits < 12 && (std::size_t{1} << bits) < nodeCount) ++bits;
        shift_ = 64 - bits;
        for (auto* table : {&nodes_, &starts_, &finishes_}) table->assign(std::size_t{1} << bits, TSlot{});
    }
    // The node's time shifted over the rest days, and its x with the records before it.
    double NodeTime(double time) { return Node(time).time; }
    double NodeX(double time) { return Node(time).x; }
    double StartTime(double start) { return Start(start).time; }
    double FinishTime(double finish) { return Finish(finish).time; }
    double StartX(double start) { return XAfter(Start(start)); }
    double FinishX(double finish) { return XAfter(Finish(finish)); }

private:
    struct TSlot {
        std::uint64_t key = 0;
        double time = 0.0;
        double x = 0.0;
        bool filled = false;
        bool hasX = false;
    };

    TSlot& Find(std::vector<TSlot>& table, double t, bool& found) const
    {
        const auto key = std::bit_cast<std::uint64_t>(t);
        TSlot& slot = table[(key * 0x9E3779B97F4A7C15ULL) >> shift_];
        found = slot.filled && slot.key == key;
        if (!found) slot = TSlot{key, 0.0, 0.0, true, false};
        return slot;
    }
    const TSlot& Node(double t)
    {
        bool found;
        TSlot& slot = Find(nodes_, t, found);
        if (!found) {
            slot.time = plain_.NodeTime(t);
            slot.x = axis_.TimeToX(left_, slot.time);
            slot.hasX = true;
        }
        return slot;
    }
    TSlot& Start(double t)
    {
        bool found;
        TSlot& slot = Find(starts_, t, found);
        if (!found) slot.time = plain_.StartTime(t);
        return slot;
    }
    TSlot& Finish(double t)
    {
        bool found;
        TSlot& slot = Find(finishes_, t, found);
        if (!found) slot.time = plain_.FinishTime(t);
        return slot;
    }
    double XAfter(TSlot& slot)
    {
        if (!slot.hasX) {
            slot.x = axis_.TimeToXAfter(left_, slot.time);
            slot.hasX = true;
        }
        return slot.x;
    }

    TAxisReads plain_;
    const TNetTimeAxis& axis_;
    double left_;
    int shift_ = 58;
    std::vector<TSlot> nodes_, starts_, finishes_;
};

// The polyline from the start node to the work's row, along it and to the end
// node, and the stretch of the row the work runs on, from the nodes' positions.
template <typename Reads>
void PlaceOnTimeAxis(Tedge& w, Reads& reads, double rowHeight, double scale, double top)
{
    const Tvertex* from = w.GetStartNode();
    const Tvertex* to = w.GetEndNode();
    if (w.GetRow() < 0 || w.GetRow() > 10000) w.SetRow(0);
    const auto row = static_cast<std::int32_t>(w.GetRow());

    const TPoint p0 = DevicePoint(from->GetPosition(), scale);
    const TPoint p3 = DevicePoint(to->GetPosition(), scale);
    const double y = row * rowHeight + top;
    w.SetLineStartY(y, scale);
    w.SetLineEndY(y, scale);
    const int rowY = TruncateToInt(y * scale);
    const TPoint p1 = row == from->GetRow() ? p0 : TPoint{p0.x, rowY};
    const TPoint p2 = row == to->GetRow() ? p3 : TPoint{p3.x, rowY};
    w.SetDrawnPoint(0, p0);
    w.SetDrawnPoint(1, p1);
    w.SetDrawnPoint(2, p2);
    w.SetDrawnPoint(3, p3);

    const double duration = w.GetDuration();
    double startX, endX;
    if (IsDoubleEqual(duration, 0.0, 8)) {
        startX = endX = p1.x / scale;
    } else {
        // A work starting (finishing) at its node's time starts (finishes) at
        // the node itself, wherever a displacement pushed it; most works do,
        // and they need no search of the axis.
        const double start = w.GetStart();
        const double finish = start + duration;
        startX = IsSameValue(reads.StartTime(start), reads.NodeTime(from->GetTime()), 8) ? from->GetPosition().x
                                                                                         : reads.StartX(start);
        endX = IsSameValue(reads.FinishTime(finish), reads.NodeTime(to->GetTime()), 8) ? to->GetPosition().x
                                                                                       : reads.FinishX(finish);
    }
    if (startX * scale < p0.x) startX = p0.x / scale;
    w.SetLineStartX(startX, scale);
    w.SetLineEndX(endX, scale);
}

} // namespace

void Tedge::LayoutTimeScaled(const Tpertgra& plan, double scale, double top)
{
    LayoutTimeScaled(plan, *plan.GetTimeAxis(), plan.GetChartLeft(), scale, top);
}

void Tedge::LayoutTimeScaled(const Tpertgra& plan, const TNetTimeAxis& axis, double left, double scale, double top)
{
    TAxisReads reads(axis, left);
    PlaceOnTimeAxis(*this, reads, plan.GetRowHeight(), scale, top);
}

void Tedge::LayoutLogical(const Tpertgra& plan, double scale)
{
    LayoutLogical(startNode_->GetPosition(), startNode_->GetRow(), endNode_->GetPosition(), endNode_->GetRow(),
                  plan.GetRowHeight(), plan.GetChartTop(), scale);
}

void Tedge::LayoutLogical(const TPosition2D& start, std::int32_t startRow, const TPosition2D& end, std::int32_t endRow,
                          double rowHeight, double top, double scale)
{
    const TPoint p0 = DevicePoint(start, scale);
    const TPoint p3 = DevicePoint(end, scale);
    const double y = row_ * rowHeight + top;
    SetLineStartY(y, scale);
    SetLineEndY(y, scale);
    const int rowY = TruncateToInt(y * scale);
    const TPoint p1 = row_ == startRow ? p0 : TPoint{p0.x, rowY};
    const TPoint p2 = row_ == endRow ? p3 : TPoint{p3.x, rowY};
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

namespace {

// Every work of the plan, in an order of its own. The works leaving a node
// form a chain whose next link is known only once the link before it has come
// from memory; in a big plan each link is a wait. Following many chains at
// once, one link of each in turn, with every next link asked for ahead, lets
// those waits overlap.
void CollectWorks(const std::vector<std::unique_ptr<Tvertex>>& nodes, std::vector<Tedge*>& works)
{
    constexpr std::size_t Lanes = 32, NodesAhead = 48;
    const std::size_t n = nodes.size();
    std::size_t next = 0;
    auto nextChain = [&]() -> Tedge* {
        while (next < n) {
            if (next + 2 * NodesAhead < n) Prefetch(nodes[next + 2 * NodesAhead].get());
            if (next + NodesAhead < n) Prefetch(nodes[next + NodesAhead]->GetFirstWork());
            if (Tedge* w = nodes[next++]->GetFirstWork()) return w;
        }
        return nullptr;
    };
    Tedge* lanes[Lanes] = {};
    for (bool busy = true; busy;) {
        busy = false;
        for (Tedge*& w : lanes) {
            if (!w) w = nextChain();
            if (!w) continue;
            busy = true;
            works.push_back(w);
            w = w->GetNextWork();
            Prefetch(w);
        }
    }
}

// What placing a work reads beyond its own first line: the rest of the work
// (it writes its drawn points and line), its data's times and kind, and its
// two nodes.
void PrefetchPlacement(const Tedge* w)
{
    PrefetchObject(w->GetStartNode());
    PrefetchObject(w->GetEndNode());
    const Tworkdata* data = w->GetWorkdata();
    Prefetch(&data->start);
    Prefetch(&data->type);
}

} // namespace

void Tpertgra::PlaceWorks(double scale)
{
    // One axis, chart top and left edge for the whole pass; each node's
    // position is what Tvertex::UpdatePosition gives.
    const auto axis = GetTimeAxis();
    const double left = GetChartLeft();
    const double top = GetChartTop();
    const double rowHeight = GetRowHeight();
    TAxisMemo reads(*axis, left, nodes.size());
    for (const auto& v : nodes) {
        if (v->GetRow() < 0) v->SetRow(0);
        const double x = reads.NodeX(v->GetTime()) + v->GetXOffset();
        v->SetPosition(TPosition2D(x, top + rowHeight * v->GetRow()));
    }
    // Each work is placed from its own fields and its nodes' alone, so the
    // order does not matter; what it reads is asked for a few works ahead.
    std::vector<Tedge*> works;
    works.reserve(2 * nodes.size());
    CollectWorks(nodes, works);
    constexpr std::size_t WorksAhead = 16, DataAhead = 8;
    bool dummy = false, auxiliary = false, suspended = false;
    for (std::size_t i = 0; i < works.size(); ++i) {
        if (i + WorksAhead < works.size()) PrefetchObject(works[i + WorksAhead]);
        if (i + DataAhead < works.size()) PrefetchPlacement(works[i + DataAhead]);
        Tedge* w = works[i];
        PlaceOnTimeAxis(*w, reads, rowHeight, scale, top);
        dummy = dummy || w->IsDummy();
        auxiliary = auxiliary || w->IsAuxiliary();
        suspended = suspended || w->IsSuspended();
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

namespace {

// A node whose row comes from the works leaving it (see Tvertex::UpdateRow):
// their kinds and latest starts are read, the first of them one after another.
bool TakesRowFromLeavingWorks(const Tvertex& v)
{
    return !v.IsSegmentJoint() && v.GetInDegree() != 1 && v.GetOutDegree() != 0 &&
           (v.GetInDegree() == 0 || v.GetOutDegree() == 1);
}

} // namespace

void Tpertgra::UpdateNodeRows()
{
    // A node takes its row from the works entering it, or else from those
    // leaving it: each node, its list, each work and its data is an object of
    // its own, so each is asked for a few nodes before it is read. A node's
    // row changes nothing of the order, which is read in place.
    const std::vector<Tvertex*>& list = orderedNodes;
    const std::size_t n = list.size();
    constexpr std::size_t NodesAhead = 16, ListsAhead = 12, WorksAhead = 8, DataAhead = 4;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + NodesAhead < n) PrefetchObject(list[i + NodesAhead]);
        if (i + ListsAhead < n) Prefetch(list[i + ListsAhead]->IncomingWorks().data());
        if (i + WorksAhead < n) {
            const Tvertex* v = list[i + WorksAhead];
            for (const Tedge* w : v->IncomingWorks()) PrefetchObject(w);
            if (TakesRowFromLeavingWorks(*v)) PrefetchObject(v->GetFirstWork());
        }
        if (i + DataAhead < n) {
            const Tvertex* v = list[i + DataAhead];
            for (const Tedge* w : v->IncomingWorks()) Prefetch(w->GetWorkdata());
            if (TakesRowFromLeavingWorks(*v))
                if (const Tedge* w = v->GetFirstWork()) {
                    Prefetch(&w->GetWorkdata()->type);
                    PrefetchObject(w->GetNextWork());
                }
        }
        list[i]->UpdateRow();
    }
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
