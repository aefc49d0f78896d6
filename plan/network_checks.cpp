// The structural checks of an arrow diagram: several start or end nodes (and
// merging them into one), work lines overlapping on a row, and dummy works
// that state a dependency the network already gives.
#include "plan/pertgra.h"

#include "calendar/project_calendar.h"
#include "core/zktime.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "plan/time_axis.h"

#include <algorithm>
#include <cstdint>

namespace {

// A node with nothing before it, or with only a milestone hanging in front.
bool IsStartNode(const Tpertgra& plan, const Tvertex* v)
{
    if (!v->IsDrawn()) return false;
    if (v->GetInDegree() == 0) return true;
    if (v->GetInDegree() != 1) return false;
    const Tedge* in = plan.FindLatestIncomingWork(v);
    return in && in->IsMilestone();
}

bool IsEndNode(const Tvertex* v)
{
    if (!v->IsDrawn()) return false;
    if (v->GetOutDegree() == 0) return true;
    return v->GetOutDegree() == 1 && v->GetFirstWork() && v->GetFirstWork()->IsMilestone();
}

// The node that the others are merged into: the smallest x (start nodes) or
// the largest x (end nodes) of the drawn position, the first found on a tie.
Tvertex* PickMergeTarget(const std::vector<Tvertex*>& list, bool leftMost)
{
    Tvertex* best = list.front();
    for (Tvertex* v : list) {
        const double x = v->GetPosition().x;
        const double b = best->GetPosition().x;
        if (leftMost ? x < b : x > b) best = v;
    }
    return best;
}

void MergeInto(Tpertgra& plan, const std::vector<Tvertex*>& list, bool leftMost)
{
    if (list.size() < 2) return;
    Tvertex* kept = PickMergeTarget(list, leftMost);
    for (Tvertex* v : list)
        if (v != kept) plan.MergeNodes(v, kept);
    plan.SortTopologically();
    plan.CalculateTimesAllParts();
    plan.UpdateNodeTimes();
    if (kept->GetInDegree() > 0) kept->SetTime(kept->GetLatestIncomingFinish(&plan, nullptr), &plan);
    // The works now leaving the kept node start at its date, those of merged
    // nodes that stood later included.
    const TZkTime date(plan.GetCalendar().OffsetToDate(kept->GetTime(), TPrjCalendar::ModeStart));
    std::vector<Tedge*> leaving;
    for (Tedge* w = kept->GetFirstWork(); w; w = w->GetNextWork()) leaving.push_back(w);
    for (Tedge* w : leaving) w->SetStartTime(date, &plan);
    plan.RenumberNodes();
}

} // namespace

std::vector<Tvertex*> Tpertgra::GetStartNodes() const
{
    std::vector<Tvertex*> list;
    for (const auto& v : nodes)
        if (IsStartNode(*this, v.get())) list.push_back(v.get());
    return list;
}

std::vector<Tvertex*> Tpertgra::GetEndNodes() const
{
    std::vector<Tvertex*> list;
    for (const auto& v : nodes)
        if (IsEndNode(v.get())) list.push_back(v.get());
    return list;
}

void Tpertgra::MergeStartNodes() { MergeInto(*this, GetStartNodes(), true); }

void Tpertgra::MergeEndNodes() { MergeInto(*this, GetEndNodes(), false); }

