// Life cycle of the plan document, its defaults, colour sets, view flags and
// plain accessors.
#include "plan/pertgra.h"

#include "calendar/chart_frame.h"
#include "calendar/project_calendar.h"
#include "core/number_format.h"
#include "core/zktime.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "plan/biaozhu.h"
#include "plan/flat_schedule.h"
#include "plan/gantt_state.h"
#include "platform/datetime.h"
#include "resources/resource_use.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// Font names as the plan file stores them (GBK).
const char* const kSongTi = "\xcb\xce\xcc\xe5"; // 宋体
const char* const kArial = "Arial";
} // namespace

// The fonts and Gantt states are made in the initializer list because InitDefaults already writes
// through several of them. The grid is made by InitDefaults itself.
Tpertgra::Tpertgra()
    : titleFont(std::make_unique<TZkFont>()), ganttChart(NewGanttChart()), ganttSecond(NewGanttChart()),
      ganttScreen(NewGanttChart()), workFont(std::make_unique<TZkFont>()), nodeFont(std::make_unique<TZkFont>()),
      restDays(std::make_unique<TPertTime_out>())
{
    InitDefaults();
}

Tpertgra::~Tpertgra()
{
    // Called explicitly because the vector's own destructor would skip the loop that takes long
    // work chains apart.
    DestroyNodes();
    customResources.clear();
    ClearDisplacements();
    grid.reset();
    annotations.clear();
    // The remaining members go in reverse declaration order.
}

void Tpertgra::DestroyNodes()
{
    // No work leaves an incoming list one by one: the lists go first.
    for (auto& node : nodes)
        if (node) node->ForgetIncomingWorks();
    // Each node's chain is taken apart work by work, so a long chain never
    // unwinds through nested destructors.
    for (auto& node : nodes) {
        if (!node) continue;
        std::unique_ptr<Tedge> work = node->ReleaseChain();
        while (work) {
            // The next work is detached before this one is destroyed, so a chain of three works
            // goes as three separate destructions from the front.
            std::unique_ptr<Tedge> next = work->ReleaseNextWork();
            work.reset();
            work = std::move(next);
        }
        node.reset();
    }
    // The order and the selection are emptied together with the nodes, so neither keeps entries
    // for a network that is gone.
    nodes.clear();
    orderedNodes.clear();
    selection.clear();
}

// Tells each work of this plan about the parent work. The plan's own two links are set separately
// by SetParentLinks.
void Tpertgra::LinkParentWork(Tedge* parent)
{
    flatschedule::ForEachWork(*this, [&](Tedge* w) { w->LinkParent(parent, this); });
}

void Tpertgra::SetParentLinks(Tpertgra* plan, Tedge* work)
{
    parentPlan = plan;
    parentWork = work;
}

// Takes ownership of the node. The returned pointer stays good when the vector grows, because only
// the owning pointers move and not the node itself.
Tvertex* Tpertgra::AddNode(std::unique_ptr<Tvertex> node)
{
    nodes.push_back(std::move(node));
    layoutstamp::Bump(); // a node made earlier joins what the hit tests look at
    return nodes.back().get();
}

std::vector<Tvertex*> Tpertgra::GetNodes() const
{
    std::vector<Tvertex*> list;
    list.reserve(nodes.size());
    for (const auto& v : nodes) list.push_back(v.get());
    return list;
}

// Points each work on the node's chain back at the node, so that GetStartNode agrees with the
// chain that holds the work.
void Tpertgra::AttachLeavingWorks(Tvertex* node)
{
    for (Tedge* w = node->GetFirstWork(); w; w = w->GetNextWork()) w->SetStartNode(node);
}

void Tpertgra::GetNodeRadius(double& x, double& y) const
{
    x = metrics.nodeHalfWidth;
    y = metrics.nodeHalfHeight;
}

