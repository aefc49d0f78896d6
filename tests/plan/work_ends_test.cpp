// Deleting split works, cutting a work loose from its neighbours, re-attaching
// a work's ends, the recalculating refresh's tidying (free milestones, node
// rows) and the resource totals. Every edit leaves the plan's invariants.
#include "plan_builder.h"
#include "plan_invariants.h"

#include "core/draw_mode.h"
#include "model/work_kinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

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
        plan.RenumberAndRecalculate();
        plan.Refresh(TPertDrawMode());
    }
    Tvertex* N(int i) const { return b.n[static_cast<std::size_t>(i)]; }
    std::size_t WorkCount() const
    {
        std::vector<Tedge*> list;
        plan.GetWorks(list);
        return list.size();
    }
    bool SameAs(const Tpertgra& before) const { return plan.IsEqual(&before); }
};

TEST(DeleteWorkWithSegments, TakesEveryLaterSegment)
{
    // A(2) n0->n1, X(9) n1->n2 split in three, B(2) n2->n3.
    Net net(4, {{0, 1}, {1, 2}, {2, 3}}, {2, 9, 2});
    ASSERT_EQ(net.w[1]->SplitAt(3, &net.plan), 1);
    ASSERT_EQ(net.w[1]->GetNextSegment()->SplitAt(3, &net.plan), 1);
    net.plan.RenumberAndRecalculate();
    ASSERT_EQ(net.WorkCount(), 5u);
    net.plan.DeleteWorkWithSegments(net.w[1]);
    std::vector<Tedge*> left;
    net.plan.GetWorks(left);
    EXPECT_EQ(std::set<Tedge*>(left.begin(), left.end()), (std::set<Tedge*>{net.w[0], net.w[2]}))
        << "the three segments are gone";
    ExpectPlanInvariants(net.plan, "segments deleted");
}

TEST(CutLinks, NothingWhereTheNodeServesTheWorkAlone)
{
    // A n0->n1, B n1->n2: n0 serves only A, n2 only B.
    Net net(3, {{0, 1}, {1, 2}}, {2, 3});
    const std::unique_ptr<Tpertgra> before(net.plan.Clone());
    net.plan.CutPredecessorLinks(net.w[0]);
    net.plan.CutSuccessorLinks(net.w[1]);
    net.plan.CutPredecessorLinks(nullptr);
    net.plan.CutSuccessorLinks(nullptr);
    EXPECT_TRUE(net.SameAs(*before));
    EXPECT_EQ(net.plan.GetNodeCount(), 3);
}

TEST(CutLinks, BeforeAWorkGivesItAStartNodeAtItsOwnStart)
{
    // A(2) n0->n1, B(4) n1->n2, C(2) n1->n3 started 3 days after n1.
    Net net(4, {{0, 1}, {1, 2}, {1, 3}}, {2, 4, 2});
    net.plan.SetWorkTiming(net.w[2], 5.0f, 2.0f);
    ASSERT_DOUBLE_EQ(net.w[2]->GetStart(), 5.0);
    net.plan.CutPredecessorLinks(net.w[2]);
    Tvertex* start = net.w[2]->GetStartNode();
    EXPECT_NE(start, net.N(1));
    EXPECT_EQ(net.plan.GetNodeCount(), 5);
    EXPECT_EQ(net.N(1)->GetOutDegree(), 1);
    EXPECT_EQ(start->GetInDegree(), 0);
    EXPECT_DOUBLE_EQ(net.N(1)->GetTime(), 2.0) << "the old start node keeps its time";
    EXPECT_EQ(net.w[1]->GetStartNode(), net.N(1));
    ExpectPlanInvariants(net.plan, "cut before");
}