Tedge* Tpertgra::FindOverlappingWorkLine() const
{
    // The answer is the first work w for which FindWorkInRow finds another
    // work on w's row whose span meets w's with both ends open. Asking that for
    // every work would walk the plan once per work; instead the spans are
    // sorted by row and left end once, and in each row a running maximum of
    // right ends (the two largest, so that w itself can be left out) answers
    // each work.
    struct Span {
        int row;
        double left, right;
        std::size_t seq; // place in node and chain order
        Tedge* work;
    };
    const auto axis = GetTimeAxis();
    const double chartLeft = GetChartLeft();
    // The x that FindWorkInRow compares the other works by.
    auto axisX = [&](const Tvertex* v) { return axis->TimeToX(chartLeft, v->GetTime()) + v->GetXOffset(); };
    std::vector<Span> spans;
    for (const auto& v : nodes)
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
            spans.push_back(
                {static_cast<int>(w->GetRow()), axisX(w->GetStartNode()), axisX(w->GetEndNode()), spans.size(), w});
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
        return a.row != b.row ? a.row < b.row : a.left != b.left ? a.left < b.left : a.seq < b.seq;
    });
    struct Prefix {
        double best = 0.0, second = 0.0;
        const Tedge* bestWork = nullptr;
        bool any = false, anySecond = false;
    };
    std::vector<Prefix> prefix(spans.size() + 1);
    std::size_t firstHit = spans.size();
    Tedge* found = nullptr;
    for (std::size_t from = 0; from < spans.size();) {
        std::size_t to = from;
        while (to < spans.size() && spans[to].row == spans[from].row) ++to;
        // prefix[from + i] holds the right ends of the row's first i spans.
        prefix[from] = Prefix();
        for (std::size_t i = from; i < to; ++i) {
            Prefix p = prefix[i];
            const double r = spans[i].right;
            if (!p.any || r > p.best) {
                if (p.any) p.second = p.best, p.anySecond = true;
                p.best = r;
                p.bestWork = spans[i].work;
                p.any = true;
            } else if (!p.anySecond || r > p.second) {
                p.second = r;
                p.anySecond = true;
            }
            prefix[i + 1] = p;
        }
        for (std::size_t i = from; i < to; ++i) {
            const Span& s = spans[i];
            if (s.seq >= firstHit) continue;
            const double a = s.work->GetStartNodeX(*this);
            const double b = s.work->GetEndNodeX(*this);
            // The spans whose left end lies before b form a prefix of the row.
            const auto end = std::lower_bound(spans.begin() + static_cast<std::ptrdiff_t>(from),
                                              spans.begin() + static_cast<std::ptrdiff_t>(to), b,
                                              [](const Span& x, double v) { return x.left < v; });
            const Prefix& p = prefix[static_cast<std::size_t>(end - spans.begin())];
            const bool hit = p.any && p.bestWork != s.work ? p.best > a : p.anySecond && p.second > a;
            if (hit) {
                firstHit = s.seq;
                found = s.work;
            }
        }
        from = to;
    }
    return found;
}

