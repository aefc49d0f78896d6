// Copying, comparing and cloning plans (undo snapshots, printing, pasting), and
// building a plan from a list of works.
//
// End nodes and segments of the copies are relinked through maps from each
// source node and work to its copy, so a plan whose node numbers repeat is
// still copied faithfully.
#include "plan/pertgra.h"

#include "calendar/chart_frame.h"
#include "calendar/project_calendar.h"
#include "core/prefetch.h"
#include "model/child_plan.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/biaozhu.h"
#include "plan/gantt_state.h"
#include "platform/object_pool.h"
#include "resources/resource_use.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

bool IsEqualDrawMetrics(TDrawMetrics a, TDrawMetrics b)
{
    // The reserved values at the front and the padding mean nothing; the rest
    // compares exactly.
    for (TDrawMetrics* m : {&a, &b}) {
        m->reservedA = m->reservedB = m->reservedC = 0;
        m->reservedFloat = 0.0f;
        for (auto* padding : {&m->padding96, &m->padding128, &m->padding148}) std::ranges::fill(*padding, 0);
    }
    return a == b;
}

// A friend of the plan, so that its lists may name private settings.
struct TPlanSettingLists {
    // The plan's settings that copy by assignment and compare by ==. Copying and
    // comparing walk this one list, so neither covers a setting the other misses.
    static constexpr auto kPlainSettings = std::make_tuple(
        &Tpertgra::title, &Tpertgra::titlePrintColor, &Tpertgra::titleScreenColor, &Tpertgra::fileName,
        &Tpertgra::titleGap, &Tpertgra::showTitleWithoutGrid, &Tpertgra::showTitleFrame, &Tpertgra::showTitleLine,
        &Tpertgra::projectStart, &Tpertgra::showGrid, &Tpertgra::networkView, &Tpertgra::workTextPrintColor,
        &Tpertgra::workTextScreenColor, &Tpertgra::showResourceCurves, &Tpertgra::resourceView,
        &Tpertgra::shownResources, &Tpertgra::showFinishFlag, &Tpertgra::networkKind, &Tpertgra::showWorkTimeData,
        &Tpertgra::auxiliaryScreenColor, &Tpertgra::auxiliaryPrintColor, &Tpertgra::suspendedScreenColor,
        &Tpertgra::suspendedPrintColor, &Tpertgra::thirdKindScreenColor, &Tpertgra::thirdKindPrintColor,
        &Tpertgra::auxiliaryLineWidth, &Tpertgra::suspendedLineWidth, &Tpertgra::thirdKindLineWidth,
        &Tpertgra::progressDate, &Tpertgra::showResourceValues, &Tpertgra::showProgressLine,
        &Tpertgra::displayRangeStart, &Tpertgra::displayRangeEnd, &Tpertgra::calendarDays, &Tpertgra::dateMode,
        &Tpertgra::criticalDoubleLine);

    // The settings with a comparison rule of their own: copied by Assign, compared
    // by IsEqual. Those held through a pointer are there in every plan.
    static constexpr auto kRuledSettings = std::make_tuple(
        &Tpertgra::titleFont, &Tpertgra::workFont, &Tpertgra::nodeFont, &Tpertgra::ganttChart, &Tpertgra::ganttSecond,
        &Tpertgra::ganttScreen, &Tpertgra::groups, &Tpertgra::resourceScreenBrush, &Tpertgra::resourcePrintBrush,
        &Tpertgra::scaleIntervals, &Tpertgra::timeDataShowMode, &Tpertgra::resources);
};

namespace {

// The drawing metrics copy whole and compare without their reserved values.
constexpr TDrawMetrics Tpertgra::*kMetrics[] = {&Tpertgra::metrics, &Tpertgra::screenMetrics, &Tpertgra::printMetrics};

// A setting itself, or the object a pointer holds it in.
template <typename T>
T& Held(T& value)
{
    return value;
}
template <typename T>
T& Held(std::unique_ptr<T>& pointer)
{
    return *pointer;
}
template <typename T>
const T& Held(const std::unique_ptr<T>& pointer)
{
    return *pointer;
}
TGanttState& Held(TGanttChartPtr& chart) { return GanttState(*chart); }
const TGanttState& Held(const TGanttChartPtr& chart) { return GanttState(*chart); }

} // namespace

