// Adding a work where the planner points relative to what is there: at a node
// (splitting it), before a work, before or after a node, parallel to a work or
// between two chosen nodes. Each makes the nodes it needs, places them in time
// and row, and links the work through CreateWorkBetween.
#include "plan/pertgra.h"

#include "core/draw_mode.h"
#include "core/record_io.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/flat_schedule.h"

#include <algorithm>
#include <cmath>

// Splits a node in two. Works arriving at node stay there, works leaving it move to split, and the
// new work runs from node to split. The result is null, with nothing changed, when data is null,
// the plan does not hold the node or the node joins two segments.
Tedge* Tpertgra::InsertWorkAtNode(Tvertex* node, Tworkdata* data)
{
    if (!data || !HoldsNode(node) || node->IsSegmentJoint()) return nullptr;
    flatschedule::TAddScope scope(*this);
    Tvertex* split = AddNode(std::make_unique<Tvertex>());
    (void)split->SetFirstWork(node->ReleaseChain());
    // The count of leaving works does not travel with the released chain, so it is moved by hand,
    // and read before it is zeroed: with three leaving works split gets 3 and node drops to 0.
    split->SetOutDegree(node->GetOutDegree());
    node->SetOutDegree(0);
    AttachLeavingWorks(split);
    // Same time and row as the old node, so the works that moved keep their starting place.
    split->SetTimeRowOffset(NarrowToFloat(node->GetTime()), node->GetRow(), 0);
    Tedge* added = CreateWorkBetween(node, split, data);
    added->SetRow(node->GetRow());
    return added;
}

// Returns what AddWorkBetweenNodes returns, and leaves the check for null data to it.
std::int32_t Tpertgra::AddParallelWork(Tedge* work, Tworkdata* data)
{
    if (!work || !HoldsNode(work->GetStartNode()) || !HoldsNode(work->GetEndNode())) return 0;
    const TPosition2D s = work->GetStartNode()->GetPosition();
    const TPosition2D e = work->GetEndNode()->GetPosition();
    // With ends at (10, 50) and (30, 80) the point is (20, 49). Only its y is used later, and only
    // when both nodes share a row.
    return AddWorkBetweenNodes(work->GetStartNode(), work->GetEndNode(), data,
                               TPosition2D((s.x + e.x) / 2.0, s.y - 1.0));
}

// Puts newNode between the work and its old start node, then fills the gap with the new work. The
// end node keeps its incoming work, so its count needs no change here.
Tedge* Tpertgra::InsertWorkBefore(Tvertex* newNode, Tedge* work, Tworkdata* data)
{
    if (!data || !work || !HoldsNode(newNode) || !HoldsNode(work->GetStartNode()) || newNode == work->GetStartNode() ||
        newNode == work->GetEndNode())
        return nullptr;
    Tvertex* previous = work->GetStartNode();
    // This also lowers the out-degree of previous. The unique_ptr keeps the work alive until
    // newNode takes it over, so the raw pointer work stays valid.
    std::unique_ptr<Tedge> moved = UnlinkWorkFromNode(previous, work);
    if (!moved) return nullptr;
    newNode->SetTimeRowOffset(NarrowToFloat(work->GetStart()), static_cast<std::int32_t>(work->GetRow()), 0);
    // AppendWork keeps whatever the node already holds; a fresh node holds nothing.
    (void)newNode->AppendWork(std::move(moved));
    newNode->SetOutDegree(newNode->GetOutDegree() + 1);
    work->SetNodes(newNode, work->GetEndNode());
    Tedge* added = CreateWorkBetween(previous, newNode, data);
    added->SetRow(work->GetRow());
    return added;
}

// A first segment or undivided work simply gets a fresh node in front; a later segment must also
// be woven into its segment chain.
Tedge* Tpertgra::AddWorkBefore(Tedge* work, Tworkdata* data)
{
    if (!data || !work || !HoldsNode(work->GetStartNode()) || !HoldsNode(work->GetEndNode())) return nullptr;
    flatschedule::TAddScope scope(*this);
    if (!work->IsLaterSegment()) return InsertWorkBefore(AddNode(std::make_unique<Tvertex>()), work, data);
    // Between the previous segment and this one, as a segment of its own.
    Tedge* previous = work->GetPreviousSegment();
    // Leaving before the joint is added keeps a node without works out of the plan.
    if (!previous) return nullptr;
    Tvertex* joint = AddNode(std::make_unique<Tvertex>());
    Tedge* added = InsertWorkBefore(joint, work, data);
    // The chain previous, work becomes previous, added, work.
    previous->SetNextSegment(added);
    added->SetIsSegment(1);
    added->SetNextSegment(work);
    joint->SetSegmentJoint(1);
    return added;
}

