// Drawing of the notes table: the column's border, each cell's text in its
// rectangle and colour, the divider lines across the drawing, on the recording
// canvas; hits on cells, the column and dividers after cells were inserted and
// deleted; and the column beside its chart frame as a PNG under test-output/.
#include "calendar/chart_frame.h"
#include "core/record_io.h"
#include "platform/qt/qt_canvas.h"
#include "platform/recording_canvas.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <cmath>
#include <functional>

namespace {

// Four different values, so a recorded colour shows both whether the screen or the print setting
// was used and whether it came from the border or from a cell.
constexpr TColor kBorder = 0x0000C0;
constexpr TColor kBorderPrint = 0x00C000;
constexpr TColor kText = 0x808000;
constexpr TColor kTextPrint = 0x008080;

// The time-scaled view with its chart frame; a work on row 8 gives the column
// its height; the column 80 wide at (50, 100).
struct ColumnPlan : ::testing::Test {
    Tpertgra plan;
    PlanBuilder b{plan};
    TRecordingCanvas canvas;
    TPertDrawMode mode;

    // Fixes the geometry the tests count on: the column runs from x 50 to 50 + 80 = 130 and its
    // first cell starts at y 100. Entry 0 of the frame's colours is the border colour, so both its
    // screen and print values are set here.
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        b.Calendar();
        plan.SetViewKind(1);
        plan.showGrid = true;
        plan.SetOrigin(50.0, 100.0);
        plan.SetGroupColumnWidth(80.0);
        b.Nodes(2);
        b.Work(0, 1, 30.0)->SetRow(8);
        plan.RenumberAndRecalculate();
        plan.Refresh(TPertDrawMode());
        Tpertgrid& frame = *plan.GetGrid();
        frame.ScreenColors[0] = kBorder;
        frame.PrintColors[0] = kBorderPrint;
        frame.FrameLineWidth = 6;
        mode.Canvas = &canvas;
    }
    // Appends a cell whose font colour serves the screen and whose printColor serves print output.
    // The caller gives a height but no place, because the cell is stacked under those before it;
    // passing false for line hides the divider at its bottom.
    void Add(double height, const char* text, bool line = true)
    {
        Tfenzu cell;
        cell.height = height;
        cell.text = text;
        cell.lineShown = line;
        cell.font.GetFont().Color = kText;
        cell.printColor = kTextPrint;
        plan.AddGroupCell(cell);
    }
    // Dividers end where the side legend begins. Both widths are asked for the given mode, so the
    // result is already scaled and must not go through at() again.
    int Right(const TPertDrawMode& m) const
    {
        return static_cast<int>(plan.GetImageWidth(m) - plan.GetSideLegendWidth(m));
    }
};

