// Thin lines drawn by the Qt canvas against Qt's own line stroker, the oracle:
// the same pixels for lines along the axes (which the canvas fills as runs)
// and for any other line, in both directions, of every short length and long,
// partly or wholly off the image, with and without a clip, at an origin moved.
#include "platform/qt/qt_canvas.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <climits>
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

// Copies of a period (a wave's four strokes, a dash) give the pixels and the
// pen position of the same lines handed over one by one: copies wholly inside,
// crossing the image's edges and the clip, past the image, none, one, and at
// the far end of the coordinates; on a zoomed canvas and with a wide pen too.
TEST(QtCanvasLines, RepeatedLinesGiveThePixelsOfTheLinesOneByOne)
{
    testsupport::EnsureQtApp();
    using TSegs = std::vector<std::pair<TPoint, TPoint>>;
    auto wave = [](int x, int y) {
        return TSegs{{TPoint(x, y), TPoint(x + 3, y - 2)},
                     {TPoint(x + 3, y - 2), TPoint(x + 6, y)},
                     {TPoint(x + 6, y), TPoint(x + 9, y + 2)},
                     {TPoint(x + 9, y + 2), TPoint(x + 12, y)}};
    };
    const TSegs dash{{TPoint(-20, 77), TPoint(-19, 77)}};
    const TSegs head{{TPoint(-30, 50), TPoint(-27, 50)}}, tail{{TPoint(380, 50), TPoint(390, 53)}};
    const struct {
        const char* name;
        TSegs head, unit;
        int step, count;
        TSegs tail;
        bool clip;
        int zoom, width;
        int per; // the window units that zoom viewport units stand for
        int originX;
    } cases[] = {
        {"wave across the image", head, wave(-27, 50), 12, 34, tail, false, 1, 1, 1, 3},
        {"wave across the clip", head, wave(-27, 50), 12, 34, tail, true, 1, 1, 1, 3},
        {"wave along the top edge", {}, wave(5, 1), 12, 30, {}, false, 1, 1, 1, 3},
        {"wave along the clip's top", {}, wave(5, 18), 12, 30, {}, true, 1, 1, 1, 3},
        {"wave past the image", {}, wave(350, 100), 12, 40, {}, false, 1, 1, 1, 3},
        {"one copy", head, wave(40, 100), 12, 1, tail, false, 1, 1, 1, 3},
        {"no copy", head, wave(40, 100), 12, 0, tail, false, 1, 1, 1, 3},
        {"dashes", {}, dash, 3, 150, {}, true, 1, 1, 1, 3},
        {"far right of the coordinates", {}, wave(INT_MAX - 100, 120), 12, 20, {}, false, 1, 1, 1, 200 - INT_MAX},
        {"zoomed", head, wave(-27, 50), 12, 34, tail, false, 2, 1, 1, 3},
        {"wide pen", head, wave(-27, 50), 12, 34, tail, false, 1, 2, 1, 3},
        // Copies that lie no whole number of pixels apart.
        {"zoomed by a tenth", head, wave(-27, 50), 12, 40, tail, false, 11, 1, 10, 3},
        {"zoomed by a tenth across the clip", head, wave(-27, 50), 12, 40, tail, true, 11, 1, 10, 3},
        {"zoomed by a tenth along the top edge", {}, wave(5, 1), 12, 30, {}, false, 11, 1, 10, 3},
        {"zoomed out by a third", head, wave(-27, 50), 12, 60, tail, false, 2, 1, 3, 3},
        {"dashes zoomed by a quarter", {}, dash, 3, 150, {}, true, 5, 1, 4, 3},
        // Copies that lie a whole number of pixels apart only in groups, some
        // of their ends at a pixel and a half, far out in both directions.
        {"zoomed by a tenth far right", {}, wave(1000003, 50), 12, 40, {}, false, 11, 1, 10, -1100000},
        {"zoomed by a tenth far left", {}, wave(-1000003, 50), 12, 40, {}, false, 11, 1, 10, 1100007},
        {"zoomed out to five eighths", head, wave(-27, 50), 12, 60, tail, false, 5, 1, 8, 3},
        {"zoomed by thirteen eighths far left", {}, wave(-900001, 90), 12, 30, {}, true, 13, 1, 8, 1462510},
        {"zoomed by seven thirds", {}, wave(5, 60), 12, 30, {}, false, 7, 1, 3, 3},
    };
    for (const auto& c : cases) {
        QImage got(400, 300, QImage::Format_RGB32), want(400, 300, QImage::Format_RGB32);
        TPoint gotPen, wantPen;
        for (const bool repeated : {true, false}) {
            QImage& image = repeated ? got : want;
            image.fill(Qt::white);
            TQtCanvas canvas(&image);
            canvas.SetMapMode(MM_ANISOTROPIC);
            canvas.SetWindowExt(c.per, c.per);
            canvas.SetViewportExt(c.zoom, c.zoom);
            canvas.SetViewportOrg(c.originX, -2);
            if (c.clip) canvas.SetClipRect(TRect(31, 17, 320, 228));
            canvas.Pen.Width = c.width;
            canvas.Pen.Color = RGBColor(200, 30, 90);
            // A line drawn before in another colour, which the copies cover in part.
            canvas.MoveTo(0, 50);
            canvas.LineTo(400, 50);
            canvas.Pen.Color = RGBColor(20, 130, 40);
            if (repeated) {
                canvas.LineSegmentsRepeated(c.head, c.unit, c.step, c.count, c.tail);
            } else {
                TSegs all = c.head;
                auto moved = [](int x, long long shift) {
                    return static_cast<int>(std::clamp<long long>(x + shift, INT_MIN, INT_MAX));
                };
                for (int k = 0; k < c.count; ++k)
                    for (const auto& [a, b] : c.unit)
                        all.push_back(
                            {TPoint(moved(a.x, 1LL * c.step * k), a.y), TPoint(moved(b.x, 1LL * c.step * k), b.y)});
                all.insert(all.end(), c.tail.begin(), c.tail.end());
                canvas.LineSegments(all);
            }
            (repeated ? gotPen : wantPen) = canvas.PenPos();
        }
        EXPECT_TRUE(got == want) << c.name;
        EXPECT_EQ(gotPen.x, wantPen.x) << c.name;
        EXPECT_EQ(gotPen.y, wantPen.y) << c.name;
    }
}

