// A duration edit recalculated from the memory of the last pass gives exactly
// what the full passes give: long random sequences of edits are applied to a
// generated plan and to its copy, the copy always recalculated in full, and
// after every edit each node and work of both is compared.
#include "plain_walks.h"
#include "plan_builder.h"

#include "bench/plan_generator.h"
#include "model/work_kinds.h"
#include "plan/flat_schedule.h"
#include "plan/schedule_memo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>

namespace {

// Every node, then every work in chain order, of a plan and of its child plans.
struct Walk {
    std::vector<Tvertex*> nodes;
    std::vector<Tedge*> works;
    std::vector<Tpertgra*> plans;
};

void Collect(Tpertgra& plan, Walk& walk)
{
    walk.plans.push_back(&plan);
    for (const auto& v : plan.nodes) walk.nodes.push_back(v.get());
    for (const auto& v : plan.nodes)
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
            walk.works.push_back(w);
            if (w->GetSubNetwork()) Collect(*w->GetSubNetwork(), walk);
        }
}

Walk Collect(Tpertgra& plan)
{
    Walk walk;
    Collect(plan, walk);
    return walk;
}

// Every value an edit may change, bit for bit: node times, floats and marks,
// the order of each node's incoming works (as places in the walk of works).
struct Snapshot {
    std::vector<double> values;
    std::vector<std::size_t> incoming;
};

Snapshot Take(const Walk& walk)
{
    Snapshot s;
    std::map<const Tedge*, std::size_t> index;
    for (std::size_t i = 0; i < walk.works.size(); ++i) index[walk.works[i]] = i;
    for (const Tvertex* v : walk.nodes) {
        s.values.insert(s.values.end(), {v->GetTime(), v->GetEarliestTime(), v->GetLatestTime(),
                                         static_cast<double>(v->IsCritical()), static_cast<double>(v->GetNumber())});
        for (const Tedge* w : v->IncomingWorks()) s.incoming.push_back(index[w]);
        s.incoming.push_back(walk.works.size());
    }
    for (const Tedge* w : walk.works)
        s.values.insert(s.values.end(), {w->GetStart(), w->GetDuration(), w->GetEarliestStart(), w->GetLatestStart(),
                                         w->GetTotalFloat(), static_cast<double>(w->IsCritical())});
    return s;
}

void ExpectSame(const Snapshot& a, const Snapshot& b, const std::string& edit)
{
    ASSERT_EQ(a.values.size(), b.values.size()) << edit;
    for (std::size_t i = 0; i < a.values.size(); ++i) ASSERT_EQ(a.values[i], b.values[i]) << edit << ", value " << i;
    ASSERT_EQ(a.incoming, b.incoming) << edit;
}

// A small layered network inside a work, scheduled.
void AddChildPlan(Tpertgra& parent, Tedge* work, std::mt19937& rng)
{
    Tpertgra* child = work->GetOrCreateSubNetwork(&parent);
    PlanBuilder b(*child);
    const int layers = 3 + static_cast<int>(rng() % 3);
    b.Nodes(2 * layers + 1);
    for (int l = 0; l + 1 < layers; ++l)
        for (int k = 0; k < 2; ++k) b.Work(2 * l + k, 2 * (l + 1) + static_cast<int>(rng() % 2), 1 + rng() % 4);
    b.Work(2 * (layers - 1), 2 * layers, 1);
    b.Work(2 * (layers - 1) + 1, 2 * layers, 2);
    b.Work(0, 1, 0, workkind::Dummy);
    child->RenumberAndRecalculate();
}

struct Case {
    const char* name;
    int works;
    unsigned seed;
    bool restDays;
    bool children;
    bool twoNetworks; // a second, closed network with a start and end of its own
    bool wholePasses; // whole passes as the structural edits end in, each with a duration edit right after
};

