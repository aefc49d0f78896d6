// Each node's incoming list follows every change of the network, and the
// readers that use it answer what a walk over the whole plan answers. The walks
// of plain_walks.h are the plain way, as the readers did it before the lists
// were kept: they are compared with the lists and the readers after every one of long
// random sequences of edits of generated plans.
#include "plain_walks.h"
#include "plan_builder.h"

#include "bench/plan_generator.h"
#include "model/work_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace {

// The works that end at each node, over every chain of the plan.
std::map<const Tvertex*, std::vector<Tedge*>> ScanIncoming(const Tpertgra& plan)
{
    std::map<const Tvertex*, std::vector<Tedge*>> in;
    for (const auto& v : plan.nodes)
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) in[w->GetEndNode()].push_back(w);
    return in;
}

std::vector<Tedge*> Sorted(std::vector<Tedge*> works)
{
    std::sort(works.begin(), works.end());
    return works;
}

// Compares every node's list and readers with the walks.
void ExpectListsAgree(const Tpertgra& plan, std::mt19937& rng, const char* edit)
{
    const auto in = ScanIncoming(plan);
    std::vector<Tedge*> works;
    plan.GetWorks(works);
    for (const auto& v : plan.nodes) {
        auto it = in.find(v.get());
        const std::vector<Tedge*> expected = it == in.end() ? std::vector<Tedge*>{} : it->second;
        ASSERT_EQ(Sorted(v->GetIncomingWorks()), Sorted(expected)) << edit;
        const Tedge* excluded = works.empty() || rng() % 2 ? nullptr : works[rng() % works.size()];
        if (!expected.empty() && rng() % 2) excluded = expected[rng() % expected.size()];
        ASSERT_EQ(v->GetIncomingFinish(plan.orderedNodes, plan.GetNodeCount(), excluded),
                  WalkIncomingFinish(plan, v.get(), excluded))
            << edit;
        ASSERT_EQ(plan.GetLatestIncomingFinish(v.get(), excluded), WalkLatestIncomingFinish(plan, v.get(), excluded))
            << edit;
    }
}

// After the schedule pass each list holds its works in the order of the pass:
// start nodes by number, chain order within each.
void ExpectPassOrder(const Tpertgra& plan)
{
    std::vector<Tvertex*> byNumber = plan.GetNodes();
    std::stable_sort(byNumber.begin(), byNumber.end(), VertexNumberLess);
    std::map<const Tvertex*, std::vector<Tedge*>> expected;
    for (Tvertex* v : byNumber)
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) expected[w->GetEndNode()].push_back(w);
    for (const auto& v : plan.nodes) ASSERT_EQ(v->GetIncomingWorks(), expected[v.get()]);
}

enum Edit { kLink, kMoveEnd, kMoveStart, kUnlink, kAddNode, kDuration, kStart, kNodeMove, kSetTime, kSchedule, kEdits };

