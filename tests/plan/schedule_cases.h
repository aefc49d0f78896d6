// Plans with a little of everything the schedule deals with, and what the
// schedule leaves in a plan written out as text, for tests that compare a
// quicker way of scheduling with the plain one.
#pragma once

#include "plan_builder.h"

#include "model/edge.h"
#include "model/vertex.h"
#include "model/work_kinds.h"
#include "model/workdata.h"
#include "plan/pertgra.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace schedulecases {

// A plan with a little of everything the schedule has to deal with.
inline std::unique_ptr<Tpertgra> MixedPlan()
{
    auto plan = std::make_unique<Tpertgra>();
    PlanBuilder b(*plan);
    b.Calendar({{2, 3}, {9, 9}});
    b.Nodes(9);
    b.Work(0, 1, 3);
    Tedge* split = b.Work(1, 2, 6);
    b.Work(0, 2, 0, workkind::Dummy);
    b.Work(0, 3, 1, workkind::Auxiliary);
    b.Work(2, 3, 2);
    Tedge* parent = b.Work(3, 4, 5);
    b.Work(2, 4, 1);
    b.Work(1, 4, 4);
    // A part of its own, with a start and end of its own.
    b.Work(5, 6, 4);
    b.Work(6, 7, 1);
    b.Work(5, 8, 2);
    b.Work(8, 7, 2);
    b.Schedule();
    EXPECT_EQ(split->SplitAt(2.0, plan.get()), 1);

    Tpertgra child;
    PlanBuilder cb(child);
    cb.Nodes(3);
    cb.Work(0, 1, 2);
    cb.Work(1, 2, 3);
    cb.Work(0, 2, 1);
    cb.Schedule();
    parent->SetSubNetworkCopy(&child);

    plan->SetNodeDisplacement(b.n[2], 12.0);
    plan->SetNodeDisplacement(b.n[6], 30.0);
    plan->RenumberAndRecalculate();
    return plan;
}

// Nodes left at times no pass gave them: the snapshot's clone numbers them anew.
inline std::unique_ptr<Tpertgra> UnscheduledPlan()
{
    auto plan = std::make_unique<Tpertgra>();
    PlanBuilder b(*plan);
    b.Calendar({{1, 1}});
    b.Nodes(6, 3.0f);
    b.Work(0, 1, 2);
    b.Work(0, 2, 2);
    b.Work(1, 3, 0, workkind::Dummy);
    b.Work(2, 3, 1);
    b.Work(3, 4, 3);
    b.Work(2, 5, 1);
    b.n[4]->SetTimeValue(1.0);
    return plan;
}

// Every node and work by its place in node and chain order, so that two plans'
// fields compare as numbers.
struct TPlaces {
    std::map<const Tvertex*, int> node;
    std::map<const Tedge*, int> work;
    explicit TPlaces(const Tpertgra& plan)
    {
        for (const auto& v : plan.nodes) {
            node.emplace(v.get(), static_cast<int>(node.size()));
            for (const Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
                work.emplace(w, static_cast<int>(work.size()));
        }
    }
};

// What the schedule leaves in a plan, child plans included, as text, every
// time to its last bit.
// A value written to its last bit.
inline std::string Exact(double x)
{
    char text[40];
    std::snprintf(text, sizeof text, "%a", x);
    return text;
}

inline std::string ScheduleOf(const Tpertgra& plan)
{
    const TPlaces at(plan);
    std::string out = "order";
    for (const Tvertex* v : plan.GetOrderedNodes()) out += " " + std::to_string(v ? at.node.at(v) : -1);
    for (const auto& v : plan.nodes) {
        out += "\nnode " + std::to_string(at.node.at(v.get())) + ": number " + std::to_string(v->GetNumber()) + "/" +
               std::to_string(v->GetDisplayNumber()) + " time " + Exact(v->GetTime()) + " earliest " +
               Exact(v->GetEarliestTime()) + " latest " + Exact(v->GetLatestTime()) + " critical " +
               std::to_string(v->IsCritical()) + " in";
        for (const Tedge* w : v->IncomingWorks()) out += " " + std::to_string(at.work.at(w));
        for (const Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
            const Tworkdata* d = w->GetWorkdata();
            out += "\n  work " + std::to_string(at.work.at(w)) + ": to " + std::to_string(w->GetEndNodeNumber()) +
                   " start " + Exact(d->GetStart()) + " duration " + Exact(d->GetDuration()) + " es " +
                   Exact(d->earliestStart) + " ls " + Exact(d->latestStart) + " critical " +
                   std::to_string(d->critical) + " next segment " +
                   std::to_string(w->GetNextSegment() ? at.work.at(w->GetNextSegment()) : -1);
            if (const Tpertgra* child = w->GetSubNetwork()) out += "\n  child {\n" + ScheduleOf(*child) + "\n}";
        }
    }
    out += "\ndisplacements " + std::to_string(plan.GetDisplacements().size());
    return out;
}

} // namespace schedulecases
