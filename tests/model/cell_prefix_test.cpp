/*
 * Checks how a cell prefix, a text followed by a round button, is measured, hit-tested and drawn.
 * Prefix builds the same shown prefix for the tests and Context ties a recording canvas to a draw
 * mode; a test then reads either an answer or the list of recorded calls. The text is measured in
 * the font the canvas has at that moment, so a test that expects a text width first puts the
 * prefix's font there or lets a hit test do so. The output kind decides whether the button counts
 * at all.
 */
#include "core/record_io.h"
#include "model/cell_prefix.h"
#include "platform/recording_canvas.h"

#include <gtest/gtest.h>

namespace {

// A shown prefix at (100, 50), 20 high, whose text "aa" is 20 wide on the
// recording canvas (a 15-point font is 20 pixels high, "a" half of that).
TCellPrefix Prefix(int kind)
{
    TCellPrefix p;
    p.Shown = true;
    p.SetText("aa");
    p.Font.SetFont("x", 15, 0);
    p.Height = 20.0;
    p.SetPosition({100, 50});
    p.Kind = kind;
    p.Color = RGBColor(255, 0, 0);
    return p;
}

// The draw mode points at the canvas member of the same object, so a copied Context would still
// draw on the canvas of the one it came from.
struct Context {
    TRecordingCanvas canvas;
    TPertDrawMode dm;
    explicit Context(int outputKind = kOutputScreen, double scale = 1.0)
    {
        dm.Canvas = &canvas;
        dm.OutputKind = outputKind;
        dm.ScaleX = dm.ScaleY = scale;
    }
};

// The drawn shapes, each as its name and arguments.
std::vector<std::pair<std::string, std::vector<int>>> Shapes(const TRecordingCanvas& canvas)
{
    std::vector<std::pair<std::string, std::vector<int>>> out;
    for (const TCanvasCall& c : canvas.Calls) out.emplace_back(c.Op, c.Args);
    return out;
}

} // namespace

TEST(CellPrefix, NewPrefixIsHiddenAndEmpty)
{
    TCellPrefix p;
    EXPECT_EQ(p.Text, "");
    EXPECT_EQ(p.Height, 0.0);
    EXPECT_EQ(p.ButtonSize, 9.0);
    EXPECT_EQ(p.Kind, -1);
    EXPECT_FALSE(p.Shown);
    Context ctx;
    EXPECT_EQ(p.GetWidth(ctx.dm), 0.0);
    p.Draw(ctx.dm);
    EXPECT_TRUE(ctx.canvas.Calls.empty());

    // A hidden prefix has no width, so its right edge is its scaled left one: 40 x 2 = 80.
    p.SetPosition({40, 7});
    ctx.dm.ScaleX = 2.0;
    EXPECT_EQ(p.GetRightX(ctx.dm), 80.0);

    TPertDrawMode noCanvas;
    TCellPrefix shown = Prefix(0);
    EXPECT_EQ(shown.GetWidth(noCanvas), 0.0);
    EXPECT_FALSE(shown.HitTestButton(noCanvas, {124.5, 60}));
    shown.Draw(noCanvas); // nothing to draw on, and no crash
}

TEST(CellPrefix, WidthAndHitTest)
{
    // The button is 9 wide and lies right of the text, from x 120 to 129. It is centred in the box
    // from 50 to 70 and so covers y 55.5 to 64.5. Points on an edge do not hit. Kind -1 never
    // hits, although its circle still takes up width.
    const struct {
        const char* name;
        int kind;
        TPosition2D point;
        bool hit;
    } cases[] = {
        {"inside", 0, {124.5, 60}, true},
        {"left edge", 0, {120, 60}, false},
        {"right edge", 1, {129, 60}, false},
        {"top edge", 1, {124.5, 55.5}, false},
        {"just inside the bottom", 1, {124.5, 64.4}, true},
        {"in the text", 0, {110, 60}, false},
        {"no children", -1, {124.5, 60}, false},
    };
    for (const auto& c : cases) {
        Context ctx;
        const TCellPrefix p = Prefix(c.kind);
        EXPECT_EQ(p.HitTestButton(ctx.dm, c.point), c.hit) << c.name;
        // The width is measured in the canvas's font (kind -1 answers before setting it).
        ctx.canvas.Font.Assign(p.Font.GetFont());
        EXPECT_EQ(p.GetWidth(ctx.dm), 29.0) << c.name;
        EXPECT_EQ(p.GetRightX(ctx.dm), 129.0) << c.name;
    }
}

