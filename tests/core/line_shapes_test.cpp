/*
 * Checks what the line and frame functions send to a canvas by drawing on a recording one and
 * comparing the calls it kept. Lines and Fills turn LineTo and FillRect calls into vectors of four
 * integers, so count, order and coordinates are compared at once. Since each recorded call carries
 * the pen and brush it was made with, a test can check the tools used while drawing and then, on
 * the canvas itself, that they were put back. Tests that loop over a table build a fresh canvas
 * per row; those that reuse one call Clear between drawings.
 */
#include "core/draw_mode.h"
#include "core/line_shapes.h"
#include "platform/recording_canvas.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Seg = std::array<int, 4>; // x1, y1, x2, y2 of one line

std::vector<Seg> Lines(const TRecordingCanvas& canvas)
{
    std::vector<Seg> out;
    for (const TCanvasCall* c : canvas.Find("LineTo")) out.push_back({c->Args[0], c->Args[1], c->Args[2], c->Args[3]});
    return out;
}

// The rectangles filled, as left, top, right, bottom.
std::vector<Seg> Fills(const TRecordingCanvas& canvas)
{
    std::vector<Seg> out;
    for (const TCanvasCall* c : canvas.Find("FillRect"))
        out.push_back({c->Args[0], c->Args[1], c->Args[2], c->Args[3]});
    return out;
}

// Horizontal dashes as (row, start, end); the pen width of each is checked to be 1.
std::vector<Seg> HorizontalDashes(int row, std::vector<int> starts, int length)
{
    std::vector<Seg> out;
    for (int s : starts) out.push_back({s, row, s + length, row});
    return out;
}

} // namespace

TEST(DrawWavyLine, SegmentsAsTheWaveRuns)
{
    // After a lead of 3 units the wave goes on in halves of 6p units, a crest then a trough by
    // turns, each reaching 2p from y1. A half is drawn only while more than 6p + 1 units remain;
    // then a straight tail runs to (x2, y2). In the first row p is 1: the halves start at 3, 9 and
    // 15 with 23, 17 and 11 left, and at 21 only 5 remain, so the tail goes from there to (26,
    // 14).
    const struct {
        const char* name;
        int width, x1, y1, x2, y2;
        std::vector<Seg> lines;
    } cases[] = {
        {"crest, trough, crest, tail",
         1,
         0,
         10,
         26,
         14,
         {{0, 10, 3, 10},
          {3, 10, 6, 8},
          {6, 8, 9, 10},
          {9, 10, 12, 12},
          {12, 12, 15, 10},
          {15, 10, 18, 8},
          {18, 8, 21, 10},
          {21, 10, 26, 14}}},
        {"a second trough when more than 7 remain",
         1,
         0,
         10,
         30,
         10,
         {{0, 10, 3, 10},
          {3, 10, 6, 8},
          {6, 8, 9, 10},
          {9, 10, 12, 12},
          {12, 12, 15, 10},
          {15, 10, 18, 8},
          {18, 8, 21, 10},
          {21, 10, 24, 12},
          {24, 12, 27, 10},
          {27, 10, 30, 10}}},
        {"lead and a tail of length 0", 1, 5, 7, 8, 7, {{5, 7, 8, 7}, {8, 7, 8, 7}}},
        {"exactly 6p + 1 left after the lead: no wave", 1, 0, 0, 10, 0, {{0, 0, 3, 0}, {3, 0, 10, 0}}},
        {"pen 3: amplitude 6, half period 18",
         3,
         0,
         20,
         43,
         20,
         {{0, 20, 3, 20}, {3, 20, 12, 14}, {12, 14, 21, 20}, {21, 20, 30, 26}, {30, 26, 39, 20}, {39, 20, 43, 20}}},
        {"pen 3: 19 left after a crest is no trough",
         3,
         0,
         20,
         40,
         20,
         {{0, 20, 3, 20}, {3, 20, 12, 14}, {12, 14, 21, 20}, {21, 20, 40, 20}}},
        {"pen 0 waves as pen 1", 0, 0, 10, 16, 10, {{0, 10, 3, 10}, {3, 10, 6, 8}, {6, 8, 9, 10}, {9, 10, 16, 10}}},
        {"leftward draws nothing", 1, 30, 10, 0, 10, {}},
        {"a point draws nothing", 1, 4, 4, 4, 9, {}},
    };
    for (const auto& c : cases) {
        TRecordingCanvas canvas;
        canvas.Pen.Width = c.width;
        DrawWavyLine(canvas, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(Lines(canvas), c.lines) << c.name;
        EXPECT_EQ(canvas.Pen.Width, c.width) << c.name;
    }
}

// Whatever the width and length: the line is one unbroken path from the start
// to (x2, y2), the wave stays within 2p of y1, and from a length of 3 on (the
// lead) it never runs backwards.
TEST(DrawWavyLine, OnePathForEveryWidthAndLength)
{
    for (int width : {-2, 0, 1, 2, 3, 5}) {
        // Widths below 1 draw with a pen of 1, so the height limit and the recorded pen are
        // checked against p, while the canvas must get its own width back, even -2.
        const int p = std::max(1, width);
        for (int length : {1, 3, 4, 10, 11, 50, 97, 400}) {
            TRecordingCanvas canvas;
            canvas.Pen.Width = width;
            DrawWavyLine(canvas, 100, 50, 100 + length, 60);
            const std::vector<Seg> lines = Lines(canvas);
            // front() and back() on an empty vector are undefined, so an empty result has to end
            // the test here.
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.front()[0], 100);
            EXPECT_EQ(lines.back()[2], 100 + length);
            EXPECT_EQ(lines.back()[3], 60);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (i > 0) {
                    EXPECT_EQ((std::array{lines[i][0], lines[i][1]}), (std::array{lines[i - 1][2], lines[i - 1][3]}));
                }
                // At length 1 the lead of 3 can reach past the end, 103 against 101, and the tail
                // then has to come back.
                if (length >= 3) {
                    EXPECT_LE(lines[i][0], lines[i][2]);
                }
                // The last segment is left out because it ends at y2, 10 away from y1, while 2p is
                // only 2 for a pen of 1.
                if (i + 1 < lines.size()) {
                    EXPECT_LE(std::abs(lines[i][3] - 50), 2 * p);
                }
            }
            for (const TCanvasCall* call : canvas.Find("LineTo")) EXPECT_EQ(call->Pen.Width, p);
            EXPECT_EQ(canvas.Pen.Width, width);
        }
    }
}

