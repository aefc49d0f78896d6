// Flow lines: the single-chain test of a selection, and one section of a flow
// line added behind the previous one and tied to it.
#include "plan_builder.h"
#include "plan_invariants.h"

#include "core/draw_mode.h"
#include "model/work_kinds.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using planinvariants::AllWorks;

struct ChainCase {
    const char* name;
    std::function<void(PlanBuilder&)> build;
    bool single;
};

TEST(IsSingleChain, OnePlainChainOnly)
{
    const ChainCase cases[] = {
        {"no nodes", [](PlanBuilder&) {}, false},
        {"one work",
         [](PlanBuilder& b) {
             b.Nodes(2);
             b.Work(0, 1, 2);
         },
         true},
        {"three works in a row",
         [](PlanBuilder& b) {
             b.Nodes(4);
             b.Work(0, 1, 2), b.Work(1, 2, 3), b.Work(2, 3, 1);
         },
         true},
        {"a dummy work",
         [](PlanBuilder& b) {
             b.Nodes(3);
             b.Work(0, 1, 2), b.Work(1, 2, 0, workkind::Dummy);
         },
         false},
        {"a milestone",
         [](PlanBuilder& b) {
             b.Nodes(3);
             b.Work(0, 1, 2), b.Work(1, 2, 0, workkind::Milestone);
         },
         false},
        {"an auxiliary work",
         [](PlanBuilder& b) {
             b.Nodes(3);
             b.Work(0, 1, 2, workkind::Auxiliary), b.Work(1, 2, 2);
         },
         false},
        {"two works leaving one node",
         [](PlanBuilder& b) {
             b.Nodes(3);
             b.Work(0, 1, 2), b.Work(0, 2, 3);
         },
         false},
        {"a split work",
         [](PlanBuilder& b) {
             b.Nodes(3);
             b.Work(0, 1, 2);
             Tedge* w = b.Work(1, 2, 6);
             b.plan.RenumberAndRecalculate();
             ASSERT_EQ(w->SplitAt(2.0, &b.plan), 1);
         },
         false},
        {"two unconnected chains",
         [](PlanBuilder& b) {
             b.Nodes(4);
             b.Work(0, 1, 2), b.Work(2, 3, 2);
         },
         false},
    };
    for (const ChainCase& c : cases) {
        Tpertgra plan;
        PlanBuilder b(plan);
        // Not scheduled: the schedule would turn a lone auxiliary work into a real one.
        c.build(b);
        EXPECT_EQ(plan.IsSingleChain(), c.single) << c.name;
    }
}

// A section A (2 days), B (3), C (4) in a chain n0 -> n3, in the time-scaled view.
struct Section {
    Tpertgra plan;
    PlanBuilder b{plan};
    std::vector<Tedge*> p;
    explicit Section(int works = 3)
    {
        testsupport::EnsureQtApp();
        b.Calendar();
        plan.SetViewKind(1);
        b.Nodes(works + 1);
        const char* names[] = {"A", "B", "C"};
        const double days[] = {2, 3, 4};
        for (int i = 0; i < works; ++i) {
            p.push_back(b.Named(b.Work(i, i + 1, days[i]), names[i]));
            p.back()->SetWorkNumber(i + 1);
        }
        plan.RenumberAndRecalculate();
        plan.Refresh(TPertDrawMode());
    }
    int Dummies() const
    {
        const std::vector<Tedge*> all = AllWorks(plan);
        return static_cast<int>(std::count_if(all.begin(), all.end(), [](const Tedge* w) { return w->IsDummy(); }));
    }
};

