/*
 * Checks how a single chart cell wraps its text, places its prefix, answers point tests and draws
 * itself, without a real screen. FilledCell gives a cell its font and border and then fills it
 * through a layout that measures on a recording canvas. The drawing tests clear that canvas, draw
 * through a TPertDrawMode pointing at it, and read back the recorded calls. Expected coordinates
 * follow from the cell's corner at (10, 20) and the canvas's fixed character sizes, so changing
 * either means recomputing them.
 */
#include "core/record_io.h"
#include "gantt/gantt_cell.h"
#include "platform/recording_canvas.h"

#include <gtest/gtest.h>

// The recording canvas measures a character below U+0080 as half the font's
// pixel height (11 for the default font: 5 units) and any other as 11.
namespace {

// Font and border go in before Set, because Set wraps at once and the wrap width depends on both.
// The two colours given to SetFont are the screen text colour and the print text colour, in that
// order. Without namePrefix the prefix stays hidden and takes no width from the text.
TGanttCell FilledCell(const std::string& text, double width, double height, int alignment, TGanttTextLayout& layout,
                      bool namePrefix = false)
{
    TGanttCell cell;
    cell.SetFont(TZkFont(), 0x112233, 0x445566);
    cell.BackColor = 0x00FFEE;
    cell.SetBorder(0x0000FF, 1.0, psSolid);
    TCellPrefix prefix;
    if (namePrefix) {
        prefix.SetText("  ");
        prefix.Shown = true;
    }
    cell.Set(prefix, text, TPosition2D(10, 20), width, height, alignment, &layout);
    return cell;
}

} // namespace

// An unfilled cell is inert: alignment -1 suppresses its text and right border, and width 0
// suppresses its borders.
TEST(GanttCell, ConstructionDefaults)
{
    TGanttCell cell;
    EXPECT_EQ(cell.Width, 0.0);
    EXPECT_EQ(cell.Height, 0.0);
    EXPECT_EQ(cell.Alignment, -1);
    EXPECT_EQ(cell.LineWidth, 1.0);
    EXPECT_EQ(cell.LineColor, 0x00FF00u);
    EXPECT_EQ(cell.LineStyle, 0);
    EXPECT_TRUE(cell.Lines.empty());
}

TEST(GanttCell, WrapsGreedilyIntoItsTextArea)
{
    // Wrap width = width - 2 x line width - 2 - prefix width (blanks plus a 9-unit button).
    const struct {
        // The empty text still yields one empty line, unlike a cell never filled, whose Lines is
        // empty. At width 3 the wrap width is 3 - 4 = -1, so the text is left unbroken.
        const char* text;
        double width;
        bool prefix;
        std::vector<std::string> lines;
    } cases[] = {
        {"abcdefghij", 40, false, {"abcdefg", "hij"}}, // 36 units: 7 characters a line
        {"abc", 100, false, {"abc"}},
        {"abcdef", 3, false, {"abcdef"}},             // no positive width: one run
        {"abcdefghij", 60, true, {"abcdefg", "hij"}}, // 60 - 4 - 10 - 9 = 37
        {"", 40, false, {""}},
    };
    for (const auto& c : cases) {
        TRecordingCanvas canvas;
        TGanttTextLayout layout(&canvas);
        const TGanttCell cell = FilledCell(c.text, c.width, 25, 0, layout, c.prefix);
        EXPECT_EQ(cell.Lines, c.lines) << c.text << " " << c.width;
        // The text comes back whole, without the line breaks and without the two blanks of the
        // prefix.
        EXPECT_EQ(cell.GetText(), c.text);
        EXPECT_EQ(cell.Height, 25.0) << "wrapping never changes the height";
    }
}

TEST(GanttCell, LayoutThroughTheMemoEqualsAFreshLayout)
{
    TRecordingCanvas canvas;
    TGanttTextLayout shared(&canvas);
    // Texts recur after others have been laid out, and each is tried at three widths, so an answer
    // kept for the wrong text or width shows up: "abcdefghij" fits 3 characters a line at width 20
    // (16 units) but 7 at width 40. The mixed text combines 11-unit and 5-unit characters.
    const std::string texts[] = {"abcdefghij", "abc", "abcdefghij", ConvertToStdString(u"混凝土浇筑工程abc"), "abc"};
    for (const std::string& text : texts) {
        for (double width : {20.0, 40.0, 61.0}) {
            TRecordingCanvas fresh;
            TGanttTextLayout own(&fresh);
            EXPECT_EQ(FilledCell(text, width, 25, 0, shared).Lines, FilledCell(text, width, 25, 0, own).Lines);
        }
    }
}

