// What the document window leaves for later must look the same when it is
// done: the Gantt rows, rebuilt only when the Gantt chart is asked for, against
// a rebuild at the refresh; the picture, painted where it shows and then part
// by part as the view scrolls, against one painting of the whole picture; the
// parts to paint against a pixel-by-pixel account of what is painted.
#include "app/pertfm.h"
#include "app/pertmainfm.h"
#include "bench/plan_generator.h"
#include "file/plan_file.h"
#include "gantt/gantt.h"
#include "netview/logical_layout.h"
#include "platform/programdir.h"
#include "platform/qt/qt_bitmap.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>

#include <random>
#include <set>
#include <utility>

namespace {

// ---- parts to paint ----

using PixelSet = std::set<std::pair<int, int>>;

void AddPixels(PixelSet& set, const TRect& r)
{
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) set.insert({x, y});
}

TEST(PicturePainting, PartsCoverWhatShowsAndNeverPaintAPixelTwice)
{
    // A 60 by 40 image at (100, 50), views walking over and beyond it.
    const struct {
        int x, y, w, h;
    } views[] = {{100, 50, 20, 10}, {110, 50, 20, 10}, {130, 60, 20, 10}, {90, 40, 20, 10},  {150, 80, 30, 30},
                 {0, 0, 10, 10},    {100, 50, 60, 40}, {200, 200, 5, 5},  {95, 45, 100, 100}};
    for (int start = 0; start < 6; ++start) {
        const int ahead = start % 2 ? 7 : 0;
        TCustombitmap picture;
        picture.SetSize(60, 40);
        // A view past the 60 by 40 image brings it to (100, 50), where it stays.
        picture.FollowView(100, 50, 10, 10);
        ASSERT_EQ(picture.OriginX(), 100);
        ASSERT_EQ(picture.OriginY(), 50);
        const TRect image(100, 50, 160, 90);
        PixelSet painted;
        for (std::size_t i = static_cast<std::size_t>(start / 2); i < std::size(views); ++i) {
            const auto& v = views[i];
            const TRect visible(v.x, v.y, v.x + v.w, v.y + v.h);
            const TRect before = picture.GetPainted();
            const std::vector<TRect> parts = picture.TakeUnpaintedParts(visible, ahead);
            EXPECT_LE(parts.size(), 4u);
            for (const TRect& part : parts) {
                for (int y = part.Top; y < part.Bottom; ++y)
                    for (int x = part.Left; x < part.Right; ++x) {
                        EXPECT_TRUE(image.Contains(TPoint(x, y))) << i << ": " << x << "," << y;
                        EXPECT_TRUE(painted.insert({x, y}).second) << i << ": painted twice " << x << "," << y;
                    }
            }
            // What shows within the image is painted, and the painted part
            // is exactly the rectangle the picture reports.
            TRect shown;
            if (IntersectRect(shown, visible, image)) {
                for (int y = shown.Top; y < shown.Bottom; ++y)
                    for (int x = shown.Left; x < shown.Right; ++x) EXPECT_TRUE(painted.count({x, y})) << i;
            }
            PixelSet reported;
            AddPixels(reported, picture.GetPainted());
            EXPECT_EQ(reported, painted) << i;
            // Growing, the painted part grows by `ahead` at least, within the image.
            const TRect after = picture.GetPainted();
            if (!before.IsEmpty() && !parts.empty()) {
                if (after.Left < before.Left) {
                    EXPECT_TRUE(after.Left <= before.Left - ahead || after.Left == 100) << i;
                }
                if (after.Top < before.Top) {
                    EXPECT_TRUE(after.Top <= before.Top - ahead || after.Top == 50) << i;
                }
                if (after.Right > before.Right) {
                    EXPECT_TRUE(after.Right >= before.Right + ahead || after.Right == 160) << i;
                }
                if (after.Bottom > before.Bottom) {
                    EXPECT_TRUE(after.Bottom >= before.Bottom + ahead || after.Bottom == 90) << i;
                }
            }
        }
    }
}

