// Copying, comparing and cloning plans (undo snapshots, printing, pasting), and
// building a plan from a list of works.
//
// End nodes and segments of the copies are relinked through maps from each
// source node and work to its copy, so a plan whose node numbers repeat is
// still copied faithfully.
#include "plan/pertgra.h"

#include "calendar/project_calendar.h"
#include "model/child_plan.h"
#include "model/edge.h"
#include "model/vertex.h"

#include <algorithm>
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

void Tpertgra::CopyFrom(const Tpertgra* other)
{
    if (!other || other == this) return;
    title = other->title;
    titlePrintColor = other->titlePrintColor;
    titleScreenColor = other->titleScreenColor;
    fileName = other->fileName;
    hasFile = other->hasFile;
    modified = other->modified;
    titleGap = other->titleGap;
    showTitleWithoutGrid = other->showTitleWithoutGrid;
    showTitleFrame = other->showTitleFrame;
    showTitleLine = other->showTitleLine;
    projectStart = other->projectStart;
    metrics = other->metrics;
    printMetrics = other->printMetrics;
    screenMetrics = other->screenMetrics;
    showGrid = other->showGrid;
    networkView = other->networkView;
    workTextPrintColor = other->workTextPrintColor;
    workTextScreenColor = other->workTextScreenColor;
    showResourceCurves = other->showResourceCurves;
    resourceView = other->resourceView;
    shownResources = other->shownResources;
    showFinishFlag = other->showFinishFlag;
    networkKind = other->networkKind;
    showWorkTimeData = other->showWorkTimeData;
    auxiliaryScreenColor = other->auxiliaryScreenColor;
    auxiliaryPrintColor = other->auxiliaryPrintColor;
    suspendedScreenColor = other->suspendedScreenColor;
    suspendedPrintColor = other->suspendedPrintColor;
    thirdKindScreenColor = other->thirdKindScreenColor;
    thirdKindPrintColor = other->thirdKindPrintColor;
    auxiliaryLineWidth = other->auxiliaryLineWidth;
    suspendedLineWidth = other->suspendedLineWidth;
    thirdKindLineWidth = other->thirdKindLineWidth;
    progressDate = other->progressDate;
    showResourceValues = other->showResourceValues;
    showProgressLine = other->showProgressLine;
    CopyRestIntervals(*other);
    displayRangeStart = other->displayRangeStart;
    displayRangeEnd = other->displayRangeEnd;
    calendarDays = other->calendarDays;
    dateMode = other->dateMode;
    criticalDoubleLine = other->criticalDoubleLine;
}

bool Tpertgra::IsEqual(const Tpertgra* other) const
{
    if (!other) return false;
    const Tpertgra& o = *other;
    return title == o.title && titlePrintColor == o.titlePrintColor && titleScreenColor == o.titleScreenColor &&
           fileName == o.fileName && titleGap == o.titleGap && showTitleWithoutGrid == o.showTitleWithoutGrid &&
           showTitleFrame == o.showTitleFrame && showTitleLine == o.showTitleLine &&
           projectStart == o.projectStart && IsEqualDrawMetrics(metrics, o.metrics) &&
           IsEqualDrawMetrics(printMetrics, o.printMetrics) && IsEqualDrawMetrics(screenMetrics, o.screenMetrics) &&
           showGrid == o.showGrid && networkView == o.networkView && workTextPrintColor == o.workTextPrintColor &&
           workTextScreenColor == o.workTextScreenColor && showResourceCurves == o.showResourceCurves &&
           resourceView == o.resourceView && shownResources == o.shownResources && IsEqualNodes(o.GetNodes()) &&
           showFinishFlag == o.showFinishFlag && networkKind == o.networkKind &&
           showWorkTimeData == o.showWorkTimeData && auxiliaryScreenColor == o.auxiliaryScreenColor &&
           auxiliaryPrintColor == o.auxiliaryPrintColor && suspendedScreenColor == o.suspendedScreenColor &&
           suspendedPrintColor == o.suspendedPrintColor && thirdKindScreenColor == o.thirdKindScreenColor &&
           thirdKindPrintColor == o.thirdKindPrintColor && auxiliaryLineWidth == o.auxiliaryLineWidth &&
           suspendedLineWidth == o.suspendedLineWidth && thirdKindLineWidth == o.thirdKindLineWidth &&
           progressDate == o.progressDate && showResourceValues == o.showResourceValues &&
           showProgressLine == o.showProgressLine && restDays->IsEqual(*o.restDays) &&
           displayRangeStart == o.displayRangeStart && displayRangeEnd == o.displayRangeEnd &&
           calendarDays == o.calendarDays && dateMode == o.dateMode && criticalDoubleLine == o.criticalDoubleLine;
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

void Tpertgra::CloneNodesInto(Tpertgra& copy) const
{
    // Source node -> its copy, and source work -> its copy, for relinking.
    std::unordered_map<const Tvertex*, Tvertex*> nodeCopy;
    std::unordered_map<const Tedge*, Tedge*> workCopy;
    nodeCopy.reserve(nodes.size() * 2);
    copy.nodes.reserve(nodes.size());
    for (const auto& v : nodes) {
        Tvertex* n = copy.AddNode(v->Clone());
        nodeCopy.emplace(v.get(), n);
        if (Tedge* first = v->GetFirstWork()) {
            (void)n->SetFirstWork(first->CloneWithChain());
            Tedge* c = n->GetFirstWork();
            for (Tedge* w = first; w && c; w = w->GetNextWork(), c = c->GetNextWork()) workCopy.emplace(w, c);
        }
    }
    for (const auto& v : nodes) {
        Tvertex* n = nodeCopy[v.get()];
        copy.AttachLeavingWorks(n);
        Tedge* c = n->GetFirstWork();
        for (Tedge* w = v->GetFirstWork(); w && c; w = w->GetNextWork(), c = c->GetNextWork()) {
            auto end = nodeCopy.find(w->GetEndNode());
            c->SetEndNode(end == nodeCopy.end() ? nullptr : end->second);
            if (w->GetNextSegment()) {
                auto seg = workCopy.find(w->GetNextSegment());
                c->SetNextSegment(seg == workCopy.end() ? nullptr : seg->second);
            }
        }
    }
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
