// The logical network view: node times are borrowed as columns (a real work
// spans one column step, a dummy none), nodes that stand too close are pushed
// apart through displacement records, and the works run from node to node.
// While the layout works the plan's rest days are set aside, so a column's x
// does not pass through the calendar; guards give times and rest days back on
// every way out.
#include "netview/logical_layout.h"

#include "core/number_format.h"
#include "core/prefetch.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/flat_schedule.h"
#include "plan/pertgra.h"
#include "plan/time_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>

namespace {

// A pass over a big plan's nodes in column order waits on memory at each of
// them: a pass that reads or writes only the nodes asks for one a few places
// ahead.
void PrefetchNodeAhead(const std::vector<Tvertex*>& list, std::size_t i)
{
    constexpr std::size_t Ahead = 16;
    if (i + Ahead < list.size()) PrefetchObject(list[i + Ahead]);
}

// Gives every node its time back when the layout ends, however it ends.
class TNodeTimesGuard {
public:
    explicit TNodeTimesGuard(const std::vector<Tvertex*>& nodes) : nodes_(nodes)
    {
        times_.reserve(nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            PrefetchNodeAhead(nodes, i);
            times_.push_back(nodes[i]->GetTime());
        }
    }
    // The nodes with the times they had, read before.
    TNodeTimesGuard(std::span<Tvertex* const> nodes, const std::vector<float>& times)
        : nodes_(nodes.begin(), nodes.end()), times_(times.begin(), times.end())
    {
    }
    ~TNodeTimesGuard() { Restore(); }
    TNodeTimesGuard(const TNodeTimesGuard&) = delete;
    TNodeTimesGuard& operator=(const TNodeTimesGuard&) = delete;
    // Once the layout has given the times back itself.
    void Release() { nodes_.clear(); }
    void Restore() const
    {
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            PrefetchNodeAhead(nodes_, i);
            nodes_[i]->SetTimeValue(times_[i]);
        }
    }
    double TimeOf(std::size_t i) const { return times_[i]; }

private:
    std::vector<Tvertex*> nodes_;
    std::vector<double> times_;
};

// Puts the rest intervals and the rest-day boxes back when the spacing ends.
class TRestDaysGuard {
public:
    explicit TRestDaysGuard(Tpertgra& plan)
        : plan_(plan), intervals_(plan.GetRestDays()), boxes_(plan.GetRestDayBoxes())
    {
    }
    ~TRestDaysGuard()
    {
        TPertTime_out back;
        back.Intervals = std::move(intervals_);
        back.RestDayBoxes = std::move(boxes_);
        plan_.SetRestDays(back);
    }
    TRestDaysGuard(const TRestDaysGuard&) = delete;
    TRestDaysGuard& operator=(const TRestDaysGuard&) = delete;

private:
    Tpertgra& plan_;
    std::vector<Ttimeintval> intervals_;
    std::vector<_box2d> boxes_;
};

struct TRowSpans {
    int inLargest = 0, inSmallest = 0, outLargest = 0, outSmallest = 0;
};

// A walk over the nodes of a big plan in column order waits on memory at every
// node, work and work data: each walk asks for those a few nodes ahead. The
// list holds the nodes or owns them.
template <typename List>
void PrefetchAhead(const List& list, std::size_t i)
{
    // In steps, so that each reads only what the step before asked for: the
    // node, its first work, then that work's data, end node and next work,
    // then the next work's data and end node.
    constexpr std::size_t NodesAhead = 12, WorksAhead = 8, DataAhead = 4, NextAhead = 2;
    if (i + NodesAhead < list.size()) PrefetchObject(std::to_address(list[i + NodesAhead]));
    if (i + WorksAhead < list.size()) PrefetchObject(list[i + WorksAhead]->GetFirstWork());
    if (i + DataAhead < list.size())
        if (const Tedge* w = list[i + DataAhead]->GetFirstWork()) {
            Prefetch(&w->GetWorkdata()->type);
            Prefetch(w->GetEndNode());
            Prefetch(w->GetNextWork());
        }
    if (i + NextAhead < list.size())
        if (const Tedge* w = list[i + NextAhead]->GetFirstWork())
            if (const Tedge* next = w->GetNextWork()) {
                Prefetch(&next->GetWorkdata()->type);
                Prefetch(next->GetEndNode());
            }
}

// Laying out a node's works writes each of them whole and reads its two
// nodes: the works and nodes are asked for a few nodes ahead, in steps.
template <typename List>
void PrefetchLayoutAhead(const List& list, std::size_t i)
{
    constexpr std::size_t NodesAhead = 12, WorksAhead = 8, NodesOfWorkAhead = 4, NextAhead = 2;
    if (i + NodesAhead < list.size()) PrefetchObject(std::to_address(list[i + NodesAhead]));
    if (i + WorksAhead < list.size()) PrefetchObject(list[i + WorksAhead]->GetFirstWork());
    if (i + NodesOfWorkAhead < list.size())
        if (const Tedge* w = list[i + NodesOfWorkAhead]->GetFirstWork()) {
            Prefetch(w->GetEndNode());
            PrefetchObject(w->GetNextWork());
        }
    if (i + NextAhead < list.size())
        if (const Tedge* w = list[i + NextAhead]->GetFirstWork())
            if (const Tedge* next = w->GetNextWork()) Prefetch(next->GetEndNode());
}