TEST(PicturePainting, ANewSizeOrPlaceForgetsWhatWasPainted)
{
    TCustombitmap picture;
    picture.SetSize(100, 100);
    picture.TakeUnpaintedParts(TRect(0, 0, 50, 50));
    EXPECT_EQ(picture.GetPainted(), TRect(0, 0, 50, 50));
    picture.SetSize(100, 100);
    EXPECT_TRUE(picture.GetPainted().IsEmpty()) << "the same size";
    picture.TakeUnpaintedParts(TRect(0, 0, 50, 50));
    EXPECT_FALSE(picture.FollowView(10, 10, 50, 50));
    EXPECT_EQ(picture.GetPainted(), TRect(0, 0, 50, 50)) << "a view inside the image moves nothing";
    EXPECT_TRUE(picture.FollowView(80, 0, 50, 50));
    EXPECT_TRUE(picture.GetPainted().IsEmpty());
    picture.TakeUnpaintedParts(TRect(80, 0, 130, 50));
    picture.MarkUnpainted();
    EXPECT_TRUE(picture.GetPainted().IsEmpty());
}

// ---- the window ----

std::unique_ptr<Tpertgra> NetworkPlan(int works, int kind)
{
    auto plan = GenerateLayeredPlan(works, 7);
    plan->SetViewKind(kind);
    plan->RenumberAndRecalculate();
    plan->RefreshKeepingRows();
    return plan;
}

// The whole picture painted in one go, as the window painted it before it
// painted in parts: the background, then the plan at the picture's origin.
QImage WholePicture(Tpertfm& w)
{
    Tpertgra& plan = *w.GetPlan();
    TCustombitmap& picture = w.GetPicture();
    const int kind = plan.ScreenUsesPrintColors() ? kOutputScreenPrintColors : kOutputScreen;
    plan.UseScreenColors();
    TBitmap whole(picture.Width(), picture.Height());
    TCanvas& canvas = whole.Canvas();
    canvas.Brush.Color = plan.GetBackgroundColor(kind);
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(TRect(0, 0, whole.Width(), whole.Height()));
    TPertDrawMode mode;
    mode.Setup(&canvas, kind, w.GetZoom(), picture.OriginX(), picture.OriginY());
    mode.ApplyZoomToCanvas();
    plan.Draw(mode);
    whole.ReleaseCanvas();
    return BitmapImage(whole).copy();
}

// Pixels of the painted part that differ from the whole painting.
int DifferingPixels(Tpertfm& w, const QImage& whole)
{
    TCustombitmap& picture = w.GetPicture();
    const QImage& image = BitmapImage(picture.GetBitmap());
    const TRect p = picture.GetPainted();
    int differing = 0;
    for (int y = p.Top; y < p.Bottom; ++y)
        for (int x = p.Left; x < p.Right; ++x) {
            const int px = x - picture.OriginX(), py = y - picture.OriginY();
            differing += image.pixel(px, py) != whole.pixel(px, py);
        }
    return differing;
}

class LazyWindow : public ::testing::Test {
protected:
    void SetUp() override { testsupport::EnsureQtApp(); }
    std::unique_ptr<Tpertfm> Open(std::unique_ptr<Tpertgra> plan, int width, int height)
    {
        auto window = std::make_unique<Tpertfm>(std::move(plan));
        window->resize(width, height);
        window->show();
        window->RedrawDocument();
        window->RepaintPaintBox();
        return window;
    }
    bool Covered(Tpertfm& w)
    {
        const QSize view = w.ScrollBox()->viewport()->size();
        const TRect p = w.GetPicture().GetPainted();
        const int x = w.GetHorzPosition(), y = w.GetVertPosition();
        return p.Left <= x && p.Top <= y && p.Right >= x + view.width() && p.Bottom >= y + view.height();
    }
};

