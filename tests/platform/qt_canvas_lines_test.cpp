// Thin lines drawn by the Qt canvas against Qt's own line stroker, the oracle:
// the same pixels for lines along the axes (which the canvas fills as runs)
// and for any other line, in both directions, of every short length and long,
// partly or wholly off the image, with and without a clip, at an origin moved.
#include "platform/qt/qt_canvas.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

#include <random>
#include <vector>

namespace {

struct TLine {
    QPoint a, b;
};

// The lines of the table: short and long runs along both axes in both
// directions, diagonals and steep lines, and lines reaching off the image.
std::vector<TLine> LinesToDraw(unsigned seed)
{
    std::vector<TLine> lines;
    for (int len = 1; len <= 6; ++len) {
        const int x = 10 + 12 * len, y = 10 + 7 * len;
        lines.push_back({{x, y}, {x + len, y}});
        lines.push_back({{x, y + 2}, {x - len, y + 2}});
        lines.push_back({{x + 3, y}, {x + 3, y + len}});
        lines.push_back({{x + 5, y + 9}, {x + 5, y + 9 - len}});
        lines.push_back({{x, y + 20}, {x + len, y + 20 - len}});
        lines.push_back({{x, y + 30}, {x + 3 * len, y + 30 + 2 * len}});
    }
    const int off[][4] = {{-30, 50, 400, 50}, {250, -40, 250, 300}, {300, 120, -50, 120}, {120, 400, 120, 150},
                          {-5, -5, -1, -5},   {390, 10, 395, 10},   {-20, -20, 500, 310}};
    for (const auto& o : off) lines.push_back({{o[0], o[1]}, {o[2], o[3]}});
    std::mt19937 rng(seed);
    for (int k = 0; k < 300; ++k) {
        const QPoint a(static_cast<int>(rng() % 420) - 10, static_cast<int>(rng() % 320) - 10);
        QPoint b = a;
        switch (k % 4) {
        case 0: b.rx() += static_cast<int>(rng() % 200) - 100; break;
        case 1: b.ry() += static_cast<int>(rng() % 200) - 100; break;
        default: b += QPoint(static_cast<int>(rng() % 30) - 15, static_cast<int>(rng() % 30) - 15);
        }
        // A line of no length draws nothing on the canvas, as on the
        // original platform, where Qt's stroker sets its one pixel.
        if (a != b) lines.push_back({a, b});
    }
    return lines;
}

TEST(QtCanvasLines, ThinLinesGiveTheStrokersPixels)
{
    testsupport::EnsureQtApp();
    const struct {
        QPoint origin;
        bool clip;
    } cases[] = {{{0, 0}, false}, {{-37, 21}, false}, {{0, 0}, true}, {{15, -8}, true}};
    const std::vector<TLine> lines = LinesToDraw(3);
    for (const auto& c : cases) {
        QImage got(400, 300, QImage::Format_RGB32), want(400, 300, QImage::Format_RGB32);
        got.fill(Qt::white);
        want.fill(Qt::white);
        const QRect clip(31, 17, 290, 211);
        {
            TQtCanvas canvas(&got);
            canvas.SetViewportOrg(c.origin.x(), c.origin.y());
            if (c.clip)
                canvas.SetClipRect(TRect(clip.left() - c.origin.x(), clip.top() - c.origin.y(),
                                         clip.right() + 1 - c.origin.x(), clip.bottom() + 1 - c.origin.y()));
            int k = 0;
            for (const TLine& l : lines) {
                canvas.Pen.Color = RGBColor(40 * (k % 6), 90, 255 - 30 * (k % 8));
                ++k;
                canvas.MoveTo(l.a.x(), l.a.y());
                canvas.LineTo(l.b.x(), l.b.y());
            }
        }
        {
            QPainter p(&want);
            if (c.clip) p.setClipRect(clip);
            int k = 0;
            for (const TLine& l : lines) {
                QPen pen(ToQColor(RGBColor(40 * (k % 6), 90, 255 - 30 * (k % 8))));
                ++k;
                pen.setWidth(1);
                pen.setCosmetic(true);
                pen.setCapStyle(Qt::FlatCap);
                pen.setJoinStyle(Qt::MiterJoin);
                p.setPen(pen);
                p.drawLine(l.a + c.origin, l.b + c.origin);
            }
        }
        EXPECT_FALSE(got == QImage(400, 300, QImage::Format_RGB32));
        EXPECT_TRUE(got == want) << c.origin.x() << "," << c.origin.y() << " clip " << c.clip;
    }
}

// Batches of lines as waves and dotted lines hand them over: short strokes of
// every shape up to and past the stamped reach, runs of one-pixel dashes, and
// long lines mixed in, in batches that cross the image's edges and the clip.
TEST(QtCanvasLines, BatchesOfShortLinesGiveTheStrokersPixels)
{
    testsupport::EnsureQtApp();
    std::mt19937 rng(17);
    std::vector<std::vector<TLine>> batches;
    // Waves: strokes up and down in steps, as across a chart.
    for (int y : {-3, 40, 41, 150, 298}) {
        std::vector<TLine> wave;
        for (int x = -40; x < 440; x += 6) {
            const int up = (x / 6) % 2 ? 2 : -2;
            wave.push_back({{x, y}, {x + 3, y + up}});
            wave.push_back({{x + 3, y + up}, {x + 6, y}});
        }
        batches.push_back(wave);
    }
    // Dashes of dotted lines, along and across.
    std::vector<TLine> dashes;
    for (int x = -10; x < 410; x += 3) dashes.push_back({{x, 77}, {x + 1, 77}});
    for (int y = -10; y < 310; y += 2) dashes.push_back({{222, y}, {222, y + 1}});
    batches.push_back(dashes);
    // Every shape within the reach and a little past it, scattered.
    std::vector<TLine> shapes;
    for (int dx = -18; dx <= 18; ++dx)
        for (int dy = -18; dy <= 18; ++dy)
            if (dx || dy) {
                const QPoint a(static_cast<int>(rng() % 440) - 20, static_cast<int>(rng() % 340) - 20);
                shapes.push_back({a, a + QPoint(dx, dy)});
            }
    batches.push_back(shapes);
    // Strokes ending at every distance from the edges of the image and the clip.
    std::vector<TLine> edges;
    for (int k = -6; k <= 6; ++k)
        for (const QPoint& d : {QPoint(3, 2), QPoint(-3, 2), QPoint(5, -1), QPoint(1, 7), QPoint(-2, -9)}) {
            edges.push_back({{k, 40 + 3 * k}, QPoint(k, 40 + 3 * k) + d});
            edges.push_back({{399 + k, 60 + 3 * k}, QPoint(399 + k, 60 + 3 * k) + d});
            edges.push_back({{90 + 3 * k, k}, QPoint(90 + 3 * k, k) + d});
            edges.push_back({{110 + 3 * k, 299 + k}, QPoint(110 + 3 * k, 299 + k) + d});
            edges.push_back({{31 + k, 120 + 3 * k}, QPoint(31 + k, 120 + 3 * k) + d});
            edges.push_back({{320 + k, 140 + 3 * k}, QPoint(320 + k, 140 + 3 * k) + d});
            edges.push_back({{150 + 3 * k, 17 + k}, QPoint(150 + 3 * k, 17 + k) + d});
            edges.push_back({{170 + 3 * k, 227 + k}, QPoint(170 + 3 * k, 227 + k) + d});
        }
    batches.push_back(edges);
    // A few strokes close together, and long lines among short ones.
    batches.push_back({{{5, 5}, {8, 7}}, {{8, 7}, {11, 5}}, {{300, 200}, {20, 30}}, {{100, 250}, {104, 250}}});
    for (const bool clip : {false, true}) {
        QImage got(400, 300, QImage::Format_RGB32), want(400, 300, QImage::Format_RGB32);
        got.fill(Qt::white);
        want.fill(Qt::white);
        const QRect clipRect(31, 17, 290, 211);
        {
            TQtCanvas canvas(&got);
            canvas.SetViewportOrg(-7, 4);
            if (clip)
                canvas.SetClipRect(
                    TRect(clipRect.left() + 7, clipRect.top() - 4, clipRect.right() + 8, clipRect.bottom() - 3));
            int k = 0;
            for (const auto& batch : batches) {
                canvas.Pen.Color = RGBColor(30 * k, 200 - 20 * k, 90);
                ++k;
                std::vector<std::pair<TPoint, TPoint>> segments;
                for (const TLine& l : batch)
                    segments.push_back({TPoint(l.a.x() + 7, l.a.y() - 4), TPoint(l.b.x() + 7, l.b.y() - 4)});
                canvas.LineSegments(segments);
            }
        }
        {
            QPainter p(&want);
            if (clip) p.setClipRect(clipRect);
            int k = 0;
            for (const auto& batch : batches) {
                QPen pen(ToQColor(RGBColor(30 * k, 200 - 20 * k, 90)));
                ++k;
                pen.setWidth(1);
                pen.setCosmetic(true);
                pen.setCapStyle(Qt::FlatCap);
                p.setPen(pen);
                for (const TLine& l : batch) p.drawLine(l.a, l.b);
            }
        }
        EXPECT_FALSE(got == QImage(400, 300, QImage::Format_RGB32));
        EXPECT_TRUE(got == want) << "clip " << clip;
    }
}

} // namespace
