// Flow lines: one section of works repeated again and again, each copy tied to
// the previous one by dummy works, so that every crew moves on from section to
// section.
#include "plan/pertgra.h"

#include "model/edge.h"
#include "model/vertex.h"
#include "model/work_kinds.h"
#include "model/workdata.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>

bool Tpertgra::IsSingleChain() const
{
    if (nodes.empty()) return false;
    for (const auto& v : nodes) {
        const Tedge* f = v->GetFirstWork();
        if (!f) continue;
        if (f->IsDummy() || f->IsMilestone() || f->IsAuxiliary()) return false;
        if (f->GetNextWork() || f->GetNextSegment() || v->IsSegmentJoint()) return false;
    }
    return GetStartNodes().size() < 2 && GetEndNodes().size() < 2;
}

void Tpertgra::AppendWorkNameSuffix(std::vector<Tedge*> works, std::string suffix)
{
    for (Tedge* w : works) w->SetName(w->GetName() + suffix);
}

std::vector<Tedge*> Tpertgra::GenerateFlowLine(std::vector<Tedge*> previous, std::vector<Tedge*> section,
                                               std::int32_t row, bool splitEnds)
{
    const std::size_t n = previous.size();
    if (n == 0 || section.size() != n || !TiesKeepNetworkOpen(previous)) return {};
    std::vector<Tedge*> copy;
    {
        const Tpertgra sectionPlan(section);
        copy = InsertPlanAtNode(previous[0]->GetEndNode(), row, &sectionPlan);
    }
    if (copy.size() != n) return copy;

    Tworkdata dummy;
    dummy.SetType(workkind::Dummy);
    dummy.SetDuration(0.0);
    if (splitEnds)
        for (std::size_t i = 0; i + 1 < n; ++i) AppendWorkAfter(copy[i], dummy);

    const double rowLow = std::trunc(std::min(copy[0]->GetRow(), previous[0]->GetRow()));
    const double rowHigh = std::max(copy[0]->GetRow(), previous[0]->GetRow());
    auto dummyRow = static_cast<std::int32_t>(rowLow + 1);
    // Each dummy work takes the number after the largest of the plan's.
    std::vector<Tedge*> works;
    GetWorks(works);
    std::int32_t nextNumber = GetMaxWorkNumber(works) + 1;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        Tvertex* from = previous[i]->GetEndNode();
        Tvertex* to = copy[i]->GetStartNode();
        // The copy leads nowhere yet, so a tie into it closes no loop; only a
        // node tied to itself (the copy's start merged there) is left out.
        if (from == to) continue;
        auto made = std::make_unique<Tedge>();
        made->SetWorkdata(dummy);
        Tedge* x = LinkWork(from, to, std::move(made));
        x->SetWorkNumber(nextNumber++);
        MoveNodeTime(from, static_cast<float>(from->GetTime()));
        for (auto k = static_cast<std::int32_t>(rowLow); k < rowHigh; ++k) {
            if (!FindWorkInNodeRangeOnRow(k, x)) {
                dummyRow = k;
                break;
            }
        }
        if (FindWorkInRow(x->GetStartNodeX(*this), x->GetEndNodeX(*this), dummyRow, 0, x)) ShiftRows(dummyRow, 1);
        x->SetRow(dummyRow);
    }

    // The last tie is a merge rather than a dummy work; for a section of one
    // work the two nodes are one already.
    Tvertex* lastEnd = previous[n - 1]->GetEndNode();
    Tvertex* lastStart = copy[n - 1]->GetStartNode();
    if (lastEnd != lastStart) JoinNodes(lastEnd, lastStart);
    return copy;
}

bool Tpertgra::TiesKeepNetworkOpen(const std::vector<Tedge*>& previous) const
{
    std::unordered_set<const Tvertex*> held;
    for (const auto& v : nodes) held.insert(v.get());
    for (const Tedge* w : previous)
        if (!w || !held.count(w->GetStartNode()) || !held.count(w->GetEndNode())) return false;
    // The copy is reached only through the ends of the previous section's works
    // but the last (at the first, by the insertion; at the others, by the dummy
    // works). Merging the last end into the copy closes a loop exactly when
    // that end leads to one of them.
    const std::size_t n = previous.size();
    if (n < 2) return true;
    std::unordered_set<const Tvertex*> tied;
    for (std::size_t i = 0; i + 1 < n; ++i) tied.insert(previous[i]->GetEndNode());
    Tvertex* lastEnd = previous[n - 1]->GetEndNode();
    std::vector<Tvertex*> reached{lastEnd};
    CollectReachableNodes(lastEnd, reached);
    return std::none_of(reached.begin(), reached.end(), [&](const Tvertex* v) { return tied.count(v) != 0; });
}