TEST_F(LazyWindow, PaintedInPartsAsTheViewScrollsTheSameAsPaintedWhole)
{
    const struct {
        int kind;
        double zoom;
    } cases[] = {{1, 100.0}, {1, 130.0}, {0, 100.0}, {2, 100.0}, {3, 120.0}};
    for (const auto& [kind, zoom] : cases) {
        auto w = Open(NetworkPlan(600, kind), 520, 380);
        w->SetZoom(zoom);
        w->RedrawDocument();
        w->RepaintPaintBox();
        const QSize view = w->ScrollBox()->viewport()->size();
        ASSERT_GT(w->PaintBox()->width(), view.width() + Tpertfm::kPictureMargin)
            << kind << ": a drawing wider than the picture";
        // A redraw paints what shows and no more.
        EXPECT_EQ(w->GetPicture().GetPainted(), TRect(0, 0, view.width(), view.height())) << kind;
        // Right, down, back left and up inside the margin; then past it, where
        // the picture moves and is painted anew.
        const std::pair<int, int> steps[] = {
            {40, 0}, {300, 0},  {300, 200}, {10, 200},
            {10, 0}, {700, 90}, {0, 0},     {view.width() + Tpertfm::kPictureMargin, 0}};
        for (const auto& [x, y] : steps) {
            w->SetHorzPosition(x);
            w->SetVertPosition(y);
            const std::string where = std::to_string(kind) + " " + std::to_string(zoom) + " at " +
                                      std::to_string(w->GetHorzPosition()) + "," + std::to_string(w->GetVertPosition());
            EXPECT_TRUE(Covered(*w)) << where;
            EXPECT_EQ(DifferingPixels(*w, WholePicture(*w)), 0) << where;
            // The screen shows the painted picture.
            const TRect p = w->GetPicture().GetPainted();
            const int px = w->GetHorzPosition() - w->GetPicture().OriginX();
            const int py = w->GetVertPosition() - w->GetPicture().OriginY();
            EXPECT_EQ(w->GetScreen().Pixel(px + 5, py + 5), w->GetPicture().GetBitmap().Pixel(px + 5, py + 5)) << where;
            EXPECT_FALSE(p.IsEmpty());
        }
        EXPECT_TRUE(
            BitmapImage(w->GetScreen())
                .save(QString::fromStdString(testsupport::TestOutputPath(
                    "lazy_picture_" + std::to_string(kind) + "_" + std::to_string(static_cast<int>(zoom)) + ".png"))));
    }
}

TEST_F(LazyWindow, AWiderWindowPaintsWhatItNowShows)
{
    auto w = Open(NetworkPlan(600, 1), 400, 300);
    const TRect before = w->GetPicture().GetPainted();
    w->resize(700, 500);
    QApplication::processEvents();
    EXPECT_TRUE(Covered(*w));
    EXPECT_NE(w->GetPicture().GetPainted(), before);
    EXPECT_EQ(DifferingPixels(*w, WholePicture(*w)), 0);
}

// A layered plan of 600 works in the time-scaled view saved in the folder;
// empty when it could not be saved.
std::string SavedLayeredPlan(const testsupport::TempDir& dir)
{
    const std::string file = dir.File("layered.prt");
    auto plan = GenerateLayeredPlan(600, 7);
    plan->SetViewKind(1);
    return TPertHeader(plan.get()).SaveToFile(file) ? file : std::string();
}

// A plan opened through the main window is painted where it shows, once the
// window is maximized, and the painting is the whole one's there.
TEST_F(LazyWindow, AnOpenedPlanShowsWhollyPainted)
{
    testsupport::TempDir dir;
    platform::SetProgramDirForTests(dir.Path() + "/");
    const std::string file = SavedLayeredPlan(dir);
    ASSERT_FALSE(file.empty());
    {
        Tpertmainfm main;
        main.resize(1000, 700);
        main.show();
        QApplication::processEvents();
        main.Controller().OpenFile(main, file);
        QMdiSubWindow* sub = main.MdiArea()->currentSubWindow();
        ASSERT_NE(sub, nullptr);
        auto* w = qobject_cast<Tpertfm*>(sub->widget());
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(sub->isMaximized());
        EXPECT_FALSE(w->GetPlan()->IsModified());
        EXPECT_TRUE(w->GetPlan()->AreGanttRowsStale()) << "a network view opens without Gantt rows";
        const QSize view = w->ScrollBox()->viewport()->size();
        EXPECT_GT(view.width(), 600);
        EXPECT_TRUE(Covered(*w));
        EXPECT_EQ(DifferingPixels(*w, WholePicture(*w)), 0);
        QApplication::processEvents();
        EXPECT_TRUE(Covered(*w));
        EXPECT_TRUE(main.grab().toImage().save(QString::fromStdString(testsupport::TestOutputPath("lazy_opened.png"))));
    }
    platform::SetProgramDirForTests("");
}

