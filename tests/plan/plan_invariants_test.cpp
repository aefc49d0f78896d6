// The invariant checker holds on sound plans (by hand, generated, after the
// existing structural edits) and catches each kind of damage it is meant to.
#include "plan_builder.h"
#include "plan_invariants.h"

#include "bench/plan_generator.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(PlanInvariants, HoldOnSoundPlans)
{
    Tpertgra site;
    BuildSitePlan(site);
    ExpectPlanInvariants(site, "site plan");

    // The works are listed once, before any delete, so index 7 still names the selected work after
    // work 5 is gone. Deleting a selected work must also take it out of the selection, or the
    // second check fails.
    for (unsigned seed : {1u, 2u, 3u}) {
        auto plan = GenerateLayeredPlan(300, seed);
        ExpectPlanInvariants(*plan, "generated");
        std::vector<Tedge*> works;
        plan->GetWorks(works);
        plan->AddToSelection(works[7]);
        plan->DeleteWork(works[5]);
        plan->DeleteWork(works[7]);
        ExpectPlanInvariants(*plan, "after deletes");
    }
}

TEST(PlanInvariants, CatchEachKindOfDamage)
{
    // `message` is a fragment of the checker's own failure text, so rewording a message there
    // means changing it here too.
    struct Case {
        const char* name;
        const char* message;
        void (*damage)(Tpertgra&, PlanBuilder&);
    };
    const Case cases[] = {
        {"stored out-degree", "stored out-degree",
         [](Tpertgra&, PlanBuilder& b) { b.n[0]->SetOutDegree(b.n[0]->GetOutDegree() + 1); }},
        {"stored in-degree", "stored in-degree",
         [](Tpertgra&, PlanBuilder& b) { b.n[3]->SetInDegree(b.n[3]->GetInDegree() + 1); }},
        {"wrong start node", "starts elsewhere",
         [](Tpertgra&, PlanBuilder& b) { b.n[1]->GetFirstWork()->SetStartNode(b.n[0]); }},
        {"node numbers", "node numbers", [](Tpertgra&, PlanBuilder& b) { b.n[2]->SetNumber(9); }},
        {"selection", "selection holds",
         [](Tpertgra& plan, PlanBuilder&) { plan.selection.push_back(reinterpret_cast<Tedge*>(&plan)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tpertgra plan;
        BuildSitePlan(plan);
        PlanBuilder b(plan);
        // The damage functions pick nodes by index in `b.n`, which therefore follows the order of
        // `plan.nodes`.
        for (const auto& v : plan.nodes) b.n.push_back(v.get());
        // The selection case adds the plan's own address, which can equal no work; the checker's
        // selection loop looks it up by address.
        c.damage(plan, b);
        ::testing::TestPartResultArray failures;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            // The reporter collects failures only until this block closes; the expectation on
            // `named` must stay outside, or its own failure would be swallowed.
            ExpectPlanInvariants(plan, c.name);
        }
        // One kind of damage may break several invariants, so one matching message is enough.
        bool named = false;
        for (int i = 0; i < failures.size(); ++i)
            named = named || std::string(failures.GetTestPartResult(i).message()).find(c.message) != std::string::npos;
        EXPECT_TRUE(named) << "no failure names \"" << c.message << "\"";
        // The false selection entry goes before the plan is destroyed.
        plan.selection.clear();
    }
}

} // namespace
