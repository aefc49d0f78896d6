// The structural checks of a network: start and end nodes (milestones hanging
// in front or behind count their inner node), merging several into one, work
// lines overlapping on a row and redundant dummy works; the last two compared
// with plain searches on generated plans.
#include "plan_builder.h"

#include "bench/plan_generator.h"
#include "model/work_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>

namespace {

const char* const M = workkind::Milestone;
const char* const D = workkind::Dummy;

// The ends are indices into the plan's node list, in the order b.Nodes creates them. A null type
// is what the tables give their real works.
struct WorkSpec {
    int from, to;
    double duration;
    const char* type;
};

// A plan of count nodes and the works, scheduled.
struct Net {
    // plan stands before b because members are initialised in declaration order and b takes a
    // reference to plan.
    Tpertgra plan;
    PlanBuilder b{plan};
    std::vector<Tedge*> w;
    Net(int count, const std::vector<WorkSpec>& works)
    {
        b.Calendar();
        plan.SetViewKind(1);
        b.Nodes(count);
        for (const WorkSpec& s : works) w.push_back(b.Work(s.from, s.to, s.duration, s.type));
        b.Schedule();
    }
    // Turns node pointers into their positions in b.n, so that expected results can be written as
    // plain numbers. A pointer that is not in b.n comes out as b.n.size(), which no expected list
    // contains.
    std::vector<int> Indices(const std::vector<Tvertex*>& list) const
    {
        std::vector<int> out;
        for (const Tvertex* v : list)
            out.push_back(static_cast<int>(std::find(b.n.begin(), b.n.end(), v) - b.n.begin()));
        return out;
    }
};

TEST(NetworkChecks, StartAndEndNodes)
{
    const struct {
        const char* name;
        int nodes;
        std::vector<WorkSpec> works;
        // The lists are compared in order, and that order follows the node list, not the order of
        // the works. In the case of two separate chains the work from node 2 is added first, yet
        // the starts expected are 0 and then 2.
        std::vector<int> starts, ends;
    } cases[] = {
        {"chain", 3, {{0, 1, 2, nullptr}, {1, 2, 3, nullptr}}, {0}, {2}},
        {"milestone in front: its own start node is not drawn", 3, {{0, 1, 0, M}, {1, 2, 3, nullptr}}, {1}, {2}},
        {"milestone behind", 3, {{0, 1, 3, nullptr}, {1, 2, 0, M}}, {0}, {1}},
        {"two starts, one end", 4, {{0, 2, 2, nullptr}, {1, 2, 1, nullptr}, {2, 3, 1, nullptr}}, {0, 1}, {3}},
        {"one start, two ends", 4, {{0, 1, 2, nullptr}, {1, 2, 1, nullptr}, {1, 3, 4, nullptr}}, {0}, {2, 3}},
        {"two separate chains", 4, {{2, 3, 1, nullptr}, {0, 1, 1, nullptr}}, {0, 2}, {1, 3}},
        {"two milestones in front: their node has two incoming works",
         4,
         {{0, 2, 0, M}, {1, 2, 0, M}, {2, 3, 1, nullptr}},
         {},
         {3}},
    };
    for (const auto& c : cases) {
        Net net(c.nodes, c.works);
        EXPECT_EQ(net.Indices(net.plan.GetStartNodes()), c.starts) << c.name;
        EXPECT_EQ(net.Indices(net.plan.GetEndNodes()), c.ends) << c.name;
    }
}

TEST(NetworkChecks, MergeStartNodesKeepsTheLeftMostAndStartsItsWorksThere)
{
    // A from n0 (x 40), B from n1 (x 20), both into n2, then C. A starts late.
    Net net(4, {{0, 2, 2, nullptr}, {1, 2, 3, nullptr}, {2, 3, 1, nullptr}});
    Tedge* a = net.w[0];
    // The first work has to leave the project start before the merge. If both works already began
    // together, the later check on their starts would hold without the merge moving anything.
    net.plan.SetWorkTiming(a, 1.0f, 2.0f);
    net.b.Schedule();
    ASSERT_DOUBLE_EQ(a->GetStart(), 1.0);
    Tvertex* n1 = net.b.n[1];
    // Only x differs between the two nodes, so x alone can decide which one is kept. The smaller x
    // belongs to the second node of the list, so keeping simply the first one would fail.
    net.b.n[0]->SetPosition(TPosition2D(40, 100));
    n1->SetPosition(TPosition2D(20, 100));
    net.plan.MergeStartNodes();
    ASSERT_EQ(net.plan.GetNodeCount(), 3);
    EXPECT_EQ(net.plan.GetStartNodes(), std::vector<Tvertex*>{n1});
    EXPECT_EQ(n1->GetOutDegree(), 2);
    // A set compares which works leave the node without fixing their order in the chain after the
    // merge.
    std::set<Tedge*> leaving;
    for (Tedge* w = n1->GetFirstWork(); w; w = w->GetNextWork()) {
        leaving.insert(w);
        EXPECT_EQ(w->GetStartNode(), n1);
        EXPECT_DOUBLE_EQ(w->GetStart(), n1->GetTime()) << "the merged works start at the kept node's date";
    }
    EXPECT_EQ(leaving, (std::set<Tedge*>{a, net.w[1]}));
    EXPECT_EQ(n1->GetNumber(), 1) << "the nodes are numbered again";
    // From the kept node at 0 the works of 2 and 3 days finish at 2 and 3, and the later finish
    // dates their common end node.
    EXPECT_DOUBLE_EQ(net.b.n[2]->GetTime(), 3.0);
}

TEST(NetworkChecks, MergeEndNodesKeepsTheRightMostAtItsLatestFinish)
{
    // n0 -> n1 (2), then n1 -> n2 (1) and n1 -> n3 (5); n2 drawn right of n3.
    Net net(4, {{0, 1, 2, nullptr}, {1, 2, 1, nullptr}, {1, 3, 5, nullptr}});
    // The node that is kept finishes earlier on its own, at 2 + 1 = 3, while the one merged into
    // it finishes at 2 + 5 = 7. Its date therefore has to come from the works and not from its old
    // value.
    Tvertex* n2 = net.b.n[2];
    n2->SetPosition(TPosition2D(300, 100));
    net.b.n[3]->SetPosition(TPosition2D(200, 150));
    net.plan.MergeEndNodes();
    ASSERT_EQ(net.plan.GetNodeCount(), 3);
    EXPECT_EQ(net.plan.GetEndNodes(), std::vector<Tvertex*>{n2});
    EXPECT_EQ(n2->GetInDegree(), 2);
    // The long work used to end at the node that was merged away and must now point to the kept
    // one.
    EXPECT_EQ(net.w[2]->GetEndNode(), n2);
    EXPECT_DOUBLE_EQ(n2->GetTime(), 7.0) << "the latest finish of the works that now end there";
    EXPECT_EQ(n2->GetNumber(), 3);
}

TEST(NetworkChecks, MergeOnTiesKeepsTheFirstAndWithOneNodeChangesNothing)
{
    Net tie(4, {{0, 2, 2, nullptr}, {1, 2, 3, nullptr}, {2, 3, 1, nullptr}});
    tie.b.n[0]->SetPosition(TPosition2D(20, 100));
    tie.b.n[1]->SetPosition(TPosition2D(20, 150));
    Tvertex* first = tie.b.n[0];
    tie.plan.MergeStartNodes();
    EXPECT_EQ(tie.plan.GetStartNodes(), std::vector<Tvertex*>{first});

    Net single(3, {{0, 1, 2, nullptr}, {1, 2, 3, nullptr}});
    // Number 7 and time 9.0 are not what scheduling gives (the last node falls on 2 + 3 = 5), so a
    // merge that renumbered or recalculated despite having nothing to merge would overwrite them
    // and show up in the comparison.
    single.b.n[0]->SetNumber(7);
    single.b.n[2]->SetTimeValue(9.0);
    // Flattens numbers, times and starts into one vector. The nodes and works are read anew at
    // each call, so one lambda serves for before and after.
    auto state = [&] {
        std::vector<double> out;
        for (const Tvertex* v : single.b.n) out.insert(out.end(), {double(v->GetNumber()), v->GetTime()});
        for (const Tedge* w : single.w) out.push_back(w->GetStart());
        return out;
    };
    const std::vector<double> before = state();
    single.plan.MergeStartNodes();
    single.plan.MergeEndNodes();
    EXPECT_EQ(single.plan.GetNodeCount(), 3);
    EXPECT_EQ(state(), before) << "neither numbers nor times are recomputed";
    EXPECT_EQ(single.b.n[0]->GetNumber(), 7);
}

// The plain way: FindWorkInRow asked for every work in node and chain order.
Tedge* PlainOverlap(const Tpertgra& plan)
{
    // The first hit in node and chain order is returned, so the tests check which work is found
    // and not just whether there is one. Handing w itself to FindWorkInRow keeps it from being
    // reported as its own overlap; the cases that expect none depend on that.
    for (const auto& v : plan.nodes)
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
            if (plan.FindWorkInRow(w->GetStartNodeX(plan), w->GetEndNodeX(plan), static_cast<int>(w->GetRow()), 3, w))
                return w;
    return nullptr;
}

TEST(NetworkChecks, OverlappingWorkLines)
{
    const struct {
        const char* name;
        std::vector<WorkSpec> works;
        // Row i belongs to work i. In the last case work 0 leaves node 2 and work 1 leaves node 0,
        // so the search meets work 1 first and index 1 is expected.
        std::vector<int> rows;
        int expected; // index of the work found, -1 none
    } cases[] = {
        {"spans meet inside", {{0, 1, 5, nullptr}, {2, 3, 8, nullptr}}, {0, 0}, 0},
        {"other rows", {{0, 1, 5, nullptr}, {2, 3, 8, nullptr}}, {0, 1}, -1},
        {"ends touch only", {{0, 1, 5, nullptr}, {1, 4, 3, nullptr}}, {0, 0}, -1},
        {"the later of two in node order is found second", {{2, 3, 8, nullptr}, {0, 1, 5, nullptr}}, {1, 1}, 1},
    };
    for (const auto& c : cases) {
        Net net(5, c.works);
        for (std::size_t i = 0; i < c.rows.size(); ++i) net.w[i]->SetRow(c.rows[i]);
        Tedge* found = net.plan.FindOverlappingWorkLine();
        EXPECT_EQ(found, c.expected < 0 ? nullptr : net.w[static_cast<std::size_t>(c.expected)]) << c.name;
        EXPECT_EQ(found, PlainOverlap(net.plan)) << c.name;
    }
}

TEST(NetworkChecks, OverlappingWorkLinesAgreeWithThePlainSearch)
{
    int found = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::unique_ptr<Tpertgra> plan = GenerateLayeredPlan(40 + static_cast<int>(seed % 7) * 10, seed);
        plan->SetViewKind(1);
        std::mt19937 rng(seed);
        std::vector<Tedge*> works;
        plan->GetWorks(works);
        // Few rows, so that most plans overlap somewhere; a share with many rows.
        const unsigned rows = seed % 3 == 0 ? 200 : 6;
        for (Tedge* w : works) w->SetRow(static_cast<double>(rng() % rows));
        // Shifts of 0, 7 or 14 move the line ends against each other, so that overlaps do not
        // depend on the generated layout alone.
        for (const auto& v : plan->nodes) v->SetXOffset(static_cast<double>(rng() % 3) * 7.0);
        for (int round = 0; round < 4; ++round) {
            Tedge* expected = PlainOverlap(*plan);
            ASSERT_EQ(plan->FindOverlappingWorkLine(), expected) << "seed " << seed << " round " << round;
            // Without an overlap nothing is moved, and further rounds would only repeat the same
            // search.
            if (!expected) break;
            ++found;
            // Moving the found work away lets the search go on to the next.
            expected->SetRow(1000 + round);
        }
    }
    // Guards against a test that passes because hardly any plan had an overlap to find.
    EXPECT_GT(found, 20);
}

