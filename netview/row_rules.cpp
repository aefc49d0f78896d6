// Rows and spacing of the time-scaled network: the spacing pass that pushes
// close nodes apart and records the space it inserts into the time axis, and
// the row rules of a work's start and end node.
#include "plan/pertgra.h"

#include "calendar/project_calendar.h"
#include "core/layout_stamp.h"
#include "core/number_format.h"
#include "core/prefetch.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "plan/time_axis.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <tuple>
#include <utility>

std::vector<Tvertex*> Tpertgra::GetNodesByNumber() const
{
    // A stable sort by number. Each number is read once; numbers that lie
    // close together, as a numbered plan's do, are counted into place.
    const std::size_t n = orderedNodes.size();
    std::vector<std::int32_t> numbers(n);
    for (std::size_t i = 0; i < n; ++i) numbers[i] = orderedNodes[i]->GetNumber();
    std::vector<Tvertex*> list(n);
    if (n == 0) return list;
    const auto [low, high] = std::minmax_element(numbers.begin(), numbers.end());
    const std::int64_t least = *low;
    const auto range = static_cast<std::uint64_t>(std::int64_t{*high} - least) + 1;
    if (range <= 4 * static_cast<std::uint64_t>(n)) {
        std::vector<std::size_t> start(static_cast<std::size_t>(range) + 1, 0);
        for (const std::int32_t k : numbers) ++start[static_cast<std::size_t>(k - least) + 1];
        for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
        for (std::size_t i = 0; i < n; ++i)
            list[start[static_cast<std::size_t>(numbers[i] - least)]++] = orderedNodes[i];
        return list;
    }
    std::vector<std::pair<std::int32_t, std::size_t>> keys(n);
    for (std::size_t i = 0; i < n; ++i) keys[i] = {numbers[i], i};
    std::sort(keys.begin(), keys.end());
    for (std::size_t i = 0; i < n; ++i) list[i] = orderedNodes[keys[i].second];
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

void Tpertgra::UpdateNodeRowsOfWorks(const std::vector<Tedge*>& works)
{
    // A work, its data, its nodes and their leaving works are objects of
    // their own that a walk in start order meets in no order the caches can
    // guess: each is asked for a few works ahead.
    const std::size_t n = works.size();
    constexpr std::size_t WorksAhead = 16, NodesAhead = 8, DataAhead = 4;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + WorksAhead < n) PrefetchObject(works[i + WorksAhead]);
        if (i + NodesAhead < n) {
            const Tedge* w = works[i + NodesAhead];
            Prefetch(w->GetWorkdata());
            PrefetchObject(w->GetStartNode());
            PrefetchObject(w->GetEndNode());
        }
        if (i + DataAhead < n) {
            const Tvertex* s = works[i + DataAhead]->GetStartNode();
            for (const Tedge* w = s->GetFirstWork(); w; w = w->GetNextWork()) Prefetch(w->GetWorkdata());
        }
        UpdateNodeRowsOfWork(works[i]);
    }
}

void CopyOrdinaryWorks(const std::vector<Tedge*>& works, std::vector<Tedge*>& out)
{
    for (Tedge* w : works)
        if (w && w->IsOrdinaryWork()) out.push_back(w);
}

bool Tedge::StartNodeFollowsRow(std::int32_t row, const Tpertgra& plan,
                                const std::vector<Tvertex*>* nodesByNumber) const
{
    const Tvertex* s = startNode_;
    if (IsLaterSegment()) return true;
    if (s->GetInDegree() == 0 && s->GetOutDegree() == 1) return true;
    if (s->GetInDegree() == 1) return false;
    if (s->GetRow() != row_) return false;
    if (s->GetInDegree() == 0) return true;
    return !s->HasNearNodeCoveringRow(row, nodesByNumber ? *nodesByNumber : plan.GetNodesByNumber(), plan);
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

    bool Has(std::size_t g) const { return records_[g] != nullptr; }
    // The record of time g takes in the offset without a change.
    bool Holds(std::size_t g, double offset) const
    {
        const Tdisplace* d = records_[g];
        return d && d->smallestOffset <= offset && offset <= d->width;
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

// The list index of each node of a spread (the first, where a node stands
// twice): one flat table, so that a node's works find the nodes they end in
// without reading them.
class TListIndex {
public:
    void Read(const std::vector<Tvertex*>& list)
    {
        std::size_t size = 16;
        while (size < 2 * list.size()) size *= 2;
        mask_ = size - 1;
        slots_.assign(size, TSlot{});
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::size_t h = Hash(list[i]);
            while (slots_[h].key && slots_[h].key != list[i]) h = (h + 1) & mask_;
            if (slots_[h].key) continue;
            slots_[h] = {list[i], i};
        }
    }
    // The list index of the node, or kNone.
    std::size_t Find(const Tvertex* v) const
    {
        if (!v) return kNone;
        for (std::size_t h = Hash(v);; h = (h + 1) & mask_) {
            if (slots_[h].key == v) return slots_[h].place;
            if (!slots_[h].key) return kNone;
        }
    }
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

private:
    std::size_t Hash(const Tvertex* v) const
    {
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(v));
        return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 20) & mask_;
    }

    // A node and its place side by side: a look-up reads one cache line.
    struct TSlot {
        const Tvertex* key = nullptr;
        std::size_t place = 0;
    };
    std::size_t mask_ = 0;
    std::vector<TSlot> slots_;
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

// Whether the full comparison of two nodes' rows can find them meeting at
// these x values: only when a side of one stands where a side of the other
// does.
bool SidesMayMeet(double xa, double xb, double side)
{
    auto same = [](double p, double q) { return IsSameValue(p, q, 8); };
    return same(xa - side, xb - side) || same(xa - side, xb + side) || same(xa + side, xb - side) ||
           same(xa + side, xb + side);
}

// The set bits of a word. std::popcount becomes a library call where the
// build does not ask for the processor's own instruction; this form inlines.
inline std::size_t CountBits(std::uint64_t x)
{
    x -= (x >> 1) & 0x5555555555555555ull;
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<std::size_t>((x * 0x0101010101010101ull) >> 56);
}

// The later nodes of one crowded time, as the references of that time push
// them. A reference moves every close node whose rows meet its own to one
// offset, and whether rows meet depends on a node's row and the lowest and
// highest row of its works alone, but where the spans only overlap. So the
// nodes are kept in cells of one offset, one row and one span: a cell that
// meets the reference moves whole (the smaller of two cells joining the
// larger), and the nodes of a cell whose span only overlaps the reference's
// are judged one by one, and only at an offset whose x makes the full
// comparison possible. Nodes left standing at the pushed offset are told to
// the record of the time only as far as it needs them (TStill).
// Times with fewer nodes are pushed pair by pair, which is quicker for them.
constexpr std::size_t kCrowdedTime = 48;
constexpr std::size_t kNodesPerSpan = 8;