// What the back node search reads of the nodes of an order, by place: each
// node's first place in the order (whose spans it has), its row, its x, and
// the row spans at every first place.
struct TOrderRows {
    std::vector<std::int32_t> first;
    std::vector<int> row;
    std::vector<double> x;
    std::vector<TRowSpans> spans;
};

// Marks every node of the order with its first place in it, reads each node
// once, then walks the works in list order for the spans. Nodes outside the
// order carry no mark and get no spans.
TOrderRows GatherOrderRows(const Tpertgra& plan, const std::vector<Tvertex*>& order)
{
    const std::size_t n = order.size();
    TOrderRows g;
    g.first.resize(n);
    g.row.resize(n);
    g.x.resize(n);
    g.spans.resize(n);
    for (const auto& v : plan.nodes) v->SetListIndex(-1);
    for (std::size_t i = n; i-- > 0;) {
        if (i >= 16) PrefetchObject(order[i - 16]);
        order[i]->SetListIndex(static_cast<std::int32_t>(i));
    }
    // Nodes of one time share its x: the axis is asked once per time.
    double lastTime = 0.0, lastX = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        PrefetchNodeAhead(order, i);
        const Tvertex* v = order[i];
        g.first[i] = v->GetListIndex();
        const int r = v->GetRow();
        g.row[i] = r;
        g.spans[i] = {r, r, r, r};
        const double t = v->GetTime();
        if (i == 0 || t != lastTime) {
            lastTime = t;
            lastX = plan.TimeToViewX(t);
        }
        g.x[i] = lastX + v->GetXOffset();
    }
    auto spansOf = [&](const Tvertex* v) -> TRowSpans* {
        const std::int32_t i = v ? v->GetListIndex() : -1;
        return i >= 0 && static_cast<std::size_t>(i) < n && order[static_cast<std::size_t>(i)] == v
                   ? &g.spans[static_cast<std::size_t>(i)]
                   : nullptr;
    };
    for (std::size_t k = 0; k < plan.nodes.size(); ++k) {
        PrefetchLayoutAhead(plan.nodes, k);
        TRowSpans* out = spansOf(plan.nodes[k].get());
        for (const Tedge* w = plan.nodes[k]->GetFirstWork(); w; w = w->GetNextWork()) {
            const int row = static_cast<int>(w->GetRow());
            if (TRowSpans* in = spansOf(w->GetEndNode())) {
                in->inLargest = std::max(in->inLargest, row);
                in->inSmallest = std::min(in->inSmallest, row);
            }
            if (out) {
                out->outLargest = std::max(out->outLargest, row);
                out->outSmallest = std::min(out->outSmallest, row);
            }
        }
    }
    return g;
}

bool RowsCollide(const TRowSpans& b, int bRow, const TRowSpans& c, int cRow)
{
    if (std::min(c.inSmallest, c.outSmallest) <= bRow && bRow <= std::max(c.inLargest, c.outLargest)) return true;
    if (std::min(b.inSmallest, b.outSmallest) <= cRow && cRow <= std::max(b.inLargest, b.outLargest)) return true;
    if (c.inSmallest <= b.inLargest && c.inLargest >= b.inSmallest) return true;
    return c.outSmallest <= b.outLargest && c.outLargest >= b.outSmallest;
}

// The back node of every node of the order, from what was gathered of it;
// with places, each one's place in the order too (-1 without one).
std::vector<TNodebacknode> SearchBackNodes(const TOrderRows& g, const std::vector<Tvertex*>& order, double spacing,
                                           std::vector<std::int32_t>* places)
{
    // Every offset is 0 and no record stands while the pairs are built, and the
    // order runs by column: the nodes within the spacing of a node follow it
    // without a gap, so each search stops at the first node beyond it.
    const std::vector<double>& x = g.x;
    bool ordered = true;
    for (std::size_t i = 1; i < order.size() && ordered; ++i) ordered = x[i] >= x[i - 1];
    std::vector<TNodebacknode> pairs;
    pairs.reserve(order.size());
    if (places) places->assign(order.size(), -1);
    for (std::size_t i = 0; i < order.size(); ++i) {
        // A node listed twice has the spans of its first place.
        const TRowSpans& bs = g.spans[static_cast<std::size_t>(g.first[i])];
        Tvertex* back = nullptr;
        for (std::size_t j = i + 1; j < order.size(); ++j) {
            if (!(x[j] - x[i] < spacing)) {
                if (ordered) break;
                continue;
            }
            if (RowsCollide(bs, g.row[i], g.spans[static_cast<std::size_t>(g.first[j])], g.row[j])) {
                back = order[j];
                if (places) (*places)[i] = static_cast<std::int32_t>(j);
                break;
            }
        }
        pairs.push_back({order[i], back});
    }
    return pairs;
}

