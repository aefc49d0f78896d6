// Deleting works and merging nodes: which nodes stay, where their works go,
// the times after the edit, the row left empty, and what is refused.
#include "plan_builder.h"

#include "bench/gantt_plan_generator.h"
#include "bench/plan_generator.h"
#include "model/work_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace {

struct Net {
    Tpertgra plan;
    PlanBuilder b{plan};
    std::vector<Tedge*> w;
    Net(int count, const std::vector<std::pair<int, int>>& works, const std::vector<double>& durations)
    {
        b.Calendar();
        plan.SetViewKind(1);
        b.Nodes(count);
        for (std::size_t i = 0; i < works.size(); ++i)
            w.push_back(b.Work(works[i].first, works[i].second, durations[i]));
        b.Schedule();
    }
    bool Holds(const Tvertex* v) const { return plan.HoldsNode(v); }
    std::set<Tedge*> Works() const
    {
        std::vector<Tedge*> list;
        plan.GetWorks(list);
        return {list.begin(), list.end()};
    }
};

TEST(DeleteWork, TheOnlyWorkTakesBothNodes)
{
    Net net(2, {{0, 1}}, {3});
    net.plan.DeleteWork(net.w[0]);
    EXPECT_TRUE(net.plan.IsEmpty());
    EXPECT_TRUE(net.plan.GetOrderedNodes().empty());
}

TEST(DeleteWork, NodesThatKeepWorksStayAndTheEndNodeTakesItsLatestFinish)
{
    // X(4) n0->n1, Y(3) n1->n2, Z(10) n0->n2: deleting Z leaves n2 at 4 + 3.
    Net net(3, {{0, 1}, {1, 2}, {0, 2}}, {4, 3, 10});
    ASSERT_DOUBLE_EQ(net.b.n[2]->GetTime(), 10.0);
    net.plan.DeleteWork(net.w[2]);
    EXPECT_EQ(net.plan.GetNodeCount(), 3);
    EXPECT_DOUBLE_EQ(net.b.n[2]->GetTime(), 7.0);
    EXPECT_EQ(net.b.n[0]->GetOutDegree(), 1);
    EXPECT_EQ(net.b.n[2]->GetInDegree(), 1);
    EXPECT_EQ(net.Works(), (std::set<Tedge*>{net.w[0], net.w[1]}));
    EXPECT_EQ(net.b.n[2]->GetNumber(), 3);
}

TEST(DeleteWork, AStartNodeLeftWithoutLeavingWorksTakesOverTheEndNode)
{
    // A n0->n1, B n1->n2, C n2->n3, D n4->n2: deleting B joins n2 into n1.
    Net net(5, {{0, 1}, {1, 2}, {2, 3}, {4, 2}}, {2, 3, 1, 6});
    Tvertex* n1 = net.b.n[1];
    net.plan.DeleteWork(net.w[1]);
    EXPECT_EQ(net.plan.GetNodeCount(), 4);
    EXPECT_TRUE(net.Holds(n1));
    EXPECT_EQ(net.w[2]->GetStartNode(), n1) << "the works that left the end node leave the start node";
    EXPECT_EQ(net.w[3]->GetEndNode(), n1);
    EXPECT_EQ(n1->GetInDegree(), 2);
    EXPECT_EQ(n1->GetOutDegree(), 1);
    EXPECT_DOUBLE_EQ(n1->GetTime(), 6.0) << "the latest finish of the works now ending there";
    EXPECT_DOUBLE_EQ(net.b.n[3]->GetTime(), 7.0);
}

TEST(DeleteWork, TheRowLeftEmptyCloses)
{
    const struct {
        const char* name;
        std::vector<int> rows;  // of A n0->n1, B n2->n3, C n4->n5
        std::vector<int> after; // rows of B and C after A is deleted
    } cases[] = {
        {"alone in its row: the rows below move up", {1, 2, 3}, {1, 2}},
        {"sharing its row: nothing moves", {1, 1, 3}, {1, 3}},
    };
    for (const auto& c : cases) {
        Net net(6, {{0, 1}, {2, 3}, {4, 5}}, {2, 2, 2});
        for (int i = 0; i < 3; ++i) {
            net.w[static_cast<std::size_t>(i)]->SetRow(c.rows[static_cast<std::size_t>(i)]);
            net.b.n[static_cast<std::size_t>(2 * i)]->SetRow(c.rows[static_cast<std::size_t>(i)]);
            net.b.n[static_cast<std::size_t>(2 * i + 1)]->SetRow(c.rows[static_cast<std::size_t>(i)]);
        }
        net.plan.DeleteWork(net.w[0]);
        EXPECT_EQ(static_cast<int>(net.w[1]->GetRow()), c.after[0]) << c.name;
        EXPECT_EQ(static_cast<int>(net.w[2]->GetRow()), c.after[1]) << c.name;
        EXPECT_EQ(net.b.n[5]->GetRow(), c.after[1]) << c.name;
    }
}