// A window wider and taller than the picture a document window starts with
// paints an opened plan once, at its first redraw: the picture has no view to
// follow before it.
TEST_F(LazyWindow, AnOpenedPlanIsPaintedOnceInAWindowLargerThanTheFirstPicture)
{
    testsupport::TempDir dir;
    platform::SetProgramDirForTests(dir.Path() + "/");
    const std::string file = SavedLayeredPlan(dir);
    ASSERT_FALSE(file.empty());
    {
        Tpertmainfm main;
        main.resize(2600, 2300);
        main.show();
        QApplication::processEvents();
        const std::int32_t paintsBefore = PaintCounter;
        main.Controller().OpenFile(main, file);
        QMdiSubWindow* sub = main.MdiArea()->currentSubWindow();
        ASSERT_NE(sub, nullptr);
        auto* w = qobject_cast<Tpertfm*>(sub->widget());
        ASSERT_NE(w, nullptr);
        const QSize view = w->ScrollBox()->viewport()->size();
        ASSERT_GT(view.width(), 2000);
        ASSERT_GT(view.height(), 2000);
        EXPECT_EQ(PaintCounter - paintsBefore, 1);
        EXPECT_TRUE(Covered(*w));
        EXPECT_EQ(DifferingPixels(*w, WholePicture(*w)), 0);
    }
    platform::SetProgramDirForTests("");
}

// ---- Gantt rows ----

struct RowDigest {
    std::int32_t workNumber;
    TPosition2D position;
    double height;
    std::vector<std::pair<std::string, int>> cells; // text and line count
    bool operator==(const RowDigest&) const = default;
};

std::vector<RowDigest> Digest(const Tgantt& gantt)
{
    std::vector<RowDigest> out;
    for (int i = 0; i < gantt.rows.GetCount(); ++i) {
        const TGanttEdgeRow& row = *gantt.rows.GetItem(i);
        RowDigest d{row.GetWork()->GetWorkNumber(), row.GetPosition(), row.GetHeight(), {}};
        for (int c = 0; c < row.GetCellCount(); ++c)
            d.cells.emplace_back(row.GetCell(c)->GetText(), static_cast<int>(row.GetCell(c)->Lines.size()));
        out.push_back(std::move(d));
    }
    return out;
}

// An edit in a network view: longer works and a moved start, recalculated.
void Edit(Tpertgra& plan)
{
    std::vector<Tedge*> works;
    plan.GetWorks(works);
    for (std::size_t i = 0; i < works.size(); i += 7)
        if (!works[i]->IsDummy()) works[i]->SetDuration(works[i]->GetDuration() + 3.0);
    plan.RenumberAndRecalculate();
}

// The refresh as it was when it rebuilt the Gantt rows in every view, at the
// same step: after the node rows, before the view's layout and time axis.
void RefreshRebuildingRows(Tpertgra& plan, bool keepRows)
{
    if (!keepRows) plan.UpdateNodeRows();
    const int kind = plan.GetViewKind();
    plan.LinkParentWork(nullptr);
    plan.RebuildGanttRows();
    if (kind == 2) Tlogicpert(10).Arrange(plan, 1.0);
    if (kind == 1) {
        if (!keepRows) plan.ArrangeRows();
        plan.PlaceWorks(1.0);
    }
    plan.UpdateTimeAxis();
}

