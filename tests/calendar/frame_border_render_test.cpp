// The border of a framed chart painted through the Qt canvas into a picture:
// every pixel of its thick right edge lies inside the picture's width, and the
// edge still closes the frame at the picture's right end.
#include "calendar/chart_frame.h"
#include "core/draw_mode.h"
#include "netview/plan_paint.h"
#include "platform/qt/qt_canvas.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QImage>

#include <string>

namespace {

QRgb ToRgb(TColor c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

struct BorderCase {
    int kind;         // 1 time-scaled network, 3 resource view
    double scale;     // both scales of the output
    int frameWidth;   // the frame line width in plan units
    bool sideExplain; // the explanation panel stands at the right
};

class FrameBorderRender : public ::testing::TestWithParam<BorderCase> {};

TEST_P(FrameBorderRender, RightEdgeInsideThePicture)
{
    testsupport::EnsureQtApp();
    const BorderCase& bc = GetParam();
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar();
    plan.SetViewKind(bc.kind);
    plan.SetOrigin(20.0, 90.0);
    plan.SetTitle("");
    b.Nodes(3);
    b.Work(0, 1, 10.0);
    b.Work(1, 2, 20.0);
    plan.RenumberAndRecalculate();
    Tpertgrid& frame = *plan.GetGrid();
    frame.FrameLineWidth = bc.frameWidth;
    if (bc.sideExplain) frame.Explain.ShowMode = 1;
    plan.Refresh(TPertDrawMode());

    TPertDrawMode mode;
    mode.OutputKind = kOutputPicture;
    mode.ScaleX = mode.ScaleY = bc.scale;
    const int width = static_cast<int>(plan.GetImageWidth(mode));
    const int height = static_cast<int>(plan.GetImageHeight(mode));
    // Room beyond the picture's width, where nothing of the border may land.
    QImage image(width + 40, height + 40, QImage::Format_RGB32);
    const TColor background = plan.GetBackgroundColor(kOutputPicture);
    image.fill(ToRgb(background));
    {
        TQtCanvas canvas(&image);
        mode.Canvas = &canvas;
        LayoutPlanForOutput(plan, bc.scale);
        plan.Draw(mode);
    }
    const std::string name = "frame_border_k" + std::to_string(bc.kind) + "_s" + std::to_string(int(bc.scale * 10)) +
                             "_w" + std::to_string(bc.frameWidth) + (bc.sideExplain ? "_side" : "") + ".png";
    ASSERT_TRUE(image.save(QString::fromStdString(testsupport::TestOutputPath(name))));

    // Beyond the width: background only.
    int outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = width; x < image.width(); ++x) outside += image.pixel(x, y) != ToRgb(background);
    EXPECT_EQ(outside, 0) << "pixels drawn right of the picture's width " << width;

    // The right edge, as thick as the pen, ends on the picture's last column
    // half way down the frame.
    const QRgb border = ToRgb(frame.GetBorderColor(mode));
    const int y = static_cast<int>((plan.GetOrigin().y + 40) * bc.scale);
    const int pen = static_cast<int>(bc.frameWidth * bc.scale);
    int run = 0;
    for (int x = width - 1; x >= 0 && image.pixel(x, y) == border; --x) ++run;
    EXPECT_GE(run, pen) << "the right edge at y " << y;
    EXPECT_LE(run, pen + 1) << "the right edge at y " << y;
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameBorderRender,
                         ::testing::Values(BorderCase{1, 1.0, 5, false}, BorderCase{1, 1.0, 4, false},
                                           BorderCase{1, 2.0, 5, false}, BorderCase{1, 1.5, 3, false},
                                           BorderCase{1, 1.0, 5, true}, BorderCase{3, 1.0, 5, false},
                                           BorderCase{3, 2.0, 8, false}, BorderCase{1, 1.0, 1, false}));

} // namespace