void Tpertgra::GetPaperSetup(std::int32_t& size, std::int32_t& orientation) const
{
    size = metrics.paperSize;
    orientation = metrics.paperOrientation;
}

void Tpertgra::SetPaperSetup(std::int32_t size, std::int32_t orientation)
{
    metrics.paperSize = size;
    metrics.paperOrientation = orientation;
}

Tpertgrid* Tpertgra::GetGanttGrid() const { return &GanttState(*ganttChart).chartFrame; }

// Only view kind 0 uses the frame inside the Gantt state. The network views and the resource view
// share the plan's own grid, which may be null.
Tpertgrid* Tpertgra::GetActiveGrid() const { return GetViewKind() == 0 ? GetGanttGrid() : grid.get(); }

// The order of the tests matters: resourceView wins whatever the network flags say, so
// SetViewKind(3) need not touch networkView. A networkKind other than 0 or 1 counts as the Gantt
// view.
int Tpertgra::GetViewKind() const
{
    if (resourceView) return 3;
    if (!networkView) return 0;
    if (networkKind == 0) return 1;
    if (networkKind == 1) return 2;
    return 0;
}

void Tpertgra::SetViewKind(int kind)
{
    switch (kind) {
    case 0:
        networkView = false;
        networkKind = 0;
        resourceView = false;
        break;
    case 1:
        networkView = true;
        networkKind = 0;
        resourceView = false;
        break;
    case 2:
        networkView = true;
        networkKind = 1;
        resourceView = false;
        break;
    case 3:
        // networkView keeps its former value here, and the grid is switched on along with the
        // view.
        resourceView = true;
        showGrid = true;
        networkKind = 0;
        break;
    default: break;
    }
}

void Tpertgra::InTimeScaledGeometry(const std::function<void()>& step)
{
    // Already in the wanted view, the step runs directly: no flags to put back and no time axis to
    // update afterwards.
    if (GetViewKind() == 1) {
        step();
        return;
    }
    // Put back even when the step throws: a plan left in another view's
    // flags would be drawn in the wrong geometry.
    struct Restore {
        Tpertgra& plan;
        bool network, resource;
        std::int32_t kind;
        ~Restore()
        {
            plan.networkView = network;
            plan.resourceView = resource;
            plan.networkKind = kind;
        }
    };
    {
        // The inner block ends the guard's life before UpdateTimeAxis runs, so the axis is worked
        // out with the caller's view flags and not with the temporary ones.
        const Restore restore{*this, networkView, resourceView, networkKind};
        networkView = true;
        networkKind = 0;
        resourceView = false;
        step();
    }
    UpdateTimeAxis();
}

// ---- defaults ----

void Tpertgra::InitDefaults()
{
    title = "\xb9\xa4\xb3\xcc\xbd\xf8\xb6\xc8\xcd\xf8\xc2\xe7\xbc\xc6\xbb\xae\xcd\xbc"; // 工程进度网络计划图
    titleFont->SetFont(kSongTi, 24, RGBColor(255, 0, 255));
    titleScreenColor = RGBColor(255, 0, 255);
    titlePrintColor = RGBColor(0, 0, 0);
    titleGap = 20;
    showTitleWithoutGrid = false;
    SetDefaultFonts();
    fileName.clear();
    hasFile = false;
    modified = false;
    auxiliaryLineWidth = 1;
    suspendedLineWidth = 1;
    SetDefaultPrintColors();
    SetDefaultScreenColors();
    GanttState(*ganttSecond).ResetOriginAndScale();
    GanttState(*ganttScreen).ResetOriginAndScale();
    SetDefaultMetrics();
    // Today at 00:00 on the program's clock.
    projectStart = TZkTime(std::trunc(TZkTime().ToDateTime())).GetSeconds();
    networkView = true;
    showGrid = true;
    showResourceCurves = true;
    resourceView = false;
    grid = std::make_unique<Tpertgrid>();
    showFinishFlag = true;
    networkKind = 0;
    showWorkTimeData = 0;
    showResourceValues = 0;
    SetDefaultResourceBrushes();
    // The progress date and both ends of the display range copy projectStart, so they must be set
    // after it. The range starts with equal ends.
    progressDate = projectStart;
    showProgressLine = false;
    displayRangeStart = projectStart;
    displayRangeEnd = projectStart;
    calendarDays = false;
    dateMode = 0;
    criticalDoubleLine = false;
    showTitleLine = true;
    showTitleFrame = false;
    // A new plan has no parent until SetParentLinks gives it one.
    parentPlan = nullptr;
    parentWork = nullptr;
}

