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
#include <set>
#include <unordered_map>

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
    SpreadNodes(list);
}

void Tpertgra::SpreadNodes(std::vector<Tvertex*> list)
{
    if (list.size() < 2) return;
    const std::vector<Tvertex*> later(list.begin() + 1, list.end());
    ClearNodeDisplacements(later);
    if (!SpreadNodesByTimeTable(list) && !SpreadNodesAcrossTimeOrder(list)) SpreadNodesPairByPair(list);
}

void Tpertgra::SpreadNodesPairByPair(const std::vector<Tvertex*>& list)
{
    if (list.size() < 2) return;
    // Every pair is visited once, the earlier node of the list as reference.
    const std::vector<Tvertex*> later(list.begin() + 1, list.end());
    ClearNodeDisplacements(later);
    for (std::size_t i = 0; i + 1 < list.size(); ++i)
        list[i]->SeparateNodesInList(
            std::vector<Tvertex*>(list.begin() + static_cast<std::ptrdiff_t>(i) + 1, list.end()), this);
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
// Among the nodes of one time, whose number grows with the plan, the pairs
// are read from flat arrays: a node's works are looked at once to find which
// nodes of its time they end in, and the rows it spans decide most pairs
// without the full comparison. A reference moves every close node of its time
// to one offset, so its time's record changes at the first of them only.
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

// The displacement records of a spread's distinct node times: each time's
// calendar time, the record standing at it, and the widths that count before
// it. Records strictly before a time count, so times of equal calendar time
// share what lies before the first of them.
class TTimeRecords {
public:
    using TRecords = std::vector<std::unique_ptr<Tdisplace>>;

    // Reads the records standing before the pass (a spread of part of the
    // plan keeps those of the other times): one at a time of the list is the
    // record that time's offsets widen, the others only move the times after
    // them. False for a record near a time without being at it, a second one
    // at a time, or a negative width (x would no longer grow with time): the
    // pair by pair loop is left those.
    bool Read(const std::vector<double>& times, const TNetTimeAxis& axis, const TRecords& displacements)
    {
        const std::size_t n = times.size();
        calendarTimes_.assign(n, 0.0);
        firstEqual_.assign(n, 0);
        for (std::size_t g = 0; g < n; ++g) {
            calendarTimes_[g] = axis.ShiftOverRestDays(times[g]);
            firstEqual_[g] = g > 0 && calendarTimes_[g - 1] == calendarTimes_[g] ? firstEqual_[g - 1] : g;
        }
        records_.assign(n, nullptr);
        sums_ = TWidthSums(n);
        std::vector<std::pair<double, double>> others; // calendar time, width
        for (const auto& d : displacements) {
            if (!(d->width >= 0.0) || std::isnan(d->time)) return false;
            const auto near = std::lower_bound(times.begin(), times.end(), d->time - 1e-6);
            if (near != times.end() && *near <= d->time + 1e-6) {
                const auto g = static_cast<std::size_t>(near - times.begin());
                if (*near != d->time || records_[g] || (g + 1 < n && times[g + 1] <= d->time + 1e-6)) return false;
                records_[g] = d.get();
            } else {
                others.emplace_back(axis.ShiftOverRestDays(d->time), d->width);
            }
        }
        for (std::size_t g = 0; g < n; ++g)
            if (records_[g]) sums_.Add(g, records_[g]->width);
        std::stable_sort(others.begin(), others.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // Per time, the widths of the other records strictly before its calendar time.
        othersBefore_.assign(n, 0.0);
        std::size_t k = 0;
        double sum = 0.0;
        for (std::size_t g = 0; g < n; ++g) {
            for (; k < others.size() && others[k].first < calendarTimes_[g]; ++k) sum += others[k].second;
            othersBefore_[g] = sum;
        }
        return true;
    }

    // The x of time g, with the widths of the records before it when they count.
    double TimeX(std::size_t g, double left, const TNetTimeAxis& axis, bool countRecords) const
    {
        const double x = left + axis.GetScale().TimeToX(calendarTimes_[g]);
        return countRecords ? x + (sums_.Before(firstEqual_[g]) + othersBefore_[g]) : x;
    }

    // The record of time g takes in an offset set on a node of that time, as
    // the plan's SetNodeDisplacement does; a new record goes to the plan's list.
    void Take(std::size_t g, double time, double offset, TRecords& displacements)
    {
        Tdisplace*& d = records_[g];
        if (d) {
            const double width = std::max(d->width, offset);
            if (width != d->width) sums_.Add(g, width - d->width);
            d->width = width;
            d->smallestOffset = std::min(d->smallestOffset, offset);
        } else if (offset > 0) {
            displacements.push_back(std::make_unique<Tdisplace>(Tdisplace{time, offset, offset}));
            d = displacements.back().get();
            sums_.Add(g, offset);
        }
    }

private:
    std::vector<double> calendarTimes_;
    std::vector<std::size_t> firstEqual_;
    std::vector<Tdisplace*> records_;
    TWidthSums sums_{0};
    std::vector<double> othersBefore_;
};

struct TNodeFacts {
    Tvertex* node = nullptr;
    std::size_t group = 0;
    bool drawn = false;
    Tvertex::RowRanges rows;
};

// A node's row and the rows its works span, in a flat array that the pairs of
// one node time are scanned over.
struct TRowSpan {
    double row = 0.0, low = 0.0, high = 0.0;
};

TRowSpan SpanOf(const Tvertex::RowRanges& r)
{
    return {r.row, std::min(r.inMin, r.outMin), std::max(r.inMax, r.outMax)};
}

// Tvertex::RowRangesMeet, answering the common cases from the spans: when one
// node's row lies in the other's span they meet, and when the spans are
// disjoint they cannot (every way of meeting needs a row of one within reach
// of the other's span).
bool SpansMeet(const TRowSpan& a, const TRowSpan& b, const TNodeFacts& fa, const TNodeFacts& fb, double xa, double xb,
               double side)
{
    if (b.low <= a.row && a.row <= b.high) return true;
    if (a.low <= b.row && b.row <= a.high) return true;
    if (a.high < b.low || b.high < a.low) return false;
    return Tvertex::RowRangesMeet(fa.rows, fb.rows, xa, xb, side);
}

} // namespace

bool Tpertgra::SpreadNodesByTimeTable(const std::vector<Tvertex*>& list)
{
    if (list.size() < 2) return true;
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

    // Distinct times, their calendar times, and for each the first distinct
    // time of equal calendar time (records strictly before a time count).
    std::vector<double> times;
    std::vector<TNodeFacts> facts(list.size());
    std::vector<std::size_t> groupEnd; // one past the last node of each time
    std::unordered_map<const Tvertex*, std::size_t> place;
    place.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (times.empty() || times.back() != list[i]->GetTime()) {
            times.push_back(list[i]->GetTime());
            groupEnd.push_back(i);
        }
        ++groupEnd.back();
        facts[i] = {list[i], times.size() - 1, list[i]->IsDrawn(), list[i]->GetRowRangesRecord()};
        place.emplace(list[i], i);
    }
    // The pass reads and writes the offsets here; the nodes get them at the end.
    std::vector<TRowSpan> spans(list.size());
    std::vector<char> drawn(list.size());
    std::vector<double> offsets(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        spans[i] = SpanOf(facts[i].rows);
        drawn[i] = facts[i].drawn;
    }
    // Tvertex::IsTooClose on the rows read once.
    auto tooClose = [&](std::size_t i, double xa, std::size_t j, double xb) {
        return !(std::fabs(xb - xa) > spacing) && SpansMeet(spans[i], spans[j], facts[i], facts[j], xa, xb, side);
    };
    TTimeRecords standing;
    if (!standing.Read(times, *axis, displacements)) return false;
    auto timeX = [&](std::size_t g) { return standing.TimeX(g, left, *axis, countRecords); };
    // The record of a node's time takes in an offset set on the node.
    auto record = [&](std::size_t j, double offset) {
        standing.Take(facts[j].group, facts[j].node->GetTime(), offset, displacements);
    };
    // The plan's SetNodeDisplacement.
    auto setOffset = [&](std::size_t j, double offset) {
        offsets[j] = offset;
        record(j, offset);
    };

    offsets[0] = list[0]->GetXOffset();
    // The nodes of the reference's own time that its works end in, ascending;
    // the offsets a reference sets there, for the record of the time; the
    // pairs whose rows need the full comparison.
    std::vector<std::size_t> targets;
    struct TOffsetEvent {
        std::size_t node;
        double offset;
        bool link; // set as a linked node, else as a close one
    };
    std::vector<TOffsetEvent> events;
    std::vector<std::size_t> hard;
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        const TNodeFacts& a = facts[i];
        if (!a.drawn) continue;
        const double x = timeX(a.group);
        const double offsetA = offsets[i];
        const double xa = x + offsetA;
        // The nodes of the same time: Tvertex::HasWorkTo holds only for those
        // its works end in, so they are looked up once per reference.
        const std::size_t end = groupEnd[a.group];
        targets.clear();
        for (const Tedge* w = a.node->GetFirstWork(); w; w = w->GetNextWork()) {
            if (!w->GetEndNode() || w->GetEndNode()->GetTime() != a.node->GetTime()) continue;
            const auto found = place.find(w->GetEndNode());
            if (found != place.end() && found->second > i && found->second < end) targets.push_back(found->second);
        }
        std::sort(targets.begin(), targets.end());
        targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
        // The pairs in order, with the offsets set first and the record of
        // the time told afterwards in the same order. A pair changes only the
        // later node's offset, and a node linked from the reference moves
        // before its closeness is judged, so the offsets come out as the pair
        // by pair loop sets them. Every close node moves to one offset, so
        // only the first of them can change a record that exists (offsets
        // below zero from odd metrics keep every move).
        const double pushed = offsetA + spacing;
        const bool everyMove = !(pushed > 0);
        events.clear();
        for (std::size_t j : targets) {
            if (!drawn[j]) continue;
            offsets[j] = std::max(offsetA, offsets[j]);
            events.push_back({j, offsets[j], true});
        }
        const TRowSpan sa = spans[i];
        hard.clear();
        // Every close node moves to one offset, and the record takes one
        // offset twice in a row as once: a move is told when it is the first,
        // or the first after a link (which the record heard in between), and
        // the others are left out, however many nodes a crowded time has.
        bool moveOpen = true;
        std::size_t nextLink = 0;
        for (std::size_t j = i + 1; j < end; ++j) {
            for (; nextLink < targets.size() && targets[nextLink] <= j; ++nextLink)
                moveOpen = moveOpen || drawn[targets[nextLink]];
            const double xb = x + offsets[j];
            const TRowSpan& b = spans[j];
            const bool close = drawn[j] & !(std::fabs(xb - xa) > spacing);
            const bool rowInside = ((b.low <= sa.row) & (sa.row <= b.high)) | ((sa.low <= b.row) & (b.row <= sa.high));
            const bool apart = (sa.high < b.low) | (b.high < sa.low);
            const bool moves = close & rowInside;
            if (close & !rowInside & !apart) hard.push_back(j);
            if (moves && moveOpen) {
                events.push_back({j, pushed, false});
                moveOpen = false;
            }
            offsets[j] = moves ? pushed : offsets[j];
        }
        for (std::size_t j : hard) {
            if (!SpansMeet(sa, spans[j], a, facts[j], xa, x + offsets[j], side)) continue;
            offsets[j] = pushed;
            events.push_back({j, pushed, false});
        }
        // The record hears of the offsets in the order the pairs set them: by
        // node, a node's link before its move.
        std::sort(events.begin(), events.end(), [](const TOffsetEvent& p, const TOffsetEvent& q) {
            return p.node != q.node ? p.node < q.node : p.link && !q.link;
        });
        bool recordedMove = false;
        for (const TOffsetEvent& e : events) {
            if (!e.link && recordedMove && !everyMove) continue;
            record(e.node, e.offset);
            recordedMove = recordedMove || !e.link;
        }
        for (std::size_t j = end; j < list.size(); ++j) {
            const TNodeFacts& b = facts[j];
            const double xj = timeX(b.group);
            if (xj > xa + spacing + 1e-6) break;
            if (!b.drawn) continue;
            const double xb = xj + offsets[j];
            if (tooClose(i, xa, j, xb)) setOffset(j, (spacing - (xb - xa)) + offsets[j]);
        }
    }
    for (std::size_t i = 1; i < list.size(); ++i) list[i]->SetXOffset(offsets[i]);
    return true;
}