// The x of a column from the chart's left edge, with the records set so far:
// running sums of the record widths over the distinct columns (Fenwick tree),
// the records found by their column's index. Used while the rest days are
// away, so a time is its own calendar time.
class TColumnAxis {
public:
    // The columns are the times given, in any order and repeated.
    TColumnAxis(Tpertgra& plan, std::vector<double> times) : plan_(plan), columns_(std::move(times))
    {
        std::sort(columns_.begin(), columns_.end());
        columns_.erase(std::unique(columns_.begin(), columns_.end()), columns_.end());
        records_.assign(columns_.size(), nullptr);
        tree_.assign(columns_.size() + 1, 0.0);
        left_ = plan.GetChartLeft();
        axis_ = plan.GetTimeAxis();
        countRecords_ = plan.GetViewKind() != 0;
        base_.resize(columns_.size());
        for (std::size_t i = 0; i < columns_.size(); ++i) base_[i] = left_ + axis_->GetScale().TimeToX(columns_[i]);
        for (const auto& d : plan.displacements) {
            const std::size_t i = IndexOf(d->time);
            if (i < columns_.size() && !records_[i]) {
                records_[i] = d.get();
                Add(i, d->width);
            }
        }
    }
    // False when two distinct columns lie closer than the time comparisons see.
    bool Usable() const
    {
        for (std::size_t i = 1; i < columns_.size(); ++i)
            if (columns_[i] - columns_[i - 1] < 1e-8) return false;
        return true;
    }
    double ViewX(double t) const
    {
        const double x = left_ + axis_->GetScale().TimeToX(t);
        if (!countRecords_) return x;
        return x + RecordsBefore(static_cast<std::size_t>(std::lower_bound(columns_.begin(), columns_.end(), t) -
                                                          columns_.begin()));
    }
    // ViewX of the column at the index.
    double ColumnX(std::size_t i) const { return countRecords_ ? base_[i] + RecordsBefore(i) : base_[i]; }
    double NodeX(const Tvertex* v) const { return ViewX(v->GetTime()) + v->GetXOffset(); }
    std::size_t Count() const { return columns_.size(); }
    // The index of the column at the time; the count of columns for none.
    std::size_t IndexOf(double t) const
    {
        const auto it = std::lower_bound(columns_.begin(), columns_.end(), t);
        return it != columns_.end() && *it == t ? static_cast<std::size_t>(it - columns_.begin()) : columns_.size();
    }
    // The plan's RecordNodeDisplacement, for a node at the time (the column
    // at the index) with the offset.
    void Record(std::size_t i, double time, double offset)
    {
        if (Tdisplace* d = records_[i]) {
            if (offset > d->width) {
                Add(i, offset - d->width);
                d->width = offset;
            }
            return;
        }
        plan_.displacements.push_back(std::make_unique<Tdisplace>(Tdisplace{time, offset, offset}));
        records_[i] = plan_.displacements.back().get();
        Add(i, offset);
    }
    void Record(const Tvertex* v) { Record(IndexOf(v->GetTime()), v->GetTime(), v->GetXOffset()); }

private:
    // The widths of the records of the columns before the index.
    double RecordsBefore(std::size_t end) const
    {
        double s = 0.0;
        for (std::size_t i = end; i > 0; i -= i & (~i + 1)) s += tree_[i];
        return s;
    }
    void Add(std::size_t i, double delta)
    {
        for (++i; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
    }

    Tpertgra& plan_;
    std::vector<double> columns_;
    // Each column's x without the records.
    std::vector<double> base_;
    std::vector<Tdisplace*> records_;
    std::vector<double> tree_;
    double left_ = 0.0;
    std::shared_ptr<const TNetTimeAxis> axis_;
    bool countRecords_ = true;
};

// The plan's own reads, for columns the table cannot tell apart.
struct TPlainColumns {
    Tpertgra& plan;
    double ViewX(double t) const { return plan.TimeToViewX(t); }
    double NodeX(const Tvertex* v) const { return plan.GetNodeX(v); }
    void Record(Tvertex* v) { plan.RecordNodeDisplacement(v); }
};

// The nodes of the spacing core read through the plan, in the order given:
// a node is its own handle, and x is read as the columns say.
template <typename Columns>
struct TNodeReads {
    using Node = Tvertex*;
    Tpertgra& plan;
    const std::vector<Tvertex*>& v;
    Columns& columns;

