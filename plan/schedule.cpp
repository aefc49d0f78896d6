// Topological order of the nodes, numbering by node time, and the forward and
// backward pass that give every work its earliest and latest start and its
// critical mark. Independent sub-networks (parts closed to the rest) get their
// own start and end.
//
// Plans run to many thousands of works, so nodes are found through index maps,
// parts grow with a membership set, and searches walk an explicit stack instead
// of the call stack; the orders produced are those of the plain algorithms.
#include "plan/pertgra.h"

#include "core/messages.h"
#include "core/number_format.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "platform/messagebox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace {

// Index of every node of a list, the first entry winning for a node listed twice.
class NodeIndex {
public:
    explicit NodeIndex(const std::vector<Tvertex*>& list)
    {
        map_.reserve(list.size() * 2);
        for (std::size_t i = 0; i < list.size(); ++i) map_.try_emplace(list[i], static_cast<int>(i));
    }
    int Of(const Tvertex* node) const
    {
        auto it = map_.find(node);
        return it == map_.end() ? -1 : it->second;
    }

private:
    std::unordered_map<const Tvertex*, int> map_;
};

// Topological order of a list by a last-in, first-out stack of ready nodes, with
// each node's stored in-degree as its counter. False, leaving order incomplete,
// when the stack runs empty before every node was taken.
bool OrderTopologically(const std::vector<Tvertex*>& list, std::vector<Tvertex*>& order)
{
    const std::size_t n = list.size();
    NodeIndex index(list);
    std::vector<std::int32_t> counter(n);
    std::vector<int> stack;
    stack.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        counter[i] = list[i] ? list[i]->GetInDegree() : 0;
        if (counter[i] == 0) stack.push_back(static_cast<int>(i));
    }
    order.clear();
    order.reserve(n);
    for (std::size_t step = 0; step < n; ++step) {
        if (stack.empty()) return false;
        const int j = stack.back();
        stack.pop_back();
        Tvertex* node = list[static_cast<std::size_t>(j)];
        order.push_back(node);
        if (!node) continue;
        for (Tedge* w = node->GetFirstWork(); w; w = w->GetNextWork()) {
            const int k = index.Of(w->GetEndNode());
            if (k < 0) continue;
            if (--counter[static_cast<std::size_t>(k)] == 0) stack.push_back(k);
        }
    }
    return true;
}

bool HasWorkTo(const Tvertex* a, const Tvertex* b)
{
    for (Tedge* w = a->GetFirstWork(); w; w = w->GetNextWork())
        if (w->GetEndNode() == b) return true;
    return false;
}

// The plain stable insertion sort with NodeComesBefore over list[first, last).
void InsertionSortByPrecedence(std::vector<Tvertex*>& list, std::size_t first, std::size_t last)
{
    for (std::size_t i = first + 1; i < last; ++i) {
        Tvertex* p = list[i];
        if (!p) continue;
        for (std::size_t j = i; j > first; --j) {
            Tvertex* q = list[j - 1];
            if (!q || NodeComesBefore(q, p)) break;
            list[j] = q;
            list[j - 1] = p;
        }
    }
}

} // namespace

bool NodeComesBefore(const Tvertex* a, const Tvertex* b)
{
    if (!IsSameValue(a->GetTime(), b->GetTime(), 8)) return a->GetTime() < b->GetTime();
    if (a->GetInDegree() == 0 && b->GetInDegree() != 0) return HasWorkTo(a, b);
    if (a->GetFirstWork() && !b->GetFirstWork()) return HasWorkTo(a, b);
    return true;
}

bool VertexNumberLess(const Tvertex* a, const Tvertex* b) { return a->GetNumber() < b->GetNumber(); }

// ---- topological order ----

bool Tpertgra::SortTopologically()
{
    orderedNodes.clear();
    if (nodes.empty()) return false;
    std::vector<Tvertex*> order;
    if (!OrderTopologically(GetNodes(), order)) {
        MessageBox(msg::NetworkHasLoopPlain, u"", MB_OK);
        orderedNodes.clear();
        return false;
    }
    orderedNodes = std::move(order);
    return true;
}

