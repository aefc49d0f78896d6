// A work of the arrow network: an arrow from a start node to an end node.
//
// A work owns its work data, its time-parameter label, its optional child plan
// and the rest of the chain of works that leave its start node (its next work).
// Nodes, the next segment of a split work and the parent work are links.
//
// When a work is read from a file, its links to nodes, next work and next segment
// are not known yet: the record's markers are kept as integers, and the plan's
// reader rebuilds the links from them.
#pragma once

#include "core/draw_mode.h"
#include "core/layout_stamp.h"
#include "model/child_plan.h"
#include "model/schedule_stamp.h"
#include "model/work_time_data.h"
#include "platform/datetime.h"
#include "platform/types.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

// ---- time-parameter label: a work's own line style ----
// The line style of one work, copied from its work data each time it is drawn.
struct TPertWorkStyle {
    std::int32_t lineWidth = 1; // 1 to 9
    TColor lineColor = 0;
    std::string lineStyle;          // GBK: solid or dashed
    double milestoneWidth = -100.0; // -100 when not set
};

class Tvertex;
class Tworkdata;
class TPrjCalendar;
class TNetTimeAxis;
class TCanvas;
struct TPen;
class TRecSource_dt;
class TZkTime;
// Gantt cell texts
class TCellPrefix;
class TGanttCell;
class TGanttShowData;
class TGanttgraStyle;
class Trecsource;
class TRecSource_dt;
// Gantt rows and bars
class Tgantt;
class TGanttBarTops;
class TGanttEdgeRow;
class TGanttgraStyle;
class TGanttRowStyle;
class TGanttTextLayout;
struct TGanttRowBuild;
class TListGanttEdgeRow;
class TPertgraSet;
class TGanttSet;
class TPertHeader;
class TZkFont;
class TNetworkPaintPass;
struct TWorkShapes;

class Tedge {
public:
    Tedge();
    ~Tedge();
    Tedge(const Tedge&) = delete;
    Tedge& operator=(const Tedge&) = delete;
    // Works come by the hundred thousand: they live in a pool of their own.
    static void* operator new(std::size_t size);
    static void operator delete(void* work, std::size_t size) noexcept;

    void Init();

    // Copying. The copy keeps its own nodes, next work, parent, drawn points and
    // row lines; its next-segment link is the source's (the plan's clone re-points it).
    void Assign(const Tedge& source);
    void AssignWithChain(const Tedge& source);
    std::unique_ptr<Tedge> Clone() const;
    std::unique_ptr<Tedge> CloneWithChain() const;
    // Compares this work and the rest of its chain with the other's.
    bool IsEqual(const Tedge* other) const;

    // Links.
    Tvertex* GetStartNode() const { return startNode_; }
    void SetStartNode(Tvertex* n) { startNode_ = n; }
    Tvertex* GetEndNode() const { return endNode_; }
    // The one place a work's end node changes: the old end node's incoming list
    // loses the work, the new one's gains it.
    void SetEndNode(Tvertex* n);
    void SetNodes(Tvertex* start, Tvertex* end)
    {
        SetEndNode(end);
        startNode_ = start;
    }
    // The end node's number, refreshed from the end node when there is one.
    std::int32_t GetEndNodeNumber() const;
    void SetEndNodeNumber(std::int32_t n) { endNodeNumber_ = n; }

    // The rest of the chain, owned by this work.
    Tedge* GetNextWork() const { return nextWork_.get(); }
    // Puts a chain after this work and hands back the one that followed.
    [[nodiscard]] std::unique_ptr<Tedge> SetNextWork(std::unique_ptr<Tedge> next);
    [[nodiscard]] std::unique_ptr<Tedge> ReleaseNextWork()
    {
        layoutstamp::Bump();
        schedulestamp::Bump();
        return std::move(nextWork_);
    }