TEST(DeleteWork, RefusesWhatIsNotInAChainAndForgetsTheSelection)
{
    Net net(3, {{0, 1}, {1, 2}}, {2, 3});
    net.plan.DeleteWork(nullptr);
    // A work that names a node of the plan but hangs in no chain.
    auto stray = std::make_unique<Tedge>();
    stray->SetStartNode(net.b.n[0]);
    net.plan.DeleteWork(stray.get());
    EXPECT_EQ(net.plan.GetNodeCount(), 3);
    EXPECT_EQ(net.Works(), (std::set<Tedge*>{net.w[0], net.w[1]}));
    EXPECT_EQ(stray->GetStartNode(), net.b.n[0]) << "not destroyed, not changed";

    net.plan.AddToSelection(net.w[1]);
    net.plan.DeleteWork(net.w[1]);
    EXPECT_TRUE(net.plan.selection.empty()) << "no link to a destroyed work stays selected";
    EXPECT_EQ(net.plan.GetNodeCount(), 2);
}

TEST(DeleteWork, WorksLeavingAStartNodeChainStayInOrder)
{
    // Three works leave n0; the middle one goes.
    Net net(4, {{0, 1}, {0, 2}, {0, 3}}, {1, 2, 3});
    net.plan.DeleteWork(net.w[1]);
    std::vector<Tedge*> chain;
    for (Tedge* w = net.b.n[0]->GetFirstWork(); w; w = w->GetNextWork()) chain.push_back(w);
    EXPECT_EQ(chain, (std::vector<Tedge*>{net.w[0], net.w[2]}));
    EXPECT_EQ(net.b.n[0]->GetOutDegree(), 2);
    EXPECT_FALSE(net.Holds(net.b.n[2])) << "the emptied end node is gone";
    EXPECT_EQ(net.plan.GetNodeCount(), 3);
}

TEST(MergeNodes, RefusesOneNodeTwiceAndNodesNotDrawn)
{
    // n2 only carries the milestone n2->n3, which goes on to n4.
    Net net(5, {{0, 1}, {2, 3}, {3, 4}}, {1, 0, 1});
    net.w[1]->GetWorkdata()->SetType(workkind::Milestone);
    EXPECT_EQ(net.plan.MergeNodes(net.b.n[0], net.b.n[0]), nullptr);
    EXPECT_EQ(net.plan.MergeNodes(net.b.n[2], net.b.n[0]), nullptr) << "the loose end of a milestone";
    EXPECT_EQ(net.plan.MergeNodes(net.b.n[0], net.b.n[2]), nullptr);
    EXPECT_FALSE(net.plan.JoinNodes(net.b.n[1], net.b.n[1]));
    EXPECT_EQ(net.plan.GetNodeCount(), 5);

    Tvertex* kept = net.plan.MergeNodes(net.b.n[1], net.b.n[4]);
    EXPECT_EQ(kept, net.b.n[4]);
    EXPECT_EQ(net.plan.GetNodeCount(), 4);
    EXPECT_EQ(net.w[0]->GetEndNode(), kept);
    EXPECT_EQ(kept->GetInDegree(), 2);
    EXPECT_EQ(kept->GetIncomingWorks().size(), 2u);
}

// What a recalculation leaves in every node and work, in list order.
std::vector<std::tuple<double, double, double, bool>> ScheduleOf(const Tpertgra& plan)
{
    std::vector<std::tuple<double, double, double, bool>> out;
    for (const auto& v : plan.nodes) {
        out.emplace_back(v->GetTime(), v->GetEarliestTime(), v->GetLatestTime(), v->IsCritical());
        for (const Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
            out.emplace_back(w->GetStart(), w->GetEarliestStart(), w->GetLatestStart(), w->IsCritical());
    }
    return out;
}

} // namespace

// A delete that keeps both nodes of the work recalculates once, because a
// second recalculation of a recalculated plan changes nothing; this holds with
// rest days, dummies, child plans, split works and stale times.
TEST(DeleteWork, ASecondRecalculationChangesNothing)
{
    struct TCase {
        const char* name;
        std::unique_ptr<Tpertgra> plan;
    };
    TCase cases[] = {
        {"layered plan with rest days and dummies", GenerateLayeredPlan(600, 3)},
        {"plan with child plans and split works", GenerateGanttPlan(300, 2)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tpertgra& plan = *c.plan;
        // Stale times: some works longer and some deleted since the last pass.
        std::vector<Tedge*> works;
        plan.GetWorks(works);
        for (std::size_t i = 0; i < works.size(); i += 37) works[i]->SetDuration(works[i]->GetDuration() + 2.0);
        for (std::size_t i = 11; i < works.size(); i += 101) plan.DeleteWork(works[i]);
        plan.SortTopologically();
        plan.CalculateTimesAllParts();
        plan.UpdateNodeTimes();
        const auto once = ScheduleOf(plan);
        ASSERT_TRUE(plan.SortTopologically());
        plan.CalculateTimesAllParts();
        plan.UpdateNodeTimes();
        EXPECT_EQ(ScheduleOf(plan), once);
    }
}
