// What the network painter leaves out must not change the picture: a repaint
// that skips works and nodes outside the canvas is compared pixel for pixel
// with one that draws everything, over windows scrolled across generated plans
// (names, time-parameter labels moved about, milestones), and so is one that
// leaves out the shapes a later identical one paints over; and the row index
// of the connectors' crossing test answers as the plain walk over the plan does.
#include "bench/plan_generator.h"
#include "calendar/time_data_flags.h"
#include "core/draw_mode.h"
#include "core/record_io.h"
#include "file/plan_file.h"
#include "model/work_kinds.h"
#include "model/workdata.h"
#include "netview/network_paint_pass.h"
#include "platform/qt/qt_canvas.h"
#include "platform/text.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QImage>

#include <filesystem>
#include <random>
#include <string>

namespace {

// The Qt canvas that never knows its visible part, so the painter draws everything.
class TUnculledCanvas : public TQtCanvas {
public:
    using TQtCanvas::TQtCanvas;
    bool GetVisibleBounds(TRect&) const override { return false; }
};

// A generated plan in the time-scaled view with names of varying length, some
// milestones and, when asked, time-parameter labels of which some were moved.
std::unique_ptr<Tpertgra> NamedPlan(int works, bool timeLabels, unsigned seed)
{
    auto plan = GenerateLayeredPlan(works, seed);
    std::mt19937 rng(seed);
    std::vector<Tedge*> list;
    plan->GetWorks(list);
    const std::string syllable = "\xb9\xa4\xb3\xcc"; // 工程
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string name;
        const int length = 1 + static_cast<int>(rng() % 6);
        for (int k = 0; k < length; ++k) name += syllable;
        list[i]->SetName(name + std::to_string(i));
        if (rng() % 40 == 0 && !list[i]->IsDummy()) list[i]->GetWorkdata()->SetType(workkind::Milestone);
        if (rng() % 25 == 0)
            list[i]->SetLabelOffset(static_cast<int>(rng() % 200) - 100, static_cast<int>(rng() % 160) - 80);
        list[i]->SetRow(rng() % 30);
    }
    plan->UpdateNodeRows();
    plan->SetViewKind(1);
    plan->showGrid = false;
    plan->SetOrigin(20, 60);
    if (timeLabels) {
        plan->showWorkTimeData = 1;
        plan->timeDataShowMode.Set(TTimeDataShowMode::ProjectDays, true);
        plan->ApplyTimeDataShowMode();
    }
    plan->Refresh(TPertDrawMode());
    return plan;
}

// The Qt canvas that draws every shape, those painted over later too, and
// counts the node ellipses and arrow heads it is given, and the copies of
// wave periods.
class TEveryShapeCanvas : public TQtCanvas {
public:
    TEveryShapeCanvas(QImage* image, bool everyShape) : TQtCanvas(image), everyShape_(everyShape) {}
    bool RepaintsShapesOver() const override { return !everyShape_ && TQtCanvas::RepaintsShapesOver(); }
    void DrawRepeatedLines(const std::vector<std::pair<TPoint, TPoint>>& head,
                           const std::vector<std::pair<TPoint, TPoint>>& unit, int step, int count,
                           const std::vector<std::pair<TPoint, TPoint>>& tail) override
    {
        if (unit.size() == 4) periods += count;
        TQtCanvas::DrawRepeatedLines(head, unit, step, count, tail);
    }
    long long periods = 0;
    void Ellipse(int left, int top, int right, int bottom) override
    {
        ++shapes;
        TQtCanvas::Ellipse(left, top, right, bottom);
    }
    void Polygon(const std::vector<TPoint>& points) override
    {
        ++shapes;
        TQtCanvas::Polygon(points);
    }
    int shapes = 0;

private:
    bool everyShape_;
};