    Tedge* GetNextSegment() const { return nextSegment_; }
    void SetNextSegment(Tedge* e) { nextSegment_ = e; }
    bool IsLaterSegment() const { return laterSegment_ != 0; }
    void SetIsSegment(std::uint8_t flag) { laterSegment_ = flag; }
    bool GetPerSegmentDisplay() const { return perSegmentDisplay_ != 0; }
    void SetPerSegmentDisplay(bool on) { perSegmentDisplay_ = on ? 1 : 0; }
    Tedge* GetParentWork() const { return parentWork_; }
    void SetParentWork(Tedge* e) { parentWork_ = e; }

    // Child plan, owned.
    Tpertgra* GetSubNetwork() const { return childPlan_.get(); }
    void SetSubNetwork(std::unique_ptr<Tpertgra> plan);
    [[nodiscard]] std::unique_ptr<Tpertgra> ReleaseSubNetwork() { return std::move(childPlan_); }
    std::int32_t GetExpanded() const { return expanded_; }
    void SetExpanded(std::int32_t e) { expanded_ = e; }

    // Markers of a record read from a file (non-zero: the link exists).
    std::int32_t GetStartNodeMarker() const { return startNodeMarker_; }
    std::int32_t GetEndNodeMarker() const { return endNodeMarker_; }
    std::int32_t GetNextWorkMarker() const { return nextWorkMarker_; }
    std::int32_t GetNextSegmentMarker() const { return nextSegmentMarker_; }

    // Geometry of the views.
    const TPoint* GetDrawnPoints() const { return drawn_; }
    void SetDrawnPoint(int i, TPoint p)
    {
        drawn_[i] = p;
        layoutstamp::BumpDrawn();
    }
    TPoint GetLineStartDevice() const { return lineStartDevice_; }
    TPoint GetLineEndDevice() const { return lineEndDevice_; }
    TPosition2D GetLineStart() const { return lineStart_; }
    TPosition2D GetLineEnd() const { return lineEnd_; }
    void SetLineStartX(double value, double scale);
    void SetLineStartY(double value, double scale);
    void SetLineEndX(double value, double scale);
    void SetLineEndY(double value, double scale);
    std::int32_t GetLabelOffsetX() const { return labelOffsetX_; }
    std::int32_t GetLabelOffsetY() const { return labelOffsetY_; }
    void SetLabelOffset(std::int32_t x, std::int32_t y)
    {
        labelOffsetX_ = x;
        labelOffsetY_ = y;
    }
    TWorkTimeData& GetTimeData() { return timeData_; }
    const TWorkTimeData& GetTimeData() const { return timeData_; }

    // A row written moves the layout stamp: what is kept of the plan's rows
    // (its greatest row) is worked out again.
    void SetRow(double row)
    {
        row_ = static_cast<std::int32_t>(row);
        layoutstamp::Bump();
    }
    double GetRow() const { return row_; }
    void ShiftRow(std::int32_t fromRow, std::int32_t delta)
    {
        if (row_ < fromRow) return;
        row_ += delta;
        layoutstamp::Bump();
    }

    // Work data.
    Tworkdata* GetWorkdata() const { return workdata_.get(); }
    void SetWorkdata(const Tworkdata& data);
    std::int32_t GetNamePosition() const;
    std::int32_t GetPlacement() const;
    std::int32_t GetWorkNumber() const;
    void SetWorkNumber(std::int32_t n);
    bool IsCritical() const;
    double GetStart() const;
    void SetStart(double s);
    double GetDuration() const;
    void SetDuration(double d);
    double GetFinish() const;
    std::string GetName() const;
    void SetName(const std::string& name);
    std::string GetType() const;
    std::string GetQuantityUnit() const;

    // Kinds, by the type text of the work data.
    bool IsDummy() const;
    bool IsMilestone() const;
    bool IsAuxiliary() const;
    bool IsSuspended() const;
    bool IsWorkGap() const;
    bool IsOrdinaryWork() const;

