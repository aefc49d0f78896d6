// The finish flag stands right of the last node; the drawing's width must take
// it in, or every picture cut to that width loses the pennant's tip. Small
// plans are painted through the Qt canvas into an image wider than the
// drawing, and the drawn pixels are compared with the drawing's edge.
#include "calendar/chart_frame.h"
#include "core/draw_mode.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/work_kinds.h"
#include "netview/plan_paint.h"
#include "plan/pertgra.h"
#include "platform/bitmap.h"
#include "platform/qt/qt_bitmap.h"
#include "platform/qt/qt_canvas.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

QRgb ToQRgb(TColor c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Four nodes in a line with a side branch; the highest-numbered node ends it.
void BuildPlan(Tpertgra& plan, int kind, bool frame, bool flag, int rightMargin = -1)
{
    PlanBuilder b(plan);
    b.Calendar();
    plan.SetViewKind(kind);
    plan.showGrid = frame;
    plan.SetShowFinishFlag(flag);
    plan.SetOrigin(20.0, 90.0);
    plan.SetTitle(""); // a title wider than the chart would hide the flag's edge
    if (rightMargin >= 0) plan.GetGrid()->RightMargin = rightMargin;
    b.Nodes(4);
    b.Work(0, 1, 3.0);
    b.Work(1, 2, 2.0);
    b.Work(1, 3, 4.0);
    b.Work(2, 3, 1.0);
    plan.RenumberAndRecalculate();
    plan.Refresh(TPertDrawMode());
}

// The drawing's width as the views have it without the flag: the frameless
// views end one side margin after the time axis or the last logical column,
// the framed view after the frame's right strip.
double WidthWithoutFlag(const Tpertgra& plan)
{
    const Tpertgrid& frame = *plan.GetGrid();
    const double axis = plan.TimeToXAfter(0.0, plan.GetCalendarLength());
    const double margin = plan.GetDrawMetrics().chartMargin;
    if (plan.GetViewKind() == 2) {
        double maxX = 0.0;
        for (const Tvertex* v : plan.GetNodes()) maxX = std::max(maxX, std::trunc(v->GetPosition().x));
        return maxX + 2.0 * margin - plan.GetOrigin().x;
    }
    if (!plan.showGrid) return axis + 2.0 * margin;
    return plan.GetGroupColumnWidth() + frame.GetRulerTitleWidth() + axis + frame.RightMargin + frame.GetExplainWidth();
}

// Paints the plan at a scale into an image of the given size, on the
// background of pictures.
QImage Paint(Tpertgra& plan, double scale, QSize size)
{
    LayoutPlanForOutput(plan, scale);
    QImage image(size, QImage::Format_RGB32);
    image.fill(ToQRgb(plan.GetBackgroundColor(kOutputPicture)));
    TQtCanvas canvas(&image);
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    mode.OutputKind = kOutputPicture;
    mode.ScaleX = mode.ScaleY = scale;
    plan.Draw(mode);
    return image;
}

// The rightmost column where the two images differ, or -1.
int RightmostDifferentColumn(const QImage& a, const QImage& b)
{
    for (int x = a.width() - 1; x >= 0; --x)
        for (int y = 0; y < a.height(); ++y)
            if (a.pixel(x, y) != b.pixel(x, y)) return x;
    return -1;
}

// The rightmost column holding anything but the colour, or -1.
int RightmostDrawnColumn(const QImage& image, QRgb background)
{
    const QImage blank = [&] {
        QImage i(image.size(), image.format());
        i.fill(background);
        return i;
    }();
    return RightmostDifferentColumn(image, blank);
}

struct TCase {
    const char* name;
    int kind;
    bool frame;
    bool flag;
    double scale;
    int rightMargin; // of the frame; -1 keeps the default
    bool grows;      // the flag needs more than the view's own width
};

const TCase kCases[] = {
    {"logical", 2, false, true, 1.0, -1, true},
    {"logical_x2", 2, false, true, 2.0, -1, true},
    {"time_scaled_frameless", 1, false, true, 1.0, -1, true},
    {"time_scaled_frameless_x3", 1, false, true, 3.0, -1, true},
    {"time_scaled_framed", 1, true, true, 1.0, -1, false},
    {"time_scaled_framed_narrow", 1, true, true, 1.0, 0, true},
    {"logical_no_flag", 2, false, false, 1.0, -1, false},
    {"time_scaled_frameless_no_flag", 1, false, false, 1.0, -1, false},
};

TEST(FinishFlagExtent, EveryDrawnPixelLiesInsideTheDrawingWidth)
{
    testsupport::EnsureQtApp();
    for (const TCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Tpertgra plan;
        BuildPlan(plan, c.kind, c.frame, c.flag, c.rightMargin);
        TPertDrawMode size;
        size.OutputKind = kOutputPicture;
        size.ScaleX = size.ScaleY = c.scale;
        LayoutPlanForOutput(plan, c.scale);
        const int edge = static_cast<int>(plan.GetImageWidth(size));
        // Room beyond the drawing's edge shows whatever would be cut off.
        const QSize room(edge + 80, static_cast<int>(plan.GetImageHeight(size)) + 20);
        const QImage withFlag = Paint(plan, c.scale, room);
        // The picture as an output of the drawing's width would hold it.
        ASSERT_TRUE(withFlag.copy(0, 0, edge, room.height())
                        .save(QString::fromStdString(
                            testsupport::TestOutputPath(std::string("finish_flag_") + c.name + ".png"))));
        // The flag's pixels are those that go when the flag is switched off.
        plan.SetShowFinishFlag(false);
        const QImage withoutFlag = Paint(plan, c.scale, room);
        const int flagRight = RightmostDifferentColumn(withFlag, withoutFlag);
        if (c.flag) {
            // The pennant's far corner stands 34 units right of the last
            // node's edge and 16 above its centre.
            const Tvertex* last = plan.GetHighestNumberedNode();
            const int tip =
                static_cast<int>((last->GetPosition().x + plan.GetDrawMetrics().nodeHalfWidth + 34) * c.scale);
            EXPECT_GE(flagRight, tip);
            EXPECT_LT(flagRight, edge);
        } else {
            EXPECT_EQ(flagRight, -1);
        }
        // Without a frame nothing else stands near the right edge: the whole
        // drawing lies inside it.
        if (!c.frame) {
            const int right = RightmostDrawnColumn(withFlag, ToQRgb(plan.GetBackgroundColor(kOutputPicture)));
            ASSERT_GE(right, 0);
            EXPECT_LT(right, edge);
        }
    }
}

// The width grows only by what the flag needs: without the flag, and in the
// framed view whose right strip already holds it, the width is as before; a
// frame without a right strip grows to the flag's end, and the frameless
// views keep their two side margins after it.
TEST(FinishFlagExtent, WidthGrowsOnlyWhereTheFlagStandsOutside)
{
    testsupport::EnsureQtApp(); // labels are measured as on the screen
    for (const TCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Tpertgra plan;
        BuildPlan(plan, c.kind, c.frame, c.flag, c.rightMargin);
        LayoutPlanForOutput(plan, 1.0);
        const double plain = WidthWithoutFlag(plan);
        if (!c.grows) {
            EXPECT_DOUBLE_EQ(plan.GetDrawingWidth(), plain);
            continue;
        }
        // The flag's tip and its outline, then the margins.
        const Tvertex* last = plan.GetHighestNumberedNode();
        const TDrawMetrics m = plan.GetDrawMetrics();
        const double flagRight = last->GetPosition().x + m.nodeHalfWidth + 34.0;
        const double margins = c.frame ? 0.0 : 2.0 * m.chartMargin;
        const double right = plan.GetOrigin().x + plan.GetDrawingWidth();
        EXPECT_GT(plan.GetDrawingWidth(), plain);
        EXPECT_GE(right, flagRight + 1.0 + margins);
        EXPECT_LE(right, flagRight + 3.0 + margins);
    }
}

// A node that is not drawn carries no flag, and the width stays that of the
// view: the last node only ends a milestone here.
TEST(FinishFlagExtent, HiddenLastNodeAddsNothing)
{
    testsupport::EnsureQtApp(); // labels are measured as on the screen
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar();
    plan.SetViewKind(1);
    plan.showGrid = false;
    b.Nodes(3);
    b.Work(0, 1, 3.0);
    b.Work(1, 2, 0.0, workkind::Milestone);
    plan.RenumberAndRecalculate();
    plan.Refresh(TPertDrawMode());
    const Tvertex* last = plan.GetHighestNumberedNode();
    ASSERT_NE(last, nullptr);
    ASSERT_FALSE(last->IsDrawn());
    EXPECT_DOUBLE_EQ(plan.GetDrawingWidth(), WidthWithoutFlag(plan));
}

} // namespace
