// A node of the arrow network: an event where works end and the next works start.
//
// The node owns the chain of works that leave it (first leaving work, then each
// work's next work); deleting the node deletes that chain. The incoming list only
// links the works that end here; the plan's schedule pass refills it.
#pragma once

#include "core/draw_mode.h"
#include "core/layout_stamp.h"
#include "core/record_io.h"
#include "model/schedule_stamp.h"

#include <cstdint>
#include <memory>
#include <vector>

class Tedge;
class TNetworkPaintPass;
class Tpertgra;
class TPrjCalendar;
class Tlistdurinterval_x;

class Tvertex {
public:
    Tvertex();
    ~Tvertex();
    Tvertex(const Tvertex&) = delete;
    Tvertex& operator=(const Tvertex&) = delete;
    // Nodes come by the ten thousand: they live in a pool of their own.
    static void* operator new(std::size_t size);
    static void operator delete(void* node, std::size_t size) noexcept;

    void Clear();
    // Copies number, time, row, offsets, degrees and flags; neither the event
    // times, the position, the incoming list nor the works.
    void Assign(const Tvertex& other);
    std::unique_ptr<Tvertex> Clone() const;
    bool IsEqual(const Tvertex& other) const;

    // Identity and numbering.
    std::int32_t GetNumber() const { return number_; }
    // A number changed moves the layout stamp: the plan keeps its
    // highest-numbered node until then.
    void SetNumber(std::int32_t n)
    {
        if (n == number_) return;
        number_ = n;
        layoutstamp::Bump();
    }
    std::int32_t GetDisplayNumber() const { return displayNumber_; }
    void SetDisplayNumber(std::int32_t n) { displayNumber_ = n; }

    // Times are kept in single precision; every read widens them. A time beyond
    // the float range (durations are doubles) stops at the largest float.
    double GetTime() const { return time_; }
    void SetTimeValue(double t)
    {
        time_ = NarrowToFloat(t);
        schedulestamp::BumpTime();
    }
    double GetEarliestTime() const { return earliest_; }
    void SetEarliestTime(double t) { earliest_ = NarrowToFloat(t); }
    double GetLatestTime() const { return latest_; }
    void SetLatestTime(double t) { latest_ = NarrowToFloat(t); }
    double GetCalendarTime(const TPrjCalendar* calendar) const;

    void SetTimeRowOffset(float time, std::int32_t row, std::int32_t xOffset);
    std::int32_t GetRow() const { return row_; }
    // A row written moves the layout stamp, as a position does.
    void SetRow(std::int32_t row)
    {
        row_ = row;
        layoutstamp::Bump();
    }
    double GetXOffset() const { return xOffset_; }
    void SetXOffset(double x) { xOffset_ = x; }
    TPosition2D GetPosition() const { return position_; }
    void SetPosition(const TPosition2D& p)
    {
        position_ = p;
        layoutstamp::BumpDrawn();
    }
    bool IsAt(double x, std::int32_t row) const;

    bool IsCritical() const { return critical_ != 0; }
    void SetCritical(bool c) { critical_ = c ? 1 : 0; }
    bool IsSegmentJoint() const { return segmentJoint_ != 0; }
    void SetSegmentJoint(std::uint8_t flag) { segmentJoint_ = flag; }

    std::int32_t GetInDegree() const { return inDegree_; }
    void SetInDegree(std::int32_t n)
    {
        inDegree_ = n;
        schedulestamp::Bump();
    }
    std::int32_t GetOutDegree() const { return outDegree_; }
    void SetOutDegree(std::int32_t n) { outDegree_ = n; }

    // The chain of leaving works, owned by the node.
    Tedge* GetFirstWork() const { return firstWork_.get(); }
    // Puts a chain in place of the node's chain and hands the old one back.
    [[nodiscard]] std::unique_ptr<Tedge> SetFirstWork(std::unique_ptr<Tedge> chain);
    [[nodiscard]] std::unique_ptr<Tedge> ReleaseChain()
    {
        layoutstamp::Bump();
        schedulestamp::Bump();
        return std::move(firstWork_);
    }
    // Appends a work (with whatever chain follows it) at the end of the chain and
    // makes this node its start node; returns the work.
    Tedge* AppendWork(std::unique_ptr<Tedge> work);
    // Takes a work out of the chain, keeping the order of the others; null when
    // the work does not leave this node. The work comes back without a next work.
    [[nodiscard]] std::unique_ptr<Tedge> DetachWork(Tedge* work);
    // Marker of the first leaving work as a node record stored it: non-zero when
    // the node's works follow its record.
    std::int32_t GetFirstWorkMarker() const { return firstWorkMarker_; }

