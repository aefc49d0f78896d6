// Rows and spacing of the time-scaled network: the spacing pass that pushes
// close nodes apart and records the space it inserts into the time axis, and
// the row rules of a work's start and end node.
#include "plan/pertgra.h"

#include "calendar/project_calendar.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "plan/time_axis.h"

#include <algorithm>
#include <cmath>

std::vector<Tvertex*> Tpertgra::GetNodesByNumber() const
{
    std::vector<Tvertex*> list = orderedNodes;
    std::stable_sort(list.begin(), list.end(), VertexNumberLess);
    return list;
}

void Tpertgra::ArrangeRows()
{
    const std::vector<Tvertex*> list = GetNodesByNumber();
    ClearDisplacements();
    if (!SpreadNodesByTimeTable(list)) SpreadNodes(list);
}

void Tpertgra::SpreadNodes(std::vector<Tvertex*> list)
{
    if (list.size() < 2) return;
    // Every pair is visited once, the earlier node of the list as reference.
    const std::vector<Tvertex*> later(list.begin() + 1, list.end());
    ClearNodeDisplacements(later);
    for (std::size_t i = 0; i + 1 < list.size(); ++i)
        list[i]->SeparateNodesInList(std::vector<Tvertex*>(list.begin() + static_cast<std::ptrdiff_t>(i) + 1, list.end()),
                                     this);
}

bool Tpertgra::UpdateNodeRowsOfWork(Tedge* work)
{
    if (!work) return false;
    const int start = work->UpdateStartNodeRow();
    const int end = work->UpdateEndNodeRow();
    return start == 1 || end == 1;
}

void CopyOrdinaryWorks(const std::vector<Tedge*>& works, std::vector<Tedge*>& out)
{
    for (Tedge* w : works)
        if (w && w->IsOrdinaryWork()) out.push_back(w);
}

bool Tedge::StartNodeFollowsRow(std::int32_t row, const Tpertgra& plan) const
{
    const Tvertex* s = startNode_;
    if (IsLaterSegment()) return true;
    if (s->GetInDegree() == 0 && s->GetOutDegree() == 1) return true;
    if (s->GetInDegree() == 1) return false;
    if (s->GetRow() != row_) return false;
    if (s->GetInDegree() == 0) return true;
    return !s->HasNearNodeCoveringRow(row, plan.GetNodesByNumber(), plan);
}

bool Tedge::EndNodeFollowsRow(std::int32_t row, const Tpertgra&) const
{
    const Tvertex* e = endNode_;
    if (e->IsSegmentJoint()) return false;
    if (e->GetOutDegree() == 0 && e->GetLatestFinishingIncomingWork() == this) return true;
    if (e->GetInDegree() == 1) return true;
    if (e->GetRow() != row_) return false;
    double smallest, largest;
    e->GetLeavingRowRange(smallest, largest);
    return static_cast<std::int32_t>(smallest) <= row && row <= static_cast<std::int32_t>(largest);
}

int Tedge::UpdateStartNodeRow()
{
    if (!IsOrdinaryWork()) return 0;
    Tvertex* s = startNode_;
    if (IsLaterSegment()) {
        const bool changed = s->GetRow() != row_;
        s->SetRow(row_);
        return changed ? 1 : 0;
    }
    if (s->TakeRowFromSegment()) return 1;
    if (s->GetOutDegree() == 1) s->SetRow(row_);
    std::vector<Tedge*> least;
    s->GetWorksWithMinLatestStart(least);
    std::vector<Tedge*> candidates;
    CopyOrdinaryWorks(least, candidates);
    for (const Tedge* w : candidates)
        if (static_cast<std::int32_t>(w->GetRow()) == s->GetRow()) return 0;
    if (candidates.empty()) return 0;
    s->SetRow(static_cast<std::int32_t>(candidates.front()->GetRow()));
    return 1;
}

int Tedge::UpdateEndNodeRow()
{
    if (!IsOrdinaryWork()) return 0;
    Tvertex* e = endNode_;
    if (e->TakeRowFromSegment()) return 1;
    if (e->GetOutDegree() != 0 || e->GetFirstWork()) return 0;
    if (!IsCritical() && e->IsCritical()) return 0;
    e->SetRow(row_);
    return 1;
}

// ---- the full spacing pass over a table of node times ----
//
// The pass visits every pair (earlier, later) of the number order. When the
// number order is also the order of node times, a reference node can only
// push later nodes that stand within the node spacing to its right or share
// its time: the x of the nodes after it grows with their time and never
// shrinks while the pass runs (offsets and record widths only grow). So each
// reference scans forward only while that can still be the case, and the x of
// a time comes from running sums of the record widths per distinct node time.
// The results are those of the pair-by-pair loop, which SpreadNodes keeps and
// which serves whenever the order does not allow the table.

