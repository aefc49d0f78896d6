// Thin lines drawn by the Qt canvas against Qt's own line stroker, the oracle:
// the same pixels for lines along the axes (which the canvas fills as runs)
// and for any other line, in both directions, of every short length and long,
// partly or wholly off the image, with and without a clip, at an origin moved.
#include "platform/qt/qt_canvas.h"
#include "tests/support/test_support.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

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
            if (c.clip) canvas.SetClipRect(TRect(clip.left() - c.origin.x(), clip.top() - c.origin.y(),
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

} // namespace