    std::size_t Count() const { return v.size(); }
    Node At(std::size_t i) const { return v[i]; }
    // f(start, end) for every work of the node at i that can push its end node.
    template <typename F>
    void ForEachPushingWork(std::size_t i, F f) const
    {
        PrefetchAhead(v, i);
        for (Tedge* w = v[i]->GetFirstWork(); w; w = w->GetNextWork())
            if (!w->IsDummy() && !w->IsMilestone()) f(w->GetStartNode(), w->GetEndNode());
    }
    double Time(Node n) const { return n->GetTime(); }
    double Offset(Node n) const { return n->GetXOffset(); }
    void SetOffset(Node n, double x) const { n->SetXOffset(x); }
    // The x of the node's column, and the node's x.
    double ColumnX(Node n) const { return columns.ViewX(n->GetTime()); }
    double NodeX(Node n) const { return columns.NodeX(n); }
    void Record(Node n) const { columns.Record(n); }
    // The back node of the node at i; null without one.
    Node BackNode(std::size_t i) const
    {
        PrefetchNodeAhead(v, i);
        return plan.nodeBackLinks[i].node == v[i] ? plan.nodeBackLinks[i].backNode
                                                  : FindPairedNode(plan.nodeBackLinks, v[i]);
    }
    bool Exists(Node n) const { return n != nullptr; }
    bool MilestoneOnly(Node n) const { return plan.IsMilestoneOnlyNode(n); }
};

// Steps 7 to 9 of the spacing core, on any way of reading the nodes and x.
template <typename Nodes>
void SpreadColumns(const Tpertgra& plan, Nodes& nodes)
{
    using Node = typename Nodes::Node;
    const double spacing = plan.metrics.nodeSpacing;
    auto push = [&](Node from, Node to) {
        if (IsSameValue(nodes.Time(from), nodes.Time(to), 8)) nodes.SetOffset(to, nodes.Offset(from) + spacing);
        else nodes.SetOffset(to, spacing - (nodes.ColumnX(to) - nodes.ColumnX(from) - nodes.Offset(from)));
        nodes.Record(to);
    };
    const std::size_t n = nodes.Count();
    for (std::size_t i = 0; i < n; ++i)
        nodes.ForEachPushingWork(i, [&](Node a, Node b) {
            if (nodes.NodeX(b) - nodes.NodeX(a) < spacing) push(a, b);
        });
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Node r = nodes.BackNode(i);
        const Node p = nodes.At(i);
        const Node q = nodes.At(i + 1);
        if (nodes.NodeX(q) < nodes.NodeX(p)) nodes.SetOffset(q, nodes.NodeX(p) - nodes.ColumnX(q));
        if (!nodes.Exists(r) || nodes.MilestoneOnly(r)) continue;
        if (nodes.NodeX(r) - nodes.NodeX(p) < spacing) push(p, r);
    }
}

// Lowers the record's smallest offset to that of any of the nodes, given by
// count, time and offset, at its time.
template <typename TimeOf, typename OffsetOf>
void LowerThroughNodes(Tdisplace& d, std::size_t n, TimeOf timeOf, OffsetOf offsetOf)
{
    for (std::size_t i = 0; i < n; ++i)
        if (std::fabs(timeOf(i) - d.time) < 1e-9 && offsetOf(i) < d.smallestOffset) d.smallestOffset = offsetOf(i);
}

// Each record's smallest offset: the least offset of the nodes at its time,
// the nodes given by count, time and offset.
template <typename TimeOf, typename OffsetOf>
void SetSmallestOffsets(Tpertgra& plan, std::size_t n, TimeOf timeOf, OffsetOf offsetOf, bool usable)
{
    std::unordered_map<double, double> least;
    for (std::size_t i = 0; i < n; ++i) {
        auto [it, fresh] = least.emplace(timeOf(i), offsetOf(i));
        if (!fresh) it->second = std::min(it->second, offsetOf(i));
    }
    for (const auto& d : plan.displacements) {
        const auto it = least.find(d->time);
        if (usable && it != least.end()) {
            if (it->second < d->smallestOffset) d->smallestOffset = it->second;
            continue;
        }
        LowerThroughNodes(*d, n, timeOf, offsetOf);
    }
}

// The spacing through the plan's nodes in the order v, with the rest days
// away and the records cleared: x from the table of columns where it tells
// the columns apart, else as the plan reads it.
void SpreadThroughNodes(Tpertgra& plan, const std::vector<Tvertex*>& v, TColumnAxis& table, bool tableOn)
{
    const bool usable = tableOn && table.Usable();
    if (usable) {
        TNodeReads<TColumnAxis> reads{plan, v, table};
        SpreadColumns(plan, reads);
    } else {
        TPlainColumns plain{plan};
        TNodeReads<TPlainColumns> reads{plan, v, plain};
        SpreadColumns(plan, reads);
    }
    SetSmallestOffsets(
        plan, v.size(),
        [&](std::size_t i) {
            PrefetchNodeAhead(v, i);
            return v[i]->GetTime();
        },
        [&](std::size_t i) { return v[i]->GetXOffset(); }, usable);
}