void ReplayRandomEdits(int workCount, unsigned seed, int edits)
{
    std::unique_ptr<Tpertgra> plan = GenerateLayeredPlan(workCount, seed);
    std::mt19937 rng(seed * 31u + 7u);
    {
        std::vector<Tedge*> works;
        plan->GetWorks(works);
        for (Tedge* w : works) {
            const unsigned r = rng() % 20;
            if (r == 0) w->GetWorkdata()->SetType(workkind::Auxiliary);
            if (r == 1) w->GetWorkdata()->SetType(workkind::Milestone);
            // Durations of quarter days, so that finishes meet at nodes only now and then.
            if (r > 1 && !w->IsDummy()) w->SetDuration((1 + rng() % 40) / 4.0);
        }
    }
    plan->SortTopologically();
    plan->CalculateTimes();
    plan->UpdateNodeTimes();
    // Structural edits keep every work pointing forward in this order, so that
    // the network never gets a loop; new nodes join its end.
    std::vector<Tvertex*> order = plan->orderedNodes;
    std::map<const Tvertex*, std::size_t> place;
    auto markOrder = [&] {
        place.clear();
        for (std::size_t i = 0; i < order.size(); ++i) place[order[i]] = i;
    };
    markOrder();
    auto anyWork = [&]() -> Tedge* {
        std::vector<Tedge*> works;
        plan->GetWorks(works);
        return works.empty() ? nullptr : works[rng() % works.size()];
    };
    auto nodeBetween = [&](std::size_t first, std::size_t last) { return order[first + rng() % (last - first)]; };
    auto shift = [&] { return (static_cast<int>(rng() % 33) - 12) / 4.0; };

    for (int i = 0; i < edits; ++i) {
        const int kind = static_cast<int>(rng() % kEdits);
        Tedge* w = anyWork();
        Tvertex* v = order[rng() % order.size()];
        const char* name = "";
        switch (kind) {
        case kLink: {
            name = "link";
            const std::size_t a = rng() % (order.size() - 1);
            auto made = std::make_unique<Tedge>();
            made->SetDuration(rng() % 5);
            if (rng() % 6 == 0) made->GetWorkdata()->SetType(workkind::Dummy);
            plan->LinkWork(order[a], nodeBetween(a + 1, order.size()), std::move(made));
            break;
        }
        case kMoveEnd: {
            name = "move end";
            if (!w) break;
            const std::size_t s = place[w->GetStartNode()];
            if (s + 1 >= order.size()) break;
            Tvertex* e = nodeBetween(s + 1, order.size());
            w->GetEndNode()->SetInDegree(w->GetEndNode()->GetInDegree() - 1);
            e->SetInDegree(e->GetInDegree() + 1);
            w->SetEndNode(e);
            break;
        }
        case kMoveStart: {
            name = "move start";
            if (!w) break;
            const std::size_t e = place[w->GetEndNode()];
            Tvertex* s = nodeBetween(0, e);
            Tvertex* old = w->GetStartNode();
            std::unique_ptr<Tedge> taken = old->DetachWork(w);
            old->SetOutDegree(old->GetOutDegree() - 1);
            s->AppendWork(std::move(taken));
            s->SetOutDegree(s->GetOutDegree() + 1);
            break;
        }
        case kUnlink: {
            name = "unlink";
            if (!w) break;
            Tvertex* s = w->GetStartNode();
            Tvertex* e = w->GetEndNode();
            plan->selection.clear();
            s->SetOutDegree(s->GetOutDegree() - 1);
            e->SetInDegree(e->GetInDegree() - 1);
            s->DetachWork(w).reset();
            break;
        }
        case kAddNode: {
            // The new node stays out of the topological order until the next
            // schedule: the walk skips the works leaving it.
            name = "add node";
            Tvertex* n = plan->AddNode(std::make_unique<Tvertex>());
            n->SetTimeValue(v->GetTime());
            order.push_back(n);
            markOrder();
            auto made = std::make_unique<Tedge>();
            made->SetDuration(1 + rng() % 4);
            plan->LinkWork(v, n, std::move(made));
            break;
        }
        case kDuration:
            name = "duration";
            if (w) w->ChangeDuration((rng() % 33) / 4.0, plan.get(), false);
            break;
        case kStart:
            name = "start";
            if (w) w->SetStartOffset(w->GetStart() + shift(), plan.get());
            break;
        case kNodeMove:
            name = "node move";
            plan->MoveNodeTime(v, static_cast<float>(v->GetTime() + shift()));
            break;
        case kSetTime:
            name = "set time";
            v->SetTime(v->GetTime() + shift(), plan.get());
            break;
        default:
            name = "schedule";
            ASSERT_TRUE(plan->SortTopologically());
            plan->CalculateTimes();
            order = plan->orderedNodes;
            markOrder();
            ExpectPassOrder(*plan);
            break;
        }
        ExpectListsAgree(*plan, rng, name);
        if (testing::Test::HasFatalFailure()) return;
    }
}

} // namespace

TEST(IncomingWorks, ListsAndReadersAgreeWithWalksOverThePlan)
{
    const struct {
        int works;
        unsigned seed;
    } cases[] = {{12, 1}, {40, 2}, {150, 3}, {400, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.works << " works, seed " << c.seed);
        ReplayRandomEdits(c.works, c.seed, 300);
    }
}

TEST(IncomingWorks, CloneHasListsOfItsOwn)
{
    std::unique_ptr<Tpertgra> plan = GenerateLayeredPlan(60, 9);
    std::unique_ptr<Tpertgra> copy(plan->Clone());
    std::mt19937 rng(1);
    ExpectListsAgree(*copy, rng, "clone");
    for (const auto& v : copy->nodes)
        for (Tedge* w : v->IncomingWorks()) ASSERT_TRUE(copy->HoldsNode(w->GetStartNode()));
    plan.reset();
    ExpectListsAgree(*copy, rng, "clone after its source went");
}