// Draws the same three cells for several output kinds, scales and frame widths. On the screen the
// border and text take their screen colours; the other kinds in the table take the print colours.
TEST_F(ColumnPlan, BorderTextsAndDividersOfEachCell)
{
    Add(100, "A");
    Add(60, "B");
    Add(40, "C", false);
    struct Case {
        int outputKind;
        double scale;
        int frameWidth;
        TColor border, text;
        // Half the frame's line width, truncated and at least 1: 7 gives 3 and 0 gives 1. The
        // preview case also scales it, 2 / 2 * 4 = 4, while the printer case stays at 10 / 2 = 5
        // despite its scale of 2.
        int penWidth;
    } cases[] = {
        {kOutputScreen, 1.0, 6, kBorder, kText, 3},
        {kOutputScreen, 1.0, 0, kBorder, kText, 1},
        {kOutputScreen, 1.0, 7, kBorder, kText, 3},
        {kOutputScreenPrintColors, 1.0, 6, kBorderPrint, kTextPrint, 3},
        {kOutputPicture, 1.0, 6, kBorderPrint, kTextPrint, 3},
        {kOutputPrintPreview, 4.0, 2, kBorderPrint, kTextPrint, 4},
        {kOutputPrinter, 2.0, 10, kBorderPrint, kTextPrint, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.outputKind << ", scale " << c.scale << ", frame "
                                        << c.frameWidth);
        plan.GetGrid()->FrameLineWidth = c.frameWidth;
        mode.OutputKind = c.outputKind;
        mode.ScaleX = mode.ScaleY = c.scale;
        // The canvas keeps its recorded calls from one draw to the next, so without this the
        // counts below would include those of earlier cases.
        canvas.Clear();
        plan.groups.Draw(plan, mode);
        const double s = c.scale;
        // Scales a plan coordinate and truncates it to a whole pixel, as the drawn coordinates are
        // expected to be.
        auto at = [s](double v) { return static_cast<int>(v * s); };

        const auto lines = canvas.Find("LineTo");
        ASSERT_EQ(lines.size(), 3u); // the border and two dividers
        // The border stops above the frame's explain part rather than at the drawing's full
        // height. The sum is in unscaled units; at() scales it in the comparison.
        const double bottom =
            100 + plan.GetTotalHeight(plan.GetContentHeight(c.outputKind)) - plan.GetGrid()->GetExplainHeight();
        EXPECT_EQ(lines[0]->Args, (std::vector<int>{at(130), at(100), at(130), at(bottom)}));
        // Cell A ends at 100 + 100 = 200 and B at 200 + 60 = 260. C would end at 300 but hides its
        // line, so no third divider is expected.
        const int dividers[] = {200, 260};
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(lines[1 + i]->Args, (std::vector<int>{at(50), at(dividers[i]), Right(mode), at(dividers[i])}));
        for (const TCanvasCall* line : lines) {
            EXPECT_EQ(line->Pen.Color, c.border);
            EXPECT_EQ(line->Pen.Width, c.penWidth);
            EXPECT_EQ(line->Pen.Style, psSolid);
            EXPECT_EQ(line->Pen.Mode, pmCopy);
        }

        const auto texts = canvas.Find("DrawText");
        ASSERT_EQ(texts.size(), 3u);
        // Unscaled places of the three cells. At scale 4 cell B runs from 800 to 1040, so its text
        // has to start strictly between 800 and 920.
        const double tops[] = {100, 200, 260}, heights[] = {100, 60, 40};
        const char16_t* names[] = {u"A", u"B", u"C"};
        for (int i = 0; i < 3; ++i) {
            const TCanvasCall& t = *texts[static_cast<std::size_t>(i)];
            EXPECT_EQ(t.Text, names[i]);
            EXPECT_EQ(t.Font.Color, c.text);
            EXPECT_TRUE(t.Flags & DT_CENTER);
            EXPECT_TRUE(t.Flags & DT_WORDBREAK);
            // Across the cell, down to its bottom, from above its middle.
            const int top = at(tops[i]), low = at(tops[i] + heights[i]);
            EXPECT_EQ(t.Args[0], at(50));
            EXPECT_EQ(t.Args[2], at(130));
            EXPECT_EQ(t.Args[3], low);
            EXPECT_GT(t.Args[1], top);
            EXPECT_LT(t.Args[1], (top + low) / 2);
        }
        // Each cell's text before its own divider.
        ASSERT_LT(texts[0] - &canvas.Calls[0], lines[1] - &canvas.Calls[0]);
        // Find returns pointers into canvas.Calls, so subtracting the address of the first call
        // gives a call's index in drawing order.
        ASSERT_LT(texts[1] - &canvas.Calls[0], lines[2] - &canvas.Calls[0]);
    }
}

// With width 0 the column shrinks to its border at x 50. Since hits exclude the edges, no x lies
// between 50 and 50 + 0, and even a point on the border misses.
TEST_F(ColumnPlan, NewPlanHasABorderOnlyAndNoArea)
{
    plan.SetGroupColumnWidth(0.0);
    plan.groups.Draw(plan, mode);
    const auto lines = canvas.Find("LineTo");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->Args[0], 50);
    EXPECT_EQ(lines[0]->Args[2], 50);
    EXPECT_TRUE(canvas.Find("DrawText").empty());
    for (double x : {49.9, 50.0, 50.1})
        for (double y : {150.0, 300.0}) EXPECT_FALSE(plan.groups.HitColumn({x, y}, plan)) << x << ", " << y;
}

// The cells hit as a plain list of rectangles says; the bottom of the column
// is the drawing's height.
struct Band {
    double top, height;
};

// The first cell whose rectangle holds the point, with all four edges excluded, or -1. A point on
// the boundary of two stacked cells therefore belongs to neither.
int ExpectedCell(const std::vector<Band>& bands, double width, const TPosition2D& p)
{
    for (std::size_t i = 0; i < bands.size(); ++i)
        if (50 < p.x && p.x < 50 + width && bands[i].top < p.y && p.y < bands[i].top + bands[i].height)
            return static_cast<int>(i);
    return -1;
}

// The first cell whose bottom edge is less than 3 away, or -1. It ignores x, so the caller has to
// check first that the point is in the column.
int ExpectedLine(const std::vector<Band>& bands, const TPosition2D& p)
{
    for (std::size_t i = 0; i < bands.size(); ++i)
        if (std::fabs(p.y - (bands[i].top + bands[i].height)) < 3) return static_cast<int>(i);
    return -1;
}