// ---- the layout over tables ----
//
// A big plan's nodes, works and work data fill far more than the caches, and
// the layout reads each of them in several passes in an order of its own.
// While the network gathered for the schedule is the plan's, the layout reads
// what it needs of every node and work once, in the order they were gathered,
// into tables by the node's place in the plan's list; the columns, the back
// nodes and the spacing work on the tables, and each node is written twice:
// its column and cleared offset, which the numbering by column reads, and its
// place and time at the end. The results are those of the passes through the
// nodes bit for bit: the comparison test turns the tables off.
struct TLayoutTables {
    flatschedule::TGatheredNetwork net;
    // The numbered order, by places.
    std::vector<std::int32_t> order;
    // By node: its own time, its column, offset and row.
    std::vector<float> time, column;
    std::vector<double> offset;
    std::vector<std::int32_t> row;
    // Whether a work starts or ends at the node: the column walk reads its
    // row as at least 0 from then on.
    std::vector<std::uint8_t> touched;
    // Whether the node's degrees are those of one work alone, in or out.
    std::vector<std::uint8_t> oneWork;
    // By work: its row, whether it is a dummy, whether it can push its end
    // node (neither a dummy nor a milestone).
    std::vector<std::int32_t> arcRow;
    std::vector<std::uint8_t> arcDummy, arcPushes;
};

// The places of the list, when it is the numbering the network handed out last.
bool NumberedPlaces(const flatschedule::TGatheredNetwork& net, const std::vector<Tvertex*>& list,
                    std::vector<std::int32_t>& places)
{
    if (list.size() != net.nodes.size() || net.numbered.size() != list.size()) return false;
    for (std::size_t k = 0; k < list.size(); ++k)
        if (net.nodes[static_cast<std::size_t>(net.numbered[k])] != list[k]) return false;
    places.assign(net.numbered.begin(), net.numbered.end());
    return true;
}

// Reads the tables in one walk over the nodes and their works; false, with
// nothing changed, when the network is not gathered, the order is not its
// numbering, or a work's start is not the node it leaves.
bool GatherLayoutTables(const Tpertgra& plan, const std::vector<Tvertex*>& order, TLayoutTables& t)
{
    if (!flatschedule::GatheredNetwork(plan, t.net) || !NumberedPlaces(t.net, order, t.order)) return false;
    const auto& net = t.net;
    const std::size_t n = net.nodes.size();
    const std::size_t arcs = net.arcEnd.size();
    t.time.resize(n);
    t.offset.resize(n);
    t.row.resize(n);
    t.touched.assign(n, 0);
    t.oneWork.resize(n);
    t.arcRow.resize(arcs);
    t.arcDummy.resize(arcs);
    t.arcPushes.resize(arcs);
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 16 < n) PrefetchObject(net.nodes[i + 16]);
        const Tvertex* v = net.nodes[i];
        t.time[i] = static_cast<float>(v->GetTime());
        t.offset[i] = v->GetXOffset();
        t.row[i] = v->GetRow();
        const int in = v->GetInDegree(), out = v->GetOutDegree();
        t.oneWork[i] = (in == 0 && out == 1) || (in == 1 && out == 0);
        for (std::uint32_t a = net.firstArc[i]; a < net.firstArc[i + 1]; ++a) {
            if (a + 16 < arcs) PrefetchObject(net.arcWork[a + 16]);
            if (a + 8 < arcs) Prefetch(&net.arcData[a + 8]->type);
            const Tedge* w = net.arcWork[a];
            if (w->GetStartNode() != v) return false;
            t.arcRow[a] = static_cast<std::int32_t>(w->GetRow());
            const bool dummy = w->IsDummy();
            t.arcDummy[a] = dummy;
            t.arcPushes[a] = !dummy && !w->IsMilestone();
            t.touched[i] = 1;
            t.touched[static_cast<std::size_t>(net.arcEnd[a])] = 1;
        }
    }
    return true;
}

// The columns: nodes in the numbered order, each work moving its end node to
// a column step after its start (a dummy to its start) when that is later.
void PlaceColumns(TLayoutTables& t, int step)
{
    t.column.assign(t.net.nodes.size(), 0.0f);
    for (const std::int32_t s : t.order) {
        const auto i = static_cast<std::size_t>(s);
        for (std::uint32_t a = t.net.firstArc[i]; a < t.net.firstArc[i + 1]; ++a) {
            // Read per work: a work may end where it starts.
            const double from = t.column[i];
            const auto e = static_cast<std::size_t>(t.net.arcEnd[a]);
            double to = t.column[e];
            const double reach = t.arcDummy[a] ? from : from + step;
            if (reach > to) to = reach;
            t.column[e] = NarrowToFloat(to);
        }
    }
    for (std::size_t i = 0; i < t.row.size(); ++i)
        if (t.touched[i] && t.row[i] < 0) t.row[i] = 0;
}

// The spacing core's nodes read from the tables: a node is its place in the
// plan's list, and x is read from the table of columns.
struct TTableReads {
    using Node = std::int32_t;
    Tpertgra& plan;
    TLayoutTables& t;
    // The nodes by place in the numbering by column, and each one's back node.
    const std::vector<std::int32_t>& at;
    const std::vector<std::int32_t>& back;
    TColumnAxis& columns;
    // Each node's column in the table.
    const std::vector<std::size_t>& columnOf;

