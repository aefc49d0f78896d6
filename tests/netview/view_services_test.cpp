// Services of the plan for its views: annotations found and deleted under a
// point, the time-data show flags handed to every work, the line to the right
// edge of the drawing.
#include "calendar/time_data_flags.h"
#include "core/draw_mode.h"
#include "core/messages.h"
#include "gantt/gantt.h"
#include "plan/biaozhu.h"
#include "platform/messagebox.h"
#include "platform/recording_canvas.h"
#include "tests/plan/plan_builder.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

// The time-scaled view without chart frame: x of day t is 14.5 t, row r at y = 40 r.
// Annotation a spans (29, 60)-(129, 160), b (58, 120)-(200, 200); they overlap.
struct AnnotatedPlan : ::testing::Test {
    Tpertgra plan;
    // Raw pointers into plan.annotations, which owns the objects; SetUp points them anew, and a
    // deletion leaves the matching one unusable.
    TBiaoZhu* a = nullptr;
    TBiaoZhu* b = nullptr;

    // The annotations are appended, not replaced, so a test that calls this again must empty the
    // list first. Days 2 and 4 give the left edges 29 and 58; at 40 units a row, rows 1.5 and 3
    // give the tops 60 and 120.
    void SetUp() override
    {
        plan.SetProjectStartSeconds(1704038400);
        plan.SetViewKind(1);
        plan.showGrid = false;
        plan.SetOrigin(0, 0);
        plan.metrics.rowHeight = 40;
        plan.annotations.push_back(std::make_unique<TBiaoZhu>(plan, 2.0, 1.5, 0.0, TPosition2D(129, 160)));
        plan.annotations.push_back(std::make_unique<TBiaoZhu>(plan, 4.0, 3.0, 0.0, TPosition2D(200, 200)));
        a = plan.annotations[0].get();
        b = plan.annotations[1].get();
    }
};

TEST_F(AnnotatedPlan, FindTheFirstUnderThePoint)
{
    // The point (100, 140) lies in both rectangles and must give a, the first in the list; (180,
    // 190) lies in b alone. The last two points probe the slack outside the left edge at 29: x
    // 25.5 misses, 25.6 still hits.
    const struct {
        TPosition2D p;
        int which; // 0 a, 1 b, -1 none
    } cases[] = {
        {{50, 80}, 0}, {{100, 140}, 0}, {{180, 190}, 1}, {{300, 300}, -1}, {{29 - 3.5, 100}, -1}, {{29 - 3.4, 100}, 0},
    };
    for (const auto& c : cases) {
        TBiaoZhu* expected = c.which == 0 ? a : c.which == 1 ? b : nullptr;
        EXPECT_EQ(plan.FindAnnotationAt(c.p), expected) << c.p.x << "," << c.p.y;
    }
    // The Gantt chart looks only at its own annotations.
    plan.SetViewKind(0);
    EXPECT_EQ(plan.FindAnnotationAt({50, 80}), nullptr);
    plan.GetGantt()->annotations.push_back(a->Clone());
    TBiaoZhu* own = plan.GetGantt()->annotations[0].get();
    // The corner is asked for while the Gantt view is set, since the fixture's 14.5 units a day
    // need not hold there.
    const TPosition2D inside = own->GetTopLeft(plan) + TPosition2D(1, 1);
    EXPECT_EQ(plan.FindAnnotationAt(inside), own);
}

TEST_F(AnnotatedPlan, DeleteAfterTheQuestion)
{
    const struct {
        const char* name;
        TPosition2D p;
        int answer;
        bool asked;
        bool deleted;
        std::size_t left;
    } cases[] = {
        {"nothing there", {300, 300}, IDYES, false, false, 2},
        {"refused", {50, 80}, IDNO, true, false, 2},
        {"agreed", {50, 80}, IDYES, true, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the second SetUp would leave four annotations, and the counts in the table
        // would no longer fit.
        plan.annotations.clear();
        SetUp();
        TScriptedMessageBoxes boxes;
        boxes.Answer(c.answer);
        EXPECT_EQ(plan.DeleteAnnotationAt(c.p), c.deleted);
        // The first case has a yes ready, yet no question may come up because nothing lies under
        // its point. The assertion also ends the test before Messages()[0] could be read from an
        // empty list.
        ASSERT_EQ(boxes.Messages().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(boxes.Messages()[0].Text, msg::ConfirmDeleteAnnotation);
            EXPECT_EQ(boxes.Messages()[0].Caption, msg::CaptionWarning);
            EXPECT_EQ(boxes.Messages()[0].Flags, MB_YESNO | MB_ICONQUESTION);
        }
        ASSERT_EQ(plan.annotations.size(), c.left);
        // b is last whether a was kept or deleted, so in the agreed case this shows that a was the
        // one removed.
        EXPECT_EQ(plan.annotations.back().get(), b);
    }
    // In the Gantt chart the Gantt's own annotation is deleted.
    plan.SetViewKind(0);
    // The last case has deleted a, so b is the one left to clone.
    plan.GetGantt()->annotations.push_back(b->Clone());
    const TPosition2D inside = plan.GetGantt()->annotations[0]->GetTopLeft(plan) + TPosition2D(1, 1);
    TScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);
    EXPECT_TRUE(plan.DeleteAnnotationAt(inside));
    EXPECT_TRUE(plan.GetGantt()->annotations.empty());
}