// The case's plan, scheduled; the same every time it is made.
std::unique_ptr<Tpertgra> MakePlan(const Case& c)
{
    std::unique_ptr<Tpertgra> plan = GenerateLayeredPlan(c.works, c.seed);
    std::mt19937 rng(c.seed * 977u + 3u);
    if (!c.restDays) plan->SetRestDays(TPertTime_out());
    std::vector<Tedge*> works;
    plan->GetWorks(works);
    for (Tedge* w : works) {
        const unsigned r = rng() % 25;
        if (r == 0) w->GetWorkdata()->SetType(workkind::Auxiliary);
        if (r == 1) w->GetWorkdata()->SetType(workkind::Milestone);
        // Quarter days, so that finishes meet at nodes only now and then.
        if (r > 1 && !w->IsDummy()) w->SetDuration((1 + rng() % 40) / 4.0);
        if (c.children && r == 2) AddChildPlan(*plan, w, rng);
    }
    if (c.twoNetworks) {
        PlanBuilder b(*plan);
        b.Nodes(4);
        b.Work(0, 1, 2);
        b.Work(1, 2, 3);
        b.Work(1, 3, 1);
        b.Work(3, 2, 1);
    }
    plan->SortTopologically();
    plan->CalculateTimesAllParts();
    plan->UpdateNodeTimes();
    return plan;
}

// One edit, drawn on the plan edited through the memory and replayed on the
// copy; values are those read on the first plan.
struct Edit {
    unsigned kind;
    std::size_t index;
    double value;
    std::string name;
};

Tpertgra* PlanOfNode(const Walk& walk, const Tvertex* node)
{
    for (Tpertgra* p : walk.plans)
        if (p->HoldsNode(node)) return p;
    return walk.plans.front();
}

// A work of a child plan is edited in its own plan. The reference copy
// forgets the memory between a whole pass and the edit that follows it.
void Apply(const Walk& walk, const Edit& e, bool reference)
{
    switch (e.kind) {
    case 0: {
        Tedge* w = walk.works[e.index];
        w->ChangeDuration(e.value, PlanOfNode(walk, w->GetStartNode()), false);
        break;
    }
    case 1: {
        Tedge* w = walk.works[e.index];
        w->SetStartOffset(e.value, PlanOfNode(walk, w->GetStartNode()));
        break;
    }
    case 2:
        PlanOfNode(walk, walk.nodes[e.index])->MoveNodeTime(walk.nodes[e.index], static_cast<float>(e.value));
        break;
    case 3: walk.nodes[e.index]->SetTime(e.value, PlanOfNode(walk, walk.nodes[e.index])); break;
    case 4:
        // The structure checked: the order is made again, the same, and the
        // nodes are marked with their places in another list.
        ASSERT_TRUE(PlanOfNode(walk, walk.nodes[e.index])->SortTopologically());
        break;
    case 6: {
        // A whole pass as the structural edits end in, the work set at its
        // node (as a split first does), and the duration edit right after.
        Tedge* w = walk.works[e.index];
        Tpertgra* p = PlanOfNode(walk, w->GetStartNode());
        p->SortTopologically();
        p->CalculateTimesAllParts();
        p->UpdateNodeTimes();
        w->SetStartOffset(w->GetStartNode()->GetTime(), p);
        if (reference)
            for (Tpertgra* q : walk.plans) q->GetScheduleMemo().Forget();
        w->ChangeDuration(e.value, p, false);
        break;
    }
    default: {
        // A duration changed behind the memory's back, then the schedule as
        // the editing commands make it.
        Tedge* w = walk.works[e.index];
        w->SetDuration(e.value);
        Tpertgra* p = PlanOfNode(walk, w->GetStartNode());
        p->SortTopologically();
        p->CalculateTimesAllParts();
        p->UpdateNodeTimes();
        break;
    }
    }
}

std::uint64_t IncrementalCount(const Walk& walk)
{
    std::uint64_t count = 0;
    for (Tpertgra* p : walk.plans) count += p->GetScheduleMemo().GetIncrementalCount();
    return count;
}

