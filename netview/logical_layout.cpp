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
#include "plan/pertgra.h"
#include "plan/time_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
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
    ~TNodeTimesGuard() { Restore(); }
    TNodeTimesGuard(const TNodeTimesGuard&) = delete;
    TNodeTimesGuard& operator=(const TNodeTimesGuard&) = delete;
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

// The x of a column from the chart's left edge, with the records set so far:
// running sums of the record widths over the distinct columns (Fenwick tree),
// the records found by their column's index. Used while the rest days are
// away, so a time is its own calendar time.
class TColumnAxis {
public:
    TColumnAxis(Tpertgra& plan, const std::vector<Tvertex*>& order) : plan_(plan)
    {
        for (std::size_t i = 0; i < order.size(); ++i) {
            PrefetchNodeAhead(order, i);
            columns_.push_back(order[i]->GetTime());
        }
        std::sort(columns_.begin(), columns_.end());
        columns_.erase(std::unique(columns_.begin(), columns_.end()), columns_.end());
        records_.assign(columns_.size(), nullptr);
        tree_.assign(columns_.size() + 1, 0.0);
        left_ = plan.GetChartLeft();
        axis_ = plan.GetTimeAxis();
        countRecords_ = plan.GetViewKind() != 0;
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
        const std::size_t end =
            static_cast<std::size_t>(std::lower_bound(columns_.begin(), columns_.end(), t) - columns_.begin());
        double s = 0.0;
        for (std::size_t i = end; i > 0; i -= i & (~i + 1)) s += tree_[i];
        return x + s;
    }
    double NodeX(const Tvertex* v) const { return ViewX(v->GetTime()) + v->GetXOffset(); }
    // The plan's RecordNodeDisplacement.
    void Record(Tvertex* v)
    {
        const std::size_t i = IndexOf(v->GetTime());
        const double offset = v->GetXOffset();
        if (Tdisplace* d = records_[i]) {
            if (offset > d->width) {
                Add(i, offset - d->width);
                d->width = offset;
            }
            return;
        }
        plan_.displacements.push_back(std::make_unique<Tdisplace>(Tdisplace{v->GetTime(), offset, offset}));
        records_[i] = plan_.displacements.back().get();
        Add(i, offset);
    }

private:
    std::size_t IndexOf(double t) const
    {
        const auto it = std::lower_bound(columns_.begin(), columns_.end(), t);
        return it != columns_.end() && *it == t ? static_cast<std::size_t>(it - columns_.begin()) : columns_.size();
    }
    void Add(std::size_t i, double delta)
    {
        for (++i; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
    }

    Tpertgra& plan_;
    std::vector<double> columns_;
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

// Steps 7 to 9 of the spacing core, on either way of reading x.
template <typename Columns>
void SpreadColumns(Tpertgra& plan, const std::vector<Tvertex*>& v, Columns& columns)
{
    const double spacing = plan.metrics.nodeSpacing;
    auto push = [&](const Tvertex* from, Tvertex* to) {
        if (IsSameValue(from->GetTime(), to->GetTime(), 8)) to->SetXOffset(from->GetXOffset() + spacing);
        else
            to->SetXOffset(spacing -
                           (columns.ViewX(to->GetTime()) - columns.ViewX(from->GetTime()) - from->GetXOffset()));
        columns.Record(to);
    };
    for (std::size_t i = 0; i < v.size(); ++i) {
        PrefetchAhead(v, i);
        for (Tedge* w = v[i]->GetFirstWork(); w; w = w->GetNextWork()) {
            if (w->IsDummy() || w->IsMilestone()) continue;
            Tvertex* a = w->GetStartNode();
            Tvertex* b = w->GetEndNode();
            if (columns.NodeX(b) - columns.NodeX(a) < spacing) push(a, b);
        }
    }
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
        PrefetchNodeAhead(v, i);
        Tvertex* p = v[i];
        Tvertex* q = v[i + 1];
        if (columns.NodeX(q) < columns.NodeX(p)) q->SetXOffset(columns.NodeX(p) - columns.ViewX(q->GetTime()));
        Tvertex* r =
            plan.nodeBackLinks[i].node == p ? plan.nodeBackLinks[i].backNode : FindPairedNode(plan.nodeBackLinks, p);
        if (!r || plan.IsMilestoneOnlyNode(r)) continue;
        if (columns.NodeX(r) - columns.NodeX(p) < spacing) push(p, r);
    }
}

bool columnTableOn = true;

} // namespace

void UseColumnTable(bool on) { columnTableOn = on; }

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

void Tlogicpert::Arrange(Tpertgra& plan, double xScale) const
{
    if (plan.IsEmpty()) return;
    const std::vector<Tvertex*> order = plan.NumberNodesInOrder(plan.GetOrderedNodes());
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
    TColumnAxis table(*this, v);
    const bool usable = columnTableOn && table.Usable();
    if (usable) {
        SpreadColumns(*this, v, table);
    } else {
        TPlainColumns plain{*this};
        SpreadColumns(*this, v, plain);
    }
    // Each record's smallest offset: the least offset of the nodes at its time.
    std::unordered_map<double, double> least;
    for (std::size_t i = 0; i < v.size(); ++i) {
        PrefetchNodeAhead(v, i);
        const Tvertex* n = v[i];
        auto [it, fresh] = least.emplace(n->GetTime(), n->GetXOffset());
        if (!fresh) it->second = std::min(it->second, n->GetXOffset());
    }
    for (const auto& d : displacements) {
        const auto it = least.find(d->time);
        if (usable && it != least.end()) {
            if (it->second < d->smallestOffset) d->smallestOffset = it->second;
            continue;
        }
        for (const Tvertex* n : v)
            if (std::fabs(n->GetTime() - d->time) < 1e-9 && n->GetXOffset() < d->smallestOffset)
                d->smallestOffset = n->GetXOffset();
    }
}

std::vector<TNodebacknode> Tpertgra::BuildBackNodes(const std::vector<Tvertex*>& order) const
{
    // Every offset is 0 and no record stands while the pairs are built, and the
    // order runs by column: the nodes within the spacing of a node follow it
    // without a gap, so each search stops at the first node beyond it.
    const TOrderRows g = GatherOrderRows(*this, order);
    const std::vector<double>& x = g.x;
    const double spacing = metrics.nodeSpacing;
    bool ordered = true;
    for (std::size_t i = 1; i < order.size() && ordered; ++i) ordered = x[i] >= x[i - 1];
    std::vector<TNodebacknode> pairs;
    pairs.reserve(order.size());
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
                break;
            }
        }
        pairs.push_back({order[i], back});
    }
    return pairs;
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
