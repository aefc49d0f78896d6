// The schedule passes over flat arrays against the plain passes: every step
// sequence the edits run, on plans with rest days, parts of their own,
// dummies, auxiliary and split works, child plans, nodes away from their
// pass's times and durations a float cannot hold, must leave every field the
// schedule writes as the plain passes leave it, also when the plan changes
// between two recalculations (the gathered network must be read again) and
// when it does not (it is used again, and a calculation just made is not
// made again).
#include "schedule_cases.h"

#include "bench/gantt_plan_generator.h"
#include "bench/plan_generator.h"
#include "plan/flat_schedule.h"
#include "platform/messagebox.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using schedulecases::ScheduleOf;

// A first node that starts late, with durations of a third of a day: moving
// it to 0 sets the durations of the works it carries again, as floats.
std::unique_ptr<Tpertgra> LateThirds()
{
    auto plan = std::make_unique<Tpertgra>();
    PlanBuilder b(*plan);
    b.Calendar({{4, 4}});
    b.Nodes(4);
    const float times[] = {2.0f, 6.0f, 3.0f, 7.0f};
    for (int i = 0; i < 4; ++i) b.n[i]->SetTimeValue(times[i]);
    b.Work(0, 1, 1.0 / 3.0)->SetStart(2.0);
    b.Work(1, 3, 2.0 / 3.0)->SetStart(6.0);
    b.Work(0, 2, 1.0 / 3.0)->SetStart(2.0);
    b.Work(2, 3, 1.0 / 3.0)->SetStart(3.0);
    return plan;
}

// A loop: the sort refuses it with its message.
std::unique_ptr<Tpertgra> Loop()
{
    auto plan = std::make_unique<Tpertgra>();
    PlanBuilder b(*plan);
    b.Calendar();
    b.Nodes(4);
    b.Work(0, 1, 1);
    b.Work(1, 2, 2);
    b.Work(2, 1, 1);
    b.Work(2, 3, 1);
    return plan;
}

// The layered plan with a node of no works standing after every other: a
// source alone, which ends the numbered pass later than the whole pass.
std::unique_ptr<Tpertgra> LateLoneNode()
{
    auto plan = GenerateLayeredPlan(600, 7);
    plan->AddNode(std::make_unique<Tvertex>())->SetTimeValue(20000.0);
    plan->RenumberAndRecalculate();
    return plan;
}

Tedge* MiddleWork(Tpertgra& plan)
{
    std::vector<Tedge*> works;
    plan.GetWorks(works);
    return works.empty() ? nullptr : works[works.size() / 2];
}

// The step sequences of the edits; each leaves what it did to compare.
void SortAndCalculate(Tpertgra& plan)
{
    plan.SortTopologically();
    plan.CalculateTimes();
}

void AllPartsThenNumbers(Tpertgra& plan)
{
    plan.SortTopologically();
    plan.CalculateTimesAllParts();
    plan.UpdateNodeTimes();
    plan.RenumberNodes();
}

void RenumberTwice(Tpertgra& plan)
{
    plan.RenumberAndRecalculate();
    plan.RenumberAndRecalculate();
}

// Two limits of the starts with a change between, as two refreshes after
// edits make them: the second sorts and calculates again only when the
// change moved something the passes read.
void LimitedTwice(Tpertgra& plan, const std::function<void(Tpertgra&)>& change)
{
    plan.LimitStartsToLatest();
    change(plan);
    plan.LimitStartsToLatest();
    plan.UpdateNodeTimes();
    plan.RenumberNodes();
}

// A whole recalculation, a change, and the recalculation an edit ends with.
void ChangedBetween(Tpertgra& plan, const std::function<void(Tpertgra&)>& change)
{
    AllPartsThenNumbers(plan);
    change(plan);
    plan.RenumberAndRecalculate();
    SortAndCalculate(plan);
}

// The steps on two copies of the plan, over flat arrays and by the plain
// passes, leave the same schedule.
void ExpectFlatAsPlain(const Tpertgra& made, const std::function<void(Tpertgra&)>& steps)
{
    const std::unique_ptr<Tpertgra> flat(made.CloneScheduled());
    const std::unique_ptr<Tpertgra> plain(made.CloneScheduled());
    steps(*flat);
    flatschedule::SetEnabled(false);
    steps(*plain);
    flatschedule::SetEnabled(true);
    EXPECT_EQ(ScheduleOf(*flat), ScheduleOf(*plain));
    EXPECT_TRUE(flat->IsEqual(plain.get()));
}