TEST_F(AnnotatedPlan, RemoveKeepsTheOthersInOrder)
{
    plan.annotations.push_back(std::make_unique<TBiaoZhu>(plan, 6.0, 0.0, 0.0, TPosition2D(300, 50)));
    TBiaoZhu* c = plan.annotations[2].get();
    TBiaoZhu stranger;
    // Neither an annotation outside the list nor null may change anything: the result is false and
    // all three stay.
    EXPECT_FALSE(plan.RemoveAnnotation(&stranger));
    EXPECT_FALSE(plan.RemoveAnnotation(nullptr));
    ASSERT_EQ(plan.annotations.size(), 3u);
    EXPECT_TRUE(plan.RemoveAnnotation(b));
    ASSERT_EQ(plan.annotations.size(), 2u);
    EXPECT_EQ(plan.annotations[0].get(), a);
    EXPECT_EQ(plan.annotations[1].get(), c);
    EXPECT_FALSE(plan.RemoveAnnotation(b));
}

TEST(ViewServices, TimeDataFlagsReachEveryWork)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar();
    b.Nodes(3);
    std::vector<Tedge*> works = {b.Work(0, 1, 3.0), b.Work(1, 2, 2.0), b.Work(0, 2, 1.0)};
    // The alternating row tells neighbouring flags apart; the next two rows turn flags on and off
    // again, so a flag left over from the previous round would show.
    const bool cases[][6] = {{false, true, false, true, false, true},
                             {true, true, true, true, true, true},
                             {false, false, false, false, false, false}};
    for (const auto& f : cases) {
        plan.timeDataShowMode.SetTimeParamFlags(f[0], f[1], f[2], f[3], f[4], f[5]);
        plan.ApplyTimeDataShowMode();
        for (const Tedge* w : works) {
            const TWorkTimeData& l = w->GetTimeData();
            // The order must match the arguments of SetTimeParamFlags above, since the two are
            // compared by index.
            const bool got[6] = {bool(l.showES), bool(l.showEF), bool(l.showLS),
                                 bool(l.showLF), bool(l.showTF), bool(l.showFF)};
            for (int k = 0; k < 6; ++k) EXPECT_EQ(got[k], f[k]) << k;
        }
    }
}

TEST(ViewServices, LineToTheRightEdge)
{
    testsupport::EnsureQtApp(); // the refresh rebuilds the Gantt rows, which measure their texts
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar();
    plan.SetViewKind(1);
    plan.SetOrigin(10, 20);
    b.Nodes(2);
    b.Work(0, 1, 20.0);
    plan.RenumberAndRecalculate();
    plan.Refresh(TPertDrawMode());
    TRecordingCanvas canvas;
    for (double scale : {1.0, 2.0}) {
        for (bool frame : {false, true}) {
            plan.showGrid = frame;
            TPertDrawMode mode;
            mode.Canvas = &canvas;
            mode.Zoom = 100;
            mode.ScaleX = mode.ScaleY = scale;
            canvas.Clear();
            plan.DrawLineToRightEdge(TPosition2D(30.7, 55.2), mode);
            const auto lines = canvas.Find("LineTo");
            ASSERT_EQ(lines.size(), 1u);
            // The line ends where the side legend begins; the difference is truncated once, after
            // the subtraction, in the scaled units of the mode.
            const int right = static_cast<int>(plan.GetImageWidth(mode) - plan.GetSideLegendWidth(mode));
            // The start takes the scales, as the right end does.
            const int x = static_cast<int>(30.7 * scale), y = static_cast<int>(55.2 * scale);
            EXPECT_EQ(lines[0]->Args, (std::vector<int>{x, y, right, y})) << scale << " " << frame;
            EXPECT_GT(right, 30);
        }
    }
}

} // namespace
