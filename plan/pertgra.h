// The plan document: one arrow-diagram network (nodes that head chains of the
// works leaving them) with everything needed to schedule, show, print and store
// it. A document window owns one; a work with a child network owns another.
// The plan owns its nodes, and through each node's chain of leaving works all
// works; selection and the topological order only link.
//
// The members are grouped by concern, and each group names the one file that
// defines it: the document's own rules in plan/, file/ and resources/, what the
// views need of the plan in netview/ and gantt/.
#pragma once

#include "calendar/ruler_scale.h"
#include "calendar/time_data_flags.h"
#include "core/font_brush.h"
#include "plan/displacement.h"
#include "plan/draw_metrics.h"
#include "plan/gantt_chart_ptr.h"
#include "plan/notes_table.h"
#include "platform/datetime.h"
#include "platform/types.h"
#include "resources/plan_resources.h"
#include "styles/pert_settings.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

class TCanvas;
class Tedge;
class Tvertex;
class TBiaoZhu;
class TWorksByRow;
class Tgantt;
class Tpertgrid;
class Trecsource;
class Tworkdata;
class TRecSource_dt;
struct _box2d;
struct TPosition2D;
class TRecSource;
class TPrjCalendar;
class TPertTime_out;
class Ttimeintval;
class TGanttShowData;
class TZkTime;
struct TPertDrawMode;
class TNetTimeAxis;
class TPlanHitIndex;
class TBitmap;
class TJPEGImage;
class TMetafile;
class TZkPrinter;
class TScheduleMemo;
struct pertgra;
struct gantt;

// Links a node to the node that leads back to it in the logical layout.
struct TNodebacknode {
    Tvertex* node = nullptr;
    Tvertex* backNode = nullptr;
};

struct TIntPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Precedence used for numbering nodes: by node time, and between equal times
// by the degrees of the two nodes (see the numbering of the plan).
bool NodeComesBefore(const Tvertex* a, const Tvertex* b);
// Order of a stable sort by node number.
bool VertexNumberLess(const Tvertex* a, const Tvertex* b);

class Tpertgra {
public:
    Tpertgra();
    // A plan holding copies of the given works and of their start and end nodes.
    explicit Tpertgra(std::vector<Tedge*> works);
    ~Tpertgra();
    Tpertgra(const Tpertgra&) = delete;
    Tpertgra& operator=(const Tpertgra&) = delete;

    // ---- life cycle, plain accessors ----
    // Defined in plan/pertgra.cpp.
    void LinkParentWork(Tedge* parentWork);
    bool IsEmpty() const { return nodes.empty(); }
    int GetNodeCount() const { return static_cast<int>(nodes.size()); }
    // Appends the node to the plan, which owns it from now on.
    Tvertex* AddNode(std::unique_ptr<Tvertex> node);
    Tvertex* GetNode(int index) const { return nodes[static_cast<std::size_t>(index)].get(); }
    // The nodes in list order, as links.
    std::vector<Tvertex*> GetNodes() const;
    void AttachLeavingWorks(Tvertex* node);
    double GetRowHeight() const { return metrics.rowHeight; }
    void GetNodeRadius(double& x, double& y) const;
    void GetPaperSetup(std::int32_t& size, std::int32_t& orientation) const;
    void SetPaperSetup(std::int32_t size, std::int32_t orientation);
    int GetViewKind() const;
    void SetViewKind(int kind);
    // Runs step with the view flags of the time-scaled network, so that its
    // geometry (the axis with the displacement records counted, its chart left)
    // serves whatever view the plan shows; then puts the flags back exactly and
    // rebuilds the rest-day boxes of the view shown. The modified flag and the
    // colours stay as they are.
    void InTimeScaledGeometry(const std::function<void()>& step);
    bool IsNetworkView() const { return networkView; }
    void SetResourceViewFlag(bool on) { resourceView = on; }
    bool IsResourceView() const { return resourceView; }
    Tpertgra* GetParentPlan() const { return parentPlan; }
    Tedge* GetParentWork() const { return parentWork; }
    void SetParentLinks(Tpertgra* plan, Tedge* work);
    Tpertgrid* GetGrid() const { return grid.get(); }
    // The chart frame of the Gantt chart state.
    Tpertgrid* GetGanttGrid() const;
    // The Gantt chart's frame in the Gantt view, the network frame in every other view.
    Tpertgrid* GetActiveGrid() const;
    // The Gantt chart state, owned by the plan, with its rows current (see EnsureGanttRows).
    Tgantt* GetGantt() const
    {
        EnsureGanttRows();
        return ganttChart.get();
    }

    // ---- defaults, colour sets, zoom ----
    // Defined in plan/pertgra.cpp.
    void InitDefaults();
    void RestoreDefaultSettings();
    void SetDefaultMetrics();
    void SetDefaultScreenColors();
    void SetDefaultPrintColors();
    // The work and node fonts of a new plan.
    void SetDefaultFonts();
    void SetDefaultResourceBrushes();
    void UsePrintColors();
    void UseScreenColors();
    TColor GetAuxiliaryWorkColor(int outputKind) const;
    TColor GetSuspendedWorkColor(int outputKind) const;
    void IncreaseRowHeight();
    void DecreaseRowHeight();

    // ---- stretching and compressing the time axis ----
    // Defined in plan/range_scale.cpp.
    // Stretching and compressing the time axis over a range of days (-1, -1:
    // the default scale), and the preset scales of the days-per-step selector.
    void IncreaseRangeScale(double start, double end, double step);
    void DecreaseRangeScale(double start, double end, double step);
    void SetRangeScaleByStep(double start, double end, std::int32_t daysPerStep);
    // The scale (x units per day) at a time, of the Gantt chart's axis in the
    // Gantt view and of the network's in every other view.
    double GetScaleAt(double time) const;
    void SetRangeScale(double start, double end, double scale);
    void SetGanttRangeScale(double start, double end, double scale);

    // ---- project start, calendar, rest days ----
    // Defined in plan/plan_calendar.cpp.
    void SetProjectStart(const TZkTime& start);
    void SetProjectStartSeconds(std::int32_t seconds) { projectStart = seconds; }
    std::int32_t GetProjectStart() const { return projectStart; }
    double GetProjectStartDate() const;
    TPrjCalendar GetCalendar() const;
    void SetCalendar(const TPrjCalendar& calendar);
    void GetDisplayRange(std::int32_t& start, std::int32_t& end) const;
    // Stores the range; the days before and after it get the scale 0 in a new
    // scale list of the current view (an empty range stores none and clears
    // the scale list). The second form lays them over a copy of the base list.
    void SetDisplayRange(std::int32_t start, std::int32_t end);
    void SetDisplayRange(std::int32_t start, std::int32_t end, const Tlistdurinterval_x& base);
    // True when it gave the days outside the display range the scale 0.
    bool HideOutsideDisplayRange(Tlistdurinterval_x& scale) const;
    void SetRestDays(const TPertTime_out& list);
    std::vector<Ttimeintval> GetRestDays() const;
    std::vector<std::int32_t> GetRestDayValues() const;
    std::vector<_box2d> GetRestDayBoxes() const;
    void CopyRestIntervals(const Tpertgra& other);
    const TPertTime_out& GetRestDayList() const { return *restDays; }
    bool IsCalendarDays() const { return calendarDays; }
    void SetCalendarDays(bool on) { calendarDays = on; }
    // The plan's length in calendar days: its largest node time over the rest days.
    double GetCalendarLength() const;

    // ---- topological order and time calculation ----
    // Defined in plan/schedule.cpp.
    bool SortTopologically();
    std::vector<Tvertex*> GetOrderedNodes() const { return orderedNodes; }
    void CalculateTimes();
    // The pass of CalculateTimes over the nodes as NumberNodesInOrder has just
    // numbered the topological order, with no node time moved since.
    void CalculateNumberedTimes(const std::vector<Tvertex*>& numbered);
    void UpdateTimes() { CalculateTimes(); }
    void CalculateTimesAllParts();
    std::vector<Tvertex*> NumberNodesInOrder(std::vector<Tvertex*> list);
    void RenumberNodes();
    double GetScheduleStart() const;
    double GetMaxNodeEarliest() const;
    std::vector<Tvertex*> GetSourceNodes(const std::vector<Tvertex*>& list) const;
    void CollectReachableNodes(Tvertex* node, std::vector<Tvertex*>& list) const;
    bool SortPartTopologically(std::vector<Tvertex*>& list) const;
    double GetListStart(const std::vector<Tvertex*>& list) const;
    void CalculateListTimes(const std::vector<Tvertex*>& list, bool rebuildIncoming);
    void CalculateSortedListTimes(const std::vector<Tvertex*>& list, bool rebuildIncoming);
    static void SortNodesByTime(std::vector<Tvertex*>& list);
    static int IndexOfNode(const std::vector<Tvertex*>& list, const Tvertex* node);
    // The node of the highest number above 0, if any. Every paint asks for
    // it: it is kept until the layout stamp moves (a number written, a node
    // made or destroyed). FindHighestNumberedNode walks the plan for it.
    Tvertex* GetHighestNumberedNode() const;
    Tvertex* FindHighestNumberedNode() const;
    // True when target can be reached from start along leaving works, the excluded
    // work not counting as the first step; visited grows with nodes searched in vain.
    bool PathExists(Tvertex* start, Tvertex* target, Tedge* excluded, std::vector<Tvertex*>& visited) const;
    bool PathExists(Tvertex* start, Tvertex* target, Tedge* excluded = nullptr) const;