namespace {

// Running sums over the distinct node times (Fenwick tree).
class TWidthSums {
public:
    explicit TWidthSums(std::size_t n) : tree_(n + 1, 0.0) {}
    void Add(std::size_t i, double delta)
    {
        for (++i; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
    }
    // Sum of entries 0..end-1.
    double Before(std::size_t end) const
    {
        double s = 0.0;
        for (std::size_t i = end; i > 0; i -= i & (~i + 1)) s += tree_[i];
        return s;
    }

private:
    std::vector<double> tree_;
};

struct TNodeFacts {
    Tvertex* node = nullptr;
    std::size_t group = 0;
    bool drawn = false;
    Tvertex::RowRanges rows;
};

} // namespace

bool Tpertgra::SpreadNodesByTimeTable(const std::vector<Tvertex*>& list)
{
    if (list.size() < 2 || !displacements.empty()) return list.size() < 2;
    // The table needs times in list order, and distinct times that no
    // comparison to 8 decimals confuses.
    for (std::size_t i = 1; i < list.size(); ++i) {
        const double a = list[i - 1]->GetTime();
        const double b = list[i]->GetTime();
        if (b < a || (b != a && b - a < 1e-8)) return false;
    }
    const auto axis = GetTimeAxis();
    const bool countRecords = GetViewKind() != 0;
    const double left = GetChartLeft();
    const double spacing = metrics.nodeSpacing;
    const double side = metrics.workNodeOffset;
    // Tvertex::IsTooClose on the rows read once.
    auto tooClose = [&](const TNodeFacts& a, double xa, const TNodeFacts& b, double xb) {
        return !(std::fabs(xb - xa) > spacing) && Tvertex::RowRangesMeet(a.rows, b.rows, xa, xb, side);
    };

    // Distinct times, their calendar times, and for each the first distinct
    // time of equal calendar time (records strictly before a time count).
    std::vector<double> times;
    std::vector<TNodeFacts> facts(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (times.empty() || times.back() != list[i]->GetTime()) times.push_back(list[i]->GetTime());
        facts[i] = {list[i], times.size() - 1, list[i]->IsDrawn(), list[i]->GetRowRangesRecord()};
    }
    std::vector<double> calendarTimes(times.size());
    std::vector<std::size_t> firstEqual(times.size());
    for (std::size_t g = 0; g < times.size(); ++g) {
        calendarTimes[g] = axis->ShiftOverRestDays(times[g]);
        firstEqual[g] = g > 0 && calendarTimes[g - 1] == calendarTimes[g] ? firstEqual[g - 1] : g;
    }
    std::vector<Tdisplace*> records(times.size(), nullptr);
    TWidthSums sums(times.size());
    auto timeX = [&](std::size_t g) {
        const double x = left + axis->GetScale().TimeToX(calendarTimes[g]);
        return countRecords ? x + sums.Before(firstEqual[g]) : x;
    };
    // The plan's SetNodeDisplacement, with the record found by its time's index.
    auto setOffset = [&](const TNodeFacts& f, double offset) {
        f.node->SetXOffset(offset);
        Tdisplace*& d = records[f.group];
        if (d) {
            const double width = std::max(d->width, offset);
            sums.Add(f.group, width - d->width);
            d->width = width;
            d->smallestOffset = std::min(d->smallestOffset, offset);
        } else if (offset > 0) {
            displacements.push_back(std::make_unique<Tdisplace>(Tdisplace{f.node->GetTime(), offset, offset}));
            d = displacements.back().get();
            sums.Add(f.group, offset);
        }
    };

    for (std::size_t i = 1; i < list.size(); ++i) list[i]->SetXOffset(0.0);
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        const TNodeFacts& a = facts[i];
        if (!a.drawn) continue;
        const double x = timeX(a.group);
        const double xa = x + a.node->GetXOffset();
        for (std::size_t j = i + 1; j < list.size(); ++j) {
            const TNodeFacts& b = facts[j];
            const bool sameTime = b.group == a.group;
            if (!sameTime && timeX(b.group) > xa + spacing + 1e-6) break;
            if (!b.drawn) continue;
            if (sameTime) {
                if (a.node->HasWorkTo(b.node)) setOffset(b, std::max(a.node->GetXOffset(), b.node->GetXOffset()));
                const double xb = x + b.node->GetXOffset();
                if (tooClose(a, xa, b, xb)) setOffset(b, a.node->GetXOffset() + spacing);
            } else {
                const double xb = timeX(b.group) + b.node->GetXOffset();
                if (tooClose(a, xa, b, xb))
                    setOffset(b, (spacing - (xb - xa)) + b.node->GetXOffset());
            }
        }
    }
    return true;
}
