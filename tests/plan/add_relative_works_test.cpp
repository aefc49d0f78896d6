// Works added where the planner points: at a node, before a work, before or
// after a node, parallel to a work, between two nodes; the row chosen between
// two nodes; a work appended in series and works placed at a row band. Every
// add leaves the diagram consistent, and every refusal leaves the plan equal
// to its clone from before.
#include "plan_builder.h"
#include "plan_invariants.h"

#include "core/draw_mode.h"
#include "platform/messagebox.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A(0->1) leads to B(1->2), C(1->3) and D(1->4), which meet at node 5; node 2
// and node 3 are unconnected to each other.
struct Site {
    Tpertgra plan;
    PlanBuilder b{plan};
    std::vector<Tedge*> w; // A, B, C, D, 2->5, 3->5, 4->5
    Site()
    {
        testsupport::EnsureQtApp();
        b.Calendar();
        plan.SetViewKind(1);
        b.Nodes(6);
        w = {b.Work(0, 1, 10), b.Work(1, 2, 5), b.Work(1, 3, 8), b.Work(1, 4, 4),
             b.Work(2, 5, 3),  b.Work(3, 5, 6), b.Work(4, 5, 2)};
        for (std::size_t i = 0; i < w.size(); ++i) w[i]->SetWorkNumber(static_cast<std::int32_t>(i + 1));
        plan.RenumberAndRecalculate();
        plan.Refresh(TPertDrawMode());
    }
    Tvertex* N(int i) const { return b.n[static_cast<std::size_t>(i)]; }
    // Of a node's leaving works, the one not among the fixture's works.
    Tedge* NewWorkFrom(const Tvertex* node) const
    {
        for (Tedge* e = node->GetFirstWork(); e; e = e->GetNextWork())
            if (std::find(w.begin(), w.end(), e) == w.end()) return e;
        return nullptr;
    }
};

std::vector<Tedge*> ChainOf(const Tvertex* node)
{
    std::vector<Tedge*> chain;
    for (Tedge* e = node->GetFirstWork(); e; e = e->GetNextWork()) chain.push_back(e);
    return chain;
}

struct AddCase {
    const char* name;
    std::function<void(Site&)> prepare; // before the clone is taken; may be null
    // Makes the add and answers the new work, or null when refused.
    std::function<Tedge*(Site&, Tworkdata&)> add;
    std::function<void(const Site&, const Tedge*)> check; // for a made add
};

