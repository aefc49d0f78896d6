// Deleting a work and merging nodes: the structural edits that keep the plan
// consistent afterwards (degrees, emptied nodes, a valid order, current times,
// consecutive numbers and no empty row where the work stood).
#include "plan/pertgra.h"

#include "calendar/project_calendar.h"
#include "core/number_format.h"
#include "core/zktime.h"
#include "model/edge.h"
#include "model/vertex.h"

#include <algorithm>

void Tpertgra::DeleteWork(Tedge* work)
{
    if (!work) return;
    work->RemoveFromSegmentChain(this);
    // The work leaves the chain of its start node; a work whose start node
    // link is stale is looked for in every chain, in the order of `nodes`.
    std::unique_ptr<Tedge> owned;
    Tvertex* start = work->GetStartNode();
    if (start && HoldsNode(start)) owned = start->DetachWork(work);
    for (std::size_t i = 0; !owned && i < nodes.size(); ++i)
        if (nodes[i].get() != start) owned = nodes[i]->DetachWork(work);
    if (!owned) return;
    DeleteUnlinkedWork(std::move(owned));
}

void Tpertgra::DeleteUnlinkedWork(std::unique_ptr<Tedge> work)
{
    if (!work) return;
    const int row = static_cast<int>(work->GetRow());
    Tvertex* s = work->GetStartNode();
    Tvertex* e = work->GetEndNode();
    if (s) s->SetOutDegree(s->GetOutDegree() - 1);
    if (e) e->SetInDegree(e->GetInDegree() - 1);
    // Nothing may keep a link to the work once it is gone.
    DeselectWorks({work.get()});
    work.reset();
    if (s && !s->GetFirstWork() && s->GetInDegree() == 0) {
        RemoveNode(s);
        s = nullptr;
    }
    if (e && !e->GetFirstWork() && e->GetInDegree() == 0) {
        RemoveNode(e);
        e = nullptr;
    }
    const bool sorted = SortTopologically();
    CalculateTimesAllParts();
    UpdateNodeTimes();
    if (s && e && sorted && s->GetOutDegree() != 0 && e->GetInDegree() != 0) {
        // The network has not changed since the pass, and a second pass over a
        // recalculated plan gives what the first gave: the end node takes its
        // latest finish at once, and the numbers follow the times it leaves.
        e->SetTime(e->GetLatestIncomingFinish(this, nullptr), this);
        RenumberNodes();
    } else {
        RenumberNodes();
        if (s && e) {
            if (s->GetOutDegree() == 0 || e->GetInDegree() == 0) {
                JoinNodes(e, s);
            } else {
                SortTopologically();
                CalculateTimesAllParts();
                UpdateNodeTimes();
                e->SetTime(e->GetLatestIncomingFinish(this, nullptr), this);
                RenumberNodes();
            }
        }
    }
    if (!IsRowOccupied(row, nullptr)) ShiftRowsUp(row + 1, 1, nullptr);
}

void Tpertgra::RemoveNode(Tvertex* node)
{
    const auto it = std::find_if(nodes.begin(), nodes.end(), [&](const auto& v) { return v.get() == node; });
    if (!node || it == nodes.end()) return;
    // The order holds links only; it must not keep one to a destroyed node
    // until the next sort rebuilds it.
    orderedNodes.erase(std::remove(orderedNodes.begin(), orderedNodes.end(), node), orderedNodes.end());
    nodes.erase(it);
}

Tvertex* Tpertgra::MergeNodes(Tvertex* merged, Tvertex* kept)
{
    if (!merged || !kept || merged == kept || !merged->IsDrawn() || !kept->IsDrawn()) return nullptr;
    kept->SetOutDegree(kept->GetOutDegree() + merged->GetOutDegree());
    if (std::unique_ptr<Tedge> chain = merged->ReleaseChain()) (void)kept->AppendWork(std::move(chain));
    for (Tedge* w = kept->GetFirstWork(); w; w = w->GetNextWork()) w->SetStartNode(kept);
    // A copy: each work leaves the merged node's incoming list as it moves.
    for (Tedge* w : merged->GetIncomingWorks()) {
        w->SetEndNode(kept);
        kept->SetInDegree(kept->GetInDegree() + 1);
    }
    if (merged->IsSegmentJoint()) kept->SetSegmentJoint(1);
    RemoveNode(merged);
    return kept;
}

bool Tpertgra::JoinNodes(Tvertex* merged, Tvertex* kept)
{
    if (!JoinNodesUnspread(merged, kept)) return false;
    kept->SpreadCloseNodes(this);
    return true;
}

bool Tpertgra::JoinNodesUnspread(Tvertex* merged, Tvertex* kept)
{
    if (!MergeNodes(merged, kept)) return false;
    SortTopologically();
    CalculateTimesAllParts();
    const double finish = kept->GetLatestIncomingFinish(this, nullptr);
    const double time = kept->GetTime();
    if (!IsSameValue(finish, time, 8)) {
        kept->SetTime(finish, this);
    } else {
        const TZkTime date(GetCalendar().OffsetToDate(time, TPrjCalendar::ModeStart));
        std::vector<Tedge*> leaving;
        for (Tedge* w = kept->GetFirstWork(); w; w = w->GetNextWork()) leaving.push_back(w);
        for (Tedge* w : leaving) w->SetStartTime(date, this);
    }
    UpdateNodeTimes();
    RenumberNodes();
    return true;
}

void Tpertgra::DeleteWorkWithSegments(Tedge* work)
{
    while (work) {
        Tedge* next = work->GetNextSegment();
        DeleteWork(work);
        work = next;
    }
}

std::unique_ptr<Tedge> Tpertgra::UnlinkWorkFromNode(Tvertex* node, Tedge* work)
{
    if (!node || !work) return nullptr;
    std::unique_ptr<Tedge> owned = node->DetachWork(work);
    if (owned) node->SetOutDegree(node->GetOutDegree() - 1);
    return owned;
}
