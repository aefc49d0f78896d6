// Texts without a clip or a turn are drawn at their place without saving the
// painter: the pixels must be those of the saved, translated way that a text
// with a clip takes. The texts also keep their extents while the measuring
// font stays, and tall boxes filled in bands keep the pixels of one fill.
#include "platform/font_substitution.h"
#include "platform/qt/qt_canvas.h"
#include "platform/text.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFontDatabase>
#include <QImage>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every text goes the saved way, with a clip that holds the whole image.
class TClippedTextCanvas : public TQtCanvas {
public:
    using TQtCanvas::TQtCanvas;
    void TextOut(int x, int y, const UnicodeString& text) override
    {
        const TRect all(-100000, -100000, 100000, 100000);
        TextRun(x, y, text, &all);
    }
};

struct TTextCase {
    const char* font;
    int height;
    TFontStyles style;
    TBrushStyle brush;
    const char* text;
};

void DrawTexts(TQtCanvas& c, int zoom)
{
    const TTextCase cases[] = {
        {"Tahoma", -11, 0, bsClear, "2024.5 1 2 30 31"},
        {"宋体", -12, 0, bsClear, "一二三四五六日 工人(t)"},
        {"Arial", -15, fsBold, bsSolid, "Bold 1234.5 on white"},
        {"黑体", -13, fsItalic, bsSolid, "旬 半月 月 ratio 2.5"},
        {"Times New Roman", -20, fsUnderline, bsClear, "underlined"},
        {"隶书", -16, 0, bsClear, "示例建设单位"},
        {"Tahoma", -11, 0, bsClear, "  lead and trail  "},
        {"宋体", -13, fsBold, bsSolid, "混合Mixed 12.5% （全角）【注】"},
        {"Courier New", -12, fsStrikeOut, bsClear, "struck 0123"},
    };
    c.SetMapMode(MM_ANISOTROPIC);
    c.SetWindowExt(1, 1);
    c.SetViewportExt(zoom, zoom);
    c.SetViewportOrg(-7 * zoom, 3);
    int y = 2;
    for (int round = 0; round < 2; ++round) {
        for (const TTextCase& t : cases) {
            c.Font.Name = platform::Utf8ToUtf16(t.font);
            c.Font.SetHeight(t.height);
            c.Font.Style = t.style;
            c.Font.Color = RGBColor(20 * y % 255, 90, 160);
            c.Brush.Style = t.brush;
            c.Brush.Color = RGBColor(250, 240, 200);
            const UnicodeString text = platform::Utf8ToUtf16(t.text);
            c.TextOut(3 + 7 * round, y, text);
            // A line drawn between texts must keep its own pen.
            c.Pen.Color = RGBColor(200, 0, 0);
            c.MoveTo(0, y + 1);
            c.LineTo(150, y + 1);
            y += 22;
        }
    }
}

TEST(QtCanvasText, UnsavedTextsGiveTheSavedPixels)
{
    testsupport::EnsureQtApp();
    for (int zoom : {1, 2}) {
        QImage images[2];
        for (int clipped = 0; clipped < 2; ++clipped) {
            images[clipped] = QImage(700, 800, QImage::Format_RGB32);
            images[clipped].fill(Qt::white);
            std::unique_ptr<TQtCanvas> c = clipped ? std::make_unique<TClippedTextCanvas>(&images[clipped])
                                                   : std::make_unique<TQtCanvas>(&images[clipped]);
            DrawTexts(*c, zoom);
        }
        EXPECT_FALSE(images[0] == QImage(700, 800, QImage::Format_RGB32)) << zoom;
        EXPECT_TRUE(images[0] == images[1]) << zoom;
    }
}

