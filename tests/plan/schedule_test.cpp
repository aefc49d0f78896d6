#include "plan_builder.h"

#include "model/work_kinds.h"
#include "platform/messagebox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>

namespace {

struct Expected {
    int work;
    double es, ls, tf;
    bool critical;
};

void ExpectTimes(const std::vector<Tedge*>& works, const std::vector<Expected>& table)
{
    for (const Expected& e : table) {
        SCOPED_TRACE(e.work);
        Tedge* w = works[static_cast<std::size_t>(e.work)];
        EXPECT_NEAR(w->GetEarliestStart(), e.es, 1e-6);
        EXPECT_NEAR(w->GetLatestStart(), e.ls, 1e-6);
        EXPECT_NEAR(w->GetTotalFloat(), e.tf, 1e-6);
        EXPECT_EQ(w->IsCritical(), e.critical);
    }
}

} // namespace

TEST(Schedule, TextbookNetworkWithDummy)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Nodes(5);
    std::vector<Tedge*> w{
        b.Work(0, 1, 3), b.Work(0, 2, 2), b.Work(1, 3, 4), b.Work(2, 3, 4), b.Work(1, 2, 0, workkind::Dummy),
        b.Work(3, 4, 2)};
    b.Schedule();
    ExpectTimes(w, {{0, 0, 0, 0, true},
                    {1, 0, 1, 1, false},
                    {2, 3, 3, 0, true},
                    {3, 3, 3, 0, true},
                    {4, 3, 3, 0, true},
                    {5, 7, 7, 0, true}});
    EXPECT_NEAR(w[1]->GetFreeFloat(), 1.0, 1e-6);
    EXPECT_NEAR(plan.GetMaxNodeEarliest(), 9.0, 1e-6);
    // Numbered by node time: the source first, the end last.
    EXPECT_EQ(b.n[0]->GetNumber(), 1);
    EXPECT_EQ(b.n[4]->GetNumber(), 5);
    EXPECT_EQ(plan.GetHighestNumberedNode(), b.n[4]);
}

TEST(Schedule, SeparateNetworksHaveTheirOwnEnd)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Nodes(5);
    std::vector<Tedge*> w{b.Work(0, 1, 10), b.Work(2, 3, 20), b.Work(3, 4, 10), b.Work(2, 4, 5)};
    b.Schedule();
    ExpectTimes(w, {{0, 0, 0, 0, true}, {1, 0, 0, 0, true}, {2, 20, 20, 0, true}, {3, 0, 25, 25, false}});
    EXPECT_NEAR(b.n[1]->GetLatestTime(), 10.0, 1e-6);
}

TEST(Schedule, SourcesMeetingAtANodeShareOneEnd)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Nodes(4);
    std::vector<Tedge*> w{b.Work(0, 2, 4), b.Work(1, 2, 6), b.Work(2, 3, 1)};
    b.Schedule();
    ExpectTimes(w, {{0, 0, 2, 2, false}, {1, 0, 0, 0, true}, {2, 6, 6, 0, true}});
}

TEST(Schedule, TwoEndNodesTakeTheLargestEarliestTime)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Nodes(4);
    std::vector<Tedge*> w{b.Work(0, 1, 5), b.Work(1, 2, 5), b.Work(1, 3, 2)};
    b.Schedule();
    ExpectTimes(w, {{0, 0, 0, 0, true}, {1, 5, 5, 0, true}, {2, 5, 8, 3, false}});
    EXPECT_NEAR(b.n[3]->GetLatestTime(), 10.0, 1e-6);
}

TEST(Schedule, CriticalWithinTolerance)
{
    struct Case {
        double shortPath;
        bool critical;
    } cases[] = {{2.99996, true}, {2.9998, false}};
    for (const Case& c : cases) {
        Tpertgra plan;
        PlanBuilder b(plan);
        b.Nodes(2);
        Tedge* longWork = b.Work(0, 1, 3.0);
        Tedge* shortWork = b.Work(0, 1, c.shortPath);
        b.Schedule();
        EXPECT_TRUE(longWork->IsCritical());
        EXPECT_EQ(shortWork->IsCritical(), c.critical) << c.shortPath;
    }
}

