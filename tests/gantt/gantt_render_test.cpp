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

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <filesystem>

namespace {

QString OutputPath(const char* name) { return QString::fromStdString(testsupport::TestOutputPath(name)); }

std::filesystem::path SampleFolder() { return testsupport::SampleFolder(); }

std::unique_ptr<Tpertgra> OpenSample(const char* name)
{
    auto plan = std::make_unique<Tpertgra>();
    if (!TPertHeader(plan.get()).LoadFromFile(platform::Utf8ToGbk((SampleFolder() / name).string()))) return nullptr;
    return plan;
}

// Refreshes the plan in the Gantt view and paints it on a picture of its drawing size.
QImage Render(Tpertgra& plan, int outputKind, double sx = 1.0, double sy = 1.0)
{
    testsupport::EnsureQtApp();
    plan.SetViewKind(0);
    QImage probe(16, 16, QImage::Format_RGB32);
    TQtCanvas measure(&probe);
    TPertDrawMode mode;
    mode.Canvas = &measure;
    plan.Refresh(mode);
    mode.OutputKind = outputKind;
    mode.ScaleX = sx;
    mode.ScaleY = sy;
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

// The sample with relation lines, and progress checked on 2025-04-10: the
// preparation and the foundations done, the first floor finished, the second
// half done.
std::unique_ptr<Tpertgra> OfficeBuildingInProgress()
{
    std::unique_ptr<Tpertgra> plan = OpenSample("office-building.prt");
    if (!plan) return nullptr;
    Tgantt& gantt = *plan->GetGantt();
    gantt.ganttSet.ShowLinkLines = 1;
    gantt.ganttSet.ShowProgressLine = true;
    plan->progressDate = plan->GetProjectStart() + 38 * 86400;
    std::vector<Tedge*> works;
    plan->GetWorks(works);
    for (Tedge* w : works) {
        const std::string name = platform::GbkToUtf8(w->GetWorkdata()->GetName());
        if (name == "施工准备" || name == "基础工程") w->GetWorkdata()->completionRatio = 1.0;
        if (name == "临时设施") w->GetWorkdata()->completionRatio = 0.8;
        if (name == "主体结构") {
            std::vector<Tedge*> floors;
            w->GetSubNetwork()->GetWorks(floors);
            for (Tedge* f : floors) {
                const std::string floor = platform::GbkToUtf8(f->GetWorkdata()->GetName());
                if (floor == "一层结构") f->GetWorkdata()->completionRatio = 1.0;
                if (floor == "二层结构") f->GetWorkdata()->completionRatio = 0.5;
            }
        }
    }
    return plan;
}

// The bar of the named work: its row and its rectangle in device units.
bool FindBar(Tpertgra& plan, const char* name, const TPertDrawMode& mode, QRect& bar)
{
    Tgantt& gantt = *plan.GetGantt();
    for (int i = 0; i < gantt.rows.GetCount(); ++i) {
        const TGanttEdgeRow& row = *gantt.rows.GetItem(i);
        if (platform::GbkToUtf8(row.GetWork()->GetWorkdata()->GetName()) != name) continue;
        TPosition2D a, b;
        row.GetWork()->GetBarRect(plan, row, gantt.GetChartLeft(), row.GetSegmentSign(row.GetWork()), mode, a, b);
        bar = QRect(QPoint(static_cast<int>(a.x * mode.ScaleX), static_cast<int>(a.y * mode.ScaleY)),
                    QPoint(static_cast<int>(b.x * mode.ScaleX) - 1, static_cast<int>(b.y * mode.ScaleY) - 1));
        return true;
    }
    return false;
}

TEST(GanttRender, OfficeBuildingWithChildPlanAndSplitWork)
{
    std::unique_ptr<Tpertgra> plan = OfficeBuildingInProgress();
    ASSERT_NE(plan, nullptr);
    const QImage screen = Render(*plan, kOutputScreen);
    ASSERT_FALSE(screen.isNull());
    EXPECT_TRUE(screen.save(OutputPath("gantt_office_building.png")));

    // Probes: the roof's bar in the critical screen colour, the background
    // beside it, and the header's text cell on the rows' background.
    QImage probe(16, 16, QImage::Format_RGB32);
    TQtCanvas measure(&probe);
    TPertDrawMode mode;
    mode.Canvas = &measure;
    QRect roof;
    ASSERT_TRUE(FindBar(*plan, "屋面工程", mode, roof));
    const TGanttgraStyle& critical = plan->GetGantt()->ganttSet.GetRowStyle(0).CriticalStyle;
    EXPECT_EQ(screen.pixel(roof.center()), ToQColor(critical.Color).rgb());
    const QRgb background = ToQColor(plan->GetBackgroundColor(kOutputScreen)).rgb();
    // In the middle of a day cell before the bar, a little above its middle
    // (the bar sits half a text line low, under its name): no line, no shading.
    const QPoint empty(roof.left() - static_cast<int>(1.5 * plan->GetGantt()->GetScaleAt(0.0)), roof.center().y() - 4);
    EXPECT_EQ(screen.pixel(empty), background);
    const TGanttCell& header = plan->GetGantt()->headerCells.at(1);
    EXPECT_EQ(screen.pixel(static_cast<int>(header.Position.x + header.Width - 8),
                           static_cast<int>(header.Position.y + header.Height / 2)),
              background);

    // For a picture: the print colours of the frame as the output applies them.
    plan->ApplyGanttGridPrintColors();
    const QImage print = Render(*plan, kOutputPicture);
    EXPECT_TRUE(print.save(OutputPath("gantt_office_building_print.png")));
    EXPECT_EQ(print.pixel(roof.center()), ToQColor(critical.PrintColor).rgb());
    EXPECT_EQ(print.pixel(empty), qRgb(255, 255, 255));

    // Twice the resolution across, three times down, as a printer might have.
    const QImage unequal = Render(*plan, kOutputPicture, 2.0, 3.0);
    EXPECT_TRUE(unequal.save(OutputPath("gantt_office_building_2x3.png")));
    TPertDrawMode printer = mode;
    printer.ScaleX = 2.0;
    printer.ScaleY = 3.0;
    QRect roofOnPaper;
    ASSERT_TRUE(FindBar(*plan, "屋面工程", printer, roofOnPaper));
    EXPECT_EQ(unequal.pixel(roofOnPaper.center()), ToQColor(critical.PrintColor).rgb());
    plan->ApplyGanttGridScreenColors();
}