// With shapes, the canvas counts the ellipses and arrow heads drawn into it,
// and one not culled draws the shapes painted over later too.
QImage Paint(Tpertgra& plan, bool culled, int width, int height, int scrollX, int scrollY, double scale,
             int* shapes = nullptr, long long* periods = nullptr)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::unique_ptr<TQtCanvas> canvas;
    if (shapes) canvas = std::make_unique<TEveryShapeCanvas>(&image, !culled);
    else if (culled) canvas = std::make_unique<TQtCanvas>(&image);
    else canvas = std::make_unique<TUnculledCanvas>(&image);
    canvas->SetViewportOrg(-scrollX, -scrollY);
    TPertDrawMode mode;
    mode.Canvas = canvas.get();
    mode.OutputKind = kOutputPrintPreview;
    mode.ScaleX = mode.ScaleY = scale;
    plan.Draw(mode);
    if (shapes) *shapes = static_cast<TEveryShapeCanvas&>(*canvas).shapes;
    if (periods) *periods = static_cast<TEveryShapeCanvas&>(*canvas).periods;
    return image;
}

TEST(PaintCulling, CulledRepaintEqualsTheFullOnePixelForPixel)
{
    testsupport::EnsureQtApp();
    struct Case {
        int works;
        bool timeLabels;
        double scale;
    };
    const Case cases[] = {{900, false, 1.0}, {900, true, 1.0}, {500, true, 1.5}};
    for (const Case& c : cases) {
        auto plan = NamedPlan(c.works, c.timeLabels, 7);
        if (c.scale != 1.0) plan->PlaceWorks(c.scale);
        TPertDrawMode size;
        size.ScaleX = size.ScaleY = c.scale;
        const int w = static_cast<int>(plan->GetImageWidth(size));
        const int h = static_cast<int>(plan->GetImageHeight(size));
        ASSERT_GT(w, 1400);
        ASSERT_GT(h, 600);
        // Windows at the corners, the middle and at odd offsets across the drawing.
        const int windows[][2] = {{0, 0}, {w / 2 - 317, h / 2 - 211}, {w - 700, h - 400}, {w / 3 + 13, 7}};
        for (const auto& at : windows) {
            SCOPED_TRACE(std::to_string(c.works) + " works, labels " + std::to_string(c.timeLabels) + " at " +
                         std::to_string(at[0]) + "," + std::to_string(at[1]));
            const QImage culled = Paint(*plan, true, 700, 400, at[0], at[1], c.scale);
            const QImage full = Paint(*plan, false, 700, 400, at[0], at[1], c.scale);
            EXPECT_TRUE(culled == full);
        }
    }
}

TEST(PaintCulling, SamplePlanScrolled)
{
    testsupport::EnsureQtApp();
    const std::filesystem::path path = testsupport::SamplePlanPath("office-building.prt");
    for (int kind : {1, 2}) {
        Tpertgra plan;
        ASSERT_TRUE(TPertHeader(&plan).LoadFromFile(platform::Utf8ToGbk(path.string())));
        plan.SetViewKind(kind);
        plan.Refresh(TPertDrawMode());
        for (int x = 0; x < 1400; x += 170) {
            for (int y : {0, 150, 290}) {
                const QImage culled = Paint(plan, true, 260, 180, x, y, 1.0);
                const QImage full = Paint(plan, false, 260, 180, x, y, 1.0);
                EXPECT_TRUE(culled == full) << kind << " at " << x << "," << y;
            }
        }
    }
}

