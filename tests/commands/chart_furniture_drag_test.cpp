// The divider and label drags replayed on the commands: what a release
// changes, how the drag vector is truncated, and the gestures that change
// nothing.
#include "commands/chart_furniture_drag.h"
#include "platform/cursor.h"
#include "platform/recording_canvas.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

// Two works with their time parameters shown; the second's label lies away
// from every line.
struct LabelPlan {
    Tpertgra plan;
    PlanBuilder b{plan};
    Tedge* second = nullptr;
    TRecordingCanvas canvas;
    TPertDrawMode mode;
    TPosition2D label;

    LabelPlan()
    {
        testsupport::EnsureQtApp();
        b.Calendar();
        plan.SetViewKind(1);
        plan.showGrid = false;
        b.Nodes(3);
        b.Work(0, 1, 10.0);
        second = b.Work(1, 2, 6.0);
        plan.RenumberAndRecalculate();
        plan.Refresh(TPertDrawMode());
        plan.showWorkTimeData = 1;
        second->SetLabelOffset(0, 80);
        mode.Canvas = &canvas;
        for (Tedge* w : plan.GetWorksInOrder()) w->DrawNameAndTimeData(mode, plan);
        TPertDrawMode dm(mode);
        const TPoint c = second->GetTimeData().GetCenter(dm);
        label = {double(c.x), double(c.y)};
    }
};

} // namespace

TEST(TimeLabelDrag, ReleaseMovesTheLabelByTheTruncatedDragVector)
{
    struct Case {
        const char* name;
        TPosition2D pressOffset; // from the label's centre
        TPosition2D drag;
        std::int32_t result;
        std::int32_t dx, dy;
    } cases[] = {
        {"a drag by (12.7, -3.2)", {0, 0}, {12.7, -3.2}, 1, 12, -3},
        {"a drag by (-0.9, 5.99)", {0, 0}, {-0.9, 5.99}, 1, 0, 5},
        {"a click", {0, 0}, {0.4, 0.4}, 0, 0, 0},
        {"a press beside every label", {600, 600}, {30, 30}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelPlan p;
        CMovetimedata cmd;
        // An earlier drag leaves its anchor on the label.
        cmd.MouseDown(&p.plan, kMouseLeft, p.label, p.mode);
        cmd.MouseDown(&p.plan, kMouseLeft, p.label, p.mode);
        ASSERT_EQ(cmd.GetPressCount(), 0);
        const TPosition2D press = p.label + c.pressOffset;
        EXPECT_EQ(cmd.MouseDown(&p.plan, kMouseLeft, press, p.mode), 0);
        EXPECT_EQ(cmd.MouseMove(&p.plan, kMouseLeft, press + c.drag, p.mode), 0);
        EXPECT_EQ(cmd.MouseUp(&p.plan, kMouseLeft, press + c.drag, p.mode), c.result);
        EXPECT_EQ(p.second->GetLabelOffsetX(), c.dx);
        EXPECT_EQ(p.second->GetLabelOffsetY(), 80 + c.dy);
        EXPECT_TRUE(cmd.IsFinished());
    }
}

TEST(TimeLabelDrag, HoverCursorAndDoubleClick)
{
    LabelPlan p;
    CMovetimedata cmd;
    cmd.MouseMove(&p.plan, 0, p.label, p.mode);
    EXPECT_EQ(platform::GetScreenCursor(), crDrag);
    EXPECT_TRUE(cmd.IsFinished());
    cmd.MouseMove(&p.plan, 0, p.label + TPosition2D(600, 600), p.mode);
    EXPECT_EQ(platform::GetScreenCursor(), crDefault);
    EXPECT_EQ(cmd.DblClick(&p.plan, p.mode), 0) << "handled: a double-click on a label goes no further";
    EXPECT_EQ(CMovefenzu().DblClick(&p.plan, p.mode), -1) << "passed on: the notes column opens its dialog";
}

TEST(NotesDividerDrag, FeedbackLinesAndTheReleaseThatMovesNothing)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar();
    plan.SetViewKind(1);
    plan.showGrid = true;
    plan.SetOrigin(50.0, 100.0);
    plan.SetGroupColumnWidth(80.0);
    b.Nodes(2);
    b.Work(0, 1, 5.0);
    plan.AddGroupCell(Tfenzu());
    plan.RenumberAndRecalculate();
    plan.Refresh(TPertDrawMode());
    TRecordingCanvas canvas;
    TPertDrawMode mode;
    mode.Canvas = &canvas;

    // A press on the divider (bottom of the cell at 200) and a move: the line
    // at the press height, then at the pointer, both in exclusive-or.
    CMovefenzu drag;
    drag.MouseDown(&plan, kMouseLeft, {90, 200}, mode);
    drag.MouseMove(&plan, kMouseLeft, {90, 240}, mode);
    const auto lines = canvas.Find("LineTo");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->Args[1], 200);
    EXPECT_EQ(lines[1]->Args[1], 240);
    for (const TCanvasCall* line : lines) {
        EXPECT_EQ(line->Args[0], 50) << "from the origin";
        EXPECT_EQ(line->Pen.Mode, pmXor);
        EXPECT_EQ(line->Pen.Color, clAqua);
    }
    // Released below the drawing: nothing moves.
    const double height = plan.GetGroupCell(0).height;
    EXPECT_EQ(drag.MouseUp(&plan, kMouseLeft, {90, plan.GetImageHeight(mode) + 50}, mode), 0);
    EXPECT_DOUBLE_EQ(plan.GetGroupCell(0).height, height);

    // A press in the cell away from its divider draws nothing and moves nothing.
    canvas.Clear();
    drag.MouseDown(&plan, kMouseLeft, {90, 150}, mode);
    drag.MouseMove(&plan, kMouseLeft, {90, 260}, mode);
    EXPECT_TRUE(canvas.Find("LineTo").empty());
    EXPECT_EQ(drag.MouseUp(&plan, kMouseLeft, {90, 260}, mode), 0);
    EXPECT_DOUBLE_EQ(plan.GetGroupCell(0).height, height);
}