TEST(FlatSchedule, LeavesWhatThePlainPassesLeave)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<Tpertgra>()> make;
    } plans[] = {
        {"mixed plan", schedulecases::MixedPlan},
        {"nodes away from their times", schedulecases::UnscheduledPlan},
        {"late first node, thirds of a day", LateThirds},
        {"loop", Loop},
        {"layered plan", [] { return GenerateLayeredPlan(600, 7); }},
        {"late lone node", LateLoneNode},
        {"split Gantt plan", [] { return GenerateGanttPlan(300, 2); }},
    };
    const struct {
        const char* name;
        std::function<void(Tpertgra&)> steps;
    } sequences[] = {
        {"sort and calculate", SortAndCalculate},
        {"all parts, node times, numbers", AllPartsThenNumbers},
        {"renumber and recalculate twice", RenumberTwice},
        {"starts limited to the latest, numbers",
         [](Tpertgra& plan) {
             plan.LimitStartsToLatest();
             plan.UpdateNodeTimes();
             plan.RenumberNodes();
         }},
        {"starts limited twice", [](Tpertgra& plan) { LimitedTwice(plan, [](Tpertgra&) {}); }},
        {"rows shifted between two limits",
         [](Tpertgra& plan) { LimitedTwice(plan, [](Tpertgra& p) { p.ShiftRows(1, 1); }); }},
        {"node times between two limits",
         [](Tpertgra& plan) { LimitedTwice(plan, [](Tpertgra& p) { p.UpdateNodeTimes(); }); }},
        {"a node moved between two limits",
         [](Tpertgra& plan) {
             LimitedTwice(plan, [](Tpertgra& p) {
                 if (!p.nodes.empty()) p.MoveNodeTime(p.nodes.back().get(), 40.0f);
             });
         }},
        {"node times moved between two passes",
         [](Tpertgra& plan) {
             // The gathered network serves the second pass; the times it
             // numbers and starts from are read again.
             AllPartsThenNumbers(plan);
             // A move around a loop would never end.
             if (!plan.nodes.empty() && plan.orderedNodes.size() == plan.nodes.size()) {
                 Tvertex* v = plan.nodes[plan.nodes.size() / 2].get();
                 plan.MoveNodeTime(v, static_cast<float>(v->GetTime() + 3.0));
             }
             SortAndCalculate(plan);
             plan.LimitStartsToLatest();
         }},
        {"renumbered and recalculated before a limit",
         [](Tpertgra& plan) {
             plan.RenumberAndRecalculate();
             plan.LimitStartsToLatest();
         }},
        {"a duration changed between",
         [](Tpertgra& plan) {
             ChangedBetween(plan, [](Tpertgra& p) {
                 if (Tedge* w = MiddleWork(p)) w->SetDuration(w->GetDuration() + 2.5);
             });
         }},
        {"a work added between",
         [](Tpertgra& plan) {
             ChangedBetween(plan, [](Tpertgra& p) {
                 Tworkdata data;
                 data.SetDuration(4.0);
                 // A work that would close a loop is refused; a looped plan is left as it is.
                 if (Tedge* w = MiddleWork(p); w && !p.PathExists(w->GetEndNode(), w->GetStartNode()))
                     p.AddWorkAfter(w, &data);
             });
         }},
        {"a work added, its starts limited",
         [](Tpertgra& plan) {
             // The add ends in a whole pass, which the numbered pass of the
             // limit meets still standing.
             AllPartsThenNumbers(plan);
             Tworkdata data;
             data.SetDuration(4.0);
             if (Tedge* w = MiddleWork(plan); w && !plan.PathExists(w->GetEndNode(), w->GetStartNode()))
                 plan.AddWorkAfter(w, &data);
             plan.LimitStartsToLatest();
         }},
        {"a duration edited, its starts limited",
         [](Tpertgra& plan) {
             AllPartsThenNumbers(plan);
             if (Tedge* w = MiddleWork(plan)) w->ChangeDuration(w->GetDuration() + 6.5, &plan, false);
             plan.LimitStartsToLatest();
         }},
        {"a node set before its work's start, its starts limited",
         [](Tpertgra& plan) {
             // Numbered by time, the nodes are no topological order: the
             // numbered pass gives other times than the whole pass.
             AllPartsThenNumbers(plan);
             if (Tedge* w = MiddleWork(plan)) w->GetEndNode()->SetTimeValue(0.0);
             plan.LimitStartsToLatest();
         }},
        {"a parallel work added, its starts limited",
         [](Tpertgra& plan) {
             // A second work into the same end node: that node's incoming
             // list takes a new order while most others keep theirs.
             AllPartsThenNumbers(plan);
             Tworkdata data;
             data.SetDuration(2.0);
             if (Tedge* w = MiddleWork(plan)) plan.AddParallelWork(w, &data);
             plan.LimitStartsToLatest();
         }},
        {"another plan's passes, that plan gone, then an edit",
         [](Tpertgra& plan) {
             // The pass after it writes its records where the other plan's
             // memory kept its own.
             {
                 const std::unique_ptr<Tpertgra> other = GenerateLayeredPlan(900, 3);
                 other->RenumberAndRecalculate();
                 other->CalculateTimesAllParts();
             }
             AllPartsThenNumbers(plan);
             if (Tedge* w = MiddleWork(plan)) w->ChangeDuration(w->GetDuration() + 6.5, &plan, false);
             plan.LimitStartsToLatest();
         }},
        {"a work deleted between",
         [](Tpertgra& plan) {
             ChangedBetween(plan, [](Tpertgra& p) {
                 if (Tedge* w = MiddleWork(p)) p.DeleteWork(w);
             });
         }},
        {"a node moved between",
         [](Tpertgra& plan) {
             ChangedBetween(plan, [](Tpertgra& p) {
                 if (!p.nodes.empty()) p.MoveNodeTime(p.nodes.back().get(), 40.0f);
             });
         }},
    };
    TScriptedMessageBoxes boxes;
    for (const auto& p : plans) {
        for (const auto& s : sequences) {
            SCOPED_TRACE(std::string(p.name) + ", " + s.name);
            ExpectFlatAsPlain(*p.make(), s.steps);
        }
    }
}