    bool IsContainedIn(const std::vector<Tvertex*>& nodes) const;

    // Graph queries.
    std::vector<Tedge*> GetIncomingWorks() const { return incoming_; }
    const std::vector<Tedge*>& IncomingWorks() const { return incoming_; }
    bool HasWorkTo(const Tvertex* other) const;
    bool CanReach(const Tvertex* target, const Tedge* excluded) const;
    void CollectRedundantDummies(std::vector<Tedge*>& out) const;
    void CollectSuccessorWorks(std::vector<Tedge*>& out) const;
    bool HasSameSuccessorsAs(std::vector<Tvertex*> others) const;
    void GetWorksWithMinLatestStart(std::vector<Tedge*>& out) const;
    // Null when no work ends here.
    Tedge* GetLatestFinishingIncomingWork() const;
    // Finish of the entering works, as a walk over the plan's topological order
    // (at most nodeCount entries of it) finds it: the earliest finish of the
    // first critical work met, else the latest finish. Reads the incoming list.
    double GetIncomingFinish(const std::vector<Tvertex*>& orderedNodes, std::int32_t nodeCount,
                             const Tedge* excluded) const;

    // Node record.
    void SaveToFile(int handle) const;
    void LoadFromFile(int handle);
    void LoadFromFileOld(int handle);

private:
    void LoadLayoutV2(int handle);

    // What the passes and the pushes read of every node they reach comes
    // first, so that it fills the first cache line of the node's pool cell
    // (the incoming list's capacity, read only when it grows, spills over).
    // Copies, saves and comparisons go by field name, never by layout.
    float earliest_ = 0.0f;
    float latest_ = 0.0f;
    float time_ = 0.0f;
    std::int32_t inDegree_ = 0;
    std::int32_t outDegree_ = 0;
    std::uint8_t critical_ = 0;
    std::uint32_t orderedIncoming_ = 0;
    // Scratch slots of the passes, explained with their accessors below.
    mutable std::int32_t listIndex_ = -1;
    mutable std::int32_t orderPlace_ = -1;
    std::unique_ptr<Tedge> firstWork_;
    std::vector<Tedge*> incoming_;
    std::int32_t displayNumber_ = 0;
    std::int32_t number_ = 0;
    std::int32_t row_ = 0;
    double xOffset_ = 0.0;
    TPosition2D position_;
    std::int32_t firstWorkMarker_ = 0;
    std::uint8_t segmentJoint_ = 0;
    mutable std::uint64_t searchMark_ = 0;

    // ---- scheduling members ----
public:
    // Sets the node time and moves the leaving works that started before it or
    // at the old time to its date; true when a work was moved.
    bool SetTime(double time, Tpertgra* plan);
    // The plan's latest finish of the works ending here (see the plan).
    double GetLatestIncomingFinish(const Tpertgra* plan, const Tedge* excluded) const;

    // A milestone among the works leaving the node, or among the works ending here.
    bool HasLeavingMilestone() const;
    bool HasIncomingMilestone() const;
    // False for the loose end of a milestone, which is not drawn.
    bool IsDrawn() const;

    // Scratch slot of the plan's passes: the node's place in the one list a pass
    // is working on. Not copied, compared or stored; meaningless between passes.
    std::int32_t GetListIndex() const { return listIndex_; }
    void SetListIndex(std::int32_t index) const { listIndex_ = index; }
    // Scratch slot of the plan's path search: which search last reached the
    // node and in what state (see Tpertgra::PathExists). Not copied, compared
    // or stored; a new search never meets the marks of an earlier one.
    std::uint64_t GetSearchMark() const { return searchMark_; }
    void SetSearchMark(std::uint64_t mark) const { searchMark_ = mark; }

private:
    // listIndex_ sits with the node's first fields.