TEST(CutLinks, AfterAWorkGivesItAnEndNodeAndDropsItsDelay)
{
    // A(2) n0->n1, B(4) n0->n2, D(1) n2->n1 (n1 has two incoming works), E n1->n3.
    Net net(4, {{0, 1}, {0, 2}, {2, 1}, {1, 3}}, {2, 4, 1, 3});
    net.plan.SetWorkTiming(net.w[0], 1.0f, 2.0f);
    ASSERT_DOUBLE_EQ(net.w[0]->GetStart(), 1.0);
    net.plan.CutSuccessorLinks(net.w[0]);
    Tvertex* end = net.w[0]->GetEndNode();
    EXPECT_NE(end, net.N(1));
    EXPECT_DOUBLE_EQ(net.w[0]->GetStart(), 0.0) << "no delay after the start node";
    EXPECT_EQ(end->GetOutDegree(), 0);
    EXPECT_EQ(net.N(1)->GetInDegree(), 1);
    EXPECT_DOUBLE_EQ(net.N(1)->GetTime(), 5.0) << "the old end node follows its remaining work";
    ExpectPlanInvariants(net.plan, "cut after");
}

TEST(MoveWorkEnds, ReattachAndRemoveTheEmptiedNode)
{
    // A(2) n0->n1, B(3) n1->n2, C(6) n0->n3.
    struct Case {
        const char* name;
        bool moveEnd;
        int node;
        int nodesAfter;
    };
    const Case cases[] = {
        {"C's end onto n2: n3 is left empty and goes", true, 2, 3},
        {"C's start onto n1: n0 keeps A", false, 1, 4},
        {"B's start onto n0: n1 keeps A's end", false, 0, 4},
    };
    for (const Case& c : cases) {
        Net net(4, {{0, 1}, {1, 2}, {0, 3}}, {2, 3, 6});
        Tedge* work = c.node == 0 ? net.w[1] : net.w[2];
        Tvertex* target = net.N(c.node);
        const bool moved =
            c.moveEnd ? net.plan.MoveWorkEndToNode(work, target) : net.plan.MoveWorkStartToNode(work, target);
        EXPECT_TRUE(moved) << c.name;
        EXPECT_EQ(c.moveEnd ? work->GetEndNode() : work->GetStartNode(), target) << c.name;
        EXPECT_EQ(net.plan.GetNodeCount(), c.nodesAfter) << c.name;
        ExpectPlanInvariants(net.plan, c.name);
    }
    Net net(4, {{0, 1}, {1, 2}, {0, 3}}, {2, 3, 6});
    net.plan.MoveWorkEndToNode(net.w[2], net.N(2));
    EXPECT_DOUBLE_EQ(net.N(2)->GetTime(), 6.0) << "the latest finish of the works now ending there";
}

TEST(MoveWorkEnds, RefuseANullNodeAndEveryLoop)
{
    // A n0->n1, B n1->n2: A's end onto n0 or B's start onto n2 is a self loop,
    // B's end onto n0 or A's start onto n2 a loop through the other work.
    struct Case {
        const char* name;
        int work;
        bool moveEnd;
        int node;
    };
    const Case cases[] = {
        {"end onto its own start", 0, true, 0},  {"end onto a predecessor", 1, true, 0},
        {"start onto its own end", 1, false, 2}, {"start onto a successor", 0, false, 2},
        {"end onto a null node", 0, true, -1},   {"start onto a null node", 0, false, -1},
    };
    for (const Case& c : cases) {
        Net net(3, {{0, 1}, {1, 2}}, {2, 3});
        const std::unique_ptr<Tpertgra> before(net.plan.Clone());
        Tedge* work = net.w[static_cast<std::size_t>(c.work)];
        Tvertex* node = c.node < 0 ? nullptr : net.N(c.node);
        EXPECT_FALSE(c.moveEnd ? net.plan.MoveWorkEndToNode(work, node) : net.plan.MoveWorkStartToNode(work, node))
            << c.name;
        EXPECT_TRUE(net.SameAs(*before)) << c.name;
        ExpectPlanInvariants(net.plan, c.name);
    }
}

