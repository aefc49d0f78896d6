// Generated plans for the Gantt benchmarks and tests: the layered plan of the
// other benchmarks with names and groups, every 40th work split in two, and
// every 50th work carrying an expanded child plan of three works.
#pragma once

#include "bench/plan_generator.h"

#include <string>

inline std::unique_ptr<Tpertgra> GenerateGanttPlan(int workCount, unsigned seed = 1)
{
    std::unique_ptr<Tpertgra> plan = GenerateLayeredPlan(workCount, seed);
    std::vector<Tedge*> works = plan->GetWorksInOrder();
    int k = 0;
    for (Tedge* w : works) {
        Tworkdata& d = *w->GetWorkdata();
        d.name = "Work " + std::to_string(k) + (k % 7 == 0 ? " with a longer name that wraps in its cell" : "");
        d.groupNumber = k / 25;
        if (k % 50 == 7) {
            Tpertgra* child = w->GetOrCreateSubNetwork(plan.get());
            std::vector<Tvertex*> nodes;
            for (int i = 0; i < 4; ++i) nodes.push_back(child->AddNode(std::make_unique<Tvertex>()));
            for (int i = 0; i < 3; ++i) {
                auto c = std::make_unique<Tedge>();
                c->SetDuration(1 + i);
                c->SetName("Child " + std::to_string(i));
                Tedge* e = nodes[static_cast<std::size_t>(i)]->AppendWork(std::move(c));
                e->SetNodes(nodes[static_cast<std::size_t>(i)], nodes[static_cast<std::size_t>(i + 1)]);
                nodes[static_cast<std::size_t>(i)]->SetOutDegree(1);
                nodes[static_cast<std::size_t>(i + 1)]->SetInDegree(1);
            }
            child->RenumberAndRecalculate();
            w->SetExpanded(1);
        }
        ++k;
    }
    // Every 40th work is split after its first day the way a split links its
    // segments (a new joint node, the later segment a copy of the work's data
    // without a name), and the plan is scheduled once at the end: splitting
    // through Tedge::SplitAt reschedules the whole plan at every split.
    k = 0;
    std::vector<Tedge*> firstSegments;
    for (Tedge* w : works) {
        if (k++ % 40 != 3 || w->GetSubNetwork() || w->GetDuration() < 2 || w->IsDummy()) continue;
        Tvertex* joint = plan->AddNode(std::make_unique<Tvertex>());
        Tvertex* end = w->GetEndNode();
        Tworkdata second(*w->GetWorkdata());
        second.SetDuration(w->GetDuration() - 1);
        second.SetName("");
        w->SetDuration(1);
        auto later = std::make_unique<Tedge>();
        *later->GetWorkdata() = second;
        Tedge* segment = joint->AppendWork(std::move(later));
        w->SetNodes(w->GetStartNode(), joint);
        segment->SetNodes(joint, end);
        joint->SetInDegree(1);
        joint->SetOutDegree(1);
        joint->SetSegmentJoint(1);
        segment->SetIsSegment(1);
        segment->SetRow(w->GetRow());
        w->SetNextSegment(segment);
        firstSegments.push_back(w);
    }
    plan->RenumberAndRecalculate();
    // The schedule keeps a joint's time as it stands, so each joint is put at
    // the end of its first segment, as a split leaves it, and the plan is
    // numbered and scheduled again from those times.
    if (!firstSegments.empty()) {
        for (Tedge* w : firstSegments) w->GetEndNode()->SetTimeValue(w->GetFinish());
        plan->RenumberAndRecalculate();
    }
    plan->SetViewKind(0);
    return plan;
}
