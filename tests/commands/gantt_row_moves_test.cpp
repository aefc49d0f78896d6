// Moving Gantt rows to another place of the outline, and placing one work in
// its plan's work order.
#include "commands/edit_cmd.h"
#include "tests/gantt/gantt_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The rows as "name" at the top level and "  name" one level deeper.
std::string Outline(Tpertgra& plan)
{
    plan.RebuildGanttRows();
    const TListGanttEdgeRow& rows = plan.GetGantt()->rows;
    std::string text;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const TGanttEdgeRow* row = rows.GetItem(i);
        if (!text.empty()) text += ",";
        text += std::string(2 * static_cast<std::size_t>(row->GetLevel()), ' ') + row->GetWork()->GetWorkdata()->name;
    }
    return text;
}

std::string Names(const std::vector<Tedge*>& works)
{
    std::string text;
    for (const Tedge* w : works) text += (text.empty() ? "" : ",") + w->GetWorkdata()->name;
    return text;
}

std::vector<int> Numbers(const std::vector<Tedge*>& works)
{
    std::vector<int> numbers;
    for (const Tedge* w : works) numbers.push_back(w->GetWorkNumber());
    return numbers;
}

} // namespace

// Rows of the fixture: 0 A, 1 B, 2 C (expanded: 3 C1, 4 C2), 5 D.
TEST(GanttRowMoves, RowsLandNextToTheTargetOrAreRefused)
{
    testsupport::EnsureQtApp();
    const struct {
        const char* what;
        std::vector<int> rows;
        int target;
        bool collapseC;
        bool moved;
        const char* outline;
        const char* movedWorks;
    } cases[] = {
        {"after a sibling", {0}, 1, false, true, "B,A,C,  C1,  C2,D", "A"},
        {"the band above the first row", {5}, -1, false, true, "D,A,B,C,  C1,  C2", "D"},
        {"first child of an expanded parent", {0}, 2, false, true, "B,C,  A,  C1,  C2,D", "A"},
        {"after a collapsed parent", {0}, 2, true, true, "B,C,A,D", "A"},
        {"out of a child plan", {3}, 0, false, true, "A,C1,B,C,  C2,D", "C1"},
        {"into a child plan after a child", {5}, 4, false, true, "A,B,C,  C1,  C2,  D", "D"},
        {"two rows keep their order", {1, 0}, 5, false, true, "C,  C1,  C2,D,A,B", "A,B"},
        {"a parent carries its child once", {2, 3}, 5, false, true, "A,B,D,C,  C1,  C2", "C"},
        {"onto itself", {0}, 0, false, false, "A,B,C,  C1,  C2,D", ""},
        {"into its own sub-tree", {2}, 4, false, false, "A,B,C,  C1,  C2,D", ""},
        {"above the band", {0}, -2, false, false, "A,B,C,  C1,  C2,D", ""},
        {"outside the chart", {0}, -3, false, false, "A,B,C,  C1,  C2,D", ""},
        {"beyond the last row", {0}, 6, false, false, "A,B,C,  C1,  C2,D", ""},
        {"no rows", {}, 1, false, false, "A,B,C,  C1,  C2,D", ""},
        {"the first child onto its parent lands on itself", {3}, 2, false, false, "A,B,C,  C1,  C2,D", ""},
    };
    for (const auto& c : cases) {
        gantttest::GanttPlan g;
        if (c.collapseC) g.c->SetExpanded(0);
        g.plan->RebuildGanttRows();
        std::vector<Tedge*> moved;
        EXPECT_EQ(g.Gantt().MoveRowsTo(g.plan.get(), c.rows, c.target, moved), c.moved) << c.what;
        EXPECT_EQ(Names(moved), c.movedWorks) << c.what;
        g.plan->RenumberAndRecalculate();
        EXPECT_EQ(Outline(*g.plan), c.outline) << c.what;
    }
}

