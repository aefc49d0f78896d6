// A part of the window painted on its own, clipped as the document window
// clips the parts it paints, must show what the same part of a painting of the
// whole region shows: long wavy float lines, dotted dummies, bridged connectors
// and labels cut by the part's edges at every offset, in both network views.
#include "bench/plan_generator.h"
#include "core/draw_mode.h"
#include "model/edge.h"
#include "platform/qt/qt_canvas.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QImage>

#include <random>
#include <string>

namespace {

// The Qt canvas that never knows its visible part, so the painter draws
// everything.
class TUnculledCanvas : public TQtCanvas {
public:
    using TQtCanvas::TQtCanvas;
    bool GetVisibleBounds(TRect&) const override { return false; }
};

// Works joining random earlier layers float over long stretches; one work in
// eight is a dummy; names of every length sit above the lines; the rows are
// few, so lines cross each other's rows and the connectors hop them.
std::unique_ptr<Tpertgra> CrowdedPlan(int viewKind)
{
    auto plan = GenerateLayeredPlan(600, 5);
    std::mt19937 rng(9);
    std::vector<Tedge*> works;
    plan->GetWorks(works);
    for (std::size_t i = 0; i < works.size(); ++i) {
        std::string name;
        for (unsigned k = rng() % 5; k > 0; --k) name += "\xb9\xa4\xb3\xcc"; // 工程
        works[i]->SetName(name + std::to_string(i));
        works[i]->SetRow(rng() % 12);
    }
    plan->UpdateNodeRows();
    plan->SetViewKind(viewKind);
    plan->criticalDoubleLine = true;
    plan->SetOrigin(20, 60);
    plan->Refresh(TPertDrawMode());
    return plan;
}

// The region from (left, top) of the given size, painted on a
// canvas of its own; with a part, only the part (in the image's pixels) is
// cleared and painted, under a clip, as the document window paints one.
QImage Paint(Tpertgra& plan, bool culled, int left, int top, QSize size, const QRect* part)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    std::unique_ptr<TQtCanvas> canvas =
        culled ? std::make_unique<TQtCanvas>(&image) : std::make_unique<TUnculledCanvas>(&image);
    canvas->Brush.Color = plan.GetBackgroundColor(kOutputScreen);
    canvas->Brush.Style = bsSolid;
    const TRect local = part ? TRect(part->left(), part->top(), part->right() + 1, part->bottom() + 1)
                             : TRect(0, 0, size.width(), size.height());
    canvas->FillRect(local);
    if (part) canvas->SetClipRect(local);
    TPertDrawMode mode;
    mode.Setup(canvas.get(), kOutputScreen, 100.0, left, top);
    mode.ApplyZoomToCanvas();
    plan.Draw(mode);
    return image;
}

TEST(WindowPaint, APartShowsWhatThePaintingOfTheWholeRegionShows)
{
    testsupport::EnsureQtApp();
    for (int viewKind : {1, 2}) {
        auto plan = CrowdedPlan(viewKind);
        TPertDrawMode size;
        const int width = static_cast<int>(plan->GetImageWidth(size));
        const int height = static_cast<int>(plan->GetImageHeight(size));
        ASSERT_GT(width, 4000);
        ASSERT_GT(height, 500);
        // The whole region, drawn without leaving anything out.
        const QSize region(2400, 1000);
        const int regionLeft = width / 2 - region.width() / 2;
        const QImage whole = Paint(*plan, false, regionLeft, 0, region, nullptr);
        // Parts at odd offsets within the region, each in a picture larger
        // than itself, as the window's picture has a margin around what shows.
        const QRect parts[] = {{0, 0, 700, 400},    {313, 57, 640, 333}, {1271, 190, 811, 260}, {37, 401, 500, 300},
                               {1999, 3, 401, 497}, {905, 300, 97, 211}, {640, 11, 1200, 130},  {2210, 613, 190, 96}};
        for (const QRect& part : parts) {
            SCOPED_TRACE("view " + std::to_string(viewKind) + " part at " + std::to_string(part.x()) + "," +
                         std::to_string(part.y()));
            const int margin = 37;
            const QRect inPicture(QPoint(margin, margin), part.size());
            const QImage picture = Paint(*plan, true, regionLeft + part.x() - margin, part.y() - margin,
                                         part.size() + QSize(2 * margin, 2 * margin), &inPicture);
            EXPECT_TRUE(picture.copy(inPicture) == whole.copy(part));
        }
    }
}

} // namespace