// Whether e can be reached from s along works, r not taken as the first step;
// dead ends remembers the nodes from which e cannot be reached.
bool PlainReach(const Tvertex* s, const Tvertex* e, const Tedge* r, std::set<const Tvertex*>& deadEnds)
{
    // A node is remembered only after all its works have failed, so this search needs a network
    // without loops. The test with a loop therefore states its expected result by hand.
    if (deadEnds.count(s)) return false;
    for (const Tedge* w = s->GetFirstWork(); w; w = w->GetNextWork()) {
        if (w == r) continue;
        if (w->GetEndNode() == e || PlainReach(w->GetEndNode(), e, nullptr, deadEnds)) return true;
    }
    // With r barred, a failure says nothing about reaching e through r, so s may be remembered
    // only when nothing was left out.
    if (!r) deadEnds.insert(s);
    return false;
}

// Starts with an empty set for each question, because dead ends hold for one target node only.
bool PlainReach(const Tvertex* s, const Tvertex* e, const Tedge* r)
{
    std::set<const Tvertex*> deadEnds;
    return PlainReach(s, e, r, deadEnds);
}

// A dummy counts as redundant if it is the only work leaving its start, the only one entering its
// end, or bypassed by another path. The degree tests come first and spare the path search where
// they already decide.
std::vector<Tedge*> PlainRedundant(const Tpertgra& plan)
{
    std::vector<Tedge*> out;
    for (const auto& v : plan.nodes)
        for (Tedge* r = v->GetFirstWork(); r; r = r->GetNextWork())
            if (r->IsDummy() && (r->GetStartNode()->GetOutDegree() == 1 || r->GetEndNode()->GetInDegree() == 1 ||
                                 PlainReach(r->GetStartNode(), r->GetEndNode(), r)))
                out.push_back(r);
    return out;
}