    // ---- the finish flag ----
    // Defined in netview/finish_flag.cpp.
    // The flag beside the highest-numbered node, when it is shown and drawn.
    void DrawFinishFlag(TPertDrawMode& mode) const;
    bool GetShowFinishFlag() const { return showFinishFlag; }
    void SetShowFinishFlag(bool on) { showFinishFlag = on; }

    // ---- the project's end ----
    // Defined in plan/plan_calendar.cpp.
    // The largest node time, from 0; in calendar days when asked.
    double GetProjectEnd(bool calendarDaysWanted) const;

    // ---- node times and work timing ----
    // Defined in plan/node_timing.cpp.
    void SetWorkTiming(Tedge* work, float start, float duration);
    void MoveNodeTime(Tvertex* node, float time);
    void UpdateNodeTimes();
    double GetLatestIncomingFinish(const Tvertex* node, const Tedge* excluded) const;
    void FitIncomingWorksToNode(Tvertex* node);
    void LimitStartsToLatest();
    // The clamp of LimitStartsToLatest on a plan just sorted and recalculated.
    void LimitCalculatedStartsToLatest();
    bool UpdateAuxiliaryWorks();
    bool CheckStructure();
    void RenumberAndRecalculate();
    void ShiftAllTimes(double days);
    void MoveProjectStart(std::int32_t seconds);
    void MoveSourceNodeToDate(Tedge* work, const TZkTime* date);
    bool MoveParentWorkStart(TZkTime* start, double span);
    bool PropagateStartToParent(double span);
    bool PropagateDurationToParent(double span) { return PropagateStartToParent(span); }

    // ---- work order and sorting ----
    // Defined in plan/work_order.cpp.
    void GetWorks(std::vector<Tedge*>& list) const;
    static std::vector<Tedge*> FilterListedWorks(std::vector<Tedge*> list);
    static std::vector<Tedge*> SortWorksByStart(std::vector<Tedge*> list);
    std::vector<Tedge*> GetWorksByStart() const;
    std::vector<Tedge*> GetWorksInOrder() const;
    // The work just before the work in GetWorksInOrder, found without sorting;
    // null for the first work and for a work that list leaves out.
    Tedge* GetWorkBeforeInOrder(const Tedge* work) const;
    static std::vector<int> GetGroupNumbers(const std::vector<Tedge*>& list);
    static std::vector<Tedge*> SortWorksByNumber(std::vector<Tedge*> list);
    static void SetWorkOrder(std::vector<Tedge*> list);
    static void SetWorkOrderByStart(std::vector<Tedge*> list);
    void SortByStartTime(int skip);
    static std::int32_t GetMaxWorkNumber(std::span<Tedge* const> list);
    // The work whose next segment is the given work, over every work of the plan.
    Tedge* FindPreviousSegment(const Tedge* work) const;

    // ---- works in order for the Gantt chart ----
    // Defined in gantt/gantt_work_order.cpp.
    static bool IsListedWork(const Tedge* work);
    static std::vector<Tedge*> SortWorksByOrderNumber(const std::vector<Tedge*>& list);

    // ---- custom information items ----
    // Defined in plan/custom_info.cpp.
    // Removes a custom information item from the Gantt chart's columns and from
    // every work, child plans included.
    void RemoveCustomInfo(std::int32_t index);
    // The names of the groups, in ascending group number: one per number that
    // some work names with a non-blank name, the first such name walked.
    std::vector<UnicodeString> GetGroups() const;
    // Appends each distinct trimmed value of the item over the listed works,
    // in first-seen order; entries already in the list count as found.
    void GetCustomInfoValues(std::vector<UnicodeString>& values, int index) const;
    // Every work whose trimmed value of the item is among the trimmed values
    // gets the group of its first position (plus one) and an empty group name;
    // with the flag the works of its child plan get the same.
    void GroupWorksByCustomInfo(int index, const std::vector<UnicodeString>& values, int withChildPlans);

    // ---- adding works relative to works and nodes ----
    // Defined in plan/plan_add_works.cpp.
    // Links a new work from start to end at the head of the start node's chain.
    Tedge* LinkWork(Tvertex* start, Tvertex* end, std::unique_ptr<Tedge> work);
    // The shared step of every add: links a new work from start to end, gives
    // it the data under the kind rules, recalculates and numbers it; its row is
    // the caller's. Null, with nothing changed, when end comes before start
    // (or is start): the work would close a loop. Without recalculate the
    // order, times and numbering are left as they stand, for an add of a work
    // of no duration followed at once by another add whose recalculation
    // makes them for both.
    Tedge* CreateWorkBetween(Tvertex* start, Tvertex* end, Tworkdata* data, bool recalculate = true);
    Tedge* AddWorkAfter(Tedge* work, Tworkdata* data, bool recalculate = true);
    Tedge* AddStandaloneWork(const TPosition2D& point, Tworkdata* data);
    Tedge* AddStandaloneWorkAtOrigin(Tworkdata* data);
    Tedge* CopyWorkAsNew(const Tedge* work);
    // True when the node is one of this plan's nodes.
    bool HoldsNode(const Tvertex* node) const;
    // A new work with a copy of the data in series behind the work, through a
    // new node; the network is not recalculated (flow-line generation).
    Tedge* AppendWorkAfter(Tedge* work, const Tworkdata& data);
    // Frees the rows from the row on and puts the works there, keeping their
    // relative rows (insertion of a plan); nothing for an empty list.
    void PlaceWorksAtRow(std::vector<Tedge*> works, std::int32_t row);
    // Smallest and largest row of the works, truncated; both 0 for none.
    static void GetRowRangeOfWorks(std::vector<Tedge*> works, std::int32_t& minRow, std::int32_t& maxRow);
    static bool ContainsWork(std::vector<Tedge*> works, const Tedge* work);

    // ---- adding works before, after and beside works and nodes ----
    // Defined in plan/add_relative_works.cpp.
    // None of these refreshes but AddWorkBetweenNodes; their callers refresh.
    // Splits the node: a new node takes over its leaving works and the new work
    // joins the two; null at a segment joint or a node of another plan.
    Tedge* InsertWorkAtNode(Tvertex* node, Tworkdata* data);
    // A work between the work's nodes, in a row near the line above it; 1 when
    // added, else 0.
    std::int32_t AddParallelWork(Tedge* work, Tworkdata* data);
    // The work moves to the new node (already in `nodes`); the new work runs
    // from the work's old start node to it. Null when the work leaves no node
    // of this plan.
    Tedge* InsertWorkBefore(Tvertex* newNode, Tedge* work, Tworkdata* data);
    // A new work in front of the work, a segment of its own when the work is a
    // later segment; null for a later segment without a previous one.
    Tedge* AddWorkBefore(Tedge* work, Tworkdata* data);
    // A new work from a new node at the data's start into the node (before),
    // or from the node to a new node (after), in a free row near the y.
    Tedge* AddWorkBeforeNode(Tvertex* node, Tworkdata* data, const TPosition2D& point);
    Tedge* AddWorkAfterNode(Tvertex* node, Tworkdata* data, double y);
    // A work from start to end with its start fitted within the end's latest
    // time, in a row chosen near the point, then the refresh: 1; 0 with
    // nothing changed when the work would close a loop.
    std::int32_t AddWorkBetweenNodes(Tvertex* start, Tvertex* end, Tworkdata* data, const TPosition2D& point);
    // The row for a work between the nodes: their own rows first, then the
    // rows between; a new row below the upper one when all are taken.
    std::int32_t ChooseRowBetweenNodes(Tvertex* start, Tvertex* end, const Tedge* work, const TPosition2D& point);