    std::size_t Count() const { return at.size(); }
    Node At(std::size_t i) const { return at[i]; }
    template <typename F>
    void ForEachPushingWork(std::size_t i, F f) const
    {
        const auto s = static_cast<std::size_t>(at[i]);
        for (std::uint32_t a = t.net.firstArc[s]; a < t.net.firstArc[s + 1]; ++a)
            if (t.arcPushes[a]) f(at[i], t.net.arcEnd[a]);
    }
    double Time(Node n) const { return t.column[static_cast<std::size_t>(n)]; }
    double Offset(Node n) const { return t.offset[static_cast<std::size_t>(n)]; }
    void SetOffset(Node n, double x) const { t.offset[static_cast<std::size_t>(n)] = x; }
    double ColumnX(Node n) const { return columns.ColumnX(columnOf[static_cast<std::size_t>(n)]); }
    double NodeX(Node n) const { return ColumnX(n) + Offset(n); }
    void Record(Node n) const { columns.Record(columnOf[static_cast<std::size_t>(n)], Time(n), Offset(n)); }
    Node BackNode(std::size_t i) const { return back[i]; }
    bool Exists(Node n) const { return n >= 0; }
    // Only a node with one work, leaving or entering, can be a milestone's alone.
    bool MilestoneOnly(Node n) const
    {
        const auto i = static_cast<std::size_t>(n);
        return t.oneWork[i] && plan.IsMilestoneOnlyNode(t.net.nodes[i]);
    }
};

// The plan's SpreadLogicalNodes over the tables, the nodes holding their
// columns and cleared offsets. False when the offsets it leaves are the
// nodes' rather than the tables'.
bool SpreadOnTables(Tpertgra& plan, TLayoutTables& t)
{
    const std::vector<Tvertex*> v = plan.NumberNodesInOrder(plan.orderedNodes);
    flatschedule::TGatheredNetwork net;
    std::vector<std::int32_t> at;
    if (!flatschedule::GatheredNetwork(plan, net) || !NumberedPlaces(net, v, at)) {
        plan.SpreadLogicalNodes();
        return false;
    }
    t.net = net;
    plan.ClearDisplacements();
    const std::size_t n = at.size();
    std::vector<std::int32_t> placeOf(n);
    for (std::size_t k = 0; k < n; ++k) placeOf[static_cast<std::size_t>(at[k])] = static_cast<std::int32_t>(k);
    // The back node search's rows and x, as GatherOrderRows reads them.
    TOrderRows g;
    g.first.resize(n);
    g.row.resize(n);
    g.x.resize(n);
    g.spans.resize(n);
    double lastTime = 0.0, lastX = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        const auto i = static_cast<std::size_t>(at[k]);
        g.first[k] = static_cast<std::int32_t>(k);
        const int r = t.row[i];
        g.row[k] = r;
        g.spans[k] = {r, r, r, r};
        const double time = t.column[i];
        if (k == 0 || time != lastTime) {
            lastTime = time;
            lastX = plan.TimeToViewX(time);
        }
        g.x[k] = lastX + t.offset[i];
    }
    for (std::size_t i = 0; i < n; ++i) {
        TRowSpans& out = g.spans[static_cast<std::size_t>(placeOf[i])];
        for (std::uint32_t a = t.net.firstArc[i]; a < t.net.firstArc[i + 1]; ++a) {
            const int row = t.arcRow[a];
            TRowSpans& in = g.spans[static_cast<std::size_t>(placeOf[static_cast<std::size_t>(t.net.arcEnd[a])])];
            in.inLargest = std::max(in.inLargest, row);
            in.inSmallest = std::min(in.inSmallest, row);
            out.outLargest = std::max(out.outLargest, row);
            out.outSmallest = std::min(out.outSmallest, row);
        }
    }
    std::vector<std::int32_t> back;
    plan.nodeBackLinks = SearchBackNodes(g, v, plan.metrics.nodeSpacing, &back);
    for (std::int32_t& b : back)
        if (b >= 0) b = at[static_cast<std::size_t>(b)];
    TRestDaysGuard restDaysAway(plan);
    plan.ClearRestDays();
    std::vector<double> times(n);
    for (std::size_t k = 0; k < n; ++k) times[k] = t.column[static_cast<std::size_t>(at[k])];
    TColumnAxis table(plan, std::move(times));
    if (!table.Usable()) {
        SpreadThroughNodes(plan, v, table, false);
        return false;
    }
    std::vector<std::size_t> columnOf(n);
    for (std::size_t i = 0; i < n; ++i) columnOf[i] = table.IndexOf(t.column[i]);
    TTableReads reads{plan, t, at, back, table, columnOf};
    SpreadColumns(plan, reads);
    // Each record's smallest offset, the least of its column gathered in an
    // array by column; a record whose time is no column's looks through the
    // nodes as the plain pass does.
    std::vector<double> least(table.Count());
    std::vector<std::uint8_t> seen(table.Count(), 0);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t c = columnOf[static_cast<std::size_t>(at[k])];
        const double offset = reads.Offset(at[k]);
        if (!seen[c]) {
            seen[c] = 1;
            least[c] = offset;
        } else least[c] = std::min(least[c], offset);
    }
    for (const auto& d : plan.displacements) {
        const std::size_t c = table.IndexOf(d->time);
        if (c < least.size() && seen[c]) {
            if (least[c] < d->smallestOffset) d->smallestOffset = least[c];
            continue;
        }
        LowerThroughNodes(
            *d, n, [&](std::size_t k) { return reads.Time(at[k]); },
            [&](std::size_t k) { return reads.Offset(at[k]); });
    }
    return true;
}

