// Dotted lines leave out the dashes that lie wholly outside what the canvas can
// show, and the Qt canvas draws a row of dashes in one call: both must leave
// every pixel as the dash-by-dash drawing does.
#include "core/line_shapes.h"
#include "platform/qt/qt_canvas.h"
#include "platform/recording_canvas.h"
#include "platform/saturate.h"
#include "tests/support/showing_canvas.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QImage>

#include <array>
#include <memory>
#include <string>

namespace {

using Seg = std::array<int, 4>;

// The lines drawn and the squares filled (as the corners of the pixels they
// cover), in the order drawn.
std::vector<Seg> Lines(const TRecordingCanvas& canvas)
{
    std::vector<Seg> out;
    for (const TCanvasCall& c : canvas.Calls) {
        if (c.Op == "LineTo") out.push_back({c.Args[0], c.Args[1], c.Args[2], c.Args[3]});
        else if (c.Op == "FillRect") out.push_back({c.Args[0], c.Args[1], c.Args[2] - 1, c.Args[3] - 1});
    }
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
    } rows[] = {{-50, 1000, 60, 3, 1}, {-50.7, 1000.2, 60, 2.5, 1}, {0, 999, 60, 0, 1},  {-9, 500, 60, -4, 1},
                {250, 260, 60, 3, 1},  {0, 1000, 20, 3, 1},         {0, 1000, 95, 3, 3}, {120, 180, 60, 7.25, 2},
                {-1e4, 1e4, 41, 6, 4}, {310, 900, 60, 3, 1},        {0, 99.5, 60, 1, 1}, {-1e4, 1e4, 39, 6, 5},
                {0, 1000, 92, 2.5, 5}};
    for (const auto& r : rows) {
        TRecordingCanvas full;
        TShowingCanvas part(shown);
        for (TRecordingCanvas* c : {&full, static_cast<TRecordingCanvas*>(&part)}) {
            c->Pen.Width = r.width;
            c->MoveTo(-7, -7);
            DrawDottedHLine(*c, r.x1, r.x2, r.y, r.gap);
        }
        const std::vector<Seg> all = Lines(full), kept = Lines(part);
        EXPECT_FALSE(all.empty()) << r.x1 << " " << r.gap;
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
    } columns[] = {{-500, 500, 150, 3, 1}, {0, 1000, 150, 0, 2}, {-3, 39, 150, 3, 1}, {0, 1000, 99, 3, 1},
                   {0, 1000, 301, 2, 3},   {0, 1000, 98, 2, 5},  {-3, 39, 150, 3, 5}};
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

// The straightforward drawing of a dotted line: dashes p long starting p + gap
// apart (at least one unit), each of p one-pixel rows (columns) centred on the
// line, every one drawn on its own.
void RowByRowH(TCanvas& c, double x1, double x2, double y, double gap)
{
    const int p = std::max(1, c.Pen.Width);
    const int saved = c.Pen.Width;
    c.Pen.Width = 1;
    const int y0 = p == 1 ? TruncateToInt(y) : TruncateToInt(y - p / 2);
    for (int i = 0; i < p; ++i) {
        for (long long d = TruncateToInt(x1); static_cast<double>(d) <= x2;
             d = std::max(d + 1, static_cast<long long>(TruncateToInt(static_cast<double>(d) + p + gap)))) {
            c.MoveTo(static_cast<int>(d), y0 + i);
            c.LineTo(static_cast<int>(d + p), y0 + i);
        }
    }
    c.Pen.Width = saved;
}

void RowByRowV(TCanvas& c, int y1, int y2, int x, int gap)
{
    const int p = std::max(1, c.Pen.Width);
    const int saved = c.Pen.Width;
    c.Pen.Width = 1;
    const int x0 = p == 1 ? x : x - p / 2;
    for (int i = 0; i < p; ++i) {
        for (int d = y1; d <= y2; d += std::max(1, p + gap)) {
            c.MoveTo(x0 + i, d);
            c.LineTo(x0 + i, d + p);
        }
    }
    c.Pen.Width = saved;
}

// Wide pens at zoom 1 and 2, scrolled, plain and dotted and exclusive-or: the
// pixels are those of the row-by-row drawing, dash by dash on the Qt canvas.
TEST(DottedLinesShown, WidePensSamePixelsAsRowByRow)
{
    testsupport::EnsureQtApp();
    const struct {
        int zoom, scrollX, scrollY;
    } mappings[] = {{1, 0, 0}, {1, -700, -30}, {2, 0, 0}, {2, -333, 11}};
    for (const auto& m : mappings) {
        QImage images[2];
        for (int drawn = 0; drawn < 2; ++drawn) {
            images[drawn] = QImage(500, 400, QImage::Format_RGB32);
            images[drawn].fill(Qt::white);
            std::unique_ptr<TQtCanvas> c = drawn ? std::make_unique<TQtCanvas>(&images[drawn])
                                                 : std::make_unique<TDashByDashCanvas>(&images[drawn]);
            if (m.zoom != 1) {
                c->SetMapMode(MM_ANISOTROPIC);
                c->SetWindowExt(1, 1);
                c->SetViewportExt(m.zoom, m.zoom);
            }
            c->SetViewportOrg(m.scrollX, m.scrollY);
            c->Brush.Color = clLime;
            int row = 0;
            for (TPenStyle style : {psSolid, psDot}) {
                for (TPenMode mode : {pmCopy, pmXor}) {
                    if (style == psDot && mode == pmXor) continue;
                    for (int width : {2, 3, 5}) {
                        c->Pen.Style = style;
                        c->Pen.Mode = mode;
                        c->Pen.Width = width;
                        c->Pen.Color = RGBColor(static_cast<std::uint8_t>(40 * width), mode == pmXor ? 90 : 0,
                                                style == psDot ? 200 : 0);
                        const double y = 7.5 + 19.0 * row;
                        const double gap = row % 3 == 0 ? 2.5 : 2 * width - row % 2;
                        const int x = 30 + 37 * row + (m.scrollX < 0 ? 350 : 0);
                        const int vgap = 3 * width - row % 3;
                        if (drawn) {
                            DrawDottedHLine(*c, -200.3, 2500, y, gap);
                            DrawDottedVLine(*c, -100, 900, x, vgap);
                        } else {
                            RowByRowH(*c, -200.3, 2500, y, gap);
                            RowByRowV(*c, -100, 900, x, vgap);
                        }
                        ++row;
                    }
                }
            }
            EXPECT_EQ(c->Brush.Color, clLime);
        }
        EXPECT_TRUE(images[0] == images[1]) << "zoom " << m.zoom << " at " << m.scrollX;
        images[1].save(QString::fromStdString(testsupport::TestOutputPath(
            "dotted_wide_pens_zoom" + std::to_string(m.zoom) + "_" + std::to_string(-m.scrollX) + ".png")));
    }
}

} // namespace