    // Time parameters in days.
    double GetEarliestStart() const;
    double GetLatestStart() const;
    double GetEarliestFinish() const;
    double GetLatestFinish() const;
    double GetTotalFloat() const;
    double GetFreeFloat() const;
    double GetSegmentedDuration(bool withSegments) const;
    double GetSegmentedFinish(bool withSegments) const;
    // The last moment of the work in days: a finish at a day boundary becomes
    // the last second of the day before, never earlier than the start.
    double GetFinishPoint(bool withSegments) const;
    std::int32_t CompareStart(const Tedge& other) const;

    // Calendar dates and seconds of the time parameters.
    TDateTime GetEarliestStartDate(const TPrjCalendar& calendar) const;
    TDateTime GetLatestStartDate(const TPrjCalendar& calendar) const;
    TDateTime GetEarliestFinishDate(const TPrjCalendar& calendar) const;
    TDateTime GetLatestFinishDate(const TPrjCalendar& calendar) const;
    TDateTime GetStartDate(const TPrjCalendar& calendar) const;
    TDateTime GetFinishDate(const TPrjCalendar& calendar, bool withSegments) const;
    std::int32_t GetStartSeconds(const TPrjCalendar& calendar, std::int32_t mode) const;
    std::int32_t GetFinishSeconds(const TPrjCalendar& calendar, bool withSegments, std::int32_t mode) const;
    std::int32_t GetClippedStartSeconds(const TPrjCalendar& calendar) const;
    std::int32_t GetClippedFinishSeconds(const TPrjCalendar& calendar) const;
    double GetDurationInRange(const TPrjCalendar& calendar) const;

    // Work record.
    void SaveToFile(int handle);
    void LoadFromFile(int handle);
    void LoadFromFileOld(int handle, double programVersion);
    void SaveSubNetwork(int handle);
    void LoadSubNetwork(int handle);

private:
    // A copy of the source's own fields (not its chain), made without first
    // building a work data of its own.
    struct CopyTag {};
    Tedge(const Tedge& source, CopyTag);
    // Everything Init sets but the work data.
    void InitLinks();
    void AssignOwn(const Tedge& source);
    bool IsEqualOwn(const Tedge& other) const;
    // Links, geometry and flags of the version-2 and oldest records.
    void LoadHeadV2(int handle);
    void LoadLayoutV2(int handle);

    // Widest members first, so that a work carries no padding; the links the
    // schedule passes follow lead, so that they share a cache line.
    Tvertex* endNode_ = nullptr;
    std::unique_ptr<Tedge> nextWork_;
    std::unique_ptr<Tworkdata> workdata_;
    Tvertex* startNode_ = nullptr;
    Tedge* nextSegment_ = nullptr;
    std::unique_ptr<Tpertgra> childPlan_;
    Tedge* parentWork_ = nullptr;
    TPoint drawn_[4];
    TPoint lineStartDevice_;
    TPoint lineEndDevice_;
    TPosition2D lineStart_;
    TPosition2D lineEnd_;
    TWorkTimeData timeData_;
    mutable std::int32_t endNodeNumber_ = 0;
    std::int32_t row_ = 0;
    std::int32_t expanded_ = 1;
    std::int32_t labelOffsetX_ = 0;
    std::int32_t labelOffsetY_ = 0;

    std::int32_t startNodeMarker_ = 0;
    std::int32_t endNodeMarker_ = 0;
    std::int32_t nextWorkMarker_ = 0;
    std::int32_t nextSegmentMarker_ = 0;
    std::uint8_t laterSegment_ = 0;
    std::uint8_t perSegmentDisplay_ = 0;