class TCrowdedTime {
public:
    // The drawn nodes after the first of the time, with their offsets; list
    // indices from base on.
    void Start(std::size_t base, std::size_t count, const std::vector<std::size_t>& members,
               const std::vector<double>& offsets, const std::vector<TRowSpan>& spans)
    {
        buckets_.clear();
        cells_.clear();
        free_.clear();
        base_ = base;
        cellOf_.assign(count, kNone);
        placeInCell_.assign(count, 0);
        spans_ = &spans;
        for (std::size_t j : members) Put(j, offsets[j]);
    }

    bool Holds(std::size_t j) const { return j >= base_ && j - base_ < cellOf_.size() && cellOf_[j - base_] != kNone; }
    double OffsetOf(std::size_t j) const { return cells_[cellOf_[j - base_]].offset; }

    // The node becomes the reference: its offset no longer moves.
    void Remove(std::size_t j)
    {
        const std::size_t c = cellOf_[j - base_];
        Take(c, j);
        DropIfEmpty(c);
    }

    // A single node to another offset.
    void MoveTo(std::size_t j, double offset)
    {
        Remove(j);
        Put(j, offset);
    }

    // How the nodes that already stand at the pushed offset count: the record
    // of the time takes that offset from them or not (skip), from any one of
    // them (any), or from the first and the last in list order (ends).
    enum class TStill { skip, any, ends };

    // The reference a (row span sa, offset oA, x of the time) pushes the close
    // nodes whose rows meet its own to oA + spacing. Answers whether any node
    // did (or stood there already, as still asks) and which: the first and
    // last in list order where ends is set, else any two of them.
    template <class Meets>
    bool Push(const TRowSpan& sa, double oA, double x, double spacing, double side, bool ends, TStill still,
              std::size_t& first, std::size_t& last, Meets meets)
    {
        const double pushed = oA + spacing;
        const double xa = x + oA;
        auto close = [&](double o) { return !(std::fabs((x + o) - xa) > spacing); };
        window_.clear();
        auto up = buckets_.lower_bound(oA);
        for (auto it = up; it != buckets_.begin();) {
            --it;
            if (!close(it->first)) break;
            window_.push_back(it->first);
        }
        for (auto it = up; it != buckets_.end() && close(it->first); ++it)
            if (it->first != pushed || still != TStill::skip) window_.push_back(it->first);
        bool any = false;
        first = std::numeric_limits<std::size_t>::max();
        last = 0;
        auto moved = [&](std::size_t j) {
            any = true;
            first = std::min(first, j);
            last = std::max(last, j);
        };
        for (const double o : window_) {
            const bool stays = o == pushed;
            const bool allOfThem = ends || (stays && still == TStill::ends);
            const double xb = x + o;
            // Asked only once a cell needs it.
            int hardPossible = -1;
            auto isHardPossible = [&] {
                if (hardPossible < 0) hardPossible = SidesMayMeet(xa, xb, side);
                return hardPossible == 1;
            };
            cellsHere_.clear();
            for (const auto& [key, c] : buckets_.at(o)) cellsHere_.push_back(c);
            for (const std::size_t c : cellsHere_) {
                const TRowSpan& b = cells_[c].span;
                const bool rowInside = (b.low <= sa.row && sa.row <= b.high) || (sa.low <= b.row && b.row <= sa.high);
                if (rowInside) {
                    if (allOfThem)
                        for (const std::size_t j : cells_[c].members) moved(j);
                    else moved(cells_[c].members.front());
                    if (!stays) MoveCell(c, pushed);
                    continue;
                }
                if (sa.high < b.low || b.high < sa.low || !isHardPossible()) continue;
                picked_.clear();
                for (const std::size_t j : cells_[c].members)
                    if (meets(j, xb)) picked_.push_back(j);
                for (const std::size_t j : picked_) {
                    moved(j);
                    if (!stays) MoveTo(j, pushed);
                }
            }
        }
        return any;
    }

    // The offsets of the nodes still held.
    void Flush(std::vector<double>& offsets) const
    {
        for (std::size_t k = 0; k < cellOf_.size(); ++k)
            if (cellOf_[k] != kNone) offsets[base_ + k] = cells_[cellOf_[k]].offset;
    }

private:
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    using TKey = std::tuple<double, double, double>; // row, lowest and highest row of the works

    struct TCell {
        double offset = 0.0;
        TRowSpan span;
        std::vector<std::size_t> members;
    };

    static TKey KeyOf(const TRowSpan& s) { return {s.row, s.low, s.high}; }

    std::size_t CellAt(double offset, const TRowSpan& span)
    {
        auto& cells = buckets_[offset];
        const auto found = cells.find(KeyOf(span));
        if (found != cells.end()) return found->second;
        std::size_t c;
        if (free_.empty()) {
            c = cells_.size();
            cells_.emplace_back();
        } else {
            c = free_.back();
            free_.pop_back();
        }
        cells_[c].offset = offset;
        cells_[c].span = span;
        cells_[c].members.clear();
        cells.emplace(KeyOf(span), c);
        return c;
    }

    void Put(std::size_t j, double offset)
    {
        const std::size_t c = CellAt(offset, (*spans_)[j]);
        cellOf_[j - base_] = c;
        placeInCell_[j - base_] = cells_[c].members.size();
        cells_[c].members.push_back(j);
    }

    void Take(std::size_t c, std::size_t j)
    {
        std::vector<std::size_t>& m = cells_[c].members;
        const std::size_t at = placeInCell_[j - base_];
        m[at] = m.back();
        placeInCell_[m[at] - base_] = at;
        m.pop_back();
        cellOf_[j - base_] = kNone;
    }

    void DropIfEmpty(std::size_t c)
    {
        TCell& cell = cells_[c];
        if (!cell.members.empty()) return;
        const auto bucket = buckets_.find(cell.offset);
        bucket->second.erase(KeyOf(cell.span));
        if (bucket->second.empty()) buckets_.erase(bucket);
        free_.push_back(c);
    }

    // A whole cell to another offset, joining the cell of its span there.
    void MoveCell(std::size_t c, double offset)
    {
        const TKey key = KeyOf(cells_[c].span);
        const auto from = buckets_.find(cells_[c].offset);
        from->second.erase(key);
        if (from->second.empty()) buckets_.erase(from);
        auto& cells = buckets_[offset];
        const auto found = cells.find(key);
        if (found == cells.end()) {
            cells_[c].offset = offset;
            cells.emplace(key, c);
            return;
        }
        std::size_t into = found->second;
        std::size_t out = c;
        if (cells_[out].members.size() > cells_[into].members.size()) {
            std::swap(into, out);
            cells_[into].offset = offset;
            found->second = into;
        }
        for (const std::size_t j : cells_[out].members) {
            cellOf_[j - base_] = into;
            placeInCell_[j - base_] = cells_[into].members.size();
            cells_[into].members.push_back(j);
        }
        cells_[out].members.clear();
        free_.push_back(out);
    }