// Lines and texts by turns, in pens and colours that come back: drawn on one
// canvas, which keeps the pens it built, they give the pixels of a fresh
// canvas for every shape.
TEST(QtCanvasText, PensComeBackBetweenTextsAndLines)
{
    testsupport::EnsureQtApp();
    struct TStep {
        bool text;
        TColor color;
        int width; // of a line's pen
    };
    const TColor red = RGBColor(200, 0, 0), blue = RGBColor(0, 0, 220), green = RGBColor(0, 150, 0);
    const TStep steps[] = {{false, red, 1},  {true, blue, 0},   {false, red, 1},  {true, blue, 0},
                           {true, green, 0}, {false, red, 3},   {true, green, 0}, {false, red, 3},
                           {false, blue, 1}, {true, blue, 0},   {false, blue, 1}, {true, red, 0},
                           {false, red, 1},  {false, green, 2}, {true, green, 0}};
    auto draw = [](TQtCanvas& c, const TStep& step, int k) {
        const int y = 6 + 16 * k;
        if (step.text) {
            c.Font.Name = u"Tahoma";
            c.Font.SetHeight(-12);
            c.Font.Color = step.color;
            c.Brush.Style = bsClear;
            c.TextOut(20 + 3 * k, y, u"W 12.5 gy");
            return;
        }
        c.Pen.Color = step.color;
        c.Pen.Width = step.width;
        // Slanted: drawn by the painter's pen, not as a run of pixels.
        c.MoveTo(5, y);
        c.LineTo(150, y + 11);
    };
    QImage kept(180, 260, QImage::Format_RGB32), fresh(180, 260, QImage::Format_RGB32);
    kept.fill(Qt::white);
    fresh.fill(Qt::white);
    {
        TQtCanvas c(&kept);
        int k = 0;
        for (const TStep& step : steps) draw(c, step, k++);
    }
    int k = 0;
    for (const TStep& step : steps) {
        TQtCanvas c(&fresh);
        draw(c, step, k++);
    }
    EXPECT_FALSE(kept == QImage(180, 260, QImage::Format_RGB32));
    EXPECT_TRUE(kept == fresh);
}

TEST(QtCanvasText, ExtentsStayWithTheFont)
{
    testsupport::EnsureQtApp();
    QImage image(10, 10, QImage::Format_RGB32);
    TQtCanvas c(&image);
    const UnicodeString texts[] = {u"30", u"一二三", u"30", u"Wide text", u"一二三"};
    std::vector<TSize> first;
    for (const UnicodeString& t : texts) first.push_back(c.TextExtent(t));
    EXPECT_EQ(first[0], first[2]);
    EXPECT_LT(first[0].cx, first[3].cx);
    // A bigger font measures wider, and going back gives the first extents.
    c.Font.SetHeight(-30);
    EXPECT_GT(c.TextExtent(u"30").cx, first[0].cx);
    EXPECT_GT(c.TextExtent(u"30").cy, first[0].cy);
    c.Font.SetHeight(-11);
    for (std::size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(c.TextExtent(texts[i]), first[i]) << i;
}

} // namespace