TEST(DrawDottedHLine, Dashes)
{
    // A start up to and including x2 gets a dash, so the last one may end beyond x2. Each start is
    // truncated, and the next is counted from the end of that dash plus the gap. From -3.7 with
    // gap 1 that gives -3, then -2 + 1 = -1, then 0 + 1 = 1; adding 2 each time to the untruncated
    // start would give 0 in the last place. With gap -5 the next start would lie behind the dash,
    // so the step is held at 1.
    const struct {
        const char* name;
        int width;
        double x1, x2, y, gap;
        std::vector<Seg> lines;
    } cases[] = {
        {"pen 1, gap 2: the last dash reaches past", 1, 0, 10, 5, 2, HorizontalDashes(5, {0, 3, 6, 9}, 1)},
        {"gap 0: a dash every unit", 1, 0, 4, 5, 0, HorizontalDashes(5, {0, 1, 2, 3, 4}, 1)},
        {"positions truncated", 1, 1.9, 6.5, 7.8, 1.5, HorizontalDashes(7, {1, 3, 5}, 1)},
        {"negative start truncates toward zero", 1, -3.7, 1, 0, 1, HorizontalDashes(0, {-3, -1, 1}, 1)},
        {"pen 0 draws as pen 1", 0, 0, 6, 2, 2, HorizontalDashes(2, {0, 3, 6}, 1)},
        {"a gap that would stall advances one unit", 1, 0, 3, 2, -5, HorizontalDashes(2, {0, 1, 2, 3}, 1)},
        {"leftward draws nothing", 1, 10, 0, 2, 2, {}},
    };
    for (const auto& c : cases) {
        TRecordingCanvas canvas;
        canvas.Pen.Width = c.width;
        DrawDottedHLine(canvas, c.x1, c.x2, c.y, c.gap);
        EXPECT_EQ(Lines(canvas), c.lines) << c.name;
        for (const TCanvasCall* call : canvas.Find("LineTo")) EXPECT_EQ(call->Pen.Width, 1) << c.name;
        EXPECT_EQ(canvas.Pen.Width, c.width) << c.name;
    }
}

