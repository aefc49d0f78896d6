// The edit tool: the double-click that opens the work dialog in edit mode for
// the work under the pointer (a child plan's work or a single segment in the
// Gantt chart), and the reordering of a sibling list.
#include "commands/command_dialogs.h"
#include "commands/command_factory.h"
#include "commands/edit_cmd.h"
#include "core/text_layout.h"
#include "dialogs/work/worktable_ctr.h"
#include "tests/gantt/gantt_fixture.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Keeps the list's own order, so one comparison with {1, 2, 3} checks that the numbers follow the
// new positions.
std::vector<int> Numbers(const std::vector<Tedge*>& list)
{
    std::vector<int> numbers;
    for (const Tedge* w : list) numbers.push_back(w->GetWorkNumber());
    return numbers;
}

// What the scripted work dialog saw.
struct Seen {
    // No dialog reports mode -1, so a script that was never called fails the mode check.
    int mode = -1;
    Tpertgra* target = nullptr;
    Tedge* work = nullptr;
};

} // namespace

// With where 1 the work lands before the target, with 0 after it. Moving c before a turns {a, b,
// c} into {c, a, b}, and the list is then numbered 1, 2, 3 from the front.
TEST(EditCmd, MoveWorkInListPlacesAndRenumbers)
{
    Tedge a, b, c, outside;
    const struct {
        const char* what;
        Tedge* work;
        Tedge* target;
        int where;
        bool moved;
        std::vector<Tedge*> order;
    } cases[] = {
        {"last before the first", &c, &a, 1, true, {&c, &a, &b}},
        {"first after the last", &a, &c, 0, true, {&b, &c, &a}},
        {"first after the middle", &a, &b, 0, true, {&b, &a, &c}},
        {"last before the middle", &c, &b, 1, true, {&a, &c, &b}},
        {"onto itself", &b, &b, 0, false, {&a, &b, &c}},
        {"a work not in the list", &outside, &a, 1, false, {&a, &b, &c}},
        {"a target not in the list", &a, &outside, 1, false, {&a, &b, &c}},
    };
    for (const auto& c0 : cases) {
        std::vector<Tedge*> list{&a, &b, &c};
        // Every work starts with the same number 5, so a refused move that renumbered anyway would
        // show: it must leave 5, 5, 5.
        for (Tedge* w : list) w->SetWorkNumber(5);
        EXPECT_EQ(TEditCmd::MoveWorkInList(list, c0.work, c0.target, c0.where), c0.moved) << c0.what;
        EXPECT_EQ(list, c0.order) << c0.what;
        EXPECT_EQ(Numbers(list), c0.moved ? std::vector<int>({1, 2, 3}) : std::vector<int>({5, 5, 5})) << c0.what;
    }
}

// 0 -> 1 -> 2 in the time-scaled network.
class EditCmdNetwork : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        PlanBuilder b(plan);
        b.Calendar();
        plan.SetViewKind(1);
        b.Nodes(3);
        first = b.Work(0, 1, 3.0);
        second = b.Work(1, 2, 4.0);
        plan.RenumberAndRecalculate();
        plan.Refresh(TPertDrawMode());
        edit = TSetpertCommand::CreateEditCommand(&plan);
    }
    int DoubleClickAt(const TPosition2D& p)
    {
        // DblClick takes no position, so the point has to be set on the command before the call.
        edit->SetCurPoint(p.x, p.y);
        return edit->DblClick(&plan, TPertDrawMode());
    }
    TPosition2D Middle(const Tedge* w) const
    {
        return (w->GetStartNode()->GetPosition() + w->GetEndNode()->GetPosition()) * 0.5;
    }

    Tpertgra plan;
    Tedge* first = nullptr;
    Tedge* second = nullptr;
    std::unique_ptr<CPertCommand> edit;
    // The command is never handed this object, yet its double-click is answered by it, so it has
    // to be alive whenever a test double-clicks.
    TScriptedCommandDialogs dialogs;
};

TEST_F(EditCmdNetwork, DoubleClickEditsTheWorkAndItsSuccessorFollows)
{
    // The factory picks the tool from the plan: this network gives kind 24, the Gantt plan further
    // down kind 37.
    ASSERT_EQ(edit->GetKind(), 24);
    Seen seen;
    dialogs.WorkDialog = [&seen](TWorktablefmCtr& ctr) {
        seen = {ctr.Mode, ctr.TargetPlan, ctr.ContextWork};
        // The form is set up for the work first, and the new duration is entered on top of that.
        ctr.SetUpForm();
        ctr.Fields.UserSetDurationText(u"6");
        return ctr.Ok().Closed;
    };
    // Read before the edit. The first work grows from 3 to 6 days and the second begins at the
    // node where it ends, so the start must move by 3.
    const double secondStart = second->GetStart();
    EXPECT_EQ(DoubleClickAt(Middle(first)), 1);
    EXPECT_EQ(seen.mode, 7);
    EXPECT_EQ(seen.target, &plan);
    EXPECT_EQ(seen.work, first);
    EXPECT_DOUBLE_EQ(first->GetDuration(), 6.0);
    EXPECT_DOUBLE_EQ(second->GetStart(), secondStart + 3.0);
    EXPECT_TRUE(plan.IsModified());
}

