// Pasting another plan into this one: at a node (each section of a flow line),
// unconnected at a point, or in place of a work. Every variant works on a clone
// of the source, whose nodes with their works move into this plan and become
// the selection; the source itself never changes.
#include "plan/pertgra.h"

#include "calendar/project_calendar.h"
#include "core/draw_mode.h"
#include "core/zktime.h"
#include "model/edge.h"
#include "model/vertex.h"

#include <memory>

std::vector<Tvertex*> Tpertgra::TakeNodesOf(Tpertgra& copy)
{
    std::vector<Tvertex*> moved;
    moved.reserve(copy.nodes.size());
    for (auto& v : copy.nodes) moved.push_back(AddNode(std::move(v)));
    // The emptied copy must hold no link to what it gave away when it goes.
    copy.nodes.clear();
    copy.orderedNodes.clear();
    copy.selection.clear();
    ClearSelection();
    for (Tvertex* v : moved) {
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
            selection.push_back(w);
            // The moved works belong where this plan's works belong, and their
            // child plans to this plan.
            w->LinkParent(parentWork, this);
        }
    }
    return moved;
}

std::vector<Tedge*> Tpertgra::InsertPlanAtNode(Tvertex* node, std::int32_t row, const Tpertgra* source)
{
    if (!source || source->IsEmpty() || !HoldsNode(node)) return {};
    std::unique_ptr<Tpertgra> copy(source->Clone());
    std::vector<Tedge*> works = copy->GetWorksByStart();
    const std::vector<Tvertex*> moved = TakeNodesOf(*copy);
    copy.reset();

    // Only nodes without incoming works merge, so no work of this plan can
    // lead back into the copy: no loop is possible.
    for (Tvertex* v : moved)
        if (v->GetInDegree() == 0) MergeNodes(v, node);
    for (Tedge* w : selection) UpdateNodeRowsOfWork(w);

    SortTopologically();
    CalculateTimesAllParts();
    UpdateNodeTimes();
    // The copy's first works start when the node's incoming works finish.
    node->SetTime(node->GetLatestIncomingFinish(this, nullptr), this);
    const TZkTime date(GetCalendar().OffsetToDate(node->GetTime(), TPrjCalendar::ModeStart));
    std::vector<Tedge*> leaving;
    for (Tedge* w = node->GetFirstWork(); w; w = w->GetNextWork()) leaving.push_back(w);
    for (Tedge* w : leaving) w->SetStartTime(date, this);
    RenumberNodes();
    PlaceWorksAtRow(works, row);
    return works;
}

std::int32_t Tpertgra::InsertPlanAtPoint(const TPosition2D& point, const Tpertgra* source)
{
    if (!source || source->IsEmpty()) return 0;
    const auto y = static_cast<std::int32_t>(point.y);
    std::unique_ptr<Tpertgra> copy(source->Clone());
    TakeNodesOf(*copy);
    copy.reset();
    MoveWorksToRowAtY(selection, static_cast<std::int32_t>(GetRowHeight() + y), y - 1);
    return 1;
}

std::int32_t Tpertgra::ReplaceWorkWithPlan(Tedge* work, const Tpertgra* source)
{
    if (!work) return 0;
    // Without nodes the copy has no ends to put in the work's place: the work
    // stays, and so does everything else.
    if (!source || source->IsEmpty()) return 0;
    Tvertex* start = work->GetStartNode();
    Tvertex* end = work->GetEndNode();
    if (!HoldsNode(start) || !HoldsNode(end)) return 0;
    const std::int32_t y = work->GetDrawnPoints()[1].y;

    std::unique_ptr<Tpertgra> copy(source->Clone());
    const std::vector<Tvertex*> moved = TakeNodesOf(*copy);
    copy.reset();
    Tvertex* first = moved.front();
    Tvertex* last = moved.front();
    for (Tvertex* v : moved) {
        if (v->GetTime() < first->GetTime()) first = v;
        if (v->GetTime() > last->GetTime()) last = v;
    }
    // The copy's nodes are not linked to this plan's, so joining its earliest
    // node to the work's start and its latest to the work's end, which follows
    // the start, closes no loop.
    if (first->GetInDegree() == 0) JoinNodes(first, start);
    // A copy of one node: that node went into the start already.
    if (last != first && last->GetOutDegree() == 0) JoinNodes(last, end);

    DeleteWork(work);
    MoveWorksToRowAtY(selection, static_cast<std::int32_t>(GetRowHeight() + y), y - 1);
    Refresh(TPertDrawMode());
    return 1;
}