// Where a logical unit is a pixel, each dash of a wide pen is one p by p square
// filled in the pen's colour; the brush and the pen come back as they were.
TEST(DrawDottedHLine, WidePenFillsOneSquarePerDash)
{
    // A pen of 3 starts dashes at 0, 3 and 6 without a gap, and at 0 and 5 with a gap of 2, as 9
    // and 10 lie past 8.
    for (double gap : {0.0, 2.0}) {
        TRecordingCanvas canvas;
        canvas.Pen.Width = 3;
        canvas.Pen.Color = clRed;
        canvas.Brush.Color = clBlue;
        canvas.Brush.Style = bsCross;
        DrawDottedHLine(canvas, 0, 8, 10.5, gap);
        // trunc(10.5 - 1) = 9: rows 9 to 11, dashes 3 long, starting 3 + gap apart.
        const std::vector<Seg> expected = gap == 0 ? std::vector<Seg>{{0, 9, 3, 12}, {3, 9, 6, 12}, {6, 9, 9, 12}}
                                                   : std::vector<Seg>{{0, 9, 3, 12}, {5, 9, 8, 12}};
        EXPECT_EQ(Fills(canvas), expected) << gap;
        EXPECT_TRUE(canvas.Find("LineTo").empty());
        for (const TCanvasCall* call : canvas.Find("FillRect")) {
            EXPECT_EQ(call->Brush.Color, clRed);
            EXPECT_EQ(call->Brush.Style, bsSolid);
        }
        EXPECT_EQ(canvas.Pen.Width, 3);
        EXPECT_EQ(canvas.Brush.Color, clBlue);
        EXPECT_EQ(canvas.Brush.Style, bsCross);
        // The pen ends where the last dash of the last row ends.
        EXPECT_EQ(canvas.PenPos().x, gap == 0 ? 9 : 8);
        EXPECT_EQ(canvas.PenPos().y, 11);
    }
}

// Where a zoom spreads the rows apart, or the pen is not a plain one, a wide
// pen is drawn as p one-pixel rows.
TEST(DrawDottedHLine, WidePenDrawsOnePixelRows)
{
    const struct {
        const char* name;
        bool zoomed;
        TPenStyle style;
        TPenMode mode;
    } pens[] = {
        {"zoom 2", true, psSolid, pmCopy}, {"dotted pen", false, psDot, pmCopy}, {"xor pen", false, psSolid, pmXor}};
    for (const auto& pen : pens) {
        for (double gap : {0.0, 2.0}) {
            TRecordingCanvas canvas;
            if (pen.zoomed) {
                // In GDI the extents count only in a mapping mode that can be scaled, so the mode
                // is set before them. The extents 1 and 2 make a logical unit two pixels wide and
                // high.
                canvas.SetMapMode(MM_ANISOTROPIC);
                canvas.SetWindowExt(1, 1);
                canvas.SetViewportExt(2, 2);
            }
            canvas.Pen.Width = 3;
            canvas.Pen.Style = pen.style;
            canvas.Pen.Mode = pen.mode;
            DrawDottedHLine(canvas, 0, 8, 10.5, gap);
            // trunc(10.5 - 1) = 9: rows 9, 10 and 11, dashes 3 long, starting 3 + gap apart.
            std::vector<Seg> expected;
            const std::vector<int> starts = gap == 0 ? std::vector<int>{0, 3, 6} : std::vector<int>{0, 5};
            // Order counts: all dashes of row 9 come before those of row 10, so a gap of 2 gives
            // the dashes at 0 and 5 in row 9, then both again in row 10.
            for (int row : {9, 10, 11})
                for (const Seg& s : HorizontalDashes(row, starts, 3)) expected.push_back(s);
            EXPECT_EQ(Lines(canvas), expected) << pen.name << " " << gap;
            EXPECT_TRUE(canvas.Find("FillRect").empty()) << pen.name;
            for (const TCanvasCall* call : canvas.Find("LineTo")) EXPECT_EQ(call->Pen.Width, 1);
            EXPECT_EQ(canvas.Pen.Width, 3);
        }
    }
}

