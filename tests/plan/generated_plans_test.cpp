// The generated plans that the benchmarks and tests edit must be plans the
// program itself could leave behind: otherwise an edit checked against a copy
// refreshed from scratch fails for a reason the edit has nothing to do with.
#include "bench/gantt_plan_generator.h"
#include "bench/plan_generator.h"
#include "core/draw_mode.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "plan/pertgra.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct TGeneratedCase {
    bool gantt;
    int works;
    unsigned seed;
    int viewKind;
};

std::string Describe(const TGeneratedCase& c)
{
    return std::string(c.gantt ? "gantt" : "layered") + " plan of " + std::to_string(c.works) + " works, seed " +
           std::to_string(c.seed) + ", view " + std::to_string(c.viewKind);
}

TEST(GeneratedPlans, RecalculatingRefreshMatchesAFreshCopy)
{
    testsupport::EnsureQtApp();
    // The Gantt plans split works; 150 works is the smallest size of seed 1
    // whose split joints were left at time 0 and moved on the first
    // recalculation, leaving node numbers and critical marks behind.
    const TGeneratedCase cases[] = {
        {true, 150, 1, 1},
        {true, 400, 2, 0},
        {true, 2000, 7, 1},
        {false, 2000, 7, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c));
        auto plan = c.gantt ? GenerateGanttPlan(c.works, c.seed) : GenerateLayeredPlan(c.works, c.seed);
        plan->SetViewKind(c.viewKind);
        plan->Refresh(TPertDrawMode());

        // A split's joint stands where its first segment ends, as a split leaves it.
        for (const auto& v : plan->nodes)
            if (v->IsSegmentJoint() && v->GetInDegree() == 1) {
                const Tedge* first = v->IncomingWorks().front();
                EXPECT_DOUBLE_EQ(v->GetTime(), first->GetFinish()) << "joint node " << v->GetNumber();
            }

        plan->RecalculateAndRefresh(TPertDrawMode());
        const std::unique_ptr<Tpertgra> copy(plan->Clone());
        copy->SetViewKind(c.viewKind);
        copy->RecalculateAndRefresh(TPertDrawMode());
        EXPECT_TRUE(copy->IsEqual(plan.get()));
    }
}

// A work end carried to another node on a generated plan, then the plan
// against a copy laid out by the whole refresh: a node left on a row the
// refresh would not give it moves at the next refresh, far from the edit.
TEST(GeneratedPlans, MovedWorkEndMatchesAFreshCopy)
{
    testsupport::EnsureQtApp();
    struct TEndCase {
        TGeneratedCase plan;
        bool moveEnd;
    };
    // The Gantt plan of seed 7 left the moved work's start node a row above
    // its one leaving work.
    const TEndCase cases[] = {
        {{true, 2000, 7, 1}, true},
        {{true, 2000, 7, 1}, false},
        {{false, 2000, 7, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.plan) + (c.moveEnd ? ", end moved" : ", start moved"));
        auto plan = c.plan.gantt ? GenerateGanttPlan(c.plan.works, c.plan.seed)
                                 : GenerateLayeredPlan(c.plan.works, c.plan.seed);
        plan->SetViewKind(c.plan.viewKind);
        plan->Refresh(TPertDrawMode());
        std::vector<Tedge*> works;
        plan->GetWorks(works);
        // A work in the middle and the first node no path joins to it.
        Tedge* w = works[works.size() / 2];
        Tvertex* target = nullptr;
        for (const auto& v : plan->nodes) {
            Tvertex* n = v.get();
            if (n == w->GetStartNode() || n == w->GetEndNode() || plan->PathExists(n, w->GetEndNode()) ||
                plan->PathExists(w->GetEndNode(), n) || plan->PathExists(n, w->GetStartNode()) ||
                plan->PathExists(w->GetStartNode(), n))
                continue;
            target = n;
            break;
        }
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(c.moveEnd ? plan->MoveWorkEndToNode(w, target) : plan->MoveWorkStartToNode(w, target));
        const std::unique_ptr<Tpertgra> copy(plan->Clone());
        copy->SetViewKind(c.plan.viewKind);
        copy->Refresh(TPertDrawMode());
        EXPECT_TRUE(copy->IsEqual(plan.get()));
    }
}

// The renumbering, recalculating refresh in one call against its two steps,
// on plans left stale by edits: durations changed, works gone, starts pushed
// past their latest start.
TEST(GeneratedPlans, RenumberRecalculateAndRefreshMatchesItsTwoSteps)
{
    testsupport::EnsureQtApp();
    const TGeneratedCase cases[] = {
        {true, 400, 2, 0},
        {true, 600, 7, 1},
        {false, 800, 7, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c));
        auto plan = c.gantt ? GenerateGanttPlan(c.works, c.seed) : GenerateLayeredPlan(c.works, c.seed);
        plan->SetViewKind(c.viewKind);
        plan->Refresh(TPertDrawMode());
        std::vector<Tedge*> works;
        plan->GetWorks(works);
        for (std::size_t i = 0; i < works.size(); i += 29) works[i]->SetDuration(works[i]->GetDuration() + 3.0);
        for (std::size_t i = 5; i < works.size(); i += 31) works[i]->SetStart(works[i]->GetStart() + 40.0);
        for (std::size_t i = 17; i < works.size(); i += 97) plan->DeleteWork(works[i]);
        const std::unique_ptr<Tpertgra> oneCall(plan->Clone());
        const std::unique_ptr<Tpertgra> twoSteps(plan->Clone());
        for (Tpertgra* p : {oneCall.get(), twoSteps.get()}) p->SetViewKind(c.viewKind);
        oneCall->RenumberRecalculateAndRefresh(TPertDrawMode());
        twoSteps->RenumberAndRecalculate();
        twoSteps->RecalculateAndRefresh(TPertDrawMode());
        EXPECT_TRUE(oneCall->IsEqual(twoSteps.get()));
        for (std::size_t i = 0; i < oneCall->nodes.size(); ++i) {
            const Tvertex& a = *oneCall->nodes[i];
            const Tvertex& b = *twoSteps->nodes[i];
            EXPECT_EQ(a.GetTime(), b.GetTime());
            EXPECT_EQ(a.GetEarliestTime(), b.GetEarliestTime());
            EXPECT_EQ(a.GetLatestTime(), b.GetLatestTime());
            for (const Tedge *x = a.GetFirstWork(), *y = b.GetFirstWork(); x && y;
                 x = x->GetNextWork(), y = y->GetNextWork())
                EXPECT_EQ(x->GetStart(), y->GetStart());
        }
    }
}

} // namespace