    // ---- scheduling members: start and duration, kind rules, segments, child plan ----
public:
    void SetStartWithinFloat(double start);
    void ClampStartToFloat();
    bool UpdateEndNodeTime(Tpertgra* plan);
    bool ChangeDuration(double duration, Tpertgra* plan, bool useChildEnd);
    bool SetStartTime(const TZkTime& date, Tpertgra* plan);
    bool SetStartOffset(double start, Tpertgra* plan);
    void ChangeDurationAndStart(double start, double duration, Tpertgra* plan);
    void ChangeDurationAndStartDate(TDateTime start, double duration, Tpertgra* plan);
    bool CheckStartWindow(TZkTime& start, double duration, Tpertgra* plan);
    bool PrecedesWork(const Tedge* other) const;
    bool HasLinks() const;
    bool CanBeMilestone() const;
    bool ApplyWorkdata(const Tworkdata& data, Tpertgra* plan);
    bool SwapWith(Tedge* other, Tpertgra* plan);
    bool UpdateAuxiliaryWork(Tpertgra* plan);
    std::uint8_t GetShowPerSegment() const { return perSegmentDisplay_; }
    void SetShowPerSegment(std::uint8_t flag);
    Tedge* GetPreviousSegment() const;
    Tvertex* GetChainEndNode() const;
    // Cuts the work after offset days into two segments; 1 when split, 0 when not.
    std::int32_t SplitAt(double offset, Tpertgra* plan);
    void UnlinkFromPreviousSegment(Tpertgra* plan);
    void UnlinkNextSegment();
    void RemoveFromSegmentChain(Tpertgra* plan);
    Tpertgra* GetOrCreateSubNetwork(Tpertgra* plan);
    Tedge* AddChildWork(Tpertgra* plan, const Tedge* source);
    Tedge* AddStandaloneChildWork(Tworkdata* data, Tpertgra* plan);
    void LinkParent(Tedge* parent, Tpertgra* plan);
    std::int32_t CanAddChildWork() const;
    void SetSubNetworkCopy(const Tpertgra* plan);
    void DeleteSubNetwork();
    double GetSubNetworkEnd() const;
    void SyncSubNetworkCalendar(const TPrjCalendar& calendar);
    void SortSubNetworkByStart(int flag);
    // Removes a custom information item from the work's data and its child plan.
    void RemoveCustomInfo(std::int32_t index);

    // ---- resources over time, child plan included ----
public:
    // Adds the work's dated use of the resource to the profile, then that of the
    // works of its child plan on a calendar that starts at this work's start.
    void CollectDatedResourceUses(const TPrjCalendar& calendar, std::list<std::unique_ptr<TRecSource_dt>>& profile,
                                  const std::string& number, double factor) const;
    // Amount of the resource (plan id) that the work and its child plan use
    // between the two dates; the child plan is moved to start at this work.
    double GetResourceAmountInRange(std::int32_t id, TDateTime start, TDateTime end, const TPrjCalendar& calendar);

    // ---- Gantt cell texts: the text of each table column and bar-text item ----
public:
    std::string GetGroupName() const;
    // The text of one data item (kind 0..13, -1 custom item, -2/-3 resource)
    // of this work; the parent cell is the same column's cell of the parent
    // work's row, null at the top level.
    std::string GetCellText(int index, int kind, const TGanttCell* parentCell, const TPrjCalendar& calendar) const;
    // The indentation and expand box in front of the name (kind 3); other
    // kinds leave the given default prefix as it is.
    void BuildNameCellPrefix(int kind, TCellPrefix& prefix, const TGanttCell* parentCell) const;
    // The texts of the items joined by ","; empty texts add nothing.
    UnicodeString GetBarListText(const std::vector<TGanttShowData>& items, const TGanttCell* parentCell,
                                 const Tpertgra& plan) const;
    // One bar-text line in chart units; 0 without items.
    double GetBarTextHeight(const std::vector<TGanttShowData>& items, const TPertDrawMode& drawMode) const;

    // ---- resource demand ----
    // The resource uses of the work and of its child plan.
    void CollectResourceUses(std::vector<Trecsource*>& list) const;