    std::map<double, std::map<TKey, std::size_t>> buckets_; // offset -> span -> cell
    std::vector<TCell> cells_;
    std::vector<std::size_t> free_;
    std::size_t base_ = 0;
    std::vector<std::size_t> cellOf_;      // by list index from base_
    std::vector<std::size_t> placeInCell_; // by list index from base_
    const std::vector<TRowSpan>* spans_ = nullptr;
    std::vector<double> window_;
    std::vector<std::size_t> cellsHere_;
    std::vector<std::size_t> picked_;
};

// The later nodes of one crowded time whose spans are too many for cells:
// the nodes are sets of bits in list order, one set per offset. A reference
// finds the nodes whose rows meet its own through three tables over the rows
// and span ends of the time (which nodes' works reach down to a value, which
// up to it, which nodes stand on a row at most so high), so a set that moves
// costs a few words per 64 nodes, and only the nodes whose spans overlap the
// reference's without either holding the other's row are judged one by one.
// A node's set is found through the sets it joined (union-find); of a set
// that partly moves, the smaller part is told its new set.
class TCrowdBits {
public:
    // The largest table of bits a time may take, in words.
    static constexpr std::size_t kWordBudget = std::size_t{1} << 21;

    // The nodes of the time (list indices base .. base + count - 1), the
    // drawn ones after the first held with their offsets. False, holding
    // nothing, where the tables would outgrow the budget.
    bool Start(std::size_t base, std::size_t count, const std::vector<std::size_t>& members,
               const std::vector<double>& offsets, const std::vector<TRowSpan>& spans)
    {
        base_ = base;
        words_ = (count + 63) / 64;
        values_.clear();
        double least = std::numeric_limits<double>::infinity();
        double most = -least;
        bool whole = true;
        for (std::size_t k = 0; k < count; ++k) {
            const TRowSpan& s = spans[base + k];
            if (std::isnan(s.row) || std::isnan(s.low) || std::isnan(s.high)) return false;
            values_.insert(values_.end(), {s.row, s.low, s.high});
            least = std::min({least, s.row, s.low});
            most = std::max({most, s.row, s.high});
            whole = whole && s.row == std::trunc(s.row) && s.low == std::trunc(s.low) && s.high == std::trunc(s.high);
        }
        // Rows are whole numbers from a short range: a table over the range
        // gives each value its place without a sort or a search.
        ranked_ = whole && most - least < static_cast<double>(4 * count + 64);
        if (ranked_) {
            least_ = least;
            rank_.assign(static_cast<std::size_t>(most - least) + 1, 0);
            for (const double v : values_) rank_[static_cast<std::size_t>(v - least)] = 1;
            std::size_t distinct = 0;
            for (std::uint32_t& q : rank_)
                if (q) q = static_cast<std::uint32_t>(distinct++);
            values_.resize(distinct);
        } else {
            std::sort(values_.begin(), values_.end());
            values_.erase(std::unique(values_.begin(), values_.end()), values_.end());
        }
        if (count * words_ > kWordBudget || values_.size() * words_ > kWordBudget) return false;
        const std::size_t r = values_.size();
        ends_.resize(count);
        lowUpTo_.assign(r * words_, 0);
        highFrom_.assign(r * words_, 0);
        rowUpTo_.assign(r * words_, 0);
        for (std::size_t k = 0; k < count; ++k) {
            const TRowSpan& s = spans[base + k];
            ends_[k] = {ValueAt(s.row), ValueAt(s.low), ValueAt(s.high)};
            SetBit(&lowUpTo_[ends_[k].low * words_], k);
            SetBit(&highFrom_[ends_[k].high * words_], k);
            SetBit(&rowUpTo_[ends_[k].row * words_], k);
        }
        for (std::size_t q = 1; q < r; ++q)
            for (std::size_t w = 0; w < words_; ++w) {
                lowUpTo_[q * words_ + w] |= lowUpTo_[(q - 1) * words_ + w];
                rowUpTo_[q * words_ + w] |= rowUpTo_[(q - 1) * words_ + w];
            }
        for (std::size_t q = r - 1; q-- > 0;)
            for (std::size_t w = 0; w < words_; ++w) highFrom_[q * words_ + w] |= highFrom_[(q + 1) * words_ + w];

        byOffset_.clear();
        sets_.clear();
        parent_.clear();
        bits_.clear();
        freeBits_.clear();
        setOf_.assign(count, kNone);
        for (std::size_t j : members) Put(j, offsets[j]);
        meet_.assign(words_, 0);
        hard_.assign(words_, 0);
        moving_.assign(words_, 0);
        return true;
    }

    bool Holds(std::size_t j) const { return j >= base_ && j - base_ < setOf_.size() && setOf_[j - base_] != kNone; }
    double OffsetOf(std::size_t j) { return sets_[Find(setOf_[j - base_])].offset; }

    // The node becomes the reference: its offset no longer moves.
    void Remove(std::size_t j)
    {
        const std::size_t s = Find(setOf_[j - base_]);
        ClearBit(Bits(s), j - base_);
        setOf_[j - base_] = kNone;
        if (--sets_[s].count == 0) Drop(s);
    }

    // A single node to another offset.
    void MoveTo(std::size_t j, double offset)
    {
        Remove(j);
        Put(j, offset);
    }

