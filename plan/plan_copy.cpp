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
// twice the entries or more, looked up by the address. The table of each kind is
// kept from clone to clone, so that cloning a big plan again takes no fresh
// memory; a clone fills and reads it only after its child plans were cloned.
template <typename T>
class CopyMap {
public:
    // Empties the map for count entries.
    static CopyMap& Reset(std::size_t count)
    {
        static thread_local CopyMap map;
        map.shift_ = 64 - std::bit_width(std::max<std::size_t>(count, 8) * 2 - 1);
        map.slots_.assign(std::size_t{1} << (64 - map.shift_), Slot{});
        return map;
    }
    void Add(const T* source, T* copy)
    {
        std::size_t i = Home(source);
        while (slots_[i].source) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = {source, copy};
    }
    // The copy of the source; null when it has none.
    T* Find(const T* source) const
    {
        if (!source) return nullptr;
        for (std::size_t i = Home(source);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i].source == source) return slots_[i].copy;
            if (!slots_[i].source) return nullptr;
        }
    }

private:
    struct Slot {
        const T* source = nullptr;
        T* copy = nullptr;
    };
    std::size_t Home(const T* p) const
    {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(p) * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    std::vector<Slot> slots_;
    int shift_ = 63;
};

} // namespace

// The copy takes the source's schedule as it stands: its node numbers and
// times, the works' times, the topological order and each node's incoming works.
// Every edit ends with a recalculation, which a second one would not change, so
// recalculating the copy would give the same again. The order is taken only
// when it covers exactly the source's nodes and the incoming lists only when
// they hold the source's works; otherwise, and for a plan with auxiliary works
// (whose times a recalculation can still move), the order is left empty and
// Clone recalculates the copy.
void Tpertgra::CloneNodesInto(Tpertgra& copy) const
{
    const std::size_t base = copy.nodes.size();
    copy.nodes.reserve(base + nodes.size());
    std::size_t workCount = 0;
    bool auxiliary = false;
    for (const auto& v : nodes) {
        Tvertex* n = copy.AddNode(v->Clone());
        n->SetEarliestTime(v->GetEarliestTime());
        n->SetLatestTime(v->GetLatestTime());
        if (Tedge* first = v->GetFirstWork()) {
            (void)n->SetFirstWork(first->CloneWithChain());
            for (const Tedge* w = first; w; w = w->GetNextWork()) {
                ++workCount;
                auxiliary = auxiliary || w->IsAuxiliary();
            }
        }
    }
    CopyMap<Tvertex>& nodeCopy = CopyMap<Tvertex>::Reset(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) nodeCopy.Add(nodes[i].get(), copy.nodes[base + i].get());
    CopyMap<Tedge>& workCopy = CopyMap<Tedge>::Reset(workCount);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Tedge* c = copy.nodes[base + i]->GetFirstWork();
        for (Tedge* w = nodes[i]->GetFirstWork(); w && c; w = w->GetNextWork(), c = c->GetNextWork())
            workCopy.Add(w, c);
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Tvertex* n = copy.nodes[base + i].get();
        copy.AttachLeavingWorks(n);
        Tedge* c = n->GetFirstWork();
        for (Tedge* w = nodes[i]->GetFirstWork(); w && c; w = w->GetNextWork(), c = c->GetNextWork()) {
            c->SetEndNode(nodeCopy.Find(w->GetEndNode()));
            if (w->GetNextSegment()) c->SetNextSegment(workCopy.Find(w->GetNextSegment()));
        }
    }
    bool complete = !auxiliary && orderedNodes.size() == nodes.size();
    for (std::size_t i = 0; complete && i < nodes.size(); ++i) {
        Tvertex* n = copy.nodes[base + i].get();
        for (Tedge* w : nodes[i]->IncomingWorks()) {
            Tedge* c = workCopy.Find(w);
            if (!c) {
                complete = false;
                break;
            }
            n->AddIncomingWork(c);
        }
    }
    copy.orderedNodes.clear();
    if (complete) {
        copy.orderedNodes.reserve(orderedNodes.size());
        for (const Tvertex* v : orderedNodes) {
            Tvertex* n = nodeCopy.Find(v);
            if (!n) {
                complete = false;
                break;
            }
            copy.orderedNodes.push_back(n);
        }
    }
    if (!complete) {
        copy.orderedNodes.clear();
        for (std::size_t i = 0; i < nodes.size(); ++i) copy.nodes[base + i]->ClearIncomingWorks();
    }
}

Tpertgra* Tpertgra::Clone() const
{
    auto copy = std::make_unique<Tpertgra>();
    CloneNodesInto(*copy);
    copy->CopyFrom(this);
    if (copy->orderedNodes.size() != nodes.size() || nodes.empty()) copy->RenumberAndRecalculate();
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
