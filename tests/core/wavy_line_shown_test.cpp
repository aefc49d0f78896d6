// A wavy line leaves out the halves of its wave that lie wholly outside what
// the canvas can show: the shown drawing keeps every piece that can show, in
// order, ends with the pen where the full one does, and through Qt leaves
// every pixel as the full drawing does.
#include "core/line_shapes.h"
#include "platform/qt/qt_canvas.h"
#include "platform/recording_canvas.h"
#include "tests/support/test_support.h"

#include <QImage>
#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using Seg = std::array<int, 4>;

class TShowingCanvas : public TRecordingCanvas {
public:
    explicit TShowingCanvas(TRect shown) : shown_(shown) {}
    bool GetVisibleBounds(TRect& bounds) const override
    {
        bounds = shown_;
        return true;
    }

private:
    TRect shown_;
};

std::vector<Seg> Lines(const TRecordingCanvas& canvas)
{
    std::vector<Seg> out;
    for (const TCanvasCall* c : canvas.Find("LineTo")) out.push_back({c->Args[0], c->Args[1], c->Args[2], c->Args[3]});
    return out;
}

bool Touches(const Seg& s, const TRect& r)
{
    return std::max(s[0], s[2]) >= r.Left && std::min(s[0], s[2]) <= r.Right && std::max(s[1], s[3]) >= r.Top &&
           std::min(s[1], s[3]) <= r.Bottom;
}

TEST(WavyLineShown, KeepsEveryPieceThatCanShow)
{
    const TRect shown(100, 40, 300, 90);
    const struct {
        int x1, y1, x2, y2, width;
    } cases[] = {{-500, 60, 2000, 60, 1}, {-500, 60, 2000, 70, 3}, {0, 60, 140, 60, 2},   {150, 60, 250, 60, 1},
                 {310, 60, 900, 60, 1},   {-900, 60, 90, 60, 1},   {0, 20, 1000, 20, 1},  {0, 20, 1000, 20, 12},
                 {0, 200, 1000, 200, 1},  {-3000, 95, 5000, 95, 4}, {99, 60, 100, 60, 1}, {-10000, 60, 10000, 60, 0}};
    for (const auto& c : cases) {
        TRecordingCanvas full;
        TShowingCanvas part(shown);
        for (TRecordingCanvas* canvas : {&full, static_cast<TRecordingCanvas*>(&part)}) {
            canvas->Pen.Width = c.width;
            DrawWavyLine(*canvas, c.x1, c.y1, c.x2, c.y2);
        }
        const std::vector<Seg> all = Lines(full), kept = Lines(part);
        std::size_t k = 0;
        for (const Seg& s : all) {
            if (k < kept.size() && kept[k] == s) ++k;
            else EXPECT_FALSE(Touches(s, shown)) << c.x1 << " width " << c.width << " lost " << s[0];
        }
        EXPECT_EQ(k, kept.size()) << c.x1 << " width " << c.width;
        EXPECT_EQ(part.PenPos().x, full.PenPos().x);
        EXPECT_EQ(part.PenPos().y, full.PenPos().y);
        EXPECT_EQ(part.Pen.Width, c.width);
        // A long wave far from the shown part keeps only its lead and its tail.
        if (c.y1 == 200) EXPECT_EQ(kept.size(), 2u);
    }
}

class TFullCanvas : public TQtCanvas {
public:
    using TQtCanvas::TQtCanvas;
    bool GetVisibleBounds(TRect&) const override { return false; }
};

TEST(WavyLineShown, SamePixelsThroughQt)
{
    testsupport::EnsureQtApp();
    const struct {
        int zoomNum, zoomDen, scrollX, scrollY;
    } mappings[] = {{1, 1, 0, 0}, {1, 1, -700, -30}, {25, 2, -5000, -200}, {1, 3, 57, -4}};
    for (const auto& m : mappings) {
        QImage images[2];
        for (int culled = 0; culled < 2; ++culled) {
            images[culled] = QImage(400, 300, QImage::Format_RGB32);
            images[culled].fill(Qt::white);
            std::unique_ptr<TQtCanvas> c = culled ? std::make_unique<TQtCanvas>(&images[culled])
                                                  : std::make_unique<TFullCanvas>(&images[culled]);
            c->SetMapMode(MM_ANISOTROPIC);
            c->SetWindowExt(m.zoomDen, m.zoomDen);
            c->SetViewportExt(m.zoomNum, m.zoomNum);
            c->SetViewportOrg(m.scrollX, m.scrollY);
            c->SetClipRect(TRect(0, 0, 2000, 2000));
            for (int i = 0; i < 8; ++i) {
                c->Pen.Width = i % 4;
                c->Pen.Color = RGBColor(static_cast<std::uint8_t>(30 * i), 0, 120);
                DrawWavyLine(*c, -300 + 7 * i, 12 + 21 * i, 3000 - 11 * i, 12 + 21 * i + (i % 3));
            }
        }
        EXPECT_TRUE(images[0] == images[1]) << m.zoomNum << "/" << m.zoomDen << " at " << m.scrollX;
    }
}

} // namespace
