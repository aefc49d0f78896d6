// Topological order of the nodes, numbering by node time, and the forward and
// backward pass that give every work its earliest and latest start and its
// critical mark. Independent sub-networks (parts closed to the rest) get their
// own start and end.
//
// Plans run to many thousands of works, so nodes find their place in a list
// through a mark they carry, parts grow with a membership set, searches walk an
// explicit stack instead of the call stack, and the passes keep their working
// lists between calls; the orders produced are those of the plain algorithms.
#include "plan/pertgra.h"

#include "core/layout_stamp.h"
#include "core/messages.h"
#include "core/number_format.h"
#include "core/prefetch.h"
#include "core/program_stamp.h"
#include "core/record_io.h"
#include "model/edge.h"
#include "model/schedule_stamp.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/flat_schedule.h"
#include "plan/schedule_memo.h"
#include "platform/messagebox.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <type_traits>
#include <unordered_set>

namespace {

// Marks every node of the list with its place, the first place for a node
// listed twice. Only one list is marked at a time: marking another list
// overwrites the marks, so a pass asks PlaceIn only about the list it marked last.
void MarkPlaces(const std::vector<Tvertex*>& list)
{
    for (std::size_t i = list.size(); i-- > 0;)
        if (list[i]) list[i]->SetListIndex(static_cast<std::int32_t>(i));
}

// The place of the node in the list marked last; -1 when the list does not hold it.
int PlaceIn(const std::vector<Tvertex*>& list, const Tvertex* node)
{
    if (!node) return -1;
    const std::int32_t i = node->GetListIndex();
    return i >= 0 && static_cast<std::size_t>(i) < list.size() && list[static_cast<std::size_t>(i)] == node ? i : -1;
}

// One work of a pass: where it ends (and that node's place in the list, -1
// when the list does not hold it), its data and its duration, read once. The
// memory of the last pass keeps the same records.
using Arc = TScheduleMemo::Work;

// Working lists of the passes, kept from call to call so that a recalculation
// of a big plan allocates nothing; one set per thread. Each list serves one
// step only, and no step calls another that uses the same list.
struct PassLists {
    std::vector<Tvertex*> nodes;                          // SortTopologically: the plan's nodes
    std::vector<std::int32_t> counter;                    // OrderTopologically
    std::vector<int> stack;                               // OrderTopologically
    std::vector<Tvertex*> sorted;                         // CalculateTimes: the numbered order
    std::vector<Arc> arcs;                                // the pass over a list
    std::vector<std::uint32_t> firstArc;                  // the pass: arcs of list entry i from firstArc[i]
    std::vector<int> piece;                               // SourcesAlone
    std::vector<int> sourcesInPiece;                      // SourcesAlone
    std::vector<std::pair<double, std::uint32_t>> byTime; // SortNodesByTime
    std::vector<std::uint32_t> runOf;                     // SortNodesByTime
    std::vector<std::uint32_t> runStart;                  // SortNodesByTime
    std::vector<bool> chained;                            // SortNodesByTime: runs wider than the tolerance
    std::vector<Tvertex*> byRun;                          // SortNodesByTime
};

PassLists& Lists()
{
    static thread_local PassLists lists;
    return lists;
}

// Splits the (time, place) pairs of Lists().byTime, sorted by time, into runs
// of times that follow each other closer than the tolerance: runOf gives each
// place its run, runStart each run's first position, and chained marks the
// runs wider than the tolerance.
void GroupTimesIntoRuns()
{
    PassLists& lists = Lists();
    const auto& byTime = lists.byTime;
    const std::size_t n = byTime.size();
    lists.runOf.resize(n);
    lists.runStart.clear();
    lists.chained.clear();
    double runFirst = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        const double t = byTime[k].first;
        if (k == 0 || !IsSameValue(byTime[k - 1].first, t, 8)) {
            lists.runStart.push_back(static_cast<std::uint32_t>(k));
            lists.chained.push_back(false);
            runFirst = t;
        } else if (!IsSameValue(runFirst, t, 8)) {
            lists.chained.back() = true;
        }
        lists.runOf[byTime[k].second] = static_cast<std::uint32_t>(lists.runStart.size() - 1);
    }
}

