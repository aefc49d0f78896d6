/*
 * Checks how text is broken into lines and where those lines are drawn. Most tests use a recording
 * canvas with fixed character widths, so the expected rectangles can be worked out by hand; the
 * drawing functions run on it and the recorded DrawText calls are then compared by rectangle, text
 * and flags. One test uses a real screen canvas instead and compares sizes only loosely. The brush
 * style is checked as well, since the drawing functions differ in what they leave behind.
 */
#include "core/draw_mode.h"
#include "core/record_io.h"
#include "core/text_layout.h"
#include "platform/recording_canvas.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

// The recording canvas measures a character below 0x80 as half the font height
// wide and any other as the full height: with height 20, "a" is 10 and "工" is 20.
struct Canvas20 : TRecordingCanvas {
    Canvas20() { Font.SetHeight(-20); }
};

// The functions under test take GBK bytes, so a character such as 工 must arrive as two bytes for
// the two-byte cases to mean anything.
std::string Gbk(const char16_t* s) { return ConvertToStdString(s); }

} // namespace

TEST(WrapTextToLines, Cases)
{
    const std::string work = Gbk(u"工");
    const struct {
        const char* name;
        std::string text;
        // Text no wider than this stays whole, but once it must be broken greedily, a line has to
        // stay narrower: "ab" is 20 wide, so it is split at width 20 and kept at 21. A character
        // too wide by itself still gets a line of its own.
        double width;
        // Equal counts puts the same number of characters on each line but the last, and may
        // overrun the width: at 13, "abcde" still gives "ab", which is 20 wide.
        int mode;
        std::vector<std::string> lines;
        // The returned height is 20 for each line; empty text counts as one empty line.
        double height;
    } cases[] = {
        {"empty text", "", 5, kWrapGreedy, {""}, 20},
        {"exactly as wide", "abc", 30, kWrapGreedy, {"abc"}, 20},
        {"greedy, a line never reaches the width", "abc", 20, kWrapGreedy, {"a", "b", "c"}, 60},
        {"greedy", "abc", 21, kWrapGreedy, {"ab", "c"}, 40},
        {"two-byte character kept whole", "a" + work + "b", 35, kWrapGreedy, {"a" + work, "b"}, 40},
        {"wide character alone, first", work + "ab", 15, kWrapGreedy, {work, "a", "b"}, 60},
        {"wide character alone, between", "a" + work + "b", 15, kWrapGreedy, {"a", work, "b"}, 60},
        {"equal counts 2,2,1", "abcde", 13, kWrapEqualCounts, {"ab", "cd", "e"}, 60},
        {"equal counts 4,3", "abcdefg", 40, kWrapEqualCounts, {"abcd", "efg"}, 40},
        {"equal counts, two-byte characters", work + work + work, 30, kWrapEqualCounts, {work + work, work}, 40},
        {"lone lead byte at the end", "abc\x81", 25, kWrapEqualCounts, {"ab", "c\x81"}, 40},
    };
    for (const auto& c : cases) {
        Canvas20 canvas;
        // The old entry must be gone afterwards, as the lines are replaced and not appended.
        std::vector<std::string> lines{"old"};
        EXPECT_EQ(WrapTextToLines(&canvas, c.text, c.width, c.mode, lines), c.height) << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

// Without a canvas or a positive width nothing can be measured or broken; the answer is 0 and the
// caller's lines stay.
TEST(WrapTextToLines, NoCanvasOrNoWidthLeavesTheLines)
{
    Canvas20 canvas;
    std::vector<std::string> lines{"kept", "too"};
    EXPECT_EQ(WrapTextToLines(nullptr, "abc", 10, kWrapGreedy, lines), 0);
    EXPECT_EQ(WrapTextToLines(&canvas, "abc", 0, kWrapGreedy, lines), 0);
    EXPECT_EQ(WrapTextToLines(&canvas, "abc", -3, kWrapEqualCounts, lines), 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"kept", "too"}));
}

