// The sample office plan painted through Tpertgra::Draw in each network view
// kind, in print and in screen colours, written as PNG under test-output/ to
// be looked at.
#include "core/draw_mode.h"
#include "file/plan_file.h"
#include "plan/pertgra.h"
#include "platform/qt/qt_canvas.h"
#include "platform/text.h"
#include "calendar/time_data_flags.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::filesystem::path SamplePath(const char* name)
{
    return testsupport::SamplePlanPath(name);
}

QString OutputPath(const std::string& name)
{
    return QString::fromStdString(testsupport::TestOutputPath(name));
}

QImage Paint(Tpertgra& plan, int kind, int outputKind)
{
    plan.SetViewKind(kind);
    TPertDrawMode layout;
    plan.Refresh(layout);
    TPertDrawMode size;
    size.OutputKind = outputKind;
    QImage image(static_cast<int>(plan.GetImageWidth(size)) + 20, static_cast<int>(plan.GetImageHeight(size)) + 20,
                 QImage::Format_RGB32);
    const TColor back = plan.GetBackgroundColor(outputKind);
    image.fill(QColor(back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF));
    TQtCanvas canvas(&image);
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    mode.OutputKind = outputKind;
    plan.Draw(mode);
    return image;
}

TEST(PlanPaintRender, SampleInEveryNetworkView)
{
    testsupport::EnsureQtApp();
    struct Case {
        int kind;
        int outputKind;
        const char* file;
    };
    const Case cases[] = {
        {1, kOutputPrintPreview, "plan_time_scaled.png"},
        {2, kOutputPrintPreview, "plan_logical.png"},
        {3, kOutputPrintPreview, "plan_resource.png"},
        {1, kOutputScreen, "plan_time_scaled_screen.png"},
    };
    for (const Case& c : cases) {
        Tpertgra plan;
        ASSERT_TRUE(TPertHeader(&plan).LoadFromFile(platform::Utf8ToGbk(SamplePath("office-building.prt").string())));
        const QImage image = Paint(plan, c.kind, c.outputKind);
        ASSERT_TRUE(image.save(OutputPath(c.file))) << c.file;
    }
}

// The small plan with an upward work of the time-label pictures, painted whole
// with its time-parameter labels, none moved by hand.
TEST(PlanPaintRender, TimeLabelsOfAnUpwardWork)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar();
    plan.SetViewKind(1);
    plan.showGrid = false;
    plan.SetOrigin(30.0, 90.0);
    b.Nodes(4);
    // 基础开挖, 垫层浇筑, 钢筋绑扎, 模板安装 in GBK.
    b.Named(b.Work(0, 1, 8.0), "\xbb\xf9\xb4\xa1\xbf\xaa\xcd\xda");
    Tedge* lower = b.Named(b.Work(0, 2, 4.0), "\xb5\xe6\xb2\xe3\xbd\xbd\xd6\xfe");
    Tedge* upward = b.Named(b.Work(2, 1, 2.0), "\xb8\xd6\xbd\xee\xb0\xf3\xd4\xfa");
    b.Named(b.Work(1, 3, 6.0), "\xc4\xa3\xb0\xe5\xb0\xb2\xd7\xb0");
    plan.RenumberAndRecalculate();
    for (Tedge* w : {lower, upward}) w->SetRow(2);
    b.n[2]->SetRow(2);
    plan.showWorkTimeData = 1;
    plan.timeDataShowMode.Set(TTimeDataShowMode::ProjectDays, true);
    plan.ApplyTimeDataShowMode();
    plan.Refresh(TPertDrawMode());
    TPertDrawMode size;
    size.OutputKind = kOutputPrintPreview;
    QImage image(static_cast<int>(plan.GetImageWidth(size)) + 60, static_cast<int>(plan.GetImageHeight(size)) + 60,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    TQtCanvas canvas(&image);
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    mode.OutputKind = kOutputPrintPreview;
    plan.Draw(mode);
    ASSERT_TRUE(image.save(OutputPath("plan_time_labels.png")));
    // The upward work's label stands right of its start node, clear of it.
    const double nodeRight = (b.n[2]->GetPosition().x + plan.GetDrawMetrics().nodeHalfWidth);
    double x1 = 0, x2 = 0;
    upward->GetLabelExtent(plan, upward->GetNamePosition(), true, x1, x2);
    EXPECT_GE(x1, nodeRight);
}

} // namespace