// Topological order of a list by a last-in, first-out stack of ready nodes, with
// each node's stored in-degree as its counter. False, leaving order incomplete,
// when the stack runs empty before every node was taken.
bool OrderTopologically(const std::vector<Tvertex*>& list, std::vector<Tvertex*>& order)
{
    const std::size_t n = list.size();
    MarkPlaces(list);
    std::vector<std::int32_t>& counter = Lists().counter;
    std::vector<int>& stack = Lists().stack;
    counter.resize(n);
    stack.clear();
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
            const int k = PlaceIn(list, w->GetEndNode());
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

void NumberNodes(std::vector<Tvertex*>& list);

// InsertionSortByPrecedence over a run of nodes whose times are all equal
// within the tolerance, so that only the degrees and the works between them
// decide; the degree tests are read once per node.
void InsertionSortRun(std::vector<Tvertex*>& list, std::size_t first, std::size_t last)
{
    struct Entry {
        Tvertex* node;
        bool source;
        bool leaves;
    };
    static thread_local std::vector<Entry> run;
    run.clear();
    for (std::size_t i = first; i < last; ++i)
        run.push_back({list[i], list[i]->GetInDegree() == 0, list[i]->GetFirstWork() != nullptr});
    auto comesBefore = [](const Entry& a, const Entry& b) {
        if (a.source && !b.source) return HasWorkTo(a.node, b.node);
        if (a.leaves && !b.leaves) return HasWorkTo(a.node, b.node);
        return true;
    };
    for (std::size_t i = 1; i < run.size(); ++i) {
        const Entry p = run[i];
        std::size_t j = i;
        for (; j > 0 && !comesBefore(run[j - 1], p); --j) run[j] = run[j - 1];
        run[j] = p;
    }
    for (std::size_t i = 0; i < run.size(); ++i) list[first + i] = run[i].node;
}

bool HasSource(const std::vector<Tvertex*>& list)
{
    return std::any_of(list.begin(), list.end(), [](const Tvertex* v) { return v && v->GetInDegree() == 0; });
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

// ---- the network in flat arrays ----
//
// At a hundred thousand works the nodes, works and work data fill far more
// than the caches, and a pass that follows the chains of works waits for
// memory at every step; the plain passes follow them again for the order,
// the numbering and each pass. So the passes over the plan's whole node list
// read the network once, node after node in the plan's list and a few nodes
// ahead, into flat arrays: each node's in-degree and each work's end (by the
// end node's place in the plan's list), data and duration. The order, the
// numbering and the forward and backward pass then run over these arrays
// alone, and write their results to the nodes and work data in one walk each.
// The arrays stay in use while the schedule stamp stands where they left it
// and the plan's node list is the one read; a pass of their own, and a move
// of node times only, leave them so. The sort, a whole pass and the
// renumbering read the network again when it changed; a numbering of another
// list uses the arrays only while they hold. The orders and values are those of the
// plain passes bit for bit: times are kept as the nodes keep them, in single
// precision, and every comparison reads them as the nodes' getters would.
namespace {

thread_local bool flatPassesOn = true;

struct FlatNetwork {
    const Tpertgra* plan = nullptr;
    // The network stamp the network was read at (or a pass of its own left):
    // node times and work starts, which it does not keep, may move freely.
    std::uint64_t network = 0;
    bool valid = false;
    // The plan's nodes in its list order, and what the passes read of them.
    std::vector<Tvertex*> node;
    std::vector<std::int32_t> inDegree;
    std::vector<Tedge*> firstWork;
    // Works with an end node, node after node in chain order: those of node i
    // are arcs [firstArc[i], firstArc[i + 1]).
    std::vector<std::uint32_t> firstArc;
    std::vector<std::int32_t> arcEnd;
    std::vector<Tworkdata*> arcData;
    std::vector<double> arcDuration;
    std::vector<Tedge*> arcWork;
    // Whether every work leaving a node has an end node (and so is an arc).
    bool everyWorkEnds = true;
    // The topological order, once made for this network.
    bool ordered = false;
    bool acyclic = false;
    std::vector<std::int32_t> topo;
    // The list the last numbering handed out, and the schedule stamp it was
    // handed out at.
    std::vector<std::int32_t> numbered;
    std::uint64_t numberedAt = 0;
    // Whether that list numbers the topological order.
    bool numberedOrder = false;
    // The stamp at which a pass over a numbering of the topological order,
    // made from the node times as they stood, ended; 0 when none did since
    // the network was read.
    std::uint64_t calculatedAt = 0;
    // The node times, read when the schedule stamp stood at timesRead.
    std::vector<float> time;
    std::uint64_t timesRead = 0;
    // The sources that are alone in their piece of the network, in the
    // topological order, once found for this network.
    bool piecesFound = false;
    std::vector<std::uint8_t> aloneInPiece;
    // Each node's piece, as the root that found it.
    std::vector<std::int32_t> pieceOf;
    // The list whose walk order the incoming lists were last put in, while
    // the network has stood since (only a change of its end nodes moves a
    // work in an incoming list, and such a change moves the stamp).
    bool incomingPlaced = false;
    std::vector<std::int32_t> incomingList;
    // Lists of the plan's nodes met other than those two, by their indices.
    std::vector<std::int32_t> mappedOrder, mappedList;
    // Working arrays, by node.
    std::vector<float> earliest, latest;
    // The works entering node i in a list's walk order: inWork[inFirst[i],
    // inFirst[i + 1]).
    std::vector<std::uint32_t> inFirst;
    std::vector<Tedge*> inWork;
    std::vector<std::uint8_t> critical;
    std::vector<std::int32_t> place;
    std::vector<std::int32_t> listIndices;

    // Forgets what was made from the arrays as they stood: the numbering, the
    // pass over it, the lists met and the placing of the incoming lists.
    void ForgetWhatWasMadeOfThem()
    {
        incomingPlaced = false;
        numbered.clear();
        numberedAt = 0;
        numberedOrder = false;
        calculatedAt = 0;
        mappedOrder.clear();
        mappedList.clear();
    }
};

FlatNetwork& Flat()
{
    static thread_local FlatNetwork flat;
    return flat;
}

bool FlatHolds(const FlatNetwork& f, const Tpertgra& plan)
{
    if (!flatPassesOn || !f.valid || f.plan != &plan || f.network != schedulestamp::NetworkCurrent() ||
        f.node.size() != plan.nodes.size())
        return false;
    for (std::size_t i = 0; i < f.node.size(); ++i)
        if (plan.nodes[i].get() != f.node[i]) return false;
    return true;
}

// Reads the plan's network. False, leaving nothing in use, when a work ends
// at a node outside the plan's list.
bool GatherFlat(FlatNetwork& f, const Tpertgra& plan)
{
    f.valid = false;
    f.ordered = false;
    f.piecesFound = false;
    f.ForgetWhatWasMadeOfThem();
    f.plan = &plan;
    const std::size_t n = plan.nodes.size();
    f.node.resize(n);
    f.inDegree.resize(n);
    f.firstWork.resize(n);
    f.firstArc.resize(n + 1);
    f.time.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 8 < n) Prefetch(plan.nodes[i + 8].get());
        Tvertex* v = plan.nodes[i].get();
        if (!v) return false;
        f.node[i] = v;
        v->SetListIndex(static_cast<std::int32_t>(i));
        f.inDegree[i] = v->GetInDegree();
        f.firstWork[i] = v->GetFirstWork();
        f.time[i] = static_cast<float>(v->GetTime());
    }
    f.arcEnd.clear();
    f.arcData.clear();
    f.arcDuration.clear();
    f.arcWork.clear();
    f.everyWorkEnds = true;
    for (std::size_t i = 0; i < n; ++i) {
        // The first work of a node further on, then what it leads to.
        if (i + 8 < n) Prefetch(f.firstWork[i + 8]);
        if (i + 4 < n)
            if (const Tedge* ahead = f.firstWork[i + 4]) {
                Prefetch(ahead->GetEndNode());
                Prefetch(ahead->GetWorkdata());
                Prefetch(ahead->GetNextWork());
            }
        f.firstArc[i] = static_cast<std::uint32_t>(f.arcEnd.size());
        for (Tedge* w = f.firstWork[i]; w; w = w->GetNextWork()) {
            Tvertex* e = w->GetEndNode();
            if (!e) {
                f.everyWorkEnds = false;
                continue;
            }
            const int k = PlaceIn(f.node, e);
            if (k < 0) return false;
            Tworkdata* data = w->GetWorkdata();
            f.arcEnd.push_back(k);
            f.arcData.push_back(data);
            f.arcDuration.push_back(data ? data->GetDuration() : 0.0);
            f.arcWork.push_back(w);
        }
    }
    f.firstArc[n] = static_cast<std::uint32_t>(f.arcEnd.size());
    f.valid = true;
    f.network = schedulestamp::NetworkCurrent();
    f.timesRead = schedulestamp::Current();
    return true;
}

// The order OrderTopologically gives the plan's node list.
bool OrderFlat(FlatNetwork& f)
{
    const std::size_t n = f.node.size();
    std::vector<std::int32_t>& counter = Lists().counter;
    std::vector<int>& stack = Lists().stack;
    counter.assign(f.inDegree.begin(), f.inDegree.end());
    stack.clear();
    for (std::size_t i = 0; i < n; ++i)
        if (counter[i] == 0) stack.push_back(static_cast<int>(i));
    f.topo.clear();
    f.topo.reserve(n);
    f.ordered = true;
    f.acyclic = false;
    for (std::size_t step = 0; step < n; ++step) {
        if (stack.empty()) return false;
        const int j = stack.back();
        stack.pop_back();
        f.topo.push_back(j);
        const auto s = static_cast<std::size_t>(j);
        for (std::uint32_t a = f.firstArc[s]; a < f.firstArc[s + 1]; ++a) {
            const std::int32_t k = f.arcEnd[a];
            if (--counter[static_cast<std::size_t>(k)] == 0) stack.push_back(k);
        }
    }
    f.acyclic = true;
    return true;
}

// The indices of a list that holds the nodes at the indices guessed.
bool IndicesOf(const FlatNetwork& f, const std::vector<Tvertex*>& list, const std::vector<std::int32_t>& guess)
{
    if (list.size() != guess.size() || list.size() != f.node.size()) return false;
    for (std::size_t k = 0; k < list.size(); ++k)
        if (list[k] != f.node[static_cast<std::size_t>(guess[k])]) return false;
    return true;
}

// The indices of a list that holds every node of the network once, into
// out; false for any other list.
bool MapList(const FlatNetwork& f, const std::vector<Tvertex*>& list, std::vector<std::int32_t>& out)
{
    const std::size_t n = f.node.size();
    if (list.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 8 < n) Prefetch(f.node[i + 8]);
        f.node[i]->SetListIndex(static_cast<std::int32_t>(i));
    }
    static thread_local std::vector<std::uint8_t> seen;
    seen.assign(n, 0);
    out.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        if (k + 8 < n) Prefetch(list[k + 8]);
        const int i = PlaceIn(f.node, list[k]);
        if (i < 0 || seen[static_cast<std::size_t>(i)]) {
            out.clear();
            return false;
        }
        seen[static_cast<std::size_t>(i)] = 1;
        out[k] = i;
    }
    return true;
}

// The indices of a list of every node of the network once: the topological
// order, the list the last numbering handed out, or another list, taken into
// mapped. Null for any other list, or when the network gathered is not the
// plan's.
const std::vector<std::int32_t>* FlatListOf(FlatNetwork& f, const Tpertgra& plan, const std::vector<Tvertex*>& list,
                                            std::vector<std::int32_t>& mapped)
{
    if (!FlatHolds(f, plan)) return nullptr;
    if (f.ordered && f.acyclic && IndicesOf(f, list, f.topo)) return &f.topo;
    if (!f.numbered.empty() && IndicesOf(f, list, f.numbered)) return &f.numbered;
    if (!mapped.empty() && IndicesOf(f, list, mapped)) return &mapped;
    return MapList(f, list, mapped) ? &mapped : nullptr;
}

// The indices of the plan's topological order, the network gathered again
// when it is not the plan's any more: a pass reads the whole network anyway,
// and reads it quicker gathered. Null when the order is not every node once.
const std::vector<std::int32_t>* FlatOrderOf(FlatNetwork& f, const Tpertgra& plan)
{
    if (!flatPassesOn || (!FlatHolds(f, plan) && !GatherFlat(f, plan))) return nullptr;
    // A network read again after a change of durations alone orders as the
    // plan's order stands: ordered at once, a numbering of the plan's order
    // is known as the numbering of the topological order, which the next
    // sort and calculation then use again instead of numbering anew.
    if (!f.ordered) OrderFlat(f);
    return FlatListOf(f, plan, plan.orderedNodes, f.mappedOrder);
}

// The node times, read again unless the stamp has not moved since they were
// read (any change of a node time moves it).
void ReadTimes(FlatNetwork& f)
{
    if (f.timesRead == schedulestamp::Current()) return;
    f.timesRead = schedulestamp::Current();
    const std::size_t n = f.node.size();
    f.time.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 8 < n) Prefetch(f.node[i + 8]);
        f.time[i] = static_cast<float>(f.node[i]->GetTime());
    }
}

bool FlatHasWorkTo(const FlatNetwork& f, std::int32_t a, std::int32_t b)
{
    const auto s = static_cast<std::size_t>(a);
    for (std::uint32_t k = f.firstArc[s]; k < f.firstArc[s + 1]; ++k)
        if (f.arcEnd[k] == b) return true;
    return false;
}

// NodeComesBefore over the gathered network.
bool FlatComesBefore(const FlatNetwork& f, std::int32_t a, std::int32_t b)
{
    const auto i = static_cast<std::size_t>(a);
    const auto j = static_cast<std::size_t>(b);
    const double ta = f.time[i];
    const double tb = f.time[j];
    if (!IsSameValue(ta, tb, 8)) return ta < tb;
    if (f.inDegree[i] == 0 && f.inDegree[j] != 0) return FlatHasWorkTo(f, a, b);
    if (f.firstWork[i] && !f.firstWork[j]) return FlatHasWorkTo(f, a, b);
    return true;
}