TEST(LazyGanttRows, AfterEditsInAnotherViewTheSameAsRebuiltAtTheRefresh)
{
    testsupport::EnsureQtApp(); // the rows measure their texts
    for (int kind : {1, 2, 3}) {
        for (bool keepRows : {false, true}) {
            const std::string where = std::to_string(kind) + (keepRows ? " keeping rows" : "");
            auto lazy = NetworkPlan(300, kind);
            auto eager = NetworkPlan(300, kind);
            Edit(*lazy);
            if (keepRows) lazy->RefreshKeepingRows();
            else lazy->Refresh(TPertDrawMode());
            Edit(*eager);
            RefreshRebuildingRows(*eager, keepRows);
            EXPECT_FALSE(eager->AreGanttRowsStale());
            EXPECT_TRUE(lazy->AreGanttRowsStale()) << where;
            // Painting the view the plan is in needs no Gantt rows.
            TBitmap bitmap(800, 600);
            TPertDrawMode mode;
            mode.Setup(&bitmap.Canvas(), kOutputScreen, 100.0, 0.0, 0.0);
            lazy->Draw(mode);
            bitmap.ReleaseCanvas();
            EXPECT_TRUE(lazy->AreGanttRowsStale()) << where << ": a network painting rebuilt the rows";
            lazy->SetViewKind(0);
            const std::vector<RowDigest> rows = Digest(*lazy->GetGantt());
            EXPECT_FALSE(lazy->AreGanttRowsStale()) << where;
            const std::vector<RowDigest> expected = Digest(*eager->GetGantt());
            ASSERT_GT(expected.size(), 200u) << where;
            EXPECT_TRUE(rows == expected) << where;
        }
    }
}

// Through the window: a change recomputed in the network view, then the
// Gantt chart laid out without a recalculation, looks the same whether its
// rows were built when asked for or right at the refresh, as they once were.
TEST_F(LazyWindow, GanttViewAfterAChangeInTheNetworkViewAsWithRowsRebuiltAtTheRefresh)
{
    QImage shown[2];
    for (bool eager : {false, true}) {
        auto changed = NetworkPlan(300, 1);
        Edit(*changed);
        auto w = Open(std::move(changed), 700, 500);
        w->RecomputeAndRedraw();
        EXPECT_TRUE(w->GetPlan()->AreGanttRowsStale());
        if (eager) w->GetPlan()->EnsureGanttRows();
        w->GetPlan()->SetViewKind(0);
        w->RelayoutAndRedraw();
        EXPECT_FALSE(w->GetPlan()->AreGanttRowsStale());
        shown[eager] = BitmapImage(w->GetScreen()).copy();
    }
    ASSERT_EQ(shown[0].size(), shown[1].size());
    EXPECT_TRUE(shown[0] == shown[1]) << "the Gantt chart depends on when its rows were built";
    EXPECT_TRUE(
        shown[0].save(QString::fromStdString(testsupport::TestOutputPath("lazy_gantt_after_network_edit.png"))));
}

// ---- undo ----

struct Timing {
    std::vector<std::int32_t> nodeNumbers;
    std::vector<double> values; // node times, then each work's start, duration and floats
    bool operator==(const Timing&) const = default;
};

Timing TimingOf(const Tpertgra& plan)
{
    Timing t;
    for (const Tvertex* v : plan.GetNodes()) {
        t.nodeNumbers.push_back(v->GetNumber());
        t.values.push_back(v->GetTime());
    }
    std::vector<Tedge*> works;
    const_cast<Tpertgra&>(plan).GetWorks(works);
    for (const Tedge* w : works)
        t.values.insert(t.values.end(), {w->GetStart(), w->GetDuration(), w->GetTotalFloat(), w->GetFreeFloat()});
    return t;
}

// An undone or redone plan is shown as calculated: numbering and calculating
// it once more changes nothing.
TEST_F(LazyWindow, UndoAndRedoShowThePlanCalculated)
{
    auto w = Open(NetworkPlan(400, 1), 600, 400);
    w->PushUndo(w->GetPlan());
    Edit(*w->GetPlan());
    w->GetPlan()->RefreshKeepingRows();
    w->PushUndo(w->GetPlan());
    const Timing edited = TimingOf(*w->GetPlan());
    for (bool undo : {true, false, true}) {
        ASSERT_EQ(undo ? w->Undo() : w->Redo(), 1);
        Tpertgra& shown = *w->GetPlan();
        const Timing before = TimingOf(shown);
        EXPECT_EQ(before == edited, !undo) << (undo ? "undo" : "redo");
        shown.RenumberAndRecalculate();
        EXPECT_TRUE(TimingOf(shown) == before) << (undo ? "undo" : "redo");
    }
}

} // namespace