    // ---- inserting another plan and replacing a work by a plan ----
    // Defined in plan/insert_plan.cpp.
    // Each moves a copy of the source plan's nodes and works into this plan
    // and selects the moved works; the source stays as it was. A source
    // without nodes inserts nothing: an empty list, or 0.
    // At the node: the copy's source nodes merge into it, the moved works are
    // placed from the row on and returned ordered by start.
    std::vector<Tedge*> InsertPlanAtNode(Tvertex* node, std::int32_t row, const Tpertgra* source);
    // Unconnected, in the rows at the point's y; 1. The caller renumbers,
    // recalculates and refreshes.
    std::int32_t InsertPlanAtPoint(const TPosition2D& point, const Tpertgra* source);
    // The copy's earliest and latest nodes take the places of the work's start
    // and end node, and the work is deleted; 1, or 0 for a null work.
    std::int32_t ReplaceWorkWithPlan(Tedge* work, const Tpertgra* source);

    // ---- inserting and adding at a Gantt row ----
    // Defined in commands/gantt_row_moves.cpp.
    // In the Gantt chart (0 in any other view): the source is inserted at the
    // point and the rows of the inserted works move to the row under the point
    // of the shown plan's chart (the last row outside the chart); this plan's
    // works are numbered in list order when they cannot. 1, or 0 for a source
    // without nodes. The caller renumbers, recalculates and refreshes this
    // plan and the shown one.
    std::int32_t InsertPlanAtGanttRow(const TPosition2D& point, const Tpertgra* source, Tpertgra* shown);
    // A standalone work placed in the work order next to the work of the row
    // under the point (first above the rows, last beside them).
    Tedge* AddWorkAtGanttRow(const TPosition2D& point, Tworkdata* data);

private:
    // Moves the nodes of a copy (with their works) into this plan, leaving the
    // copy empty, and selects the moved works; the nodes in the copy's order.
    std::vector<Tvertex*> TakeNodesOf(Tpertgra& copy);

    // ---- flow lines ----
    // Defined in plan/flow_lines.cpp.
public:
    // True when the plan is one plain chain: one work leaving each node, none
    // a dummy, milestone, auxiliary or split work, one start and one end.
    bool IsSingleChain() const;
    static void AppendWorkNameSuffix(std::vector<Tedge*> works, std::string suffix);
    // Adds one section of a flow line: a copy of the section's works starting
    // where the previous section's first work ends, tied to the previous
    // section's works; returns the new works in chain order. Nothing (an
    // empty list) unless both lists hold the same number of works, one or
    // more, the previous ones this plan's, and the ties close no loop.
    std::vector<Tedge*> GenerateFlowLine(std::vector<Tedge*> previous, std::vector<Tedge*> section, std::int32_t row,
                                         bool splitEnds);

private:
    // True when the previous section's works are this plan's and tying a new
    // section to them closes no loop.
    bool TiesKeepNetworkOpen(const std::vector<Tedge*>& previous) const;

public:
    // ---- resources of the works ----
    // Defined in plan/plan_work_resources.cpp.
    void GetWorkResourceList(std::vector<Trecsource*>& list) const;
    // Every use of the number: the custom uses first, then the works' uses of
    // GetWorkResourceList with that number, each followed by its chain.
    std::vector<Trecsource*> FindResourceUses(const std::string& number) const;
    // The works' part of FindResourceUses alone.
    std::vector<Trecsource*> SelectWorkResources(const std::string& number) const;

    // ---- work progress ----
    // Defined in plan/work_progress.cpp.
    std::vector<Tedge*> GetWorksInProgress() const;
    void SetWorkProgress(Tedge* work, double ratio);

    // ---- display settings handed to dialogs and drawing ----
    // Defined in plan/display_settings.cpp.
    // Every reader gets an independent copy; none of these refreshes, redraws,
    // records undo or marks the plan modified, and none rebuilds Gantt rows.
    // Radii, text gap and the duration flag come from the active metrics, the
    // font from the work-name font, only the margins from pertgraSet.
    TPertgraSet GetPertgraSet() const;
    // The Gantt settings of the first Gantt state.
    TGanttSet GetGanttSet() const;
    // Keeps the plan's font objects and gives them the attributes of the set's.
    void SetGanttSet(const TGanttSet& set);
    bool GetShowLinkLines() const;
    void SetShowLinkLines(bool show);
    pertgra GetPertgraRecord() const;
    // The three font links of the record are not applied.
    void SetPertgraRecord(pertgra record);
    void GetGanttRecord(gantt& record) const;
    void SetGanttRecord(gantt record);

    // ---- copying, comparing, cloning ----
    // Defined in plan/plan_copy.cpp.
    Tpertgra* Clone() const;
    // A clone that takes the schedule (topological order, numbers, event times,
    // floats, critical marks, the order of the incoming lists) as it stands
    // instead of numbering and recalculating anew. Only for a plan whose
    // schedule is what Clone made of it and that has not changed since, such
    // as an undo snapshot: Clone's renumbering and recalculation leave such a
    // plan as it is, so both give the same copy. tests/plan/scheduled_clone_test.cpp
    // compares the two on every field the schedule writes.
    Tpertgra* CloneScheduled() const;
    // The copy Clone makes before it numbers and recalculates it: Clone is
    // this and then RenumberAndRecalculate. For a holder that keeps the copy to
    // itself and numbers it later, before anything reads its schedule (the
    // undo history numbers its snapshots once the window is idle).
    Tpertgra* CloneUnnumbered() const;
    void CopyFrom(const Tpertgra* other);
    bool IsEqual(const Tpertgra* other) const;
    bool IsEqualNodes(const std::vector<Tvertex*>& otherNodes) const;
    static std::vector<Tvertex*> GetNodesOfWorks(const std::vector<Tedge*>& works);
    static std::vector<Tedge*> GetChainHeads(const std::vector<Tedge*>& works);
    // Replaces this plan's annotations by copies of the other plan's.
    void CopyAnnotations(const Tpertgra& other);
    bool IsEqualAnnotations(const Tpertgra& other) const;
    // Rebuilds every work's typed resource list from its resource uses, child plans included.
    void UpdateWorkResLists(TPertReslist* planResources);

    // ---- node displacements ----
    // Defined in plan/pertgra.cpp.
    void ClearDisplacements();
    Tdisplace* FindDisplacementAt(double time) const;
    void RemoveDisplacementAt(double time);
    void AddDisplacement(double time, double smallestOffset, double width);
    void SetNodeDisplacement(Tvertex* node, double offset);
    void RecordNodeDisplacement(Tvertex* node);
    void ClearNodeDisplacements(const std::vector<Tvertex*>& list);
    static void SetNodeOffsets(const std::vector<Tvertex*>& list, double value);
    const std::vector<std::unique_ptr<Tdisplace>>& GetDisplacements() const { return displacements; }

    // ---- fields, in declaration order ----
    // Copied and compared by plan/plan_copy.cpp; the private helpers after them
    // are defined in plan/pertgra.cpp and plan/plan_copy.cpp.
    TIntPoint referencePoint;
    TIntPoint pressPoint;
    TIntPoint lastPoint;
    TIntPoint mousePoint;
    std::vector<Tedge*> selection;
    std::vector<TNodebacknode> nodeBackLinks;
    TPertgraSet pertgraSet;
    std::string title;
    std::unique_ptr<TZkFont> titleFont;
    std::int32_t titlePrintColor = 0;
    std::int32_t titleScreenColor = 0;
    std::int32_t titleGap = 0;
    bool showTitleWithoutGrid = false;
    std::vector<std::unique_ptr<Tvertex>> nodes;
    // The largest row and the layout stamp it was found at; 0: not found yet.
    mutable int maxRowKept_ = 0;
    mutable std::uint64_t maxRowStamp_ = 0;
    // The highest-numbered node and the layout stamp it was found at.
    mutable Tvertex* highestNumberedKept_ = nullptr;
    mutable std::uint64_t highestNumberedStamp_ = 0;
    std::vector<std::unique_ptr<Tdisplace>> displacements;
    std::vector<Tvertex*> orderedNodes;
    std::int32_t projectStart = 0;
    TDrawMetrics metrics;
    TDrawMetrics screenMetrics;
    TDrawMetrics printMetrics;
    std::unique_ptr<Tpertgrid> grid;
    bool showGrid = true;
    // The Gantt states are held through pointers so that this header stays free
    // of the Gantt's headers; each plan always has all three.
    TGanttChartPtr ganttChart;
    TGanttChartPtr ganttSecond;
    TGanttChartPtr ganttScreen;
    bool networkView = true;
    std::unique_ptr<TZkFont> workFont;
    std::int32_t workTextPrintColor = 0;
    std::int32_t workTextScreenColor = 0;
    std::unique_ptr<TZkFont> nodeFont;
    // One entry per day; a null entry is empty, any other heads a chain of uses.
    std::vector<std::unique_ptr<Trecsource>> customResources;
    bool showResourceCurves = true;
    bool resourceView = false;
    bool showFinishFlag = true;
    std::int32_t networkKind = 0;
    Tfenzuarray groups;
    std::int32_t showWorkTimeData = 0;
    std::int32_t auxiliaryScreenColor = 0;
    std::int32_t suspendedScreenColor = 0;
    std::int32_t thirdKindScreenColor = 0;
    std::int32_t auxiliaryPrintColor = 0;
    std::int32_t suspendedPrintColor = 0;
    std::int32_t thirdKindPrintColor = 0;
    std::int32_t auxiliaryLineWidth = 1;
    std::int32_t suspendedLineWidth = 1;
    std::int32_t thirdKindLineWidth = 0;
    std::int32_t progressDate = 0;
    std::int32_t showResourceValues = 0;
    TZkBrush resourceScreenBrush;
    TZkBrush resourcePrintBrush;
    Tlistdurinterval_x scaleIntervals;
    bool showProgressLine = false;
    TTimeDataShowMode timeDataShowMode;
    std::vector<std::unique_ptr<TBiaoZhu>> annotations;
    std::unique_ptr<TPertTime_out> restDays;
    std::int32_t displayRangeStart = 0;
    std::int32_t displayRangeEnd = 0;
    bool calendarDays = false;
    std::int32_t dateMode = 0;
    bool criticalDoubleLine = false;
    bool showTitleLine = true;
    bool showTitleFrame = false;
    TPertReslist resources;
    Tpertgra* parentPlan = nullptr;
    Tedge* parentWork = nullptr;
    std::string fileName;
    bool hasFile = false;
    bool modified = false;

private:
    void DestroyNodes();
    void CopyCustomResources(const Tpertgra& other);
    bool IsEqualCustomResources(const Tpertgra& other) const;
    // With the schedule, the copy also takes the event times, the topological
    // order and the order of every incoming list.
    void CloneNodesInto(Tpertgra& copy, bool withSchedule) const;
    Tpertgra* CloneWith(bool withSchedule) const;

