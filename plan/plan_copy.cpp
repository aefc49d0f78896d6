// Copying, comparing and cloning plans (undo snapshots, printing, pasting), and
// building a plan from a list of works.
//
// End nodes and segments of the copies are relinked through maps from each
// source node and work to its copy, so a plan whose node numbers repeat is
// still copied faithfully.
#include "plan/pertgra.h"

#include "calendar/chart_frame.h"
#include "calendar/project_calendar.h"
#include "gantt/gantt.h"
#include "model/child_plan.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "netview/biaozhu.h"
#include "platform/object_pool.h"
#include "resources/resource_use.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

bool IsEqualDrawMetrics(TDrawMetrics a, TDrawMetrics b)
{
    return a.rowHeight == b.rowHeight && a.firstRow == b.firstRow && a.nodeSpacing == b.nodeSpacing &&
           a.nodeHalfWidth == b.nodeHalfWidth && a.nodeHalfHeight == b.nodeHalfHeight &&
           a.criticalColor == b.criticalColor && a.workLineColor == b.workLineColor &&
           a.floatLineColor == b.floatLineColor && a.reservedColorA == b.reservedColorA &&
           a.reservedColorB == b.reservedColorB && a.milestoneColor == b.milestoneColor &&
           a.nodeNumberColor == b.nodeNumberColor && a.backgroundColor == b.backgroundColor &&
           a.chartMargin == b.chartMargin && a.criticalLineWidth == b.criticalLineWidth &&
           a.workLineWidth == b.workLineWidth && a.floatLineWidth == b.floatLineWidth &&
           a.dummyLineWidth == b.dummyLineWidth && a.reservedWidth == b.reservedWidth &&
           a.milestoneLineWidth == b.milestoneLineWidth && a.showWorkDuration == b.showWorkDuration &&
           a.resourceRowHeight == b.resourceRowHeight && a.resourceGraphMargin == b.resourceGraphMargin &&
           a.resourceScaleCount == b.resourceScaleCount && a.paperSize == b.paperSize &&
           a.paperOrientation == b.paperOrientation && a.printZoomX == b.printZoomX &&
           a.printZoomY == b.printZoomY && a.printZoomLocked == b.printZoomLocked &&
           a.workNodeOffset == b.workNodeOffset && a.arrowLength == b.arrowLength &&
           a.workDrawValue == b.workDrawValue && a.nodeGap == b.nodeGap && a.useScreenColors == b.useScreenColors;
}