// The layout through the tables, to the nodes' places and times and the works' lines.
void ArrangeOnTables(Tpertgra& plan, TLayoutTables& t, int step, double xScale)
{
    TNodeTimesGuard times(t.net.nodes, t.time);
    PlaceColumns(t, step);
    const bool spreads = plan.IsNetworkView();
    const std::size_t n = t.net.nodes.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 16 < n) PrefetchObject(t.net.nodes[i + 16]);
        Tvertex* v = t.net.nodes[i];
        v->SetTimeValue(t.column[i]);
        v->SetRow(t.row[i]);
        if (spreads) {
            v->SetXOffset(0.0);
            t.offset[i] = 0.0;
        }
    }
    const bool offsetsInTables = spreads && SpreadOnTables(plan, t);
    // Positions from the columns (through the calendar, like any time), then
    // the real times back.
    const auto axis = plan.GetTimeAxis();
    const double left = plan.GetChartLeft();
    std::vector<TPosition2D> at(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 16 < n) PrefetchObject(t.net.nodes[i + 16]);
        Tvertex* v = t.net.nodes[i];
        if (offsetsInTables) v->SetXOffset(t.offset[i]);
        v->UpdateY(plan);
        v->SetPosition(TPosition2D(axis->TimeToX(left, axis->ShiftOverRestDays(t.column[i])) + v->GetXOffset(),
                                   v->GetPosition().y));
        v->SetTimeValue(t.time[i]);
        at[i] = v->GetPosition();
        t.row[i] = v->GetRow();
    }
    times.Release();
    // Each work from its nodes' places and rows, in the order the works were read.
    const double rowHeight = plan.GetRowHeight();
    const double top = plan.GetChartTop();
    const std::size_t arcs = t.net.arcEnd.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::uint32_t a = t.net.firstArc[i]; a < t.net.firstArc[i + 1]; ++a) {
            if (a + 8 < arcs) PrefetchObject(t.net.arcWork[a + 8]);
            const auto e = static_cast<std::size_t>(t.net.arcEnd[a]);
            t.net.arcWork[a]->LayoutLogical(at[i], t.row[i], at[e], t.row[e], rowHeight, top, xScale);
        }
}

bool columnTableOn = true;
bool layoutTablesOn = true;

} // namespace

void UseColumnTable(bool on) { columnTableOn = on; }

void UseLayoutTables(bool on) { layoutTablesOn = on; }

Tvertex* FindPairedNode(const std::vector<TNodebacknode>& pairs, const Tvertex* node)
{
    for (const TNodebacknode& pair : pairs)
        if (pair.node == node) return pair.backNode;
    return nullptr;
}

double Tlogicpert::GetMaxX(const Tpertgra& plan)
{
    double x = 0.0;
    for (const Tvertex* v : plan.orderedNodes) {
        const double at = v->GetPosition().x;
        if (at > x) x = std::trunc(at);
    }
    return x;
}

void Tlogicpert::ArrangeThroughNodes(Tpertgra& plan, const std::vector<Tvertex*>& order, double xScale) const
{
    TNodeTimesGuard times(order);
    for (std::size_t i = 0; i < order.size(); ++i) {
        PrefetchNodeAhead(order, i);
        order[i]->SetTimeValue(0.0);
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        PrefetchAhead(order, i);
        for (Tedge* w = order[i]->GetFirstWork(); w; w = w->GetNextWork()) {
            Tvertex* a = w->GetStartNode();
            Tvertex* b = w->GetEndNode();
            a->UpdateY(plan);
            b->UpdateY(plan);
            const double s = a->GetTime();
            double e = b->GetTime();
            const double reach = w->IsDummy() ? s : s + step;
            if (reach > e) e = reach;
            b->SetTimeValue(e);
        }
    }
    plan.SpreadLogicalNodes();
    // Positions from the columns (through the calendar, like any time), then
    // the real times back.
    const auto axis = plan.GetTimeAxis();
    const double left = plan.GetChartLeft();
    for (std::size_t i = 0; i < order.size(); ++i) {
        PrefetchNodeAhead(order, i);
        Tvertex* v = order[i];
        v->UpdateY(plan);
        v->SetPosition(TPosition2D(axis->TimeToX(left, axis->ShiftOverRestDays(v->GetTime())) + v->GetXOffset(),
                                   v->GetPosition().y));
        v->SetTimeValue(times.TimeOf(i));
        v->UpdateY(plan);
    }
    // Each work is laid out from its own nodes alone: when the order holds
    // every node, the list order visits the same works in the order they lie
    // in memory.
    std::vector<Tvertex*> listed;
    if (order.size() == plan.nodes.size()) listed = plan.GetNodes();
    const std::vector<Tvertex*>& walk = listed.empty() ? order : listed;
    for (std::size_t i = 0; i < walk.size(); ++i) {
        PrefetchLayoutAhead(walk, i);
        for (Tedge* w = walk[i]->GetFirstWork(); w; w = w->GetNextWork()) w->LayoutLogical(plan, xScale);
    }
}