    // The reference (list index a, offset oA, x of the time) moves the close
    // nodes whose rows meet its own to oA + spacing. Answers whether any
    // close node meets it, those already at that offset included, and the
    // first of them in list order.
    template <class Meets>
    bool Push(std::size_t a, double oA, double x, double spacing, double side, std::size_t& first, Meets meets)
    {
        const double pushed = oA + spacing;
        const double xa = x + oA;
        // The references come in list order and leave the sets: no set holds
        // a node in the words before the reference's.
        lo_ = (a - base_) / 64;
        auto close = [&](double o) { return !(std::fabs((x + o) - xa) > spacing); };
        window_.clear();
        auto up = byOffset_.lower_bound(oA);
        for (auto it = up; it != byOffset_.begin();) {
            --it;
            if (!close(it->first)) break;
            window_.push_back(it->first);
        }
        for (auto it = up; it != byOffset_.end() && close(it->first); ++it) window_.push_back(it->first);
        if (window_.empty()) return false;
        MeetBits(ends_[a - base_]);
        bool any = false;
        first = std::numeric_limits<std::size_t>::max();
        for (const double o : window_) {
            const std::size_t s = byOffset_.at(o);
            const std::uint64_t* b = Bits(s);
            const double xb = x + o;
            // Asked only once a node needs it: most offsets hold none.
            int hardPossible = -1;
            auto isHardPossible = [&] {
                if (hardPossible < 0) hardPossible = SidesMayMeet(xa, xb, side);
                return hardPossible == 1;
            };
            std::size_t count = 0;
            for (std::size_t w = lo_; w < words_; ++w) {
                std::uint64_t m = b[w] & meet_[w];
                const std::uint64_t undecided = b[w] & hard_[w];
                if (undecided && isHardPossible())
                    // The nodes neither rule decides: overlapping spans meet
                    // only where the full comparison says so.
                    for (std::uint64_t rest = undecided; rest; rest &= rest - 1) {
                        const int bit = std::countr_zero(rest);
                        if (meets(base_ + w * 64 + static_cast<std::size_t>(bit), xb)) m |= std::uint64_t{1} << bit;
                    }
                moving_[w] = m;
                count += CountBits(m);
            }
            if (count == 0) continue;
            any = true;
            first = std::min(first, base_ + LowestBit(moving_.data()));
            if (o != pushed) MoveMoving(s, count, pushed);
        }
        return any;
    }

    // The offsets of the nodes still held.
    void Flush(std::vector<double>& offsets)
    {
        for (std::size_t k = 0; k < setOf_.size(); ++k)
            if (setOf_[k] != kNone) offsets[base_ + k] = sets_[Find(setOf_[k])].offset;
    }

private:
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

    struct TSet {
        double offset = 0.0;
        std::size_t count = 0;
        std::size_t bits = kNone; // slab in bits_, kNone once joined to another set
    };
    // A node's row and the ends of its span, as places in values_.
    struct TEnds {
        std::size_t row = 0, low = 0, high = 0;
    };

    static void SetBit(std::uint64_t* b, std::size_t k) { b[k / 64] |= std::uint64_t{1} << (k % 64); }
    static void ClearBit(std::uint64_t* b, std::size_t k) { b[k / 64] &= ~(std::uint64_t{1} << (k % 64)); }
    std::size_t LowestBit(const std::uint64_t* b) const
    {
        for (std::size_t w = lo_;; ++w)
            if (b[w]) return w * 64 + static_cast<std::size_t>(std::countr_zero(b[w]));
    }

    std::uint64_t* Bits(std::size_t s) { return &bits_[sets_[s].bits * words_]; }

    std::size_t Find(std::size_t s)
    {
        std::size_t root = s;
        while (parent_[root] != root) root = parent_[root];
        while (parent_[s] != root) s = std::exchange(parent_[s], root);
        return root;
    }

    std::size_t NewSet(double offset)
    {
        std::size_t slab;
        if (freeBits_.empty()) {
            slab = bits_.size() / words_;
            bits_.resize(bits_.size() + words_, 0);
        } else {
            slab = freeBits_.back();
            freeBits_.pop_back();
            std::fill_n(&bits_[slab * words_], words_, 0);
        }
        const std::size_t s = sets_.size();
        sets_.push_back({offset, 0, slab});
        parent_.push_back(s);
        byOffset_.emplace(offset, s);
        return s;
    }

    void Drop(std::size_t s)
    {
        byOffset_.erase(sets_[s].offset);
        freeBits_.push_back(sets_[s].bits);
        sets_[s].bits = kNone;
    }

    void Put(std::size_t j, double offset)
    {
        const auto found = byOffset_.find(offset);
        const std::size_t s = found != byOffset_.end() ? found->second : NewSet(offset);
        SetBit(Bits(s), j - base_);
        ++sets_[s].count;
        setOf_[j - base_] = s;
    }

    std::size_t ValueAt(double v) const
    {
        if (ranked_) return rank_[static_cast<std::size_t>(v - least_)];
        return static_cast<std::size_t>(std::lower_bound(values_.begin(), values_.end(), v) - values_.begin());
    }

    // The nodes whose rows meet the reference's: those whose works reach
    // down to its row and up to it, and those standing on a row within its
    // span. And those the full comparison must judge: spans that overlap
    // without either rule.
    void MeetBits(const TEnds& sa)
    {
        const std::size_t own = sa.row, low = sa.low, high = sa.high;
        const std::uint64_t* down = &lowUpTo_[own * words_];
        const std::uint64_t* up = &highFrom_[own * words_];
        const std::uint64_t* rowsUpTo = &rowUpTo_[high * words_];
        const std::uint64_t* reachLow = &highFrom_[low * words_];
        const std::uint64_t* reachHigh = &lowUpTo_[high * words_];
        for (std::size_t w = lo_; w < words_; ++w) {
            const std::uint64_t below = low > 0 ? rowUpTo_[(low - 1) * words_ + w] : 0;
            meet_[w] = (down[w] & up[w]) | (rowsUpTo[w] & ~below);
            hard_[w] = reachLow[w] & reachHigh[w] & ~meet_[w];
        }
    }

    // The nodes in moving_ (count of them) leave set s for the offset.
    void MoveMoving(std::size_t s, std::size_t count, double offset)
    {
        const double from = sets_[s].offset;
        byOffset_.erase(from);
        std::size_t mover = s;
        if (count < sets_[s].count) {
            // The smaller part gets a set of its own, and its nodes are told so.
            const std::size_t rest = sets_[s].count - count;
            const bool movingSmaller = count <= rest;
            const std::size_t t = NewSet(from);
            std::uint64_t* tb = Bits(t);
            std::uint64_t* b = Bits(s);
            for (std::size_t w = lo_; w < words_; ++w) {
                const std::uint64_t part = movingSmaller ? moving_[w] : b[w] & ~moving_[w];
                tb[w] = part;
                b[w] &= ~part;
                for (std::uint64_t p = part; p; p &= p - 1)
                    setOf_[w * 64 + static_cast<std::size_t>(std::countr_zero(p))] = t;
            }
            sets_[t].count = movingSmaller ? count : rest;
            sets_[s].count -= sets_[t].count;
            if (movingSmaller) {
                // s stays where it stood, t leaves.
                byOffset_[from] = s;
                mover = t;
            }
        }
        Join(mover, offset);
    }

    // Set s, out of the offset index, to the offset: it joins the set there.
    void Join(std::size_t s, double offset)
    {
        const auto found = byOffset_.find(offset);
        if (found == byOffset_.end()) {
            sets_[s].offset = offset;
            byOffset_.emplace(offset, s);
            return;
        }
        const std::size_t into = found->second;
        std::uint64_t* tb = Bits(into);
        const std::uint64_t* b = Bits(s);
        for (std::size_t w = lo_; w < words_; ++w) tb[w] |= b[w];
        sets_[into].count += sets_[s].count;
        parent_[s] = into;
        freeBits_.push_back(sets_[s].bits);
        sets_[s].bits = kNone;
    }

