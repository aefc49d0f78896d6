// Whole framed charts drawn through the Qt canvas and written as PNG files
// under test-output/ in the build folder, with a few pixel probes.
#include "calendar/chart_frame.h"
#include "calendar/rest_days.h"
#include "core/draw_mode.h"
#include "plan/biaozhu.h"
#include "platform/qt/qt_canvas.h"
#include "platform/text.h"
#include "resources/resource_use.h"
#include "tests/file/plan_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QImage>

using namespace filetest;

namespace {

QString OutputPath(const char* name) { return QString::fromStdString(testsupport::TestOutputPath(name)); }

// Weekends of the first n days from the start (2024-01-01 was a Monday).
TPertTime_out Weekends(int days)
{
    TPertTime_out rest;
    for (int d = 5; d < days; d += 7) rest.Intervals.push_back(Ttimeintval(kStart + d * kDay, kStart + (d + 2) * kDay));
    return rest;
}

struct Rendered {
    QImage image;
    double chartLeft = 0, chartTop = 0, chartBottom = 0, axisEnd = 0;
};

// Lays the plan out, then draws background, frame, resource bands and annotations.
Rendered Render(Tpertgra& plan)
{
    testsupport::EnsureQtApp();
    Rendered r;
    QImage probe(16, 16, QImage::Format_RGB32);
    TQtCanvas measure(&probe);
    TPertDrawMode mode;
    mode.Canvas = &measure;
    plan.Refresh(mode);
    const double content = plan.GetContentHeight(kOutputScreen);
    const int w = static_cast<int>(plan.GetImageWidth(mode)) + 20;
    const int h = static_cast<int>(plan.GetImageHeight(mode)) + 20;
    r.image = QImage(w, h, QImage::Format_RGB32);
    r.image.fill(ToQColor(plan.GetBackgroundColor(mode.OutputKind)));
    {
        TQtCanvas canvas(&r.image);
        mode.Canvas = &canvas;
        const TPosition2D origin(plan.GetChartLeft(), plan.GetOrigin().y);
        plan.GetGrid()->ApplyScreenColors();
        plan.GetGrid()->Draw(content, origin, &plan, &mode);
        plan.DrawResourceCurves(origin, content, mode);
        for (const auto& a : plan.annotations) a->Draw(a->GetTopLeft(plan), mode);
        r.chartLeft = origin.x;
        r.chartTop = origin.y + plan.GetGrid()->GetUpperRulersHeight();
        r.chartBottom = r.chartTop + content;
        r.axisEnd = plan.TimeToXAfter(origin.x, plan.GetCalendarLength());
    }
    return r;
}

void PrepareView(Tpertgra& plan)
{
    plan.SetViewKind(1);
    plan.showGrid = true;
    plan.SetOrigin(10, 10);
    plan.metrics.backgroundColor = RGBColor(0, 0, 64); // a dark screen background
}

// Pixels of the area in the colour.
int CountColour(const QImage& image, const QRect& area, QRgb colour)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += image.pixel(x, y) == colour;
    return n;
}

} // namespace

// A chart of no days still has its frame: the border on all four sides, the
// upper and lower rulers with their titles beside them, and the red start line
// down the chart.
TEST(FrameRender, EmptyChart)
{
    Tpertgra plan;
    plan.SetProjectStartSeconds(kStart);
    PrepareView(plan);
    const Rendered r = Render(plan);
    ASSERT_FALSE(r.image.isNull());
    EXPECT_TRUE(r.image.save(OutputPath("frame_empty.png")));
    const Tpertgrid& grid = *plan.GetGrid();
    const QRgb border = ToQColor(grid.ScreenColors[0]).rgb();
    const QRgb background = ToQColor(plan.metrics.backgroundColor).rgb();
    const int w = grid.FrameLineWidth;
    // The inner edges of the frame; its lines lie outside them, the right one
    // inside the drawing's end.
    const double left = r.chartLeft - grid.GetRulerTitleWidth(), top = plan.GetOrigin().y;
    const double bottom = r.chartBottom + grid.GetLowerRulersHeight() + grid.GetExplainHeight();
    const double end = r.axisEnd + grid.RightMargin + grid.GetExplainWidth();
    const int xl = static_cast<int>(left - w / 2.0), xr = static_cast<int>(end) - (w + 1) / 2;
    const int yt = static_cast<int>(top - w / 2.0), yb = static_cast<int>(bottom + w / 2.0);
    ASSERT_GT(xr - xl, 4 * w);
    ASSERT_GT(yb - yt, 4 * w);
    // Each line of the border, the three pixels along its middle, in the frame colour.
    const QRect sides[] = {QRect(xl + w, yt - 1, xr - xl - 2 * w, 3), QRect(xl + w, yb - 1, xr - xl - 2 * w, 3),
                           QRect(xl - 1, yt + w, 3, yb - yt - 2 * w), QRect(xr - 1, yt + w, 3, yb - yt - 2 * w)};
    for (const QRect& side : sides)
        EXPECT_EQ(CountColour(r.image, side, border), side.width() * side.height()) << side.x() << "," << side.y();
    // The rulers' titles beside the axis, above and below the chart: text
    // pixels that are neither the background nor the frame.
    auto writing = [&](int y0, int y1) {
        const QRect titles(xl + w, y0, static_cast<int>(grid.GetRulerTitleWidth()) - w, y1 - y0);
        return titles.width() * titles.height() - CountColour(r.image, titles, background) -
               CountColour(r.image, titles, border);
    };
    EXPECT_GT(writing(yt + w, static_cast<int>(r.chartTop)), 50) << "the upper rulers' titles";
    EXPECT_GT(writing(static_cast<int>(r.chartBottom) + 1, yb - w), 50) << "the lower rulers' titles";
    // The red start line runs down the chart.
    const int xs = static_cast<int>(plan.TimeToX(r.chartLeft, 0.0));
    const int chartHeight = static_cast<int>(r.chartBottom - r.chartTop);
    EXPECT_GE(CountColour(r.image, QRect(xs, static_cast<int>(r.chartTop), 1, chartHeight), qRgb(255, 0, 0)),
              chartHeight / 2);
}