    // ---- document name, modified flag, temporary copy ----
    // Defined in file/document_name.cpp.
public:
    std::string GetFileName() const { return fileName; }
    void SetFileName(const std::string& name) { fileName = name; }
    bool HasBeenSaved() const { return hasFile; }
    void SetHasBeenSaved(bool on) { hasFile = on; }
    bool IsModified() const { return modified; }
    void SetModified(bool on) { modified = on; }
    // Where the document lives on disk and how it stands to that file: what
    // Save reads (the name, whether the plan has a file of its own) and the
    // modified flag. It belongs to the document, not to a state of the plan:
    // the window keeps it over every plan that undo and redo put in place, a
    // failed save and the temporary copy put it back.
    struct TDocumentState {
        std::string fileName;
        bool saved = false;
        bool modified = false;
    };
    TDocumentState GetDocumentState() const { return {fileName, hasFile, modified}; }
    // Cannot fail: the name is moved in.
    void SetDocumentState(TDocumentState state) noexcept
    {
        fileName = std::move(state.fileName);
        hasFile = state.saved;
        modified = state.modified;
    }
    // True when the file-name part of the document name is exactly "~TMP".
    bool IsTemporaryCopy() const;
    // Writes the plan as a complete plan file "~TMP" in the folder of the
    // program's own files; name and flags of the document stay as they were.
    // False when the copy could not be written (an older copy then stays).
    bool SaveTempCopy();
    // The Gantt title's colour: the screen colour on the screen, the print
    // colour for a print kind, white for every other output kind.
    TColor GetGanttTitleColor(const TPertDrawMode& mode) const;

    // ---- custom-resource table and usage profiles ----
    // Defined in resources/plan_custom_resources.cpp.
    // Grows the table to end - first days. It never shrinks: days beyond the
    // project keep what the planner entered there.
    void ResizeCustomResourceDays(std::int32_t first, std::int32_t end);
    // The chain heads day by day (null: an empty day); the uses stay the plan's.
    std::vector<Trecsource*> GetCustomResources() const;
    // A copy of the table with chains of its own, to edit and hand back.
    std::vector<std::unique_ptr<Trecsource>> CloneCustomResources() const;
    // The table becomes the given one; the plan owns its chains from now on.
    void SetCustomResources(std::vector<std::unique_ptr<Trecsource>> table);
    // Appends every custom use of the resource number, days in order.
    void FindCustomResourceUses(std::vector<Trecsource*>& uses, const std::string& number) const;
    // Removes and destroys every custom use of the number; the works' uses stay.
    void RemoveCustomResources(std::string number);
    // The same on a given table: the other uses keep their order, the table its size.
    static void RemoveResourceFromCustomTable(std::vector<std::unique_ptr<Trecsource>>& table, std::string number);
    // One new piece per custom use, over the calendar day of its entry.
    void GetCustomResourcePieces(std::vector<std::unique_ptr<TRecSource_dt>>& pieces) const;
    void AddCustomResourceUses(std::list<std::unique_ptr<TRecSource_dt>>& profile, const std::string& number) const;
    // Adds the dated use of the resource by every work, child plans included.
    void AddWorkResourceUses(const TPrjCalendar& calendar, std::list<std::unique_ptr<TRecSource_dt>>& profile,
                             const std::string& number, double factor) const;
    // The record of the resource from the first work of this plan (not of a
    // child plan) that uses it; false (record unchanged) when none does.
    bool GetWorkResourceRecord(const std::string& number, TRecSource& record) const;
    bool GetCustomResourceRecord(const std::string& number, TRecSource& record) const;
    // Amount of the resource used by all works, child plans included, between
    // the two dates. Child plans are moved to start at their parent work.
    double GetResourceAmountInRange(std::int32_t id, TDateTime start, TDateTime end);
    std::vector<std::string>& GetShownResourceListRef() { return shownResources; }

    // ---- resource curves under the chart ----
    // Defined in netview/resource_curves_draw.cpp.
    // One band per shown resource number under the chart: the works' use, then
    // the custom uses, each against its own amount axis. origin.x is the left end
    // of the time axis, origin.y the top of the drawing (plan units).
    void DrawResourceCurves(const TPosition2D& origin, double contentHeight, TPertDrawMode& mode);
    void DrawWorkResourceCurve(const TPosition2D& band, const std::string& number, TPertDrawMode& mode);
    void DrawCustomResourceCurve(const TPosition2D& band, const std::string& number, TPertDrawMode& mode);
    void DrawUsageProfile(const TPosition2D& band, const std::list<std::unique_ptr<TRecSource_dt>>& profile,
                          TPertDrawMode& mode);
    static double GetProfileMaximum(const std::list<std::unique_ptr<TRecSource_dt>>& profile);
    // Points of the staircase: x on the time axis, y the per-day amount.
    void GetCurvePoints(const TPosition2D& band, double yscale,
                        const std::list<std::unique_ptr<TRecSource_dt>>& profile,
                        std::vector<TPosition2D>& points) const;
    void GetPiecePoints(const TRecSource_dt& piece, const TPosition2D& band, TPosition2D& first,
                        TPosition2D& second) const;
    void DrawResourceAxis(TPertDrawMode& mode, const TPosition2D& band, double yscale, double max,
                          const std::string& title);
    void FillCurveArea(const TPosition2D& band, double yscale, const std::vector<TPosition2D>& points,
                       TPertDrawMode& mode);
    void DrawHistogram(const std::vector<TPosition2D>& points, double yBase, double yscale, TPertDrawMode& mode);
    void DrawHistogramBar(const TPosition2D& a, const TPosition2D& next, double yBase, double yscale,
                          TPertDrawMode& mode);
    void DrawCurveValues(const std::vector<TPosition2D>& points, double yBase, double yscale, TPertDrawMode& mode);
    // Rest-day boxes lying wholly under one step are hatched there; the boxes are
    // the plan's, in ascending order.
    void ShadeRestDaysUnderCurve(const std::vector<TPosition2D>& points, const TPosition2D& band, double yscale,
                                 TPertDrawMode& mode);
    void ShadeRestDaysUnderStep(const TPosition2D& p, const TPosition2D& q, const TPosition2D& band, double yscale,
                                TPertDrawMode& mode, const std::vector<_box2d>& boxes);
    void SelectRestDayBrush(TCanvas* canvas, int outputKind);