TEST(GenerateFlowLine, NextSectionTiedToThePrevious)
{
    Section s;
    const std::vector<Tedge*> c = s.plan.GenerateFlowLine(s.p, s.p, 1, false);
    ASSERT_EQ(c.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(c[i]->GetName(), s.p[i]->GetName());
    EXPECT_EQ(AllWorks(s.plan).size(), 7u) << "three copies and one dummy work";

    // The first copy starts where the previous section's first work ends.
    EXPECT_EQ(c[0]->GetStartNode(), s.p[0]->GetEndNode());
    EXPECT_DOUBLE_EQ(c[0]->GetStart(), 2.0);
    // The middle one waits for its previous crew through a dummy work.
    ASSERT_EQ(s.Dummies(), 1);
    const Tvertex* from = s.p[1]->GetEndNode();
    Tedge* dummy = nullptr;
    for (Tedge* w = from->GetFirstWork(); w; w = w->GetNextWork())
        if (w->IsDummy()) dummy = w;
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->GetEndNode(), c[1]->GetStartNode());
    EXPECT_DOUBLE_EQ(dummy->GetDuration(), 0.0);
    EXPECT_EQ(dummy->GetWorkNumber(), 4) << "one above the largest work number";
    EXPECT_GE(c[1]->GetStart(), s.p[1]->GetFinish());
    // The last tie is a merge.
    EXPECT_EQ(c[2]->GetStartNode(), s.p[2]->GetEndNode());
    EXPECT_GE(c[2]->GetStart(), s.p[2]->GetFinish());
    EXPECT_TRUE(s.plan.SortTopologically());
    ExpectPlanInvariants(s.plan);

    // The sections are told apart by the suffixes of their names.
    Tpertgra::AppendWorkNameSuffix(c, "(2)");
    EXPECT_EQ(c[1]->GetName(), "B(2)");
    EXPECT_EQ(s.p[1]->GetName(), "B");
}

TEST(GenerateFlowLine, SplitEndsAndASectionOfOneWork)
{
    {
        Section s;
        const std::vector<Tedge*> c = s.plan.GenerateFlowLine(s.p, s.p, 1, true);
        ASSERT_EQ(c.size(), 3u);
        // Each copy but the last ends at a node of its own, followed by a dummy work.
        EXPECT_EQ(s.Dummies(), 3);
        for (std::size_t i = 0; i < 2; ++i) {
            const Tvertex* own = c[i]->GetEndNode();
            EXPECT_EQ(own->GetInDegree(), 1);
            ASSERT_NE(own->GetFirstWork(), nullptr);
            EXPECT_TRUE(own->GetFirstWork()->IsDummy());
            EXPECT_EQ(own->GetFirstWork()->GetEndNode(), c[i + 1]->GetStartNode());
        }
        EXPECT_TRUE(s.plan.SortTopologically());
        ExpectPlanInvariants(s.plan, "split ends");
    }
    {
        Section s(1);
        const std::vector<Tedge*> c = s.plan.GenerateFlowLine(s.p, s.p, 0, false);
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(s.Dummies(), 0);
        EXPECT_EQ(c[0]->GetStartNode(), s.p[0]->GetEndNode());
        EXPECT_EQ(s.plan.GetNodeCount(), 3);
        ExpectPlanInvariants(s.plan, "one work");
    }
}

TEST(GenerateFlowLine, RefusedWithoutAnyChange)
{
    Section s;
    const std::unique_ptr<Tpertgra> before(s.plan.Clone());
    Tpertgra other;
    PlanBuilder ob(other);
    ob.Nodes(3);
    const std::vector<Tedge*> foreign = {ob.Work(0, 1, 1), ob.Work(1, 2, 1), ob.Work(1, 2, 1)};
    const std::vector<Tedge*> reversed = {s.p[2], s.p[1], s.p[0]};
    const std::vector<Tedge*> none;
    const std::vector<Tedge*> two = {s.p[0], s.p[1]};
    // The previous section backwards: its last end would merge into the copy
    // that its first end leads to, closing a loop.
    EXPECT_TRUE(s.plan.GenerateFlowLine(reversed, s.p, 1, false).empty()) << "loop";
    EXPECT_TRUE(s.plan.GenerateFlowLine(none, none, 1, false).empty()) << "no works";
    EXPECT_TRUE(s.plan.GenerateFlowLine(two, s.p, 1, false).empty()) << "different counts";
    EXPECT_TRUE(s.plan.GenerateFlowLine(foreign, s.p, 1, false).empty()) << "works of another plan";
    EXPECT_TRUE(s.plan.IsEqual(before.get()));
    ExpectPlanInvariants(s.plan);
}

} // namespace
