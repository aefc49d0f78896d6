/*
 * Checks the defaults of TPertgraSet, that ClearMargins resets the margins and leaves the other
 * fields tested here alone, that copies are independent, and that the colour and width of the
 * progress line follow the drawing mode.
 */
#include "core/draw_mode.h"
#include "styles/pert_settings.h"

#include <gtest/gtest.h>

TEST(PertSettings, NewRecord)
{
    const TPertgraSet s;
    EXPECT_EQ((std::vector<double>{s.LeftMargin, s.TopMargin, s.RightMargin, s.BottomMargin}),
              (std::vector<double>(4, 0.0)));
    EXPECT_TRUE(s.GanttSet.IsEqual(TGanttSet()));
    EXPECT_EQ(s.Font.GetFont(), TZkFont().GetFont());

    TPertgraSet t;
    t.NodeRadiusX = 12;
    t.TextGap = 4;
    t.ShowDurations = false;
    t.LeftMargin = t.TopMargin = t.RightMargin = t.BottomMargin = 10;
    t.Font.SetFont("x", 20, 3);
    t.GanttSet.ShowLinkLines = 1;
    t.ClearMargins();
    EXPECT_EQ((std::vector<double>{t.LeftMargin, t.TopMargin, t.RightMargin, t.BottomMargin}),
              (std::vector<double>(4, 0.0)));
    EXPECT_EQ(t.NodeRadiusX, 12);
    EXPECT_EQ(t.TextGap, 4);
    EXPECT_FALSE(t.ShowDurations);
    EXPECT_EQ(t.Font.GetFont().Size(), 20);
    EXPECT_EQ(t.GanttSet.ShowLinkLines, 1);

    // A copy owns its own font and settings.
    TPertgraSet copy = t;
    t.Font.GetFont().Color = 9;
    // Default rows are shared between sets, so clearing them in t has to leave the nine in copy.
    t.GanttSet.RowStyles.Edit().clear();
    EXPECT_EQ(copy.Font.GetFont().Color, 3);
    EXPECT_EQ(copy.GanttSet.RowStyles.size(), 9u);
}

TEST(PertSettings, ProgressLineByOutput)
{
    const TPertgraSet s;
    // Screen, drag feedback and kind 5 take the screen colour; the other four take the print
    // colour 0.
    const struct {
        int kind;
        TColor color;
    } cases[] = {
        {kOutputScreen, RGBColor(255, 255, 0)},
        {kOutputDragFeedback, RGBColor(255, 255, 0)},
        {kOutputScreenPrintColors, 0},
        {kOutputPicture, 0},
        {kOutputPrintPreview, 0},
        {kOutputPrinter, 0},
        {5, RGBColor(255, 255, 0)},
    };
    for (const auto& c : cases) {
        TPertDrawMode dm;
        dm.OutputKind = c.kind;
        EXPECT_EQ(s.GetProgressLineColor(dm), c.color) << c.kind;
    }

    for (const auto& [scale, width] : {std::pair{1.5, 3.0}, {0.3, 0.6}, {1.0, 2.0}}) {
        TPertDrawMode dm;
        dm.ScaleX = scale;
        // The width is the default 2.0 times ScaleX, so 0.3 gives 0.6 with no lower limit of 1. A
        // ScaleY this far from the others would show if it were used.
        dm.ScaleY = 7.0;
        EXPECT_DOUBLE_EQ(s.GetProgressLineWidth(dm), width) << scale;
    }
}
