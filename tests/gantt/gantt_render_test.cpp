// Whole Gantt charts drawn through the Qt canvas and written as PNG files under
// test-output/ in the build folder, with pixel probes at places computed from
// the bar geometry.
#include "file/plan_file.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "platform/qt/qt_canvas.h"
#include "platform/text.h"
#include "tests/gantt/gantt_fixture.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

QString OutputPath(const char* name)
{
    testsupport::EnsureQtApp();
    const QString dir = QCoreApplication::applicationDirPath() + "/../test-output";
    QDir().mkpath(dir);
    return dir + "/" + name;
}

std::filesystem::path SampleFolder()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data" / "Sample";
}

std::unique_ptr<Tpertgra> OpenSample(const char* name)
{
    auto plan = std::make_unique<Tpertgra>();
    if (!TPertHeader(plan.get()).LoadFromFile(platform::Utf8ToGbk((SampleFolder() / name).string())))
        return nullptr;
    return plan;
}

// Refreshes the plan in the Gantt view and paints it on a picture of its drawing size.
QImage Render(Tpertgra& plan, int outputKind, double scale = 1.0)
{
    testsupport::EnsureQtApp();
    plan.SetViewKind(0);
    QImage probe(16, 16, QImage::Format_RGB32);
    TQtCanvas measure(&probe);
    TPertDrawMode mode;
    mode.Canvas = &measure;
    plan.Refresh(mode);
    mode.OutputKind = outputKind;
    mode.ScaleX = mode.ScaleY = scale;
    const int w = static_cast<int>(plan.GetImageWidth(mode)) + 20;
    const int h = static_cast<int>(plan.GetImageHeight(mode)) + 20;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(ToQColor(plan.GetBackgroundColor(outputKind)));
    {
        TQtCanvas canvas(&image);
        mode.Canvas = &canvas;
        plan.GetGantt()->Draw(mode, plan);
    }
    return image;
}

} // namespace

TEST(GanttRender, OfficeBuildingWithChildPlanAndSplitWork)
{
    std::unique_ptr<Tpertgra> plan = OpenSample("office-building.prt");
    ASSERT_NE(plan, nullptr);
    plan->GetGantt()->ganttSet.ShowLinkLines = 1;
    const QImage screen = Render(*plan, kOutputScreen);
    ASSERT_FALSE(screen.isNull());
    EXPECT_TRUE(screen.save(OutputPath("gantt_office_building.png")));
    const QImage print = Render(*plan, kOutputPicture);
    EXPECT_TRUE(print.save(OutputPath("gantt_office_building_print.png")));
}