// Sorts the pairs of time and place of Lists().byTime, whose places run from
// 0 up and whose times are finite floats, as their plain sort does: a stable
// radix sort on the times' bits, which order finite floats as their values do
// once -0 is taken as 0, gives the order of the pairs' sort.
void SortTimePairs()
{
    auto& byTime = Lists().byTime;
    const std::size_t n = byTime.size();
    static thread_local std::vector<std::uint32_t> keys, from, to;
    static thread_local std::vector<std::pair<double, std::uint32_t>> sorted;
    keys.resize(n);
    from.resize(n);
    to.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const auto t = static_cast<float>(byTime[k].first);
        const auto bits = std::bit_cast<std::uint32_t>(t == 0.0f ? 0.0f : t);
        keys[k] = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
        from[k] = static_cast<std::uint32_t>(k);
    }
    constexpr int kDigitBits = 11;
    constexpr std::uint32_t kDigits = 1u << kDigitBits;
    std::array<std::uint32_t, kDigits> count{};
    for (int shift = 0; shift < 32; shift += kDigitBits) {
        count.fill(0);
        for (std::size_t k = 0; k < n; ++k) ++count[(keys[from[k]] >> shift) & (kDigits - 1)];
        std::uint32_t sum = 0;
        for (std::uint32_t& c : count) {
            const std::uint32_t here = c;
            c = sum;
            sum += here;
        }
        for (std::size_t k = 0; k < n; ++k) to[count[(keys[from[k]] >> shift) & (kDigits - 1)]++] = from[k];
        from.swap(to);
    }
    sorted.resize(n);
    for (std::size_t k = 0; k < n; ++k) sorted[k] = byTime[from[k]];
    byTime.swap(sorted);
}

// The list's places ordered by time and place, as pairs of time and place
// (the pairs SortNodesByTime sorts), into the working list byTime. False when
// a time is not finite.
bool SortByTimeFlat(const FlatNetwork& f, const std::vector<std::int32_t>& list)
{
    const std::size_t n = list.size();
    auto& byTime = Lists().byTime;
    byTime.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const float t = f.time[static_cast<std::size_t>(list[k])];
        if (!std::isfinite(t)) return false;
        byTime[k] = {t, static_cast<std::uint32_t>(k)};
    }
    SortTimePairs();
    return true;
}

// The insertion sort by precedence of a run of nodes of one time, in one
// walk, when no node of the run is a source; false, with the run untouched,
// when one is. Then a node with leaving works never moves, and a node without
// them moves back past those with them, up to the first node without them or
// the first with a work to it. So each kind keeps its order, and a node
// without leaving works lands right after the later of the one of its kind
// before it and its last predecessor before it in the run: the insertion
// sort's steps, one per node and work instead of one per pair of nodes.
bool MergeRunWithoutSources(const FlatNetwork& f, std::int32_t* run, std::size_t n)
{
    for (std::size_t k = 0; k < n; ++k)
        if (f.inDegree[static_cast<std::size_t>(run[k])] == 0) return false;
    static thread_local std::vector<std::int32_t> leaving, ending, after;
    // The place among the nodes without leaving works, by node; -1 for others
    // and between runs. Nothing allocates while places stand.
    static thread_local std::vector<std::int32_t> endingAt;
    if (endingAt.size() < f.node.size()) endingAt.resize(f.node.size(), -1);
    leaving.clear();
    ending.clear();
    after.clear();
    leaving.reserve(n);
    ending.reserve(n);
    after.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        const auto i = static_cast<std::size_t>(run[k]);
        if (f.firstWork[i]) {
            leaving.push_back(run[k]);
        } else {
            endingAt[i] = static_cast<std::int32_t>(ending.size());
            ending.push_back(run[k]);
            // How many nodes with leaving works come before it at least.
            after.push_back(0);
        }
    }
    // Walked in the run's order, a node with leaving works is before the
    // nodes without them that come later; those its works reach stay after it.
    std::size_t nextEnding = 0;
    std::size_t seenLeaving = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const auto i = static_cast<std::size_t>(run[k]);
        if (!f.firstWork[i]) {
            ++nextEnding;
            continue;
        }
        ++seenLeaving;
        for (std::uint32_t a = f.firstArc[i]; a < f.firstArc[i + 1]; ++a) {
            const std::int32_t e = endingAt[static_cast<std::size_t>(f.arcEnd[a])];
            if (e >= 0 && static_cast<std::size_t>(e) >= nextEnding)
                after[static_cast<std::size_t>(e)] =
                    std::max(after[static_cast<std::size_t>(e)], static_cast<std::int32_t>(seenLeaving));
        }
    }
    std::size_t out = 0, l = 0;
    std::int32_t least = 0;
    for (std::size_t e = 0; e < ending.size(); ++e) {
        least = std::max(least, after[e]);
        while (l < static_cast<std::size_t>(least)) run[out++] = leaving[l++];
        run[out++] = ending[e];
        endingAt[static_cast<std::size_t>(ending[e])] = -1;
    }
    while (l < leaving.size()) run[out++] = leaving[l++];
    return true;
}

// SortNodesByTime and NumberNodes over the list of indices, the times read
// afresh. False, with nothing changed, when a time is not finite (the plain
// sort takes those).
bool NumberFlat(FlatNetwork& f, std::vector<std::int32_t> list)
{
    const std::size_t n = list.size();
    ReadTimes(f);
    if (!SortByTimeFlat(f, list)) return false;
    if (n >= 2) {
        GroupTimesIntoRuns();
        std::vector<std::uint32_t>& runOf = Lists().runOf;
        std::vector<std::uint32_t>& runStart = Lists().runStart;
        std::vector<bool>& chained = Lists().chained;
        std::vector<std::int32_t>& byRun = f.listIndices;
        byRun.resize(n);
        for (std::size_t k = 0; k < n; ++k) byRun[runStart[runOf[k]]++] = list[k];
        list.swap(byRun);
        std::size_t first = 0;
        for (std::size_t r = 0; r < runStart.size(); ++r) {
            const std::size_t end = runStart[r];
            if (end - first > 1 && !chained[r] && MergeRunWithoutSources(f, list.data() + first, end - first)) {
                first = end;
                continue;
            }
            if (end - first > 1) {
                // The insertion sort, by precedence; a run narrower than the
                // tolerance has equal times, and the comparison comes to its
                // degree tests.
                for (std::size_t i = first + 1; i < end; ++i) {
                    const std::int32_t p = list[i];
                    std::size_t j = i;
                    for (; j > first; --j) {
                        const std::int32_t q = list[j - 1];
                        if (chained[r] ? FlatComesBefore(f, q, p) : [&] {
                                const auto qi = static_cast<std::size_t>(q);
                                const auto pi = static_cast<std::size_t>(p);
                                if (f.inDegree[qi] == 0 && f.inDegree[pi] != 0) return FlatHasWorkTo(f, q, p);
                                if (f.firstWork[qi] && !f.firstWork[pi]) return FlatHasWorkTo(f, q, p);
                                return true;
                            }())
                            break;
                        list[j] = q;
                    }
                    list[j] = p;
                }
            }
            first = end;
        }
    }
    // Numbers by index, so that the nodes are written in their list's order.
    std::vector<std::int32_t>& rank = f.place;
    rank.resize(f.node.size());
    for (std::size_t k = 0; k < n; ++k) rank[static_cast<std::size_t>(list[k])] = static_cast<std::int32_t>(k + 1);
    for (std::size_t i = 0; i < f.node.size(); ++i) {
        if (i + 8 < f.node.size()) Prefetch(f.node[i + 8]);
        f.node[i]->SetNumber(rank[i]);
        f.node[i]->SetDisplayNumber(rank[i]);
    }
    f.numbered = std::move(list);
    f.numberedAt = schedulestamp::Current();
    return true;
}

// NumberFlat, spared for the topological order when the numbering last handed
// out is of that order at this stamp: made again from the same order and
// times, it comes out the same, and the nodes still carry it (the plain
// numbering, the only other one, forgets it).
bool NumberFlatOnce(FlatNetwork& f, const std::vector<std::int32_t>& list)
{
    const bool ofOrder = &list == &f.topo;
    if (ofOrder && f.numberedOrder && !f.numbered.empty() && f.numberedAt == schedulestamp::Current()) return true;
    if (!NumberFlat(f, list)) return false;
    f.numberedOrder = ofOrder;
    return true;
}

// What a pass over the list of indices leaves on every node: its place in the
// list (f.place), the values write(index, node) gives it, and with
// rebuildIncoming its incoming works in the walk order of the list. Incoming
// lists already in this list's walk order stay as they are: the placing would
// count every work again and move none. The walk order of each node's
// incoming works is found in the gathered arrays first, so that the nodes are
// ordered one after the other, each on its own (a node's placing reads no
// other node), and a list found in order needs no work read.
template <class Write>
void WriteNodes(FlatNetwork& f, const std::vector<std::int32_t>& list, bool rebuildIncoming, Write write)
{
    const std::size_t n = list.size();
    const bool placeIncoming = rebuildIncoming && !(f.incomingPlaced && f.incomingList == list);
    if (placeIncoming) {
        std::vector<std::uint32_t>& inFirst = f.inFirst;
        inFirst.assign(n + 1, 0);
        for (const std::int32_t e : f.arcEnd) ++inFirst[static_cast<std::size_t>(e) + 1];
        for (std::size_t i = 0; i < n; ++i) inFirst[i + 1] += inFirst[i];
        f.inWork.resize(f.arcEnd.size());
        // inFirst[e] runs over node e's entries and ends at the next node's first.
        for (const std::int32_t k : list) {
            const auto s = static_cast<std::size_t>(k);
            for (std::uint32_t a = f.firstArc[s]; a < f.firstArc[s + 1]; ++a)
                f.inWork[inFirst[static_cast<std::size_t>(f.arcEnd[a])]++] = f.arcWork[a];
        }
        for (std::size_t i = n; i > 0; --i) inFirst[i] = inFirst[i - 1];
        inFirst[0] = 0;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 8 < n) Prefetch(f.node[i + 8]);
        Tvertex* v = f.node[i];
        v->SetListIndex(f.place[i]);
        write(i, v);
        if (!placeIncoming) continue;
        if (i + 4 < n) Prefetch(f.node[i + 4]->IncomingWorks().data());
        // A list in walk order already is left as it is (the placing would
        // read every work and move none); only the others are placed.
        Tedge* const* walked = f.inWork.data() + f.inFirst[i];
        const std::size_t count = f.inFirst[i + 1] - f.inFirst[i];
        const std::vector<Tedge*>& incoming = v->IncomingWorks();
        if (count <= incoming.size() && std::equal(walked, walked + count, incoming.begin())) continue;
        v->BeginIncomingOrder();
        for (std::size_t k = 0; k < count; ++k) v->PlaceIncomingWork(walked[k]);
    }
    if (!placeIncoming) return;
    f.incomingPlaced = true;
    f.incomingList = list;
}

