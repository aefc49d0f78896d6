// Moving Gantt rows to another place of the outline, and placing one work in
// its plan's work order.
#include "commands/command_dialogs.h"
#include "commands/command_factory.h"
#include "commands/edit_cmd.h"
#include "dialogs/work/worktable_ctr.h"
#include "tests/gantt/gantt_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The rows as "name" at the top level and "  name" one level deeper.
std::string Outline(Tpertgra& plan)
{
    // Rebuilt from the plan, so moves and folding show at once: with C collapsed, C1 and C2 are
    // missing from the text.
    plan.RebuildGanttRows();
    const TListGanttEdgeRow& rows = plan.GetGantt()->rows;
    std::string text;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const TGanttEdgeRow* row = rows.GetItem(i);
        if (!text.empty()) text += ",";
        for (int level = 0; level < row->GetLevel(); ++level) text += "  ";
        text += row->GetWork()->GetWorkdata()->name;
    }
    return text;
}

// An empty list gives an empty string, which is what the refused moves below expect.
std::string Names(const std::vector<Tedge*>& works)
{
    std::string text;
    for (const Tedge* w : works) text += (text.empty() ? "" : ",") + w->GetWorkdata()->name;
    return text;
}

// Keeps the order of the list and does not sort, so a result of 1, 2, 3 shows both the right order
// and numbers without gaps.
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
    // `rows` and `target` are row indices before the move. Works land after the target as its
    // siblings, or as first children if the target is an expanded parent. The selection order does
    // not count: {1, 0} dropped on 5 still gives A,B. A child listed along with its parent travels
    // inside it and is not moved twice. False with no works means refused, false with works means
    // that they already stood there.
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
        // Dropped where they stand: the works are handed back, nothing changed.
        {"after the row before it", {1}, 0, false, false, "A,B,C,  C1,  C2,D", "B"},
        {"two rows after the row before them", {1, 2}, 0, false, false, "A,B,C,  C1,  C2,D", "B,C"},
    };
    for (const auto& c : cases) {
        gantttest::GanttPlan g;
        if (c.collapseC) g.c->SetExpanded(0);
        // Must follow the folding, because the indices count visible rows: with C collapsed, D is
        // row 3 and not row 5.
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
    // Selects D, which is about to move, and C1, which stays, to show what the move does to each.
    gantt.SelectRows({5, 3}, nullptr);
    std::vector<Tedge*> moved;
    ASSERT_TRUE(gantt.MoveRowsTo(g.plan.get(), {5}, 2, moved));
    ASSERT_EQ(moved.size(), 1u);
    Tpertgra* child = g.c->GetSubNetwork();
    EXPECT_EQ(moved[0]->GetParentWork(), g.c);
    EXPECT_NE(moved[0]->GetNextSegment(), nullptr) << "the segments travel with the work";
    // The move has already renumbered the child plan: D is 1, C1 is 2 and C2 is 3.
    EXPECT_EQ(Numbers(child->GetWorksInOrder()), std::vector<int>({1, 2, 3}));
    // No recalculation has run since the move, so MoveRowsTo itself must have fitted C to its
    // child plan.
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
    // C1 goes behind D, which leaves the rows A, B, C, C2, D, C1.
    ASSERT_TRUE(g.Gantt().MoveRowsTo(g.plan.get(), {3}, 5, moved));
    // The next call uses indices again, so the rows must be rebuilt first. Row 3 is now C2 and row
    // 5 is C1, hence the same numbers move C2 behind C1.
    g.plan->RebuildGanttRows();
    moved.clear();
    ASSERT_TRUE(g.Gantt().MoveRowsTo(g.plan.get(), {3}, 5, moved)) << "C2 follows C1 out";
    // C has lost its last child and is a plain work again, without an empty child plan.
    EXPECT_EQ(g.c->GetSubNetwork(), nullptr);
    g.plan->RenumberAndRecalculate();
    EXPECT_EQ(Outline(*g.plan), "A,B,C,D,C1,C2");
}

TEST(GanttRowMoves, OneWorkInTheWorkOrder)
{
    testsupport::EnsureQtApp();
    // Unlike in MoveRowsTo, works are given by pointer and no rows are involved. The order covers
    // only the top-level plan, so C1 never appears in it: as a target it counts as none and the
    // work goes last, as the work to move it is refused.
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
        // The increment comes before the use, so the works get 20, 30, 40 and 50.
        for (Tedge* w : g.plan->GetWorksInOrder()) w->SetWorkNumber(n += 10);
        Tedge* work = works[c.work];
        Tedge* target = c.target < 0 ? nullptr : works[c.target];
        // The front move's return value is not read; `result` then serves only the check of the
        // numbers below.
        if (c.toFront) g.Gantt().MoveWorkToFront(g.plan.get(), work);
        else EXPECT_EQ(g.Gantt().MoveWorkNextTo(g.plan.get(), work, target), c.result) << c.what;
        const std::vector<Tedge*> order = g.plan->GetWorksInOrder();
        EXPECT_EQ(Names(order), c.order) << c.what;
        // A real move numbers the works 1 to 4. A call that changes nothing must leave the gapped
        // numbers alone, too.
        EXPECT_EQ(Numbers(order), c.result ? std::vector<int>({1, 2, 3, 4}) : std::vector<int>({20, 30, 40, 50}))
            << c.what;
    }
}