TEST(PlaceWorkInRow, ShiftsTheRowsOnlyWhenAnotherWorkOverlaps)
{
    // A n0->n1 and B n2->n3 side by side in time, C n4->n5 after them.
    Net net(6, {{0, 1}, {2, 3}, {4, 5}}, {5, 5, 2});
    for (int i = 0; i < 3; ++i) {
        net.w[static_cast<std::size_t>(i)]->SetRow(2 * i);
        net.N(2 * i)->SetRow(2 * i);
        net.N(2 * i + 1)->SetRow(2 * i);
    }
    net.plan.PlaceWorkInRow(net.w[1], 0);
    EXPECT_EQ(static_cast<int>(net.w[1]->GetRow()), 0);
    EXPECT_EQ(static_cast<int>(net.w[0]->GetRow()), 1) << "A made room";
    EXPECT_EQ(static_cast<int>(net.w[2]->GetRow()), 5);
}

TEST(RecalculateAndRefresh, RemovesFreeMilestonesAndAlignsNodeRows)
{
    // A(2) n0->n1, B(3) n1->n2, M a free milestone n3->n4, K a milestone n2->n5
    // joined to the network at its start.
    Net net(6, {{0, 1}, {1, 2}, {3, 4}, {2, 5}}, {2, 3, 0, 0});
    net.w[2]->GetWorkdata()->SetType(workkind::Milestone);
    net.w[3]->GetWorkdata()->SetType(workkind::Milestone);
    net.plan.RenumberAndRecalculate();
    net.plan.RecalculateAndRefresh(TPertDrawMode());
    EXPECT_EQ(net.WorkCount(), 3u);
    EXPECT_EQ(net.plan.GetNodeCount(), 4);
    ExpectPlanInvariants(net.plan, "free milestone removed");
}

TEST(AlignNodeRows, ANodeFollowsItsWorksUnlessAMilestoneLeavesIt)
{
    struct Case {
        const char* name;
        bool leavingMilestone;
        int expected;
    };
    // A n0->n1 on row 0, B n1->n2 on row 2, n1 on row 1.
    const Case cases[] = {
        {"on neither row: takes the leaving work's row", false, 2},
        {"the leaving work a milestone: stays", true, 1},
    };
    for (const Case& c : cases) {
        Net net(3, {{0, 1}, {1, 2}}, {2, 0});
        if (c.leavingMilestone) net.w[1]->GetWorkdata()->SetType(workkind::Milestone);
        net.w[0]->SetRow(0);
        net.w[1]->SetRow(2);
        net.N(1)->SetRow(1);
        net.plan.AlignNodeRows();
        EXPECT_EQ(net.N(1)->GetRow(), c.expected) << c.name;
    }
    // n1 reached by two works, left by a milestone only: keeps its row.
    Net net(4, {{0, 1}, {3, 1}, {1, 2}}, {2, 1, 0});
    net.w[2]->GetWorkdata()->SetType(workkind::Milestone);
    net.w[2]->SetRow(3);
    net.N(1)->SetRow(1);
    net.plan.AlignNodeRows();
    EXPECT_EQ(net.N(1)->GetRow(), 1);
}

TEST(BlankRows, EndWithTheRecalculatingRefresh)
{
    // The free milestone M n2->n3 goes with the refresh that ends the edit.
    for (int insert = 0; insert < 2; ++insert) {
        Net net(4, {{0, 1}, {2, 3}}, {2, 0});
        net.w[1]->GetWorkdata()->SetType(workkind::Milestone);
        net.plan.RenumberAndRecalculate();
        const auto y = static_cast<std::int32_t>(net.plan.GetChartTop() + 10 * net.plan.GetRowHeight());
        if (insert) net.plan.InsertBlankRow(y);
        else net.plan.RemoveBlankRow(y);
        EXPECT_EQ(net.WorkCount(), 1u) << (insert ? "insert" : "remove");
        ExpectPlanInvariants(net.plan, "blank row");
    }
}

TEST(ResourceTotals, AreZeroWithoutWorks)
{
    Tpertgra plan;
    EXPECT_EQ(plan.GetResourceTotal("x"), 0.0);
    EXPECT_EQ(plan.GetResourceAmountInPeriod("x", 0.0, 10.0), 0.0);
}

} // namespace