    // ---- Gantt rows and bars: the work's cells, child rows and bar style ----
public:
    // Font and text colours of the work's table cells: those of its own bar
    // style when it has one, else the row style's.
    void GetCellTextStyle(const TGanttRowStyle& style, TZkFont& font, TColor& screenColor, TColor& printColor) const;
    // Sets the cell's prefix, text, rectangle and alignment for the item; the
    // item's width.
    double FillGanttCell(TGanttCell& cell, const TPosition2D& position, double rowHeight, const TGanttShowData& item,
                         const TGanttCell* parentCell, const TPrjCalendar& calendar, TGanttTextLayout* layout = nullptr,
                         bool wrap = true) const;
    // The rows of the expanded child plan one level deeper, from the position;
    // the height added. A child plan without nodes is dropped here.
    double AddChildGanttRows(TPertHeader& wrapper, const std::vector<TGanttShowData>& items, Tgantt& gantt,
                             const TPrjCalendar& calendar, int level, TGanttEdgeRow* row, const TPosition2D& position,
                             TListGanttEdgeRow& rows, TGanttRowBuild* build = nullptr);
    // The bar style of the work at the outline level (a reference into the
    // settings, or to the default row style's for a level beyond them).
    const TGanttgraStyle& GetBarStyle(const TPertgraSet& settings, int level) const;
    // Bar geometry, shared by painting and hit tests (chart units). The height
    // of the level-0 bar style.
    double GetBarHeight(const TPertgraSet& settings) const;
    // The x of the bar's start and end in the row: through the plan's calendar,
    // or for a child row through its parent's child-plan calendar. A painting
    // that places many bars hands in the plan's calendar, made once.
    void GetBarXRange(const Tpertgra& plan, const TGanttEdgeRow& row, double chartLeft, double& x1, double& x2,
                      const TPrjCalendar* planCalendar = nullptr) const;
    // The bar's top: centred on the row's middle with one text line above and
    // below, moved a quarter bar height by the segment sign k.
    double GetBarTop(const TPertgraSet& settings, const TGanttEdgeRow& row, int k, const TPertDrawMode& drawMode) const;
    // A painting that places many bars hands in its memo of text-line heights.
    void GetBarRect(const Tpertgra& plan, const TGanttEdgeRow& row, double chartLeft, int k,
                    const TPertDrawMode& drawMode, TPosition2D& topLeft, TPosition2D& bottomRight,
                    const TPrjCalendar* planCalendar = nullptr, TGanttBarTops* tops = nullptr) const;
    // ---- incoming lists of the end nodes ----
private:
    friend class Tvertex;
    // The work's place in its end node's incoming list; -1 without an end node.
    std::int32_t incomingSlot_ = -1;