    std::size_t base_ = 0, words_ = 0;
    std::size_t lo_ = 0;         // the first word a set may hold a node in
    std::vector<double> values_; // the rows and the ends of the spans of the time, ascending (unless ranked_)
    bool ranked_ = false;        // places come from rank_, by the value less least_
    double least_ = 0.0;
    std::vector<std::uint32_t> rank_;
    std::vector<TEnds> ends_;                                 // by list index from base_
    std::vector<std::uint64_t> lowUpTo_, highFrom_, rowUpTo_; // per row, words_ each
    std::map<double, std::size_t> byOffset_;                  // offset -> set
    std::vector<TSet> sets_;
    std::vector<std::size_t> parent_;
    std::vector<std::uint64_t> bits_;
    std::vector<std::size_t> freeBits_;
    std::vector<std::size_t> setOf_; // by list index from base_
    std::vector<std::uint64_t> meet_, hard_, moving_;
    std::vector<double> window_;
};

// What a spread reads of each node's works: the lowest and highest row of the
// works entering it and of those leaving it (infinite where it has none), and
// the later nodes of the list its leaving works end in, as list indices from
// endBegin[i] to endBegin[i + 1] for node i. It depends on the list, the works'
// rows, chains and end nodes alone, and is kept while the list is the same and
// the layout's shape stamp has not moved: a refresh without an edit, or after
// an edit that moves times only, finds each node's works without reading them.
struct TKeptWorks {
    struct TWorkRows {
        double inMin, inMax, outMin, outMax;
    };
    std::uint64_t stamp = 0; // 0: nothing kept
    std::vector<Tvertex*> list;
    std::vector<TWorkRows> rows;
    std::vector<std::size_t> endBegin, ends;
};

// The arrays of a spread by node, kept from one spread to the next on the
// thread: a spread of a large plan would otherwise be handed fresh pages,
// which the system zeroes, for every array on every refresh. (The tables of a
// crowded time, which can be larger, are not kept.)
struct TSpreadArrays {
    std::vector<double> nodeTimes, times, offsets;
    std::vector<TNodeFacts> facts;
    std::vector<std::size_t> groupEnd, linkBegin, links, byTime;
    std::vector<TRowSpan> spans;
    std::vector<char> drawn;
    TListIndex index;
    TKeptWorks kept;
};

TSpreadArrays& SpreadArrays()
{
    static thread_local TSpreadArrays arrays;
    return arrays;
}

// Sizes a kept array for a list of n nodes. It is given room for a plan that
// gains a few nodes: grown by one, it would move onto fresh pages on the next
// edit.
template <class T>
void FitKept(std::vector<T>& v, std::size_t n)
{
    if (v.capacity() < n) v.reserve(n + n / 8);
    v.resize(n);
}

// The nodes come in number order and their works lie anywhere in the plan, so
// reading a node's works waits on memory at the node, its incoming list, each
// work and each link of its chain. These are asked for a few nodes ahead, in
// steps, so that each step reads only what the step before asked for.
void PrefetchWorkReads(const std::vector<Tvertex*>& list, std::size_t i)
{
    constexpr std::size_t NodesAhead = 16, ListsAhead = 12, WorksAhead = 8, ChainAhead = 4;
    const std::size_t n = list.size();
    if (i + NodesAhead < n) PrefetchObject(list[i + NodesAhead]);
    if (i + ListsAhead < n) Prefetch(list[i + ListsAhead]->IncomingWorks().data());
    if (i + WorksAhead < n) {
        const Tvertex* v = list[i + WorksAhead];
        for (const Tedge* w : v->IncomingWorks()) PrefetchObject(w);
        PrefetchObject(v->GetFirstWork());
    }
    if (i + ChainAhead < n)
        if (const Tedge* w = list[i + ChainAhead]->GetFirstWork()) PrefetchObject(w->GetNextWork());
}

// Reads each node's works into the kept arrays, unless they hold the list at
// the current shape stamp already.
void KeepWorks(const std::vector<Tvertex*>& list, TSpreadArrays& arrays)
{
    TKeptWorks& kept = arrays.kept;
    const std::uint64_t stamp = layoutstamp::ShapeCurrent();
    if (kept.stamp == stamp && kept.list == list) return;
    const std::size_t n = list.size();
    TListIndex& index = arrays.index;
    index.Read(list);
    FitKept(kept.list, n);
    std::copy(list.begin(), list.end(), kept.list.begin());
    FitKept(kept.rows, n);
    FitKept(kept.endBegin, n + 1);
    kept.endBegin[0] = 0;
    kept.ends.clear();
    constexpr double kNoRow = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < n; ++i) {
        PrefetchWorkReads(list, i);
        const Tvertex* v = list[i];
        TKeptWorks::TWorkRows r{kNoRow, -kNoRow, kNoRow, -kNoRow};
        for (const Tedge* w : v->IncomingWorks()) {
            r.inMin = std::min(r.inMin, w->GetRow());
            r.inMax = std::max(r.inMax, w->GetRow());
        }
        for (const Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
            r.outMin = std::min(r.outMin, w->GetRow());
            r.outMax = std::max(r.outMax, w->GetRow());
            const std::size_t k = index.Find(w->GetEndNode());
            if (k != TListIndex::kNone && k > i) kept.ends.push_back(k);
        }
        kept.rows[i] = r;
        kept.endBegin[i + 1] = kept.ends.size();
    }
    kept.stamp = stamp;
}

// Reads each node of the list once: its facts (the group left for the caller),
// its span, and the later nodes of the list of its own time that its works
// end in (Tvertex::HasWorkTo holds only for those), which are links from
// linkBegin[i] to linkBegin[i + 1] for node i. The node's own row and whether
// it is drawn are read from it; its works' rows and end nodes are kept. The
// times are the nodes' own, in list order.
void ReadNodes(const std::vector<Tvertex*>& list, const std::vector<double>& nodeTimes, TSpreadArrays& arrays)
{
    KeepWorks(list, arrays);
    const TKeptWorks& kept = arrays.kept;
    const std::size_t n = list.size();
    FitKept(arrays.facts, n);
    FitKept(arrays.spans, n);
    FitKept(arrays.drawn, n);
    FitKept(arrays.linkBegin, n + 1);
    arrays.linkBegin[0] = 0;
    std::vector<std::size_t>& links = arrays.links;
    links.clear();
    constexpr std::size_t NodesAhead = 8;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + NodesAhead < n) PrefetchObject(list[i + NodesAhead]);
        Tvertex* v = list[i];
        const TKeptWorks::TWorkRows& w = kept.rows[i];
        Tvertex::RowRanges r;
        r.row = v->GetRow();
        r.inMin = std::min(r.row, w.inMin);
        r.inMax = std::max(r.row, w.inMax);
        r.outMin = std::min(r.row, w.outMin);
        r.outMax = std::max(r.row, w.outMax);
        for (std::size_t e = kept.endBegin[i]; e < kept.endBegin[i + 1]; ++e)
            if (nodeTimes[kept.ends[e]] == nodeTimes[i]) links.push_back(kept.ends[e]);
        arrays.linkBegin[i + 1] = links.size();
        arrays.facts[i] = {v, 0, v->IsDrawn(), r};
        arrays.spans[i] = SpanOf(r);
        arrays.drawn[i] = arrays.facts[i].drawn;
    }
}