namespace {

// A point in the table of the fixture's chart: in row `row`, or (negative)
// in the band above the rows (-1), above that band (-2), below the rows (-3).
TPosition2D RowPoint(const gantttest::GanttPlan& g, int row)
{
    const Tgantt& gantt = g.Gantt();
    const double top = gantt.GetChartTop(), h = gantt.rowHeight;
    const double x = gantt.originX + 5;
    switch (row) {
    case -1: return {x, top - 5};
    case -2: return {x, top - 60};
    case -3: return {x, top + (g.Rows().GetCount() + 3) * h};
    default: return {x, top + (row + 0.5) * h};
    }
}

} // namespace

TEST(GanttRowMoves, TheWorkDialogAddsAtTheRowUnderThePoint)
{
    testsupport::EnsureQtApp();
    const struct {
        const char* what;
        int row;
        const char* outline;
    } cases[] = {
        {"on a row: after its work", 1, "A,B,New,C,  C1,  C2,D"},
        {"the band above the rows: first", -1, "New,A,B,C,  C1,  C2,D"},
        {"above that band: first", -2, "New,A,B,C,  C1,  C2,D"},
        {"below the rows: last", -3, "A,B,C,  C1,  C2,D,New"},
    };
    for (const auto& c : cases) {
        gantttest::GanttPlan g;
        g.plan->Refresh(TPertDrawMode());
        TScriptedCommandDialogs dialogs;
        // Stands in for the user: the form is set up first, then the name is entered, and whether
        // OK closed the dialog becomes its answer.
        dialogs.WorkDialog = [](TWorktablefmCtr& ctr) {
            ctr.SetUpForm();
            ctr.Fields.Name = u"New";
            return ctr.Ok().Closed;
        };
        std::unique_ptr<CPertCommand> add = TSetpertCommand::CreateAddCommand(g.plan.get());
        const TPosition2D at = RowPoint(g, c.row);
        // DblClick takes no position, so the point has to be set before it.
        add->SetCurPoint(at.x, at.y);
        EXPECT_EQ(add->DblClick(g.plan.get(), TPertDrawMode()), 1) << c.what;
        EXPECT_EQ(dialogs.WorkDialogCount, 1) << c.what;
        EXPECT_EQ(Outline(*g.plan), c.outline) << c.what;
        // Five works and not seven, because C1 and C2 are numbered within C's child plan.
        EXPECT_EQ(Numbers(g.plan->GetWorksInOrder()), std::vector<int>({1, 2, 3, 4, 5})) << c.what;
    }
}

TEST(GanttRowMoves, APlanInsertedAtARowLandsThere)
{
    testsupport::EnsureQtApp();
    Tpertgra source;
    source.SetProjectStartSeconds(gantttest::kStart);
    filetest::Net net(source, 3);
    net.Work(0, 1, 2, "X")->SetWorkNumber(1);
    net.Work(1, 2, 3, "Y")->SetWorkNumber(2);
    source.RenumberAndRecalculate();
    // Kept for comparison: inserting must leave the source as it was, whether the insert succeeds
    // or is refused.
    std::unique_ptr<Tpertgra> before(source.Clone());
    const struct {
        const char* what;
        int view, row;
        bool empty;
        int result;
        const char* outline;
    } cases[] = {
        {"on a row: after its work", 0, 0, false, 1, "A,X,Y,B,C,  C1,  C2,D"},
        {"the band above the rows: first", 0, -1, false, 1, "X,Y,A,B,C,  C1,  C2,D"},
        {"into an expanded child plan's row", 0, 3, false, 1, "A,B,C,  C1,  X,  Y,  C2,D"},
        {"outside the Gantt chart", 1, 0, false, 0, "A,B,C,  C1,  C2,D"},
        {"an empty source", 0, 0, true, 0, "A,B,C,  C1,  C2,D"},
    };
    for (const auto& c : cases) {
        gantttest::GanttPlan g;
        g.plan->Refresh(TPertDrawMode());
        const TPosition2D at = RowPoint(g, c.row);
        // Looked up while the Gantt view is still on, because the point is a chart position. On
        // row 3 the works have to land in C's child plan, one level deeper. The case's view
        // applies only to the insert and is set back before the outline is read.
        Tpertgra* target = g.plan->PlanAtPoint(at);
        g.plan->SetViewKind(c.view);
        Tpertgra empty;
        EXPECT_EQ(target->InsertPlanAtGanttRow(at, c.empty ? &empty : &source, g.plan.get()), c.result) << c.what;
        g.plan->SetViewKind(0);
        // The plan that received the works is recalculated before the whole plan, so that a parent
        // above it can take up the new length.
        target->RenumberAndRecalculate();
        g.plan->RenumberAndRecalculate();
        EXPECT_EQ(Outline(*g.plan), c.outline) << c.what;
        EXPECT_TRUE(source.IsEqual(before.get())) << c.what;
    }
}