TEST(FrameRender, ThreeMonthPlanWithBandsAndAnnotation)
{
    Tpertgra plan;
    plan.SetProjectStartSeconds(kStart);
    plan.SetRestDays(Weekends(130));
    Net net(plan, 5);
    Tedge* dig = net.Work(0, 1, 20.0, platform::Utf8ToGbk("基础开挖"));
    net.Work(1, 2, 30.0, platform::Utf8ToGbk("主体结构"));
    Tedge* roof = net.Work(2, 3, 15.0, platform::Utf8ToGbk("屋面"));
    net.Work(1, 3, 25.0, platform::Utf8ToGbk("安装"));
    net.Work(3, 4, 8.0, platform::Utf8ToGbk("验收"));
    plan.RenumberAndRecalculate();
    GiveResources(plan, dig, {ResourceRow(platform::Utf8ToGbk("工人"), 12.0, 1)});
    GiveResources(plan, roof, {ResourceRow(platform::Utf8ToGbk("工人"), 20.0, 1)});
    plan.ResizeCustomResourceDays(0, 40);
    for (int d = 3; d < 30; d += 2) plan.customResources[static_cast<std::size_t>(d)] = CustomUse("7", 2.0f + d % 5);
    const std::string workers = dig->GetWorkdata()->resourceUses[0].Number;
    plan.SetShownResources({workers, "7"});
    PrepareView(plan);
    Tpertexplain& panel = *plan.GetGrid()->GetExplain();
    panel.ShowMode = Tpertexplain::RightPanel;
    panel.Tuli.TuliHeight = 150;
    panel.NoteLines = {platform::Utf8ToGbk("说明：本图为三个月的施工进度计划，周末休息。")};
    panel.TitleBlockLines = {platform::Utf8ToGbk("备注：示例工程")};
    panel.Danwei = platform::Utf8ToGbk("示例建设单位");
    auto note = std::make_unique<TBiaoZhu>();
    note->anchorTime = 40;
    note->rowPosition = 0.2;
    note->width = 160;
    note->height = 50;
    note->SetText(platform::Utf8ToGbk("主体结构封顶前完成验收准备"));
    plan.annotations.push_back(std::move(note));

    const Rendered r = Render(plan);
    ASSERT_FALSE(r.image.isNull());
    EXPECT_TRUE(r.image.save(OutputPath("frame_three_months.png")));

    // The red start line runs down the chart one pixel wide.
    const int xs = static_cast<int>(plan.TimeToX(r.chartLeft, 0.0));
    const int ymid = static_cast<int>((r.chartTop + r.chartBottom) / 2);
    EXPECT_EQ(r.image.pixel(xs, ymid), qRgb(255, 0, 0));
    // Shading on the plan's background: a weekend holds grey hatch lines with the
    // background colour between them; a working day beside it holds no grey.
    const auto boxes = plan.GetRestDayBoxes();
    ASSERT_FALSE(boxes.empty());
    const QRgb background = ToQColor(plan.metrics.backgroundColor).rgb(), grey = qRgb(128, 128, 128);
    int hatch = 0, gaps = 0, greyOutside = 0;
    for (int x = static_cast<int>(boxes[0].p1.x) + 2; x < static_cast<int>(boxes[0].p2.x) - 2; ++x)
        for (int y = ymid - 5; y < ymid + 5; ++y) {
            if (r.image.pixel(x, y) == grey) ++hatch;
            if (r.image.pixel(x, y) == background) ++gaps;
            if (r.image.pixel(x - 30, y) == grey) ++greyOutside;
        }
    EXPECT_GT(hatch, 0);
    EXPECT_GT(gaps, 0);
    EXPECT_EQ(greyOutside, 0);
}

namespace {

// The Qt canvas that does not tell what is visible, so that everything is
// drawn, and draws a batch of lines line by line.
class TUnculledCanvas : public TQtCanvas {
public:
    using TQtCanvas::TQtCanvas;
    bool GetVisibleBounds(TRect&) const override { return false; }

protected:
    void DrawLines(const std::vector<std::pair<TPoint, TPoint>>& lines) override { TCanvas::DrawLines(lines); }
};

} // namespace

