// Generator of layered random arrow diagrams for the benchmarks: works and dummy
// works between nodes of successive layers, several start and end nodes, a few
// rest intervals. The same seed gives the same plan.
#pragma once

#include "calendar/project_calendar.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/work_kinds.h"
#include "model/workdata.h"
#include "plan/pertgra.h"

#include <memory>
#include <random>
#include <vector>

inline std::unique_ptr<Tpertgra> GenerateLayeredPlan(int workCount, unsigned seed = 1)
{
    auto plan = std::make_unique<Tpertgra>();
    std::mt19937 rng(seed);
    const int nodeCount = std::max(4, workCount / 2);
    const int width = std::max(2, nodeCount / 200);
    std::vector<Tvertex*> nodes;
    for (int i = 0; i < nodeCount; ++i) nodes.push_back(plan->AddNode(std::make_unique<Tvertex>()));
    auto link = [&](int a, int b, double duration, bool dummy) {
        auto w = std::make_unique<Tedge>();
        w->SetDuration(dummy ? 0.0 : duration);
        if (dummy) w->GetWorkdata()->SetType(workkind::Dummy);
        w->SetWorkNumber(a + 1);
        Tedge* e = nodes[static_cast<std::size_t>(a)]->AppendWork(std::move(w));
        e->SetNodes(nodes[static_cast<std::size_t>(a)], nodes[static_cast<std::size_t>(b)]);
        nodes[static_cast<std::size_t>(a)]->SetOutDegree(nodes[static_cast<std::size_t>(a)]->GetOutDegree() + 1);
        nodes[static_cast<std::size_t>(b)]->SetInDegree(nodes[static_cast<std::size_t>(b)]->GetInDegree() + 1);
    };
    // Every node past the first layer gets one work from the layer before it;
    // the rest of the works join random earlier layers.
    int made = 0;
    for (int i = width; i < nodeCount && made < workCount; ++i, ++made) {
        const int layer = i / width;
        const int from = (layer - 1) * width + static_cast<int>(rng() % width);
        link(from, i, 1 + rng() % 10, rng() % 10 == 0);
    }
    while (made < workCount) {
        const int to = width + static_cast<int>(rng() % (nodeCount - width));
        const int layer = to / width;
        const int fromLayer = static_cast<int>(rng() % layer);
        const int from = fromLayer * width + static_cast<int>(rng() % width);
        link(from, to, 1 + rng() % 10, rng() % 8 == 0);
        ++made;
    }
    TPertTime_out rest;
    for (int k = 0; k < 3; ++k) {
        const int start = plan->GetProjectStart() + (10 + 30 * k) * 86400;
        rest.Intervals.push_back(Ttimeintval(start, start + 2 * 86400 - 1));
    }
    plan->SetRestDays(rest);
    plan->RenumberAndRecalculate();
    return plan;
}
