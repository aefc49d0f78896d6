// The sample office plan painted through Tpertgra::Draw in each network view
// kind, in print and in screen colours, written as PNG under test-output/ to
// be looked at.
#include "core/draw_mode.h"
#include "file/plan_file.h"
#include "plan/pertgra.h"
#include "platform/qt/qt_canvas.h"
#include "platform/text.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::filesystem::path SamplePath(const char* name)
{
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data" / "Sample" / name;
}

QString OutputPath(const std::string& name)
{
    testsupport::EnsureQtApp();
    const QString dir = QCoreApplication::applicationDirPath() + "/../test-output";
    QDir().mkpath(dir);
    return dir + "/" + QString::fromStdString(name);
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

} // namespace
