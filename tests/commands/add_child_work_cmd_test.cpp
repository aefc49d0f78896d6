// The child-work tool of the Gantt chart: a double-click on a work's bar adds
// a child work through the work dialog, the work and its own parents then span
// their child plans; works that may have none are refused with a warning.
#include "commands/add_child_work_cmd.h"
#include "commands/command_dialogs.h"
#include "core/messages.h"
#include "core/text_layout.h"
#include "dialogs/work/worktable_ctr.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "tests/gantt/gantt_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ChildWorkTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        g.plan->Refresh(TPertDrawMode());
        screen.Canvas = canvas.get();
        dialogs.WorkDialog = [](TWorktablefmCtr& ctr) {
            ctr.SetUpForm();
            ctr.Fields.Name = u"新子工作";
            ctr.Fields.UserSetDurationText(u"20");
            return ctr.Ok().Closed;
        };
    }
    TPosition2D BarCentre(Tedge* work)
    {
        const TGanttEdgeRow* row = g.Rows().FindRowOfWork(work);
        TPosition2D p1, p2;
        work->GetBarRect(*g.plan, *row, g.Gantt().GetChartLeft(), row->GetSegmentSign(work), screen, p1, p2);
        return (p1 + p2) * 0.5;
    }
    std::int32_t DoubleClickAt(const TPosition2D& p)
    {
        tool.SetCurPoint(p.x, p.y);
        return tool.DblClick(g.plan.get(), screen);
    }

    gantttest::GanttPlan g;
    std::unique_ptr<TCanvas> canvas = CreateScreenCanvas();
    TPertDrawMode screen;
    TScriptedCommandDialogs dialogs;
    TAddChildWorkCmd tool;
};

TEST_F(ChildWorkTool, TheWorkAndItsParentSpanTheNewChildWork)
{
    Tedge* c1 = g.c1;
    Tedge* c = g.c;
    EXPECT_EQ(DoubleClickAt(BarCentre(c1)), 1);
    EXPECT_EQ(dialogs.WorkDialogCount, 1);
    ASSERT_NE(c1->GetSubNetwork(), nullptr);
    EXPECT_DOUBLE_EQ(c1->GetDuration(), 20.0);
    EXPECT_DOUBLE_EQ(c->GetDuration(), c->GetSubNetwork()->GetProjectEnd(false));
    EXPECT_GT(c->GetDuration(), 20.0);
}

// In a network view the Gantt rows are stale after every refresh: the parents
// still span the new child work, from rows built once for it.
TEST_F(ChildWorkTool, InANetworkViewTheParentsSpanTheNewChildWorkToo)
{
    g.plan->SetViewKind(1);
    g.plan->Refresh(TPertDrawMode());
    ASSERT_TRUE(g.plan->AreGanttRowsStale());
    Tedge* c1 = g.c1;
    Tedge* c = g.c;
    EXPECT_EQ(tool.AddChildWork(g.plan.get(), c1, c->GetSubNetwork(), screen), 1);
    ASSERT_NE(c1->GetSubNetwork(), nullptr);
    EXPECT_DOUBLE_EQ(c1->GetDuration(), 20.0);
    EXPECT_DOUBLE_EQ(c->GetDuration(), c->GetSubNetwork()->GetProjectEnd(false));
    EXPECT_GT(c->GetDuration(), 20.0);
}

TEST_F(ChildWorkTool, RefusalsAndMisses)
{
    g.b->GetWorkdata()->SetType(workkind::Milestone);
    g.plan->Refresh(TPertDrawMode());
    const struct {
        const char* what;
        TPosition2D at;
        bool warned;
    } cases[] = {
        {"a milestone", BarCentre(g.b), true},
        {"a later segment", BarCentre(g.d2), true},
        {"a work followed by a segment", BarCentre(g.d), true},
        {"beside the rows",
         TPosition2D(g.Gantt().GetChartLeft() + 5, g.Gantt().GetChartTop() + 40 * g.Gantt().rowHeight), false},
    };
    for (const auto& c : cases) {
        TScriptedMessageBoxes boxes;
        EXPECT_EQ(DoubleClickAt(c.at), 0) << c.what;
        EXPECT_EQ(dialogs.WorkDialogCount, 0) << c.what;
        if (c.warned) {
            ASSERT_EQ(boxes.Messages().size(), 1u) << c.what;
            EXPECT_EQ(boxes.Messages()[0].Text, msg::CannotAddChildWork);
        } else {
            EXPECT_TRUE(boxes.Messages().empty()) << c.what;
        }
    }
}

} // namespace
