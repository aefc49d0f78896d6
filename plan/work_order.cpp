// Listing the works of a plan, putting lists of works in order (by start, by
// work number, by group number) and writing work numbers, also through every
// child plan.
//
// The orders are those of insertion sorts with a tolerant comparison of starts
// (two starts closer than 1e-8 days are equal). They are built in n log n: a
// stable sort by the exact value, then the tolerant groups put back in the order
// the insertion sort leaves them in. Groups are starts that follow each other
// closer than the tolerance; a group chained wider than it (a, b, c each within
// 1e-8 of the next, a and c not) is put in order by the plain insertion sort
// inside it. The order of all works by start, critical first, takes its plain
// algorithm whenever a group is chained.
#include "plan/pertgra.h"

#include "core/number_format.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/work_kinds.h"
#include "model/workdata.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string_view>
#include <utility>

namespace {

// Indices of the list sorted by start, and for each position the number of the
// group of equal starts (neighbours closer than 1e-8 days share a group).
struct StartGroups {
    std::vector<std::size_t> order;
    std::vector<std::size_t> groupOf; // by input index
    std::size_t groupCount = 0;
    std::vector<bool> chainedGroup; // by group: wider than the tolerance
    bool chained = false;           // some group is, or a start is no number
    bool infinite = false;          // a start is no finite number
    std::vector<double> starts;     // by input index
};

StartGroups GroupByStart(const std::vector<Tedge*>& list)
{
    StartGroups g;
    // The starts are read once, in list order, into a table the sort compares:
    // each work and its data lie elsewhere in memory, and the sort would read
    // two of them for every comparison. The comparisons are the same ones.
    std::vector<double>& starts = g.starts;
    starts.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) starts[i] = list[i]->GetStart();
    g.order.resize(list.size());
    std::iota(g.order.begin(), g.order.end(), std::size_t{0});
    std::stable_sort(g.order.begin(), g.order.end(),
                     [&](std::size_t a, std::size_t b) { return starts[a] < starts[b]; });
    g.groupOf.resize(list.size());
    double groupFirst = 0.0;
    for (std::size_t k = 0; k < g.order.size(); ++k) {
        const double start = starts[g.order[k]];
        if (!std::isfinite(start)) {
            g.chained = true;
            g.infinite = true;
        }
        if (k == 0 || !IsSameValue(starts[g.order[k - 1]], start, 8)) {
            ++g.groupCount;
            g.chainedGroup.push_back(false);
            groupFirst = start;
        } else if (!IsSameValue(groupFirst, start, 8)) {
            g.chained = true;
            g.chainedGroup.back() = true;
        }
        g.groupOf[g.order[k]] = g.groupCount - 1;
    }
    return g;
}

// Each work appended moves toward the front while the work before it starts later.
std::vector<Tedge*> InsertionByStart(const std::vector<Tedge*>& list)
{
    std::vector<Tedge*> result;
    result.reserve(list.size());
    for (Tedge* w : list) {
        result.push_back(w);
        for (std::size_t i = result.size() - 1; i > 0 && result[i]->CompareStart(*result[i - 1]) == -1; --i)
            std::swap(result[i], result[i - 1]);
    }
    return result;
}

// After each append one pass over the whole list, from its end: an element
// moves before its neighbour when it starts earlier, or at the same time and
// is critical.
std::vector<Tedge*> OnePassPerAppend(const std::vector<Tedge*>& works)
{
    std::vector<Tedge*> list;
    list.reserve(works.size());
    for (Tedge* w : works) {
        list.push_back(w);
        for (std::size_t i = list.size() - 1; i >= 1; --i) {
            const std::int32_t c = list[i]->CompareStart(*list[i - 1]);
            if (c == -1 || (c == 0 && list[i]->IsCritical())) std::swap(list[i], list[i - 1]);
        }
    }
    return list;
}