namespace {

// Rectangles and filled rectangles, solid and hatched, on a clear or painted
// background, of every size around the band height, against Qt filling each
// whole: the same pixels.
TEST(QtCanvasFill, TallBoxesFilledInBandsGiveTheWholeFill)
{
    testsupport::EnsureQtApp();
    const QRect boxes[] = {QRect(3, 2, 40, 95),     QRect(50, 1, 33, 96),    QRect(90, 5, 61, 600),
                           QRect(160, 0, 17, 1070), QRect(190, 7, 900, 300), QRect(1100, 3, 600, 1000),
                           QRect(-20, -30, 70, 400)};
    const struct {
        TBrushStyle style;
        bool background;
        bool fillRect;
    } fills[] = {{bsSolid, false, false},   {bsBDiagonal, true, false}, {bsCross, false, false},
                 {bsFDiagonal, true, true}, {bsSolid, false, true},     {bsDiagCross, false, true}};
    for (const auto& f : fills) {
        QImage got(1800, 1100, QImage::Format_RGB32);
        got.fill(Qt::white);
        {
            TQtCanvas c(&got);
            c.Pen.Style = psClear;
            c.Brush.Style = f.style;
            c.Brush.Color = RGBColor(30, 60, 200);
            c.SetBkColor(RGBColor(250, 230, 0));
            c.SetBkMode(f.background ? OPAQUE : TRANSPARENT);
            for (const QRect& b : boxes) {
                const TRect r(b.left(), b.top(), b.right() + 1, b.bottom() + 1);
                if (f.fillRect) c.FillRect(r);
                else c.Rectangle(r);
            }
        }
        // The whole-fill way, through a canvas whose fills are each one call.
        QImage whole(1800, 1100, QImage::Format_RGB32);
        whole.fill(Qt::white);
        {
            QPainter p(&whole);
            p.setPen(Qt::NoPen);
            const QColor colour = ToQColor(RGBColor(30, 60, 200));
            const Qt::BrushStyle style = f.style == bsSolid       ? Qt::SolidPattern
                                         : f.style == bsBDiagonal ? Qt::BDiagPattern
                                         : f.style == bsFDiagonal ? Qt::FDiagPattern
                                         : f.style == bsCross     ? Qt::CrossPattern
                                                                  : Qt::DiagCrossPattern;
            for (const QRect& b : boxes) {
                if (f.background) p.fillRect(b, ToQColor(RGBColor(250, 230, 0)));
                if (f.fillRect) {
                    p.fillRect(b, QBrush(colour, style));
                } else {
                    p.setBrush(QBrush(colour, style));
                    p.drawRect(b);
                }
            }
        }
        EXPECT_TRUE(got == whole) << f.style << " " << f.background << " " << f.fillRect;
    }
}

} // namespace

namespace {

// Texts all round the edges of the image and of a clip, in and out of view,
// drawn by the canvas, which leaves out what cannot show: the same pixels as
// the part of a larger image, where every text lies well inside and nothing
// is left out.
TEST(QtCanvasText, TextsLeftOutAtTheEdgesCouldNotShow)
{
    testsupport::EnsureQtApp();
    const char* texts[] = {"工作12", "2025.3", "Wg", "资源 resource 1(t)"};
    std::vector<QPoint> places;
    for (int x : {-90, -60, -31, -12, -3, 0, 5, 37, 140, 230, 262, 287, 296, 299, 301, 320})
        for (int y : {-40, -19, -14, -8, -2, 0, 26, 33, 90, 144, 150, 186, 193, 199, 205, 230})
            places.emplace_back(x, y);
    auto draw = [&](QImage& image, int margin, bool clip) {
        image.fill(Qt::white);
        TQtCanvas canvas(&image);
        canvas.SetViewportOrg(margin, margin);
        if (clip) canvas.SetClipRect(TRect(40, 30, 241, 151));
        canvas.Brush.Style = bsClear;
        int k = 0;
        for (const QPoint& at : places) {
            canvas.Font.Name = k % 2 ? u"宋体" : u"Tahoma";
            canvas.Font.SetHeight(k % 3 ? -12 : -16);
            canvas.Font.Color = RGBColor(10 * (k % 20), 60, 120);
            canvas.Brush.Style = k % 5 ? bsClear : bsSolid;
            canvas.Brush.Color = RGBColor(250, 240, 200);
            canvas.TextOut(at.x(), at.y(), platform::Utf8ToUtf16(texts[k % 4]));
            ++k;
        }
    };
    for (const bool clip : {false, true}) {
        QImage got(300, 200, QImage::Format_RGB32), whole(700, 600, QImage::Format_RGB32);
        draw(got, 0, clip);
        draw(whole, 200, clip);
        EXPECT_FALSE(got == QImage(300, 200, QImage::Format_RGB32)) << clip;
        EXPECT_TRUE(got == whole.copy(200, 200, 300, 200)) << clip;
    }
}

} // namespace