TEST(DrawDottedVLine, WidePen)
{
    // Pen 4: columns 8 to 11, dashes 4 long.
    TRecordingCanvas plain;
    plain.Pen.Width = 4;
    DrawDottedVLine(plain, 0, 7, 10, 0);
    EXPECT_EQ(Fills(plain), (std::vector<Seg>{{8, 0, 12, 4}, {8, 4, 12, 8}}));
    EXPECT_TRUE(plain.Find("LineTo").empty());
    EXPECT_EQ(plain.PenPos().x, 11);
    EXPECT_EQ(plain.PenPos().y, 8);
    // A pen that is not solid takes the other path: four one-unit columns, each drawn to its end
    // before the next begins.
    TRecordingCanvas dotted;
    dotted.Pen.Width = 4;
    dotted.Pen.Style = psDot;
    DrawDottedVLine(dotted, 0, 7, 10, 0);
    EXPECT_EQ(Lines(dotted), (std::vector<Seg>{{8, 0, 8, 4},
                                               {8, 4, 8, 8},
                                               {9, 0, 9, 4},
                                               {9, 4, 9, 8},
                                               {10, 0, 10, 4},
                                               {10, 4, 10, 8},
                                               {11, 0, 11, 4},
                                               {11, 4, 11, 8}}));
    EXPECT_TRUE(dotted.Find("FillRect").empty());
    for (TRecordingCanvas* c : {&plain, &dotted}) EXPECT_EQ(c->Pen.Width, 4);
}

TEST(DrawDottedVLine, Dashes)
{
    // Here positions and gap are integers, so nothing is truncated. Pen 1 with gap -1 gives a step
    // of exactly 0, which would repeat the first dash without end; held at 1, the step gives the
    // starts 0, 1 and 2.
    const struct {
        const char* name;
        int width, y1, y2, x, gap;
        std::vector<Seg> lines;
    } cases[] = {
        {"pen 1, gap 2", 1, 0, 10, 4, 2, {{4, 0, 4, 1}, {4, 3, 4, 4}, {4, 6, 4, 7}, {4, 9, 4, 10}}},
        {"gap 0", 1, 2, 4, 1, 0, {{1, 2, 1, 3}, {1, 3, 1, 4}, {1, 4, 1, 5}}},
        {"pen 0 draws as pen 1", 0, 0, 3, 1, 2, {{1, 0, 1, 1}, {1, 3, 1, 4}}},
        {"a gap that would stall advances one unit", 1, 0, 2, 1, -1, {{1, 0, 1, 1}, {1, 1, 1, 2}, {1, 2, 1, 3}}},
        {"upward draws nothing", 1, 10, 0, 4, 2, {}},
    };
    for (const auto& c : cases) {
        TRecordingCanvas canvas;
        canvas.Pen.Width = c.width;
        DrawDottedVLine(canvas, c.y1, c.y2, c.x, c.gap);
        EXPECT_EQ(Lines(canvas), c.lines) << c.name;
        for (const TCanvasCall* call : canvas.Find("LineTo")) EXPECT_EQ(call->Pen.Width, 1) << c.name;
        EXPECT_EQ(canvas.Pen.Width, c.width) << c.name;
    }
}

// Lines far apart and at the ends of the integer range end too.
TEST(DottedAndWavyLines, EndAtTheEdgesOfTheRange)
{
    TRecordingCanvas canvas;
    canvas.Pen.Width = 0;
    // Eight starts, 2147483640 to 2147483647, fit an int, and the drawing has to stop at the last
    // of them although x2 is far larger. The gap of -10 makes the step 1.
    DrawDottedHLine(canvas, 2147483640.0, 1e300, 0, -10);
    EXPECT_EQ(canvas.Find("LineTo").size(), 8u);
    canvas.Clear();
    // Here y2 is the largest int itself, so a loop that waited for an int position to exceed y2
    // would never end.
    DrawDottedVLine(canvas, 2147483640, 2147483647, 0, -3);
    EXPECT_EQ(canvas.Find("LineTo").size(), 8u);
    canvas.Clear();
    DrawWavyLine(canvas, 2147483600, 0, 2147483647, 0);
    EXPECT_FALSE(canvas.Find("LineTo").empty());
}