TEST(AddRelativeWorks, EachVariant)
{
    Tpertgra other;
    const AddCase cases[] = {
        {"insert at a node with three leaving works", nullptr,
         [](Site& s, Tworkdata& d) { return s.plan.InsertWorkAtNode(s.N(1), &d); },
         [](const Site& s, const Tedge* added) {
             Tvertex* split = added->GetEndNode();
             EXPECT_EQ(added->GetStartNode(), s.N(1));
             EXPECT_EQ(ChainOf(s.N(1)), std::vector<Tedge*>{const_cast<Tedge*>(added)});
             EXPECT_EQ(s.N(1)->GetOutDegree(), 1);
             EXPECT_EQ(s.w[0]->GetEndNode(), s.N(1)) << "the node keeps its incoming work";
             EXPECT_EQ(split->GetOutDegree(), 3);
             EXPECT_EQ(split->GetInDegree(), 1);
             for (int i = 1; i <= 3; ++i) EXPECT_EQ(s.w[static_cast<std::size_t>(i)]->GetStartNode(), split) << i;
             EXPECT_EQ(static_cast<int>(added->GetRow()), s.N(1)->GetRow());
             EXPECT_EQ(s.plan.GetNodeCount(), 7);
         }},
        {"insert at a segment joint", [](Site& s) { ASSERT_EQ(s.w[2]->SplitAt(3.0, &s.plan), 1); },
         [](Site& s, Tworkdata& d) { return s.plan.InsertWorkAtNode(s.w[2]->GetEndNode(), &d); }, nullptr},
        {"insert at a node of another plan", nullptr,
         [&](Site& s, Tworkdata& d) {
             Tvertex* foreign = other.AddNode(std::make_unique<Tvertex>());
             return s.plan.InsertWorkAtNode(foreign, &d);
         },
         nullptr},
        {"before a work", nullptr, [](Site& s, Tworkdata& d) { return s.plan.AddWorkBefore(s.w[1], &d); },
         [](const Site& s, const Tedge* added) {
             Tvertex* n = added->GetEndNode();
             EXPECT_EQ(added->GetStartNode(), s.N(1));
             EXPECT_EQ(s.w[1]->GetStartNode(), n);
             EXPECT_EQ(s.w[1]->GetEndNode(), s.N(2));
             EXPECT_EQ(ChainOf(n), std::vector<Tedge*>{s.w[1]});
             EXPECT_EQ(s.N(1)->GetOutDegree(), 3) << "the node keeps its other works";
             EXPECT_EQ(s.w[2]->GetStartNode(), s.N(1));
             EXPECT_EQ(static_cast<int>(added->GetRow()), static_cast<int>(s.w[1]->GetRow()));
             EXPECT_GE(s.w[1]->GetStart(), added->GetFinish() - 1e-6) << "the work now follows the new one";
         }},
        {"before a later segment", [](Site& s) { ASSERT_EQ(s.w[2]->SplitAt(3.0, &s.plan), 1); },
         [](Site& s, Tworkdata& d) { return s.plan.AddWorkBefore(s.w[2]->GetNextSegment(), &d); },
         [](const Site& s, const Tedge* added) {
             Tedge* first = s.w[2];
             ASSERT_EQ(first->GetNextSegment(), added);
             const Tedge* last = added->GetNextSegment();
             ASSERT_NE(last, nullptr);
             EXPECT_TRUE(added->IsLaterSegment());
             EXPECT_TRUE(last->IsLaterSegment());
             EXPECT_EQ(added->GetStartNode(), first->GetEndNode());
             EXPECT_EQ(last->GetStartNode(), added->GetEndNode());
             EXPECT_TRUE(added->GetStartNode()->IsSegmentJoint());
             EXPECT_TRUE(added->GetEndNode()->IsSegmentJoint());
             EXPECT_EQ(last->GetNextSegment(), nullptr);
         }},
        {"before a later segment without a previous one", [](Site& s) { s.w[4]->SetIsSegment(1); },
         [](Site& s, Tworkdata& d) { return s.plan.AddWorkBefore(s.w[4], &d); }, nullptr},
        {"before a node", nullptr,
         [](Site& s, Tworkdata& d) {
             d.SetStart(12.0);
             return s.plan.AddWorkBeforeNode(s.N(5), &d, s.N(5)->GetPosition());
         },
         [](const Site& s, const Tedge* added) {
             EXPECT_EQ(added->GetEndNode(), s.N(5));
             EXPECT_EQ(s.N(5)->GetInDegree(), 4);
             EXPECT_EQ(added->GetStartNode()->GetInDegree(), 0);
             EXPECT_NEAR(added->GetStartNode()->GetTime(), 12.0, 1e-6);
             EXPECT_EQ(added->GetStartNode()->GetRow(), static_cast<int>(added->GetRow()));
         }},
        {"after a node", nullptr,
         [](Site& s, Tworkdata& d) {
             d.SetStart(0.0);
             return s.plan.AddWorkAfterNode(s.N(2), &d, s.N(2)->GetPosition().y);
         },
         [](const Site& s, const Tedge* added) {
             EXPECT_EQ(added->GetStartNode(), s.N(2));
             EXPECT_EQ(s.N(2)->GetOutDegree(), 2);
             EXPECT_NEAR(added->GetStart(), s.N(2)->GetTime(), 1e-6);
             EXPECT_NEAR(added->GetEndNode()->GetTime(), s.N(2)->GetTime() + 6.0, 1e-6);
             EXPECT_EQ(added->GetEndNode()->GetOutDegree(), 0);
         }},
        {"parallel to a work", nullptr,
         [](Site& s, Tworkdata& d) {
             return s.plan.AddParallelWork(s.w[1], &d) == 1 ? s.NewWorkFrom(s.N(1)) : nullptr;
         },
         [](const Site& s, const Tedge* added) {
             EXPECT_EQ(added->GetStartNode(), s.N(1));
             EXPECT_EQ(added->GetEndNode(), s.N(2));
             EXPECT_EQ(s.N(1)->GetOutDegree(), 4);
             EXPECT_EQ(s.N(2)->GetInDegree(), 2);
             EXPECT_GE(static_cast<int>(added->GetRow()), 0);
         }},
        {"between unconnected nodes", nullptr,
         [](Site& s, Tworkdata& d) {
             d.SetStart(0.0);
             return s.plan.AddWorkBetweenNodes(s.N(2), s.N(3), &d, s.N(2)->GetPosition()) == 1 ? s.NewWorkFrom(s.N(2))
                                                                                               : nullptr;
         },
         [](const Site& s, const Tedge* added) {
             EXPECT_EQ(added->GetEndNode(), s.N(3));
             EXPECT_GE(added->GetStart(), s.N(2)->GetTime() - 1e-6) << "the start is raised to the start node";
         }},
        {"between a node and one before it", nullptr,
         [](Site& s, Tworkdata& d) {
             return s.plan.AddWorkBetweenNodes(s.N(5), s.N(1), &d, s.N(5)->GetPosition()) == 1 ? s.NewWorkFrom(s.N(5))
                                                                                               : nullptr;
         },
         nullptr},
        {"between a node and itself", nullptr,
         [](Site& s, Tworkdata& d) {
             return s.plan.AddWorkBetweenNodes(s.N(2), s.N(2), &d, s.N(2)->GetPosition()) == 1 ? s.NewWorkFrom(s.N(2))
                                                                                               : nullptr;
         },
         nullptr},
        {"the shared step back to the first node", nullptr,
         [](Site& s, Tworkdata& d) { return s.plan.CreateWorkBetween(s.N(4), s.N(0), &d); }, nullptr},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.name);
        Site s;
        TScriptedMessageBoxes boxes;
        if (c.prepare) c.prepare(s);
        const std::unique_ptr<Tpertgra> before(s.plan.Clone());
        const std::int32_t largestNumber = Tpertgra::GetMaxWorkNumber(s.plan.GetWorksByStart());
        Tworkdata data;
        data.SetDuration(6.0);
        data.SetStart(-1.0);
        const double startBefore = data.GetStart();
        Tedge* added = c.add(s, data);
        EXPECT_TRUE(boxes.Messages().empty());
        if (!c.check) {
            EXPECT_EQ(added, nullptr);
            EXPECT_TRUE(s.plan.IsEqual(before.get())) << "a refused add changes nothing";
            EXPECT_EQ(data.GetStart(), startBefore) << "nor the data handed in";
            continue;
        }
        ASSERT_NE(added, nullptr);
        EXPECT_NEAR(added->GetDuration(), 6.0, 1e-9);
        EXPECT_EQ(added->GetWorkNumber(), largestNumber + 1);
        c.check(s, added);
        ExpectPlanInvariants(s.plan, c.name);
        s.plan.RecalculateAndRefresh(TPertDrawMode());
        ExpectPlanInvariants(s.plan, std::string(c.name) + ", refreshed");
    }
}