TEST(Schedule, LoopIsRefusedWithMessage)
{
    TScriptedMessageBoxes boxes;
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Nodes(3);
    b.Work(0, 1, 1);
    b.Work(1, 2, 1);
    b.Work(2, 1, 1);
    EXPECT_FALSE(plan.SortTopologically());
    EXPECT_TRUE(plan.GetOrderedNodes().empty());
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "网络图不能有回路");
}

TEST(Schedule, EmptyPlanAndLastSourceFirst)
{
    Tpertgra empty;
    EXPECT_FALSE(empty.SortTopologically());
    empty.CalculateTimes();
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Nodes(3);
    b.Work(0, 2, 1);
    b.Work(1, 2, 1);
    ASSERT_TRUE(plan.SortTopologically());
    EXPECT_EQ(plan.GetOrderedNodes().front(), b.n[1]);
}

TEST(Schedule, PathExistsExcludingTheDirectWork)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Nodes(4);
    Tedge* direct = b.Work(0, 3, 1);
    b.Work(0, 1, 1);
    b.Work(1, 2, 1);
    EXPECT_FALSE(plan.PathExists(b.n[0], b.n[3], direct));
    b.Work(2, 3, 1);
    EXPECT_TRUE(plan.PathExists(b.n[0], b.n[3], direct));
    EXPECT_FALSE(plan.PathExists(b.n[3], b.n[0]));
}

namespace {

// The nodes a node reaches, by a plain walk with an ordered set.
std::set<const Tvertex*> Reached(const Tvertex* from)
{
    std::set<const Tvertex*> reached;
    std::vector<const Tvertex*> todo{from};
    while (!todo.empty()) {
        const Tvertex* v = todo.back();
        todo.pop_back();
        for (const Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
            if (reached.insert(w->GetEndNode()).second) todo.push_back(w->GetEndNode());
    }
    return reached;
}

} // namespace

TEST(Schedule, PathExistsAgreesWithAPlainWalk)
{
    // Searches one after the other on one plan: none may be misled by what an
    // earlier one left behind, and a list of nodes found not to lead to the
    // target, carried from search to search, keeps its meaning.
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Nodes(60);
    std::mt19937 rng(5);
    for (int i = 0; i < 120; ++i) {
        const int from = static_cast<int>(rng() % 59);
        b.Work(from, from + 1 + static_cast<int>(rng() % (59 - from)), 1);
    }
    for (int a = 0; a < 60; a += 3) {
        const std::set<const Tvertex*> reached = Reached(b.n[a]);
        for (int t = 0; t < 60; t += 2) {
            SCOPED_TRACE(std::to_string(a) + " to " + std::to_string(t));
            EXPECT_EQ(plan.PathExists(b.n[a], b.n[t]), reached.count(b.n[t]) == 1);
        }
    }
    for (int t = 0; t < 60; t += 7) {
        std::vector<Tvertex*> visited;
        for (int a = 59; a >= 0; --a) {
            SCOPED_TRACE(std::to_string(a) + " to " + std::to_string(t) + " with a carried list");
            EXPECT_EQ(plan.PathExists(b.n[a], b.n[t], nullptr, visited), Reached(b.n[a]).count(b.n[t]) == 1);
        }
    }
}

TEST(WorkTiming, StartAndDurationPushSuccessors)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Nodes(3);
    Tedge* a = b.Work(0, 1, 4);
    Tedge* c = b.Work(1, 2, 3);
    b.Schedule();
    plan.SetWorkTiming(a, 2.0f, 5.0f);
    EXPECT_NEAR(a->GetStart(), 2.0, 1e-6);
    EXPECT_NEAR(b.n[1]->GetTime(), 7.0, 1e-6);
    EXPECT_NEAR(c->GetStart(), 7.0, 1e-6);
    EXPECT_NEAR(b.n[2]->GetTime(), 10.0, 1e-6);
    plan.SetWorkTiming(a, -3.0f, 5.0f);
    EXPECT_NEAR(a->GetStart(), 0.0, 1e-6);
    EXPECT_NEAR(b.n[1]->GetTime(), 5.0, 1e-6);
    Tedge* dummy = b.Work(0, 2, 0, workkind::Dummy);
    plan.SetWorkTiming(dummy, 0.0f, 5.0f);
    EXPECT_EQ(dummy->GetDuration(), 0.0);
}

