// Renumbering and recalculating a plan must leave what its plain steps leave
// (sort, number, move the first node to 0, then the numbering pass), whether
// the move moved nodes or not: compared on every field the schedule writes,
// on plans with rest days, parts of their own, dummies, auxiliary and split
// works, child plans and nodes left away from their pass's times. A second
// run with nothing changed since the first is taken as done; one after a
// change must still give what the plain steps give.
#include "schedule_cases.h"

#include "bench/gantt_plan_generator.h"
#include "bench/plan_generator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using schedulecases::ScheduleOf;

void RenumberAndRecalculatePlainly(Tpertgra& plan)
{
    plan.UpdateAuxiliaryWorks();
    plan.SortTopologically();
    const std::vector<Tvertex*> list = plan.NumberNodesInOrder(plan.orderedNodes);
    if (list.empty()) return;
    plan.MoveNodeTime(list.front(), 0.0f);
    plan.CalculateTimes();
}

// The layered plan with some durations changed and not yet recalculated.
std::unique_ptr<Tpertgra> EditedLayeredPlan()
{
    auto plan = GenerateLayeredPlan(600, 7);
    std::vector<Tedge*> works;
    plan->GetWorks(works);
    for (std::size_t i = 0; i < works.size(); i += 37) works[i]->SetDuration(works[i]->GetDuration() + 2.5);
    return plan;
}

// Two parts whose first node starts late: moving it to 0 brings its end node
// before the other part's nodes, which the numbering must follow.
std::unique_ptr<Tpertgra> LateFirstNode()
{
    auto plan = std::make_unique<Tpertgra>();
    PlanBuilder b(*plan);
    b.Calendar();
    b.Nodes(4);
    b.n[0]->SetTimeValue(2.0);
    b.n[1]->SetTimeValue(6.0);
    b.n[2]->SetTimeValue(3.0);
    b.n[3]->SetTimeValue(4.0);
    b.Work(0, 1, 1.5)->SetStart(2.0);
    b.Work(2, 3, 1.0)->SetStart(3.0);
    return plan;
}

TEST(RenumberAndRecalculate, EqualsItsPlainSteps)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<Tpertgra>()> make;
    } cases[] = {
        {"mixed plan", schedulecases::MixedPlan},   {"nodes away from their times", schedulecases::UnscheduledPlan},
        {"a late first node", LateFirstNode},       {"layered plan", [] { return GenerateLayeredPlan(600, 7); }},
        {"edited layered plan", EditedLayeredPlan}, {"split Gantt plan", [] { return GenerateGanttPlan(300, 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Tpertgra> made = c.make();
        const std::unique_ptr<Tpertgra> fast(made->CloneScheduled());
        const std::unique_ptr<Tpertgra> plain(made->CloneScheduled());
        fast->RenumberAndRecalculate();
        RenumberAndRecalculatePlainly(*plain);
        EXPECT_EQ(ScheduleOf(*fast), ScheduleOf(*plain));
        EXPECT_TRUE(fast->IsEqual(plain.get()));
    }
}

// Runs, changes, runs again: the second run must leave what the plain steps
// leave on a copy made and changed alike, however little the change.
TEST(RenumberAndRecalculate, RunAgainAfterAChangeEqualsItsPlainSteps)
{
    const auto firstWork = [](Tpertgra& plan) {
        std::vector<Tedge*> works;
        plan.GetWorks(works);
        return works.front();
    };
    const struct {
        const char* name;
        std::function<void(Tpertgra&)> change;
    } cases[] = {
        {"nothing", [](Tpertgra&) {}},
        {"a duration", [&](Tpertgra& p) { firstWork(p)->SetDuration(firstWork(p)->GetDuration() + 4.0); }},
        {"a source's time", [](Tpertgra& p) { p.GetSourceNodes(p.orderedNodes).back()->SetTimeValue(3.0); }},
        {"the rest days",
         [](Tpertgra& p) {
             TPertTime_out rest;
             rest.Intervals.push_back(Ttimeintval(kPlanStart + 2 * kDay, kPlanStart + 5 * kDay));
             p.SetRestDays(rest);
         }},
        {"a lone node added", [](Tpertgra& p) { p.AddNode(std::make_unique<Tvertex>()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Tpertgra> fast = LateFirstNode();
        const std::unique_ptr<Tpertgra> plain = LateFirstNode();
        fast->RenumberAndRecalculate();
        c.change(*fast);
        fast->RenumberAndRecalculate();
        RenumberAndRecalculatePlainly(*plain);
        c.change(*plain);
        RenumberAndRecalculatePlainly(*plain);
        EXPECT_EQ(ScheduleOf(*fast), ScheduleOf(*plain));
        EXPECT_TRUE(fast->IsEqual(plain.get()));
    }
}

} // namespace
