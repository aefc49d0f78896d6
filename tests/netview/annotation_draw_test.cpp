/*
 * Checks how an annotation box is drawn, placed, hit, moved and resized. The drawing tests run
 * Draw or DrawSizeHandle against a recording canvas and compare the calls it collected, in order,
 * with device coordinates worked out by hand. The geometry tests need a plan, because the box
 * stores its corner as a time and a row position, and only the plan's time scale and row height
 * turn these into x and y. Width and height are kept as plain lengths.
 */
#include "core/draw_mode.h"
#include "core/record_io.h"
#include "plan/biaozhu.h"
#include "plan/pertgra.h"
#include "platform/recording_canvas.h"

#include <gtest/gtest.h>

namespace {

TBiaoZhu Annotation()
{
    TBiaoZhu a;
    a.width = 100;
    a.height = 50;
    a.SetText("note");
    return a;
}

TPertDrawMode Mode(TCanvas& canvas, int kind, double sx, double sy)
{
    TPertDrawMode mode;
    mode.Setup(&canvas, kind, 100, 0, 0);
    // Set after Setup, so that these two values hold whatever Setup put there. The mode works
    // through the canvas passed in, which must outlive it.
    mode.ScaleX = sx;
    mode.ScaleY = sy;
    return mode;
}

} // namespace

// x by the horizontal and y by the vertical scale, the margins added unscaled;
// the colours by the output kind.
TEST(AnnotationDraw, TextThenFrameAtUnequalScales)
{
    const struct {
        int kind;
        TColor text, frame;
    } cases[] = {
        {kOutputScreen, clYellow, clOlive},
        {kOutputScreenPrintColors, clBlack, clBlack},
        {kOutputPrinter, clBlack, clBlack},
    };
    for (const auto& c : cases) {
        // A new canvas for each case keeps Calls[0] and Calls[1] those of this case; a new
        // annotation keeps the font colour left by one Draw out of the next.
        TRecordingCanvas canvas;
        TBiaoZhu a = Annotation();
        a.Draw({10, 20}, Mode(canvas, c.kind, 2, 3));
        ASSERT_EQ(canvas.Calls.size(), 2u);
        const TCanvasCall& text = canvas.Calls[0];
        EXPECT_EQ(text.Op, "DrawText");
        // The frame spans x 10 * 2 = 20 to 20 + 100 * 2 = 220 and y 20 * 3 = 60 to 60 + 50 * 3 =
        // 210; the text lies 5 inside it on each side, at either scale.
        EXPECT_EQ(text.Args, (std::vector<int>{25, 65, 215, 205}));
        EXPECT_EQ(text.Flags, DT_WORDBREAK | DT_NOCLIP);
        EXPECT_EQ(text.Text, u"note");
        EXPECT_EQ(text.Font.Color, c.text);
        EXPECT_EQ(text.Brush.Style, bsClear);
        EXPECT_EQ(a.GetFont().GetFont().Color, c.text); // the font keeps the colour it drew with
        const TCanvasCall& frame = canvas.Calls[1];
        EXPECT_EQ(frame.Op, "Polygon");
        EXPECT_EQ(frame.Args, (std::vector<int>{20, 60, 220, 60, 220, 210, 20, 210}));
        EXPECT_EQ(frame.Pen.Color, c.frame);
        EXPECT_EQ(frame.Pen.Width, 2);
        EXPECT_EQ(frame.Pen.Style, psSolid);
        EXPECT_EQ(frame.Brush.Style, bsClear);
    }
}

TEST(AnnotationDraw, DragFeedbackIsAnExclusiveOrFrameOnly)
{
    TRecordingCanvas canvas;
    TBiaoZhu a = Annotation();
    a.Draw({10.7, 20.2}, Mode(canvas, kOutputDragFeedback, 1, 1));
    ASSERT_EQ(canvas.Calls.size(), 1u);
    const TCanvasCall& frame = canvas.Calls[0];
    EXPECT_EQ(frame.Op, "Polygon");
    // Fractions are cut off, not rounded: left 10.7 gives 10, and right 10.7 + 100 = 110.7 gives
    // 110.
    EXPECT_EQ(frame.Args, (std::vector<int>{10, 20, 110, 20, 110, 70, 10, 70}));
    EXPECT_EQ(frame.Pen.Mode, pmXor);
    EXPECT_EQ(frame.Pen.Style, psDot);
    EXPECT_EQ(frame.Pen.Width, 1);
    EXPECT_EQ(frame.Pen.Color, clWhite);
}

TEST(AnnotationDraw, HiddenFrame)
{
    for (int kind : {kOutputScreen, kOutputDragFeedback, kOutputPrintPreview}) {
        TRecordingCanvas canvas;
        TBiaoZhu a = Annotation();
        a.frameShown = false;
        a.Draw({0, 0}, Mode(canvas, kind, 1, 1));
        EXPECT_TRUE(canvas.Find("Polygon").empty());
        // Drag feedback consists of the frame alone, so hiding the frame leaves nothing to draw;
        // the other two kinds still show the text.
        EXPECT_EQ(canvas.Find("DrawText").size(), kind == kOutputDragFeedback ? 0u : 1u);
    }
}

