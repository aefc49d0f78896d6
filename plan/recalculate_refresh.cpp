// The refresh that ends most edits: starts kept within their float, free
// milestones removed, node rows aligned with their works, then the layout of
// the current view. And the plan's resource totals by name.
#include "plan/pertgra.h"

#include "core/draw_mode.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/flat_schedule.h"

void Tpertgra::RecalculateAndRefresh(const TPertDrawMode& mode)
{
    LimitStartsToLatest();
    AlignNodeRows();
    Refresh(mode);
}

void Tpertgra::RenumberRecalculateAndRefresh(const TPertDrawMode& mode)
{
    RenumberAndRecalculate();
    // A loop refused by the sort says so again on the second sort.
    if (orderedNodes.size() != nodes.size()) {
        RecalculateAndRefresh(mode);
        return;
    }
    // Nothing changed since the sort and the recalculation above: another of
    // each would give the same order and the same times.
    LimitCalculatedStartsToLatest();
    AlignNodeRows();
    Refresh(mode);
}

void Tpertgra::RemoveFreeMilestones()
{
    std::vector<Tedge*> milestones;
    flatschedule::ForEachWork(*this, [&](Tedge* w) {
        if (w->IsMilestone()) milestones.push_back(w);
    });
    for (Tedge* w : milestones) {
        const Tvertex* s = w->GetStartNode();
        const Tvertex* e = w->GetEndNode();
        // A milestone joined to the network at either end stays.
        if (s && e && s->GetInDegree() == 0 && s->GetOutDegree() == 1 && e->GetOutDegree() == 0 &&
            e->GetInDegree() == 1)
            DeleteWork(w);
    }
}

void Tpertgra::AlignNodeRows()
{
    RemoveFreeMilestones();
    const auto isMilestone = [](const Tedge* w) { return w->IsMilestone(); };
    for (const auto& v : nodes) {
        const int in = v->GetInDegree();
        const int out = v->GetOutDegree();
        if (in == 1 && out == 1) {
            const Tedge* w = FindLatestIncomingWork(v.get());
            const Tedge* f = v->GetFirstWork();
            if (!w || !f || v->GetRow() == static_cast<int>(w->GetRow()) ||
                v->GetRow() == static_cast<int>(f->GetRow()))
                continue;
            if (!isMilestone(f)) v->SetRow(static_cast<std::int32_t>(f->GetRow()));
        } else if (in == 1) {
            const Tedge* w = FindLatestIncomingWork(v.get());
            if (w && !isMilestone(w)) v->SetRow(static_cast<std::int32_t>(w->GetRow()));
        } else if (out == 1) {
            const Tedge* f = v->GetFirstWork();
            if (f && !isMilestone(f)) v->SetRow(static_cast<std::int32_t>(f->GetRow()));
        }
    }
}

double Tpertgra::GetResourceTotal(const std::string& name) const
{
    double total = 0.0;
    for (const auto& v : nodes)
        for (const Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
            total += w->GetWorkdata()->GetNamedResourceTotal(name);
    return total;
}

double Tpertgra::GetResourceAmountInPeriod(const std::string& name, double start, double end) const
{
    double total = 0.0;
    for (const auto& v : nodes)
        for (const Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
            total += w->GetWorkdata()->GetNamedResourceAmountInPeriod(name, start, end);
    return total;
}