// The new start node stands at the data's own start time; of the point only y counts, as the wish
// for a row.
Tedge* Tpertgra::AddWorkBeforeNode(Tvertex* node, Tworkdata* data, const TPosition2D& point)
{
    if (!data || !HoldsNode(node)) return nullptr;
    flatschedule::TAddScope scope(*this);
    Tvertex* start = AddNode(std::make_unique<Tvertex>());
    const double a = data->GetStart();
    const auto row = static_cast<std::int32_t>(FindFreeRowAtY(TimeToViewX(a), GetNodeX(node), point.y, 2, nullptr));
    start->SetTimeRowOffset(NarrowToFloat(a), row, 0);
    Tedge* added = CreateWorkBetween(start, node, data);
    added->SetRow(row);
    return added;
}

// Overwrites the start in the caller's data with the node's time. A node at 12 and a duration of 5
// put the new end node at 17.
Tedge* Tpertgra::AddWorkAfterNode(Tvertex* node, Tworkdata* data, double y)
{
    if (!data || !HoldsNode(node)) return nullptr;
    flatschedule::TAddScope scope(*this);
    Tvertex* end = AddNode(std::make_unique<Tvertex>());
    data->SetStart(node->GetTime());
    const double b = node->GetTime() + data->GetDuration();
    const auto row = static_cast<std::int32_t>(FindFreeRowAtY(GetNodeX(node), TimeToViewX(b), y, 1, nullptr));
    end->SetTimeRowOffset(NarrowToFloat(b), row, 0);
    Tedge* added = CreateWorkBetween(node, end, data);
    added->SetRow(row);
    return added;
}

// Returns 1 when the work was added and 0 when refused. A path from end back to start is refused
// because the new work would close a loop.
std::int32_t Tpertgra::AddWorkBetweenNodes(Tvertex* start, Tvertex* end, Tworkdata* data, const TPosition2D& point)
{
    // A loop refused here leaves even the caller's data as it was.
    if (!data || !HoldsNode(start) || !HoldsNode(end) || start == end || PathExists(end, start)) return 0;
    flatschedule::TAddScope scope(*this);
    if (data->GetStart() < start->GetTime()) data->SetStart(start->GetTime());
    const double duration = data->GetDuration();
    if (start->GetTime() + duration > end->GetLatestTime()) data->SetStart(start->GetTime());
    // With start time 5, earliest time 3 and the end's latest time 9, a duration of 5 gives start
    // 5 (10 > 9, but 8 fits). A duration of 7 fails both tests and gives 3.
    if (start->GetEarliestTime() + duration > end->GetLatestTime()) data->SetStart(start->GetEarliestTime());
    Tedge* added = CreateWorkBetween(start, end, data);
    if (!added) return 0;
    // The work holds -1 until the search, which may shift rows, has answered.
    added->SetRow(-1);
    added->SetRow(ChooseRowBetweenNodes(start, end, added, point));
    Refresh(TPertDrawMode());
    return 1;
}

// Tries the start's row, the end's row, then the rows between, walking from start to end. Rows 5
// and 2 are tried as 5, 2, 4, 3; if all are taken, room is made at row 3.
std::int32_t Tpertgra::ChooseRowBetweenNodes(Tvertex* start, Tvertex* end, const Tedge* work, const TPosition2D& point)
{
    const double x1 = GetNodeX(start);
    double x2 = GetNodeX(end);
    // Nodes at the same x would give a span of no width to search, so one node spacing is used
    // instead.
    if (std::fabs(x1 - x2) < 1e-8) x2 = x1 + metrics.nodeSpacing;
    const std::int32_t rs = start->GetRow();
    const std::int32_t re = end->GetRow();
    const std::int32_t lo = std::min(rs, re);
    const std::int32_t hi = std::max(rs, re);
    if (lo == hi) return static_cast<std::int32_t>(FindFreeRowAtY(x1, x2, point.y, 3, work));
    // One pass over the plan answers for every candidate row.
    const std::vector<bool> taken = GetRowsTakenForWork(x1, x2, lo, hi, 3, work);
    // Index 0 of taken stands for row lo, so only rows from lo to hi may be asked.
    const auto isFree = [&](std::int32_t row) { return !taken[static_cast<std::size_t>(row - lo)]; };
    if (isFree(rs)) return rs;
    if (isFree(re)) return re;
    const std::int32_t step = rs < re ? 1 : -1;
    // For neighbouring rows the loop body never runs, as the first step already reaches re.
    for (std::int32_t row = rs + step; row != re; row += step)
        if (isFree(row)) return row;
    ShiftRows(lo + 1, 1);
    return lo + 1;
}