// The forward pass, the backward pass and the works' times over the list of
// indices, as ForwardPass and BackwardPassAndWorks make them over the same
// list of nodes; the end is the forward pass's running maximum, or with
// endByList the largest earliest time as CalculateSortedListTimes takes it.
// Leaves the nodes' marks as they do, and with keepArcs the arcs of the
// working lists too, for the memory of the pass (nothing else reads them after
// a pass over the gathered network).
void PassFlat(FlatNetwork& f, const std::vector<std::int32_t>& list, bool rebuildIncoming, bool endByList,
              bool keepArcs, double* startOut = nullptr, double* endOut = nullptr)
{
    const std::size_t n = list.size();
    ReadTimes(f);
    bool found = false;
    double t0 = 0.0;
    for (const std::int32_t i : list) {
        const auto s = static_cast<std::size_t>(i);
        if (f.inDegree[s] != 0) continue;
        if (!found || f.time[s] < t0) t0 = f.time[s];
        found = true;
    }
    schedulestamp::Bump();
    TScheduleMemo::NotePass();
    f.earliest.resize(n);
    f.latest.resize(n);
    f.critical.assign(n, 0);
    f.place.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const auto i = static_cast<std::size_t>(list[k]);
        f.place[i] = static_cast<std::int32_t>(k);
        f.earliest[i] = NarrowToFloat(f.inDegree[i] != 0 ? t0 : static_cast<double>(f.time[i]));
    }
    std::vector<Arc>& arcs = Lists().arcs;
    std::vector<std::uint32_t>& firstArc = Lists().firstArc;
    arcs.clear();
    if (keepArcs) TScheduleMemo::ReserveRecords(arcs, f.arcEnd.size());
    firstArc.resize(n + 1);
    double end = t0;
    for (std::size_t k = 0; k < n; ++k) {
        firstArc[k] = static_cast<std::uint32_t>(arcs.size());
        const auto s = static_cast<std::size_t>(list[k]);
        const double es = f.earliest[s];
        for (std::uint32_t a = f.firstArc[s]; a < f.firstArc[s + 1]; ++a) {
            const auto e = static_cast<std::size_t>(f.arcEnd[a]);
            const double duration = f.arcDuration[a];
            if (keepArcs) arcs.push_back({f.node[e], f.arcData[a], duration, f.place[e], f.arcWork[a]});
            const double candidate = duration + es;
            if (candidate > f.earliest[e]) f.earliest[e] = NarrowToFloat(candidate);
            end = std::max(end, static_cast<double>(f.earliest[e]));
        }
    }
    firstArc[n] = static_cast<std::uint32_t>(arcs.size());
    if (endByList) {
        end = 0.0;
        for (std::size_t k = 0; k < n; ++k) {
            const double t = f.earliest[static_cast<std::size_t>(list[k])];
            if (k == 0 || t > end) end = t;
        }
    }
    const float latestEnd = NarrowToFloat(end);
    for (std::size_t i = 0; i < n; ++i) f.latest[i] = latestEnd;
    for (std::size_t k = n; k-- > 1;) {
        const auto s = static_cast<std::size_t>(list[k - 1]);
        for (std::uint32_t a = f.firstArc[s]; a < f.firstArc[s + 1]; ++a) {
            const double candidate =
                static_cast<double>(f.latest[static_cast<std::size_t>(f.arcEnd[a])]) - f.arcDuration[a];
            if (candidate < f.latest[s]) f.latest[s] = NarrowToFloat(candidate);
        }
    }
    // The works' times. Each work's are its own and the marks only add up, so
    // the works go in the order they were read, which is mostly the order of
    // their data in memory; data a few works ahead is asked for first.
    const std::size_t arcCount = f.arcEnd.size();
    for (std::size_t s = 0; s < n; ++s) {
        const double es = f.earliest[s];
        for (std::uint32_t a = f.firstArc[s]; a < f.firstArc[s + 1]; ++a) {
            if (a + 8 < arcCount) Prefetch(f.arcData[a + 8]);
            Tworkdata* data = f.arcData[a];
            if (!data) continue;
            const auto e = static_cast<std::size_t>(f.arcEnd[a]);
            const double ls = static_cast<double>(f.latest[e]) - f.arcDuration[a];
            data->earliestStart = es;
            data->latestStart = ls;
            if (IsSameValue(ls, es, 4)) {
                data->critical = true;
                f.critical[s] = 1;
                f.critical[e] = 1;
            } else {
                data->critical = false;
            }
        }
    }
    WriteNodes(f, list, rebuildIncoming, [&](std::size_t i, Tvertex* v) {
        v->SetCritical(f.critical[i] != 0);
        v->SetEarliestTime(f.earliest[i]);
        v->SetLatestTime(f.latest[i]);
    });
    // The pass changed nothing the gathered network holds, nor a node time.
    f.network = schedulestamp::NetworkCurrent();
    f.timesRead = schedulestamp::Current();
    if (startOut) *startOut = t0;
    if (endOut) *endOut = end;
}

// PassFlat(f, list, true, true, false) where a whole pass over the plan's
// topological order has given every time and mark already and still stands
// (the memory of the pass says so): any other topological order of the same
// network gives the same times and marks, and the same end unless a source
// stands later than that pass's end (the largest earliest time of the list
// then ends it). So only what depends on the list is written: the nodes'
// places and the order of their incoming works. False, with nothing done,
// where the list is no topological order or a source stands that late.
bool PassFlatStands(FlatNetwork& f, const std::vector<std::int32_t>& list, double passEnd)
{
    const std::size_t n = list.size();
    ReadTimes(f);
    for (std::size_t i = 0; i < n; ++i)
        if (f.inDegree[i] == 0 && f.time[i] > passEnd) return false;
    std::vector<std::int32_t>& place = f.place;
    place.resize(n);
    for (std::size_t k = 0; k < n; ++k) place[static_cast<std::size_t>(list[k])] = static_cast<std::int32_t>(k);
    for (std::size_t s = 0; s < n; ++s)
        for (std::uint32_t a = f.firstArc[s]; a < f.firstArc[s + 1]; ++a)
            if (place[static_cast<std::size_t>(f.arcEnd[a])] <= place[s]) return false;
    schedulestamp::Bump();
    TScheduleMemo::NotePass();
    WriteNodes(f, list, true, [](std::size_t, Tvertex*) {});
    f.network = schedulestamp::NetworkCurrent();
    f.timesRead = schedulestamp::Current();
    return true;
}

} // namespace

void flatschedule::SetEnabled(bool on) { flatPassesOn = on; }

bool flatschedule::IsEnabled() { return flatPassesOn; }

bool flatschedule::Holds(const Tpertgra& plan) { return FlatHolds(Flat(), plan); }

bool flatschedule::GatheredWorks(const Tpertgra& plan, std::span<Tedge* const>& works,
                                 std::span<Tworkdata* const>& data)
{
    TGatheredNetwork net;
    if (!GatheredNetwork(plan, net)) return false;
    works = net.arcWork;
    data = net.arcData;
    return true;
}

bool flatschedule::GatheredNetwork(const Tpertgra& plan, TGatheredNetwork& out)
{
    const FlatNetwork& f = Flat();
    if (!FlatHolds(f, plan) || !f.everyWorkEnds) return false;
    if (std::find(f.arcData.begin(), f.arcData.end(), nullptr) != f.arcData.end()) return false;
    out = {f.node, f.firstArc, f.arcEnd, f.arcWork, f.arcData, f.numbered};
    return true;
}

// ---- an add taken into the gathered network ----
//
// An add changes the network by a few nodes at the end of the list, the works
// leaving them and the works leaving one or two nodes it relinked; everything
// else stays as gathered. Those nodes' works are read again and spliced into
// the arrays, and the in-degrees of every node at either end of a work that
// left or joined are read again. The order, the numbering and the passes are
// then made anew over the arrays, as after a gathering; only the pieces found
// are kept, when the works that left join no nodes the new works do not join
// as well, and the new works join no two pieces.