TEST(DrawTextLines, EmptyListTouchesNothing)
{
    Canvas20 canvas;
    // Drawing lines leaves the brush clear, so a solid brush reveals whether the empty list
    // returned before that.
    canvas.Brush.Style = bsSolid;
    DrawTextLines(canvas, {}, TRect(0, 0, 100, 100), 1.0, 0, kLinesFromTop, true, true);
    EXPECT_TRUE(canvas.Calls.empty());
    EXPECT_EQ(canvas.Brush.Style, bsSolid);
}

TEST(DrawTextLines, PlacesLinesByMode)
{
    const struct {
        const char* name;
        int alignment, mode;
        bool singleLine, clip;
        // Added to the line height of 20 for each step. The centred block starts at (100 - 60) / 2
        // = 20, without the spacing, yet its lines are still spaced: tops 20, 42 and 64 show that
        // the half of 2.5 is dropped at each step, not summed to reach 65.
        double spacing;
        unsigned flags;
        // Left, top, right, bottom. Only one edge moves from line to line: the bottom when
        // stacking from the bottom, otherwise the top.
        std::vector<std::vector<int>> rects; // in drawing order
        std::vector<UnicodeString> texts;
    } cases[] = {
        {"from the bottom, last line first",
         0,
         kLinesFromBottom,
         true,
         true,
         2.0,
         DT_LEFT | DT_SINGLELINE | DT_BOTTOM | DT_WORDBREAK,
         {{0, 0, 100, 100}, {0, 0, 100, 78}, {0, 0, 100, 56}},
         {u"c", u"b", u"a"}},
        {"centred block ignores the spacing",
         1,
         kLinesCentred,
         true,
         false,
         2.5,
         DT_CENTER | DT_SINGLELINE | DT_NOCLIP | DT_WORDBREAK,
         {{0, 20, 100, 100}, {0, 42, 100, 100}, {0, 64, 100, 100}},
         {u"a", u"b", u"c"}},
        {"from the top, right aligned",
         2,
         kLinesFromTop,
         true,
         true,
         1.0,
         DT_RIGHT | DT_SINGLELINE | DT_WORDBREAK,
         {{0, 0, 100, 100}, {0, 21, 100, 100}, {0, 42, 100, 100}},
         {u"a", u"b", u"c"}},
        {"unknown codes behave as left and from the top",
         9,
         7,
         false,
         true,
         0.0,
         DT_LEFT | DT_WORDBREAK,
         {{0, 0, 100, 100}, {0, 20, 100, 100}, {0, 40, 100, 100}},
         {u"a", u"b", u"c"}},
    };
    for (const auto& c : cases) {
        Canvas20 canvas;
        DrawTextLines(canvas, {"a", "b", "c"}, TRect(0, 0, 100, 100), c.spacing, c.alignment, c.mode, c.singleLine,
                      c.clip);
        EXPECT_EQ(canvas.Brush.Style, bsClear) << c.name;
        auto calls = canvas.Find("DrawText");
        // Stops here on a wrong count, because the loop below indexes the expected rectangles and
        // texts by call.
        ASSERT_EQ(calls.size(), 3u) << c.name;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i]->Args, c.rects[i]) << c.name << " line " << i;
            EXPECT_EQ(calls[i]->Text, c.texts[i]) << c.name << " line " << i;
            EXPECT_EQ(calls[i]->Flags, c.flags) << c.name << " line " << i;
        }
    }
}

// The step to the next line follows the height really drawn, not a fixed line height, so a line
// that wraps does not get overdrawn.
TEST(DrawTextLines, WordBrokenLinePushesTheNextOneDown)
{
    Canvas20 canvas;
    // "aaa bbb" breaks into two rows in a rectangle 35 wide: the next line starts 40 + 3 lower.
    DrawTextLines(canvas, {"aaa bbb", "c"}, TRect(0, 0, 35, 200), 3.0, 0, kLinesFromTop, false, true);
    auto calls = canvas.Find("DrawText");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1]->Args, (std::vector<int>{0, 43, 35, 200}));
}