TEST(NetworkChecks, RedundantDummyWorks)
{
    const struct {
        const char* name;
        int nodes;
        std::vector<WorkSpec> works;
        // Indices into works, in node and chain order. In the first two cases the extra works
        // raise both degrees of the dummy above one, so only the parallel work or the path 0, 1, 2
        // can make it redundant.
        std::vector<int> expected;
    } cases[] = {
        {"parallel to a real work", 4, {{0, 1, 3, nullptr}, {0, 1, 0, D}, {1, 2, 1, nullptr}, {3, 1, 1, nullptr}}, {1}},
        {"bypassed by another path",
         5,
         {{0, 2, 0, D}, {0, 1, 2, nullptr}, {1, 2, 2, nullptr}, {3, 2, 1, nullptr}, {0, 4, 1, nullptr}},
         {0}},
        {"from a node with one leaving work", 4, {{0, 1, 2, nullptr}, {1, 2, 0, D}, {3, 2, 1, nullptr}}, {1}},
        {"needed: two out, two in, no bypass",
         6,
         {{0, 1, 2, nullptr}, {1, 2, 0, D}, {1, 3, 1, nullptr}, {4, 2, 1, nullptr}, {2, 5, 1, nullptr}},
         {}},
        {"a real work is never reported", 3, {{0, 1, 1, nullptr}, {1, 2, 1, nullptr}}, {}},
    };
    for (const auto& c : cases) {
        Net net(c.nodes, c.works);
        std::vector<Tedge*> expected;
        for (int i : c.expected) expected.push_back(net.w[static_cast<std::size_t>(i)]);
        EXPECT_EQ(net.plan.FindRedundantDummyWorks(), expected) << c.name;
    }
}