TEST(GanttRowMoves, AMoveIntoAChildPlanFitsTheParentAndDropsTheOldWorks)
{
    testsupport::EnsureQtApp();
    gantttest::GanttPlan g;
    g.plan->RebuildGanttRows();
    Tgantt& gantt = g.Gantt();
    // D (6 days, split) becomes C's first child; C spans its longer child plan.
    const double before = g.c->GetDuration();
    gantt.SelectRows({5, 3}, nullptr);
    std::vector<Tedge*> moved;
    ASSERT_TRUE(gantt.MoveRowsTo(g.plan.get(), {5}, 2, moved));
    ASSERT_EQ(moved.size(), 1u);
    Tpertgra* child = g.c->GetSubNetwork();
    EXPECT_EQ(moved[0]->GetParentWork(), g.c);
    EXPECT_NE(moved[0]->GetNextSegment(), nullptr) << "the segments travel with the work";
    EXPECT_EQ(Numbers(child->GetWorksInOrder()), std::vector<int>({1, 2, 3}));
    EXPECT_DOUBLE_EQ(g.c->GetDuration(), child->GetProjectEnd(false));
    EXPECT_GT(g.c->GetDuration(), before);
    // The old work and its segment are gone from the selection; C1 stays.
    EXPECT_EQ(gantt.selectedWorks, std::vector<Tedge*>({g.c1}));
    EXPECT_EQ(Outline(*g.plan), "A,B,C,  D,  C1,  C2");
}

TEST(GanttRowMoves, TheOnlyChildLeavingDropsTheChildPlan)
{
    testsupport::EnsureQtApp();
    gantttest::GanttPlan g;
    g.plan->RebuildGanttRows();
    std::vector<Tedge*> moved;
    ASSERT_TRUE(g.Gantt().MoveRowsTo(g.plan.get(), {3}, 5, moved));
    g.plan->RebuildGanttRows();
    moved.clear();
    ASSERT_TRUE(g.Gantt().MoveRowsTo(g.plan.get(), {3}, 5, moved)) << "C2 follows C1 out";
    EXPECT_EQ(g.c->GetSubNetwork(), nullptr);
    g.plan->RenumberAndRecalculate();
    EXPECT_EQ(Outline(*g.plan), "A,B,C,D,C1,C2");
}

TEST(GanttRowMoves, OneWorkInTheWorkOrder)
{
    testsupport::EnsureQtApp();
    const struct {
        const char* what;
        bool toFront;
        int work, target; // indices into A, B, C, D, C1; -1 none
        bool result;
        const char* order;
    } cases[] = {
        {"front", true, 2, -1, true, "C,A,B,D"},
        {"front when already first", true, 0, -1, false, "A,B,C,D"},
        {"after another work", false, 3, 0, true, "A,D,B,C"},
        {"without a target it goes last", false, 0, -1, true, "B,C,D,A"},
        {"a target of another plan counts as none", false, 1, 4, true, "A,C,D,B"},
        {"onto itself", false, 1, 1, false, "A,B,C,D"},
        {"a work of another plan", false, 4, 0, false, "A,B,C,D"},
    };
    for (const auto& c : cases) {
        gantttest::GanttPlan g;
        Tedge* works[] = {g.a, g.b, g.c, g.d, g.c1};
        // Numbers with gaps, so that a renumbering shows.
        int n = 10;
        for (Tedge* w : g.plan->GetWorksInOrder()) w->SetWorkNumber(n += 10);
        Tedge* work = works[c.work];
        Tedge* target = c.target < 0 ? nullptr : works[c.target];
        if (c.toFront) g.Gantt().MoveWorkToFront(g.plan.get(), work);
        else EXPECT_EQ(g.Gantt().MoveWorkNextTo(g.plan.get(), work, target), c.result) << c.what;
        const std::vector<Tedge*> order = g.plan->GetWorksInOrder();
        EXPECT_EQ(Names(order), c.order) << c.what;
        EXPECT_EQ(Numbers(order), c.result ? std::vector<int>({1, 2, 3, 4}) : std::vector<int>({20, 30, 40, 50}))
            << c.what;
    }
}