// Numbering by node time: node times of a float lie closer together than the
// tolerance near 0, so runs of equal times can hold different times, or chain
// wider than the tolerance; times below zero, and zero of either sign, order
// as their values. The order is the insertion sort's in every case.
TEST(Schedule, NumberingFollowsTheInsertionSort)
{
    const float t = 0.1f;
    const float up1 = std::nextafter(t, 1.0f);
    const float up2 = std::nextafter(up1, 1.0f);
    const float times[] = {t, up1, 2.0f, 1.0f, up2, -0.0f, -3.0f, 0.0f, -1.5f};
    for (int kinds : {4, 5, 9}) {
        for (unsigned seed = 1; seed <= 60; ++seed) {
            std::mt19937 rng(seed);
            Tpertgra plan;
            PlanBuilder b(plan);
            const int n = 2 + static_cast<int>(rng() % 14);
            for (int i = 0; i < n; ++i) b.Nodes(1, times[rng() % static_cast<unsigned>(kinds)]);
            for (int k = static_cast<int>(rng() % 12); k > 0; --k)
                b.Work(static_cast<int>(rng() % static_cast<unsigned>(n)),
                       static_cast<int>(rng() % static_cast<unsigned>(n)), 1);
            std::vector<Tvertex*> plain = b.n;
            for (std::size_t i = 1; i < plain.size(); ++i) {
                Tvertex* p = plain[i];
                for (std::size_t j = i; j > 0 && !NodeComesBefore(plain[j - 1], p); --j) {
                    plain[j] = plain[j - 1];
                    plain[j - 1] = p;
                }
            }
            std::vector<Tvertex*> sorted = b.n;
            Tpertgra::SortNodesByTime(sorted);
            EXPECT_EQ(sorted, plain) << kinds << " seed " << seed;
        }
    }
}

// Numbering a plan whose times are crowded: many nodes share a time, some
// with leaving works and some without, works join nodes of one time, and the
// list comes in any order (a work may join a node to one listed before it).
// With the network gathered, the numbering must still be the insertion
// sort's, with and without sources among the nodes of one time.
TEST(Schedule, NumberingOfCrowdedTimesFollowsTheInsertionSort)
{
    struct Case {
        int nodes, works;
        unsigned sourceEvery; // every this many nodes is a source; 0 for none
    };
    for (const Case c : {Case{40, 30, 0}, Case{60, 150, 0}, Case{30, 0, 0}, Case{40, 40, 7}}) {
        for (unsigned seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(testing::Message() << c.nodes << " nodes, " << c.works << " works, seed " << seed);
            std::mt19937 rng(seed);
            Tpertgra plan;
            PlanBuilder b(plan);
            b.Nodes(1, 0.0f);
            for (int i = 1; i <= c.nodes; ++i) {
                b.Nodes(1, rng() % 3 == 0 ? 2.0f : 1.0f);
                if (c.sourceEvery == 0 || i % c.sourceEvery != 0) b.Work(0, i, 1.0);
            }
            for (int k = 0; k < c.works; ++k) {
                const int from = 1 + static_cast<int>(rng() % static_cast<unsigned>(c.nodes));
                const int to = 1 + static_cast<int>(rng() % static_cast<unsigned>(c.nodes));
                if (from < to) b.Work(from, to, 0.0, workkind::Dummy);
            }
            ASSERT_TRUE(plan.SortTopologically());
            std::vector<Tvertex*> list = b.n;
            std::shuffle(list.begin(), list.end(), rng);
            std::vector<Tvertex*> plain = list;
            for (std::size_t i = 1; i < plain.size(); ++i) {
                Tvertex* p = plain[i];
                for (std::size_t j = i; j > 0 && !NodeComesBefore(plain[j - 1], p); --j) {
                    plain[j] = plain[j - 1];
                    plain[j - 1] = p;
                }
            }
            const std::vector<Tvertex*> numbered = plan.NumberNodesInOrder(list);
            ASSERT_EQ(numbered, plain);
            for (std::size_t i = 0; i < numbered.size(); ++i)
                ASSERT_EQ(numbered[i]->GetNumber(), static_cast<std::int32_t>(i + 1));
        }
    }
}