// The title colours and the display range are copied and compared too: undo,
// printing and the temporary copy all work on clones and must see them.
void Tpertgra::CopyFrom(const Tpertgra* other)
{
    if (!other || other == this) return;
    const Tpertgra& o = *other;
    title = o.title;
    titlePrintColor = o.titlePrintColor;
    titleScreenColor = o.titleScreenColor;
    fileName = o.fileName;
    hasFile = o.hasFile;
    modified = o.modified;
    titleFont->Assign(*o.titleFont);
    titleGap = o.titleGap;
    showTitleWithoutGrid = o.showTitleWithoutGrid;
    showTitleFrame = o.showTitleFrame;
    showTitleLine = o.showTitleLine;
    projectStart = o.projectStart;
    metrics = o.metrics;
    printMetrics = o.printMetrics;
    screenMetrics = o.screenMetrics;
    if (o.grid) {
        if (!grid) grid = std::make_unique<Tpertgrid>();
        grid->Assign(*o.grid);
    } else {
        grid.reset();
    }
    showGrid = o.showGrid;
    ganttSecond->Assign(*o.ganttSecond);
    ganttScreen->Assign(*o.ganttScreen);
    ganttChart->Assign(*o.ganttChart);
    networkView = o.networkView;
    workFont->Assign(*o.workFont);
    workTextPrintColor = o.workTextPrintColor;
    workTextScreenColor = o.workTextScreenColor;
    nodeFont->Assign(*o.nodeFont);
    CopyCustomResources(o);
    showResourceCurves = o.showResourceCurves;
    resourceView = o.resourceView;
    shownResources = o.shownResources;
    showFinishFlag = o.showFinishFlag;
    networkKind = o.networkKind;
    groups.Assign(o.groups);
    showWorkTimeData = o.showWorkTimeData;
    auxiliaryScreenColor = o.auxiliaryScreenColor;
    auxiliaryPrintColor = o.auxiliaryPrintColor;
    suspendedScreenColor = o.suspendedScreenColor;
    suspendedPrintColor = o.suspendedPrintColor;
    thirdKindScreenColor = o.thirdKindScreenColor;
    thirdKindPrintColor = o.thirdKindPrintColor;
    auxiliaryLineWidth = o.auxiliaryLineWidth;
    suspendedLineWidth = o.suspendedLineWidth;
    thirdKindLineWidth = o.thirdKindLineWidth;
    progressDate = o.progressDate;
    showResourceValues = o.showResourceValues;
    resourceScreenBrush.Assign(o.resourceScreenBrush);
    resourcePrintBrush.Assign(o.resourcePrintBrush);
    scaleIntervals.Assign(o.scaleIntervals);
    showProgressLine = o.showProgressLine;
    timeDataShowMode.Assign(o.timeDataShowMode);
    CopyAnnotations(o);
    CopyRestIntervals(o);
    displayRangeStart = o.displayRangeStart;
    displayRangeEnd = o.displayRangeEnd;
    calendarDays = o.calendarDays;
    dateMode = o.dateMode;
    criticalDoubleLine = o.criticalDoubleLine;
    resources.Assign(o.resources);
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
    return title == o.title && titlePrintColor == o.titlePrintColor && titleScreenColor == o.titleScreenColor &&
           fileName == o.fileName && titleFont->IsEqual(*o.titleFont) && titleGap == o.titleGap &&
           showTitleWithoutGrid == o.showTitleWithoutGrid && showTitleFrame == o.showTitleFrame &&
           showTitleLine == o.showTitleLine && projectStart == o.projectStart &&
           IsEqualDrawMetrics(metrics, o.metrics) && IsEqualDrawMetrics(printMetrics, o.printMetrics) &&
           IsEqualDrawMetrics(screenMetrics, o.screenMetrics) && sameGrid && showGrid == o.showGrid &&
           ganttChart->IsEqual(*o.ganttChart) && ganttSecond->IsEqual(*o.ganttSecond) &&
           ganttScreen->IsEqual(*o.ganttScreen) && networkView == o.networkView &&
           workFont->IsEqual(*o.workFont) && workTextPrintColor == o.workTextPrintColor &&
           workTextScreenColor == o.workTextScreenColor && nodeFont->IsEqual(*o.nodeFont) &&
           IsEqualCustomResources(o) && showResourceCurves == o.showResourceCurves &&
           resourceView == o.resourceView && shownResources == o.shownResources && IsEqualNodes(o.GetNodes()) &&
           showFinishFlag == o.showFinishFlag && networkKind == o.networkKind && groups.IsEqual(o.groups) &&
           showWorkTimeData == o.showWorkTimeData && auxiliaryScreenColor == o.auxiliaryScreenColor &&
           auxiliaryPrintColor == o.auxiliaryPrintColor && suspendedScreenColor == o.suspendedScreenColor &&
           suspendedPrintColor == o.suspendedPrintColor && thirdKindScreenColor == o.thirdKindScreenColor &&
           thirdKindPrintColor == o.thirdKindPrintColor && auxiliaryLineWidth == o.auxiliaryLineWidth &&
           suspendedLineWidth == o.suspendedLineWidth && thirdKindLineWidth == o.thirdKindLineWidth &&
           progressDate == o.progressDate && showResourceValues == o.showResourceValues &&
           resourceScreenBrush.IsEqual(o.resourceScreenBrush) && resourcePrintBrush.IsEqual(o.resourcePrintBrush) &&
           scaleIntervals.IsEqual(o.scaleIntervals) && showProgressLine == o.showProgressLine &&
           timeDataShowMode.IsEqual(o.timeDataShowMode) && IsEqualAnnotations(o) &&
           restDays->IsEqual(*o.restDays) && displayRangeStart == o.displayRangeStart &&
           displayRangeEnd == o.displayRangeEnd && calendarDays == o.calendarDays && dateMode == o.dateMode &&
           criticalDoubleLine == o.criticalDoubleLine && resources.IsEqual(o.resources);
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
    void Prefetch(const T* source) const { __builtin_prefetch(&slots_[Home(source)]); }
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
void Tpertgra::CloneNodesInto(Tpertgra& copy) const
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
    for (std::size_t i = 0; i < nodes.size(); ++i) {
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
}

Tpertgra* Tpertgra::Clone() const
{
    auto copy = std::make_unique<Tpertgra>();
    CloneNodesInto(*copy);
    copy->CopyFrom(this);
    copy->RenumberAndRecalculate();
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