// The title colours and the display range are copied and compared too: undo,
// printing and the temporary copy all work on clones and must see them.
void Tpertgra::CopyFrom(const Tpertgra* other)
{
    if (!other || other == this) return;
    const Tpertgra& o = *other;
    std::apply([&](auto... m) { ((this->*m = o.*m), ...); }, TPlanSettingLists::kPlainSettings);
    std::apply([&](auto... m) { ((void)Held(this->*m).Assign(Held(o.*m)), ...); }, TPlanSettingLists::kRuledSettings);
    for (TDrawMetrics Tpertgra::*m : kMetrics) this->*m = o.*m;
    // The document state is copied, never compared.
    hasFile = o.hasFile;
    modified = o.modified;
    if (o.grid) {
        if (!grid) grid = std::make_unique<Tpertgrid>();
        grid->Assign(*o.grid);
    } else {
        grid.reset();
    }
    CopyCustomResources(o);
    CopyAnnotations(o);
    CopyRestIntervals(o);
}

void Tpertgra::CopyCustomResources(const Tpertgra& other)
{
    customResources.clear();
    customResources.reserve(other.customResources.size());
    for (const auto& entry : other.customResources) {
        if (!entry) {
            customResources.emplace_back();
            continue;
        }
        // A copy never carries the chain: each use behind the entry is copied in turn.
        auto head = std::make_unique<Trecsource>(*entry);
        Trecsource* last = head.get();
        for (const Trecsource* u = entry->GetNext(); u; u = u->GetNext()) {
            last->SetNext(std::make_unique<Trecsource>(*u));
            last = last->GetNext();
        }
        customResources.push_back(std::move(head));
    }
}

bool Tpertgra::IsEqualCustomResources(const Tpertgra& other) const
{
    if (customResources.size() != other.customResources.size()) return false;
    for (std::size_t i = 0; i < customResources.size(); ++i) {
        const Trecsource* a = customResources[i].get();
        const Trecsource* b = other.customResources[i].get();
        if (!a || !b) {
            if (a != b) return false;
            continue;
        }
        if (!a->IsEqual(b)) return false;
    }
    return true;
}

void Tpertgra::CopyAnnotations(const Tpertgra& other)
{
    if (&other == this) return;
    annotations.clear();
    annotations.reserve(other.annotations.size());
    for (const auto& a : other.annotations) annotations.push_back(a->Clone());
}

bool Tpertgra::IsEqualAnnotations(const Tpertgra& other) const
{
    if (annotations.size() != other.annotations.size()) return false;
    for (std::size_t i = 0; i < annotations.size(); ++i)
        if (!annotations[i]->IsEqual(*other.annotations[i])) return false;
    return true;
}

bool Tpertgra::IsEqual(const Tpertgra* other) const
{
    if (!other) return false;
    const Tpertgra& o = *other;
    const bool sameGrid = grid ? grid->IsEqual(o.grid.get()) : !o.grid;
    return std::apply([&](auto... m) { return ((this->*m == o.*m) && ...); }, TPlanSettingLists::kPlainSettings) &&
           std::apply([&](auto... m) { return (Held(this->*m).IsEqual(Held(o.*m)) && ...); },
                      TPlanSettingLists::kRuledSettings) &&
           std::ranges::all_of(kMetrics, [&](auto m) { return IsEqualDrawMetrics(this->*m, o.*m); }) && sameGrid &&
           IsEqualCustomResources(o) && IsEqualAnnotations(o) && restDays->IsEqual(*o.restDays) &&
           IsEqualNodes(o.GetNodes());
}

bool Tpertgra::IsEqualNodes(const std::vector<Tvertex*>& otherNodes) const
{
    if (nodes.size() != otherNodes.size()) return false;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!nodes[i] || !otherNodes[i]) {
            if (nodes[i].get() != otherNodes[i]) return false;
            continue;
        }
        if (!nodes[i]->IsEqual(*otherNodes[i])) return false;
    }
    return true;
}

