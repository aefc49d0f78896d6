// Dotted lines leave out the dashes that lie wholly outside what the canvas can
// show, and the Qt canvas draws a row of dashes in one call: both must leave
// every pixel as the dash-by-dash drawing does.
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

// A recording canvas that shows only the given logical rectangle.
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

// Against the full drawing: the shown drawing keeps the full one's order, keeps
// every dash that touches the shown rectangle, and ends with the same pen position.
TEST(DottedLinesShown, KeepEveryDashThatCanShow)
{
    const TRect shown(100, 40, 300, 90);
    const struct {
        double x1, x2, y, gap;
        int width;
    } rows[] = {{-50, 1000, 60, 3, 1},  {-50.7, 1000.2, 60, 2.5, 1}, {0, 999, 60, 0, 1},   {-9, 500, 60, -4, 1},
                {250, 260, 60, 3, 1},   {0, 1000, 20, 3, 1},         {0, 1000, 95, 3, 3}, {120, 180, 60, 7.25, 2},
                {-1e4, 1e4, 41, 6, 4}, {310, 900, 60, 3, 1},         {0, 99.5, 60, 1, 1}};
    for (const auto& r : rows) {
        TRecordingCanvas full;
        TShowingCanvas part(shown);
        for (TRecordingCanvas* c : {&full, static_cast<TRecordingCanvas*>(&part)}) {
            c->Pen.Width = r.width;
            c->MoveTo(-7, -7);
            DrawDottedHLine(*c, r.x1, r.x2, r.y, r.gap);
        }
        const std::vector<Seg> all = Lines(full), kept = Lines(part);
        std::size_t k = 0;
        for (const Seg& s : all) {
            if (k < kept.size() && kept[k] == s) ++k;
            else EXPECT_FALSE(Touches(s, shown)) << r.x1 << " " << r.gap << " lost " << s[0];
        }
        EXPECT_EQ(k, kept.size()) << r.x1 << " " << r.gap;
        // What is left out lies beyond a narrow margin around the shown part.
        const TRect near(shown.Left - 12, shown.Top - 12, shown.Right + 12, shown.Bottom + 12);
        for (const Seg& s : kept) EXPECT_TRUE(Touches(s, near)) << r.x1 << " " << r.gap << " kept " << s[0];
        EXPECT_EQ(part.PenPos().x, full.PenPos().x);
        EXPECT_EQ(part.PenPos().y, full.PenPos().y);
    }
    const struct {
        int y1, y2, x, gap, width;
    } columns[] = {{-500, 500, 150, 3, 1}, {0, 1000, 150, 0, 2}, {-3, 39, 150, 3, 1}, {0, 1000, 99, 3, 1}, {0, 1000, 301, 2, 3}};
    for (const auto& c : columns) {
        TRecordingCanvas full;
        TShowingCanvas part(shown);
        for (TRecordingCanvas* canvas : {&full, static_cast<TRecordingCanvas*>(&part)}) {
            canvas->Pen.Width = c.width;
            DrawDottedVLine(*canvas, c.y1, c.y2, c.x, c.gap);
        }
        const std::vector<Seg> all = Lines(full), kept = Lines(part);
        std::size_t k = 0;
        for (const Seg& s : all) {
            if (k < kept.size() && kept[k] == s) ++k;
            else EXPECT_FALSE(Touches(s, shown)) << c.y1 << " lost " << s[1];
        }
        EXPECT_EQ(k, kept.size());
        const TRect near(shown.Left - 12, shown.Top - 12, shown.Right + 12, shown.Bottom + 12);
        for (const Seg& s : kept) EXPECT_TRUE(Touches(s, near)) << c.y1 << " kept " << s[1];
        EXPECT_EQ(part.PenPos().x, full.PenPos().x);
        EXPECT_EQ(part.PenPos().y, full.PenPos().y);
    }
}

// The Qt canvas that neither tells what shows nor batches: every dash on its own.
class TDashByDashCanvas : public TQtCanvas {
public:
    using TQtCanvas::TQtCanvas;
    bool GetVisibleBounds(TRect&) const override { return false; }

protected:
    void DrawLines(const std::vector<std::pair<TPoint, TPoint>>& lines) override { TCanvas::DrawLines(lines); }
};

// Pens solid and dotted, thin and wide, at zoom 1, 2 and 1/3, scrolled.
TEST(DottedLinesShown, SamePixelsThroughQt)
{
    testsupport::EnsureQtApp();
    const struct {
        int zoomNum, zoomDen, scrollX, scrollY;
    } mappings[] = {{1, 1, 0, 0}, {1, 1, -700, -30}, {2, 1, -333, 11}, {1, 3, 57, -4}};
    for (const auto& m : mappings) {
        QImage images[2];
        for (int batched = 0; batched < 2; ++batched) {
            images[batched] = QImage(400, 300, QImage::Format_RGB32);
            images[batched].fill(Qt::white);
            std::unique_ptr<TQtCanvas> c = batched ? std::make_unique<TQtCanvas>(&images[batched])
                                                   : std::make_unique<TDashByDashCanvas>(&images[batched]);
            c->SetMapMode(MM_ANISOTROPIC);
            c->SetWindowExt(m.zoomDen, m.zoomDen);
            c->SetViewportExt(m.zoomNum, m.zoomNum);
            c->SetViewportOrg(m.scrollX, m.scrollY);
            int row = 0;
            for (TPenStyle style : {psSolid, psDot}) {
                for (int width : {0, 1, 2, 3}) {
                    c->Pen.Style = style;
                    c->Pen.Width = width;
                    c->Pen.Color = RGBColor(static_cast<std::uint8_t>(40 * width), 0, style == psDot ? 200 : 0);
                    const double y = 10 + 23.0 * row++;
                    DrawDottedHLine(*c, -200.3, 2500, y, row % 3 == 0 ? 2.5 : 3 * std::max(1, width));
                    DrawDottedVLine(*c, -100, 900, 40 + 51 * row, 3 * std::max(1, width) - row % 2);
                }
            }
        }
        EXPECT_TRUE(images[0] == images[1]) << m.zoomNum << "/" << m.zoomDen << " at " << m.scrollX;
    }
}

} // namespace