// Resets the look of an existing plan. Unlike InitDefaults it does not assign the view flags,
// dates, file name or parent links, and it resets the existing grid instead of making a new one.
void Tpertgra::RestoreDefaultSettings()
{
    // The title text and its two colours stay.
    titleFont->SetFont(kSongTi, 24, RGBColor(255, 0, 255));
    titleGap = 20;
    showTitleWithoutGrid = false;
    SetDefaultFonts();
    auxiliaryLineWidth = 1;
    suspendedLineWidth = 1;
    SetDefaultPrintColors();
    SetDefaultScreenColors();
    GanttState(*ganttSecond).ResetOriginAndScale();
    GanttState(*ganttScreen).ResetOriginAndScale();
    SetDefaultMetrics();
    if (grid) grid->RestoreDefaults();
    SetDefaultResourceBrushes();
    scaleIntervals.SetDefaults();
    // The main Gantt state gets its full defaults, while the other two above have only their
    // origin and scale reset.
    GanttState(*ganttChart).SetDefaults();
}

void Tpertgra::SetDefaultFonts()
{
    // The same yellow as the default workTextScreenColor, so a new plan shows its work text in the
    // screen colour before UseScreenColors has run.
    workFont->SetFont(kSongTi, 10, RGBColor(255, 255, 0));
    nodeFont->SetFont(kArial, 7, RGBColor(0, 255, 0));
}

void Tpertgra::SetDefaultResourceBrushes()
{
    resourceScreenBrush.Color = RGBColor(128, 128, 128);
    resourceScreenBrush.Style = bsBDiagonal;
    resourcePrintBrush.Color = RGBColor(0, 0, 0);
    resourcePrintBrush.Style = bsBDiagonal;
}

// Writes the active metrics only. The colours repeat the default screen set value for value, so a
// change to one default belongs in SetDefaultScreenColors too, or the look would change at the
// first UseScreenColors.
void Tpertgra::SetDefaultMetrics()
{
    TDrawMetrics& m = metrics;
    m.rowHeight = 50;
    m.reservedA = 50;
    m.reservedB = 100;
    m.reservedFloat = 16.0f;
    m.reservedC = 0;
    m.firstRow = 0;
    m.nodeHalfWidth = 9;
    m.nodeHalfHeight = 9;
    m.criticalColor = RGBColor(255, 0, 0);
    m.workLineColor = RGBColor(255, 255, 255);
    m.floatLineColor = RGBColor(0, 255, 0);
    m.reservedColorA = RGBColor(255, 255, 255);
    m.reservedColorB = RGBColor(0, 255, 255);
    m.milestoneColor = RGBColor(128, 128, 0);
    m.nodeNumberColor = RGBColor(0, 255, 0);
    m.backgroundColor = RGBColor(0, 0, 0);
    m.chartMargin = 7;
    m.criticalLineWidth = 3;
    m.workLineWidth = 1;
    m.floatLineWidth = 1;
    m.dummyLineWidth = 1;
    m.reservedWidth = 1;
    m.milestoneLineWidth = 1;
    m.showWorkDuration = 1;
    m.resourceRowHeight = 120;
    m.resourceGraphMargin = 40;
    m.resourceScaleCount = 4;
    m.paperSize = 9;
    m.paperOrientation = 1;
    m.printZoomX = 100;
    m.printZoomY = 100;
    m.printZoomLocked = 1;
    m.workNodeOffset = 3;
    m.arrowLength = 10;
    m.workDrawValue = 2;
    m.nodeGap = 6;
    m.useScreenColors = 1;
    // Derived from the values above, so it must come after them: 6 + 10 + 9 + 3 = 28. Nothing here
    // recalculates it when one of its parts changes later.
    m.nodeSpacing = m.nodeGap + m.arrowLength + m.nodeHalfWidth + 3;
}