namespace {

// A map from source objects to their copies: open addressing over a table of
// twice the entries or more, looked up by the address alone (a source that is
// no longer alive is never read), in memory that is quick to make ready.
template <typename T>
class CopyMap {
public:
    // Empties the map, made for about count entries.
    void Reset(std::size_t count)
    {
        const int bits = std::bit_width(std::max<std::size_t>(count, 8) * 2 - 1);
        shift_ = 64 - bits;
        mask_ = (std::size_t{1} << bits) - 1;
        slots_ = static_cast<Slot*>(memory_.Zeroed((mask_ + 1) * sizeof(Slot)));
        count_ = 0;
    }
    void Add(const T* source, T* copy)
    {
        if (2 * (count_ + 1) > mask_ + 1) Grow();
        Put(source, copy);
        ++count_;
    }
    // Asks for the source's slot ahead of its use, as the table is read at random.
    void Prefetch(const T* source) const { ::Prefetch(&slots_[Home(source)]); }
    // The copy of the source; null when it has none.
    T* Find(const T* source) const
    {
        if (!source) return nullptr;
        for (std::size_t i = Home(source);; i = (i + 1) & mask_) {
            if (slots_[i].source == source) return slots_[i].copy;
            if (!slots_[i].source) return nullptr;
        }
    }

private:
    struct Slot {
        const T* source;
        T* copy;
    };
    std::size_t Home(const T* p) const
    {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(p) * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    void Put(const T* source, T* copy)
    {
        std::size_t i = Home(source);
        while (slots_[i].source) i = (i + 1) & mask_;
        slots_[i] = {source, copy};
    }
    // More entries than the map was made for: a bigger table.
    void Grow()
    {
        std::vector<Slot> held;
        held.reserve(count_);
        for (std::size_t i = 0; i <= mask_; ++i)
            if (slots_[i].source) held.push_back(slots_[i]);
        Reset(2 * (mask_ + 1));
        for (const Slot& s : held) Put(s.source, s.copy);
        count_ = held.size();
    }
    THugeBuffer memory_;
    Slot* slots_ = nullptr;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
    int shift_ = 63;
};

// How many clones run within each other on this thread (child plans are cloned
// with the work that holds them), and the maps kept from clone to clone for the
// first levels; deeper clones make their own.
thread_local std::size_t cloneDepth = 0;
constexpr std::size_t KeptDepths = 8;
thread_local CopyMap<Tedge> keptWorkMaps[KeptDepths];

} // namespace

// Each work is copied and linked in one visit, as the source's works lie far
// apart in memory: the source's nodes carry their place in the node list as
// their mark, so a work's end node is found in the copy through the node it
// has just read.
void Tpertgra::CloneNodesInto(Tpertgra& copy, bool withSchedule) const
{
    const std::size_t base = copy.nodes.size();
    copy.nodes.reserve(base + nodes.size());
    std::size_t workCount = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Tvertex* v = nodes[i].get();
        v->SetListIndex(static_cast<std::int32_t>(i));
        copy.AddNode(v->Clone());
        workCount += static_cast<std::size_t>(std::max(v->GetOutDegree(), 0));
    }
    auto copyOf = [&](const Tvertex* v) -> Tvertex* {
        if (!v) return nullptr;
        const auto i = static_cast<std::size_t>(v->GetListIndex());
        return i < nodes.size() && nodes[i].get() == v ? copy.nodes[base + i].get() : nullptr;
    };