// How many distinct spans (row, lowest and highest row) the nodes first to
// end - 1 have. Whole rows of a range of fewer than 2^21 pack into one word
// each, which sort quicker than three doubles.
std::size_t DistinctSpans(const std::vector<TRowSpan>& spans, std::size_t first, std::size_t end,
                          std::vector<std::uint64_t>& packed, std::vector<std::tuple<double, double, double>>& keys)
{
    constexpr double kRange = static_cast<double>(std::uint64_t{1} << 21);
    double least = std::numeric_limits<double>::infinity();
    double most = -least;
    bool whole = true;
    for (std::size_t j = first; j < end; ++j) {
        const TRowSpan& s = spans[j];
        whole = whole && s.row == std::trunc(s.row) && s.low == std::trunc(s.low) && s.high == std::trunc(s.high);
        least = std::min({least, s.row, s.low});
        most = std::max({most, s.row, s.high});
    }
    if (whole && most - least < kRange) {
        packed.clear();
        auto at = [least](double v) { return static_cast<std::uint64_t>(v - least); };
        for (std::size_t j = first; j < end; ++j)
            packed.push_back(at(spans[j].row) << 42 | at(spans[j].low) << 21 | at(spans[j].high));
        std::sort(packed.begin(), packed.end());
        return static_cast<std::size_t>(std::unique(packed.begin(), packed.end()) - packed.begin());
    }
    keys.clear();
    for (std::size_t j = first; j < end; ++j) keys.emplace_back(spans[j].row, spans[j].low, spans[j].high);
    std::sort(keys.begin(), keys.end());
    return static_cast<std::size_t>(std::unique(keys.begin(), keys.end()) - keys.begin());
}

} // namespace