// ---- the spacing pass when numbers and times disagree ----
//
// An edit moves node times and keeps the numbers, so the number order need
// not be the order of times and the table above does not apply. A pair still
// acts only when the later node shares the reference's time or stands within
// the node spacing of it; x grows with time and never shrinks while the pass
// runs. So the nodes not yet taken as reference are kept ordered by time, and
// a reference visits, in number order, those of earlier times than its own
// (behind it in number, ahead of it in time), of its own time, and of the
// later times whose x is within the spacing. The rules of each pair are the
// pair-by-pair loop's, applied in its order; the x of a time comes from
// running sums of the record widths, as above.
bool Tpertgra::SpreadNodesAcrossTimeOrder(const std::vector<Tvertex*>& list)
{
    if (list.size() < 2) return true;
    std::vector<double> times;
    times.reserve(list.size());
    for (const Tvertex* v : list) {
        if (std::isnan(v->GetTime())) return false;
        times.push_back(v->GetTime());
    }
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    for (std::size_t g = 1; g < times.size(); ++g)
        if (times[g] - times[g - 1] < 1e-8) return false;
    const auto axis = GetTimeAxis();
    const bool countRecords = GetViewKind() != 0;
    const double left = GetChartLeft();
    const double spacing = metrics.nodeSpacing;
    const double side = metrics.workNodeOffset;

    std::vector<TNodeFacts> facts(list.size());
    std::vector<TRowSpan> spans(list.size());
    std::unordered_map<const Tvertex*, std::size_t> place;
    place.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto g =
            static_cast<std::size_t>(std::lower_bound(times.begin(), times.end(), list[i]->GetTime()) - times.begin());
        facts[i] = {list[i], g, list[i]->IsDrawn(), list[i]->GetRowRangesRecord()};
        spans[i] = SpanOf(facts[i].rows);
        place.emplace(list[i], i);
    }
    TTimeRecords standing;
    if (!standing.Read(times, *axis, displacements)) return false;
    auto timeX = [&](std::size_t g) { return standing.TimeX(g, left, *axis, countRecords); };
    std::vector<double> offsets(list.size(), 0.0);
    // The plan's SetNodeDisplacement, with the record found by its time's index.
    auto setOffset = [&](std::size_t j, double offset) {
        offsets[j] = offset;
        standing.Take(facts[j].group, facts[j].node->GetTime(), offset, displacements);
    };
    // Tvertex::IsTooClose on the rows read once.
    auto tooClose = [&](std::size_t i, double xa, std::size_t j, double xb) {
        return !(std::fabs(xb - xa) > spacing) && SpansMeet(spans[i], spans[j], facts[i], facts[j], xa, xb, side);
    };

    offsets[0] = list[0]->GetXOffset();
    std::set<std::pair<std::size_t, std::size_t>> waiting; // time index, list index
    for (std::size_t i = 1; i < list.size(); ++i) waiting.emplace(facts[i].group, i);
    std::vector<std::size_t> visit;
    std::vector<std::size_t> targets;
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (i > 0) waiting.erase({facts[i].group, i});
        const TNodeFacts& a = facts[i];
        if (!a.drawn) continue;
        const double x = timeX(a.group);
        const double offsetA = offsets[i];
        const double xa = x + offsetA;
        // Later times whose x is already beyond the spacing stay beyond it.
        std::size_t last = a.group;
        while (last + 1 < times.size() && timeX(last + 1) <= xa + spacing + 1e-6) ++last;
        visit.clear();
        const auto stop = waiting.lower_bound({last + 1, 0});
        for (auto it = waiting.begin(); it != stop; ++it) visit.push_back(it->second);
        std::sort(visit.begin(), visit.end());
        // Tvertex::HasWorkTo holds only for the nodes of its time its works end in.
        targets.clear();
        for (const Tedge* w = a.node->GetFirstWork(); w; w = w->GetNextWork())
            if (w->GetEndNode() && w->GetEndNode()->GetTime() == a.node->GetTime()) {
                const auto found = place.find(w->GetEndNode());
                if (found != place.end()) targets.push_back(found->second);
            }
        std::sort(targets.begin(), targets.end());
        for (std::size_t j : visit) {
            if (!facts[j].drawn) continue;
            if (facts[j].group == a.group) {
                if (std::binary_search(targets.begin(), targets.end(), j)) setOffset(j, std::max(offsetA, offsets[j]));
                if (tooClose(i, xa, j, x + offsets[j])) setOffset(j, offsetA + spacing);
                continue;
            }
            const double xb = timeX(facts[j].group) + offsets[j];
            if (tooClose(i, xa, j, xb)) setOffset(j, (spacing - (xb - xa)) + offsets[j]);
        }
    }
    for (std::size_t i = 1; i < list.size(); ++i) list[i]->SetXOffset(offsets[i]);
    return true;
}