    const std::size_t depth = cloneDepth++;
    struct DepthGuard {
        ~DepthGuard() { --cloneDepth; }
    } guard;
    CopyMap<Tedge> deeperWorks;
    CopyMap<Tedge>& workCopy = depth < KeptDepths ? keptWorkMaps[depth] : deeperWorks;
    workCopy.Reset(workCount);
    std::vector<std::pair<Tedge*, const Tedge*>> segments; // copy, and the source's next segment
    // The works of nodes further on are asked for first, then, once they are
    // near, their data and end nodes: a work's copy reads all three. The later
    // works of a chain, reached through the first, follow a step behind. Last
    // come the copies of the end nodes, whose incoming lists each copied work
    // joins; finding them reads the source's end nodes, asked for by then.
    constexpr std::size_t WorksAhead = 10, PartsAhead = 6, LaterPartsAhead = 4, EndCopiesAhead = 2;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (i + WorksAhead < nodes.size()) PrefetchObject(nodes[i + WorksAhead]->GetFirstWork());
        if (i + PartsAhead < nodes.size())
            if (const Tedge* w = nodes[i + PartsAhead]->GetFirstWork()) {
                PrefetchObject(w->GetWorkdata());
                Prefetch(w->GetEndNode());
                PrefetchObject(w->GetNextWork());
            }
        if (i + LaterPartsAhead < nodes.size())
            if (const Tedge* first = nodes[i + LaterPartsAhead]->GetFirstWork())
                for (const Tedge* w = first->GetNextWork(); w; w = w->GetNextWork()) {
                    PrefetchObject(w->GetWorkdata());
                    Prefetch(w->GetEndNode());
                    PrefetchObject(w->GetNextWork());
                }
        if (i + EndCopiesAhead < nodes.size())
            for (const Tedge* w = nodes[i + EndCopiesAhead]->GetFirstWork(); w; w = w->GetNextWork())
                PrefetchObject(copyOf(w->GetEndNode()));
        Tvertex* n = copy.nodes[base + i].get();
        Tedge* last = nullptr;
        for (const Tedge* w = nodes[i]->GetFirstWork(); w; w = w->GetNextWork()) {
            workCopy.Prefetch(w);
            std::unique_ptr<Tedge> made = w->Clone();
            Tedge* c = made.get();
            if (last) (void)last->SetNextWork(std::move(made));
            else (void)n->SetFirstWork(std::move(made));
            last = c;
            c->SetStartNode(n);
            c->SetEndNode(copyOf(w->GetEndNode()));
            if (w->GetNextSegment()) segments.emplace_back(c, w->GetNextSegment());
            workCopy.Add(w, c);
        }
    }
    for (auto [c, next] : segments) c->SetNextSegment(workCopy.Find(next));
    if (!withSchedule) return;
    // The incoming lists and the map's slots of their works lie at random:
    // both are asked for a few nodes ahead.
    constexpr std::size_t ListsAhead = 8, SlotsAhead = 4;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (i + ListsAhead < nodes.size()) Prefetch(nodes[i + ListsAhead]->IncomingWorks().data());
        if (i + SlotsAhead < nodes.size())
            for (const Tedge* w : nodes[i + SlotsAhead]->IncomingWorks()) workCopy.Prefetch(w);
        const Tvertex* v = nodes[i].get();
        Tvertex* n = copy.nodes[base + i].get();
        n->SetEarliestTime(v->GetEarliestTime());
        n->SetLatestTime(v->GetLatestTime());
        // The copied works joined their end node in node-list order; the pass
        // leaves them in the order it walked them, which the source kept.
        n->BeginIncomingOrder();
        for (const Tedge* w : v->IncomingWorks()) n->PlaceIncomingWork(workCopy.Find(w));
    }
    copy.orderedNodes.clear();
    copy.orderedNodes.reserve(orderedNodes.size());
    for (const Tvertex* v : orderedNodes) copy.orderedNodes.push_back(copyOf(v));
}

Tpertgra* Tpertgra::Clone() const
{
    std::unique_ptr<Tpertgra> copy(CloneWith(false));
    copy->RenumberAndRecalculate();
    return copy.release();
}

Tpertgra* Tpertgra::CloneUnnumbered() const { return CloneWith(false); }

Tpertgra* Tpertgra::CloneScheduled() const { return CloneWith(true); }

Tpertgra* Tpertgra::CloneWith(bool withSchedule) const
{
    auto copy = std::make_unique<Tpertgra>();
    CloneNodesInto(*copy, withSchedule);
    copy->CopyFrom(this);
    // The inserted day columns belong to the node offsets the copy has just
    // taken: without them an undone plan would be drawn, and saved, with its
    // nodes pushed off their dates until the next row layout.
    copy->displacements.reserve(displacements.size());
    for (const auto& d : displacements) copy->displacements.push_back(std::make_unique<Tdisplace>(*d));
    return copy.release();
}

std::vector<Tvertex*> Tpertgra::GetNodesOfWorks(const std::vector<Tedge*>& works)
{
    std::vector<Tvertex*> list;
    std::unordered_set<const Tvertex*> seen;
    for (Tedge* w : works)
        for (Tvertex* v : {w->GetStartNode(), w->GetEndNode()})
            if (seen.insert(v).second) list.push_back(v);
    return list;
}