bool Tpertgra::SpreadNodesByTimeTable(const std::vector<Tvertex*>& list)
{
    if (list.size() < 2) return true;
    // The pass reads and writes node times and offsets in arrays; the nodes
    // get their offsets at the end.
    TSpreadArrays& arrays = SpreadArrays();
    std::vector<double>& nodeTimes = arrays.nodeTimes;
    FitKept(nodeTimes, list.size());
    for (std::size_t i = 0; i < list.size(); ++i) nodeTimes[i] = list[i]->GetTime();
    // The table needs times in list order, and distinct times that no
    // comparison to 8 decimals confuses.
    for (std::size_t i = 1; i < list.size(); ++i) {
        const double a = nodeTimes[i - 1];
        const double b = nodeTimes[i];
        if (b < a || (b != a && b - a < 1e-8)) return false;
    }
    const auto axis = GetTimeAxis();
    const bool countRecords = GetViewKind() != 0;
    const double left = GetChartLeft();
    const double spacing = metrics.nodeSpacing;
    const double side = metrics.workNodeOffset;

    // Distinct times, their calendar times, and for each the first distinct
    // time of equal calendar time (records strictly before a time count).
    std::vector<double>& times = arrays.times;
    std::vector<TNodeFacts>& facts = arrays.facts;
    std::vector<std::size_t>& groupEnd = arrays.groupEnd; // one past the last node of each time
    times.clear();
    groupEnd.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (times.empty() || times.back() != nodeTimes[i]) {
            times.push_back(nodeTimes[i]);
            groupEnd.push_back(i);
        }
        ++groupEnd.back();
    }
    ReadNodes(list, nodeTimes, arrays);
    for (std::size_t i = 0, g = 0; i < list.size(); ++i) {
        if (i == groupEnd[g]) ++g;
        facts[i].group = g;
    }
    const std::vector<std::size_t>& linkBegin = arrays.linkBegin;
    const std::vector<std::size_t>& links = arrays.links;
    const std::vector<TRowSpan>& spans = arrays.spans;
    const std::vector<char>& drawn = arrays.drawn;
    std::vector<double>& offsets = arrays.offsets;
    FitKept(offsets, list.size());
    std::fill(offsets.begin(), offsets.end(), 0.0);
    // Tvertex::IsTooClose on the rows read once.
    auto tooClose = [&](std::size_t i, double xa, std::size_t j, double xb) {
        return !(std::fabs(xb - xa) > spacing) && SpansMeet(spans[i], spans[j], facts[i], facts[j], xa, xb, side);
    };
    TTimeRecords standing;
    if (!standing.Read(times, *axis, displacements)) return false;
    auto timeX = [&](std::size_t g) { return standing.TimeX(g, left, *axis, countRecords); };
    // The record of a node's time takes in an offset set on the node.
    auto record = [&](std::size_t j, double offset) {
        standing.Take(facts[j].group, nodeTimes[j], offset, displacements);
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
    // The order the pairs set the offsets in: by node, a node's link before its move.
    auto sortEvents = [&events] {
        std::sort(events.begin(), events.end(), [](const TOffsetEvent& p, const TOffsetEvent& q) {
            return p.node != q.node ? p.node < q.node : p.link && !q.link;
        });
    };
    // A crowded time's nodes that the reference's works end in take at least
    // its offset, the links the record hears first.
    auto linkTargets = [&](auto& held, double offsetA) {
        events.clear();
        for (std::size_t j : targets) {
            if (!drawn[j]) continue;
            const double oj = held.OffsetOf(j);
            const double v = std::max(offsetA, oj);
            if (v != oj) held.MoveTo(j, v);
            events.push_back({j, v, true});
        }
    };
    std::vector<std::size_t> hard;
    TCrowdedTime crowd;
    bool crowdActive = false;
    TCrowdBits crowdBits;
    bool bitsActive = false;
    std::vector<std::size_t> members;
    std::vector<std::tuple<double, double, double>> spanKeys;
    std::vector<std::uint64_t> packedSpans;
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        const TNodeFacts& a = facts[i];
        if (i == 0 || facts[i - 1].group != a.group) {
            // A crowded time is pushed by cells of nodes when spacing and
            // offsets allow it (see TCrowdedTime); a small one pair by pair.
            const std::size_t end = groupEnd[a.group];
            if (bitsActive) crowdBits.Flush(offsets);
            bitsActive = false;
            crowdActive = end - i >= kCrowdedTime && spacing >= 0;
            for (std::size_t j = i; crowdActive && j < end; ++j)
                crowdActive = offsets[j] >= 0 && !std::signbit(offsets[j]);
            if (crowdActive && spacing > 0) {
                // Pushed apart, nodes of many different spans move one by
                // one, which pair by pair does quicker; nodes of few spans
                // move in whole cells.
                const std::size_t distinct = DistinctSpans(spans, i, end, packedSpans, spanKeys);
                if (distinct * kNodesPerSpan > end - i) {
                    crowdActive = false;
                    members.clear();
                    for (std::size_t j = i + 1; j < end; ++j)
                        if (drawn[j]) members.push_back(j);
                    bitsActive = crowdBits.Start(i, end - i, members, offsets, spans);
                }
            }
            if (crowdActive) {
                members.clear();
                for (std::size_t j = i + 1; j < end; ++j)
                    if (drawn[j]) members.push_back(j);
                crowd.Start(i, end - i, members, offsets, spans);
            }
        }
        if (crowdActive && crowd.Holds(i)) {
            offsets[i] = crowd.OffsetOf(i);
            crowd.Remove(i);
        }
        if (bitsActive && crowdBits.Holds(i)) {
            offsets[i] = crowdBits.OffsetOf(i);
            crowdBits.Remove(i);
        }
        if (!a.drawn) continue;
        const double x = timeX(a.group);
        const double offsetA = offsets[i];
        const double xa = x + offsetA;
        const std::size_t end = groupEnd[a.group];
        targets.assign(links.begin() + static_cast<std::ptrdiff_t>(linkBegin[i]),
                       links.begin() + static_cast<std::ptrdiff_t>(linkBegin[i + 1]));
        std::sort(targets.begin(), targets.end());
        targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
        // The pairs in order, with the offsets set first and the record of
        // the time told afterwards in the same order. A pair changes only the
        // later node's offset, and a node linked from the reference moves
        // before its closeness is judged, so the offsets come out as the pair
        // by pair loop sets them. Every close node moves to one offset, so
        // only the first of them can change a record that exists (offsets
        // below zero from odd metrics keep every move).
        if (bitsActive) {
            // A crowded time of many spans: links first, then the close
            // nodes that meet. The record hears the links and the first
            // move in list order: the pushed offset is above zero, so the
            // first move leaves a record that hears it, and hearing it again
            // changes nothing.
            linkTargets(crowdBits, offsetA);
            const double pushed = offsetA + spacing;
            std::size_t first = 0;
            auto meets = [&](std::size_t j, double xb) {
                return SpansMeet(spans[i], spans[j], a, facts[j], xa, xb, side);
            };
            if (crowdBits.Push(i, offsetA, x, spacing, side, first, meets)) events.push_back({first, pushed, false});
            sortEvents();
            for (const TOffsetEvent& e : events) record(e.node, e.offset);
        } else if (crowdActive) {
            // The crowded time: links first, then the close nodes that meet,
            // as below; the record hears the links and one move.
            linkTargets(crowd, offsetA);
            // The record hears the moves in list order among the links, and
            // one offset twice as once: the first and the last move stand for
            // all of them. Where the record stands already the order does not
            // matter; where it holds the pushed offset, nodes left standing
            // there tell it nothing; where it is missing and nothing of this
            // reference is above zero, it stays missing.
            const double pushed = offsetA + spacing;
            const bool recorded = standing.Has(a.group);
            bool linkAboveZero = false;
            for (const TOffsetEvent& e : events) linkAboveZero = linkAboveZero || e.offset > 0;
            TCrowdedTime::TStill still = TCrowdedTime::TStill::ends;
            if (recorded)
                still = standing.Holds(a.group, pushed) ? TCrowdedTime::TStill::skip : TCrowdedTime::TStill::any;
            else if (!(pushed > 0) && !linkAboveZero) still = TCrowdedTime::TStill::skip;
            std::size_t first = 0, last = 0;
            auto meets = [&](std::size_t j, double xb) {
                return SpansMeet(spans[i], spans[j], a, facts[j], xa, xb, side);
            };
            if (crowd.Push(spans[i], offsetA, x, spacing, side, !recorded, still, first, last, meets)) {
                events.push_back({first, pushed, false});
                events.push_back({last, pushed, false});
            }
            sortEvents();
            for (const TOffsetEvent& e : events) record(e.node, e.offset);
        } else {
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
                const bool rowInside =
                    ((b.low <= sa.row) & (sa.row <= b.high)) | ((sa.low <= b.row) & (b.row <= sa.high));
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
            sortEvents();
            bool recordedMove = false;
            for (const TOffsetEvent& e : events) {
                if (!e.link && recordedMove && !everyMove) continue;
                record(e.node, e.offset);
                recordedMove = recordedMove || !e.link;
            }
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
    if (crowdActive) crowd.Flush(offsets);
    if (bitsActive) crowdBits.Flush(offsets);
    for (std::size_t i = 1; i < list.size(); ++i) list[i]->SetXOffset(offsets[i]);
    return true;
}

// ---- the spacing pass when numbers and times disagree ----
//
// An edit moves node times and keeps the numbers, so the number order need
// not be the order of times and the table above does not apply. A pair still
// acts only when the later node shares the reference's time or stands within
// the node spacing of it; x grows with time and never shrinks while the pass
// runs. So a reference visits, in number order, the later nodes of earlier
// times than its own (behind it in number, ahead of it in time), of its own
// time, and of the later times whose x is within the spacing. Of the earlier
// times only the last few can be within its reach: a node's offset is at most
// the width of its time's record, and where records count that width lies
// before the next calendar time, so a time's nodes stand left of the x of the
// next calendar time; where they do not count, no node after the first
// stands further right of its time's x than the largest offset the pass has
// set. The earlier times out of reach stay so while the reference acts: it
// moves only nodes of the times it visits, and a record counts only for
// later calendar times.
// The later nodes of one time are the tail of that time's nodes in list
// order, kept per time, and the tails are visited in list order, so the rules
// of each pair are the pair-by-pair loop's, applied in its order; the x of a
// time comes from running sums of the record widths, as above.

bool Tpertgra::SpreadNodesAcrossTimeOrder(const std::vector<Tvertex*>& list)
{
    if (list.size() < 2) return true;
    TSpreadArrays& arrays = SpreadArrays();
    std::vector<double>& nodeTimes = arrays.nodeTimes;
    FitKept(nodeTimes, list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        nodeTimes[i] = list[i]->GetTime();
        if (std::isnan(nodeTimes[i])) return false;
    }
    std::vector<double>& times = arrays.times;
    FitKept(times, list.size());
    std::copy(nodeTimes.begin(), nodeTimes.end(), times.begin());
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    for (std::size_t g = 1; g < times.size(); ++g)
        if (times[g] - times[g - 1] < 1e-8) return false;
    const auto axis = GetTimeAxis();
    const bool countRecords = GetViewKind() != 0;
    const double left = GetChartLeft();
    const double spacing = metrics.nodeSpacing;
    const double side = metrics.workNodeOffset;

    ReadNodes(list, nodeTimes, arrays);
    std::vector<TNodeFacts>& facts = arrays.facts;
    const std::vector<TRowSpan>& spans = arrays.spans;
    for (std::size_t i = 0; i < list.size(); ++i)
        facts[i].group =
            static_cast<std::size_t>(std::lower_bound(times.begin(), times.end(), nodeTimes[i]) - times.begin());
    TTimeRecords standing;
    if (!standing.Read(times, *axis, displacements)) return false;
    // The x of each time as last read, good until a record next takes an offset.
    std::vector<double> knownX(times.size(), 0.0);
    std::vector<std::uint64_t> knownAt(times.size(), 0);
    std::uint64_t recordsRead = 1;
    auto timeX = [&](std::size_t g) {
        if (knownAt[g] != recordsRead) {
            knownX[g] = standing.TimeX(g, left, *axis, countRecords);
            knownAt[g] = recordsRead;
        }
        return knownX[g];
    };
    std::vector<double>& offsets = arrays.offsets;
    FitKept(offsets, list.size());
    std::fill(offsets.begin(), offsets.end(), 0.0);
    // The plan's SetNodeDisplacement, with the record found by its time's index.
    double largestOffset = 0.0; // of the nodes after the first
    auto setOffset = [&](std::size_t j, double offset) {
        offsets[j] = offset;
        largestOffset = std::max(largestOffset, offset);
        standing.Take(facts[j].group, nodeTimes[j], offset, displacements);
        ++recordsRead;
    };
    // Tvertex::IsTooClose on the rows read once.
    auto tooClose = [&](std::size_t i, double xa, std::size_t j, double xb) {
        return !(std::fabs(xb - xa) > spacing) && SpansMeet(spans[i], spans[j], facts[i], facts[j], xa, xb, side);
    };

    offsets[0] = list[0]->GetXOffset();
    // The list indices of each time's nodes in list order; the nodes of a
    // time not yet taken as reference are those from waitingFrom on.
    const std::size_t timeCount = times.size();
    std::vector<std::size_t> firstOfTime(timeCount + 1, 0);
    for (const TNodeFacts& f : facts) ++firstOfTime[f.group + 1];
    for (std::size_t g = 0; g < timeCount; ++g) firstOfTime[g + 1] += firstOfTime[g];
    std::vector<std::size_t>& byTime = arrays.byTime;
    FitKept(byTime, list.size());
    std::vector<std::size_t> waitingFrom(firstOfTime.begin(), firstOfTime.end() - 1);
    for (std::size_t i = 0; i < list.size(); ++i) byTime[waitingFrom[facts[i].group]++] = i;
    waitingFrom.assign(firstOfTime.begin(), firstOfTime.end() - 1);
    auto waitingOf = [&](std::size_t g, std::size_t i) {
        std::size_t& k = waitingFrom[g];
        while (k < firstOfTime[g + 1] && byTime[k] <= i) ++k;
        return k;
    };
    // The first time of each calendar time: times a rest day apart can share one.
    std::vector<std::size_t> firstOfCalendarTime(timeCount, 0);
    for (std::size_t g = 1; g < timeCount; ++g)
        firstOfCalendarTime[g] =
            axis->ShiftOverRestDays(times[g - 1]) == axis->ShiftOverRestDays(times[g]) ? firstOfCalendarTime[g - 1] : g;
    std::vector<std::size_t> others;
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        const TNodeFacts& a = facts[i];
        if (!a.drawn) continue;
        const double x = timeX(a.group);
        const double offsetA = offsets[i];
        const double xa = x + offsetA;
        // Later times whose x is already beyond the spacing stay beyond it.
        std::size_t last = a.group;
        while (last + 1 < timeCount && timeX(last + 1) <= xa + spacing + 1e-6) ++last;
        // The first earlier time whose nodes may stand within the spacing.
        const double reach = xa - spacing - 1e-6;
        const double beyond = countRecords ? 0.0 : largestOffset;
        std::size_t first = 0;
        for (std::size_t high = a.group; first < high;) {
            const std::size_t mid = first + (high - first) / 2;
            if (timeX(mid) + beyond < reach) first = mid + 1;
            else high = mid;
        }
        if (countRecords && first > 0) first = firstOfCalendarTime[first - 1];
        // The later nodes of the other times within reach, in list order.
        others.clear();
        std::size_t tails = 0;
        for (std::size_t g = first; g <= last; ++g) {
            if (g == a.group) continue;
            const std::size_t from = waitingOf(g, i);
            if (from == firstOfTime[g + 1]) continue;
            others.insert(others.end(), byTime.begin() + static_cast<std::ptrdiff_t>(from),
                          byTime.begin() + static_cast<std::ptrdiff_t>(firstOfTime[g + 1]));
            ++tails;
        }
        if (tails > 1) std::sort(others.begin(), others.end());
        // Tvertex::HasWorkTo holds only for the nodes of its time its works end in.
        const auto targets = arrays.links.begin() + static_cast<std::ptrdiff_t>(arrays.linkBegin[i]);
        const auto targetsEnd = arrays.links.begin() + static_cast<std::ptrdiff_t>(arrays.linkBegin[i + 1]);
        std::sort(targets, targetsEnd);
        auto visit = [&](std::size_t j) {
            if (!facts[j].drawn) return;
            if (facts[j].group == a.group) {
                if (std::binary_search(targets, targetsEnd, j)) setOffset(j, std::max(offsetA, offsets[j]));
                if (tooClose(i, xa, j, x + offsets[j])) setOffset(j, offsetA + spacing);
                return;
            }
            const double xb = timeX(facts[j].group) + offsets[j];
            if (tooClose(i, xa, j, xb)) setOffset(j, (spacing - (xb - xa)) + offsets[j]);
        };
        // The nodes of its own time merged with the others by list index.
        std::size_t own = waitingOf(a.group, i);
        const std::size_t ownEnd = firstOfTime[a.group + 1];
        auto other = others.begin();
        for (; own < ownEnd; ++own) {
            for (; other != others.end() && *other < byTime[own]; ++other) visit(*other);
            visit(byTime[own]);
        }
        for (; other != others.end(); ++other) visit(*other);
    }
    for (std::size_t i = 1; i < list.size(); ++i) list[i]->SetXOffset(offsets[i]);
    return true;
}