// incremental counts the edits recalculated from the memory, afterWholePass
// those of them right after a whole pass.
void ReplayRandomEdits(const Case& c, int count, std::uint64_t& incremental, std::uint64_t& afterWholePass)
{
    std::unique_ptr<Tpertgra> plan = MakePlan(c);
    std::mt19937 rng(c.seed);
    const Walk a = Collect(*plan);
    auto shift = [&] { return (static_cast<int>(rng() % 33) - 12) / 4.0; };
    std::vector<Edit> edits;
    std::vector<Snapshot> after{Take(a)};
    for (int i = 0; i < count; ++i) {
        const unsigned kind = c.wholePasses && rng() % 2 ? 10 : rng() % 10;
        const std::size_t w = rng() % a.works.size();
        const std::size_t v = rng() % a.nodes.size();
        Edit e;
        if (kind < 6) {
            // Durations mostly of works on the longest path, where the end moves.
            std::size_t target = w;
            for (int tries = 0; tries < 4 && !a.works[target]->IsCritical(); ++tries) target = rng() % a.works.size();
            const double d = kind < 5 ? a.works[target]->GetDuration() + shift() : (rng() % 33) / 4.0;
            e = {0, target, d, "duration of work " + std::to_string(target) + " to " + std::to_string(d)};
        } else if (kind == 6) {
            e = {1, w, a.works[w]->GetStart() + shift(), "start of work " + std::to_string(w)};
        } else if (kind == 7) {
            e = {2, v, a.nodes[v]->GetTime() + shift(), "node move " + std::to_string(v)};
        } else if (kind == 8) {
            e = {3, v, a.nodes[v]->GetTime() + shift(), "node time " + std::to_string(v)};
        } else if (kind == 10) {
            const double d = std::max(0.0, a.works[w]->GetDuration() + shift());
            e = {6, w, d, "whole pass, then duration of work " + std::to_string(w) + " to " + std::to_string(d)};
        } else if (rng() % 2) {
            e = {4, v, 0.0, "order made again"};
        } else {
            e = {5, w, (rng() % 20) / 4.0, "plain duration and schedule of work " + std::to_string(w)};
        }
        const std::uint64_t before = IncrementalCount(a);
        Apply(a, e, false);
        if (e.kind == 6 && IncrementalCount(a) > before) ++afterWholePass;
        edits.push_back(e);
        after.push_back(Take(a));
    }
    incremental += IncrementalCount(a);

    // The copy forgets its memory before each edit: it always takes the full passes.
    std::unique_ptr<Tpertgra> copy = MakePlan(c);
    const Walk b = Collect(*copy);
    ExpectSame(after[0], Take(b), "made twice");
    for (std::size_t i = 0; i < edits.size(); ++i) {
        for (Tpertgra* p : b.plans) p->GetScheduleMemo().Forget();
        Apply(b, edits[i], true);
        ExpectSame(after[i + 1], Take(b), "edit " + std::to_string(i) + ": " + edits[i].name);
        if (testing::Test::HasFatalFailure()) return;
    }
    EXPECT_EQ(IncrementalCount(b), 0u);
}

} // namespace