bool Tpertgra::SortPartTopologically(std::vector<Tvertex*>& list) const
{
    if (nodes.empty()) {
        list.clear();
        return false;
    }
    std::vector<Tvertex*> order;
    if (!OrderTopologically(list, order)) return false;
    list = std::move(order);
    return true;
}

int Tpertgra::IndexOfNode(const std::vector<Tvertex*>& list, const Tvertex* node)
{
    auto it = std::find(list.begin(), list.end(), node);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

std::vector<Tvertex*> Tpertgra::GetSourceNodes(const std::vector<Tvertex*>& list) const
{
    std::vector<Tvertex*> sources;
    for (Tvertex* v : list)
        if (v && v->GetInDegree() == 0) sources.push_back(v);
    return sources;
}

void Tpertgra::CollectReachableNodes(Tvertex* node, std::vector<Tvertex*>& list) const
{
    // Depth first: a newly reached node is appended and searched at once, before
    // the next work leaving the node it was reached from.
    std::unordered_set<const Tvertex*> inList(list.begin(), list.end());
    std::vector<Tedge*> stack;
    if (node && node->GetFirstWork()) stack.push_back(node->GetFirstWork());
    while (!stack.empty()) {
        Tedge* w = stack.back();
        if (!w) {
            stack.pop_back();
            continue;
        }
        stack.back() = w->GetNextWork();
        Tvertex* e = w->GetEndNode();
        if (!e || !inList.insert(e).second) continue;
        list.push_back(e);
        if (e->GetFirstWork()) stack.push_back(e->GetFirstWork());
    }
}

double Tpertgra::GetListStart(const std::vector<Tvertex*>& list) const
{
    bool found = false;
    double start = 0.0;
    for (Tvertex* v : list) {
        if (!v || v->GetInDegree() != 0) continue;
        if (!found || v->GetTime() < start) start = v->GetTime();
        found = true;
    }
    return start;
}

// ---- the pass ----

namespace {

// Forward pass from t0; returns the running maximum of the earliest times reached.
double ForwardPass(const std::vector<Tvertex*>& list, double t0, bool rebuildIncoming)
{
    for (Tvertex* v : list) {
        if (!v) continue;
        v->SetCritical(false);
        v->SetEarliestTime(v->GetInDegree() != 0 ? t0 : v->GetTime());
        if (rebuildIncoming) v->ClearIncomingWorks();
    }
    double end = t0;
    for (Tvertex* s : list) {
        if (!s) continue;
        for (Tedge* w = s->GetFirstWork(); w; w = w->GetNextWork()) {
            Tvertex* e = w->GetEndNode();
            if (!e) continue;
            const double candidate = w->GetDuration() + s->GetEarliestTime();
            if (candidate > e->GetEarliestTime()) e->SetEarliestTime(candidate);
            end = std::max(end, e->GetEarliestTime());
            if (rebuildIncoming) e->AddIncomingWork(w);
        }
    }
    return end;
}

void BackwardPassAndWorks(const std::vector<Tvertex*>& list, double end)
{
    for (Tvertex* v : list)
        if (v) v->SetLatestTime(end);
    for (std::size_t i = list.size(); i-- > 1;) {
        Tvertex* s = list[i - 1];
        if (!s) continue;
        for (Tedge* w = s->GetFirstWork(); w; w = w->GetNextWork()) {
            Tvertex* e = w->GetEndNode();
            if (!e) continue;
            const double candidate = e->GetLatestTime() - w->GetDuration();
            if (candidate < s->GetLatestTime()) s->SetLatestTime(candidate);
        }
    }
    for (Tvertex* s : list) {
        if (!s) continue;
        for (Tedge* w = s->GetFirstWork(); w; w = w->GetNextWork()) {
            Tvertex* e = w->GetEndNode();
            Tworkdata* data = w->GetWorkdata();
            if (!e || !data) continue;
            const double es = s->GetEarliestTime();
            const double ls = e->GetLatestTime() - w->GetDuration();
            data->earliestStart = es;
            data->latestStart = ls;
            if (IsSameValue(ls, es, 4)) {
                data->critical = true;
                s->SetCritical(true);
                e->SetCritical(true);
            } else {
                data->critical = false;
            }
        }
    }
}

// The sources that are the only source of their weakly connected piece of the
// list. Only their parts can be closed: a part closed to the rest of the network
// is its whole piece, and a second source in it would have a work coming in.
// The sources of shared pieces fail the part sort, so they are left out at once.
std::vector<Tvertex*> SourcesAlone(const std::vector<Tvertex*>& list, const std::vector<Tvertex*>& sources)
{
    NodeIndex index(list);
    std::vector<int> parent(list.size());
    for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = static_cast<int>(i);
    auto find = [&](int x) {
        while (parent[static_cast<std::size_t>(x)] != x) {
            parent[static_cast<std::size_t>(x)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(x)])];
            x = parent[static_cast<std::size_t>(x)];
        }
        return x;
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        for (Tedge* w = list[i]->GetFirstWork(); w; w = w->GetNextWork()) {
            const int k = index.Of(w->GetEndNode());
            if (k >= 0) parent[static_cast<std::size_t>(find(static_cast<int>(i)))] = find(k);
        }
    }
    std::vector<int> sourcesInPiece(list.size(), 0);
    for (Tvertex* s : sources) ++sourcesInPiece[static_cast<std::size_t>(find(index.Of(s)))];
    std::vector<Tvertex*> alone;
    for (Tvertex* s : sources)
        if (sourcesInPiece[static_cast<std::size_t>(find(index.Of(s)))] == 1) alone.push_back(s);
    return alone;
}

} // namespace