    // ---- network layout: placement queries, row rules, placement and labels ----
public:
    // Drawn x (last placement) and plan x (computed afresh) of the two nodes.
    double GetStartNodePosX() const;
    double GetEndNodePosX() const;
    double GetStartNodeX(const Tpertgra& plan) const;
    double GetEndNodeX(const Tpertgra& plan) const;
    double GetRowY(const Tpertgra& plan) const;
    bool CoversXOnRow(double x, std::int32_t row, const Tedge* other) const;
    bool IsInXRangeOnRow(double left, double right, std::int32_t row, const Tpertgra& plan) const;
    bool OverlapsPositionRange(double lower, double upper, double row, const Tpertgra& plan, std::int32_t mode) const;
    bool OverlapsTimeXRange(double lower, double upper, double row, const Tpertgra& plan, std::int32_t mode) const;
    bool IsSpanTakenOnRow(std::int32_t row, const Tpertgra& plan) const;
    bool StartsNearXOnRow(double x, std::int32_t row, const Tpertgra& plan) const;
    bool IsEndNodeCrowdedOnRow(std::int32_t row, const std::vector<Tvertex*>& sortedNodes, const Tpertgra& plan) const;
    bool HasNodeAtSpanEnds(std::int32_t row, const Tpertgra& plan) const;
    // "f" front, "m" middle, "b" back third of the line's run, "n" none.
    char HitPart(const TPosition2D& point, const Tpertgra& plan) const;
    char HitPartAt(std::int32_t x, std::int32_t y, const Tpertgra& plan) const;
    // Row rules: whether a node moves with the work to a row, and a node's row
    // re-derived after the work's row changed (1 when it changed).
    // A caller that holds the plan's nodes by number already passes them.
    bool StartNodeFollowsRow(std::int32_t row, const Tpertgra& plan,
                             const std::vector<Tvertex*>* nodesByNumber = nullptr) const;
    bool EndNodeFollowsRow(std::int32_t row, const Tpertgra& plan) const;
    int UpdateStartNodeRow();
    int UpdateEndNodeRow();
    // Placement in the time-scaled and the logical view.
    void LayoutTimeScaled(const Tpertgra& plan, double scale, double top);
    // The same on an axis the caller holds for a whole pass, from the chart's left edge.
    void LayoutTimeScaled(const Tpertgra& plan, const TNetTimeAxis& axis, double left, double scale, double top);
    void LayoutLogical(const Tpertgra& plan, double scale);
    // The same from its nodes' places and rows as the caller holds them, on
    // rows of the height from the chart's top.
    void LayoutLogical(const TPosition2D& start, std::int32_t startRow, const TPosition2D& end, std::int32_t endRow,
                       double rowHeight, double top, double scale);
    TPoint GetLineMidPoint() const;
    // ---- own Gantt bar style ----
    // Sets the work data's own-bar-style flag and a copy of the style (the work must have data).
    void SetOwnGanttStyle(bool flag, const TGanttgraStyle& style);
    // Group number and name, and of the child plan's works with the flag.
    void SetGroup(std::int32_t number, const std::string& name, bool withChildPlan);
    // Groups by the text of a custom information item: the position of the
    // first value equal to it, both trimmed, plus one, with an empty name;
    // nothing without one.
    void SetGroupByCustomInfo(std::int32_t index, const std::vector<UnicodeString>& values, bool withChildPlan);
    void MoveTimeDataLabel(std::int32_t dx, std::int32_t dy);
    // Line width in width units, the name font, and the labels of the line.
    double GetLineWidth(const Tpertgra& plan) const;
    void SelectNameFont(TCanvas& canvas, const Tpertgra& plan) const;
    // The label band in plan units for a name position.
    void GetLabelExtent(const Tpertgra& plan, int namePosition, bool joinSegments, double& x1, double& x2) const;
    // With a paint pass, a label that cannot show is measured but not drawn.
    double DrawLabelText(const TPertDrawMode& mode, const Tpertgra& plan, bool joinSegments, double bottomY,
                         const std::string& text, int placement, const TNetworkPaintPass* pass = nullptr) const;
    void DrawDuration(const TPertDrawMode& mode, const Tpertgra& plan, const TNetworkPaintPass* pass = nullptr) const;
    // The name above the line; returns the height of its block.
    double DrawName(const TPertDrawMode& mode, const Tpertgra& plan, const TNetworkPaintPass* pass = nullptr) const;
    void DrawDragRect(const Tpertgra& plan, double dy, const TPertDrawMode& mode) const;

    // ---- time-parameter label ----
    void GetWorkStyle(TPertWorkStyle& style) const;
    // The name, then (when the plan shows time parameters) the label of the six
    // time parameters on top of it; returns the height of the name block.
    double DrawNameAndTimeData(const TPertDrawMode& mode, const Tpertgra& plan,
                               const TNetworkPaintPass* pass = nullptr);
    // Places the label at device (x, y) times the x scale with the band width,
    // in the output canvas's font, with its captions from the plan's calendar.
    void LayoutTimeDataLabel(TWorkTimeData& label, const TPertDrawMode& mode, const Tpertgra& plan, double width,
                             std::int32_t x, std::int32_t y) const;
    void DrawTimeDataLabel(const TPertDrawMode& mode, const Tpertgra& plan);
    // A line from the label to the middle of the work line, once the label was
    // moved more than 10 units away.
    void DrawTimeDataConnector(const TPertDrawMode& mode, const Tpertgra& plan) const;
    // 1 inside the label, -1 outside or when the plan shows no time parameters.
    int TimeDataLabelHitTest(double x, double y, const Tpertgra& plan, const TPertDrawMode& mode) const;
    void SetTimeDataShowFlags(const TTimeDataShowMode& flags);