namespace {

thread_local flatschedule::TAddScope* openAdd = nullptr;

// The node's place in the gathered list: its mark when that is right, one of
// the places guessed, else the first place that holds it; -1 for none.
int GatheredPlaceOf(const FlatNetwork& f, const Tvertex* node, std::span<const std::int32_t> guesses)
{
    if (const int i = PlaceIn(f.node, node); i >= 0) return i;
    for (const std::int32_t g : guesses)
        if (f.node[static_cast<std::size_t>(g)] == node) return g;
    const auto it = std::find(f.node.begin(), f.node.end(), node);
    return it == f.node.end() ? -1 : static_cast<int>(it - f.node.begin());
}

// Replaces v[from, to) by the values given.
template <class T>
void SpliceArcs(std::vector<T>& v, std::size_t from, std::size_t to, std::span<const T> values)
{
    const auto at = v.begin() + static_cast<std::ptrdiff_t>(from);
    if (to - from == values.size()) {
        std::copy(values.begin(), values.end(), at);
        return;
    }
    v.erase(at, v.begin() + static_cast<std::ptrdiff_t>(to));
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(from), values.begin(), values.end());
}

// Whether the pieces found before the add stand after it, given the works
// (pairs of places) that left and joined the relinked nodes; the places from
// oldCount on are the new nodes, whose pieces go to newPiece.
bool PiecesStand(const FlatNetwork& f, std::size_t oldCount,
                 const std::vector<std::pair<std::int32_t, std::int32_t>>& left,
                 const std::vector<std::pair<std::int32_t, std::int32_t>>& joined, std::vector<std::int32_t>& newPiece)
{
    std::vector<std::int32_t> items;
    for (const auto& [a, b] : left) items.insert(items.end(), {a, b});
    for (const auto& [a, b] : joined) items.insert(items.end(), {a, b});
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    auto slot = [&](std::int32_t place) {
        return static_cast<std::size_t>(std::lower_bound(items.begin(), items.end(), place) - items.begin());
    };
    std::vector<std::size_t> parent(items.size());
    for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = i;
    auto find = [&](std::size_t x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    };
    for (const auto& [a, b] : joined) parent[find(slot(a))] = find(slot(b));
    for (const auto& [a, b] : left)
        if (find(slot(a)) != find(slot(b))) return false;
    // Each class of nodes the new works join: one piece of the old network.
    std::vector<std::int32_t> pieceOfClass(items.size(), -1);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (static_cast<std::size_t>(items[i]) >= oldCount) continue;
        std::int32_t& piece = pieceOfClass[find(i)];
        const std::int32_t own = f.pieceOf[static_cast<std::size_t>(items[i])];
        if (piece >= 0 && piece != own) return false;
        piece = own;
    }
    newPiece.assign(f.node.size() - oldCount, -1);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (static_cast<std::size_t>(items[i]) < oldCount) continue;
        const std::int32_t piece = pieceOfClass[find(i)];
        if (piece < 0) return false;
        newPiece[static_cast<std::size_t>(items[i]) - oldCount] = piece;
    }
    return std::find(newPiece.begin(), newPiece.end(), -1) == newPiece.end();
}

// The order OrderFlat gives the network after an add that relinked the one
// old node x (whose works ended at oldEnds and now end at xEnds) and added at
// most one node y (whose works end at yEnds), made from the order it gave
// before, into f.topo. Only three adds are answered: y between x and all x
// led to (the stack takes y, and y at once, where it took x's works); y on
// the way of one work of x to e, where that work's end took e's last count
// (y then comes just before e, and e just after it); a work from x to a node
// t that another work reaches later still (nothing changes). Every other add
// is false, with the order left for OrderFlat to make; so is any add that
// moved the in-degree of another node than t (degreeMoved lists them).
bool OrderAfterAdd(FlatNetwork& f, std::span<const std::int32_t> degreeMoved, std::int32_t x,
                   std::span<const std::int32_t> oldEnds, std::span<const std::int32_t> xEnds, std::int32_t y,
                   std::span<const std::int32_t> yEnds)
{
    auto positionOf = [&](std::int32_t node) {
        return static_cast<std::size_t>(std::find(f.topo.begin(), f.topo.end(), node) - f.topo.begin());
    };
    // A node's stored in-degree counts the works ending there: its count
    // runs out at the last of them.
    auto degreeHolds = [&](std::int32_t node) {
        return std::count(f.arcEnd.begin(), f.arcEnd.end(), node) == f.inDegree[static_cast<std::size_t>(node)];
    };
    // Whether a node between the two places of the order has a work to t;
    // false also for a gap too long to look through.
    auto reachedBetween = [&](std::size_t from, std::size_t to, std::int32_t t, bool& tooLong) {
        tooLong = to - from > 4096;
        for (std::size_t k = from + 1; !tooLong && k < to; ++k)
            if (FlatHasWorkTo(f, f.topo[k], t)) return true;
        return false;
    };
    const std::size_t px = positionOf(x);
    if (px >= f.topo.size()) return false;
    bool tooLong = false;
    if (y < 0) {
        if (xEnds.size() != oldEnds.size() + 1 || !std::equal(oldEnds.begin(), oldEnds.end(), xEnds.begin() + 1))
            return false;
        const std::int32_t t = xEnds.front();
        if (std::any_of(degreeMoved.begin(), degreeMoved.end(), [&](std::int32_t i) { return i != t; }) ||
            !degreeHolds(t))
            return false;
        if (std::find(oldEnds.begin(), oldEnds.end(), t) != oldEnds.end()) return true;
        const std::size_t pt = positionOf(t);
        return pt < f.topo.size() && px < pt && reachedBetween(px, pt, t, tooLong);
    }
    if (f.inDegree[static_cast<std::size_t>(y)] != 1 || !degreeMoved.empty()) return false;
    if (xEnds.size() == 1 && xEnds.front() == y &&
        std::equal(yEnds.begin(), yEnds.end(), oldEnds.begin(), oldEnds.end())) {
        f.topo.insert(f.topo.begin() + static_cast<std::ptrdiff_t>(px) + 1, y);
        return true;
    }
    if (yEnds.size() != 1 || xEnds.size() != oldEnds.size()) return false;
    const std::int32_t e = yEnds.front();
    std::size_t moved = xEnds.size();
    for (std::size_t k = 0; k < xEnds.size(); ++k) {
        if (xEnds[k] == oldEnds[k]) continue;
        if (moved != xEnds.size() || xEnds[k] != y || oldEnds[k] != e) return false;
        moved = k;
    }
    if (moved == xEnds.size() ||
        std::find(oldEnds.begin() + static_cast<std::ptrdiff_t>(moved) + 1, oldEnds.end(), e) != oldEnds.end())
        return false;
    if (!degreeHolds(e)) return false;
    const std::size_t pe = positionOf(e);
    if (pe >= f.topo.size() || pe <= px || reachedBetween(px, pe, e, tooLong) || tooLong) return false;
    f.topo.insert(f.topo.begin() + static_cast<std::ptrdiff_t>(pe), y);
    return true;
}

} // namespace

flatschedule::TAddScope::TAddScope(const Tpertgra& plan) : plan_(&plan), outer_(openAdd)
{
    const FlatNetwork& f = Flat();
    held_ = FlatHolds(f, plan);
    nodeCount_ = f.node.size();
    network_ = f.network;
    openAdd = this;
}

flatschedule::TAddScope::~TAddScope() { openAdd = outer_; }