    // ---- plan file: the network section ----
    // Defined in file/network_section.cpp.
    // Writes the section (version 3) at the handle's position.
    void SaveToFile(int handle);
    // Reads a section into this plan, fresh from construction, links and
    // schedules it; false when the section is refused. Damage marks the handle.
    bool LoadFromFile(int handle);
    void SaveSettingsBlock(int handle);
    void LoadSettingsBlock(int handle);
    void SaveDrawMetrics(int handle) const;
    void LoadDrawMetrics(int handle);
    void SaveShownResources(int handle) const;
    void LoadShownResources(int handle);
    void SaveDisplacements(int handle) const;
    void LoadDisplacements(int handle);
    void SaveNodesAndWorks(int handle);
    bool LoadNodesAndWorks(int handle);
    void RecountInDegrees();
    void RecountOutDegrees();

    // ---- plan file: the settings block ----
    // Defined in file/settings_block.cpp.
    void SaveIntSettings(int handle) const;
    void LoadIntSettings(int handle);
    void SaveDoubleSettings(int handle) const;
    void LoadDoubleSettings(int handle);
    void SaveFlagSettings(int handle) const;
    void LoadFlagSettings(int handle);
    void SaveTimeSettings(int handle) const;
    void LoadTimeSettings(int handle);
    void SaveColorSettings(int handle) const;
    void LoadColorSettings(int handle);
    void SaveTextSettings(int handle) const;
    void LoadTextSettings(int handle);

    // ---- plan file: the main block ----
    // Defined in file/main_block.cpp.
    void SaveMainBlock(int handle);
    void LoadMainBlock(int handle);
    void SaveCustomResources(int handle) const;
    void LoadCustomResources(int handle);
    void SaveAnnotations(int handle) const;
    void ReadAnnotations(int handle);

    // ---- plan file: taking over a plan just read ----
    // Defined in file/document_name.cpp.
    // Takes over the content of a plan just read from a file: settings, nodes
    // and works, displacements; the loaded plan is left empty.
    void AdoptLoadedPlan(Tpertgra& loaded);
    // Rebuilds the typed resource lists of the works, child plans included, from
    // their resource uses and registers the resources in this plan's list: of
    // every work when all is set, otherwise of the works whose data came from a
    // record that had no typed list. Their uses are then rebuilt from the list.
    void RebuildOlderResourceLists(bool all);

    // ---- plan file: older layouts ----
    // Defined in file/older_layouts.cpp.
    bool LoadFromFileV2(int handle, std::uint32_t sectionVersion);
    void LoadMainBlockV2(int handle);
    bool LoadNodesAndWorksV2(int handle);
    // Everything after the envelope's version text of a file whose version text
    // is a program version below 2. The caller closes the file.
    bool LoadFromOldFile(int handle, const std::string& path, double programVersion);
    void LoadSettingsOld(int handle, double programVersion);
    bool LoadNodesAndWorksOld(int handle, double programVersion);
    void LoadShownResourcesOld(int handle);
    void LoadRestDaysOld(int handle);

    // ---- plan file: the settings block of files below program version 1.2 ----
    // Defined in dialogs/settings/old_settings_block.cpp.
    // Reads the block into the property dialog's state over this plan and
    // stores it with the dialog's OK stores, no dialog shown and no message
    // box asked; false, with nothing stored, when the block is short or damaged.
    bool LoadOldDialogSettings(int handle);

    // ---- plan file: annotations of older layouts ----
    // Defined in file/main_block.cpp.
    void ReadAnnotationsOld(int handle);

private:
    // Appends the stored annotations (current or oldest record) to the list.
    void ReadAnnotationList(int handle, bool oldest);

    // ---- plan file: node chains and their links, in every layout ----
    // Defined in file/network_section.cpp.
    // Reads the records of the nodes in place and the chains of works behind
    // them (current or oldest layout), then rebuilds start nodes, end nodes and
    // next segments; false (and the handle damaged) when a link cannot be rebuilt.
    bool ReadNodeChains(int handle, bool oldest, double programVersion);
    bool RelinkLoadedWorks(int handle);
    // Refuses a network with a loop as damage, links the child plans, then the
    // structure check and, when asked, the time calculation.
    bool FinishLoading(int handle, bool calculate);
    // Points the child plans of this plan's works at this plan and their works
    // at their parent work.
    void LinkChildPlans();

    // ---- Gantt rows: the rebuild and the data items of the cells ----
    // Defined in gantt/gantt_rows.cpp.
public:
    // Rebuilds the Gantt chart's rows from the works in order within the display range.
    void RebuildGanttRows();
    // Appends the first Gantt state's columns, then the use and the daily-use
    // item of every resource of the plan's list not yet in the list.
    void GetShowDataChoices(std::vector<TGanttShowData>& list) const;
    // Appends the resource items of kind -2 or -3 the list lacks; other kinds nothing.
    void AddResourceShowData(std::vector<TGanttShowData>& list, std::int32_t kind) const;

    // ---- Gantt rows and header in a refresh ----
    // Defined in netview/placement.cpp.
    // The Gantt rows (outside the Gantt chart only marked stale), and in the
    // Gantt chart (kind 0) its header cells: part of every refresh.
    void RebuildGanttRowsAndHeader(int kind);

    // ---- network geometry: time axis, rows, origin, drawing sizes ----
    // Defined in netview/plan_geometry.cpp.
    TDrawMetrics GetDrawMetrics() const { return metrics; }
    // The axis of the network views as it stands now (see netview/time_axis.h);
    // a caller converting many times holds on to it for the whole pass.
    std::shared_ptr<const TNetTimeAxis> GetTimeAxis() const;
    // The displacement records in list order, their times in calendar days.
    std::vector<Tdisplace> GetCalendarDisplacements() const;
    // Time (calendar days) to x from the origin x o; view kind 0 asks the Gantt chart.
    double TimeToX(double o, double t) const;
    double TimeToXInDisplace(double o, double t) const;
    double TimeToXAfter(double o, double t) const;
    double TimeToXWithOffset(double o, double extra, double t) const;
    double TimeToViewX(double t) const;
    double TimeToViewXAfter(double t) const;
    double WorkdayToViewX(double workingDays) const;
    // The time at a point's x; xOffset tells how far into a displacement's
    // inserted space the point lies.
    double XToTime(const TPosition2D& p, double& xOffset) const;
    // x of the node's working-day time from the chart's left edge plus its x
    // offset; unlike the drawn x, the time is not shifted over rest days.
    double GetNodeX(const Tvertex* node) const;
    double RowToY(double row) const;
    double YToRow(double y) const;
    bool IsNearRowLine(double y, double tolerance) const;
    double GetWorkLineY(double top, const Tedge* work) const;
    double FindFreeRow(double x1, double x2, int mode, const Tedge* ignore);
    double FindFreeRowAtY(double x1, double x2, double y, int mode, const Tedge* ignore);
    Tvertex* NodeAtPoint(const TPosition2D& p) const;
    bool IsMilestoneOnlyNode(const Tvertex* node) const;
    TDateTime TimeAtPoint(const TPosition2D& p) const;
    TPosition2D GetViewOrigin(int kind) const;
    TPosition2D GetOrigin() const { return GetViewOrigin(GetViewKind()); }
    double GetChartLeft() const;
    double GetChartTop() const;
    double GetRulerHeight() const;
    double GetResourceBandsHeight() const;
    double GetRowsHeight() const;
    double GetContentHeight(int outputKind) const;
    double GetTotalHeight(double contentHeight) const;
    double GetBottomY(double contentHeight) const { return GetOrigin().y + GetTotalHeight(contentHeight); }
    double GetDrawingWidth() const;
    double GetImageWidth(const TPertDrawMode& mode) const;
    double GetImageHeight(const TPertDrawMode& mode) const;
    double GetSideLegendWidth(const TPertDrawMode& mode) const;
    double GetGridTopMargin() const;
    double GetGridBottomMargin() const;
    TDateTime OffsetToDate(double calendarOffset) const;
    double DateToDayOffset(TDateTime date) const;
    double SecondsToDayOffset(std::int32_t seconds) const;
    double GetTimeAxisEndX() const;
    double GetProjectEndForDisplay() const { return GetProjectEnd(calendarDays); }

    // ---- time axis and scale intervals ----
    // Defined in netview/time_axis_ops.cpp.
    // Time axis and scale intervals.
    void UpdateTimeAxis();
    void BuildRestDayBoxes(const TPosition2D& origin, std::vector<_box2d>& boxes) const;
    double StartToCalendarDays(double offset) const;
    double EndToCalendarDays(double offset) const;
    TColor GetFrameLineColor(const TPertDrawMode& mode) const;
    double GetSpanWidth(double t, double d) const;
    Tlistdurinterval_x GetScaleIntervals() const;
    void SetScaleIntervals(const Tlistdurinterval_x& scale);
    bool IsSpanVisible(double t1, double t2) const;
    // The notes column and the network origin.
    double GetGroupColumnWidth() const { return networkView ? groups.columnWidth : 0.0; }
    double GetGroupColumnWidthSetting() const { return groups.columnWidth; }
    void SetGroupColumnWidth(double width) { groups.columnWidth = width; }
    void SetGroupColumnPosition(const TPosition2D& p) { groups.position = p; }
    void SetOrigin(double x, double y) { groups.position = TPosition2D(x, y); }
    // Row height as a divisor: a height of 0 or less read from a file counts as 1.
    double GetRowHeightDivisor() const { return metrics.rowHeight > 0 ? metrics.rowHeight : 1.0; }