// Range add on a prefix of groups, point query: how many passes a group took.
class PassCounter {
public:
    explicit PassCounter(std::size_t n) : tree_(n + 1, 0) {}
    // One more pass for every group below g.
    void AddBelow(std::size_t g)
    {
        if (g == 0) return;
        Add(0, 1);
        Add(g, -1);
    }
    long long At(std::size_t g) const
    {
        long long s = 0;
        for (std::size_t i = g + 1; i > 0; i -= i & (~i + 1)) s += tree_[i];
        return s;
    }

private:
    void Add(std::size_t g, long long v)
    {
        for (std::size_t i = g + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += v;
    }
    std::vector<long long> tree_;
};

// The critical works of one group of equal starts: a cyclic sequence read from
// head on. A pass moves the last one to the front; a critical work that joins
// goes to the front.
struct CriticalBlock {
    std::vector<std::size_t> cycle;
    std::size_t head = 0;
    void Rotate(long long passes)
    {
        const long long m = static_cast<long long>(cycle.size());
        if (m < 2) return;
        long long h = (static_cast<long long>(head) - passes % m + m) % m;
        head = static_cast<std::size_t>(h);
    }
    void PushFront(std::size_t work) { cycle.insert(cycle.begin() + static_cast<std::ptrdiff_t>(head), work); }
};

// The place of each number in ascending order, equal numbers in list order,
// counted per number when the numbers lie within a span not much wider than
// the list (work numbers mostly run 1..n): the order a stable sort gives,
// without its comparisons. Empty when the numbers spread wider.
std::vector<std::uint32_t> CountedPlaces(const std::vector<std::int32_t>& numbers, std::int32_t low, std::int32_t high)
{
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
    if (numbers.empty() || span > 4 * static_cast<std::uint64_t>(numbers.size()) + 64) return {};
    std::vector<std::uint32_t> first(static_cast<std::size_t>(span) + 1, 0);
    for (const std::int32_t n : numbers) ++first[static_cast<std::size_t>(n - low) + 1];
    for (std::size_t v = 1; v < first.size(); ++v) first[v] += first[v - 1];
    std::vector<std::uint32_t> places(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) places[i] = first[static_cast<std::size_t>(numbers[i] - low)]++;
    return places;
}

// The works in ascending order of a number read once for each, works of one
// number in list order. A list already in order, as most are, is handed back
// as it stands; numbers that spread too wide for counting are sorted in a
// table of (number, place) instead of reading two works for every comparison.
template <class Number>
std::vector<Tedge*> SortByNumberKey(std::vector<Tedge*> list, Number number)
{
    std::vector<std::int32_t> keys(list.size());
    bool ordered = true;
    std::int32_t low = 0;
    std::int32_t high = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        keys[i] = number(list[i]);
        low = i == 0 ? keys[i] : std::min(low, keys[i]);
        high = i == 0 ? keys[i] : std::max(high, keys[i]);
        if (i > 0 && keys[i] < keys[i - 1]) ordered = false;
    }
    if (ordered) return list;
    std::vector<Tedge*> result(list.size());
    const std::vector<std::uint32_t> places = CountedPlaces(keys, low, high);
    if (!places.empty()) {
        for (std::size_t i = 0; i < list.size(); ++i) result[places[i]] = list[i];
        return result;
    }
    std::vector<std::pair<std::int32_t, std::size_t>> table(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) table[i] = {keys[i], i};
    std::sort(table.begin(), table.end());
    for (std::size_t i = 0; i < table.size(); ++i) result[i] = list[table[i].second];
    return result;
}

} // namespace

void Tpertgra::GetWorks(std::vector<Tedge*>& list) const
{
    for (const auto& v : nodes)
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) list.push_back(w);
}

bool Tpertgra::IsListedWork(const Tedge* work)
{
    if (work->IsLaterSegment()) return false;
    // A stored type text outside the seven kinds that marks the total-duration line.
    static constexpr std::string_view TotalDuration = "\xd7\xdc\xb9\xa4\xc6\xda"; // 总工期
    // Read in place: a copy of every work's type text per rebuild of the
    // Gantt rows cost more than the comparisons, which go by length first
    // (the plan-wide passes ask this of every work).
    const Tworkdata* data = work->GetWorkdata();
    if (!data) return true;
    const std::string_view type = data->type;
    return type != workkind::Other && type != workkind::Dummy && type != TotalDuration;
}

std::vector<Tedge*> Tpertgra::FilterListedWorks(std::vector<Tedge*> list)
{
    std::erase_if(list, [](const Tedge* w) { return !IsListedWork(w); });
    return list;
}

