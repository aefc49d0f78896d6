// A time-scaled network drawn through the Qt canvas with its names, durations
// and time-parameter labels (one moved away, with its connector); written as
// PNG under test-output/ to be looked at.
#include "calendar/time_data_flags.h"
#include "core/draw_mode.h"
#include "platform/qt/qt_canvas.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QImage>

namespace {

TEST(TimeLabelRender, LabelsOnTopOfTheNames)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar();
    plan.SetViewKind(1);
    plan.showGrid = false;
    plan.SetOrigin(30.0, 90.0);
    b.Nodes(4);
    // 基础开挖, 垫层浇筑, 钢筋绑扎 in GBK.
    b.Named(b.Work(0, 1, 8.0), "\xbb\xf9\xb4\xa1\xbf\xaa\xcd\xda");
    Tedge* moved = b.Named(b.Work(0, 2, 4.0), "\xb5\xe6\xb2\xe3\xbd\xbd\xd6\xfe");
    b.Named(b.Work(2, 1, 2.0), "\xb8\xd6\xbd\xee\xb0\xf3\xd4\xfa");
    b.Named(b.Work(1, 3, 6.0), "\xc4\xa3\xb0\xe5\xb0\xb2\xd7\xb0");
    plan.RenumberAndRecalculate();
    moved->SetRow(2);
    b.n[2]->SetRow(2);
    for (Tvertex* v : plan.GetNodes())
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
            if (w->GetStartNode() == b.n[2]) w->SetRow(2);
    plan.UsePrintColors();
    plan.Refresh(TPertDrawMode());
    plan.showWorkTimeData = 1;
    plan.timeDataShowMode.Set(TTimeDataShowMode::ProjectDays, true);
    plan.timeDataShowMode.SetLineOptions(true, false);
    plan.ApplyTimeDataShowMode();
    moved->SetLabelOffset(0, 95);

    QImage image(static_cast<int>(plan.GetImageWidth(TPertDrawMode())) + 80,
                 static_cast<int>(plan.GetImageHeight(TPertDrawMode())) + 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TQtCanvas canvas(&image);
        TPertDrawMode mode;
        mode.Canvas = &canvas;
        mode.OutputKind = kOutputPrintPreview;
        for (Tvertex* v : plan.GetNodes()) {
            for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
                canvas.Pen.Color = 0x000000;
                canvas.Pen.Width = 1;
                canvas.Pen.Style = psSolid;
                const TPoint* p = w->GetDrawnPoints();
                canvas.Polyline({p[0], p[1], p[2], p[3]});
                w->DrawDuration(mode, plan);
                w->DrawNameAndTimeData(mode, plan);
            }
        }
        for (Tvertex* v : plan.GetNodes()) v->Draw(mode, plan);
    }
    ASSERT_TRUE(image.save(QString::fromStdString(testsupport::TestOutputPath("network_time_labels.png"))));
    // The moved label's box lies where it was moved: below its own name.
    EXPECT_GT(moved->GetTimeData().bottom, moved->GetRowY(plan));
}

} // namespace