// Works and nodes at one time on one row draw the same waves, arrow heads and
// ellipses on the same pixels: all but the last of each are left out, and the
// picture is the one that draws them all. Some works have a wider line of
// their own (a wider arrow head), some a colour of their own, some are
// milestones (no waves, no arrow head); the nodes at the same place differ in
// colour when one is critical and the other not.
TEST(PaintCulling, ShapesPaintedOverLaterLeftOutPixelForPixel)
{
    testsupport::EnsureQtApp();
    struct Case {
        int works;
        double scale;
        int x;
    };
    const Case cases[] = {{20000, 1.0, 0}, {20000, 1.0, 377}, {20000, 1.1, 150}, {12000, 1.5, 611}};
    for (const Case& c : cases) {
        auto plan = GenerateLayeredPlan(c.works, 5);
        std::mt19937 rng(5);
        std::vector<Tedge*> works;
        plan->GetWorks(works);
        for (Tedge* w : works) {
            Tworkdata* data = w->GetWorkdata();
            if (rng() % 40 == 0 && !w->IsDummy()) data->SetType(workkind::Milestone);
            if (rng() % 12 == 0) {
                data->customLineWidth = true;
                data->lineWidth = 1 + static_cast<int>(rng() % 4);
            }
            if (rng() % 7 == 0) {
                data->customLineColor = true;
                data->lineColor = static_cast<TColor>(rng() % 0xffffff);
            }
        }
        plan->SetViewKind(1);
        plan->showGrid = false;
        plan->SetOrigin(20, 60);
        plan->RefreshKeepingRows();
        if (c.scale != 1.0) plan->PlaceWorks(c.scale);
        SCOPED_TRACE(std::to_string(c.works) + " works at scale " + std::to_string(c.scale) + ", x " +
                     std::to_string(c.x));
        int fewer = 0, all = 0;
        long long fewerPeriods = 0, allPeriods = 0;
        const QImage leftOut = Paint(*plan, true, 900, 300, c.x, 0, c.scale, &fewer, &fewerPeriods);
        const QImage every = Paint(*plan, false, 900, 300, c.x, 0, c.scale, &all, &allPeriods);
        EXPECT_TRUE(leftOut == every);
        // Most shapes lie under later ones, and so do most waves' periods.
        EXPECT_LT(fewer * 2, all);
        EXPECT_LT(fewerPeriods * 2, allPeriods);
    }
}

// A wave or arrow head that cannot reach the visible part is left out: small
// windows scrolled in odd steps over a plan cut many of them at their edges,
// and the picture is the one that draws them all.
TEST(PaintCulling, ShapesCutByTheWindowEdgesDrawnAsWhole)
{
    testsupport::EnsureQtApp();
    struct Case {
        int works;
        double scale;
        int width, height, step;
    };
    const Case cases[] = {{3000, 1.0, 150, 110, 89}, {2000, 1.5, 230, 70, 131}};
    for (const Case& c : cases) {
        auto plan = NamedPlan(c.works, false, 13);
        if (c.scale != 1.0) plan->PlaceWorks(c.scale);
        TPertDrawMode size;
        size.ScaleX = size.ScaleY = c.scale;
        const int h = static_cast<int>(plan->GetImageHeight(size));
        for (const int y : {0, h / 3 + 5}) {
            for (int x = y % c.step; x < 6 * c.step; x += c.step) {
                const QImage culled = Paint(*plan, true, c.width, c.height, x, y, c.scale);
                const QImage full = Paint(*plan, false, c.width, c.height, x, y, c.scale);
                ASSERT_TRUE(culled == full)
                    << c.works << " works at scale " << c.scale << ", window at " << x << "," << y;
            }
        }
    }
}

// A work whose row lies outside the window is drawn without its name and
// duration only when neither can reach into it: short windows scrolled down in
// odd steps cut names of one to several wrapped lines, and durations, at their
// tops and bottoms, at zooms above and below one; some works have a line far
// wider than the plan's, which moves their labels further off their row.
TEST(PaintCulling, LabelsCutByTheWindowsTopAndBottomDrawnAsWhole)
{
    testsupport::EnsureQtApp();
    struct Case {
        int works;
        double scale;
        int height, step;
    };
    const Case cases[] = {{900, 1.0, 40, 23}, {600, 1.5, 55, 37}, {900, 0.6, 30, 17}};
    for (const Case& c : cases) {
        auto plan = NamedPlan(c.works, false, 21);
        std::vector<Tedge*> works;
        plan->GetWorks(works);
        for (std::size_t i = 0; i < works.size(); i += 9) {
            works[i]->GetWorkdata()->customLineWidth = true;
            works[i]->GetWorkdata()->lineWidth = 25 + static_cast<int>(i % 40);
        }
        if (c.scale != 1.0) plan->PlaceWorks(c.scale);
        TPertDrawMode size;
        size.ScaleX = size.ScaleY = c.scale;
        const int h = static_cast<int>(plan->GetImageHeight(size));
        for (int y = 0; y < h; y += c.step) {
            const QImage culled = Paint(*plan, true, 900, c.height, 40, y, c.scale);
            const QImage full = Paint(*plan, false, 900, c.height, 40, y, c.scale);
            ASSERT_TRUE(culled == full) << c.works << " works at scale " << c.scale << ", window at y " << y;
        }
    }
}