namespace {

// The colours of a colour set, in the order the defaults give them.
constexpr TColor TDrawMetrics::*kSetColors[] = {&TDrawMetrics::criticalColor,   &TDrawMetrics::workLineColor,
                                                &TDrawMetrics::floatLineColor,  &TDrawMetrics::reservedColorA,
                                                &TDrawMetrics::reservedColorB,  &TDrawMetrics::milestoneColor,
                                                &TDrawMetrics::nodeNumberColor, &TDrawMetrics::backgroundColor};
using ColorSet = std::array<TColor, std::size(kSetColors)>;

// Entry i of the list goes to member i of kSetColors, so the default lists below must keep that
// order, background last. Every entry is a TColor, so the compiler would not notice two swapped
// ones.
void WriteColorSet(TDrawMetrics& m, const ColorSet& c)
{
    for (std::size_t i = 0; i < c.size(); ++i) m.*kSetColors[i] = c[i];
    // These widths stay within the colour set: CopyColors hands over colours only, and the active
    // widths come from the active metrics.
    m.criticalLineWidth = 3;
    m.workLineWidth = 1;
    m.floatLineWidth = 1;
    m.dummyLineWidth = 1;
    m.milestoneLineWidth = 1;
}

// The colours a colour set hands to the active metrics: all but the
// background, which the callers set by rules of their own.
void CopyColors(TDrawMetrics& to, const TDrawMetrics& from)
{
    for (TColor TDrawMetrics::*color : kSetColors)
        if (color != &TDrawMetrics::backgroundColor) to.*color = from.*color;
}

} // namespace

void Tpertgra::SetDefaultScreenColors()
{
    WriteColorSet(screenMetrics,
                  {RGBColor(255, 0, 0), RGBColor(255, 255, 255), RGBColor(0, 255, 0), RGBColor(255, 255, 255),
                   RGBColor(0, 255, 255), RGBColor(128, 128, 0), RGBColor(0, 255, 0), RGBColor(0, 0, 0)});
    // These three colours lie outside the metrics, so CopyColors does not carry them. The work
    // text colour reaches the font in UseScreenColors, and the other two are picked by output kind
    // in the getters below.
    workTextScreenColor = RGBColor(255, 255, 0);
    auxiliaryScreenColor = RGBColor(0, 128, 128);
    suspendedScreenColor = RGBColor(255, 255, 0);
}

void Tpertgra::SetDefaultPrintColors()
{
    // Everything prints black except critical works, which stay red. The last entry is the white
    // background.
    WriteColorSet(printMetrics, {RGBColor(255, 0, 0), RGBColor(0, 0, 0), RGBColor(0, 0, 0), RGBColor(0, 0, 0),
                                 RGBColor(0, 0, 0), RGBColor(0, 0, 0), RGBColor(0, 0, 0), RGBColor(255, 255, 255)});
    workTextPrintColor = RGBColor(0, 0, 0);
    auxiliaryPrintColor = RGBColor(0, 0, 0);
    suspendedPrintColor = RGBColor(0, 0, 0);
}

void Tpertgra::UsePrintColors()
{
    CopyColors(metrics, printMetrics);
    // Paper is white whatever the print set holds.
    metrics.backgroundColor = RGBColor(255, 255, 255);
    // Only the work font is recoloured. The node and title fonts are not touched by either colour
    // switch.
    workFont->GetFont().Color = workTextPrintColor;
    if (grid) grid->ApplyPrintColors();
    GanttState(*ganttChart).chartFrame.ApplyPrintColors();
}