TEST(GanttCell, PrefixIsPlacedInsideTheBorders)
{
    TRecordingCanvas canvas;
    TGanttTextLayout layout(&canvas);
    TGanttCell cell = FilledCell("x", 50, 25, 0, layout, true);
    EXPECT_DOUBLE_EQ(cell.Prefix.Position.x, 12.0);
    EXPECT_DOUBLE_EQ(cell.Prefix.Position.y, 22.0);
    EXPECT_DOUBLE_EQ(cell.Prefix.Height, 22.0);
    // Moving the cell must carry the prefix along at its offset of 2: 100 + 2 = 102.
    cell.SetY(100);
    EXPECT_DOUBLE_EQ(cell.Position.y, 100.0);
    EXPECT_DOUBLE_EQ(cell.Prefix.Position.y, 102.0);
    EXPECT_EQ(cell.Prefix.Font.GetFont(), cell.Font.GetFont());
}

// All four edges count as inside: x from 10 to 10 + 30 and y from 20 to 20 + 25. A point on an
// edge shared by two adjoining cells is therefore in both.
TEST(GanttCell, ContainsPointWithItsEdges)
{
    TGanttCell cell;
    cell.Position = TPosition2D(10, 20);
    cell.Width = 30;
    cell.Height = 25;
    const struct {
        double x, y;
        bool inside;
    } cases[] = {{10, 20, true},     {40, 45, true},     {25, 30, true},    {9.99, 30, false},
                 {40.01, 30, false}, {25, 45.01, false}, {25, 19.99, false}};
    for (const auto& c : cases) EXPECT_EQ(cell.ContainsPoint({c.x, c.y}), c.inside) << c.x << "," << c.y;
}

TEST(GanttCell, DrawsBackgroundAndTextInTheColoursOfTheOutput)
{
    // Only the screen output uses the cell's own background; both print kinds take white and the
    // second font colour.
    const struct {
        int kind;
        TColor back;
        TColor text;
    } cases[] = {{kOutputScreen, 0x00FFEE, 0x112233},
                 {kOutputPrinter, clWhite, 0x445566},
                 {kOutputScreenPrintColors, clWhite, 0x445566}};
    for (const auto& c : cases) {
        TRecordingCanvas canvas;
        TGanttTextLayout layout(&canvas);
        const TGanttCell cell = FilledCell("abc", 50, 25, 1, layout);
        // Drops whatever filling the cell recorded, so the counts below cover DrawText alone.
        canvas.Clear();
        TPertDrawMode mode;
        mode.Canvas = &canvas;
        mode.OutputKind = c.kind;
        cell.DrawText(mode);
        const auto rects = canvas.Find("Rectangle");
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0]->Brush.Color, c.back) << c.kind;
        // Left and top lie one unit inside the corner (10, 20); right and bottom are the cell's
        // own edges, 10 + 50 and 20 + 25.
        EXPECT_EQ(rects[0]->Args, (std::vector<int>{11, 21, 60, 45}));
        const auto texts = canvas.Find("DrawText");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->Text, u"abc");
        EXPECT_EQ(texts[0]->Font.Color, c.text) << c.kind;
        EXPECT_TRUE(texts[0]->Flags & DT_CENTER);
        // One 11-unit line in the 23 units from 21 to 44 leaves 12 over, half of it above: 21 + 6
        // = 27.
        EXPECT_EQ(texts[0]->Args[1], 27) << "fitting lines are centred in the text area 21..44";
    }
}

TEST(GanttCell, TallTextStartsAtTheTop)
{
    TRecordingCanvas canvas;
    TGanttTextLayout layout(&canvas);
    // Twenty characters at 7 a line give lines of 7, 7 and 6. Together they are 33 units tall in a
    // cell of 20, so centring them would start the text above the cell.
    const TGanttCell cell = FilledCell("abcdefghijklmnopqrst", 40, 20, 0, layout);
    ASSERT_EQ(cell.Lines.size(), 3u);
    canvas.Clear();
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    cell.DrawText(mode);
    const auto texts = canvas.Find("DrawText");
    // Only the first line's place is checked; how many of the three lines are drawn is left open.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0]->Args[1], 21) << "the first line at the text area's top";
}