// Checks that hits follow the places stored in the cells, which edits leave alone and drawing
// recomputes.
TEST_F(ColumnPlan, HitsAfterCellsWereInsertedAndDeleted)
{
    Add(100, "A");
    Add(60, "B");
    Add(40, "C");
    const double columnBottom = 100 + plan.GetTotalHeight(plan.GetContentHeight(kOutputScreen));
    // Part of the cell inserted at y 400 to 430 has to lie inside the column, or its stage would
    // see nothing but misses there.
    ASSERT_GT(columnBottom, 420);
    Tfenzu inserted;
    inserted.height = 30;
    inserted.position = TPosition2D(50, 400); // the caller's place, kept until the next layout
    inserted.width = 80;
    // The stages run in order on one plan, each starting from what the one before left. Deleting
    // the middle cell leaves a gap from 200 to 260 until drawing moves the last cell up to 200;
    // inserting a cell first leaves the others in place until drawing stacks them at 100, 130 and
    // 230.
    const struct Stage {
        const char* what;
        std::function<void()> edit;
        std::vector<Band> bands;
    } stages[] = {
        {"three cells", [] {}, {{100, 100}, {200, 60}, {260, 40}}},
        {"the middle cell deleted, before a layout", [&] { plan.groups.DeleteCell(1); }, {{100, 100}, {260, 40}}},
        {"laid out by drawing", [&] { plan.groups.Draw(plan, mode); }, {{100, 100}, {200, 40}}},
        {"a cell inserted first, before a layout",
         [&] { plan.InsertGroupCell(0, inserted); },
         {{400, 30}, {100, 100}, {200, 40}}},
        {"laid out by drawing", [&] { plan.groups.Draw(plan, mode); }, {{100, 30}, {130, 100}, {230, 40}}},
        {"the last cell deleted", [&] { plan.groups.DeleteCell(2); }, {{100, 30}, {130, 100}}},
        {"out of range: nothing", [&] { plan.groups.DeleteCell(2); }, {{100, 30}, {130, 100}}},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.what);
        stage.edit();
        ASSERT_EQ(plan.groups.GetCount(), static_cast<int>(stage.bands.size()));
        for (double x : {40.0, 50.0, 50.5, 90.0, 129.5, 130.0, 140.0}) {
            // Half steps are exact in binary, so the probes land precisely on edges such as 100
            // and 130 and on the limits 3 away from a divider.
            for (double y = 95.0; y <= 440.0; y += 0.5) {
                const TPosition2D p(x, y);
                const bool inColumn = 50 < x && x < 130 && 100 < y && y < columnBottom;
                ASSERT_EQ(plan.HitGroupColumn(p), inColumn) << x << ", " << y;
                ASSERT_EQ(plan.GroupCellAt(p), inColumn ? ExpectedCell(stage.bands, 80, p) : -1) << x << ", " << y;
                ASSERT_EQ(plan.GroupLineAt(p), inColumn ? ExpectedLine(stage.bands, p) : -1) << x << ", " << y;
            }
        }
    }
}

// The three bands end at 100 + 150 = 250, at 350 and at 480; the pixel rows sampled at the end
// rely on these heights.
TEST_F(ColumnPlan, RenderedBesideTheChartFrame)
{
    // 基础施工, 主体结构 and 装饰装修 in GBK: three bands of the chart.
    Add(150, "\xbb\xf9\xb4\xa1\xca\xa9\xb9\xa4");
    Add(100, "\xd6\xf7\xcc\xe5\xbd\xe1\xb9\xb9");
    Add(130, "\xd7\xb0\xca\xce\xd7\xb0\xd0\xde", false);
    plan.UsePrintColors();
    plan.GetGrid()->PrintColors[0] = clBlack;
    // Half of 2 gives a divider one pixel thick, which is why the check below reads exactly the
    // row at y 250.
    plan.GetGrid()->FrameLineWidth = 2;
    QImage image(static_cast<int>(plan.GetImageWidth(TPertDrawMode())) + 40,
                 static_cast<int>(plan.GetImageHeight(TPertDrawMode())) + 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends the canvas's life before the image is saved and its pixels are read.
        TQtCanvas qt(&image);
        TPertDrawMode m;
        m.Canvas = &qt;
        m.OutputKind = kOutputPicture;
        const double chartHeight = plan.GetContentHeight(kOutputPicture);
        // The chart frame goes first so that the dividers, drawn with the column, lie on top of
        // it.
        plan.GetGrid()->Draw(chartHeight, TPosition2D(plan.GetChartLeft(), plan.GetOrigin().y), &plan, &m);
        plan.groups.Draw(plan, m);
    }
    ASSERT_TRUE(image.save(QString::fromStdString(testsupport::TestOutputPath("notes_table.png"))));
    // The first divider crosses the chart in the border colour (black in print).
    const int y = 250;
    int dark = 0;
    for (int x = 60; x < image.width() - 60; x += 10) dark += qGray(image.pixel(x, y)) < 100;
    // Over three quarters of the samples must be dark: an image 900 wide gives 78 samples, of
    // which more than 58 must be. The remainder allows for places where something else covers the
    // line.
    EXPECT_GT(dark, (image.width() - 120) / 10 * 3 / 4);
    // No divider under the last cell, which hides its line.
    int darkLast = 0;
    // Sampling starts at 200, well to the right of the column's edge at 130. A few dark pixels are
    // tolerated, as other parts of the chart may cross this row.
    for (int x = 200; x < image.width() - 60; x += 10) darkLast += qGray(image.pixel(x, 480)) < 100;
    EXPECT_LT(darkLast, 5);
}

} // namespace