void Tpertgra::UseScreenColors()
{
    // With the flag off, the screen shows the print colours, white background included, and the
    // line width factor below is not taken over.
    if (!metrics.useScreenColors) {
        UsePrintColors();
        return;
    }
    CopyColors(metrics, screenMetrics);
    metrics.backgroundColor = screenMetrics.backgroundColor;
    workFont->GetFont().Color = workTextScreenColor;
    if (grid) grid->ApplyScreenColors();
    // This step has no counterpart in UsePrintColors: the main Gantt state takes its line width
    // factor from ganttScreen only when switching to screen colours.
    GanttState(*ganttChart).lineWidthFactor = GanttState(*ganttScreen).lineWidthFactor;
    GanttState(*ganttChart).chartFrame.ApplyScreenColors();
}

namespace {
bool IsPrintOutput(int kind) { return kind == 6 || kind == 7 || kind == 8 || kind == 9; }
} // namespace

// Kind 0 gets the screen colour, kinds 6 to 9 the print colour, and any other kind, such as 3, a
// fixed blue that no setting changes.
TColor Tpertgra::GetAuxiliaryWorkColor(int outputKind) const
{
    if (outputKind == 0) return auxiliaryScreenColor;
    if (IsPrintOutput(outputKind)) return auxiliaryPrintColor;
    return RGBColor(0, 0, 255);
}

TColor Tpertgra::GetSuspendedWorkColor(int outputKind) const
{
    if (outputKind == 0) return suspendedScreenColor;
    if (IsPrintOutput(outputKind)) return suspendedPrintColor;
    return RGBColor(0, 0, 255);
}

void Tpertgra::IncreaseRowHeight()
{
    if (!networkView) {
        ++GanttState(*ganttChart).rowHeight;
        return;
    }
    // Network rows stop growing at 300, while the Gantt rows above have no upper limit here.
    if (metrics.rowHeight < 300) ++metrics.rowHeight;
}

void Tpertgra::DecreaseRowHeight()
{
    if (!networkView) {
        // Keeps the Gantt row at least 1 high: from 1 the decrement gives 0, which is set back to
        // 1.
        if (--GanttState(*ganttChart).rowHeight == 0) GanttState(*ganttChart).rowHeight = 1;
        return;
    }
    if (metrics.rowHeight > 10) {
        --metrics.rowHeight;
        // Brings an oversized height back in one step: 900 becomes 899 and then 400, while 801
        // just becomes 800. IncreaseRowHeight stops at 300, so such a height has to come from
        // elsewhere.
        if (metrics.rowHeight > 800) metrics.rowHeight = 400;
    }
}

// ---- node displacements ----

namespace {
bool SameTime(double a, double b) { return IsSameValue(a, b, 8); }
} // namespace

void Tpertgra::ClearDisplacements() { displacements.clear(); }

// Returns the earliest added record that matches, or null. The record stays owned by the list, so
// the pointer ends with its removal.
Tdisplace* Tpertgra::FindDisplacementAt(double time) const
{
    for (const auto& d : displacements)
        if (SameTime(d->time, time)) return d.get();
    return nullptr;
}

// Removes one record at most. If several share the time, the later ones stay and the next call
// takes the next of them.
void Tpertgra::RemoveDisplacementAt(double time)
{
    for (auto it = displacements.begin(); it != displacements.end(); ++it) {
        if (SameTime((*it)->time, time)) {
            displacements.erase(it);
            return;
        }
    }
}

void Tpertgra::AddDisplacement(double time, double smallestOffset, double width)
{
    // A record with neither value above zero is not stored. The record is filled with the width
    // before the smallest offset, the reverse of the parameter order.
    if (smallestOffset > 0 || width > 0)
        displacements.push_back(std::make_unique<Tdisplace>(Tdisplace{time, width, smallestOffset}));
}