    // ---- row queries and row shifts ----
    // Defined in plan/plan_rows.cpp.
    // Row queries and row shifts.
    Tedge* FindWorkInRow(double a, double b, int row, int mode, const Tedge* excluded) const;
    Tedge* FindOverlappingWork(double a, double b, int row, int mode, const Tedge* excluded) const;
    Tedge* FindWorkInNodeRangeOnRow(int row, const Tedge* work) const;
    std::vector<Tvertex*> GetNodesAtPoints(double x1, double x2, int row) const;
    Tvertex* FindNodeInTimeRange(double a, double b, int row) const;
    Tvertex* FindLaterNodeInWork(const Tedge* work, int row) const;
    // For each row from lo to hi (index row - lo): whether FindWorkInRow (a, b,
    // row, mode, work) finds a work or FindLaterNodeInWork (work, row) a node,
    // found in one pass over the plan.
    std::vector<bool> GetRowsTakenForWork(double a, double b, int lo, int hi, int mode, const Tedge* work) const;
    bool IsRowOccupied(int row, const Tedge* work) const;
    Tedge* FindLatestIncomingWork(const Tvertex* node) const;
    std::int32_t GetRowBelowY(const TPosition2D& p) const;
    std::int32_t GetNearestRowAtY(const TPosition2D& p) const;
    void ShiftRows(int row, int delta);
    void ShiftRowsUp(int firstRow, int n, const Tedge* excepted);
    void ShiftAllRowsUp(int row, int n) { ShiftRowsUp(row, n, nullptr); }
    void ShiftSuccessorRows(Tvertex* node, int row, int n, std::vector<Tvertex*>& visited);
    double GetWorkRowY(const Tedge* work) const;
    // Row extents: the largest row of nodes and works (at least 0), and over a
    // list of works, which must not be empty. Every paint asks for the largest
    // row several times: it is kept until the layout stamp moves (a row
    // written, a node or work made, destroyed or relinked). FindMaxRow walks
    // the plan for it.
    int GetMaxRow() const;
    int FindMaxRow() const;
    static int GetMaxRowOfWorks(std::vector<Tedge*> works);
    static int GetMinRowOfWorks(std::vector<Tedge*> works);
    bool IsRowPointTaken(int x, int row, const Tedge* ignore) const;

    // ---- the spacing pass of the time-scaled view ----
    // Defined in netview/row_rules.cpp.
    // The spacing pass of the time-scaled view and its spreading loop.
    void ArrangeRows();
    // Spreads the nodes of the list (in number order) on the table of node
    // times where their order allows it, else pair by pair; the same result.
    void SpreadNodes(std::vector<Tvertex*> list);
    void SpreadNodesPairByPair(const std::vector<Tvertex*>& list);
    // The nodes of the topological order, stably sorted by number.
    std::vector<Tvertex*> GetNodesByNumber() const;
    bool UpdateNodeRowsOfWork(Tedge* work);
    // The same for each work of the list, in its order.
    void UpdateNodeRowsOfWorks(const std::vector<Tedge*>& works);

    // ---- refresh: node rows, layout of the current view, time axis ----
    // Defined in netview/placement.cpp.
    // Refresh: node rows, layout of the current view, time axis.
    void UpdateNodeRows();
    void PlaceWorks(double scale);
    void Refresh(const TPertDrawMode& mode);
    void RefreshKeepingRows();
    void ArrangeAndPlaceWorks();
    void CompactOrderNumbers();
    // The legend samples of the chart frame's explanation panel.
    void SetLegendShowsDummy(bool on);
    void SetLegendShowsAuxiliary(bool on);
    void SetLegendShowsSuspended(bool on);

    // ---- the logical layout ----
    // Defined in netview/logical_layout.cpp.
    // Empties the rest intervals; the rest-day boxes stay.
    void ClearRestDays();
    // The logical layout's spacing core and its parts.
    void SpreadLogicalNodes();
    std::vector<TNodebacknode> BuildBackNodes(const std::vector<Tvertex*>& order) const;
    Tvertex* FindBackNode(const std::vector<Tvertex*>& order, const Tvertex* node) const;
    void GetNodeRowSpans(const Tvertex* node, int& inLargest, int& inSmallest, int& outLargest, int& outSmallest) const;
    void SeparateFromBackNode(const std::vector<Tvertex*>& order, Tvertex* node);

    // ---- colours by output kind, printing settings, titles and annotations ----
    // Defined in netview/plan_services.cpp.
    // Colours by output kind, and the settings of printing.
    std::int32_t GetGridMargin() const;
    TColor GetNodeNumberColor(const TPertDrawMode& mode) const;
    TColor GetCriticalWorkColor(const TPertDrawMode& mode) const;
    TColor GetWorkLineColor(const TPertDrawMode& mode) const;
    TColor GetBackgroundColor(std::int32_t outputKind) const;
    TColor GetPrintTextColor(const TPertDrawMode& mode) const;
    void GetDrawingSizeMM(double& width, double& height, int outputKind) const;
    void SetPrintSettings(double left, double top, double right, double bottom);
    void GetPageMargins(double& left, double& top, double& right, double& bottom) const;
    void GetPrintLayout(TPosition2D& point, double& y) const;
    void IncreasePrintZoom(std::int32_t step);
    void DecreasePrintZoom(std::int32_t step);
    double GetDaysBetweenPoints(const TPosition2D& p1, const TPosition2D& p2) const;
    bool IsDisplayRangeEmpty() const { return displayRangeStart >= displayRangeEnd; }
    std::int32_t GetDisplayRangeStart() const { return displayRangeStart; }
    std::int32_t GetDisplayRangeEnd() const { return displayRangeEnd; }
    std::vector<Tedge*> GetSuccessorWorks(const Tedge* work) const;
    std::string GetTitle() const { return title; }
    void SetTitle(const std::string& text) { title = text; }
    std::string GetGanttTitle() const;
    void SetGanttTitle(const std::string& text);
    // The Gantt chart's frame takes the print or the screen colour set.
    void ApplyGanttGridPrintColors();
    void ApplyGanttGridScreenColors();
    // Appends the annotation to the list of the current view; the list owns it.
    void AddAnnotation(std::unique_ptr<TBiaoZhu> annotation);

    // ---- pages of a printed drawing ----
    // Defined in netview/plan_output.cpp.
    // Pages across and down for a drawing in millimetres; none when the
    // printable width or height is 0 or less.
    static void GetPageCounts(double drawingWidth, double drawingHeight, double printableWidth, double printableHeight,
                              std::int32_t& across, std::int32_t& down);

    // ---- the project's finish and spans through the calendar ----
    // Defined in plan/plan_utilities.cpp.
    // Plan utilities: the project's finish and spans through the calendar.
    TDateTime GetProjectFinishDate() const;
    std::int32_t GetProjectFinishSeconds() const;
    TDateTime GetSpanFinishDate(TDateTime date, double workingDays) const;
    double GetDaysBetween(TDateTime a, TDateTime b) const;

    // ---- selection of works ----
    // Defined in plan/selection.cpp.
    bool GetSelectedTimeSpan(double& start, double& finish) const;
    double GetTopSelectedRowY() const;
    void SelectOnlyWork(Tedge* work);
    void AddToSelection(Tedge* work);
    bool IsSelected(const Tedge* work) const;
    void ClearSelection();
    void DeselectWorks(const std::vector<Tedge*>& works);
    void SelectWorksInRect(const TPosition2D& a, const TPosition2D& b);
    void SetMouseDownPoint(std::int32_t x, std::int32_t y);
    void SetMousePoint(std::int32_t x, std::int32_t y);

private:
    mutable std::shared_ptr<const TNetTimeAxis> timeAxis_;

    // ---- selected works in the Gantt chart ----
    // Defined in gantt/gantt_selection.cpp.
public:
    // The network views keep `selection`; the Gantt chart keeps selected rows.
    std::vector<Tedge*> GetSelectedWorks() const;

