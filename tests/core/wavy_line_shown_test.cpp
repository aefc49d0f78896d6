// A wavy line leaves out the strokes that lie wholly outside what the canvas
// can show and steps over whole periods before it: what is kept is exactly the
// part of the whole wave that can show, and the pixels are the same.
#include "core/line_shapes.h"
#include "platform/qt/qt_canvas.h"
#include "platform/recording_canvas.h"
#include "tests/support/showing_canvas.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QImage>

#include <array>
#include <memory>

namespace {

using Seg = std::array<int, 4>;

// Takes the first four arguments of a recorded LineTo as x1, y1, x2, y2, the layout Touches reads.
// The order of the calls matters, because the test below walks two such lists in step.
std::vector<Seg> Lines(const TRecordingCanvas& canvas)
{
    std::vector<Seg> out;
    for (const TCanvasCall* c : canvas.Find("LineTo")) out.push_back({c->Args[0], c->Args[1], c->Args[2], c->Args[3]});
    return out;
}

// Compares bounding boxes with the edges included, so a stroke that ends at x = 1000 touches a
// rectangle whose Left is 1000. A slanting stroke whose box overlaps but whose line passes the
// corner counts as touching too.
bool Touches(const Seg& s, const TRect& r)
{
    return std::max(s[0], s[2]) >= r.Left && std::min(s[0], s[2]) <= r.Right && std::max(s[1], s[3]) >= r.Top &&
           std::min(s[1], s[3]) <= r.Bottom;
}

TEST(WavyLineShown, KeepsEveryStrokeThatCanShowInOrder)
{
    const TRect shown(1000, 40, 1300, 90);
    // Waves that cross the shown part, lie inside it, start or end in it, or pass above or below
    // it. Two miss it by one unit: one ends at x = 999, the other starts at 1301.
    const struct {
        int x1, y1, x2, y2, width;
    } waves[] = {{-50, 60, 5000, 60, 1}, {7, 60, 2999, 64, 2},    {1100, 60, 1200, 60, 1},  {0, 20, 5000, 20, 1},
                 {0, 99, 5000, 99, 3},   {0, 130, 5000, 130, 1},  {1290, 60, 90000, 61, 1}, {-90000, 50, 1001, 50, 4},
                 {0, 60, 999, 60, 1},    {1301, 60, 3000, 60, 1}, {0, 60, 5000, 60, 0}};
    for (const auto& w : waves) {
        TRecordingCanvas full;
        TShowingCanvas part(shown);
        for (TRecordingCanvas* c : {&full, static_cast<TRecordingCanvas*>(&part)}) {
            c->Pen.Width = w.width;
            DrawWavyLine(*c, w.x1, w.y1, w.x2, w.y2);
        }
        const std::vector<Seg> all = Lines(full), kept = Lines(part);
        // k advances when the next kept stroke equals the current one of the full wave. A full
        // stroke that is not matched must lie outside the shown part. An extra, altered or
        // reordered kept stroke stops k for good, which the size check after the loop reports.
        std::size_t k = 0;
        for (const Seg& s : all) {
            if (k < kept.size() && kept[k] == s) ++k;
            else EXPECT_FALSE(Touches(s, shown)) << w.x1 << ".." << w.x2 << " lost " << s[0];
        }
        EXPECT_EQ(k, kept.size()) << w.x1 << ".." << w.x2;
        // Only a narrow margin around the shown part is drawn.
        const TRect near(shown.Left - 12, shown.Top - 12, shown.Right + 12, shown.Bottom + 12);
        for (const Seg& s : kept) EXPECT_TRUE(Touches(s, near)) << w.x1 << " kept " << s[0];
        // The pen must end where the full wave ends although the tail was skipped, since a
        // following LineTo would start there.
        EXPECT_EQ(part.PenPos().x, full.PenPos().x);
        EXPECT_EQ(part.PenPos().y, full.PenPos().y);
        EXPECT_EQ(part.Pen.Width, w.width);
    }
}

class TUnculledCanvas : public TQtCanvas {
public:
    using TQtCanvas::TQtCanvas;
    // Reports no visible bounds, which leaves DrawWavyLine nothing to cull against, so this canvas
    // gives the reference picture.
    bool GetVisibleBounds(TRect&) const override { return false; }
};

TEST(WavyLineShown, SamePixelsThroughQt)
{
    testsupport::EnsureQtApp();
    const struct {
        // The scroll moves the origin in device pixels: at 1/1 with -1700 the 400 pixel wide image
        // shows logical x from 1700 to 2100, well inside the waves.
        int zoomNum, zoomDen, scrollX, scrollY;
    } mappings[] = {{1, 1, 0, 0}, {1, 1, -1700, -30}, {2, 1, -2333, 11}, {1, 3, 57, -4}};
    for (const auto& m : mappings) {
        QImage images[2];
        for (int culled = 0; culled < 2; ++culled) {
            images[culled] = QImage(400, 300, QImage::Format_RGB32);
            images[culled].fill(Qt::white);
            std::unique_ptr<TQtCanvas> c = culled ? std::make_unique<TQtCanvas>(&images[culled])
                                                  : std::make_unique<TUnculledCanvas>(&images[culled]);
            c->SetMapMode(MM_ANISOTROPIC);
            c->SetWindowExt(m.zoomDen, m.zoomDen);
            c->SetViewportExt(m.zoomNum, m.zoomNum);
            c->SetViewportOrg(m.scrollX, m.scrollY);
            int row = 0;
            for (int width : {0, 1, 2, 3}) {
                c->Pen.Width = width;
                c->Pen.Color = RGBColor(static_cast<std::uint8_t>(50 * width), 0, 90);
                // y uses row before the increment and the call below uses it after: the first wave
                // runs from (-283, 15) to (3987, 16).
                const int y = 15 + 30 * row++;
                DrawWavyLine(*c, -300 + 17 * row, y, 4000 - 13 * row, y + row);
            }
        }
        EXPECT_TRUE(images[0] == images[1]) << m.zoomNum << "/" << m.zoomDen << " at " << m.scrollX;
    }
}

} // namespace
