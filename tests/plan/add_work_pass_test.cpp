// A work added anywhere ends in one whole pass over the network, which the
// add's own duration or source move has mostly made already: whichever way the
// add went, the whole pass, node times and numbering made once more after it
// change nothing. On plans with rest days, parts of their own, dummies,
// auxiliary and split works, child plans, for every kind of add.
#include "schedule_cases.h"

#include "bench/plan_generator.h"

#include "core/draw_mode.h"
#include "model/work_kinds.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using schedulecases::ScheduleOf;

struct TAddCase {
    const char* name;
    // Makes the add on the plan with data of the case: 1 made, 0 refused, -1
    // the plan has no place for it.
    std::function<int(Tpertgra&, Tworkdata&)> add;
    double start = 0.0;
    double duration = 3.0;
    const char* type = nullptr;
};

std::vector<Tedge*> WorksOf(const Tpertgra& plan)
{
    std::vector<Tedge*> works;
    plan.GetWorks(works);
    return works;
}

Tedge* FindWork(const Tpertgra& plan, const std::function<bool(const Tedge*)>& wanted)
{
    for (Tedge* w : WorksOf(plan))
        if (wanted(w)) return w;
    return nullptr;
}

Tedge* RealWork(const Tpertgra& plan)
{
    return FindWork(plan, [](const Tedge* w) { return !w->IsDummy() && !w->IsLaterSegment() && !w->GetSubNetwork(); });
}

TEST(AddWorkPass, IsTheWholePass)
{
    testsupport::EnsureQtApp();
    const TAddCase cases[] = {
        {"after a work", [](Tpertgra& p, Tworkdata& d) { return p.AddWorkAfter(RealWork(p), &d) != nullptr; }},
        {"before a work", [](Tpertgra& p, Tworkdata& d) { return p.AddWorkBefore(RealWork(p), &d) != nullptr; }},
        {"before a later segment",
         [](Tpertgra& p, Tworkdata& d) {
             Tedge* w = FindWork(p, [](const Tedge* e) { return e->IsLaterSegment(); });
             return w ? p.AddWorkBefore(w, &d) != nullptr : -1;
         }},
        {"after a work holding a child plan",
         [](Tpertgra& p, Tworkdata& d) {
             Tedge* w = FindWork(p, [](const Tedge* e) { return e->GetSubNetwork() != nullptr; });
             return w ? p.AddWorkAfter(w, &d) != nullptr : -1;
         }},
        {"at a node",
         [](Tpertgra& p, Tworkdata& d) { return p.InsertWorkAtNode(RealWork(p)->GetEndNode(), &d) != nullptr; }},
        {"between two nodes",
         [](Tpertgra& p, Tworkdata& d) {
             Tedge* w = RealWork(p);
             return p.AddWorkBetweenNodes(w->GetStartNode(), w->GetEndNode(), &d, w->GetStartNode()->GetPosition()) ==
                    1;
         }},
        {"of no duration between two nodes",
         [](Tpertgra& p, Tworkdata& d) {
             Tedge* w = RealWork(p);
             return p.AddWorkBetweenNodes(w->GetStartNode(), w->GetEndNode(), &d, w->GetStartNode()->GetPosition()) ==
                    1;
         },
         0.0, 0.0},
        {"standalone at the start",
         [](Tpertgra& p, Tworkdata& d) {
             return p.AddStandaloneWork({0, 0}, &d) != nullptr;
         },
         0.0, 2.0},
        {"standalone later",
         [](Tpertgra& p, Tworkdata& d) {
             return p.AddStandaloneWork({0, 0}, &d) != nullptr;
         },
         5.0, 2.0},
        {"standalone before the project start",
         [](Tpertgra& p, Tworkdata& d) {
             return p.AddStandaloneWork({0, 0}, &d) != nullptr;
         },
         -3.0, 2.0},
        {"standalone of no duration",
         [](Tpertgra& p, Tworkdata& d) {
             return p.AddStandaloneWork({0, 0}, &d) != nullptr;
         },
         4.0, 0.0},
        {"a milestone after the last work",
         [](Tpertgra& p, Tworkdata& d) {
             Tedge* last = FindWork(p, [](const Tedge* w) { return w->GetEndNode()->GetOutDegree() == 0; });
             return p.AddWorkAfterNode(last->GetEndNode(), &d, 0.0) != nullptr;
         },
         0.0, 0.0, workkind::Milestone},
        {"beside a critical work, as long, an end node away from its time",
         [](Tpertgra& p, Tworkdata& d) {
             // The new work ends on its end node's time, so its duration moves
             // no node time; a last node left later than the pass puts it is
             // still brought back by the add's node times.
             p.UpdateNodeTimes();
             Tedge* w = FindWork(p, [](const Tedge* e) {
                 return !e->IsDummy() && e->IsCritical() && e->GetDuration() > 0 && !e->GetSubNetwork();
             });
             Tvertex* last = nullptr;
             for (const auto& v : p.nodes)
                 if (w && !v->GetFirstWork() && v.get() != w->GetEndNode()) last = v.get();
             if (!w || !last) return -1;
             last->SetTimeValue(last->GetTime() + 5.0);
             d.SetStart(w->GetStartNode()->GetTime());
             d.SetDuration(w->GetDuration());
             return p.AddWorkBetweenNodes(w->GetStartNode(), w->GetEndNode(), &d, w->GetStartNode()->GetPosition());
         }},
        {"an auxiliary work beside a work",
         [](Tpertgra& p, Tworkdata& d) {
             Tedge* w = RealWork(p);
             return p.AddWorkBetweenNodes(w->GetStartNode(), w->GetEndNode(), &d, w->GetStartNode()->GetPosition()) ==
                    1;
         },
         0.0, 0.0, workkind::Auxiliary},
    };
    const struct {
        const char* name;
        std::function<std::unique_ptr<Tpertgra>()> make;
    } plans[] = {
        {"mixed plan", schedulecases::MixedPlan},
        {"layered plan", [] { return GenerateLayeredPlan(600, 7); }},
    };
    for (const auto& p : plans) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(p.name) + ", " + c.name);
            const std::unique_ptr<Tpertgra> plan = p.make();
            // The plan as a planner meets it: its last pass kept for the next edit.
            plan->RenumberAndRecalculate();
            plan->CalculateTimesAllParts();
            plan->SetViewKind(1);
            plan->Refresh(TPertDrawMode());
            Tworkdata data;
            data.SetStart(c.start);
            data.SetDuration(c.duration);
            if (c.type) data.SetType(c.type);
            const int added = c.add(*plan, data);
            if (added < 0) continue;
            ASSERT_EQ(added, 1);
            const std::string made = ScheduleOf(*plan);
            plan->CalculateTimesAllParts();
            plan->UpdateNodeTimes();
            plan->RenumberNodes();
            EXPECT_EQ(ScheduleOf(*plan), made);
        }
    }
}

} // namespace
