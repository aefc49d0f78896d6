// Texts without a clip or a turn are drawn at their place without saving the
// painter: the pixels must be those of the saved, translated way that a text
// with a clip takes. The texts also keep their extents while the measuring
// font stays, and tall boxes filled in bands keep the pixels of one fill.
#include "platform/qt/qt_canvas.h"
#include "platform/text.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QImage>

#include <memory>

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