// Two nodes S and E, and blocking works across the time of a work between them
// in the rows named; the work from S to E finishes before E's time, so that E
// itself does not count as a node inside the work.
struct RowChoice {
    Tpertgra plan;
    PlanBuilder b{plan};
    Tedge* work = nullptr;
    std::vector<Tedge*> blockers;
    RowChoice(int rs, int re, const std::vector<int>& blocked, double endTime = 20.0, double duration = 10.0)
    {
        b.Calendar();
        plan.SetViewKind(1);
        b.Nodes(2);
        work = b.Work(0, 1, duration);
        plan.RenumberAndRecalculate();
        b.n[0]->SetTimeValue(0.0);
        b.n[1]->SetTimeValue(endTime);
        b.n[0]->SetRow(rs);
        b.n[1]->SetRow(re);
        work->SetRow(-1);
        for (int row : blocked) blockers.push_back(Block(0.0, 20.0, row));
    }
    // A work of its own two nodes from time a to time z in the row.
    Tedge* Block(double a, double z, int row)
    {
        const auto first = static_cast<int>(b.n.size());
        b.Nodes(2);
        b.n[static_cast<std::size_t>(first)]->SetTimeValue(a);
        b.n[static_cast<std::size_t>(first) + 1]->SetTimeValue(z);
        b.n[static_cast<std::size_t>(first)]->SetRow(row);
        b.n[static_cast<std::size_t>(first) + 1]->SetRow(row);
        Tedge* e = b.Work(first, first + 1, z - a);
        e->SetRow(row);
        return e;
    }
    std::int32_t Choose() { return plan.ChooseRowBetweenNodes(b.n[0], b.n[1], work, b.n[0]->GetPosition()); }
};

