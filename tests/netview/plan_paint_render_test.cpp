// The sample plans painted through Tpertgra::Draw in each network view kind,
// in print and in screen colours, written as PNG under test-output/ to be
// looked at, with probes of what each view must show.
#include "calendar/chart_frame.h"
#include "calendar/time_data_flags.h"
#include "core/draw_mode.h"
#include "core/record_io.h"
#include "core/text_layout.h"
#include "file/plan_file.h"
#include "model/vertex.h"
#include "plan/pertgra.h"
#include "platform/qt/qt_canvas.h"
#include "platform/text.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <filesystem>

namespace {

std::filesystem::path SamplePath(const char* name) { return testsupport::SamplePlanPath(name); }

QString OutputPath(const std::string& name) { return QString::fromStdString(testsupport::TestOutputPath(name)); }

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

// Pixels of the area that are not the background.
int Ink(const QImage& image, const QRect& area, QRgb background)
{
    int ink = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ink += image.pixel(x, y) != background;
    return ink;
}

// Each sample in each network view: the title and the rulers above the chart,
// every node in its place, and every shown resource's band filled, where the
// view draws them.
TEST(PlanPaintRender, SampleInEveryNetworkView)
{
    testsupport::EnsureQtApp();
    struct Case {
        const char* sample;
        int kind;
        int outputKind;
        const char* file;
    };
    const Case cases[] = {
        {"office-building.prt", 1, kOutputPrintPreview, "plan_time_scaled.png"},
        {"office-building.prt", 2, kOutputPrintPreview, "plan_logical.png"},
        {"office-building.prt", 3, kOutputPrintPreview, "plan_resource.png"},
        {"office-building.prt", 1, kOutputScreen, "plan_time_scaled_screen.png"},
        {"residential-estate.prt", 1, kOutputScreen, "plan_residential_time_scaled_screen.png"},
        {"residential-estate.prt", 3, kOutputPrintPreview, "plan_resource_estate.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Tpertgra plan;
        ASSERT_TRUE(TPertHeader(&plan).LoadFromFile(platform::Utf8ToGbk(SamplePath(c.sample).string())));
        const QImage image = Paint(plan, c.kind, c.outputKind);
        ASSERT_TRUE(image.save(OutputPath(c.file))) << c.file;
        const TColor back = plan.GetBackgroundColor(c.outputKind);
        const QRgb background = qRgb(back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF);
        const int width = image.width();
        const TPosition2D origin = plan.GetOrigin();
        if (c.kind != 2) {
            EXPECT_GT(Ink(image, QRect(0, 0, width, static_cast<int>(origin.y - plan.titleGap)), background), 200)
                << "the title";
            EXPECT_GT(Ink(image,
                          QRect(0, static_cast<int>(origin.y), width, static_cast<int>(plan.GetChartTop() - origin.y)),
                          background),
                      1000)
                << "the rulers";
        }
        if (c.kind != 3) {
            double rx = 0, ry = 0;
            plan.GetNodeRadius(rx, ry);
            for (const Tvertex* v : plan.GetNodes()) {
                const TPosition2D at = v->GetPosition();
                EXPECT_GT(Ink(image,
                              QRect(static_cast<int>(at.x - rx), static_cast<int>(at.y - ry),
                                    static_cast<int>(2 * rx) + 1, static_cast<int>(2 * ry) + 1),
                              background),
                          0)
                    << "node " << v->GetNumber();
            }
        }
        if (c.kind != 2) {
            const double H = plan.GetDrawMetrics().resourceRowHeight;
            const double y0 = origin.y + plan.GetRulerHeight() + plan.GetRowsHeight();
            ASSERT_FALSE(plan.GetShownResources().empty());
            for (std::size_t band = 0; band < plan.GetShownResources().size(); ++band) {
                const int top = static_cast<int>(y0 + static_cast<double>(band) * H);
                EXPECT_GT(Ink(image, QRect(0, top, width, static_cast<int>(H)), background), 2000) << "band " << band;
            }
        }
    }
}

// The larger sample reads at its stored scale in the time-scaled view: every
// work's name wraps into three lines at most and stays below the rulers.
TEST(PlanPaintRender, LargerSampleNamesReadAtTheStoredScale)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    ASSERT_TRUE(TPertHeader(&plan).LoadFromFile(platform::Utf8ToGbk(SamplePath("residential-estate.prt").string())));
    plan.SetViewKind(1);
    plan.Refresh(TPertDrawMode());
    const TPertDrawMode measureOnly; // no canvas: the name's height, nothing drawn
    const double rulersBottom = plan.GetGrid()->GetChartTop(&plan);
    int works = 0;
    for (Tvertex* v : plan.GetNodes()) {
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
            if (w->IsDummy()) continue;
            ++works;
            const double h = w->DrawName(measureOnly, plan);
            auto screen = CreateScreenCanvas();
            w->SelectNameFont(*screen, plan);
            const double lineHeight = screen->TextHeight(ConvertToUnicodeString(w->GetName()));
            // h is the lines' heights and a gap of 1 between each two.
            const double lines = (h + 1.0) / (lineHeight + 1.0);
            EXPECT_LE(lines, 3.0) << platform::GbkToUtf8(w->GetName());
            EXPECT_GE(w->GetRowY(plan) - w->GetLineWidth(plan) - h, rulersBottom)
                << platform::GbkToUtf8(w->GetName()) << " stands in the rulers";
        }
    }
    EXPECT_GE(works, 500);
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
