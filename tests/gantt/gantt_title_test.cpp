/*
 * Checks how a title is split at backslashes and drawn above the chart, by reading back the calls
 * a recording canvas has stored. The split hands out the last line first, which lets the drawing
 * start next to the chart and go upward. The drawing test runs through the four pairs of frame and
 * underline with a new canvas for each, so that no call of an earlier pass is counted.
 */
#include "gantt/gantt.h"
#include "plan/plan_utilities.h"
#include "platform/recording_canvas.h"
#include "tests/gantt/gantt_fixture.h"

#include <gtest/gtest.h>

TEST(TitleLines, SplitLastLineFirst)
{
    TRecordingCanvas canvas; // 11 units a line in the default font
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    // Several lines take one line height more than their number: three give 4 x 11 = 44 and two
    // give 33, but a single one just 11. A trailing backslash opens an empty line.
    const struct {
        const char* text;
        std::vector<UnicodeString> lines;
        double height;
    } cases[] = {
        {"T", {u"T"}, 11},
        {"A\\B\\C", {u"C", u"B", u"A"}, 44},
        {"A\\", {u"", u"A"}, 33},
        {"", {u""}, 11},
    };
    for (const auto& c : cases) {
        std::vector<UnicodeString> lines;
        EXPECT_DOUBLE_EQ(SplitTextAtBackslashes(c.text, lines, mode), c.height) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST(GanttTitle, LinesStackUpwardAndTheFrameClosesOverThem)
{
    gantttest::GanttPlan g;
    Tgantt& gantt = g.Gantt();
    gantt.title = "AB\\CD";
    gantt.ganttSet.TitleFont.GetFont().SetHeight(-10);
    gantt.chartFrame.FrameLineWidth = 2;
    for (bool frame : {false, true}) {
        for (bool underline : {false, true}) {
            gantt.titleFrame = frame;
            gantt.titleUnderline = underline;
            TRecordingCanvas canvas;
            TPertDrawMode mode;
            mode.Canvas = &canvas;
            mode.ScaleX = 2.0;
            mode.ScaleY = 3.0;
            gantt.DrawTitle(TPosition2D(50, 100), *g.plan, mode);
            const double x0 = 100, x1 = (g.plan->GetDrawingWidth() + 50) * 2;
            // Two characters of a 10-high font are 10 wide, so centring takes off 5. The last
            // line's top is 300 - 60 - 10 = 230, the line before it 10 higher.
            const int mid = static_cast<int>((x0 + x1) / 2 - 5);
            const auto texts = canvas.Find("TextOut");
            ASSERT_EQ(texts.size(), 2u);
            EXPECT_EQ(texts[0]->Text, u"CD");
            EXPECT_EQ(texts[0]->Args, (std::vector<int>{mid, 230}))
                << "the last line ends the title gap above the origin";
            EXPECT_EQ(texts[1]->Text, u"AB");
            EXPECT_EQ(texts[1]->Args, (std::vector<int>{mid, 220}));
            const auto lines = canvas.Find("LineTo");
            ASSERT_EQ(lines.size(), (frame ? 3u : 0u) + (underline ? 1u : 0u));
            const int right = static_cast<int>(x1);
            if (frame) {
                // r = 4, gap 60, height 3 x 10: the top lies at 300 - 30 - 120.
                EXPECT_EQ(lines[0]->Args, (std::vector<int>{98, 298, 98, 150}));
                EXPECT_EQ(lines[1]->Args, (std::vector<int>{98, 150, right, 150}));
                EXPECT_EQ(lines[2]->Args, (std::vector<int>{right, 150, right, 298}));
                EXPECT_EQ(lines[0]->Pen.Width, 4);
            }
            if (underline) {
                // Drawn after the frame, hence the last line with or without one.
                EXPECT_EQ(lines.back()->Args, (std::vector<int>{104, 292, static_cast<int>(x1 - 4), 292}));
                EXPECT_EQ(lines.back()->Pen.Width, 2);
            }
        }
    }
}