TEST(AddRelativeWorks, ChoosesTheRowBetweenTwoNodes)
{
    const struct {
        int rs, re;
        std::vector<int> blocked;
        int row;
        bool shifted;
    } cases[] = {
        {2, 5, {}, 2, false},        {2, 5, {2}, 5, false},         {2, 5, {2, 5}, 3, false},
        {2, 5, {2, 5, 3}, 4, false}, {2, 5, {2, 3, 4, 5}, 3, true}, {5, 2, {5}, 2, false},
        {5, 2, {5, 2}, 4, false},    {5, 2, {5, 2, 4}, 3, false},   {5, 2, {2, 3, 4, 5}, 3, true},
        {2, 6, {2, 4, 5}, 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rs << " to " << c.re << ", " << c.blocked.size() << " blocked");
        RowChoice f(c.rs, c.re, c.blocked);
        EXPECT_EQ(f.Choose(), c.row);
        // When every row is taken, everything from the row below the upper
        // one moves down by one to make room.
        for (std::size_t i = 0; i < c.blocked.size(); ++i) {
            const int expected = c.shifted && c.blocked[i] > std::min(c.rs, c.re) ? c.blocked[i] + 1 : c.blocked[i];
            EXPECT_EQ(static_cast<int>(f.blockers[i]->GetRow()), expected) << i;
        }
    }
}

TEST(AddRelativeWorks, NodesAtOneXSearchOverTheNodeSpacing)
{
    // A dummy between nodes at day 0 in rows 2 and 4; a work in row 2 starts
    // half a day later, within the node spacing but past the nodes' x.
    RowChoice f(2, 4, {}, 0.0, 0.0);
    Tedge* near = f.Block(0.5, 3.0, 2);
    const double x = f.plan.GetNodeX(f.b.n[0]);
    ASSERT_LT(f.plan.GetNodeX(near->GetStartNode()) - x, f.plan.metrics.nodeSpacing);
    ASSERT_GT(f.plan.GetNodeX(near->GetStartNode()), x);
    // Row 2 is taken by that work; row 4 by the end node itself, which lies
    // within the dummy's time; so the row between them.
    EXPECT_EQ(f.Choose(), 3);
}

TEST(AddRelativeWorks, AppendsAWorkInSeries)
{
    Site s;
    s.w[1]->SetRow(2);
    const int endInDegree = s.N(2)->GetInDegree();
    Tworkdata data;
    data.SetDuration(4.0);
    Tedge* added = s.plan.AppendWorkAfter(s.w[1], data);
    ASSERT_NE(added, nullptr);
    Tvertex* n = s.w[1]->GetEndNode();
    EXPECT_EQ(added->GetStartNode(), n);
    EXPECT_EQ(added->GetEndNode(), s.N(2));
    EXPECT_EQ(s.N(2)->GetInDegree(), endInDegree) << "one work leaves the old end node, the new one arrives";
    EXPECT_EQ(n->GetInDegree(), 1);
    EXPECT_EQ(n->GetOutDegree(), 1);
    EXPECT_NEAR(n->GetTime(), s.N(1)->GetTime() + 5.0, 1e-6);
    EXPECT_EQ(n->GetRow(), 2);
    EXPECT_EQ(static_cast<int>(added->GetRow()), 2);
    EXPECT_EQ(added->GetWorkNumber(), 8);
    EXPECT_NEAR(added->GetStart(), n->GetTime(), 1e-6);
    s.plan.RenumberAndRecalculate();
    ExpectPlanInvariants(s.plan, "appended");
    Tpertgra other;
    EXPECT_EQ(other.AppendWorkAfter(s.w[1], data), nullptr) << "a work of another plan";
}

TEST(AddRelativeWorks, PlacesWorksAtARowKeepingTheirDistances)
{
    // Two works in rows 4 and 6 placed at row 1, where a foreign work lies
    // across the first one's span.
    RowChoice f(0, 0, {});
    Tedge* a = f.Block(0.0, 10.0, 4);
    Tedge* c = f.Block(2.0, 8.0, 6);
    Tedge* foreign = f.Block(0.0, 12.0, 1);
    Tedge* aside = f.Block(0.0, 12.0, 2);
    f.plan.PlaceWorksAtRow({c, a}, 1);
    EXPECT_EQ(static_cast<int>(a->GetRow()), 1);
    EXPECT_EQ(static_cast<int>(c->GetRow()), 3);
    // A band of three rows is freed: the foreign work moves below it, and what
    // lay below moves with it.
    EXPECT_EQ(static_cast<int>(foreign->GetRow()), 4);
    EXPECT_EQ(static_cast<int>(aside->GetRow()), 5);
    std::int32_t lo = -1;
    std::int32_t hi = -1;
    Tpertgra::GetRowRangeOfWorks({c, a, foreign}, lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 4);
    f.plan.PlaceWorksAtRow({}, 3); // nothing
    EXPECT_EQ(static_cast<int>(a->GetRow()), 1);
}

} // namespace