void Tpertgra::CalculateListTimes(const std::vector<Tvertex*>& list, bool rebuildIncoming)
{
    const double end = ForwardPass(list, GetListStart(list), rebuildIncoming);
    BackwardPassAndWorks(list, end);
}

void Tpertgra::CalculateSortedListTimes(const std::vector<Tvertex*>& list, bool rebuildIncoming)
{
    if (GetSourceNodes(list).empty()) return;
    ForwardPass(list, GetListStart(list), rebuildIncoming);
    // The end of the list is its largest earliest time: with several end nodes
    // the last node by time need not be the one that finishes last.
    bool first = true;
    double end = 0.0;
    for (Tvertex* v : list) {
        if (!v) continue;
        if (first || v->GetEarliestTime() > end) end = v->GetEarliestTime();
        first = false;
    }
    BackwardPassAndWorks(list, end);
}

void Tpertgra::CalculateTimes()
{
    if (nodes.empty()) return;
    const std::vector<Tvertex*> sources = GetSourceNodes(orderedNodes);
    const std::vector<Tvertex*> sorted = NumberNodesInOrder(orderedNodes);
    CalculateSortedListTimes(sorted, true);
    if (sources.size() == 1) return;
    for (Tvertex* source : SourcesAlone(orderedNodes, sources)) {
        std::vector<Tvertex*> part{source};
        CollectReachableNodes(source, part);
        if (part.size() > 1 && SortPartTopologically(part)) {
            SortNodesByTime(part);
            CalculateSortedListTimes(part, false);
        }
    }
}

void Tpertgra::CalculateTimesAllParts()
{
    if (nodes.empty()) return;
    CalculateListTimes(orderedNodes, true);
    const std::vector<Tvertex*> sources = GetSourceNodes(orderedNodes);
    if (sources.size() == 1) return;
    for (Tvertex* source : SourcesAlone(orderedNodes, sources)) {
        std::vector<Tvertex*> part{source};
        CollectReachableNodes(source, part);
        if (part.size() > 1 && SortPartTopologically(part)) CalculateListTimes(part, false);
    }
}

// ---- numbering ----