std::vector<Tedge*> Tpertgra::SortWorksByStart(std::vector<Tedge*> list)
{
    // A work moves forward past every work that starts later, so equal starts
    // keep their input order.
    StartGroups g = GroupByStart(list);
    if (g.infinite) return InsertionByStart(list);
    // The works by group, each group in input order. The order by exact start
    // lists the groups one after another already, and a group whose starts
    // are all one value in input order; only a group of nearly equal values
    // is put back in input order.
    std::vector<std::size_t> order = std::move(g.order);
    for (std::size_t first = 0; first < order.size();) {
        std::size_t end = first + 1;
        bool mixed = false;
        for (; end < order.size() && g.groupOf[order[end]] == g.groupOf[order[first]]; ++end)
            mixed = mixed || g.starts[order[end]] != g.starts[order[end - 1]];
        if (mixed)
            std::sort(order.begin() + static_cast<std::ptrdiff_t>(first),
                      order.begin() + static_cast<std::ptrdiff_t>(end));
        first = end;
    }
    std::vector<Tedge*> result;
    result.reserve(list.size());
    for (std::size_t i : order) result.push_back(list[i]);
    if (!g.chained) return result;
    // Each chained group, whose works stand together in input order, in the
    // order the insertion sort gives them.
    for (std::size_t first = 0; first < result.size();) {
        std::size_t end = first + 1;
        while (end < order.size() && g.groupOf[order[end]] == g.groupOf[order[first]]) ++end;
        if (g.chainedGroup[g.groupOf[order[first]]]) {
            const std::vector<Tedge*> sorted =
                InsertionByStart(std::vector<Tedge*>(result.begin() + static_cast<std::ptrdiff_t>(first),
                                                     result.begin() + static_cast<std::ptrdiff_t>(end)));
            std::copy(sorted.begin(), sorted.end(), result.begin() + static_cast<std::ptrdiff_t>(first));
        }
        first = end;
    }
    return result;
}

std::vector<Tedge*> Tpertgra::GetWorksByStart() const
{
    // Each appended work is carried forward by one pass over the whole list:
    // past every later start, and past equal starts when it is critical. The same
    // pass moves, in every group of equal starts before the one the work stops
    // in, the last critical work to the front of the group; and in that group
    // too when the appended work stays at its end. Critical works therefore lead
    // every group, non-critical ones follow in walk order, and the critical block
    // of a group turns by one place per such pass.
    std::vector<Tedge*> works;
    GetWorks(works);
    const StartGroups g = GroupByStart(works);
    if (g.chained) return OnePassPerAppend(works);
    PassCounter passes(g.groupCount);
    std::vector<CriticalBlock> critical(g.groupCount);
    std::vector<std::vector<std::size_t>> others(g.groupCount);
    std::vector<long long> seen(g.groupCount, 0);
    auto catchUp = [&](std::size_t group) {
        const long long now = passes.At(group);
        critical[group].Rotate(now - seen[group]);
        seen[group] = now;
    };
    for (std::size_t i = 0; i < works.size(); ++i) {
        const std::size_t group = g.groupOf[i];
        catchUp(group);
        if (works[i]->IsCritical()) {
            critical[group].PushFront(i);
        } else {
            others[group].push_back(i);
            if (i > 0) critical[group].Rotate(1);
        }
        passes.AddBelow(group);
    }
    std::vector<Tedge*> result;
    result.reserve(works.size());
    for (std::size_t group = 0; group < g.groupCount; ++group) {
        catchUp(group);
        const CriticalBlock& c = critical[group];
        for (std::size_t k = 0; k < c.cycle.size(); ++k)
            result.push_back(works[c.cycle[(c.head + k) % c.cycle.size()]]);
        for (std::size_t i : others[group]) result.push_back(works[i]);
    }
    return result;
}

std::vector<Tedge*> Tpertgra::SortWorksByOrderNumber(const std::vector<Tedge*>& list)
{
    return SortByNumberKey(list, [](const Tedge* w) { return w->GetWorkNumber(); });
}

std::vector<Tedge*> Tpertgra::GetWorksInOrder() const
{
    std::vector<Tedge*> works;
    GetWorks(works);
    return FilterListedWorks(SortWorksByOrderNumber(works));
}