TEST(CellPrefix, DrawsTextCircleAndSign)
{
    // The text box reaches to 129, over text and button together. The circle's 55.5 and 64.5 are
    // cut to 55 and 64.
    const std::vector<int> text{100, 50, 129, 70}, circle{120, 55, 129, 64};
    const std::vector<int> minus{122, 59, 127, 59}, plus{124, 57, 124, 62};
    const struct {
        const char* name;
        int kind, outputKind;
        std::vector<std::pair<std::string, std::vector<int>>> shapes;
    } cases[] = {
        {"collapsed", 0, kOutputScreen, {{"DrawText", text}, {"Ellipse", circle}, {"LineTo", minus}, {"LineTo", plus}}},
        {"expanded", 1, kOutputScreen, {{"DrawText", text}, {"Ellipse", circle}, {"LineTo", minus}}},
        {"no children", -1, kOutputScreen, {{"DrawText", text}, {"Ellipse", circle}}},
        {"screen in print colours",
         1,
         kOutputScreenPrintColors,
         {{"DrawText", text}, {"Ellipse", circle}, {"LineTo", minus}}},
        {"drag feedback", 1, kOutputDragFeedback, {{"DrawText", text}, {"Ellipse", circle}, {"LineTo", minus}}},
        {"picture", 0, kOutputPicture, {}},
        {"print preview", 0, kOutputPrintPreview, {}},
        {"printer", 0, kOutputPrinter, {}},
    };
    for (const auto& c : cases) {
        Context ctx(c.outputKind);
        // Settings left by earlier drawing: mode and style must be replaced by copy and solid,
        // while the width of 3 stays.
        ctx.canvas.Pen.Mode = pmXor;
        ctx.canvas.Pen.Style = psDot;
        ctx.canvas.Pen.Width = 3;
        Prefix(c.kind).Draw(ctx.dm);
        EXPECT_EQ(Shapes(ctx.canvas), c.shapes) << c.name;
        if (c.shapes.empty()) continue;
        const TCanvasCall& t = ctx.canvas.Calls[0];
        EXPECT_EQ(t.Text, u"aa") << c.name;
        EXPECT_EQ(t.Flags, DT_LEFT | DT_SINGLELINE | DT_WORDBREAK) << c.name;
        const TCanvasCall& e = ctx.canvas.Calls[1];
        EXPECT_EQ(e.Pen.Color, RGBColor(255, 0, 0)) << c.name;
        EXPECT_EQ(e.Pen.Mode, pmCopy) << c.name;
        EXPECT_EQ(e.Pen.Style, psSolid) << c.name;
        EXPECT_EQ(e.Pen.Width, 3) << c.name;
        EXPECT_EQ(e.Brush.Style, bsClear) << c.name;
    }
}

TEST(CellPrefix, PrintOutputsLeaveTheButtonOut)
{
    // Without the button only the text's 20 remain, against 29 on the screen, even when the screen
    // shows print colours.
    for (int kind : {kOutputPicture, kOutputPrintPreview, kOutputPrinter}) {
        Context ctx(kind);
        TCellPrefix p = Prefix(0);
        ctx.canvas.Font.Assign(p.Font.GetFont());
        EXPECT_EQ(p.GetWidth(ctx.dm), 20.0) << kind;
    }
    Context screenPrint(kOutputScreenPrintColors);
    screenPrint.canvas.Font.Assign(Prefix(0).Font.GetFont());
    EXPECT_EQ(Prefix(0).GetWidth(screenPrint.dm), 29.0);
}

TEST(CellPrefix, ScalesWithTheContext)
{
    // At scale 2 the button is 18 wide and the box 40 high; the text keeps its canvas
    // width and height, and is centred in the box.
    Context ctx(kOutputScreen, 2.0);
    const TCellPrefix p = Prefix(0);
    // Points are given unscaled: 114.5 x 2 = 229 is the middle of the button at 220 to 238, while
    // 120 x 2 = 240 lies past it. The hit test also leaves the prefix's font on the canvas, which
    // the width below needs: 20 + 18 = 38.
    EXPECT_TRUE(p.HitTestButton(ctx.dm, {114.5, 60}));
    EXPECT_FALSE(p.HitTestButton(ctx.dm, {120, 60}));
    EXPECT_EQ(p.GetWidth(ctx.dm), 38.0);
    p.Draw(ctx.dm);
    // The box runs from y 100 to 140: the 20-high text starts at 100 + 10 = 110, the 18-high
    // circle at 120 - 9 = 111.
    EXPECT_EQ(Shapes(ctx.canvas),
              (std::vector<std::pair<std::string, std::vector<int>>>{{"DrawText", {200, 110, 238, 140}},
                                                                     {"Ellipse", {220, 111, 238, 129}},
                                                                     {"LineTo", {224, 120, 234, 120}},
                                                                     {"LineTo", {229, 115, 229, 125}}}));
}

TEST(CellPrefix, TextAndCopy)
{
    const struct {
        const char* text;
        const char* prepend;
        const char* result;
    } cases[] = {{"  ", "  ", "    "}, {"", "ab", "ab"}, {"cd", "ab", "abcd"}};
    for (const auto& c : cases) {
        TCellPrefix p;
        p.SetText(c.text);
        p.PrependText(c.prepend);
        EXPECT_EQ(p.Text, c.result);
    }

    TCellPrefix original = Prefix(1);
    TCellPrefix copy = original;
    original.Font.GetFont().Color = 5;
    EXPECT_EQ(copy.Font.GetFont().Color, 0); // a font of its own
    EXPECT_EQ(copy.Text, "aa");
    EXPECT_EQ(copy.Kind, 1);

    TZkFont font;
    font.SetFont("y", 9, 7);
    copy.SetFont(font);
    EXPECT_TRUE(copy.Font.IsEqual(font));
    // The defaults clear the text and the shown flag but leave position and font as they were.
    copy.SetDefaults();
    EXPECT_EQ(copy.Text, "");
    EXPECT_FALSE(copy.Shown);
    EXPECT_EQ(copy.Position.x, 100.0);
    EXPECT_TRUE(copy.Font.IsEqual(font));
}
