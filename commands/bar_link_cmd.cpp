#include "commands/bar_link_cmd.h"

#include "core/cursors.h"
#include "core/messages.h"
#include "file/plan_file.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"

#include <unordered_set>
#include <vector>

namespace {

Tedge* BarAt(Tpertgra* plan, const TPosition2D& point)
{
    int row = -1;
    return plan->GetGantt()->HitTestBar(*plan, point, row);
}

// A fresh work data of the dummy kind, otherwise default.
Tworkdata DummyData()
{
    Tworkdata data;
    data.SetDummy(1);
    return data;
}

// The work alone enters its end node / leaves its start node: the node can
// stand for its end of the link without a dummy work.
bool OwnsEndNode(const Tedge* work) { return work->GetEndNode()->IncomingWorks().size() == 1; }
bool OwnsStartNode(const Tedge* work)
{
    const Tvertex* start = work->GetStartNode();
    return start->GetOutDegree() == 1 && start->GetFirstWork() == work;
}

// A node that stands for one end of the link and that a merge will refuse:
// a milestone's lone node is not drawn, and only drawn nodes merge.
bool RefusesMerge(const Tvertex* node) { return !node->IsDrawn(); }

// True when the link cannot be made with the nodes and dummies the steps
// would use: the works' nodes must be the plan's (else no dummy can be
// inserted), a later segment needs its previous one, and an own node that
// needs no dummy must be one a merge takes. Checked before anything changes,
// so that a refused link leaves no dummy behind.
bool LinkWouldFail(const Tpertgra* plan, const Tedge* from, const Tedge* to)
{
    for (const Tedge* w : {from, to})
        if (!plan->HoldsNode(w->GetStartNode()) || !plan->HoldsNode(w->GetEndNode())) return true;
    const Tvertex* end = from->GetEndNode();
    const Tvertex* start = to->GetStartNode();
    const bool endIsOwn = OwnsEndNode(from);
    const bool startIsOwn = OwnsStartNode(to);
    if (!startIsOwn && to->IsLaterSegment() && !to->GetPreviousSegment()) return true;
    return (endIsOwn && RefusesMerge(end)) || (startIsOwn && RefusesMerge(start));
}

// Whether the steps could still refuse the link once a dummy work went in,
// read on the plan as it stands. A dummy behind the predecessor gives it an
// end node that it alone enters; one before the successor gives it a start
// node that it alone leaves, entered from its old start node. With those:
// - the dummy before the successor goes in only when its start node's chain
//   holds it;
// - a merge of two nodes that can join directly is never refused: a node
//   without leaving works reaches nothing, one without entering works is
//   reached by nothing, an inserted node is drawn and an own one was checked;
// - a dummy between them is refused when it would close a loop: a way from
//   the successor's node to the predecessor's. The way leaves an inserted
//   node through the successor and enters one through the predecessor, so it
//   is a way from the successor's end node to the predecessor's start node
//   (an own node stands for itself) in the plan now.
// A merge into a join node, tried first, changes nothing when it fails.
bool MayRefuseAfterDummy(const Tpertgra* plan, Tedge* from, Tedge* to)
{
    const bool endIsOwn = OwnsEndNode(from);
    const bool startIsOwn = OwnsStartNode(to);
    Tvertex* end = from->GetEndNode();
    Tvertex* start = to->GetStartNode();
    if (!startIsOwn) {
        const Tedge* w = start->GetFirstWork();
        while (w && w != to) w = w->GetNextWork();
        if (!w) return true;
    }
    if ((endIsOwn && !end->GetFirstWork()) || (startIsOwn && start->IncomingWorks().empty())) return false;
    Tvertex* origin = startIsOwn ? start : to->GetEndNode();
    Tvertex* target = endIsOwn ? end : from->GetStartNode();
    return origin == target || plan->PathExists(origin, target);
}

} // namespace

void CAdjGanttbarCmd::Reset()
{
    TEditGanttCmd::Reset();
    fromWork_ = nullptr;
    toWork_ = nullptr;
}

std::int32_t CAdjGanttbarCmd::MouseDown(Tpertgra* plan, std::int32_t, const TPosition2D& point, const TPertDrawMode&)
{
    ++pressCount;
    if (pressCount == 1) {
        // Nothing of an earlier gesture may outlive the press.
        fromWork_ = plan && plan->GetViewKind() == 0 ? BarAt(plan, point) : nullptr;
        startPoint = point;
        curPoint = point;
        toWork_ = fromWork_;
    }
    if (pressCount == 2) {
        pressCount = 0;
        finished = false;
    }
    if (doubleClickSeen) {
        doubleClickSeen = false;
        pressCount = 0;
        finished = true;
    }
    return 0;
}