void Tpertgra::CompactOrderNumbers()
{
    // One walk over the chains reads whether each work is listed and its
    // number together: the works lie apart in memory, and on a large plan the
    // walks mostly wait for it.
    std::vector<Tedge*> listed;
    std::vector<std::int32_t> numbers;
    for (const auto& v : nodes)
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
            if (!IsListedWork(w)) continue;
            listed.push_back(w);
            numbers.push_back(w->GetWorkNumber());
        }
    if (listed.empty()) return;
    // Each work's new number is its place in the order by number, counted:
    // the works are renumbered in the plan's order instead of the sorted
    // one, whose reads jump about the memory.
    const auto [low, high] = std::minmax_element(numbers.begin(), numbers.end());
    const std::vector<std::uint32_t> places = CountedPlaces(numbers, *low, *high);
    if (!places.empty()) {
        // Only the works whose number changes are written: after a delete
        // or an insert, those after it.
        for (std::size_t i = 0; i < listed.size(); ++i) {
            const std::int32_t number = static_cast<std::int32_t>(places[i] + 1);
            if (number != numbers[i]) listed[i]->SetWorkNumber(number);
        }
        return;
    }
    std::int32_t number = 1;
    for (Tedge* w : SortWorksByOrderNumber(listed)) w->SetWorkNumber(number++);
}

Tedge* Tpertgra::GetWorkBeforeInOrder(const Tedge* work) const
{
    if (!work || !IsListedWork(work)) return nullptr;
    std::vector<Tedge*> works;
    GetWorks(works);
    const auto at = std::find(works.begin(), works.end(), work);
    if (at == works.end()) return nullptr;
    // The order sorts by number and then by place in this list: the work
    // before is the listed one of the largest (number, place) below the work's.
    const std::size_t place = static_cast<std::size_t>(at - works.begin());
    const std::int32_t number = work->GetWorkNumber();
    Tedge* before = nullptr;
    std::int32_t beforeNumber = 0;
    for (std::size_t i = 0; i < works.size(); ++i) {
        const std::int32_t n = works[i]->GetWorkNumber();
        if (n > number || (n == number && i >= place)) continue;
        if (before && n < beforeNumber) continue; // a later place of one number wins
        if (!IsListedWork(works[i])) continue;
        before = works[i];
        beforeNumber = n;
    }
    return before;
}

std::vector<int> Tpertgra::GetGroupNumbers(const std::vector<Tedge*>& list)
{
    std::vector<int> numbers;
    for (const Tedge* w : list) {
        const int g = w->GetWorkdata() ? w->GetWorkdata()->groupNumber : 0;
        if (std::find(numbers.begin(), numbers.end(), g) == numbers.end()) numbers.push_back(g);
    }
    return numbers;
}

std::vector<Tedge*> Tpertgra::SortWorksByNumber(std::vector<Tedge*> list)
{
    // Group numbers in ascending order, each group in list order.
    return SortByNumberKey(std::move(list),
                           [](const Tedge* w) { return w->GetWorkdata() ? w->GetWorkdata()->groupNumber : 0; });
}

void Tpertgra::SetWorkOrder(std::vector<Tedge*> list)
{
    const std::vector<Tedge*> ordered = SortWorksByNumber(std::move(list));
    for (std::size_t i = 0; i < ordered.size(); ++i) ordered[i]->SetWorkNumber(static_cast<std::int32_t>(i + 1));
}

void Tpertgra::SetWorkOrderByStart(std::vector<Tedge*> list)
{
    const std::vector<Tedge*> ordered = SortWorksByStart(std::move(list));
    for (std::size_t i = 0; i < ordered.size(); ++i) ordered[i]->SetWorkNumber(static_cast<std::int32_t>(i + 1));
}

void Tpertgra::SortByStartTime(int skip)
{
    if (skip != 0) return;
    std::vector<Tedge*> works;
    GetWorks(works);
    SetWorkOrderByStart(works);
    for (Tedge* w : works) w->SortSubNetworkByStart(0);
}

std::int32_t Tpertgra::GetMaxWorkNumber(std::span<Tedge* const> list)
{
    std::int32_t m = 0;
    for (const Tedge* w : list) m = std::max(m, w->GetWorkNumber());
    return m;
}

Tedge* Tpertgra::FindPreviousSegment(const Tedge* work) const
{
    if (!work) return nullptr;
    for (const auto& v : nodes)
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
            if (w->GetNextSegment() == work) return w;
    return nullptr;
}