TEST(GanttCell, BordersByWidthAlignmentAndStyle)
{
    const struct {
        double width;
        int alignment;
        int style;
        int rightLines;
        int topLines;
        // A solid top border takes the line width times the vertical scale, 1.0 x 2; the
        // horizontal scale would give 3.
        int topPenWidth;
    } cases[] = {
        {30, 0, psSolid, 1, 1, 2},
        {0, 0, psSolid, 0, 0, 0},   // a hidden column's cell
        {30, -1, psSolid, 0, 1, 2}, // only the top border
        {30, 0, psClear, 1, 1, 1},  // any other style: one pixel
    };
    for (const auto& c : cases) {
        TGanttCell cell;
        cell.Position = TPosition2D(10, 20);
        cell.Width = c.width;
        cell.Height = 25;
        cell.Alignment = c.alignment;
        cell.SetBorder(0x0000FF, 1.0, c.style);
        TRecordingCanvas canvas;
        TPertDrawMode mode;
        mode.Canvas = &canvas;
        // The scales differ so that mixed-up axes fail: the right edge is (10 + 30) x 3 = 120,
        // where the vertical scale would give 80.
        mode.ScaleX = 3.0;
        mode.ScaleY = 2.0;
        cell.DrawRightBorder(mode);
        const auto right = canvas.Find("LineTo");
        ASSERT_EQ(static_cast<int>(right.size()), c.rightLines) << c.width << " " << c.alignment;
        if (!right.empty()) {
            EXPECT_EQ(right[0]->Pen.Style, psSolid) << "the right border is always solid";
            EXPECT_EQ(right[0]->Args[2], 120); // x + width at scale 3
            EXPECT_EQ(right[0]->Args[3], 90);  // bottom at scale 2
        }
        // Without this the right border's line would be counted among the top border's.
        canvas.Clear();
        cell.DrawTopBorder(mode);
        const auto top = canvas.Find("LineTo");
        ASSERT_EQ(static_cast<int>(top.size()), c.topLines);
        if (!top.empty()) {
            EXPECT_EQ(top[0]->Pen.Width, c.topPenWidth);
        }
    }
}

// The cell has text and a width, so alignment alone stops the drawing, and the background is
// skipped along with the text.
TEST(GanttCell, AlignmentMinusOneDrawsNoText)
{
    TRecordingCanvas canvas;
    TGanttTextLayout layout(&canvas);
    const TGanttCell cell = FilledCell("abc", 50, 25, -1, layout);
    canvas.Clear();
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    cell.DrawText(mode);
    EXPECT_TRUE(canvas.Calls.empty());
}

TEST(GanttCell, DragFeedbackLeavesThePen)
{
    TGanttCell cell;
    cell.SetBorder(0x0000FF, 4.0, psSolid);
    TRecordingCanvas canvas;
    // Values SetupPen would not choose for this cell, so an overwritten pen is noticed. Drag
    // feedback relies on the caller's XOR mode, where drawing the same shape twice restores the
    // picture.
    canvas.Pen.Mode = pmXor;
    canvas.Pen.Width = 3;
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    mode.OutputKind = kOutputDragFeedback;
    cell.SetupPen(mode);
    EXPECT_EQ(canvas.Pen.Mode, pmXor);
    EXPECT_EQ(canvas.Pen.Width, 3);
    mode.OutputKind = kOutputScreen;
    cell.SetupPen(mode);
    EXPECT_EQ(canvas.Pen.Mode, pmCopy);
    EXPECT_EQ(canvas.Pen.Width, 4);
    EXPECT_EQ(canvas.Pen.Color, 0x0000FFu);
}

// A cell filled again keeps its lines only when the text, the font and the
// width are those it was wrapped for; every other change wraps afresh.
TEST(GanttCell, FilledAgainWrapsAsAFreshCell)
{
    // "same length" differs only in its last character, which a comparison of lengths would miss.
    // Width 30 leaves 26 units, 5 characters a line instead of 7, and the larger font widens every
    // character.
    const struct {
        const char* change;
        std::string text;
        double width;
        int fontSize;
    } cases[] = {
        {"nothing", "abcdefghij", 40, 8},
        {"text", "abcdefghijklmnopq", 40, 8},
        {"same length", "abcdefghik", 40, 8},
        {"shorter", "abc", 40, 8},
        {"width", "abcdefghij", 30, 8},
        {"font", "abcdefghij", 40, 12},
        {"empty", "", 40, 8},
    };
    for (const auto& c : cases) {
        TRecordingCanvas canvas;
        TGanttTextLayout layout(&canvas);
        // Starts out holding the lines "abcdefg" and "hij", which would survive a refill that
        // wrongly kept them.
        TGanttCell cell = FilledCell("abcdefghij", 40, 25, 0, layout);
        TZkFont font;
        font.GetFont().SetSize(c.fontSize);
        cell.SetFont(font, 0x112233, 0x445566);
        cell.Set(TCellPrefix(), c.text, TPosition2D(10, 20), c.width, 25, 0, &layout);

        // The reference cell has its own canvas and layout, so nothing remembered from the first
        // filling can reach it.
        TRecordingCanvas freshCanvas;
        TGanttTextLayout fresh(&freshCanvas);
        TGanttCell expected;
        expected.SetFont(font, 0x112233, 0x445566);
        expected.SetBorder(0x0000FF, 1.0, psSolid);
        expected.Set(TCellPrefix(), c.text, TPosition2D(10, 20), c.width, 25, 0, &fresh);
        EXPECT_EQ(cell.Lines, expected.Lines) << c.change;
    }
}
