// The float tool: a double-click on a work opens the float dialog for it (in
// the Gantt chart with the child plan that holds the row's work), OK that
// moved the work recalculates the plan and reports a change, and Cancel, OK
// without a move or a double-click away from any work report none.
#include "commands/command_dialogs.h"
#include "commands/command_factory.h"
#include "commands/float_cmd.h"
#include "dialogs/work/float_ctr.h"
#include "tests/gantt/gantt_fixture.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// 0 -A3-> 1 -B4-> 3 on the critical path, 0 -C2-> 2 -D1-> 3 with four days of
// float in the row below.
class FloatCmdNetwork : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        PlanBuilder b(plan);
        b.Calendar();
        plan.SetViewKind(1);
        b.Nodes(4);
        b.Work(0, 1, 3.0);
        b.Work(1, 3, 4.0);
        c = b.Work(0, 2, 2.0);
        b.Work(2, 3, 1.0)->SetRow(1);
        c->SetRow(1);
        b.n[2]->SetRow(1);
        b.Schedule();
        plan.Refresh(TPertDrawMode());
        tool = TSetpertCommand::CreateTimedicCommand(&plan);
    }
    int DoubleClickAt(const TPosition2D& p)
    {
        tool->SetCurPoint(p.x, p.y);
        return tool->DblClick(&plan, TPertDrawMode());
    }
    // The middle of the work's drawn line.
    static TPosition2D Middle(const Tedge* w)
    {
        const TPoint* p = w->GetDrawnPoints();
        return {(p[1].x + p[2].x) / 2.0, static_cast<double>(p[1].y)};
    }

    Tpertgra plan;
    Tedge* c = nullptr;
    std::unique_ptr<CPertCommand> tool;
    TScriptedCommandDialogs dialogs;
};

} // namespace

TEST_F(FloatCmdNetwork, OkAfterAMoveIsAChangeAndEverythingElseIsNone)
{
    ASSERT_EQ(tool->GetKind(), 26);
    const struct {
        const char* what;
        bool onWork;
        int move; // scroll position, -1 none
        bool ok;
        int result, dialogs;
        double start;
        bool seen; // double-click seen
    } cases[] = {
        {"ok after a move", true, 2, true, 1, 1, 2.0, true},
        {"cancel after a move", true, 2, false, 0, 1, 0.0, true},
        {"ok without a move", true, -1, true, 0, 1, 0.0, true},
        {"away from any work", false, 2, true, 0, 0, 0.0, false},
    };
    for (const auto& k : cases) {
        std::unique_ptr<Tpertgra> before(plan.Clone());
        tool->Reset();
        dialogs.FloatDialogCount = 0;
        Tedge* seenWork = nullptr;
        dialogs.FloatDialog = [&k, &seenWork](TtimedicfmCtr& ctr) {
            seenWork = ctr.GetWork();
            ctr.Activate();
            if (k.move >= 0) ctr.ScrollBarChanged(k.move);
            return k.ok;
        };
        const TPosition2D at = k.onWork ? Middle(c) : Middle(c) + TPosition2D(0, 6 * plan.GetRowHeight());
        EXPECT_EQ(DoubleClickAt(at), k.result) << k.what;
        EXPECT_EQ(dialogs.FloatDialogCount, k.dialogs) << k.what;
        EXPECT_EQ(tool->HasSeenDoubleClick(), k.seen) << k.what;
        if (k.dialogs) {
            EXPECT_EQ(seenWork, c) << k.what;
        }
        EXPECT_DOUBLE_EQ(c->GetStart(), k.start) << k.what;
        EXPECT_EQ(plan.IsEqual(before.get()), k.result == 0) << k.what;
        if (k.result == 1) {
            EXPECT_TRUE(plan.IsModified()) << k.what;
            EXPECT_DOUBLE_EQ(c->GetEndNode()->GetTime(), 4.0) << k.what;
            // Back to the start for the next case.
            c->SetStartOffset(0.0, &plan);
            plan.RenumberAndRecalculate();
            plan.RecalculateAndRefresh(TPertDrawMode());
        }
    }
}

// A dialog that ends without closing its controller still leaves the plan as it was.
TEST_F(FloatCmdNetwork, ACancelledDialogThatNeverClosedIsPutBack)
{
    std::unique_ptr<Tpertgra> before(plan.Clone());
    dialogs.FloatDialog = [](TtimedicfmCtr& ctr) {
        ctr.Activate();
        ctr.ScrollBarChanged(3);
        return false;
    };
    EXPECT_EQ(DoubleClickAt(Middle(c)), 0);
    EXPECT_TRUE(plan.IsEqual(before.get()));
}

TEST(TimedicGanttCmd, DoubleClickOpensTheDialogWithThePlanHoldingTheRow)
{
    testsupport::EnsureQtApp();
    gantttest::GanttPlan g;
    g.plan->RebuildGanttRows();
    g.plan->Refresh(TPertDrawMode());
    std::unique_ptr<CPertCommand> tool = TSetpertCommand::CreateTimedicCommand(g.plan.get());
    ASSERT_EQ(tool->GetKind(), 39);
    TScriptedCommandDialogs dialogs;
    Tedge* seenWork = nullptr;
    Tpertgra* seenHolder = nullptr;
    dialogs.FloatDialog = [&](TtimedicfmCtr& ctr) {
        seenWork = ctr.GetWork();
        seenHolder = ctr.GetHolder();
        return false;
    };
    const Tgantt& gantt = g.Gantt();
    const double top = gantt.GetChartTop(), h = gantt.rowHeight;
    const struct {
        Tedge* work;
        Tpertgra* holder;
    } cases[] = {{g.a, g.plan.get()}, {g.c1, g.c->GetSubNetwork()}};
    for (const auto& k : cases) {
        const int index = g.Rows().IndexOfWork(k.work);
        tool->SetCurPoint(gantt.originX + 5, top + (index + 0.5) * h);
        EXPECT_EQ(tool->DblClick(g.plan.get(), TPertDrawMode()), 0);
        EXPECT_EQ(seenWork, k.work);
        EXPECT_EQ(seenHolder, k.holder);
        EXPECT_TRUE(tool->HasSeenDoubleClick());
    }
    EXPECT_EQ(dialogs.FloatDialogCount, 2);
}
