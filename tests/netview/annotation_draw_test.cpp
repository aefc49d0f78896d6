#include "core/draw_mode.h"
#include "netview/biaozhu.h"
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
        TRecordingCanvas canvas;
        TBiaoZhu a = Annotation();
        a.Draw({10, 20}, Mode(canvas, c.kind, 2, 3));
        ASSERT_EQ(canvas.Calls.size(), 2u);
        const TCanvasCall& text = canvas.Calls[0];
        EXPECT_EQ(text.Op, "DrawText");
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
        EXPECT_EQ(canvas.Find("DrawText").size(), kind == kOutputDragFeedback ? 0u : 1u);
    }
}
