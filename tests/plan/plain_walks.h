// The plain way of finding the works that enter a node: a walk over every chain
// of the plan, as the readers did it before each node kept its incoming list.
// Tests compare the lists and their readers with these walks.
#pragma once

#include "model/edge.h"
#include "model/vertex.h"
#include "plan/pertgra.h"

#include <algorithm>
#include <cstddef>

// The finish of the works entering a node, walked over the topological order:
// the earliest finish of the first critical work met, else the latest finish.
inline double WalkIncomingFinish(const Tpertgra& plan, const Tvertex* node, const Tedge* excluded)
{
    if (node->GetInDegree() == 0) return node->GetTime();
    double result = 0.0;
    const std::size_t n = std::min(plan.orderedNodes.size(), static_cast<std::size_t>(plan.GetNodeCount()));
    for (std::size_t i = 0; i < n; ++i)
        for (const Tedge* e = plan.orderedNodes[i]->GetFirstWork(); e; e = e->GetNextWork()) {
            if (e == excluded || e->GetEndNode() != node) continue;
            if (e->IsCritical()) return e->GetEarliestFinish();
            if (e->GetFinish() > result) result = e->GetFinish();
        }
    return result;
}

// The latest finish of the works entering a node, auxiliary works left out.
inline double WalkLatestIncomingFinish(const Tpertgra& plan, const Tvertex* node, const Tedge* excluded)
{
    if (node->GetInDegree() == 0) return node->GetTime();
    double latest = 0.0;
    for (const auto& v : plan.nodes)
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
            if (w->GetEndNode() == node && w != excluded && !w->IsAuxiliary() && w->GetFinish() >= latest)
                latest = w->GetFinish();
    return std::max(latest, 0.0);
}
