// The drop of a drag in the time-scaled network: a node onto a node, an end of
// a work onto a node, a work or the selected works onto another row. Every drop
// that would close a loop is refused with its message and leaves the plan
// equal to its clone from before.
#include "plan_builder.h"
#include "plan_invariants.h"

#include "core/draw_mode.h"
#include "platform/messagebox.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// 0 -> 1 -> 2 -> 4 and 1 -> 3 -> 4; the work 1 -> 3 and node 3 on row 1.
struct Drops {
    // Members are built in the order declared, so the plan must stand before the builder that is
    // constructed from it.
    Tpertgra plan;
    PlanBuilder b{plan};
    std::vector<Tedge*> w; // 0->1, 1->2, 2->4, 1->3, 3->4
    Drops()
    {
        testsupport::EnsureQtApp();
        b.Calendar();
        plan.SetViewKind(1);
        b.Nodes(5);
        // Long works: a press on the third of a line stays clear of the nodes.
        w = {b.Work(0, 1, 20), b.Work(1, 2, 15), b.Work(2, 4, 10), b.Work(1, 3, 30), b.Work(3, 4, 25)};
        plan.RenumberAndRecalculate();
        // The row is set after the recalculation and before the refresh, because the presses are
        // computed from the points the works are drawn at.
        w[3]->SetRow(1);
        plan.Refresh(TPertDrawMode());
    }
    TPosition2D Node(int i) const { return b.n[static_cast<std::size_t>(i)]->GetPosition(); }
    // A point on the front, middle or back third of a work's line.
    static TPosition2D On(const Tedge* work, char part)
    {
        // Only points 1 and 2 are read, as the left and right end of a level line; the drawing
        // must have been refreshed before.
        const TPoint* p = work->GetDrawnPoints();
        // The middle of the third, clear of the node circles.
        const double sixth = (p[2].x - p[1].x) / 6.0;
        // Every letter other than 'f' and 'b' gives the middle.
        const double x = part == 'f' ? p[1].x + sixth : part == 'b' ? p[2].x - sixth : (p[1].x + p[2].x) / 2.0;
        return {x, static_cast<double>(p[1].y)};
    }
    double RowY(int row) const { return plan.GetChartTop() + row * plan.GetRowHeight(); }
};

struct DropCase {
    const char* name;
    std::function<std::int32_t(Drops&)> drop;
    // A 0 also makes the loop below compare the plan with its clone, so a case that expects 0
    // needs no check of its own for that.
    std::int32_t result;
    bool loopMessage;
    // May be null where the result and the messages say enough.
    std::function<void(const Drops&)> check;
};