void Tpertgra::SortNodesByTime(std::vector<Tvertex*>& list)
{
    const std::size_t n = list.size();
    if (n < 2) return;
    if (std::find(list.begin(), list.end(), nullptr) != list.end()) {
        InsertionSortByPrecedence(list, 0, n);
        return;
    }
    // The insertion sort moves a node past every node of a clearly later time
    // and stops at one of a clearly earlier time; only inside a run of equal
    // times do the degrees decide. While every run is narrower than the
    // tolerance, its result is therefore the runs in time order, each holding
    // its nodes in list order and then sorted by the same insertion sort. Times
    // chained wider than the tolerance take the plain insertion sort.
    struct Keyed {
        double time;
        std::uint32_t index;
    };
    std::vector<Keyed> byTime(n);
    for (std::size_t i = 0; i < n; ++i) {
        byTime[i] = {list[i]->GetTime(), static_cast<std::uint32_t>(i)};
        if (!std::isfinite(byTime[i].time)) {
            // Only finite times order strictly; a damaged one takes the plain sort.
            InsertionSortByPrecedence(list, 0, n);
            return;
        }
    }
    std::sort(byTime.begin(), byTime.end(), [](const Keyed& a, const Keyed& b) {
        return a.time < b.time || (a.time == b.time && a.index < b.index);
    });
    std::vector<std::uint32_t> runOf(n);
    std::vector<std::uint32_t> runStart; // position of each run in the result
    double runFirst = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        const double t = byTime[k].time;
        if (k == 0 || !IsSameValue(byTime[k - 1].time, t, 8)) {
            runStart.push_back(static_cast<std::uint32_t>(k));
            runFirst = t;
        } else if (!IsSameValue(runFirst, t, 8)) {
            InsertionSortByPrecedence(list, 0, n);
            return;
        }
        runOf[byTime[k].index] = static_cast<std::uint32_t>(runStart.size() - 1);
    }
    std::vector<std::uint32_t> next(runStart);
    std::vector<Tvertex*> sorted(n);
    for (std::size_t i = 0; i < n; ++i) sorted[next[runOf[i]]++] = list[i];
    list.swap(sorted);
    runStart.push_back(static_cast<std::uint32_t>(n));
    for (std::size_t r = 0; r + 1 < runStart.size(); ++r)
        if (runStart[r + 1] - runStart[r] > 1) InsertionSortByPrecedence(list, runStart[r], runStart[r + 1]);
}

std::vector<Tvertex*> Tpertgra::NumberNodesInOrder(std::vector<Tvertex*> list)
{
    SortNodesByTime(list);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        list[i]->SetNumber(static_cast<std::int32_t>(i + 1));
        list[i]->SetDisplayNumber(static_cast<std::int32_t>(i + 1));
    }
    return list;
}

void Tpertgra::RenumberNodes() { NumberNodesInOrder(orderedNodes); }

// ---- schedule queries ----

double Tpertgra::GetScheduleStart() const { return GetListStart(GetNodes()); }

double Tpertgra::GetMaxNodeEarliest() const
{
    if (nodes.empty()) return 0.0;
    double m = nodes.front()->GetEarliestTime();
    for (const auto& v : nodes) m = std::max(m, v->GetEarliestTime());
    return m;
}

Tvertex* Tpertgra::GetHighestNumberedNode() const
{
    Tvertex* best = nullptr;
    for (const auto& v : nodes)
        if (v->GetNumber() > 0 && (!best || v->GetNumber() > best->GetNumber())) best = v.get();
    return best;
}

// ---- path test ----

bool Tpertgra::PathExists(Tvertex* start, Tvertex* target, Tedge* excluded, std::vector<Tvertex*>& visited) const
{
    std::unordered_set<const Tvertex*> seen(visited.begin(), visited.end());
    if (!start || seen.count(start)) return false;
    struct Frame {
        Tvertex* node;
        Tedge* work;
        Tedge* excluded;
    };
    std::vector<Frame> stack{{start, start->GetFirstWork(), excluded}};
    std::unordered_set<const Tvertex*> onStack{start};
    // A search from a node that fails puts the node into the visited list and
    // lets the node it was reached from try its next work.
    auto failChild = [&](Tvertex* e) {
        visited.push_back(e);
        seen.insert(e);
        Frame& f = stack.back();
        f.work = f.work->GetNextWork();
    };
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (!f.work) {
            Tvertex* done = f.node;
            onStack.erase(done);
            stack.pop_back();
            if (stack.empty()) return false;
            failChild(done);
            continue;
        }
        Tvertex* e = f.work->GetEndNode();
        if (e == target && f.work != f.excluded) return true;
        if (!e || onStack.count(e)) {
            f.work = f.work->GetNextWork();
            continue;
        }
        if (seen.count(e)) {
            failChild(e);
            continue;
        }
        onStack.insert(e);
        stack.push_back({e, e->GetFirstWork(), nullptr});
    }
    return false;
}

bool Tpertgra::PathExists(Tvertex* start, Tvertex* target, Tedge* excluded) const
{
    std::vector<Tvertex*> visited;
    return PathExists(start, target, excluded, visited);
}
