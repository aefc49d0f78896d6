// Cutting a work loose from the works before or after it, and re-attaching
// one end of a work to another node. Each leaves the degrees counted, the
// emptied node removed, the order and times recomputed and the work in a row
// of its own where it would overlap another.
#include "plan/pertgra.h"

#include "calendar/project_calendar.h"
#include "core/draw_mode.h"
#include "core/number_format.h"
#include "core/zktime.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/work_kinds.h"

namespace {

bool ServesNothing(const Tvertex* node) { return !node->GetFirstWork() && node->GetInDegree() == 0; }

// Tpertgra::PlaceWorkInRow after its sort.
void PlaceWorkInRowOfSortedPlan(Tpertgra& plan, Tedge* work, std::int32_t row)
{
    plan.ArrangeRows();
    const double x1 = work->GetStartNodeX(plan);
    const double x2 = work->GetEndNodeX(plan);
    if (plan.FindWorkInRow(x1, x2, row, 3, work)) plan.ShiftRows(row, 1);
    work->SetRow(row);
}

// The layout after a work end moved from the old node (null when it went) to
// the node: the work keeps its row unless another work lies there. The move
// sorted the plan after its last change of links; a sort that failed on a
// loop is made (and reported) again.
void PlaceMovedWork(Tpertgra& plan, Tedge* work, Tvertex* node, Tvertex* old)
{
    const auto row = static_cast<std::int32_t>(work->GetRow());
    if (plan.orderedNodes.size() == plan.nodes.size()) PlaceWorkInRowOfSortedPlan(plan, work, row);
    else plan.PlaceWorkInRow(work, row);
    node->UpdateRow();
    if (old) old->UpdateRow();
    // The work may have left its row: its node at the other end follows it as
    // every refresh would make it, or the next refresh moves that node.
    work->GetStartNode()->UpdateRow();
    work->GetEndNode()->UpdateRow();
    plan.ArrangeAndPlaceWorks();
}

} // namespace

void Tpertgra::CutPredecessorLinks(Tedge* work)
{
    if (!work) return;
    Tvertex* s = work->GetStartNode();
    if (!s || s->GetInDegree() + s->GetOutDegree() <= 1) return;
    work->UnlinkFromPreviousSegment(this);
    std::unique_ptr<Tedge> owned = UnlinkWorkFromNode(s, work);
    if (!owned) return;
    // Applying the node's own time again starts the works still leaving it
    // no earlier than the node.
    MoveNodeTime(s, static_cast<float>(s->GetTime()));

    const int row = static_cast<int>(work->GetRow());
    Tvertex* n = AddNode(std::make_unique<Tvertex>());
    (void)n->AppendWork(std::move(owned));
    n->SetOutDegree(1);
    n->SetRow(row);
    n->SetTimeValue(static_cast<float>(work->GetStart()));
    work->SetNodes(n, work->GetEndNode());
    // The old start node gives way when it would lie under the new one.
    if (s->GetRow() == row && IsSameValue(s->GetTime(), n->GetTime(), 8)) ShiftRows(row, 1);
    work->SetRow(row);
    n->SetRow(row);
    RenumberRecalculateAndRefresh(TPertDrawMode());
}

void Tpertgra::CutSuccessorLinks(Tedge* work)
{
    if (!work) return;
    Tvertex* e = work->GetEndNode();
    if (!e || (e->GetInDegree() < 2 && !e->GetFirstWork())) return;
    work->UnlinkNextSegment();
    if (Tvertex* s = work->GetStartNode()) work->SetStart(s->GetTime());

    const int row = static_cast<int>(work->GetRow());
    Tvertex* n = AddNode(std::make_unique<Tvertex>());
    n->SetInDegree(1);
    n->SetRow(row);
    n->SetTimeValue(static_cast<float>(work->GetStart() + work->GetDuration()));
    work->SetEndNode(n);
    e->SetInDegree(e->GetInDegree() - 1);
    SortTopologically();
    CalculateTimes();
    FitIncomingWorksToNode(e);
    if (e->GetRow() == row) {
        e->SetRow(row + 1);
        std::vector<Tvertex*> visited;
        ShiftSuccessorRows(e, row, 1, visited);
    }
    RenumberRecalculateAndRefresh(TPertDrawMode());
}

bool Tpertgra::MoveWorkStartToNode(Tedge* work, Tvertex* node)
{
    if (!work || !node) return false;
    Tvertex* old = work->GetStartNode();
    // A start on the work's own end node, or behind it, would close a loop:
    // a looped plan saves a file that no longer opens.
    if (node == old || node == work->GetEndNode() || PathExists(work->GetEndNode(), node)) return false;
    work->UnlinkFromPreviousSegment(this);
    std::unique_ptr<Tedge> owned = old ? UnlinkWorkFromNode(old, work) : nullptr;
    if (!owned) return false;
    (void)owned->SetNextWork(node->ReleaseChain());
    (void)node->SetFirstWork(std::move(owned));
    work->SetNodes(node, work->GetEndNode());
    node->SetOutDegree(node->GetOutDegree() + 1);
    if (ServesNothing(old)) {
        RemoveNode(old);
        old = nullptr;
    }
    if (work->GetType() == workkind::Auxiliary) work->UpdateAuxiliaryWork(this);
    SortTopologically();
    CalculateTimesAllParts();
    UpdateNodeTimes();
    work->SetStartTime(TZkTime(GetCalendar().OffsetToDate(node->GetTime(), TPrjCalendar::ModeStart)), this);
    RenumberNodes();
    PlaceMovedWork(*this, work, node, old);
    return true;
}

bool Tpertgra::MoveWorkEndToNode(Tedge* work, Tvertex* node)
{
    if (!work || !node) return false;
    Tvertex* old = work->GetEndNode();
    // The same refusal of a loop as for the start.
    if (node == old || node == work->GetStartNode() || PathExists(node, work->GetStartNode())) return false;
    work->SetNodes(work->GetStartNode(), node);
    node->SetInDegree(node->GetInDegree() + 1);
    if (work->GetType() == workkind::Auxiliary) work->UpdateAuxiliaryWork(this);
    if (old) {
        old->SetInDegree(old->GetInDegree() - 1);
        if (ServesNothing(old)) {
            RemoveNode(old);
            old = nullptr;
        }
    }
    SortTopologically();
    CalculateTimesAllParts();
    UpdateNodeTimes();
    node->SetTime(node->GetLatestIncomingFinish(this, nullptr), this);
    RenumberNodes();
    PlaceMovedWork(*this, work, node, old);
    return true;
}

void Tpertgra::PlaceWorkInRow(Tedge* work, std::int32_t row)
{
    if (!work) return;
    SortTopologically();
    PlaceWorkInRowOfSortedPlan(*this, work, row);
}