// Qt's pen for a thin line in the colour, as the stroker draws it.
QPen StrokerPen(const QColor& color)
{
    QPen pen(color);
    pen.setWidth(1);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Short lines crossing an edge of an image (each a batch of its own, in a
// colour of its own) give the stroker's pixels: every start from a stamp's
// reach outside to a reach inside each edge and each corner, in shapes
// running every way, up to the reach, on images of two sizes.
TEST(QtCanvasLines, ShortLinesAcrossTheImagesEdgesGiveTheStrokersPixels)
{
    testsupport::EnsureQtApp();
    const QPoint shapes[] = {{3, -2},  {-3, 2},  {3, 2},   {-3, -2}, {16, 16}, {-16, -16}, {16, -7},
                             {-7, 16}, {1, 0},   {0, -1},  {-5, 1},  {2, 13},  {-13, -1},  {0, 16}};
    const int reach = 16;
    for (const QSize size : {QSize(480, 480), QSize(530, 490)}) {
        const int w = size.width(), h = size.height();
        for (int o = -reach; o <= reach; ++o) {
            std::vector<TLine> lines;
            for (std::size_t k = 0; k < std::size(shapes); ++k) {
                const int along = 20 + 33 * static_cast<int>(k);
                const QPoint d = shapes[k];
                lines.push_back({{o, along}, QPoint(o, along) + d});                 // left
                lines.push_back({{w - 1 + o, along}, QPoint(w - 1 + o, along) + d}); // right
                lines.push_back({{along, o}, QPoint(along, o) + d});                 // top
                lines.push_back({{along, h - 1 + o}, QPoint(along, h - 1 + o) + d}); // bottom
            }
            // The corners, the start as far from both edges.
            const QPoint d = shapes[static_cast<std::size_t>(o + reach) % std::size(shapes)];
            for (const QPoint& corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
                lines.push_back({corner + QPoint(o, -o), corner + QPoint(o, -o) + d});
            QImage got(size, QImage::Format_RGB32), want(size, QImage::Format_RGB32);
            got.fill(Qt::white);
            want.fill(Qt::white);
            {
                TQtCanvas canvas(&got);
                canvas.SetViewportOrg(5, -3);
                int k = 0;
                for (const TLine& l : lines) {
                    canvas.Pen.Color = RGBColor(7 * (k % 30), 90, 255 - 11 * (k % 20));
                    ++k;
                    canvas.LineSegments({{TPoint(l.a.x() - 5, l.a.y() + 3), TPoint(l.b.x() - 5, l.b.y() + 3)}});
                }
            }
            {
                QPainter p(&want);
                int k = 0;
                for (const TLine& l : lines) {
                    p.setPen(StrokerPen(ToQColor(RGBColor(7 * (k % 30), 90, 255 - 11 * (k % 20)))));
                    ++k;
                    p.drawLine(l.a, l.b);
                }
            }
            EXPECT_TRUE(got == want) << w << "x" << h << " start " << o << " from the edges";
        }
    }
}

// Waves (a wave's strokes handed over as copies of one period) partly shown
// across every edge of an image, in every phase and at rows up to and past the
// top and bottom edges, at a scale of one and zoomed, give the pixels of
// Qt's stroker drawing their lines one by one.
TEST(QtCanvasLines, WavesAcrossTheImagesEdgesGiveTheStrokersPixels)
{
    testsupport::EnsureQtApp();
    using TSegs = std::vector<std::pair<TPoint, TPoint>>;
    struct TWave {
        TSegs head, unit;
        int count = 0;
    };
    const struct {
        int zoom, per; // viewport units for window units
    } scales[] = {{1, 1}, {11, 10}, {5, 8}};
    for (const auto& scale : scales) {
        for (int phase = 0; phase < 12; ++phase) {
            // Rows near the top and bottom edges and in between; starts left of
            // the image and inside it, ends inside and right of it.
            std::vector<TWave> waves;
            for (const int y : {-3, -2, -1, 0, 1, 2, 3, 60, 296, 297, 298, 299, 300, 301, 302}) {
                const int n = static_cast<int>(waves.size());
                const int x = (n % 2 ? 20 : -40) - phase + n;
                waves.push_back({{{TPoint(x - 3, y), TPoint(x, y)}},
                                 {{TPoint(x, y), TPoint(x + 3, y - 2)},
                                  {TPoint(x + 3, y - 2), TPoint(x + 6, y)},
                                  {TPoint(x + 6, y), TPoint(x + 9, y + 2)},
                                  {TPoint(x + 9, y + 2), TPoint(x + 12, y)}},
                                 n % 3 == 0 ? 40 : 20 + phase});
            }
            auto color = [](std::size_t k) { return RGBColor(static_cast<int>(15 * k), 130, 40); };
            QImage got(400, 300, QImage::Format_RGB32), want(400, 300, QImage::Format_RGB32);
            got.fill(Qt::white);
            want.fill(Qt::white);
            std::vector<std::vector<QLine>> mapped; // each wave's lines, in device pixels
            {
                TQtCanvas canvas(&got);
                canvas.SetMapMode(MM_ANISOTROPIC);
                canvas.SetWindowExt(scale.per, scale.per);
                canvas.SetViewportExt(scale.zoom, scale.zoom);
                for (std::size_t k = 0; k < waves.size(); ++k) {
                    const TWave& w = waves[k];
                    canvas.Pen.Color = color(k);
                    canvas.LineSegmentsRepeated(w.head, w.unit, 12, w.count, {});
                    auto& lines = mapped.emplace_back();
                    auto add = [&](TPoint a, TPoint b) {
                        canvas.LPtoDP(a);
                        canvas.LPtoDP(b);
                        if (a.x != b.x || a.y != b.y) lines.push_back(QLine(a.x, a.y, b.x, b.y));
                    };
                    for (const auto& [a, b] : w.head) add(a, b);
                    for (int c = 0; c < w.count; ++c)
                        for (const auto& [a, b] : w.unit)
                            add(TPoint(a.x + 12 * c, a.y), TPoint(b.x + 12 * c, b.y));
                }
            }
            {
                QPainter p(&want);
                for (std::size_t k = 0; k < mapped.size(); ++k) {
                    p.setPen(StrokerPen(ToQColor(color(k))));
                    for (const QLine& line : mapped[k]) p.drawLine(line);
                }
            }
            EXPECT_TRUE(got == want) << "zoom " << scale.zoom << "/" << scale.per << " phase " << phase;
        }
    }
}

} // namespace