TEST(ScreenCanvas, MeasuresText)
{
    // Qt needs its application object before fonts can be measured, so this comes before the
    // canvas is made.
    testsupport::EnsureQtApp();
    auto canvas = CreateScreenCanvas();
    ASSERT_NE(canvas, nullptr);
    canvas->Font.SetSize(10);
    // Real font sizes differ between machines, so only relations are checked and no exact widths.
    EXPECT_GT(canvas->TextWidth(u"工作名称"), canvas->TextWidth(u"工"));
    EXPECT_GT(canvas->TextHeight(u"工"), 0);
    std::vector<std::string> lines;
    EXPECT_GT(WrapTextToLines(canvas.get(), Gbk(u"工作名称工作名称"), 30, kWrapGreedy, lines), 0);
    EXPECT_GT(lines.size(), 1u);
}

TEST(DrawTextInRect, KindsAndRectangle)
{
    const struct {
        // These codes are not those of DrawTextLines, where 0 is left and 1 is centred.
        int kind;
        unsigned align;
    } cases[] = {{0, DT_CENTER}, {1, DT_LEFT}, {2, DT_RIGHT}};
    for (const auto& c : cases) {
        Canvas20 canvas;
        canvas.Brush.Style = bsSolid;
        DrawTextInRect(canvas, TPosition2D(10.7, 20.2), 30.6, 10.9, "ab", c.kind);
        auto calls = canvas.Find("DrawText");
        ASSERT_EQ(calls.size(), 1u);
        // The far edges are added up before the fraction is dropped: 10.7 + 30.6 = 41.3 gives 41
        // and 20.2 + 10.9 = 31.1 gives 31. Dropping it first would give 40 and 30.
        EXPECT_EQ(calls[0]->Args, (std::vector<int>{10, 20, 41, 31})) << c.kind;
        EXPECT_EQ(calls[0]->Flags, c.align | DT_SINGLELINE | DT_BOTTOM) << c.kind;
        EXPECT_EQ(canvas.Brush.Style, bsSolid);
    }
}

// The line count is estimated from text width over rectangle width, and the top is set so that
// this many lines of 20 sit centred. For 40 over 20 the estimate is 2 + 1 = 3 lines, so the top is
// (100 - 60) / 2 = 20; one line gives 40. The bottom edge stays in place.
TEST(DrawWrappedTextInRect, EstimatesTheHeight)
{
    const struct {
        const char* name;
        TRect rect;
        int alignment;
        // Turns clipping off and centres vertically, even for an alignment code that would
        // otherwise clip.
        bool singleLine;
        std::vector<int> drawn;
        unsigned flags;
    } cases[] = {
        // "abcd" is 40 wide and 20 high.
        {"fits one line", TRect(0, 0, 50, 100), 1, false, {0, 40, 50, 100}, DT_CENTER | DT_NOCLIP | DT_WORDBREAK},
        {"exactly twice as wide counts three lines",
         TRect(0, 0, 20, 100),
         0,
         false,
         {0, 20, 20, 100},
         DT_LEFT | DT_NOCLIP | DT_WORDBREAK},
        {"zero width counts one line",
         TRect(5, 0, 5, 100),
         2,
         false,
         {5, 40, 5, 100},
         DT_RIGHT | DT_NOCLIP | DT_WORDBREAK},
        {"other alignment is left and clipped",
         TRect(0, 0, 50, 100),
         7,
         false,
         {0, 40, 50, 100},
         DT_LEFT | DT_WORDBREAK},
        {"single line",
         TRect(0, 0, 50, 100),
         7,
         true,
         {0, 40, 50, 100},
         DT_LEFT | DT_NOCLIP | DT_SINGLELINE | DT_VCENTER | DT_WORDBREAK},
    };
    for (const auto& c : cases) {
        Canvas20 canvas;
        TPertDrawMode dm;
        dm.Canvas = &canvas;
        DrawWrappedTextInRect(dm, c.rect, "abcd", c.alignment, c.singleLine);
        auto calls = canvas.Find("DrawText");
        ASSERT_EQ(calls.size(), 1u) << c.name;
        EXPECT_EQ(calls[0]->Args, c.drawn) << c.name;
        EXPECT_EQ(calls[0]->Flags, c.flags) << c.name;
    }
}