namespace {

// The time-scaled view without chart frame: x of day t is 14.5 t, row r at y = r * row height.
struct PlanView {
    Tpertgra plan;
    PlanView()
    {
        plan.SetProjectStartSeconds(1704038400);
        plan.SetViewKind(1);
        plan.showGrid = false;
        plan.SetOrigin(0, 0);
        plan.metrics.rowHeight = 40;
    }
};

} // namespace

TEST(AnnotationGeometry, MadeByADragAndPlaced)
{
    PlanView v;
    // Day 2.0 gives x = 2 * 14.5 = 29 and row 1.5 gives y = 1.5 * 40 = 60. The last argument is
    // the opposite corner of the drag, so the size is 129 - 29 by 160 - 60.
    TBiaoZhu a(v.plan, 2.0, 1.5, 0.0, TPosition2D(129, 160));
    EXPECT_EQ(a.GetText(), ConvertToStdString(u"标注"));
    EXPECT_EQ(a.GetTopLeft(v.plan), TPosition2D(29, 60));
    EXPECT_DOUBLE_EQ(a.width, 100);
    EXPECT_DOUBLE_EQ(a.height, 100);
    EXPECT_EQ(a.GetBottomRight(v.plan), TPosition2D(129, 160));
}

TEST(AnnotationGeometry, HitTestAndGrip)
{
    PlanView v;
    TBiaoZhu a(v.plan, 2.0, 1.5, 0.0, TPosition2D(129, 160));
    // The tolerance around the box excludes its limit: 3.4 outside an edge still hits, 3.5 does
    // not. The grip is tested around the bottom-right corner (129, 160), and a point on it hits
    // the body as well.
    const struct {
        TPosition2D p;
        bool body;
        bool grip;
    } cases[] = {
        {{29 - 3.5, 100}, false, false}, {{29 - 3.4, 100}, true, false},   {{80, 60 - 3.4}, true, false},
        {{129, 160}, true, true},        {{129 + 3.5, 160}, false, false}, {{129 + 3.4, 160}, true, true},
        {{80, 160 + 3.6}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(a.HitTest(v.plan, c.p), c.body) << c.p.x << "," << c.p.y;
        EXPECT_EQ(a.HitSizeHandle(v.plan, c.p, 3.5), c.grip) << c.p.x << "," << c.p.y;
    }
}

TEST(AnnotationGeometry, MoveAndResize)
{
    PlanView v;
    TBiaoZhu a(v.plan, 2.0, 1.5, 0.0, TPosition2D(129, 160));
    // The move is the difference of the two points, (29, 20): 29 / 14.5 = 2 days takes the anchor
    // from 2 to 4, and 20 / 40 = half a row takes it from 1.5 to 2.
    a.MoveBy(v.plan, TPosition2D(50, 50), TPosition2D(50 + 29, 50 + 20));
    EXPECT_NEAR(a.anchorTime, 4.0, 1e-9);
    EXPECT_DOUBLE_EQ(a.xOffset, 0.0);
    EXPECT_NEAR(a.rowPosition, 2.0, 1e-9);
    EXPECT_DOUBLE_EQ(a.width, 100);

    // Sizes count from the moved corner (58, 80). One side that is too small resets both to 10:
    // the third case asks for 300 by 8 and gets 10 by 10, while 11 by 11 is kept.
    const struct {
        TPosition2D to;
        double w, h;
    } cases[] = {
        {{158, 230}, 100, 150}, {{10, 10}, 10, 10}, {{58 + 300, 80 + 8}, 10, 10}, {{58 + 11, 80 + 11}, 11, 11}};
    for (const auto& c : cases) {
        a.ResizeTo(v.plan, c.to);
        EXPECT_DOUBLE_EQ(a.width, c.w);
        EXPECT_DOUBLE_EQ(a.height, c.h);
        EXPECT_EQ(a.GetTopLeft(v.plan), TPosition2D(58, 80)); // the corner never moves
    }
}

// The grip: the top-left corner by the scales (x across, y down), the size
// added unscaled, then the zoom and origin. Top-left (29, 60), size 100 by 100.
TEST(AnnotationGeometry, SizeHandleAtUnequalScales)
{
    PlanView v;
    TBiaoZhu a(v.plan, 2.0, 1.5, 0.0, TPosition2D(129, 160));
    // The square reaches 4 to each side of its centre. At 2 by 3 the centre is (29 * 2 + 100, 60 *
    // 3 + 100) = (158, 280), which gives 154 to 162 and 276 to 284.
    const struct {
        double sx, sy;
        std::vector<int> square;
    } cases[] = {
        {1, 1, {125, 156, 133, 164}},
        {1, 3, {125, 276, 133, 284}},
        {2, 3, {154, 276, 162, 284}},
    };
    for (const auto& c : cases) {
        TRecordingCanvas canvas;
        TPertDrawMode mode = Mode(canvas, kOutputScreen, c.sx, c.sy);
        a.DrawSizeHandle(v.plan, mode);
        ASSERT_EQ(canvas.Calls.size(), 1u);
        EXPECT_EQ(canvas.Calls[0].Op, "Rectangle");
        EXPECT_EQ(canvas.Calls[0].Args, c.square) << c.sx << " by " << c.sy;
        EXPECT_EQ(canvas.Calls[0].Pen.Color, clRed);
        EXPECT_EQ(canvas.Calls[0].Pen.Width, 1);
        EXPECT_EQ(canvas.Calls[0].Brush.Style, bsClear);
    }
}