    // ---- Gantt bar painting: bar, progress bar, rest-day gaps, bar texts, focus frame ----
    // The bar style and the bar's top from the Gantt settings alone, which is
    // all the geometry reads of the display settings: nothing is copied.
    const TGanttgraStyle& GetBarStyle(const TGanttSet& settings, int level) const;
    double GetBarTop(const TGanttSet& settings, const TGanttEdgeRow& row, int k, const TPertDrawMode& drawMode,
                     TGanttBarTops* tops = nullptr) const;
    // The bar of this work or segment in the row, moved by the segment sign k,
    // with its progress bar and its rest-day gaps.
    void DrawGanttBar(const Tpertgra& plan, const TGanttEdgeRow& row, int k, double chartLeft,
                      const TPertDrawMode& mode) const;
    // Pen and brush of the bar style in the colours of the output kind.
    void SetBarPenAndBrush(const Tpertgra& plan, const TGanttgraStyle& style, const TPertDrawMode& mode) const;
    // The shapes, on device points: a rounded bar (square-ended for segments),
    // the bracket of an expanded child plan, the diamond of a milestone.
    void DrawBarBody(const TPoint& topLeft, const TPoint& bottomRight, const TPertDrawMode& mode) const;
    void DrawSummaryBar(const TPoint& topLeft, const TPoint& bottomRight, const TPertDrawMode& mode) const;
    void DrawMilestoneDiamond(const TPoint& topLeft, const TPoint& bottomRight, const TPertDrawMode& mode) const;
    // The x of the progress point in the row.
    double GetProgressX(const Tpertgra& plan, const TGanttEdgeRow& row, double chartLeft) const;
    // From the bar's top-left a to (progress x, bar bottom) b, chart units.
    void DrawProgressBar(const TPertgraSet& settings, const TPosition2D& a, const TPosition2D& b,
                         const TPertDrawMode& mode) const;
    // The rest periods lying strictly inside a to b cut out of the bar, dotted.
    void DrawRestDayGaps(const TPertgraSet& settings, const TPosition2D& a, const TPosition2D& b, const Tpertgra& plan,
                         const TPertDrawMode& mode) const;
    // The five texts around the box a to b: right, above, below, left, inside.
    void DrawBarTexts(const TGanttEdgeRow& row, const TPosition2D& a, const TPosition2D& b, const Tpertgra& plan,
                      const TPertgraSet& settings, const TPertDrawMode& mode) const;
    void DrawBarTextRight(const TGanttEdgeRow& row, const TPosition2D& a, const TPosition2D& b, const Tpertgra& plan,
                          const TPertgraSet& settings, const TPertDrawMode& mode) const;
    void DrawBarTextAbove(const TGanttEdgeRow& row, const TPosition2D& a, const TPosition2D& b, const Tpertgra& plan,
                          const TPertgraSet& settings, const TPertDrawMode& mode) const;
    void DrawBarTextBelow(const TGanttEdgeRow& row, const TPosition2D& a, const TPosition2D& b, const Tpertgra& plan,
                          const TPertgraSet& settings, const TPertDrawMode& mode) const;
    void DrawBarTextLeft(const TGanttEdgeRow& row, const TPosition2D& a, const TPosition2D& b, const Tpertgra& plan,
                         const TPertgraSet& settings, const TPertDrawMode& mode) const;
    void DrawBarTextInside(const TGanttEdgeRow& row, const TPosition2D& a, const TPosition2D& b, const Tpertgra& plan,
                           const TPertgraSet& settings, const TPertDrawMode& mode) const;
    // The XOR dotted frame over the bar's span and the row's height; drawing
    // it again removes it.
    void DrawBarSelection(const Tpertgra& plan, const TGanttEdgeRow& row, int k, double chartLeft,
                          const TPertDrawMode& mode) const;