TEST(AddWorkAtPoints, Drops)
{
    // The cases capture the mode by reference, so it is declared before them and outlives them.
    const TPertDrawMode mode;
    const DropCase cases[] = {
        {"a node onto itself", [&](Drops& d) { return d.plan.AddWorkAtPoints(nullptr, d.Node(2), d.Node(2), mode); }, 0,
         false, nullptr},
        {"a node onto a node after it",
         [&](Drops& d) { return d.plan.AddWorkAtPoints(nullptr, d.Node(1), d.Node(4), mode); }, 0, true, nullptr},
        {"a node onto a node before it",
         [&](Drops& d) { return d.plan.AddWorkAtPoints(nullptr, d.Node(4), d.Node(0), mode); }, 0, true, nullptr},
        {"a node onto an unconnected node joins them",
         [&](Drops& d) { return d.plan.AddWorkAtPoints(nullptr, d.Node(2), d.Node(3), mode); }, 1, false,
         [](const Drops& d) {
             // Five nodes become four. The check reads only node 3, the one that takes over both
             // the work that ended at node 2 and the work that left it.
             EXPECT_EQ(d.plan.GetNodeCount(), 4);
             EXPECT_EQ(d.w[1]->GetEndNode(), d.b.n[3]);
             EXPECT_EQ(d.w[2]->GetStartNode(), d.b.n[3]);
         }},
        {"a work's back onto another node moves its end",
         [&](Drops& d) { return d.plan.AddWorkAtPoints(d.w[1], Drops::On(d.w[1], 'b'), d.Node(3), mode); }, 1, false,
         [](const Drops& d) {
             EXPECT_EQ(d.w[1]->GetEndNode(), d.b.n[3]);
             EXPECT_EQ(d.w[2]->GetStartNode(), d.b.n[2]) << "the node keeps the work leaving it";
             // The work 1 -> 3 and the moved one, which now runs beside it from node 1.
             EXPECT_EQ(d.b.n[3]->GetInDegree(), 2);
         }},
        {"a work's back onto its own start node",
         [&](Drops& d) { return d.plan.AddWorkAtPoints(d.w[1], Drops::On(d.w[1], 'b'), d.Node(1), mode); }, 0, true,
         nullptr},
        {"a work's back onto a node before its start",
         [&](Drops& d) { return d.plan.AddWorkAtPoints(d.w[2], Drops::On(d.w[2], 'b'), d.Node(1), mode); }, 0, true,
         nullptr},
        {"a work's back onto its own end node",
         [&](Drops& d) { return d.plan.AddWorkAtPoints(d.w[1], Drops::On(d.w[1], 'b'), d.Node(2), mode); }, 0, false,
         nullptr},
        {"a work's front onto another node moves its start",
         [&](Drops& d) { return d.plan.AddWorkAtPoints(d.w[2], Drops::On(d.w[2], 'f'), d.Node(3), mode); }, 1, false,
         [](const Drops& d) {
             EXPECT_EQ(d.w[2]->GetStartNode(), d.b.n[3]);
             EXPECT_EQ(d.b.n[2]->GetOutDegree(), 0);
             EXPECT_EQ(d.plan.GetNodeCount(), 5) << "node 2 stays: a work still ends there";
         }},
        {"a work's front onto a node after its end",
         [&](Drops& d) { return d.plan.AddWorkAtPoints(d.w[0], Drops::On(d.w[0], 'f'), d.Node(4), mode); }, 0, true,
         nullptr},
        {"a work's front onto nothing",
         [&](Drops& d) {
             // Node 4 is the last in time and the works lie on rows 0 and 1, so a point 300 to its
             // right on row 5 meets no node.
             return d.plan.AddWorkAtPoints(d.w[0], Drops::On(d.w[0], 'f'), {d.Node(4).x + 300, d.RowY(5)}, mode);
         },
         0, false, nullptr},
        {"a work's middle to another row",
         [&](Drops& d) {
             const TPosition2D a = Drops::On(d.w[1], 'm');
             // Only y differs from the press, so the drop asks for a change of row and nothing
             // else.
             return d.plan.AddWorkAtPoints(d.w[1], a, {a.x, d.RowY(3)}, mode);
         },
         1, false, [](const Drops& d) { EXPECT_NE(static_cast<int>(d.w[1]->GetRow()), 0); }},
        {"a selected work's middle by less than half a row",
         [&](Drops& d) {
             // The selection is made after the clone was taken, so the comparison for a refused
             // drop relies on selection not counting as a difference.
             d.plan.SelectOnlyWork(d.w[1]);
             const TPosition2D a = Drops::On(d.w[1], 'm');
             return d.plan.AddWorkAtPoints(d.w[1], a, {a.x, a.y + 0.5 * d.plan.GetRowHeight()}, mode);
         },
         0, false, nullptr},
        {"the selected works to other rows keep their distance",
         [&](Drops& d) {
             d.plan.SelectOnlyWork(d.w[1]);
             // The dragged work starts on row 0 and this one on row 1; if the first lands on row
             // 3, the second must land on row 4.
             d.plan.AddToSelection(d.w[3]);
             const TPosition2D a = Drops::On(d.w[1], 'm');
             return d.plan.AddWorkAtPoints(d.w[1], a, {a.x, a.y + 3 * d.plan.GetRowHeight()}, mode);
         },
         1, false,
         [](const Drops& d) {
             EXPECT_GT(static_cast<int>(d.w[1]->GetRow()), 0);
             EXPECT_EQ(static_cast<int>(d.w[3]->GetRow() - d.w[1]->GetRow()), 1);
         }},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new plan for each case, since a successful drop changes nodes and works that the other
        // cases count on.
        Drops d;
        TScriptedMessageBoxes boxes;
        const std::unique_ptr<Tpertgra> before(d.plan.Clone());
        // If the press fell on node 2, the cases that drag the back of this work would no longer
        // test a press on its line.
        ASSERT_NE(d.plan.NodeAtPoint(Drops::On(d.w[1], 'b')), d.b.n[2]) << "the press must hit the line";
        EXPECT_EQ(c.drop(d), c.result);
        if (c.loopMessage) {
            // Stops here on a wrong count, so that the first message is never read from an empty
            // list.
            ASSERT_EQ(boxes.Messages().size(), 1u);
            // The text says that the network diagram cannot have loops, and the caption says
            // "Warning".
            EXPECT_EQ(boxes.Messages()[0].Text, u"网络图不能有回路!");
            EXPECT_EQ(boxes.Messages()[0].Caption, u"警告");
            EXPECT_EQ(boxes.Messages()[0].Flags, MB_OK | MB_ICONWARNING);
        } else {
            // Successful drops must be silent, and so must those that return 0 for a reason other
            // than a loop.
            EXPECT_TRUE(boxes.Messages().empty());
        }
        if (c.result == 0) {
            EXPECT_TRUE(d.plan.IsEqual(before.get())) << "a refused drop changes nothing";
        }
        // Calling an empty std::function would throw.
        if (c.check) c.check(d);
        // Runs after refused drops as well as successful ones.
        ExpectPlanInvariants(d.plan, c.name);
    }
}

} // namespace