void flatschedule::TakeAddedWork(const Tpertgra& plan, const Tvertex* start)
{
    TAddScope* scope = openAdd;
    if (!scope || scope->plan_ != &plan || !scope->held_) return;
    scope->held_ = false;
    FlatNetwork& f = Flat();
    const std::size_t n0 = scope->nodeCount_;
    const std::size_t n1 = plan.nodes.size();
    // Nothing gathered or passed since the add began, and the list only grew.
    if (!flatPassesOn || !f.valid || f.plan != &plan || f.network != scope->network_ || f.node.size() != n0 || n1 < n0)
        return;
    for (std::size_t i = 0; i < n0; ++i)
        if (plan.nodes[i].get() != f.node[i]) return;
    const bool hadOrder = f.ordered && f.acyclic && f.topo.size() == n0;
    f.valid = false;
    for (std::size_t i = n0; i < n1; ++i) {
        Tvertex* v = plan.nodes[i].get();
        if (!v) return;
        f.node.push_back(v);
        v->SetListIndex(static_cast<std::int32_t>(i));
    }
    // The relinked nodes, by place.
    std::vector<std::int32_t> relinked;
    for (const Tvertex* v : {start, scope->relinked_}) {
        if (!v) continue;
        const int i = GatheredPlaceOf(f, v, {});
        if (i < 0) return;
        if (static_cast<std::size_t>(i) < n0) relinked.push_back(i);
    }
    std::sort(relinked.begin(), relinked.end());
    relinked.erase(std::unique(relinked.begin(), relinked.end()), relinked.end());
    for (std::size_t i = n0; i < n1; ++i) relinked.push_back(static_cast<std::int32_t>(i));
    // The works that leave them, before and after, as pairs of places; the
    // old ends serve as the first guesses of the new ends' places.
    std::vector<std::pair<std::int32_t, std::int32_t>> left, joined;
    std::vector<std::int32_t> guesses;
    for (const std::int32_t r : relinked) {
        if (static_cast<std::size_t>(r) >= n0) continue;
        const auto s = static_cast<std::size_t>(r);
        for (std::uint32_t a = f.firstArc[s]; a < f.firstArc[s + 1]; ++a) {
            left.emplace_back(r, f.arcEnd[a]);
            guesses.push_back(f.arcEnd[a]);
        }
    }
    for (std::size_t i = n0; i < n1; ++i) guesses.push_back(static_cast<std::int32_t>(i));
    // Every relinked node's works as they stand: those of relinked[k] are
    // [firstNew[k], firstNew[k + 1]).
    std::vector<std::uint32_t> firstNew;
    std::vector<std::int32_t> ends;
    std::vector<Tworkdata*> data;
    std::vector<double> durations;
    std::vector<Tedge*> works;
    f.inDegree.resize(n1);
    f.firstWork.resize(n1);
    f.time.resize(n1);
    for (const std::int32_t r : relinked) {
        firstNew.push_back(static_cast<std::uint32_t>(ends.size()));
        Tvertex* v = f.node[static_cast<std::size_t>(r)];
        f.firstWork[static_cast<std::size_t>(r)] = v->GetFirstWork();
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
            Tvertex* e = w->GetEndNode();
            if (!e) {
                f.everyWorkEnds = false;
                continue;
            }
            const int place = GatheredPlaceOf(f, e, guesses);
            if (place < 0) return;
            Tworkdata* d = w->GetWorkdata();
            ends.push_back(place);
            data.push_back(d);
            durations.push_back(d ? d->GetDuration() : 0.0);
            works.push_back(w);
            joined.emplace_back(r, place);
        }
    }
    firstNew.push_back(static_cast<std::uint32_t>(ends.size()));
    auto part = [&](const auto& v, std::size_t k) {
        using T = typename std::decay_t<decltype(v)>::value_type;
        return std::span<const T>(v.data() + firstNew[k], firstNew[k + 1] - firstNew[k]);
    };
    // The works of the one old node relinked, as they were, for the order.
    std::vector<std::int32_t> oldEnds;
    const bool oneOld = n1 - n0 <= 1 && relinked.size() == n1 - n0 + 1 && static_cast<std::size_t>(relinked[0]) < n0;
    if (oneOld && hadOrder) {
        const auto x = static_cast<std::size_t>(relinked[0]);
        oldEnds.assign(f.arcEnd.begin() + f.firstArc[x], f.arcEnd.begin() + f.firstArc[x + 1]);
    }
    // The old nodes' works spliced in back to front, so that no splice moves
    // the works of a node still to come; then the new nodes' at the end.
    for (std::size_t k = relinked.size(); k-- > 0;) {
        const auto s = static_cast<std::size_t>(relinked[k]);
        if (s >= n0) continue;
        const std::size_t from = f.firstArc[s];
        const std::size_t to = f.firstArc[s + 1];
        SpliceArcs(f.arcEnd, from, to, part(ends, k));
        SpliceArcs(f.arcData, from, to, part(data, k));
        SpliceArcs(f.arcDuration, from, to, part(durations, k));
        SpliceArcs(f.arcWork, from, to, part(works, k));
        const std::size_t count = firstNew[k + 1] - firstNew[k];
        if (count != to - from)
            for (std::size_t i = s + 1; i <= n0; ++i)
                f.firstArc[i] = static_cast<std::uint32_t>(f.firstArc[i] + count - (to - from));
    }
    f.firstArc.resize(n1 + 1);
    for (std::size_t k = 0; k < relinked.size(); ++k) {
        const auto s = static_cast<std::size_t>(relinked[k]);
        if (s < n0) continue;
        f.firstArc[s] = static_cast<std::uint32_t>(f.arcEnd.size());
        const auto e = part(ends, k);
        const auto d = part(data, k);
        const auto t = part(durations, k);
        const auto w = part(works, k);
        f.arcEnd.insert(f.arcEnd.end(), e.begin(), e.end());
        f.arcData.insert(f.arcData.end(), d.begin(), d.end());
        f.arcDuration.insert(f.arcDuration.end(), t.begin(), t.end());
        f.arcWork.insert(f.arcWork.end(), w.begin(), w.end());
    }
    f.firstArc[n1] = static_cast<std::uint32_t>(f.arcEnd.size());
    // The in-degrees at both ends of every work that left or joined; the
    // sources must stay the sources for the pieces found to stand.
    bool sourcesStand = true;
    std::vector<std::int32_t> degreeMoved;
    auto readInDegree = [&](std::int32_t place) {
        const auto i = static_cast<std::size_t>(place);
        const std::int32_t degree = f.node[i]->GetInDegree();
        if (i >= n0 ? degree == 0 : (degree == 0) != (f.inDegree[i] == 0)) sourcesStand = false;
        if (i < n0 && degree != f.inDegree[i]) degreeMoved.push_back(place);
        f.inDegree[i] = degree;
    };
    for (const auto& [a, b] : left) {
        readInDegree(a);
        readInDegree(b);
    }
    for (const auto& [a, b] : joined) {
        readInDegree(a);
        readInDegree(b);
    }
    for (std::size_t i = n0; i < n1; ++i) readInDegree(static_cast<std::int32_t>(i));
    static thread_local std::vector<std::int32_t> newPiece;
    const bool piecesStand =
        f.piecesFound && f.pieceOf.size() == n0 && sourcesStand && PiecesStand(f, n0, left, joined, newPiece);
    // As a gathering leaves it, with the node times to be read again, and
    // the order made already where the add lets the old one tell it.
    f.ordered =
        oneOld && hadOrder &&
        OrderAfterAdd(f, degreeMoved, relinked[0], oldEnds, part(ends, 0), n1 > n0 ? static_cast<std::int32_t>(n0) : -1,
                      n1 > n0 ? part(ends, 1) : std::span<const std::int32_t>());
    f.acyclic = f.ordered;
    f.piecesFound = piecesStand;
    if (piecesStand) {
        f.pieceOf.insert(f.pieceOf.end(), newPiece.begin(), newPiece.end());
        f.aloneInPiece.resize(n1, 0);
    }
    f.ForgetWhatWasMadeOfThem();
    f.timesRead = 0;
    f.valid = true;
    f.network = schedulestamp::NetworkCurrent();
}

void flatschedule::TakeWorkDuration(const Tpertgra& plan, const Tedge* work)
{
    FlatNetwork& f = Flat();
    if (!flatPassesOn || !f.valid || f.plan != &plan || !work) return;
    // The work's arcs are among its start node's, when the node's mark is its
    // place in the plan's list (a pass marks its own list); else all are looked at.
    std::size_t from = 0;
    std::size_t to = f.arcWork.size();
    if (const int s = PlaceIn(f.node, work->GetStartNode()); s >= 0) {
        from = f.firstArc[static_cast<std::size_t>(s)];
        to = f.firstArc[static_cast<std::size_t>(s) + 1];
    }
    const auto arc = std::find(f.arcWork.begin() + static_cast<std::ptrdiff_t>(from),
                               f.arcWork.begin() + static_cast<std::ptrdiff_t>(to), work);
    if (arc != f.arcWork.begin() + static_cast<std::ptrdiff_t>(to)) {
        const auto a = static_cast<std::size_t>(arc - f.arcWork.begin());
        if (f.arcData[a] != work->GetWorkdata()) return;
        f.arcDuration[a] = work->GetDuration();
    } else if (work->GetEndNode()) {
        return;
    }
    f.network = schedulestamp::NetworkCurrent();
    f.calculatedAt = 0;
}

bool flatschedule::CalculatedTimesHold(const Tpertgra& plan)
{
    FlatNetwork& f = Flat();
    return f.calculatedAt != 0 && f.calculatedAt == schedulestamp::Current() && FlatHolds(f, plan) && f.ordered &&
           f.acyclic && IndicesOf(f, plan.orderedNodes, f.topo);
}

namespace {

// FlatHolds, for the first step of a recalculation: also every node's
// in-degree and first work are the ones read, and the nodes are marked with
// their places in the plan's list as a plain sort leaves them.
bool FlatHoldsAtSort(FlatNetwork& f, const Tpertgra& plan)
{
    if (!FlatHolds(f, plan)) return false;
    for (std::size_t i = 0; i < f.node.size(); ++i) {
        if (i + 8 < f.node.size()) Prefetch(f.node[i + 8]);
        const Tvertex* v = f.node[i];
        if (v->GetInDegree() != f.inDegree[i] || v->GetFirstWork() != f.firstWork[i]) return false;
        v->SetListIndex(static_cast<std::int32_t>(i));
    }
    return true;
}

// The sources of the topological order, in its order.
std::vector<Tvertex*> FlatSources(const FlatNetwork& f, const std::vector<std::int32_t>& order)
{
    std::vector<Tvertex*> sources;
    for (const std::int32_t i : order)
        if (f.inDegree[static_cast<std::size_t>(i)] == 0) sources.push_back(f.node[static_cast<std::size_t>(i)]);
    return sources;
}

// SourcesAlone for the sources of the topological order, found once for the
// network (they depend on its works alone).
std::vector<Tvertex*> FlatSourcesAlone(FlatNetwork& f, const std::vector<std::int32_t>& order)
{
    if (!f.piecesFound) {
        const std::size_t n = f.node.size();
        std::vector<std::int32_t>& parent = f.place;
        parent.resize(n);
        for (std::size_t i = 0; i < n; ++i) parent[i] = static_cast<std::int32_t>(i);
        auto find = [&](std::int32_t x) {
            while (parent[static_cast<std::size_t>(x)] != x) {
                parent[static_cast<std::size_t>(x)] =
                    parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(x)])];
                x = parent[static_cast<std::size_t>(x)];
            }
            return x;
        };
        // Each piece under its largest tree, so that the trees stay shallow.
        static thread_local std::vector<std::int32_t> size;
        size.assign(n, 1);
        for (std::size_t i = 0; i < n; ++i)
            for (std::uint32_t a = f.firstArc[i]; a < f.firstArc[i + 1]; ++a) {
                std::int32_t x = find(static_cast<std::int32_t>(i));
                std::int32_t y = find(f.arcEnd[a]);
                if (x == y) continue;
                if (size[static_cast<std::size_t>(x)] < size[static_cast<std::size_t>(y)]) std::swap(x, y);
                parent[static_cast<std::size_t>(y)] = x;
                size[static_cast<std::size_t>(x)] += size[static_cast<std::size_t>(y)];
            }
        std::vector<std::int32_t>& sourcesInPiece = f.listIndices;
        sourcesInPiece.assign(n, 0);
        for (std::size_t i = 0; i < n; ++i)
            if (f.inDegree[i] == 0) ++sourcesInPiece[static_cast<std::size_t>(find(static_cast<std::int32_t>(i)))];
        f.aloneInPiece.resize(n);
        f.pieceOf.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            f.pieceOf[i] = find(static_cast<std::int32_t>(i));
            f.aloneInPiece[i] = f.inDegree[i] == 0 && sourcesInPiece[static_cast<std::size_t>(f.pieceOf[i])] == 1;
        }
        f.piecesFound = true;
    }
    std::vector<Tvertex*> alone;
    for (const std::int32_t i : order)
        if (f.aloneInPiece[static_cast<std::size_t>(i)]) alone.push_back(f.node[static_cast<std::size_t>(i)]);
    return alone;
}