TEST_F(EditCmdNetwork, CancelAndEmptySpaceReportNoChange)
{
    const struct {
        const char* what;
        // The empty space case would press OK, so its 0 has to come from the dialog staying shut
        // and not from a cancel.
        bool onWork, pressOk;
        int dialogs;
    } cases[] = {
        {"cancel", true, false, 1},
        {"empty space", false, true, 0},
    };
    for (const auto& c : cases) {
        // Both cases share the fixture's dialogs, so the count restarts for each.
        dialogs.WorkDialogCount = 0;
        const bool ok = c.pressOk;
        dialogs.WorkDialog = [ok](TWorktablefmCtr& ctr) {
            ctr.SetUpForm();
            return ok && ctr.Ok().Closed;
        };
        const TPosition2D at = c.onWork ? Middle(first) : Middle(first) + TPosition2D(0, 6 * plan.GetRowHeight());
        EXPECT_EQ(DoubleClickAt(at), 0) << c.what;
        EXPECT_EQ(dialogs.WorkDialogCount, c.dialogs) << c.what;
        EXPECT_DOUBLE_EQ(first->GetDuration(), 3.0) << c.what;
    }
}

TEST(EditGanttCmd, DoubleClickEditsTheRowsWorkInItsPlanOrTheSegmentUnderIt)
{
    testsupport::EnsureQtApp();
    gantttest::GanttPlan g;
    g.plan->RebuildGanttRows();
    g.plan->Refresh(TPertDrawMode());
    std::unique_ptr<CPertCommand> edit = TSetpertCommand::CreateEditCommand(g.plan.get());
    ASSERT_EQ(edit->GetKind(), 37);
    TScriptedCommandDialogs dialogs;
    Seen seen;
    dialogs.WorkDialog = [&seen](TWorktablefmCtr& ctr) {
        seen = {ctr.Mode, ctr.TargetPlan, ctr.ContextWork};
        // Cancelling leaves the plan as it was, so the points worked out once for the table below
        // stay valid through every case.
        return false;
    };
    // The bar is measured with the same draw mode that the double-click later receives, so both
    // work from the same text metrics.
    std::unique_ptr<TCanvas> canvas = CreateScreenCanvas();
    TPertDrawMode screen;
    screen.Canvas = canvas.get();
    const Tgantt& gantt = g.Gantt();
    const double top = gantt.GetChartTop(), h = gantt.rowHeight, left = gantt.GetChartLeft();
    // A point near the left edge of the row's table part, at half its height: index 2 gives top +
    // 2.5 * h. It relies on all rows being equally high.
    auto rowPoint = [&](Tedge* work) {
        const int index = g.Rows().IndexOfWork(work);
        return TPosition2D(gantt.originX + 5, top + (index + 0.5) * h);
    };
    // Segments of a split work share a row, so a point in the table cannot tell them apart. The
    // segment's own bar is measured and its centre taken from the two corners.
    auto barCentre = [&](Tedge* work) {
        const TGanttEdgeRow* row = g.Rows().FindRowOfWork(work);
        TPosition2D p1, p2;
        work->GetBarRect(*g.plan, *row, left, row->GetSegmentSign(work), screen, p1, p2);
        return (p1 + p2) * 0.5;
    };
    const struct {
        const char* what;
        TPosition2D at;
        Tpertgra* target;
        Tedge* work;
    } cases[] = {
        {"a top-level row", rowPoint(g.a), g.plan.get(), g.a},
        {"a row of a child plan", rowPoint(g.c1), g.c->GetSubNetwork(), g.c1},
        {"the second segment's bar", barCentre(g.d2), g.plan.get(), g.d2},
    };
    for (const auto& c : cases) {
        // Cleared so that a case whose dialog never opens cannot pass on what the previous one
        // recorded.
        seen = {};
        edit->SetCurPoint(c.at.x, c.at.y);
        EXPECT_EQ(edit->DblClick(g.plan.get(), screen), 0) << c.what;
        EXPECT_EQ(seen.mode, 7) << c.what;
        EXPECT_EQ(seen.target, c.target) << c.what;
        EXPECT_EQ(seen.work, c.work) << c.what;
    }
}