std::vector<Tedge*> Tpertgra::GetChainHeads(const std::vector<Tedge*>& works)
{
    // A work is no head when another listed work leads to it along the chain.
    std::unordered_set<const Tedge*> listed(works.begin(), works.end());
    std::unordered_set<const Tedge*> reached;
    for (Tedge* w : works) {
        if (reached.count(w)) continue;
        for (Tedge* n = w->GetNextWork(); n && !reached.count(n); n = n->GetNextWork()) reached.insert(n);
    }
    std::vector<Tedge*> heads;
    for (Tedge* w : works)
        if (!reached.count(w)) heads.push_back(w);
    return heads;
}

Tpertgra::Tpertgra(std::vector<Tedge*> works) : Tpertgra()
{
    std::unordered_set<const Tedge*> listed(works.begin(), works.end());
    std::unordered_map<const Tvertex*, Tvertex*> nodeCopy;
    std::unordered_map<const Tedge*, Tedge*> workCopy;
    for (Tvertex* v : GetNodesOfWorks(works)) {
        if (!v) continue;
        std::unique_ptr<Tvertex> n = v->Clone();
        n->SetInDegree(0);
        n->SetOutDegree(0);
        nodeCopy.emplace(v, AddNode(std::move(n)));
    }
    for (Tedge* head : GetChainHeads(works)) {
        auto start = nodeCopy.find(head->GetStartNode());
        if (start == nodeCopy.end()) continue;
        Tvertex* s = start->second;
        // The copies join the end of the node's chain in source order.
        for (Tedge* w = head; w; w = w->GetNextWork()) {
            if (!listed.count(w)) continue;
            std::unique_ptr<Tedge> c = w->Clone();
            workCopy.emplace(w, c.get());
            s->AppendWork(std::move(c));
            s->SetOutDegree(s->GetOutDegree() + 1);
        }
    }
    for (const auto& n : nodes) {
        AttachLeavingWorks(n.get());
    }
    for (auto& [source, copy] : workCopy) {
        auto end = nodeCopy.find(source->GetEndNode());
        if (end == nodeCopy.end()) continue;
        copy->SetEndNode(end->second);
        end->second->SetInDegree(end->second->GetInDegree() + 1);
        if (source->GetNextSegment()) {
            auto seg = workCopy.find(source->GetNextSegment());
            copy->SetNextSegment(seg == workCopy.end() ? nullptr : seg->second);
        }
    }
    // Segments cut off by the selection lose their links and joint flags.
    for (const auto& n : nodes) {
        for (Tedge* w = n->GetFirstWork(); w; w = w->GetNextWork()) {
            if (n->GetInDegree() == 0) {
                w->SetIsSegment(0);
                n->SetSegmentJoint(0);
            }
            Tvertex* e = w->GetEndNode();
            if (e && !e->GetFirstWork()) {
                w->SetNextSegment(nullptr);
                e->SetSegmentJoint(0);
            }
        }
    }
    SortTopologically();
    CalculateTimes();
}

// ---- the plan as a work's child plan ----

void std::default_delete<Tpertgra>::operator()(Tpertgra* plan) const noexcept { delete plan; }

std::unique_ptr<Tpertgra> NewChildPlan() { return std::make_unique<Tpertgra>(); }
std::unique_ptr<Tpertgra> CloneChildPlan(const Tpertgra& plan) { return std::unique_ptr<Tpertgra>(plan.Clone()); }
bool IsEqualChildPlan(const Tpertgra& a, const Tpertgra& b) { return a.IsEqual(&b); }
bool IsEmptyChildPlan(const Tpertgra& plan) { return plan.IsEmpty(); }

// ---- typed resource lists of every work ----

void Tpertgra::UpdateWorkResLists(TPertReslist* planResources)
{
    if (!planResources) return;
    for (const auto& v : nodes) {
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
            w->GetWorkdata()->UpdateWorkResList(*planResources);
            if (Tpertgra* child = w->GetSubNetwork()) child->UpdateWorkResLists(planResources);
        }
    }
}