void CAdjGanttbarCmd::UpdateCursor(Tpertgra* plan, std::int32_t count, const TPosition2D& point) const
{
    const TPertCurSor cursors;
    if (count == 2) {
        cursors.SetDefaultCursor();
        return;
    }
    if (count != 0 && count != 1) return;
    const Tedge* bar = plan && plan->GetViewKind() == 0 ? BarAt(plan, point) : nullptr;
    if (!bar) cursors.SetDefaultCursor();
    else if (count == 1 && bar != fromWork_) cursors.SetGanttLinkCursor();
    else cursors.SetGanttBarCursor();
}

std::int32_t CAdjGanttbarCmd::MouseMove(Tpertgra* plan, std::int32_t, const TPosition2D& point,
                                        const TPertDrawMode& mode)
{
    const bool repainted = TakeRepainted();
    UpdateCursor(plan, pressCount, point);
    if (pressCount == 1 && fromWork_) {
        DrawStartMarker(startPoint, mode);
        if (!repainted) DrawXorLine(mode, startPoint, curPoint);
        DrawXorLine(mode, startPoint, point);
        curPoint = point;
    }
    doubleClickSeen = false;
    return 0;
}

std::int32_t CAdjGanttbarCmd::MouseUp(Tpertgra* plan, std::int32_t flags, const TPosition2D& point,
                                      const TPertDrawMode& mode)
{
    // A click without movement selects the row.
    if (startPoint == point) return TSelectGanttCmd::MouseUp(plan, flags, point, mode);
    if (!(flags & kMouseLeft)) {
        pressCount = 0;
        TPertCurSor().SetDefaultCursor();
        return 0;
    }
    std::int32_t result = 0;
    if (pressCount == 1 && plan && plan->GetViewKind() == 0) {
        TPertHeader header(plan);
        toWork_ = BarAt(plan, point);
        Tgantt* gantt = plan->GetGantt();
        Tpertgra* fromPlan = gantt->GetRowPlanAt(plan, startPoint);
        Tpertgra* toPlan = gantt->GetRowPlanAt(plan, point);
        if (LinkBars(header, fromPlan, fromWork_, toPlan, toWork_)) {
            result = 1;
        } else {
            // A failed link may have put new works in place of the plan level's.
            fromWork_ = nullptr;
            toWork_ = nullptr;
        }
    }
    pressCount = 0;
    finished = true;
    return result;
}

Tvertex* CAdjGanttbarCmd::GetOwnEndNode(Tpertgra* plan, Tedge* work, Tedge*& dummy, bool recalculate)
{
    dummy = nullptr;
    if (OwnsEndNode(work)) return work->GetEndNode();
    Tworkdata data = DummyData();
    dummy = plan->AddWorkAfter(work, &data, recalculate);
    return dummy ? work->GetEndNode() : nullptr;
}

Tvertex* CAdjGanttbarCmd::GetOwnStartNode(Tpertgra* plan, Tedge* work, Tedge*& dummy)
{
    dummy = nullptr;
    if (OwnsStartNode(work)) return work->GetStartNode();
    Tworkdata data = DummyData();
    dummy = plan->AddWorkBefore(work, &data);
    return dummy ? work->GetStartNode() : nullptr;
}

bool CAdjGanttbarCmd::CanJoinDirectly(const Tvertex* a, const Tvertex* b)
{
    return !a->GetFirstWork() || b->IncomingWorks().empty();
}

Tvertex* CAdjGanttbarCmd::FindJoinNode(Tvertex* a, Tvertex* b)
{
    const std::vector<Tvertex*> candidates{b, a};
    // A walk backwards through dummy works with an explicit stack. Each node
    // is searched below before it is itself compared (deeper nodes win). A
    // node searched once in vain finds nothing the next time either.
    struct Frame {
        Tvertex* node;
        std::size_t next = 0;
        Tvertex* pending = nullptr; // compared once its own search is done
    };
    std::vector<Frame> stack{{b}};
    std::unordered_set<const Tvertex*> searched{b};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (Tvertex* s = top.pending) {
            top.pending = nullptr;
            if (s->HasSameSuccessorsAs(candidates)) return s;
            continue;
        }
        const std::vector<Tedge*>& incoming = top.node->IncomingWorks();
        while (top.next < incoming.size() && !incoming[top.next]->IsDummy()) ++top.next;
        if (top.next == incoming.size()) {
            stack.pop_back();
            continue;
        }
        Tvertex* s = incoming[top.next++]->GetStartNode();
        top.pending = s;
        if (searched.insert(s).second) stack.push_back({s});
    }
    return nullptr;
}