    // ---- the spacing pass on a table of node times ----
    // Defined in netview/row_rules.cpp.
private:
    // The full spacing pass on a table of node times; false (nothing changed)
    // when the nodes' numbers or times do not allow it.
    bool SpreadNodesByTimeTable(const std::vector<Tvertex*>& list);
    // The same pass for a list whose number order is not the order of times;
    // false (nothing changed) when the times or records do not allow it.
    bool SpreadNodesAcrossTimeOrder(const std::vector<Tvertex*>& list);

    // ---- shown-resource list ----
    // Defined in resources/shown_resources.cpp.
public:
    // A copy of the numbers of the resources drawn as bands, in band order.
    std::vector<std::string> GetShownResources() const { return shownResources; }
    void SetShownResources(std::vector<std::string> numbers) { shownResources = std::move(numbers); }
    // Every distinct number that heads a day of the custom-resource table, in
    // the order of its first day; uses further along a day's chain are not looked at.
    std::vector<std::string> GetCustomResourceNumbers() const;

private:
    // The lists of settings that copying and comparing walk name this field.
    friend struct TPlanSettingLists;
    // Matched to resource uses by byte-wise equality; duplicates are allowed.
    std::vector<std::string> shownResources;

    // ---- plan services for views: frame line colour ----
    // Defined in netview/plan_view_services.cpp.
public:
    // A line from the point (plan units, turned into device units) to the right
    // edge of the drawing short of the side legend, in the canvas's pen.
    void DrawLineToRightEdge(const TPosition2D& point, const TPertDrawMode& mode) const;
    // Every work's label takes the plan's time-data show flags.
    void ApplyTimeDataShowMode();
    // The first annotation under the point, the Gantt chart's in view kind 0.
    TBiaoZhu* FindAnnotationAt(const TPosition2D& point) const;
    // Deletes the annotation under the point after the user agrees.
    bool DeleteAnnotationAt(const TPosition2D& point);
    // Erases and destroys the annotation when the plan's list holds it.
    bool RemoveAnnotation(const TBiaoZhu* annotation);

    // ---- the row lines' colour ----
    // Defined in netview/work_time_label.cpp.
    // The line colour of the view's chart frame for the output kind.
    TColor GetRowLineColor(const TPertDrawMode& mode) const;

    // ---- painting of the plan ----
    // Defined in netview/plan_paint.cpp.
    // The one entry through which the plan is painted, for every output kind;
    // the view kind picks the painter. Takes a copy of the draw mode.
    void Draw(TPertDrawMode mode);
    // Readies the order and the schedule before an export or a print; false
    // (after saying so) when the plan cannot be scheduled, and the caller stops.
    bool PrepareOutput();

    // ---- hit tests, cursors and the notes column's cells ----
    // Defined in netview/hit_tests.cpp.
    // What lies under a point of the network views: "" nothing (and everything
    // in the Gantt chart), "node", "f", "m", "b" the front, middle and back of a
    // work's line, "n" a work without a grabbable part, "fenzu" a notes cell,
    // "fenzuline" a notes divider line.
    std::string HitKindAt(const TPosition2D& p) const;
    // The kind under the point, after showing its cursor ("n" keeps the cursor).
    std::string UpdateCursor(const TPosition2D& p) const;
    // The first work whose line lies within 6 units of the point (the Gantt
    // row's work in the Gantt chart); null when none.
    Tedge* WorkAtPoint(const TPosition2D& p) const;
    // The first work whose time-parameter label holds the point; null outside
    // the network views.
    Tedge* WorkTimeDataAt(const TPosition2D& p, const TPertDrawMode& mode) const;
    // The plan owning the row under the point: a child plan's rows in the Gantt
    // chart, this plan everywhere else.
    Tpertgra* PlanAtPoint(const TPosition2D& p);
    // The notes column under a point: only in the network views with the chart
    // frame shown; the divider line without a view condition.
    bool HitGroupColumn(const TPosition2D& p) const;
    int GroupCellAt(const TPosition2D& p) const;
    int GroupLineAt(const TPosition2D& p) const;
    void AddGroupCell(const Tfenzu& cell) { groups.AddCell(cell); }
    Tfenzu* InsertGroupCell(int index, const Tfenzu& cell) { return groups.InsertCell(index, cell); }
    Tfenzu& GetGroupCell(int index) { return groups.GetItem(index); }
    void SetGroupCell(int index, const Tfenzu& cell) { groups.SetItem(index, cell); }

private:
    // The nodes and work lines of the last layout, sorted for the hit tests;
    // rebuilt when the layout count moved (netview/hit_index.h).
    const TPlanHitIndex& GetHitIndex() const;
    mutable std::shared_ptr<const TPlanHitIndex> hitIndex_;

    // ---- painting of the plan: painters and colours ----
    // Defined in netview/plan_paint.cpp.
public:
    // The painters of the Gantt chart and of the network views (kinds 1 to 3).
    void DrawGanttMode(TPertDrawMode& mode);
    void DrawNetwork(TPertDrawMode& mode);
    // Every annotation of the network views at its top-left point, in list order.
    void DrawAnnotations(TPertDrawMode& mode);
    // The title lines centred above the chart, with optional frame and underline.
    void DrawTitle(const TPosition2D& origin, TPertDrawMode& mode);
    TColor GetTitleColor(int outputKind) const;
    static bool IsPrintKind(int outputKind);
    // True when the plan keeps no screen colours of its own: the screen shows the print set.
    bool ScreenUsesPrintColors() const;
    // The selection feedback of the current view, drawn by exclusive-or.
    void DrawSelection(TPertDrawMode& mode);

private:
    // The active metrics take the print set for print kinds, else the screen set.
    void ApplyColorSetFor(int outputKind);

    // ---- works and nodes painted in one pass ----
    // Defined in netview/network_paint_pass.cpp.
public:
    // Every work, then every node; critical works (but auxiliary ones) on top.
    // Works and nodes wholly outside the canvas's visible part are skipped.
    void DrawWorksAndNodes(TPertDrawMode& mode);

    // ---- picture export and printing ----
    // Defined in netview/plan_output.cpp.
    // A new picture of trunc(width) by trunc(height) pixels with the current
    // view drawn on it in the print colours at scale 1. Pictures are 32-bit
    // whatever bitsPerPixel names (fewer bits would quantise the print
    // colours) and start white, as paper is.
    std::unique_ptr<TBitmap> RenderToBitmap(int bitsPerPixel, double width, double height);
    // That picture as a colour JPEG image at quality 100.
    std::unique_ptr<TJPEGImage> ExportJpeg(double width, double height);
    // The current view recorded as an EMF (enhanced) or WMF picture of the size.
    std::unique_ptr<TMetafile> ExportMetafile(double width, double height, bool enhanced);
    // Prints the current view over as many pages as it needs, row by row. False
    // when printing stopped: the plan could not be prepared, the printer
    // refused the paper setup, the print dialog was cancelled, the page holds
    // no printable room, or the job failed (the job is aborted and the user told).
    // The screen colours are active again afterwards.
    bool Print(const TZkPrinter& printer);
    // The page margins and the room between them, in millimetres.
    void GetPrintableArea(const TZkPrinter& printer, double& left, double& top, double& width, double& height) const;
    // Pages across and down for a drawing of the size (mm) on the printer's page.
    void GetPageCounts(const TZkPrinter& printer, double drawingWidth, double drawingHeight, std::int32_t& across,
                       std::int32_t& down) const;

    // ---- resource bands: every band's profile from one walk ----
    // Defined in resources/band_profiles.cpp.
    // A band's profile before any use is added: one piece of amount 0 from the
    // project start to its finish, with the record (its amount made 0) and the
    // drawing kind of the plan's resource list.
    std::list<std::unique_ptr<TRecSource_dt>> SeedUsageProfile(const TRecSource& record) const;
    // For each number, the seeded profile of the works' uses (record from
    // GetWorkResourceRecord, uses as AddWorkResourceUses adds them), from one
    // walk of the works, child plans included.
    void BuildWorkResourceProfiles(const std::vector<std::string>& numbers,
                                   std::vector<std::list<std::unique_ptr<TRecSource_dt>>>& profiles) const;
    // For each number, the seeded profile of its custom uses on the days of the project.
    void BuildCustomResourceProfiles(const std::vector<std::string>& numbers,
                                     std::vector<std::list<std::unique_ptr<TRecSource_dt>>>& profiles) const;

    // ---- network checks, and the structural edits their repairs use ----
    // Defined in plan/network_checks.cpp.
    // The drawn nodes without incoming works (or reached by one milestone),
    // and the drawn nodes without leaving works (or left by one milestone),
    // in the order of `nodes`.
    std::vector<Tvertex*> GetStartNodes() const;
    std::vector<Tvertex*> GetEndNodes() const;
    // Merges every start node into the left-most one (every end node into the
    // right-most one), recomputes and renumbers; nothing with fewer than two.
    void MergeStartNodes();
    void MergeEndNodes();
    // The first work, in node and chain order, whose line overlaps another
    // work's line on its row; null when none does.
    Tedge* FindOverlappingWorkLine() const;
    // The dummy works whose dependency is given otherwise, each once, in node
    // and chain order.
    std::vector<Tedge*> FindRedundantDummyWorks() const;