std::vector<Tedge*> Tpertgra::FindRedundantDummyWorks() const
{
    // The dummy works in node and chain order; those joining a node with one
    // leaving work or a node with one incoming work are redundant outright.
    struct Candidate {
        Tedge* work;
        bool redundant;
        int target = -1; // slot of its end node among the targets of the reach pass
    };
    std::vector<Candidate> list;
    for (const auto& v : nodes)
        for (Tedge* r = v->GetFirstWork(); r; r = r->GetNextWork())
            if (r->IsDummy() && r->GetStartNode() && r->GetEndNode())
                list.push_back({r, r->GetStartNode()->GetOutDegree() == 1 || r->GetEndNode()->GetInDegree() == 1});
    auto collect = [&] {
        std::vector<Tedge*> found;
        for (const Candidate& c : list)
            if (c.redundant) found.push_back(c.work);
        return found;
    };
    // For the others: does another work leaving s end at e or lead to it?
    // Searching from each of them would walk much of the plan per dummy work.
    // Instead the plan is walked backwards in topological order once per 64
    // end nodes, each node collecting the set of those end nodes it reaches
    // (a bit each); the answer is then a look at the sets of s's other works.
    const std::size_t n = nodes.size();
    for (std::size_t i = 0; i < n; ++i) nodes[i]->SetListIndex(static_cast<std::int32_t>(i));
    auto indexOf = [&](const Tvertex* v) -> std::int64_t {
        const std::int64_t i = v ? v->GetListIndex() : -1;
        return i >= 0 && static_cast<std::size_t>(i) < n && nodes[static_cast<std::size_t>(i)].get() == v ? i : -1;
    };
    // A topological order of the chains as they stand (Kahn's method).
    std::vector<std::int32_t> inCount(n, 0);
    bool linked = true;
    for (const auto& v : nodes)
        for (const Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
            const std::int64_t e = indexOf(w->GetEndNode());
            if (e < 0) linked = false;
            else ++inCount[static_cast<std::size_t>(e)];
        }
    std::vector<std::size_t> order;
    order.reserve(n);
    for (std::size_t i = 0; i < n && linked; ++i)
        if (inCount[i] == 0) order.push_back(i);
    for (std::size_t k = 0; k < order.size(); ++k)
        for (const Tedge* w = nodes[order[k]]->GetFirstWork(); w; w = w->GetNextWork()) {
            const auto e = static_cast<std::size_t>(indexOf(w->GetEndNode()));
            if (--inCount[e] == 0) order.push_back(e);
        }
    if (!linked || order.size() != n) {
        // A network with a loop or a stray link: the depth-first path test
        // answers, one dummy work at a time. A node enters the visited list
        // only when e cannot be reached from it, whichever way the search
        // came, so one list serves all of s's other works.
        for (Candidate& c : list) {
            Tvertex* e = c.work->GetEndNode();
            std::vector<Tvertex*> visited;
            for (Tedge* p = c.work->GetStartNode()->GetFirstWork(); p && !c.redundant; p = p->GetNextWork()) {
                if (p == c.work || !p->GetEndNode()) continue;
                c.redundant = p->GetEndNode() == e || PathExists(p->GetEndNode(), e, nullptr, visited);
            }
        }
        return collect();
    }
    std::vector<std::int32_t> targetOf(n, -1);
    std::int32_t targets = 0;
    for (Candidate& c : list) {
        if (c.redundant) continue;
        auto& slot = targetOf[static_cast<std::size_t>(indexOf(c.work->GetEndNode()))];
        if (slot < 0) slot = targets++;
        c.target = slot;
    }
    // The passes run over flat arrays in topological order: place k's
    // successors are succ[first[k]] to succ[first[k + 1]], as places.
    std::vector<std::int32_t> place(n);
    for (std::size_t k = 0; k < n; ++k) place[order[k]] = static_cast<std::int32_t>(k);
    std::vector<std::int32_t> first(n + 1, 0);
    std::vector<std::int32_t> succ;
    std::vector<std::int32_t> targetAt(n);
    for (std::size_t k = 0; k < n; ++k) {
        targetAt[k] = targetOf[order[k]];
        for (const Tedge* w = nodes[order[k]]->GetFirstWork(); w; w = w->GetNextWork())
            succ.push_back(place[static_cast<std::size_t>(w->GetEndNode()->GetListIndex())]);
        first[k + 1] = static_cast<std::int32_t>(succ.size());
    }
    std::vector<std::uint64_t> reach(n);
    std::vector<std::uint64_t> bits(n);
    for (std::int32_t chunk = 0; chunk < targets; chunk += 64) {
        for (std::size_t k = 0; k < n; ++k) {
            const std::int32_t t = targetAt[k] - chunk;
            bits[k] = t >= 0 && t < 64 ? std::uint64_t{1} << t : std::uint64_t{0};
        }
        for (std::size_t k = n; k-- > 0;) {
            std::uint64_t m = 0;
            for (std::int32_t j = first[k]; j < first[k + 1]; ++j) {
                const auto e = static_cast<std::size_t>(succ[static_cast<std::size_t>(j)]);
                m |= reach[e] | bits[e];
            }
            reach[k] = m;
        }
        for (Candidate& c : list) {
            if (c.redundant || c.target < chunk || c.target >= chunk + 64) continue;
            const Tvertex* e = c.work->GetEndNode();
            const std::uint64_t bit = std::uint64_t{1} << (c.target - chunk);
            for (const Tedge* p = c.work->GetStartNode()->GetFirstWork(); p && !c.redundant; p = p->GetNextWork()) {
                if (p == c.work) continue;
                const auto at =
                    static_cast<std::size_t>(place[static_cast<std::size_t>(p->GetEndNode()->GetListIndex())]);
                c.redundant = p->GetEndNode() == e || (reach[at] & bit) != 0;
            }
        }
    }
    return collect();
}
