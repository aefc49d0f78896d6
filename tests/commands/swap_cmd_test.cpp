// The swap tool in the Gantt chart: two double-clicks pick two works of one
// plan, a Yes exchanges their data and child plans while each keeps its place
// and start; every other pair is refused without a word.
#include "commands/swap_cmd.h"
#include "core/messages.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "tests/gantt/gantt_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class SwapTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        g.plan->Refresh(TPertDrawMode());
    }

    TPosition2D BarCentre(Tedge* work)
    {
        const TGanttEdgeRow* row = g.Rows().FindRowOfWork(work);
        TPosition2D p1, p2;
        work->GetBarRect(*g.plan, *row, g.Gantt().GetChartLeft(), row->GetSegmentSign(work), screen, p1, p2);
        return (p1 + p2) * 0.5;
    }
    TPosition2D Empty() const
    {
        return TPosition2D(g.Gantt().GetChartLeft() + 5, g.Gantt().GetChartTop() + 40 * g.Gantt().rowHeight);
    }
    // A move to the point, then a double-click there, as the window hands them on.
    std::int32_t DoubleClickAt(const TPosition2D& p, Tpertgra* plan = nullptr)
    {
        if (!plan) plan = g.plan.get();
        tool.MouseMove(plan, 0, p, screen);
        return tool.DblClick(plan, screen);
    }
    std::int32_t Swap(Tedge* first, Tedge* second)
    {
        const TPosition2D a = BarCentre(first);
        const TPosition2D b = BarCentre(second);
        EXPECT_EQ(DoubleClickAt(a), 0);
        return DoubleClickAt(b);
    }

    gantttest::GanttPlan g;
    TPertDrawMode screen;
    TJiaohuanCmd tool;
};

TEST_F(SwapTool, YesExchangesDataAndChildPlansButNotStarts)
{
    Tedge* b = g.b;
    Tedge* c = g.c;
    Tpertgra* childPlan = c->GetSubNetwork();
    const double bStart = b->GetStart();
    const double cDuration = c->GetDuration();
    TScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);
    EXPECT_EQ(Swap(b, c), 1);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].Text, UnicodeString(u"真的要交换“B”\r与“C”吗?"));
    EXPECT_EQ(boxes.Messages()[0].Caption, msg::CaptionWarning);
    EXPECT_EQ(b->GetName(), "C");
    EXPECT_EQ(c->GetName(), "B");
    EXPECT_EQ(b->GetSubNetwork(), childPlan);
    EXPECT_EQ(c->GetSubNetwork(), nullptr);
    EXPECT_EQ(childPlan->GetParentWork(), b);
    EXPECT_DOUBLE_EQ(b->GetStart(), bStart);
    EXPECT_DOUBLE_EQ(b->GetDuration(), cDuration);
    EXPECT_TRUE(g.plan->IsModified());
    EXPECT_EQ(tool.GetStep(), 0);
}

TEST_F(SwapTool, NoAndRefusalsChangeNothing)
{
    // Two milestones pass the kind test and are asked about.
    const struct {
        const char* what;
        Tedge* first;
        Tedge* second;
        bool asked;
    } cases[] = {
        {"the same work twice", g.a, g.a, false},
        {"a milestone and a real work", g.b, g.a, false},
        {"a parent and its child work", g.c, g.c1, false},
        {"works of two plans", g.a, g.c2, false},
        {"answered No", g.a, g.d, true},
    };
    g.b->GetWorkdata()->SetType(workkind::Milestone);
    g.plan->Refresh(TPertDrawMode());
    g.plan->SetModified(false);
    for (const auto& c : cases) {
        const std::string firstName = c.first->GetName();
        const std::string secondName = c.second->GetName();
        TScriptedMessageBoxes boxes;
        boxes.Answer(IDNO);
        EXPECT_EQ(Swap(c.first, c.second), 0) << c.what;
        EXPECT_EQ(boxes.Messages().size(), c.asked ? 1u : 0u) << c.what;
        EXPECT_EQ(c.first->GetName(), firstName) << c.what;
        EXPECT_EQ(c.second->GetName(), secondName) << c.what;
        EXPECT_EQ(g.c->GetSubNetwork()->GetParentWork(), g.c) << c.what;
        EXPECT_EQ(tool.GetStep(), 0) << c.what;
    }
    EXPECT_FALSE(g.plan->IsModified());
}

TEST_F(SwapTool, AFirstPickOnEmptySpaceEndsAtTheNextDoubleClick)
{
    TScriptedMessageBoxes boxes;
    EXPECT_EQ(DoubleClickAt(Empty()), 0);
    EXPECT_EQ(tool.GetStep(), 1);
    EXPECT_EQ(DoubleClickAt(BarCentre(g.a)), 0);
    EXPECT_EQ(tool.GetStep(), 0);
    EXPECT_TRUE(boxes.Messages().empty());
}

TEST_F(SwapTool, PressesAreIgnoredWhileAWorkIsPicked)
{
    DoubleClickAt(BarCentre(g.a));
    EXPECT_EQ(tool.MouseDown(g.plan.get(), kMouseLeft, BarCentre(g.b), screen), 0);
    EXPECT_EQ(tool.GetPressCount(), 0);
    EXPECT_EQ(tool.MouseUp(g.plan.get(), kMouseLeft, BarCentre(g.b), screen), 0);
}

// The first work destroyed between the picks (as by an undo or a delete) is
// never read: the pair is refused.
TEST_F(SwapTool, AFirstWorkGoneBeforeTheSecondPickIsRefused)
{
    const TPosition2D a = BarCentre(g.a);
    const TPosition2D b = BarCentre(g.b);
    DoubleClickAt(a);
    g.plan->DeleteWork(g.a);
    g.plan->Refresh(TPertDrawMode());
    TScriptedMessageBoxes boxes;
    EXPECT_EQ(DoubleClickAt(b), 0);
    EXPECT_TRUE(boxes.Messages().empty());
    EXPECT_EQ(g.b->GetName(), "B");
}

// A pick in another document window's plan is refused, even when that plan
// is gone by the second pick.
TEST_F(SwapTool, PicksInTwoWindowsAreRefused)
{
    auto other = std::make_unique<gantttest::GanttPlan>();
    other->plan->Refresh(TPertDrawMode());
    const TPosition2D a = BarCentre(g.a);
    DoubleClickAt(a, other->plan.get());
    other.reset();
    TScriptedMessageBoxes boxes;
    EXPECT_EQ(DoubleClickAt(BarCentre(g.b)), 0);
    EXPECT_TRUE(boxes.Messages().empty());
}

} // namespace