// The parts' own passes change no input of the passes: a network that held
// before them holds after them, its node times too.
void KeepAfterParts(FlatNetwork& f, bool timesHeld)
{
    f.network = schedulestamp::NetworkCurrent();
    if (timesHeld) f.timesRead = schedulestamp::Current();
}

} // namespace

// ---- topological order ----

bool Tpertgra::SortTopologically()
{
    orderedNodes.clear();
    if (nodes.empty()) return false;
    FlatNetwork& f = Flat();
    if (flatPassesOn && (FlatHoldsAtSort(f, *this) || GatherFlat(f, *this))) {
        if (!f.ordered) OrderFlat(f);
        if (!f.acyclic) {
            MessageBox(msg::NetworkHasLoopPlain, u"", MB_OK);
            return false;
        }
        orderedNodes.resize(f.topo.size());
        for (std::size_t k = 0; k < f.topo.size(); ++k) orderedNodes[k] = f.node[static_cast<std::size_t>(f.topo[k])];
        return true;
    }
    std::vector<Tvertex*>& list = Lists().nodes;
    list.clear();
    for (const auto& v : nodes) list.push_back(v.get());
    if (!OrderTopologically(list, orderedNodes)) {
        MessageBox(msg::NetworkHasLoopPlain, u"", MB_OK);
        orderedNodes.clear();
        return false;
    }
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

namespace {
// The earliest time of a source among the nodes; 0 without a source.
template <typename Nodes>
double EarliestSourceTime(const Nodes& list)
{
    bool found = false;
    double start = 0.0;
    for (const auto& v : list) {
        if (!v || v->GetInDegree() != 0) continue;
        if (!found || v->GetTime() < start) start = v->GetTime();
        found = true;
    }
    return start;
}
} // namespace

double Tpertgra::GetListStart(const std::vector<Tvertex*>& list) const { return EarliestSourceTime(list); }

// ---- the pass ----

namespace {

// Forward pass from t0; returns the running maximum of the earliest times
// reached. Leaves the works of list entry i, in chain order, in
// arcs[firstArc[i], firstArc[i + 1]) for the backward pass, and the list marked.
double ForwardPass(const std::vector<Tvertex*>& list, double t0, bool rebuildIncoming)
{
    std::vector<Arc>& arcs = Lists().arcs;
    std::vector<std::uint32_t>& firstArc = Lists().firstArc;
    schedulestamp::Bump();
    TScheduleMemo::NotePass();
    arcs.clear();
    firstArc.resize(list.size() + 1);
    // Backwards, so that a node listed twice keeps its first place as its mark.
    for (std::size_t i = list.size(); i-- > 0;) {
        Tvertex* v = list[i];
        if (!v) continue;
        v->SetListIndex(static_cast<std::int32_t>(i));
        v->SetCritical(false);
        v->SetEarliestTime(v->GetInDegree() != 0 ? t0 : v->GetTime());
        if (rebuildIncoming) v->BeginIncomingOrder();
    }
    double end = t0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        firstArc[i] = static_cast<std::uint32_t>(arcs.size());
        Tvertex* s = list[i];
        if (!s) continue;
        for (Tedge* w = s->GetFirstWork(); w; w = w->GetNextWork()) {
            Tvertex* e = w->GetEndNode();
            if (!e) continue;
            Tworkdata* data = w->GetWorkdata();
            const double duration = data ? data->GetDuration() : 0.0;
            arcs.push_back({e, data, duration, PlaceIn(list, e), w});
            const double candidate = duration + s->GetEarliestTime();
            if (candidate > e->GetEarliestTime()) e->SetEarliestTime(candidate);
            end = std::max(end, e->GetEarliestTime());
            if (rebuildIncoming) e->PlaceIncomingWork(w);
        }
    }
    firstArc[list.size()] = static_cast<std::uint32_t>(arcs.size());
    return end;
}

// The backward pass and the works' times over the arcs the forward pass left.
void BackwardPassAndWorks(const std::vector<Tvertex*>& list, double end)
{
    const std::vector<Arc>& arcs = Lists().arcs;
    const std::vector<std::uint32_t>& firstArc = Lists().firstArc;
    for (Tvertex* v : list)
        if (v) v->SetLatestTime(end);
    for (std::size_t i = list.size(); i-- > 1;) {
        Tvertex* s = list[i - 1];
        if (!s) continue;
        for (std::uint32_t a = firstArc[i - 1]; a < firstArc[i]; ++a) {
            const double candidate = arcs[a].end->GetLatestTime() - arcs[a].duration;
            if (candidate < s->GetLatestTime()) s->SetLatestTime(candidate);
        }
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        Tvertex* s = list[i];
        if (!s) continue;
        for (std::uint32_t a = firstArc[i]; a < firstArc[i + 1]; ++a) {
            const Arc& arc = arcs[a];
            if (!arc.data) continue;
            const double es = s->GetEarliestTime();
            const double ls = arc.end->GetLatestTime() - arc.duration;
            arc.data->earliestStart = es;
            arc.data->latestStart = ls;
            if (IsSameValue(ls, es, 4)) {
                arc.data->critical = true;
                s->SetCritical(true);
                arc.end->SetCritical(true);
            } else {
                arc.data->critical = false;
            }
        }
    }
}

// The sources that are the only source of their weakly connected piece of the
// list the last forward pass ran over (any order of the same nodes will do).
// Only their parts can be closed: a part closed to the rest of the network is
// its whole piece, and a second source in it would have a work coming in. The
// sources of shared pieces fail the part sort, so they are left out at once.
std::vector<Tvertex*> SourcesAlone(const std::vector<Tvertex*>& list, const std::vector<Tvertex*>& sources)
{
    const std::vector<Arc>& arcs = Lists().arcs;
    const std::vector<std::uint32_t>& firstArc = Lists().firstArc;
    std::vector<int>& parent = Lists().piece;
    parent.resize(list.size());
    for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = static_cast<int>(i);
    auto find = [&](int x) {
        while (parent[static_cast<std::size_t>(x)] != x) {
            parent[static_cast<std::size_t>(x)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(x)])];
            x = parent[static_cast<std::size_t>(x)];
        }
        return x;
    };
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::uint32_t a = firstArc[i]; a < firstArc[i + 1]; ++a)
            if (arcs[a].endPlace >= 0)
                parent[static_cast<std::size_t>(find(static_cast<int>(i)))] = find(arcs[a].endPlace);
    std::vector<int>& sourcesInPiece = Lists().sourcesInPiece;
    sourcesInPiece.assign(list.size(), 0);
    for (Tvertex* s : sources) ++sourcesInPiece[static_cast<std::size_t>(find(PlaceIn(list, s)))];
    std::vector<Tvertex*> alone;
    for (Tvertex* s : sources)
        if (sourcesInPiece[static_cast<std::size_t>(find(PlaceIn(list, s)))] == 1) alone.push_back(s);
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
    if (!HasSource(list)) return;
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
    std::vector<Tvertex*>& sorted = Lists().sorted;
    sorted = NumberNodesInOrder(orderedNodes);
    CalculateNumberedTimes(sorted);
}