// Sets the node's offset and widens the record of its time to cover it. Offsets 5, 12 and 3 set at
// one time leave width 12 and smallest offset 3. Without a record, an offset of zero or less
// creates none.
void Tpertgra::SetNodeDisplacement(Tvertex* node, double offset)
{
    node->SetXOffset(offset);
    if (Tdisplace* d = FindDisplacementAt(node->GetTime())) {
        d->width = std::max(d->width, offset);
        d->smallestOffset = std::min(d->smallestOffset, offset);
    } else {
        AddDisplacement(node->GetTime(), offset, offset);
    }
}

// Takes the offset the node already has. Unlike SetNodeDisplacement it stores a record even for
// offset 0 and never lowers the smallest offset: 5, 12 and 3 leave width 12 and smallest offset 5.
void Tpertgra::RecordNodeDisplacement(Tvertex* node)
{
    const double offset = node->GetXOffset();
    if (Tdisplace* d = FindDisplacementAt(node->GetTime())) {
        if (offset > d->width) d->width = offset;
    } else {
        displacements.push_back(std::make_unique<Tdisplace>(Tdisplace{node->GetTime(), offset, offset}));
    }
}

void Tpertgra::ClearNodeDisplacements(const std::vector<Tvertex*>& list)
{
    // The offsets are cleared even when there are no records to remove.
    for (Tvertex* v : list) v->SetXOffset(0.0);
    if (displacements.empty()) return;
    // Each node removes the first record of its time still standing, as
    // RemoveDisplacementAt would node by node; the records are looked up by
    // time, so a long list does not walk the records once per node.
    std::vector<std::pair<double, std::size_t>> byTime;
    byTime.reserve(displacements.size());
    // A NaN time would break the ordering that std::sort and the search need, so such a record
    // stays out of the index and is kept.
    for (std::size_t i = 0; i < displacements.size(); ++i)
        if (!std::isnan(displacements[i]->time)) byTime.emplace_back(displacements[i]->time, i);
    std::sort(byTime.begin(), byTime.end());
    // Removals are only marked at first, because erasing at once would shift the indices stored in
    // byTime.
    std::vector<char> removed(displacements.size(), 0);
    bool any = false;
    for (const Tvertex* v : list) {
        const double t = v->GetTime();
        // The window of 2e-8 either side is a coarse filter and SameTime decides. If the tolerance
        // of SameTime grows, the window must stay wider than it, or matches at its edges would be
        // missed.
        auto it = std::lower_bound(byTime.begin(), byTime.end(), std::make_pair(t - 2e-8, std::size_t{0}));
        // The list size stands for no match. The lowest matching index is the record added first:
        // with equal times at indices 1 and 4, the first node of that time removes 1, the second 4
        // and a third nothing.
        std::size_t first = displacements.size();
        for (; it != byTime.end() && it->first <= t + 2e-8; ++it)
            if (!removed[it->second] && SameTime(it->first, t)) first = std::min(first, it->second);
        if (first == displacements.size()) continue;
        removed[first] = 1;
        any = true;
    }
    if (!any) return;
    // Closes the gaps in one pass and keeps the order: of five records with 1 and 3 removed, 0, 2
    // and 4 move to the front and the resize drops the emptied tail. Until the first gap a record
    // is moved onto itself, which unique_ptr allows.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < displacements.size(); ++i)
        if (!removed[i]) displacements[kept++] = std::move(displacements[i]);
    displacements.resize(kept);
}

// Changes the nodes only. The displacement records keep their widths, so a caller that needs both
// in step uses SetNodeDisplacement.
void Tpertgra::SetNodeOffsets(const std::vector<Tvertex*>& list, double value)
{
    for (Tvertex* v : list) v->SetXOffset(value);
}