// A work with a long float has its name and duration centred on its line,
// far from the middle between its nodes: windows stepped along the
// float's row meet the labels wherever they stand.
TEST(PaintCulling, LabelsOfAWorkWithALongFloatDrawnAsWhole)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    std::vector<Tvertex*> nodes;
    for (int i = 0; i < 3; ++i) nodes.push_back(plan.AddNode(std::make_unique<Tvertex>()));
    auto link = [&](int a, int b, double days, const std::string& name) {
        auto w = std::make_unique<Tedge>();
        w->SetDuration(days);
        w->SetName(name);
        Tedge* e = nodes[static_cast<std::size_t>(a)]->AppendWork(std::move(w));
        e->SetNodes(nodes[static_cast<std::size_t>(a)], nodes[static_cast<std::size_t>(b)]);
        nodes[static_cast<std::size_t>(a)]->SetOutDegree(nodes[static_cast<std::size_t>(a)]->GetOutDegree() + 1);
        nodes[static_cast<std::size_t>(b)]->SetInDegree(nodes[static_cast<std::size_t>(b)]->GetInDegree() + 1);
    };
    link(0, 1, 2, "short");
    link(1, 2, 150, "floating work");
    link(0, 2, 600, "long");
    plan.RenumberAndRecalculate();
    plan.SetViewKind(1);
    plan.showGrid = false;
    plan.Refresh(TPertDrawMode());
    TPertDrawMode size;
    const int w = static_cast<int>(plan.GetImageWidth(size));
    const int h = static_cast<int>(plan.GetImageHeight(size));
    for (int x = 0; x < w; x += 45) {
        const QImage culled = Paint(plan, true, 90, h, x, 0, 1.0);
        const QImage full = Paint(plan, false, 90, h, x, 0, 1.0);
        ASSERT_TRUE(culled == full) << "window at " << x;
    }
}

TEST(RowOccupancy, AnswersAsThePlainWalkOverThePlan)
{
    testsupport::EnsureQtApp();
    auto plan = NamedPlan(2000, false, 3);
    std::mt19937 rng(11);
    std::vector<Tedge*> works;
    plan->GetWorks(works);
    // Spread over many rows, so that free and taken points both abound.
    for (Tedge* w : works) w->SetRow(rng() % 400);
    plan->UpdateNodeRows();
    plan->Refresh(TPertDrawMode());
    std::vector<Tvertex*> nodes = plan->GetNodes();
    // Half the nodes on whole x, so that probes meet them exactly.
    for (std::size_t i = 0; i < nodes.size(); i += 2)
        nodes[i]->SetPosition(TPosition2D(std::round(nodes[i]->GetPosition().x), nodes[i]->GetPosition().y));
    const TRowOccupancy index(*plan);
    const int maxRow = plan->GetMaxRow();
    int taken = 0;
    for (int k = 0; k < 20000; ++k) {
        int x = 0;
        int row = static_cast<int>(rng() % (maxRow + 3)) - 1;
        const Tedge* ignore = nullptr;
        switch (rng() % 4) {
        case 0: x = static_cast<int>(rng() % 20000); break;
        case 1: {
            const Tvertex* v = nodes[rng() % nodes.size()];
            x = static_cast<int>(v->GetPosition().x);
            row = v->GetRow();
            break;
        }
        default: {
            const Tedge* w = works[rng() % works.size()];
            const TPoint* p = w->GetDrawnPoints();
            x = p[0].x + static_cast<int>(rng() % static_cast<unsigned>(p[3].x - p[0].x + 3)) - 1;
            row = static_cast<int>(w->GetRow());
            if (rng() % 2) ignore = w;
        }
        }
        const bool plain = plan->IsRowPointTaken(x, row, ignore);
        ASSERT_EQ(index.IsTaken(x, row, ignore), plain) << x << " row " << row;
        taken += plain;
    }
    // Both answers occur often enough to mean something.
    EXPECT_GT(taken, 2000);
    EXPECT_LT(taken, 18000);
}

} // namespace