void Tpertgra::CalculateNumberedTimes(const std::vector<Tvertex*>& numbered)
{
    if (nodes.empty()) return;
    FlatNetwork& f = Flat();
    const std::vector<std::int32_t>* order = FlatOrderOf(f, *this);
    const std::vector<std::int32_t>* flatList = order ? FlatListOf(f, *this, numbered, f.mappedList) : nullptr;
    // A pass over the numbering of the topological order made from the node
    // times as they stand is what CalculateTimes makes.
    const bool asCalculated = flatList == &f.numbered && order == &f.topo && f.numberedAt == schedulestamp::Current();
    const std::vector<Tvertex*> sources = flatList ? FlatSources(f, *order) : GetSourceNodes(orderedNodes);
    // The numbering mostly follows the whole pass of an edit, which still stands.
    const TScheduleMemo& memo = GetScheduleMemo();
    if (!flatList) CalculateSortedListTimes(numbered, true);
    else if (!sources.empty() && !(memo.PassStillHolds(*this) && PassFlatStands(f, *flatList, memo.PassEnd())))
        PassFlat(f, *flatList, true, true, false);
    // Without a source the pass did nothing, and no part has a source either.
    if (sources.size() > 1) {
        const bool timesHeld = flatList && f.timesRead == schedulestamp::Current();
        for (Tvertex* source : flatList ? FlatSourcesAlone(f, *order) : SourcesAlone(numbered, sources)) {
            std::vector<Tvertex*> part{source};
            CollectReachableNodes(source, part);
            if (part.size() > 1 && SortPartTopologically(part)) {
                SortNodesByTime(part);
                CalculateSortedListTimes(part, false);
            }
        }
        if (flatList) KeepAfterParts(f, timesHeld);
    }
    if (flatList) f.calculatedAt = asCalculated ? schedulestamp::Current() : 0;
}

void Tpertgra::CalculateTimesAllParts()
{
    TScheduleMemo& memo = GetScheduleMemo();
    memo.Forget();
    if (nodes.empty()) return;
    FlatNetwork& f = Flat();
    const std::vector<std::int32_t>* order = FlatOrderOf(f, *this);
    const bool flat = order != nullptr;
    double start = 0.0;
    double end = 0.0;
    if (flat) {
        PassFlat(f, *order, true, false, true, &start, &end);
    } else {
        start = GetListStart(orderedNodes);
        end = ForwardPass(orderedNodes, start, true);
        BackwardPassAndWorks(orderedNodes, end);
    }
    // Kept before the parts' passes reuse the working lists; a part with a
    // start and end of its own makes it useless. With one source or none no
    // part follows, and after a pass over the gathered network the parts are
    // found without them: then nothing reads the lists again, and the memory
    // takes them.
    const std::vector<Tvertex*> sources = flat ? FlatSources(f, *order) : GetSourceNodes(orderedNodes);
    const bool noParts = sources.size() == 1 || sources.empty();
    // A pass over the order made of the gathered network ran over every node
    // once, in topological order: only the works' data are left to look at.
    const bool wholeOrder = flat && order == &f.topo && f.acyclic &&
                            std::find(f.arcData.begin(), f.arcData.end(), nullptr) == f.arcData.end();
    memo.TakePass(*this, Lists().arcs, Lists().firstArc, start, end, noParts || flat, wholeOrder ? &sources : nullptr);
    if (noParts) return;
    const bool timesHeld = flat && f.timesRead == schedulestamp::Current();
    for (Tvertex* source : flat ? FlatSourcesAlone(f, *order) : SourcesAlone(orderedNodes, sources)) {
        std::vector<Tvertex*> part{source};
        CollectReachableNodes(source, part);
        if (part.size() > 1 && SortPartTopologically(part)) {
            CalculateListTimes(part, false);
            memo.Forget();
        }
    }
    if (flat) KeepAfterParts(f, timesHeld);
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
    // and stops at one of a clearly earlier time. Runs of times that follow each
    // other closer than the tolerance are therefore kept apart in time order,
    // each holding its nodes in list order and then sorted by the same insertion
    // sort. Inside a run narrower than the tolerance only the degrees decide; a
    // run chained wider than it also compares its times.
    auto& byTime = Lists().byTime;
    byTime.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        byTime[i] = {list[i]->GetTime(), static_cast<std::uint32_t>(i)};
        if (!std::isfinite(byTime[i].first)) {
            // Only finite times order strictly; a damaged one takes the plain sort.
            InsertionSortByPrecedence(list, 0, n);
            return;
        }
    }
    // A list already in time order (a pass over a plan that did not reorder
    // its nodes) costs one look instead of a sort; the pairs are distinct, so
    // either way gives the one order.
    if (!std::is_sorted(byTime.begin(), byTime.end())) SortTimePairs();
    GroupTimesIntoRuns();
    std::vector<std::uint32_t>& runOf = Lists().runOf;
    std::vector<std::uint32_t>& runStart = Lists().runStart; // position of each run in the result
    std::vector<bool>& chained = Lists().chained;
    // Each run's nodes in list order; runStart[r] counts up to the end of run r.
    std::vector<Tvertex*>& byRun = Lists().byRun;
    byRun.resize(n);
    for (std::size_t i = 0; i < n; ++i) byRun[runStart[runOf[i]]++] = list[i];
    std::copy(byRun.begin(), byRun.end(), list.begin());
    // runStart[r] now holds the end of run r, which is the start of run r + 1.
    std::size_t first = 0;
    for (std::size_t r = 0; r < runStart.size(); ++r) {
        const std::size_t end = runStart[r];
        if (end - first > 1) {
            if (chained[r]) InsertionSortByPrecedence(list, first, end);
            else InsertionSortRun(list, first, end);
        }
        first = end;
    }
}

namespace {

// Sorts the list by node time and numbers its nodes 1..n in that order.
void NumberNodes(std::vector<Tvertex*>& list)
{
    Flat().numberedAt = 0;
    Tpertgra::SortNodesByTime(list);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        list[i]->SetNumber(static_cast<std::int32_t>(i + 1));
        list[i]->SetDisplayNumber(static_cast<std::int32_t>(i + 1));
    }
}

} // namespace

std::vector<Tvertex*> Tpertgra::NumberNodesInOrder(std::vector<Tvertex*> list)
{
    FlatNetwork& f = Flat();
    if (const std::vector<std::int32_t>* indices = FlatListOf(f, *this, list, f.mappedList);
        indices && NumberFlatOnce(f, *indices)) {
        for (std::size_t k = 0; k < list.size(); ++k) list[k] = f.node[static_cast<std::size_t>(f.numbered[k])];
        return list;
    }
    NumberNodes(list);
    return list;
}

void Tpertgra::RenumberNodes()
{
    std::vector<Tvertex*>& sorted = Lists().sorted;
    // The network is gathered again when it changed: the numbering then reads
    // no chain, and the recalculation that mostly follows finds it gathered.
    FlatNetwork& f = Flat();
    if (const std::vector<std::int32_t>* order = FlatOrderOf(f, *this); order && NumberFlatOnce(f, *order)) {
        sorted.resize(f.numbered.size());
        for (std::size_t k = 0; k < sorted.size(); ++k) sorted[k] = f.node[static_cast<std::size_t>(f.numbered[k])];
        return;
    }
    sorted = orderedNodes;
    NumberNodes(sorted);
}

// ---- schedule queries ----

double Tpertgra::GetScheduleStart() const { return EarliestSourceTime(nodes); }

double Tpertgra::GetMaxNodeEarliest() const
{
    if (nodes.empty()) return 0.0;
    double m = nodes.front()->GetEarliestTime();
    for (const auto& v : nodes) m = std::max(m, v->GetEarliestTime());
    return m;
}

Tvertex* Tpertgra::GetHighestNumberedNode() const
{
    const std::uint64_t stamp = layoutstamp::Current();
    if (highestNumberedStamp_ != stamp) {
        highestNumberedKept_ = FindHighestNumberedNode();
        highestNumberedStamp_ = stamp;
    }
    return highestNumberedKept_;
}

Tvertex* Tpertgra::FindHighestNumberedNode() const
{
    Tvertex* best = nullptr;
    for (const auto& v : nodes)
        if (v->GetNumber() > 0 && (!best || v->GetNumber() > best->GetNumber())) best = v.get();
    return best;
}

// ---- path test ----

namespace {
// Each path search takes two fresh marks: one for the nodes it is searching
// from, one for the nodes it has given up on. Marks only grow, so a node
// carries no state from an earlier search.
TProgramStamp searchStamp;
} // namespace

bool Tpertgra::PathExists(Tvertex* start, Tvertex* target, Tedge* excluded, std::vector<Tvertex*>& visited) const
{
    searchStamp.Bump();
    const std::uint64_t onStack = searchStamp.Current();
    searchStamp.Bump();
    const std::uint64_t seen = searchStamp.Current();
    for (const Tvertex* v : visited)
        if (v) v->SetSearchMark(seen);
    if (!start || start->GetSearchMark() == seen) return false;
    struct Frame {
        Tvertex* node;
        Tedge* work;
        Tedge* excluded;
    };
    std::vector<Frame> stack{{start, start->GetFirstWork(), excluded}};
    start->SetSearchMark(onStack);
    // A search from a node that fails puts the node into the visited list and
    // lets the node it was reached from try its next work.
    auto failChild = [&](Tvertex* e) {
        visited.push_back(e);
        e->SetSearchMark(seen);
        Frame& f = stack.back();
        f.work = f.work->GetNextWork();
    };
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (!f.work) {
            Tvertex* done = f.node;
            stack.pop_back();
            if (stack.empty()) return false;
            failChild(done);
            continue;
        }
        Tvertex* e = f.work->GetEndNode();
        if (e == target && f.work != f.excluded) return true;
        if (!e || e->GetSearchMark() == onStack) {
            f.work = f.work->GetNextWork();
            continue;
        }
        if (e->GetSearchMark() == seen) {
            failChild(e);
            continue;
        }
        e->SetSearchMark(onStack);
        stack.push_back({e, e->GetFirstWork(), nullptr});
    }
    return false;
}

bool Tpertgra::PathExists(Tvertex* start, Tvertex* target, Tedge* excluded) const
{
    std::vector<Tvertex*> visited;
    return PathExists(start, target, excluded, visited);
}