    // ---- network drawing: one work in the time-scaled and the logical view ----
    // Everything that belongs to the work, in its drawing order; the pass may hand
    // over what it prepared once for all works (null: each member finds it itself).
    void Draw(const Tpertgra& plan, const TPertDrawMode& mode, const TNetworkPaintPass* pass = nullptr);
    // The waves and the arrow head Draw would draw; false for a milestone,
    // which draws neither.
    bool GetShapes(const TPertDrawMode& mode, const Tpertgra& plan, TWorkShapes& shapes) const;
    // The canvas pen of the work's lines: by kind and criticality, then its own line.
    void SetWorkPen(const TPertDrawMode& mode, const Tpertgra& plan, const TPertWorkStyle& style) const;
    TPen GetWorkPen(const TPertDrawMode& mode, const Tpertgra& plan, const TPertWorkStyle& style) const;
    void ApplyCustomLine(TPen& pen, const TPertDrawMode& mode, const TPertWorkStyle& style) const;
    // Wavy lines of a delay at the start and of free float at the end; the
    // pass, when given, may leave out a wave it knows is painted over or out of sight.
    void DrawFloatLines(const TPertDrawMode& mode, const Tpertgra& plan, const TNetworkPaintPass* pass = nullptr) const;
    // The ends of those waves in device units, the k-th from ends[2k] to
    // ends[2k + 1]; their number.
    int GetFloatWaves(const TPertDrawMode& mode, const Tpertgra& plan, TPoint ends[4]) const;
    // The stretch of the row line drawn solid, in plan units.
    void GetSolidExtent(double& x1, double& x2, const Tpertgra& plan) const;
    void DrawHorizontalLine(const TPertDrawMode& mode, const Tpertgra& plan, const TPertWorkStyle& style) const;
    // The vertical pieces between the nodes and the work's row, bridged over crossings.
    void DrawConnectors(const TPertDrawMode& mode, const Tpertgra& plan, const TPertWorkStyle& style,
                        const TNetworkPaintPass* pass = nullptr) const;
    void DrawStartConnector(const TPertDrawMode& mode, const Tpertgra& plan, const TPertWorkStyle& style,
                            const TNetworkPaintPass* pass = nullptr) const;
    void DrawEndConnector(const TPertDrawMode& mode, const Tpertgra& plan, const TPertWorkStyle& style,
                          const TNetworkPaintPass* pass = nullptr) const;
    void DrawCriticalDoubleLine(const Tpertgra& plan, const TPertDrawMode& mode,
                                const TNetworkPaintPass* pass = nullptr) const;
    void DrawArrow(const TPertDrawMode& mode, const Tpertgra& plan, const TNetworkPaintPass* pass = nullptr) const;
    // The arrow head's corners in device units (tip first) and the work's pen
    // it is measured by, drawn solid; false when the work has no arrow head.
    bool GetArrowHead(const TPertDrawMode& mode, const Tpertgra& plan, TPen& pen, TPoint head[3]) const;
    // Stretches over rest days erased and drawn again thin and dotted.
    void DrawRestDayGaps(const Tpertgra& plan, const TPertWorkStyle& style, const TPertDrawMode& mode,
                         const TNetworkPaintPass* pass = nullptr) const;
    // A milestone's framed name; the box moves one bend point onto it.
    void GetMilestoneBox(TRect& box, std::vector<std::string>& lines, const TPertDrawMode& mode, const Tpertgra& plan);
    void DrawMilestone(const TPertDrawMode& mode, const Tpertgra& plan, const TNetworkPaintPass* pass = nullptr);
    // Pens of a link line between two bars of the Gantt chart.
    void SetLinkPen(const Tpertgra& plan, const TPertDrawMode& mode) const;
    void SetCriticalLinkPen(const Tpertgra& plan, const TPertDrawMode& mode) const;

private:
    void DrawConnector(const TPertDrawMode& mode, const Tpertgra& plan, const TPertWorkStyle& style,
                       const TNetworkPaintPass* pass, bool atStart) const;
};

// Appends the present, ordinary works of the range to the output, in order.
void CopyOrdinaryWorks(const std::vector<Tedge*>& works, std::vector<Tedge*>& out);