namespace {

// Canvases on the application's thread share the texts they laid out: a
// repaint, which takes a canvas of its own, draws through the glyph runs an
// earlier canvas shaped. Each step below is such a repaint after the ones
// before it, with the table as they left it; its pixels must be those of the
// painter's own text (every text through the clipped, saved way, which never
// draws through the runs) in a font, at a zoom and on a device of its own.
struct TRepaintCase {
    const char* name;
    const char* font;
    int height;
    TFontStyles style;
    int zoomIn, zoomOut; // the scale zoomIn / zoomOut
    int resolution;
    QImage::Format format;
};

const TRepaintCase kRepaints[] = {
    {"first paint", "Tahoma", -11, 0, 1, 1, 96, QImage::Format_RGB32},
    {"repaint", "Tahoma", -11, 0, 1, 1, 96, QImage::Format_RGB32},
    {"bold", "Tahoma", -11, fsBold, 1, 1, 96, QImage::Format_RGB32},
    {"italic", "Tahoma", -11, fsItalic, 1, 1, 96, QImage::Format_RGB32},
    {"other family", "Arial", -11, 0, 1, 1, 96, QImage::Format_RGB32},
    {"one pixel higher", "Tahoma", -12, 0, 1, 1, 96, QImage::Format_RGB32},
    {"zoomed in a step", "Tahoma", -11, 0, 11, 10, 96, QImage::Format_RGB32},
    {"zoomed back", "Tahoma", -11, 0, 1, 1, 96, QImage::Format_RGB32},
    {"zoomed out", "Tahoma", -11, 0, 10, 11, 96, QImage::Format_RGB32},
    {"printer resolution", "Tahoma", -11, 0, 1, 1, 300, QImage::Format_RGB32},
    {"other device", "Tahoma", -11, 0, 1, 1, 96, QImage::Format_ARGB32_Premultiplied},
    {"other device zoomed", "Tahoma", -11, 0, 11, 10, 120, QImage::Format_ARGB32_Premultiplied},
};

// Node numbers, durations and labels as a network draws them, in rows.
void DrawNetworkTexts(TQtCanvas& c, const TRepaintCase& r)
{
    c.SetFontResolution(r.resolution);
    c.SetMapMode(MM_ANISOTROPIC);
    c.SetWindowExt(r.zoomOut, r.zoomOut);
    c.SetViewportExt(r.zoomIn, r.zoomIn);
    c.Font.Name = platform::Utf8ToUtf16(r.font);
    c.Font.SetHeight(r.height);
    c.Font.Style = r.style;
    c.Font.Color = RGBColor(20, 90, 160);
    c.Brush.Style = bsClear;
    for (int i = 0; i < 60; ++i) {
        const std::string label = i % 3 == 0   ? std::to_string(1000 + 7 * i)
                                  : i % 3 == 1 ? "A-" + std::to_string(i) + " 工作"
                                               : std::to_string(i % 9 + 1) + "d";
        c.TextOut(4 + (i % 6) * 70, 4 + (i / 6) * 18, platform::Utf8ToUtf16(label));
    }
}

QImage DrawRepaint(const TRepaintCase& r, bool painterOwnText)
{
    QImage image(600, 300, r.format);
    image.fill(Qt::white);
    std::unique_ptr<TQtCanvas> c =
        painterOwnText ? std::make_unique<TClippedTextCanvas>(&image) : std::make_unique<TQtCanvas>(&image);
    DrawNetworkTexts(*c, r);
    return image;
}

TEST(QtCanvasLaidOutTexts, RepaintsGiveThePaintersOwnTextInEachFontZoomAndDevice)
{
    testsupport::EnsureQtApp();
    TQtCanvas::ForgetLaidOutTexts();
    for (const TRepaintCase& r : kRepaints) {
        const QImage own = DrawRepaint(r, true);
        EXPECT_FALSE(own == QImage(own.size(), own.format())) << r.name;
        EXPECT_TRUE(DrawRepaint(r, false) == own) << r.name;
    }
    EXPECT_GT(TQtCanvas::LaidOutTextCount(), 0u);
}

// The table holds at most so many fonts, texts and glyph runs, however many
// canvases lay texts out. A canvas that found a font keeps drawing right when
// another canvas makes the table forget it.
TEST(QtCanvasLaidOutTexts, TheSharedTableStaysBounded)
{
    testsupport::EnsureQtApp();
    TQtCanvas::ForgetLaidOutTexts();
    const TRepaintCase& plain = kRepaints[0];
    const QImage own = DrawRepaint(plain, true);
    QImage image(600, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    TQtCanvas held(&image);
    DrawNetworkTexts(held, plain);
    {
        QImage other(16, 16, QImage::Format_RGB32);
        TQtCanvas c(&other);
        c.Font.Name = u"Tahoma";
        // As many fonts more as the table keeps: the held canvas's font goes.
        for (std::size_t f = 0; f < TQtCanvas::kLaidOutFonts; ++f) {
            c.Font.SetHeight(-13 - static_cast<int>(f));
            for (int i = 0; i < 3; ++i) c.TextWidth(platform::Utf8ToUtf16(std::to_string(i)));
        }
        const std::size_t kept = 3 * TQtCanvas::kLaidOutFonts;
        EXPECT_EQ(TQtCanvas::LaidOutTextCount(), kept);
        // Five texts more than the table holds: it forgot the others.
        c.Font.SetHeight(-13);
        for (std::size_t i = 0; i < TQtCanvas::kLaidOutTexts - kept + 5; ++i)
            c.TextWidth(platform::Utf8ToUtf16("t" + std::to_string(i)));
        EXPECT_EQ(TQtCanvas::LaidOutTextCount(), 5u);
        // Five texts drawn more than the table keeps glyph runs for: the
        // texts stay, the runs of all but those five went.
        for (std::size_t i = 0; i < TQtCanvas::kShapedTexts + 5; ++i)
            c.TextOut(0, 0, platform::Utf8ToUtf16("s" + std::to_string(i)));
        EXPECT_EQ(TQtCanvas::ShapedTextCount(), 5u);
        EXPECT_EQ(TQtCanvas::LaidOutTextCount(), 5 + TQtCanvas::kShapedTexts + 5);
    }
    image.fill(Qt::white);
    DrawNetworkTexts(held, plain);
    EXPECT_TRUE(image == own);
}

// Fonts the application adds or removes change the glyphs of a family: the
// texts laid out before are shaped again.
TEST(QtCanvasLaidOutTexts, ChangedFontsAreShapedAfresh)
{
    testsupport::EnsureQtApp();
    const std::vector<std::string> extra = ExtraFontFiles();
    if (!QFile::exists(QString::fromStdString(extra.front()))) GTEST_SKIP() << "no application fonts to remove";
    const TRepaintCase& plain = kRepaints[0];
    ASSERT_TRUE(DrawRepaint(plain, false) == DrawRepaint(plain, true));
    QFontDatabase::removeAllApplicationFonts();
    const QImage without = DrawRepaint(plain, true);
    EXPECT_TRUE(DrawRepaint(plain, false) == without);
    for (const std::string& path : extra) QFontDatabase::addApplicationFont(QString::fromStdString(path));
    const QImage with = DrawRepaint(plain, true);
    EXPECT_FALSE(with == without);
    EXPECT_TRUE(DrawRepaint(plain, false) == with);
}

// Qt's fonts serve the thread that made them: a canvas on another thread
// lays out its texts for itself.
TEST(QtCanvasLaidOutTexts, CanvasesOnOtherThreadsKeepTheirOwn)
{
    testsupport::EnsureQtApp();
    TQtCanvas::ForgetLaidOutTexts();
    const TRepaintCase& plain = kRepaints[0];
    QImage drawn;
    std::thread([&] { drawn = DrawRepaint(plain, false); }).join();
    EXPECT_EQ(TQtCanvas::LaidOutTextCount(), 0u);
    EXPECT_TRUE(drawn == DrawRepaint(plain, true));
}

} // namespace