void CAdjGanttbarCmd::RestorePlan(TPertHeader& header, Tpertgra* plan, Tpertgra& copy)
{
    // The works of the plan level are replaced by those of the copy: none of
    // them may stay selected or in a row.
    std::vector<Tedge*> replaced;
    plan->GetWorks(replaced);
    header.DeselectWorks(replaced);
    plan->AdoptLoadedPlan(copy);
    plan->LinkParentWork(plan->GetParentWork());
    header.RebuildGanttRows();
}

bool CAdjGanttbarCmd::LinkBars(TPertHeader& header, Tpertgra* fromPlan, Tedge* from, Tpertgra* toPlan, Tedge* to)
{
    if (fromPlan != toPlan || !fromPlan || !from || !to || from == to) return false;
    Tpertgra* plan = fromPlan;
    if (from->PrecedesWork(to) || to->PrecedesWork(from)) {
        MessageBox(msg::LinkExists, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
        return false;
    }
    if (LinkWouldFail(plan, from, to)) return false;

    // A plan whose links and counts agree never refuses once a dummy went in;
    // one that might goes back to this copy. Deleting the dummies again would
    // keep the links but not the order of the nodes and of the works leaving
    // them. The copy takes the schedule as it stands rather than scheduling
    // anew: the plan goes back exactly as it was, and cheaper.
    std::unique_ptr<Tpertgra> before;
    if ((!OwnsEndNode(from) || !OwnsStartNode(to)) && MayRefuseAfterDummy(plan, from, to))
        before.reset(plan->CloneScheduled());

    Tedge* endDummy = nullptr;
    Tedge* startDummy = nullptr;
    // A dummy before the successor recalculates the plan for both dummies:
    // the one behind the predecessor has no duration, and the second add
    // reads only the successor's start and row and its start node's time,
    // which a recalculation between leaves as they are.
    Tvertex* a = GetOwnEndNode(plan, from, endDummy, OwnsStartNode(to));
    Tvertex* b = a ? GetOwnStartNode(plan, to, startDummy) : nullptr;
    bool linked = false;
    // The refresh after a dummy work between the nodes rebuilds the rows in
    // the Gantt chart, the document's rows when the plan is the document's.
    bool rowsCurrent = false;
    if (a && b) {
        Tvertex* s = FindJoinNode(a, b);
        if (s && !a->CanReach(s, nullptr)) linked = plan->JoinNodes(a, s);
        if (!linked) {
            if (!CanJoinDirectly(a, b)) {
                Tworkdata data = DummyData();
                const TPosition2D middle = (a->GetPosition() + b->GetPosition()) * 0.5;
                linked = plan->AddWorkBetweenNodes(a, b, &data, middle) == 1;
                rowsCurrent = plan == header.GetPlan() && plan->GetViewKind() == 0;
            } else if (!a->CanReach(b, nullptr)) {
                linked = plan->JoinNodes(a, b);
            }
        }
    }
    if (!linked) {
        // A refused link never leaves a change that nobody sees or can undo.
        if (before && (endDummy || startDummy)) RestorePlan(header, plan, *before);
        return false;
    }

    std::vector<Tedge*> redundant;
    from->GetEndNode()->CollectRedundantDummies(redundant);
    header.DeselectWorks(redundant);
    for (Tedge* dummy : redundant) plan->DeleteWork(dummy);

    if (plan->GetParentWork()) {
        Tpertgra* document = header.GetPlan();
        TEditCmd::FitAncestorsOfWork(document, document->GetGantt()->rows, from);
    }
    // Rows rebuilt by the refresh and unchanged since need no second rebuild:
    // only a deleted dummy or a parent's fitted duration changes them.
    if (!rowsCurrent || !redundant.empty() || plan->GetParentWork()) header.RebuildGanttRows();
    header.SetShowLinkLines(true);

    // A successor linked to a free place goes on in its predecessor's row.
    // The rows are the time-scaled network's, so they are laid out, and the
    // place judged free, in that network's geometry whatever view shows the
    // link: the Gantt chart's axis leaves the inserted spacing out, which
    // would pile the pushed nodes' offsets up along the whole plan.
    const double fromRow = from->GetRow();
    plan->InTimeScaledGeometry([&] {
        plan->ArrangeAndPlaceWorks();
        const auto row = static_cast<std::int32_t>(fromRow);
        if (!plan->FindWorkInRow(to->GetStartNodeX(*plan), to->GetEndNodeX(*plan), row, 1, to))
            plan->MoveNodeToRow(to, row);
    });
    return true;
}