TEST(DrawFocusFrame, SameFrameForEitherCornerOrder)
{
    // The corners are put in order for the call: the smaller x and y, 3.7 and 4.2, become left 3
    // and top 4, and 10.9 and 20.5 become right 10 and bottom 20.
    const std::array<TPosition2D, 2> corners[] = {
        {TPosition2D(3.7, 4.2), TPosition2D(10.9, 20.5)},
        {TPosition2D(10.9, 20.5), TPosition2D(3.7, 4.2)},
        {TPosition2D(3.7, 20.5), TPosition2D(10.9, 4.2)},
    };
    for (const auto& c : corners) {
        TRecordingCanvas canvas;
        canvas.Brush.Color = clRed;
        DrawFocusFrame(canvas, c[0], c[1]);
        ASSERT_EQ(canvas.Calls.size(), 1u);
        EXPECT_EQ(canvas.Calls[0].Op, "DrawFocusRect");
        EXPECT_EQ(canvas.Calls[0].Args, (std::vector<int>{3, 4, 10, 20}));
        // The brush is left white, not put back to red, so a caller that needs its own colour has
        // to set it again.
        EXPECT_EQ(canvas.Brush.Color, clWhite);
    }
}

TEST(DrawTriangle, PolygonOfTruncatedCorners)
{
    TRecordingCanvas canvas;
    DrawTriangle(canvas, 1.9, -2.7, 10.2, 3.5, -0.5, 8.99);
    ASSERT_EQ(canvas.Calls.size(), 1u);
    EXPECT_EQ(canvas.Calls[0].Op, "Polygon");
    // Truncation goes toward zero, so -2.7 gives -2 and -0.5 gives 0, where rounding down would
    // give -3 and -1.
    EXPECT_EQ(canvas.Calls[0].Args, (std::vector<int>{1, -2, 10, 3, 0, 8}));
}

TEST(DrawPolygon, PointsInOrderOnTheContextsCanvas)
{
    TRecordingCanvas canvas;
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    mode.ScaleX = 3; // device points: the scales are not applied again
    DrawPolygon({{0.5, 0.5}, {20.7, 0}, {20, 10.2}, {0, 10}}, mode);
    ASSERT_EQ(canvas.Calls.size(), 1u);
    EXPECT_EQ(canvas.Calls[0].Args, (std::vector<int>{0, 0, 20, 0, 20, 10, 0, 10}));

    canvas.Clear();
    DrawPolygon({}, mode);
    EXPECT_TRUE(canvas.Calls.empty());
    mode.Canvas = nullptr;
    DrawPolygon({{1, 1}, {2, 2}, {3, 1}}, mode); // no canvas: nothing, no crash
}

TEST(DrawSelectionFrame, ConvertedToDeviceUnitsInEitherOrder)
{
    // Each coordinate is scaled by zoom / 100 and then moved by the origin: at 200 with origin (5,
    // 7), x 3 gives 3 * 2 + 5 = 11 and y 20 gives 20 * 2 + 7 = 47.
    const struct {
        double zoom, originX, originY;
        std::vector<int> frame;
    } cases[] = {
        {100, 0, 0, {3, 4, 10, 20}},
        {200, 5, 7, {11, 15, 25, 47}},
    };
    for (const auto& c : cases) {
        for (bool swapped : {false, true}) {
            TRecordingCanvas canvas;
            TPertDrawMode mode;
            mode.Setup(&canvas, kOutputDragFeedback, c.zoom, c.originX, c.originY);
            // Neither point is the top left corner: a has the smaller x but the larger y, so left
            // and top must be chosen separately in both orders.
            TPosition2D a(3, 20), b(10, 4);
            if (swapped) std::swap(a, b);
            DrawSelectionFrame(a, b, mode);
            const auto frames = canvas.Find("DrawFocusRect");
            ASSERT_EQ(frames.size(), 1u);
            EXPECT_EQ(frames[0]->Args, c.frame) << c.zoom << " " << swapped;
        }
    }
}