// A work of the plan that the test's adds may use: not a dummy, not a later
// segment, with or without a child plan as asked; the middle one of those.
Tedge* AddableWork(Tpertgra& plan, bool withChild = false)
{
    std::vector<Tedge*> works;
    plan.GetWorks(works);
    std::erase_if(works, [&](const Tedge* w) {
        return w->IsDummy() || w->IsLaterSegment() || (w->GetSubNetwork() != nullptr) != withChild;
    });
    return works.empty() ? nullptr : works[works.size() / 2];
}

// Adds 4-day work after the work, as the add tool does: one whole pass, then
// the refresh's limit of the starts.
void AddAfter(Tpertgra& plan, Tedge* work)
{
    Tworkdata data;
    data.SetDuration(4.0);
    if (work) plan.AddWorkAfter(work, &data);
    plan.LimitStartsToLatest();
}

TEST(FlatSchedule, AddsLeaveWhatThePlainPassesLeave)
{
    // An add made where the network gathered is the plan's takes the add into
    // the gathered arrays; each case must also leave the next pass and the
    // next add as the plain passes leave them.
    const struct {
        const char* name;
        std::function<std::unique_ptr<Tpertgra>()> make;
    } plans[] = {
        {"mixed plan", schedulecases::MixedPlan},
        {"layered plan", [] { return GenerateLayeredPlan(600, 7); }},
        {"split Gantt plan", [] { return GenerateGanttPlan(300, 2); }},
    };
    auto withData = [](double duration, const std::function<void(Tpertgra&, Tworkdata&)>& add) {
        return [=](Tpertgra& plan) {
            Tworkdata data;
            data.SetDuration(duration);
            add(plan, data);
            plan.LimitStartsToLatest();
        };
    };
    const struct {
        const char* name;
        std::function<void(Tpertgra&)> add;
    } adds[] = {
        {"after a work", [](Tpertgra& p) { AddAfter(p, AddableWork(p)); }},
        {"after a work holding a child plan", [](Tpertgra& p) { AddAfter(p, AddableWork(p, true)); }},
        {"before a work", withData(2.0, [](Tpertgra& p, Tworkdata& d) { p.AddWorkBefore(AddableWork(p), &d); })},
        {"before a later segment", withData(2.0,
                                            [](Tpertgra& p, Tworkdata& d) {
                                                std::vector<Tedge*> works;
                                                p.GetWorks(works);
                                                for (Tedge* w : works)
                                                    if (w->IsLaterSegment()) {
                                                        p.AddWorkBefore(w, &d);
                                                        return;
                                                    }
                                            })},
        {"parallel to a work", withData(6.0, [](Tpertgra& p, Tworkdata& d) { p.AddParallelWork(AddableWork(p), &d); })},
        {"at a node",
         withData(1.5, [](Tpertgra& p, Tworkdata& d) { p.InsertWorkAtNode(AddableWork(p)->GetEndNode(), &d); })},
        {"after a node",
         withData(3.0, [](Tpertgra& p, Tworkdata& d) { p.AddWorkAfterNode(AddableWork(p)->GetStartNode(), &d, 0.0); })},
        {"before a node", withData(3.0,
                                   [](Tpertgra& p, Tworkdata& d) {
                                       p.AddWorkBeforeNode(AddableWork(p)->GetEndNode(), &d, TPosition2D(0.0, 0.0));
                                   })},
        {"standalone", withData(2.0,
                                [](Tpertgra& p, Tworkdata& d) {
                                    p.AddStandaloneWork({0, 0}, &d);
                                })},
        {"from the last node of the order to one before it",
         withData(2.0,
                  [](Tpertgra& p, Tworkdata& d) {
                      // The new work's end now comes after its start: the order changes.
                      const std::vector<Tvertex*> order = p.GetOrderedNodes();
                      for (Tvertex* v : order)
                          if (v != order.back() && !p.PathExists(v, order.back())) {
                              EXPECT_EQ(p.AddWorkBetweenNodes(order.back(), v, &d, {0, 0}), 1);
                              return;
                          }
                  })},
        {"after a duration set outside an edit",
         [](Tpertgra& p) {
             // The network gathered is not the plan's any more when the add begins.
             std::vector<Tedge*> works;
             p.GetWorks(works);
             Tedge* w = AddableWork(p);
             Tedge* other = works.front() != w ? works.front() : works.back();
             other->SetDuration(other->GetDuration() + 3.0);
             AddAfter(p, w);
         }},
        {"refused, closing a loop, then after a work",
         [](Tpertgra& p) {
             Tworkdata data;
             data.SetDuration(2.0);
             Tedge* w = AddableWork(p);
             EXPECT_EQ(p.AddWorkBetweenNodes(w->GetEndNode(), w->GetStartNode(), &data, {0, 0}), 0);
             AddAfter(p, w);
         }},
        {"two after each other",
         [](Tpertgra& p) {
             Tedge* w = AddableWork(p);
             AddAfter(p, w);
             AddAfter(p, w);
         }},
        {"one undone, then another",
         [](Tpertgra& p) {
             Tedge* w = AddableWork(p);
             Tworkdata data;
             data.SetDuration(4.0);
             Tedge* added = p.AddWorkAfter(w, &data);
             p.LimitStartsToLatest();
             p.DeleteWork(added);
             p.RenumberAndRecalculate();
             AddAfter(p, w);
         }},
        {"another plan's add first",
         [](Tpertgra& p) {
             // The arrays gathered belong to the other plan when this one adds.
             const std::unique_ptr<Tpertgra> other(p.CloneScheduled());
             AllPartsThenNumbers(*other);
             AddAfter(*other, AddableWork(*other));
             AddAfter(p, AddableWork(p));
         }},
    };
    TScriptedMessageBoxes boxes;
    for (const auto& p : plans) {
        for (const auto& a : adds) {
            SCOPED_TRACE(std::string(p.name) + ", " + a.name);
            ExpectFlatAsPlain(*p.make(), [&](Tpertgra& plan) {
                AllPartsThenNumbers(plan);
                a.add(plan);
                // The next edit's passes and add read what the add left.
                AddAfter(plan, AddableWork(plan));
                plan.UpdateNodeTimes();
                plan.RenumberNodes();
            });
        }
    }
}

} // namespace
