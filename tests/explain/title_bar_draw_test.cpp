/*
 * The title bar is drawn on a recording canvas and its lines and text boxes are compared as whole
 * pixels. Bar builds a bar at a fixed place, Draw runs it at the given scales and sorts the
 * recorded calls into lines and texts, and the tests then check both lists in drawing order. The
 * canvas belongs to each test, so the pen and brush left behind can be checked too.
 */
#include "core/draw_mode.h"
#include "explain/title_bar.h"
#include "platform/recording_canvas.h"

#include <gtest/gtest.h>

namespace {

struct Drawn {
    std::vector<std::vector<int>> lines; // x1, y1, x2, y2, and 1 when the pen showed
    std::vector<std::pair<std::vector<int>, UnicodeString>> texts;
};

Drawn Draw(const TTitleBar& bar, double sx, double sy, TRecordingCanvas& canvas)
{
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    mode.ScaleX = sx;
    mode.ScaleY = sy;
    bar.Draw(mode);
    Drawn d;
    for (const TCanvasCall& c : canvas.Calls) {
        // The pen is the one recorded with the call, so a rule drawn with the clear pen can be
        // told from a visible one.
        if (c.Op == "LineTo") d.lines.push_back({c.Args[0], c.Args[1], c.Args[2], c.Args[3], c.Pen.Style != psClear});
        if (c.Op == "DrawText") d.texts.push_back({c.Args, c.Text});
    }
    return d;
}

TTitleBar Bar(std::vector<std::string> captions, std::vector<std::string> texts)
{
    TTitleBar bar;
    bar.SetItems(captions, texts);
    bar.Left = 10;
    bar.Top = 20;
    // The height is used as it stands, without the y scale: the rows span 20 to 80 at both scales
    // tested below.
    bar.Height = 60;
    return bar;
}

} // namespace

TEST(TitleBarDraw, HiddenBarLeavesTheCanvasAlone)
{
    TTitleBar bar = Bar({"a"}, {"b"});
    bar.Visible = false;
    TRecordingCanvas canvas;
    // An unusual width, so that any pen setup done before the visibility check would show.
    canvas.Pen.Width = 7;
    Draw(bar, 1, 1, canvas);
    EXPECT_TRUE(canvas.Calls.empty());
    EXPECT_EQ(canvas.Pen.Width, 7);
    EXPECT_EQ(canvas.Brush.Style, bsSolid);
}

TEST(TitleBarDraw, BarWithoutRowsShowsNothing)
{
    TRecordingCanvas canvas;
    const Drawn d = Draw(Bar({}, {}), 1, 1, canvas);
    EXPECT_TRUE(d.texts.empty());
    ASSERT_EQ(d.lines.size(), 1u); // the column rule, with the clear pen
    // Element 4 is the pen mark added by Draw; 0 means the line was issued but cannot be seen.
    EXPECT_EQ(d.lines[0][4], 0);
}

// Three captions, one text: three rows of 20; blank cells draw a space; a rule
// under every row but the last in each column and one rule between the columns.
TEST(TitleBarDraw, RowsRulesAndTextsAtUnequalScales)
{
    const struct {
        double sx, sy;
        std::vector<std::vector<int>> lines;
        std::vector<std::vector<int>> rects;
        int penWidth;
    } cases[] = {
        // lw 1, columns 200 and 400 wide: captions from 10.5, texts from 211.
        {2,
         1,
         {{10, 40, 210, 40, 1},
          {10, 60, 210, 60, 1},
          {210, 20, 210, 80, 1},
          {211, 40, 611, 40, 1},
          {211, 60, 611, 60, 1}},
         {{11, 20, 211, 39},
          {11, 40, 211, 59},
          {11, 60, 211, 79},
          {212, 20, 612, 39},
          {212, 40, 612, 59},
          {212, 60, 612, 79}},
         1},
        // lw 3 (the y scale), columns 100 and 200 wide (the x scale).
        {1,
         3,
         {{11, 40, 111, 40, 1},
          {11, 60, 111, 60, 1},
          {111, 20, 111, 80, 1},
          {113, 40, 313, 40, 1},
          {113, 60, 313, 60, 1}},
         {{14, 20, 114, 37},
          {14, 40, 114, 57},
          {14, 60, 114, 77},
          {116, 20, 316, 37},
          {116, 40, 316, 57},
          {116, 60, 316, 77}},
         3},
    };
    for (const auto& c : cases) {
        TRecordingCanvas canvas;
        // In the second case half the line width shifts the captions to 10 + 1.5 = 11.5 and the
        // texts start at 10 + 100 + 3 = 113. A text box begins one line width further in, at 14.5
        // cut to 14, and ends one line width above the row's bottom, at 40 - 3 = 37.
        const Drawn d = Draw(Bar({"A", "B", "C"}, {"T"}), c.sx, c.sy, canvas);
        EXPECT_EQ(d.lines, c.lines) << c.sx << "," << c.sy;
        ASSERT_EQ(d.texts.size(), c.rects.size());
        // The whole caption column is drawn before the text column, and the two missing texts
        // appear as single spaces.
        const UnicodeString texts[] = {u"A", u"B", u"C", u"T", u" ", u" "};
        for (std::size_t i = 0; i < d.texts.size(); ++i) {
            EXPECT_EQ(d.texts[i].first, c.rects[i]) << i;
            EXPECT_EQ(d.texts[i].second, texts[i]) << i;
        }
        for (const TCanvasCall* t : canvas.Find("DrawText")) {
            EXPECT_EQ(t->Flags, DT_LEFT | DT_SINGLELINE | DT_BOTTOM); // clipped, one line, at the bottom
            EXPECT_EQ(t->Brush.Style, bsClear);
        }
        // The bar leaves its scaled width and the clear pen on the canvas, so whatever is drawn
        // next has to set its own pen.
        EXPECT_EQ(canvas.Pen.Width, c.penWidth);
        EXPECT_EQ(canvas.Pen.Style, psClear);
    }
}

TEST(TitleBarDraw, OneRowHasNoHorizontalRule)
{
    TRecordingCanvas canvas;
    const Drawn d = Draw(Bar({"A"}, {"T"}), 1, 1, canvas);
    // Just the rule between the columns remains, at 10.5 + 100 cut to 110, over the full height
    // from 20 to 80.
    EXPECT_EQ(d.lines, (std::vector<std::vector<int>>{{110, 20, 110, 80, 1}}));
    EXPECT_EQ(d.texts.size(), 2u);
}