// Marks wholly outside the visible part may be left out only when the picture
// stays the same to the pixel: a five-year axis with every ruler on, drawn both
// ways into a 1920 x 1080 image, scrolled into the middle of the axis.
TEST(FrameRender, LeavingOutInvisibleMarksChangesNoPixel)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    plan.SetProjectStartSeconds(kStart);
    plan.SetRestDays(Weekends(1900));
    Net net(plan, 2);
    net.Work(0, 1, 1826.0, "five years");
    plan.RenumberAndRecalculate();
    PrepareView(plan);
    Tpertgrid& grid = *plan.GetGrid();
    for (int f : {0, 1, 4, 5, 6, 7, 8}) grid.UpperFlags[static_cast<std::size_t>(f)] = true;
    for (int f : {1, 2, 5, 6, 7, 8, 9}) grid.LowerFlags[static_cast<std::size_t>(f)] = true;
    grid.Rulers[Tpertgrid::MonthRuler].GridLine = true;
    grid.Explain.ShowMode = Tpertexplain::BottomPanel;
    for (double scroll : {0.0, -12000.0}) {
        QImage images[2];
        for (int culled = 0; culled < 2; ++culled) {
            images[culled] = QImage(1920, 1080, QImage::Format_RGB32);
            images[culled].fill(Qt::black);
            std::unique_ptr<TQtCanvas> canvas = culled ? std::make_unique<TQtCanvas>(&images[culled])
                                                       : std::make_unique<TUnculledCanvas>(&images[culled]);
            TPertDrawMode mode;
            mode.Canvas = canvas.get();
            plan.Refresh(mode);
            canvas->SetViewportOrg(static_cast<int>(scroll), 0);
            grid.ApplyScreenColors();
            grid.Draw(500, TPosition2D(plan.GetChartLeft(), plan.GetOrigin().y), &plan, &mode);
        }
        EXPECT_TRUE(images[0] == images[1]) << scroll;
        if (scroll != 0) {
            EXPECT_TRUE(images[1].save(OutputPath("frame_five_years_scrolled.png")));
        }
    }
}

// The resource bands under a long chart, as step areas and as histograms with
// their values, scrolled so that their ticks' dotted lines and steps reach far
// beyond the image: drawn with and without leaving out what cannot show, the
// pictures are the same.
TEST(FrameRender, ResourceBandsLeftOutBeyondTheImageChangeNoPixel)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    plan.SetProjectStartSeconds(kStart);
    plan.SetRestDays(Weekends(400));
    Net net(plan, 8);
    std::vector<Tedge*> works;
    for (int i = 0; i < 7; ++i) works.push_back(net.Work(i, i + 1, 20.0 + 9 * i, "w" + std::to_string(i)));
    plan.RenumberAndRecalculate();
    for (std::size_t i = 0; i < works.size(); ++i)
        GiveResources(plan, works[i],
                      {ResourceRow("crew", 3.0 + static_cast<double>(i), 1),
                       ResourceRow(i % 2 ? "steel" : "crane", 1.5 * static_cast<double>(i + 1), 1)});
    plan.ResizeCustomResourceDays(0, 200);
    for (int d = 3; d < 190; d += 3) plan.customResources[static_cast<std::size_t>(d)] = CustomUse("7", 2.0f + d % 5);
    std::vector<std::string> numbers;
    for (const Trecsource& u : works[1]->GetWorkdata()->resourceUses) numbers.push_back(u.Number);
    numbers.push_back(works[0]->GetWorkdata()->resourceUses[1].Number);
    numbers.push_back("7");
    plan.SetShownResources(numbers);
    PrepareView(plan);
    plan.showResourceValues = 1;
    plan.metrics.resourceScaleCount = 5;
    for (int kind : {0, 1}) {
        plan.resources.DrawKind = kind;
        for (double scroll : {0.0, -900.0, -2500.0}) {
            QImage images[2];
            for (int culled = 0; culled < 2; ++culled) {
                images[culled] = QImage(1200, 900, QImage::Format_RGB32);
                images[culled].fill(Qt::black);
                std::unique_ptr<TQtCanvas> canvas = culled ? std::make_unique<TQtCanvas>(&images[culled])
                                                           : std::make_unique<TUnculledCanvas>(&images[culled]);
                TPertDrawMode mode;
                mode.Canvas = canvas.get();
                plan.Refresh(mode);
                canvas->SetViewportOrg(static_cast<int>(scroll), 0);
                plan.GetGrid()->ApplyScreenColors();
                const TPosition2D origin(plan.GetChartLeft(), plan.GetOrigin().y);
                plan.GetGrid()->Draw(100, origin, &plan, &mode);
                plan.DrawResourceCurves(origin, 100, mode);
            }
            EXPECT_TRUE(images[0] == images[1]) << kind << " " << scroll;
            if (kind == 1 && scroll == -900.0) {
                EXPECT_TRUE(images[1].save(OutputPath("resource_bands_scrolled.png")));
            }
        }
    }
}