TEST(IncrementalSchedule, DurationEditsMatchTheFullPasses)
{
    const Case cases[] = {
        {"small, no rest days", 30, 1, false, false, false, false},
        {"rest days", 200, 2, true, false, false, false},
        {"child plans", 300, 3, true, true, false, false},
        {"a second closed network", 150, 4, true, false, true, false},
        {"larger", 2000, 5, true, true, false, false},
        {"a whole pass, then a duration edit", 300, 6, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint64_t incremental = 0;
        std::uint64_t afterWholePass = 0;
        ReplayRandomEdits(c, 400, incremental, afterWholePass);
        if (testing::Test::HasFatalFailure()) return;
        // The memory must have been used, except where a part of its own
        // makes it useless, and kept by the whole passes too.
        if (!c.twoNetworks) {
            EXPECT_GT(incremental, 50u);
        }
        if (c.wholePasses) {
            EXPECT_GT(afterWholePass, 50u);
        }
    }
}

TEST(IncrementalSchedule, ChangesOutsideAnEditMakeTheMemoryStale)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Nodes(4);
    Tedge* first = b.Work(0, 1, 2);
    Tedge* second = b.Work(1, 2, 3);
    b.Work(2, 3, 1);
    b.Schedule();
    TScheduleMemo& memo = plan.GetScheduleMemo();
    ASSERT_TRUE(first->ChangeDuration(4, &plan, false));
    EXPECT_TRUE(memo.Holds(plan));
    // Each of these changes an input of the pass without recalculating.
    const struct {
        const char* name;
        void (*change)(PlanBuilder&, Tedge*);
    } changes[] = {
        {"duration", [](PlanBuilder&, Tedge* w) { w->SetDuration(7); }},
        {"start", [](PlanBuilder&, Tedge* w) { w->SetStart(1); }},
        {"node time", [](PlanBuilder& p, Tedge*) { p.n[2]->SetTimeValue(30); }},
        {"in-degree", [](PlanBuilder& p, Tedge*) { p.n[3]->SetInDegree(p.n[3]->GetInDegree()); }},
        {"new work", [](PlanBuilder& p, Tedge*) { p.Work(0, 3, 1); }},
        {"new node", [](PlanBuilder& p, Tedge*) { p.Nodes(1); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(first->ChangeDuration(first->GetDuration() + 1, &plan, false));
        ASSERT_TRUE(memo.Holds(plan));
        c.change(b, second);
        EXPECT_FALSE(memo.Holds(plan));
        plan.SortTopologically();
        plan.CalculateTimesAllParts();
        plan.UpdateNodeTimes();
    }
}

// The whole pass kept by the memory, and the network the passes gathered,
// outlive moves of node times and work starts, which neither reads (but a
// source's time), and nothing else: each change below is made after a whole
// pass, without recalculating.
TEST(IncrementalSchedule, AWholePassOutlivesOnlyMovesOfTimes)
{
    const struct {
        const char* name;
        void (*change)(Tpertgra&, PlanBuilder&, Tedge*);
        bool passHolds;
        bool networkHolds;
    } changes[] = {
        {"node time", [](Tpertgra&, PlanBuilder& p, Tedge*) { p.n[2]->SetTimeValue(30); }, true, true},
        {"work start", [](Tpertgra&, PlanBuilder&, Tedge* w) { w->SetStart(1); }, true, true},
        {"node time moved through the plan",
         [](Tpertgra& plan, PlanBuilder& p, Tedge*) { plan.MoveNodeTime(p.n[2], 12.0f); }, true, true},
        {"source time", [](Tpertgra&, PlanBuilder& p, Tedge*) { p.n[0]->SetTimeValue(3); }, false, true},
        {"duration", [](Tpertgra&, PlanBuilder&, Tedge* w) { w->SetDuration(7); }, false, false},
        {"in-degree", [](Tpertgra&, PlanBuilder& p, Tedge*) { p.n[3]->SetInDegree(2); }, false, false},
        {"new work", [](Tpertgra&, PlanBuilder& p, Tedge*) { p.Work(0, 3, 1); }, false, false},
        {"work to another end", [](Tpertgra&, PlanBuilder& p, Tedge* w) { w->SetNodes(w->GetStartNode(), p.n[3]); },
         false, false},
        {"another pass", [](Tpertgra& plan, PlanBuilder&, Tedge*) { plan.CalculateTimes(); }, false, true},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        Tpertgra plan;
        PlanBuilder b(plan);
        b.Nodes(4);
        b.Work(0, 1, 2);
        Tedge* second = b.Work(1, 2, 3);
        b.Work(2, 3, 1);
        plan.SortTopologically();
        plan.CalculateTimesAllParts();
        TScheduleMemo& memo = plan.GetScheduleMemo();
        ASSERT_TRUE(memo.PassStillHolds(plan));
        ASSERT_TRUE(flatschedule::Holds(plan));
        c.change(plan, b, second);
        EXPECT_EQ(memo.PassStillHolds(plan), c.passHolds);
        EXPECT_EQ(flatschedule::Holds(plan), c.networkHolds);
    }
}

// While an edit pushes, the memory answers the finish entering a node from
// its tables: after every edit of a long random sequence, with the plan as
// the edit left it, its answer for every node is the plain walk's.
TEST(IncrementalSchedule, EnteringFinishFromTheMemoryMatchesTheWalk)
{
    const Case cases[] = {
        {"no rest days", 60, 11, false, false, false, false},
        {"rest days", 400, 12, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Tpertgra> plan = MakePlan(c);
        std::vector<Tedge*> works;
        plan->GetWorks(works);
        std::mt19937 rng(c.seed);
        TScheduleMemo& memo = plan->GetScheduleMemo();
        int answered = 0;
        int critical = 0;
        for (int i = 0; i < 150; ++i) {
            Tedge* w = works[rng() % works.size()];
            w->ChangeDuration(w->GetDuration() + (static_cast<int>(rng() % 17) - 6) / 4.0, plan.get(), false);
            if (rng() % 5 == 0) w->SetStartOffset(w->GetStart() + (rng() % 9) / 4.0, plan.get());
            memo.HoldStructure(true);
            if (!memo.HoldsStructure()) continue;
            for (const auto& v : plan->nodes) {
                double finish = -1.0;
                ASSERT_TRUE(memo.IncomingFinish(v.get(), finish)) << "edit " << i;
                ASSERT_EQ(finish, WalkIncomingFinish(*plan, v.get(), nullptr)) << "edit " << i;
                ++answered;
                for (const Tedge* e : v->IncomingWorks()) critical += e->IsCritical();
            }
            memo.HoldStructure(false);
        }
        // Both rules were met: nodes entered by a critical work and by none.
        EXPECT_GT(answered, 1000);
        EXPECT_GT(critical, 100);
    }
}