    // ---- incoming works kept by the links ----
    // The incoming list holds exactly the works whose end node is this node, in
    // no set order but the schedule pass's: Tedge::SetEndNode adds and removes a
    // work (on linking, moving an end, unlinking and destroying it), a node that
    // goes lets its works' end nodes fall to null. Each work knows its place, so
    // it leaves the list in a time of the works after it. The schedule pass
    // orders the list without changing what it holds: BeginIncomingOrder, then
    // PlaceIncomingWork for each work it walks, moves the walked works to the
    // front in walk order (start nodes in the pass's order, chain order within
    // each node). Tests compare the list and its readers with plain scans of the
    // plan after random edits (tests/plan/incoming_works_test.cpp).
public:
    void BeginIncomingOrder() { orderedIncoming_ = 0; }
    void PlaceIncomingWork(Tedge* work);
    // Lets go of every work ending here; their end node becomes null. A plan that
    // destroys all its nodes calls this first, so no work leaves a list one by one.
    void ForgetIncomingWorks();

private:
    friend class Tedge;
    void AddIncomingWork(Tedge* work);
    void RemoveIncomingWork(Tedge* work);
    // The node's place in the topological order last asked about; checked at
    // each use, refreshed when it does not hold.
    static std::int32_t PlaceInOrder(const std::vector<Tvertex*>& order, std::size_t count, const Tvertex* node);
    // orderedIncoming_ and orderPlace_ sit with the node's first fields.
    // ---- network layout: position, rows, spacing, dragging ----
public:
    void UpdatePosition(const Tpertgra& plan);
    void UpdateY(const Tpertgra& plan);
    void UpdateX(const Tpertgra& plan);
    // x of the node's calendar time in the current view plus its x offset.
    double GetViewX(const Tpertgra& plan) const;
    void ShiftRow(std::int32_t fromRow, std::int32_t delta, std::int32_t rowHeight);
    void GetLeavingRowRange(double& smallest, double& largest) const;
    void GetIncomingRowRange(double& smallest, double& largest) const;
    void GetRowRanges(double& inSmallest, double& inLargest, double& outSmallest, double& outLargest) const;
    bool CoversRow(std::int32_t row) const;
    bool IsNearXCoveringRow(double x, std::int32_t row, const Tpertgra& plan) const;
    bool HasNearNodeCoveringRow(std::int32_t row, std::vector<Tvertex*> sortedNodes, const Tpertgra& plan) const;
    void UpdateRow();
    bool TakeRowFromSegment();
    // Spacing of close nodes.
    void SpreadCloseNodes(Tpertgra* plan);
    // Both ends of a work spread in turn; once when they stand in one run.
    static void SpreadCloseNodesOfBoth(Tvertex* first, Tvertex* second, Tpertgra* plan);
    std::vector<Tvertex*> GetCloseRun(const Tpertgra& plan) const;
    void GatherCloseRun(const std::vector<Tvertex*>& sortedNodes, std::vector<Tvertex*>& run, double spacing,
                        const Tlistdurinterval_x* scale, const TPrjCalendar* calendar) const;
    bool IsTimeWithinSpacing(const Tvertex* other, double spacing, const Tlistdurinterval_x* scale,
                             const TPrjCalendar* calendar) const;
    void SeparateNodesInList(std::vector<Tvertex*> list, Tpertgra* plan) const;
    void SeparateNode(double x, Tvertex* other, Tpertgra* plan) const;
    void SeparateSameTimeNode(double x, Tvertex* other, Tpertgra* plan) const;
    bool IsTooClose(double xa, const Tvertex* other, double xb, const Tpertgra& plan) const;
    bool RowSpansMeet(double xa, double xb, double sideOffset, const Tvertex* other) const;
    // A node's row and the row ranges of its entering and leaving works, read
    // once by a pass in which rows do not change.
    struct RowRanges {
        double row = 0.0, inMin = 0.0, inMax = 0.0, outMin = 0.0, outMax = 0.0;
    };
    RowRanges GetRowRangesRecord() const;
    static bool RowRangesMeet(const RowRanges& a, const RowRanges& b, double xa, double xb, double sideOffset);
    // Dragging the node to another row: the row line under a point (-1 none).
    std::int32_t GetRowAtPoint(const TPosition2D& p, const Tpertgra& plan) const;
    bool MoveToRowAtPoint(const TPosition2D& p, Tpertgra& plan);
    void MoveToRow(std::int32_t row, Tpertgra& plan);
    bool IsCrossedInRow(std::int32_t row, const Tpertgra* plan) const;
    // Drawing: the node as a filled ellipse with its number (a segment joint as
    // a small rectangle), and the exclusive-or frame of a drag.
    // The pass, when given, may leave out an ellipse it knows is painted over.
    void Draw(const TPertDrawMode& mode, const Tpertgra& plan, const TNetworkPaintPass* pass = nullptr) const;
    // Tells the pass of the ellipse Draw would draw.
    void NoteShapes(const TPertDrawMode& mode, const Tpertgra& plan, TNetworkPaintPass& pass) const;
    void DrawDragFrame(const Tpertgra& plan, double dy, const TPertDrawMode& mode) const;
};