void Tlogicpert::Arrange(Tpertgra& plan, double xScale) const
{
    if (plan.IsEmpty()) return;
    const std::vector<Tvertex*> order = plan.NumberNodesInOrder(plan.GetOrderedNodes());
    TLayoutTables tables;
    if (columnTableOn && layoutTablesOn && GatherLayoutTables(plan, order, tables))
        ArrangeOnTables(plan, tables, step, xScale);
    else ArrangeThroughNodes(plan, order, xScale);
}

// ---- the spacing core, members of the plan ----

void Tpertgra::ClearRestDays() { restDays->Clear(); }

void Tpertgra::SpreadLogicalNodes()
{
    if (nodes.empty() || !IsNetworkView()) return;
    const std::vector<Tvertex*> v = NumberNodesInOrder(orderedNodes);
    ClearDisplacements();
    SetNodeOffsets(v, 0.0);
    nodeBackLinks = BuildBackNodes(v);
    TRestDaysGuard restDaysAway(*this);
    ClearRestDays();
    std::vector<double> times(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        PrefetchNodeAhead(v, i);
        times[i] = v[i]->GetTime();
    }
    TColumnAxis table(*this, std::move(times));
    SpreadThroughNodes(*this, v, table, columnTableOn);
}

std::vector<TNodebacknode> Tpertgra::BuildBackNodes(const std::vector<Tvertex*>& order) const
{
    return SearchBackNodes(GatherOrderRows(*this, order), order, metrics.nodeSpacing, nullptr);
}

Tvertex* Tpertgra::FindBackNode(const std::vector<Tvertex*>& order, const Tvertex* node) const
{
    TRowSpans b;
    GetNodeRowSpans(node, b.inLargest, b.inSmallest, b.outLargest, b.outSmallest);
    const double spacing = metrics.nodeSpacing;
    const double bx = GetNodeX(node);
    for (std::size_t j = std::max<std::int32_t>(node->GetNumber(), 0); j < order.size(); ++j) {
        Tvertex* c = order[j];
        if (!(GetNodeX(c) - bx < spacing)) continue;
        TRowSpans cs;
        GetNodeRowSpans(c, cs.inLargest, cs.inSmallest, cs.outLargest, cs.outSmallest);
        if (RowsCollide(b, node->GetRow(), cs, c->GetRow())) return c;
    }
    return nullptr;
}

void Tpertgra::GetNodeRowSpans(const Tvertex* node, int& inLargest, int& inSmallest, int& outLargest,
                               int& outSmallest) const
{
    inLargest = inSmallest = outLargest = outSmallest = node->GetRow();
    for (const auto& v : nodes) {
        for (const Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
            const int row = static_cast<int>(w->GetRow());
            if (w->GetEndNode() == node) {
                inLargest = std::max(inLargest, row);
                inSmallest = std::min(inSmallest, row);
            }
            if (w->GetStartNode() == node) {
                outLargest = std::max(outLargest, row);
                outSmallest = std::min(outSmallest, row);
            }
        }
    }
}

void Tpertgra::SeparateFromBackNode(const std::vector<Tvertex*>& order, Tvertex* node)
{
    const std::size_t i = static_cast<std::size_t>(std::max<std::int32_t>(node->GetNumber(), 0));
    if (i == 0 || i >= order.size()) return;
    Tvertex* q = order[i];
    if (GetNodeX(q) < GetNodeX(node)) q->SetXOffset(GetNodeX(node) - TimeToViewX(q->GetTime()));
    Tvertex* r = FindPairedNode(nodeBackLinks, node);
    if (!r || IsMilestoneOnlyNode(r)) return;
    const double spacing = metrics.nodeSpacing;
    if (GetNodeX(r) - GetNodeX(node) < spacing) {
        if (IsSameValue(node->GetTime(), r->GetTime(), 8)) r->SetXOffset(node->GetXOffset() + spacing);
        else r->SetXOffset(spacing - (TimeToViewX(r->GetTime()) - TimeToViewX(node->GetTime()) - node->GetXOffset()));
        RecordNodeDisplacement(r);
    }
}
