// A push along a long serial chain must not use stack in proportion to the
// chain: the edits run on a thread with a small stack, where a walk that nests
// one call per node would overflow after a few hundred works.
#include "plan_builder.h"
#include "plan_invariants.h"

#include "core/draw_mode.h"
#include "platform/messagebox.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>

namespace {

constexpr std::size_t kSmallStack = 256 * 1024;

void RunOnSmallStack(const std::function<void()>& body)
{
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, kSmallStack), 0);
    pthread_t thread;
    auto entry = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, entry, const_cast<std::function<void()>*>(&body)), 0);
    pthread_attr_destroy(&attr);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
}

// Nodes 0..N joined by N works of one day, and a long work of 2N days from the
// first node to the last, which gives every chain work N days of float.
struct Chain {
    static constexpr int N = 4000;
    Tpertgra plan;
    PlanBuilder b{plan};
    std::vector<Tedge*> w;
    Tedge* along = nullptr;
    Chain()
    {
        b.Calendar();
        b.Nodes(N + 1);
        for (int i = 0; i < N; ++i) w.push_back(b.Work(i, i + 1, 1));
        along = b.Work(0, N, 2 * N);
        b.Schedule();
        plan.UpdateNodeTimes();
    }
};

} // namespace

TEST(DeepChain, PushesReachTheEndOnASmallStack)
{
    constexpr int N = Chain::N;
    const struct {
        const char* name;
        std::function<void(Chain&)> edit;
        double firstStart;  // of the first chain work
        double firstLength; // of the first chain work
        double longStart;   // of the long work
        double lastNode;    // time of the last node
    } cases[] = {
        {"first node later", [](Chain& c) { c.plan.MoveNodeTime(c.b.n[0], 5.0f); }, 5, 1, 5, 2 * N + 5},
        {"first work longer", [](Chain& c) { c.plan.SetWorkTiming(c.w[0], 0.0f, 6.0f); }, 0, 6, 0, 2 * N},
        {"first node's date later", [](Chain& c) { EXPECT_TRUE(c.b.n[0]->SetTime(5.0, &c.plan)); }, 5, 1, 0, 2 * N},
        {"first work longer by hand", [](Chain& c) { EXPECT_TRUE(c.w[0]->ChangeDuration(6.0, &c.plan, false)); }, 0, 6,
         0, 2 * N},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain;
        RunOnSmallStack([&] { c.edit(chain); });
        // Every node and work after the first moved 5 days later.
        int wrongNode = -1;
        int wrongStart = -1;
        for (int i = 1; i < N && wrongNode < 0; ++i)
            if (chain.b.n[i]->GetTime() != i + 5.0) wrongNode = i;
        for (int i = 1; i < N && wrongStart < 0; ++i)
            if (chain.w[i]->GetStart() != i + 5.0) wrongStart = i;
        EXPECT_EQ(wrongNode, -1);
        EXPECT_EQ(wrongStart, -1);
        EXPECT_EQ(chain.w[0]->GetStart(), c.firstStart);
        EXPECT_EQ(chain.w[0]->GetDuration(), c.firstLength);
        EXPECT_EQ(chain.along->GetStart(), c.longStart);
        EXPECT_EQ(chain.b.n[N]->GetTime(), c.lastNode);
    }
}

// The structural edits and the drops on a laid-out chain of 10 000 works: the
// loop tests walk the whole chain, the refresh lays all of it out.
TEST(DeepChain, StructuralEditsAndDropsOnASmallStack)
{
    constexpr int N = 10000;
    const struct {
        const char* name;
        std::function<void(Tpertgra&, PlanBuilder&, std::vector<Tedge*>&)> edit;
    } cases[] = {
        {"delete in the middle", [](Tpertgra& p, PlanBuilder&, std::vector<Tedge*>& w) { p.DeleteWork(w[N / 2]); }},
        {"cut before", [](Tpertgra& p, PlanBuilder&, std::vector<Tedge*>& w) { p.CutPredecessorLinks(w[N / 2]); }},
        {"cut after", [](Tpertgra& p, PlanBuilder&, std::vector<Tedge*>& w) { p.CutSuccessorLinks(w[N / 2]); }},
        {"end back onto the first node refused",
         [](Tpertgra& p, PlanBuilder& b, std::vector<Tedge*>& w) {
             EXPECT_FALSE(p.MoveWorkEndToNode(w[N - 1], b.n[0]));
         }},
        {"last node onto the first refused",
         [](Tpertgra& p, PlanBuilder& b, std::vector<Tedge*>&) {
             EXPECT_EQ(p.AddWorkAtPoints(nullptr, b.n[N]->GetPosition(), b.n[0]->GetPosition(), TPertDrawMode()), 0);
         }},
        {"recalculating refresh",
         [](Tpertgra& p, PlanBuilder&, std::vector<Tedge*>&) { p.RecalculateAndRefresh(TPertDrawMode()); }},
        {"insert at the first node",
         [](Tpertgra& p, PlanBuilder& b, std::vector<Tedge*>&) {
             Tworkdata d;
             EXPECT_NE(p.InsertWorkAtNode(b.n[0], &d), nullptr);
         }},
        {"add before the first work",
         [](Tpertgra& p, PlanBuilder&, std::vector<Tedge*>& w) {
             Tworkdata d;
             EXPECT_NE(p.AddWorkBefore(w[0], &d), nullptr);
         }},
        {"add after the first work",
         [](Tpertgra& p, PlanBuilder&, std::vector<Tedge*>& w) {
             Tworkdata d;
             EXPECT_NE(p.AddWorkAfter(w[0], &d), nullptr);
         }},
        {"add parallel to the first work",
         [](Tpertgra& p, PlanBuilder&, std::vector<Tedge*>& w) {
             Tworkdata d;
             EXPECT_EQ(p.AddParallelWork(w[0], &d), 1);
         }},
        {"add from the last node back to the first refused",
         [](Tpertgra& p, PlanBuilder& b, std::vector<Tedge*>&) {
             Tworkdata d;
             EXPECT_EQ(p.AddWorkBetweenNodes(b.n[N], b.n[0], &d, b.n[0]->GetPosition()), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tpertgra plan;
        PlanBuilder b(plan);
        b.Calendar();
        plan.SetViewKind(1);
        b.Nodes(N + 1);
        std::vector<Tedge*> w;
        for (int i = 0; i < N; ++i) w.push_back(b.Work(i, i + 1, 10));
        plan.RenumberAndRecalculate();
        plan.Refresh(TPertDrawMode());
        TScriptedMessageBoxes boxes;
        RunOnSmallStack([&] { c.edit(plan, b, w); });
        ExpectPlanInvariants(plan, c.name);
    }
}