    // ---- deleting works ----
    // Defined in plan/delete_work.cpp.
    // Takes the work out of its segment chain and its start node's chain, then
    // destroys it as DeleteUnlinkedWork does; nothing for null or for a work
    // found in no chain.
    void DeleteWork(Tedge* work);
    // Destroys a work already taken out of its start node's chain: removes the
    // nodes it leaves empty, joins or re-times the nodes it leaves behind and
    // closes its row when nothing else lies there.
    void DeleteUnlinkedWork(std::unique_ptr<Tedge> work);
    // Erases the node from `nodes` and destroys it; nothing when the plan does
    // not hold it.
    void RemoveNode(Tvertex* node);
    // Moves every work of `merged` to `kept` and removes `merged`; null (and
    // nothing changed) for one node twice or a node that is not drawn.
    Tvertex* MergeNodes(Tvertex* merged, Tvertex* kept);
    // MergeNodes, then recomputes and aligns the remaining node; false when refused.
    bool JoinNodes(Tvertex* merged, Tvertex* kept);
    // JoinNodes without spreading the close nodes, for a caller that lays out
    // the whole time-scaled view next.
    bool JoinNodesUnspread(Tvertex* merged, Tvertex* kept);
    // Deletes the work and every later segment reached from it.
    void DeleteWorkWithSegments(Tedge* work);
    // Takes the work out of the node's chain (without its next work) and
    // counts the node's out-degree down; null when the chain does not hold it.
    [[nodiscard]] std::unique_ptr<Tedge> UnlinkWorkFromNode(Tvertex* node, Tedge* work);

    // ---- cutting links and re-attaching work ends ----
    // Defined in plan/work_ends.cpp.
    // Gives the work a start node (an end node) of its own, then recomputes
    // and refreshes; nothing when the node serves this work alone.
    void CutPredecessorLinks(Tedge* work);
    void CutSuccessorLinks(Tedge* work);
    // Re-attaches the start (the end) of the work to the node, recomputes and
    // lays out; false, with nothing changed, for a null node, the node the
    // work already uses, or a node that would close a loop.
    bool MoveWorkStartToNode(Tedge* work, Tvertex* node);
    bool MoveWorkEndToNode(Tedge* work, Tvertex* node);
    // Puts the work into the row, first shifting the rows down by one from
    // there when another work's span overlaps it in that row.
    void PlaceWorkInRow(Tedge* work, std::int32_t row);

    // ---- the recalculating refresh and resource totals ----
    // Defined in plan/recalculate_refresh.cpp.
    // Ends most edits: starts within their float, free milestones removed,
    // node rows aligned, then the refresh of the current view.
    void RecalculateAndRefresh(const TPertDrawMode& mode);
    // RenumberAndRecalculate, then RecalculateAndRefresh, whose own sort and
    // recalculation would find the plan as the first left it.
    void RenumberRecalculateAndRefresh(const TPertDrawMode& mode);
    void AlignNodeRows();
    // Deletes every milestone joined to nothing at either end.
    void RemoveFreeMilestones();
    // Sums over the works of this plan for a resource name.
    double GetResourceTotal(const std::string& name) const;
    double GetResourceAmountInPeriod(const std::string& name, double start, double end) const;

    // ---- drops of a drag in the network views ----
    // Defined in plan/drop_at_points.cpp.
    // The drop of a drag from a to b with the work under the press (or null):
    // joins two nodes, re-attaches a work end, moves works to another row.
    // 1 when the plan changed; a drop that would close a loop says so and
    // changes nothing (0).
    std::int32_t AddWorkAtPoints(Tedge* work, const TPosition2D& a, const TPosition2D& b, const TPertDrawMode& mode);
    bool DropWorkEndOnNode(Tedge* work, const TPosition2D& point);
    bool DropWorkStartOnNode(Tedge* work, const TPosition2D& point);
    // Moves the works to the rows at toY keeping their relative rows; 0 for
    // none, and 0 when they land on their own rows with nothing to make room
    // for (their nodes' rows are still brought in line with them).
    std::int32_t MoveWorksToRowAtY(std::vector<Tedge*> works, std::int32_t fromY, std::int32_t toY);
    // Stably by row, ascending.
    static std::vector<Tedge*> SortWorksByRow(std::vector<Tedge*> list);

    // ---- moving works to other rows ----
    // Defined in plan/move_work_rows.cpp.
    // Moves the work (with the nodes that follow it) to the row a target y
    // picks, when the y lies at least half a row from the work's line: 1 when
    // moved, else 0. The work's own row, when it needs no freeing and holds
    // the nodes that would go along, is no move (0, nothing changes). Only the
    // reference point's y is read.
    std::int32_t MoveNodeToY(Tedge* work, std::int32_t referenceX, std::int32_t referenceY, double y);
    // byRow, when given, answers for the plan's works by row (its rows must
    // be the plan's).
    std::int32_t ChooseRowAtY(const Tedge* work, std::int32_t referenceY, std::int32_t y,
                              const TWorksByRow* byRow = nullptr) const;
    // Moves the work, and those of its nodes that follow it, to the row: frees
    // the row first when needed, closes the row left empty, places all works.
    void MoveNodeToRow(Tedge* work, std::int32_t row);

    // ---- blank rows and divider lines of the notes table ----
    // Defined in plan/move_work_rows.cpp.
    // The row a blank row goes into or comes out of at y (plan units): the row
    // below the line above y; at or above the chart top the first row.
    std::int32_t GetBlankRowAtY(std::int32_t y) const;
    // Moves everything from the row at y on down by one row and refreshes; 1.
    std::int32_t InsertBlankRow(std::int32_t y);
    // Closes the empty row at y, or the one above it when the row at y is not
    // empty, and refreshes: 1; 0 with nothing changed when neither is empty.
    std::int32_t RemoveBlankRow(std::int32_t y);
    // Moves the divider line of the notes table under `from` onto the row line
    // at or below `to`: 1 when moved, 0 when no line lies under `from` or
    // `to` lies below the drawing.
    std::int32_t MoveGroupLine(const TPosition2D& from, const TPosition2D& to);

    // ---- Gantt rows rebuilt on demand ----
    // Defined in netview/placement.cpp.
    // The Gantt rows are a cache of the Gantt view. A refresh in a network or
    // resource view only marks them stale, since most edits there never look
    // at them; GetGantt(), through which every reader reaches them, rebuilds
    // stale rows first, so they are what the refresh would have built. A
    // refresh in the Gantt view rebuilds them at once. Copies start with rows
    // not stale, as empty as copies' rows always are. Tests compare the rows
    // reached after a refresh in another view with an eager rebuild.
    void EnsureGanttRows() const;
    bool AreGanttRowsStale() const { return ganttRowsStale_; }
    // An edit whose refresh follows marks the rows stale instead of building
    // rows that the refresh would build again; a reader before the refresh
    // still finds them current.
    void MarkGanttRowsStale() { ganttRowsStale_ = true; }
    // While on, a refresh in the Gantt chart leaves the rows and header
    // stale as in the other views: for an edit that refreshes twice in a
    // row, whose second refresh builds them again.
    void SetGanttRowsDeferred(bool on) { ganttRowsDeferred_ = on; }

private:
    mutable bool ganttRowsStale_ = false;
    bool ganttRowsDeferred_ = false;

    // ---- incremental recalculation ----
    // Defined in plan/schedule_incremental.cpp.
public:
    // The memory of the last whole-network pass (plan/schedule_memo.h); made
    // empty with the plan, never copied.
    TScheduleMemo& GetScheduleMemo() const;

private:
    mutable std::shared_ptr<TScheduleMemo> scheduleMemo_;
    // The schedule stamp (model/schedule_stamp.h) at which moving a lone
    // source left the plan as the whole pass, node times and numbering leave
    // it, with the project start where it was; 0 when not. Read only by the
    // add that cleared it before giving its new work its data, so that the add
    // need not make them again; never copied.
    std::uint64_t timesSettledAt_ = 0;
    // The schedule stamp at which RenumberAndRecalculate last finished on this
    // plan, with the nodes it numbered and whether the gathered passes ran;
    // 0 when another run could still change something. Never copied.
    std::uint64_t renumberedAt_ = 0;
    std::vector<const Tvertex*> renumberedNodes_;
    bool renumberedFlat_ = false;
    bool RenumberedAsItStands() const;
};
