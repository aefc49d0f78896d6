// The add tool before adding works by mouse is built: the hint it gives the
// planner of an empty plan at every move while no gesture runs, in the network
// views and the Gantt chart, and never over a plan with nodes or in a drag.
#include "commands/command_factory.h"
#include "platform/recording_canvas.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const UnicodeString kHint = u"按下鼠标左键拖拉(或双击)即可添加工作";

// The hint's calls: the light rounded box as large as the text and 5 pixels
// more all round, then the text in blue at (50, 50) over it. Empty when no
// hint was drawn.
std::vector<const TCanvasCall*> HintCalls(const TRecordingCanvas& canvas)
{
    std::vector<const TCanvasCall*> calls;
    for (const TCanvasCall& c : canvas.Calls)
        if (c.Op == "RoundRect" || (c.Op == "TextOut" && c.Text == kHint)) calls.push_back(&c);
    return calls;
}

void ExpectHint(const TRecordingCanvas& canvas, int times)
{
    TRecordingCanvas measure;
    measure.Font.SetSize(18);
    const int w = measure.TextWidth(kHint), h = measure.TextHeight(kHint);
    const std::vector<const TCanvasCall*> calls = HintCalls(canvas);
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(2 * times));
    for (std::size_t i = 0; i < calls.size(); i += 2) {
        const TCanvasCall& box = *calls[i];
        const TCanvasCall& text = *calls[i + 1];
        EXPECT_EQ(box.Op, "RoundRect");
        EXPECT_EQ(box.Args, (std::vector<int>{45, 45, 55 + w, 55 + h, 15, 15}));
        EXPECT_EQ(box.Pen.Style, psClear);
        EXPECT_EQ(box.Pen.Mode, pmCopy);
        EXPECT_EQ(box.Brush.Style, bsSolid);
        EXPECT_EQ(box.Brush.Color, RGBColor(240, 248, 255));
        EXPECT_EQ(text.Op, "TextOut");
        EXPECT_EQ(text.Args, (std::vector<int>{50, 50}));
        EXPECT_EQ(text.Font.Color, clBlue);
        EXPECT_EQ(text.Font.Size(), 18);
    }
}

// The add tool of a view over a plan of one work or of none, drawing on the
// recording canvas.
struct AddTool {
    Tpertgra plan;
    TRecordingCanvas canvas;
    TPertDrawMode mode;
    std::unique_ptr<CPertCommand> add;

    AddTool(int view, bool oneWork)
    {
        testsupport::EnsureQtApp();
        PlanBuilder b(plan);
        b.Calendar();
        plan.SetViewKind(view);
        if (oneWork) {
            b.Nodes(2);
            b.Work(0, 1, 3.0);
            plan.RenumberAndRecalculate();
        }
        plan.Refresh(TPertDrawMode());
        mode.Canvas = &canvas;
        add = TSetpertCommand::CreateAddCommand(&plan);
    }
    void Move(std::int32_t flags, double x, double y) { add->MouseMove(&plan, flags, TPosition2D(x, y), mode); }
};

} // namespace

TEST(AddWorkCmd, EmptyPlanHintAtEveryIdleMoveInEachView)
{
    for (int view : {1, 2, 0}) {
        SCOPED_TRACE(view);
        AddTool t(view, false);
        ASSERT_NE(t.add, nullptr);
        t.Move(0, 300, 200);
        ExpectHint(t.canvas, 1);
        // Drawn again at the next move: a redraw in between takes it away.
        t.Move(0, 320, 210);
        ExpectHint(t.canvas, 2);
        // Not while a drag runs.
        t.canvas.Clear();
        t.add->MouseDown(&t.plan, kMouseLeft, TPosition2D(320, 210), t.mode);
        t.Move(kMouseLeft, 400, 260);
        EXPECT_TRUE(HintCalls(t.canvas).empty());
        t.add->MouseUp(&t.plan, kMouseLeft, TPosition2D(400, 260), t.mode);
    }
}

TEST(AddWorkCmd, NoHintOverAPlanWithNodes)
{
    for (int view : {1, 0}) {
        SCOPED_TRACE(view);
        AddTool t(view, true);
        ASSERT_NE(t.add, nullptr);
        t.Move(0, 300, 200);
        EXPECT_TRUE(HintCalls(t.canvas).empty());
    }
}