TEST(NetworkChecks, RedundantDummyWorksInANetworkWithALoop)
{
    // X n0->n2 beside A n0->n1 and B n1->n2, with C n2->n1 closing a loop.
    Tpertgra plan;
    // Built without Net, so no schedule is asked of a network with a loop.
    PlanBuilder b(plan);
    b.Nodes(6);
    b.Work(0, 1, 1);
    Tedge* x = b.Work(0, 2, 0, D);
    b.Work(1, 2, 1);
    b.Work(2, 1, 1);
    b.Work(3, 2, 1);
    // Both degrees are two, so only the path search can decide. From n3 it enters the loop between
    // n2 and n1 and has to end there without reaching n4.
    b.Work(3, 4, 0, D); // needed: nothing else leads from n3 to n4
    b.Work(5, 4, 1);
    EXPECT_EQ(plan.FindRedundantDummyWorks(), std::vector<Tedge*>{x});
}

TEST(NetworkChecks, RedundantDummyWorksAgreeWithThePlainSearch)
{
    std::size_t found = 0;
    // Large plans have more end nodes of dummy works than one pass takes.
    for (int works : {2000, 3000}) {
        std::unique_ptr<Tpertgra> plan = GenerateLayeredPlan(works, 7);
        ASSERT_EQ(plan->FindRedundantDummyWorks(), PlainRedundant(*plan)) << works;
    }
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::unique_ptr<Tpertgra> plan = GenerateLayeredPlan(60 + static_cast<int>(seed) * 3, seed);
        const std::vector<Tedge*> expected = PlainRedundant(*plan);
        ASSERT_EQ(plan->FindRedundantDummyWorks(), expected) << "seed " << seed;
        // Counted so that the final check can show that the small plans really contained redundant
        // dummies.
        found += expected.size();
    }
    EXPECT_GT(found, 30u);
}

} // namespace
