#include "platform/qt/qt_canvas.h"
#include "platform/recording_canvas.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QImage>

#include <limits>

TEST(RecordingCanvas, KeepsCallsWithTheirPenBrushAndFont)
{
    TRecordingCanvas c;
    c.Pen.Color = clRed;
    c.Pen.Width = 2;
    c.MoveTo(1, 2);
    c.LineTo(10, 2);
    c.LineTo(10, 20);
    c.Brush.Style = bsClear;
    c.Rectangle(0, 0, 5, 6);
    c.Font.SetSize(9);
    c.TextOut(3, 4, u"工期");

    auto lines = c.Find("LineTo");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->Args, (std::vector<int>{1, 2, 10, 2}));
    EXPECT_EQ(lines[1]->Args, (std::vector<int>{10, 2, 10, 20}));
    EXPECT_EQ(lines[0]->Pen.Color, clRed);
    EXPECT_EQ(lines[0]->Pen.Width, 2);
    EXPECT_EQ(c.Find("Rectangle")[0]->Brush.Style, bsClear);
    const TCanvasCall* text = c.Find("TextOut")[0];
    EXPECT_EQ(text->Text, u"工期");
    EXPECT_EQ(text->Font.Size(), 9);
    EXPECT_EQ(c.PenPos(), TPoint(10, 20));
}

TEST(RecordingCanvas, MeasuresByTheFixedRule)
{
    TRecordingCanvas c;
    c.Font.SetHeight(-12);
    EXPECT_EQ(c.TextExtent(u"ab工"), TSize(24, 12));
    EXPECT_EQ(c.TextHeight(u""), 12);
}

TEST(RecordingCanvas, DrawTextBreaksAlignsAndReportsHeight)
{
    TRecordingCanvas c;
    c.Font.SetHeight(-10); // Latin 5 wide, CJK 10 wide, lines 10 high
    TRect r(0, 0, 40, 100);
    // Word break: "aaaa bbbb" is 45 wide, so it breaks after the first word.
    EXPECT_EQ(c.DrawText(u"aaaa bbbb", r, DT_WORDBREAK), 20);
    EXPECT_EQ(c.DrawText(u"一二三四五", r, DT_WORDBREAK), 20);
    EXPECT_EQ(c.DrawText(u"a\nb\r\nc", r, DT_LEFT), 30);
    EXPECT_EQ(c.DrawText(u"a\nb", r, DT_SINGLELINE), 10);
    // Vertical centring reports the offset from the top to the bottom of the text.
    EXPECT_EQ(c.DrawText(u"x", r, DT_SINGLELINE | DT_VCENTER), 55);
    TRect calc(5, 5, 40, 5);
    c.DrawText(u"aaaa bbbb", calc, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(calc, TRect(5, 5, 25, 25));
    auto calls = c.Find("DrawText");
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0]->Flags, DT_WORDBREAK);
    EXPECT_EQ(calls[0]->Args, (std::vector<int>{0, 0, 40, 100}));
}

TEST(CanvasMapping, AnisotropicZoomAndSavedStates)
{
    TRecordingCanvas c;
    TPoint p(100, 50);
    c.LPtoDP(p);
    EXPECT_EQ(p, TPoint(100, 50));
    int saved = c.SaveDC();
    c.SetMapMode(MM_ANISOTROPIC);
    c.SetWindowExt(100, 100);
    c.SetViewportExt(200, 50);
    c.SetViewportOrg(-10, 5);
    p = TPoint(100, 50);
    c.LPtoDP(p);
    EXPECT_EQ(p, TPoint(190, 30));
    c.DPtoLP(p);
    EXPECT_EQ(p, TPoint(100, 50));
    EXPECT_TRUE(c.RestoreDC(saved));
    EXPECT_EQ(c.GetMapMode(), MM_TEXT);
    EXPECT_EQ(c.GetViewportOrg(), TPoint(0, 0));
    EXPECT_FALSE(c.RestoreDC(-1));
}

TEST(FontAttributes, DefaultsAndPointsAt96Dpi)
{
    TFont f;
    EXPECT_EQ(f.Name, u"Tahoma");
    EXPECT_EQ(f.Size(), 8);
    EXPECT_EQ(f.Color, MakeColor(0x80000008));
    EXPECT_EQ(f.Charset, 1);
    const int sizes[] = {5, 8, 9, 10, 12, 20, 72};
    for (int s : sizes) {
        f.SetSize(s);
        EXPECT_EQ(f.Size(), s);
    }
    f.SetSize(9);
    EXPECT_EQ(f.Height(), -12);
}

TEST(Colors, SystemColoursResolveThroughOneTable)
{
    EXPECT_EQ(ColorToRGB(clRed), clRed);
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
    EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
    // Any colour with the high bit set names a table entry by its low byte.
    EXPECT_EQ(ColorToRGB(MakeColor(0xFF000015)), ColorToRGB(cl3DDkShadow));
    EXPECT_EQ(GetRValue(RGBColor(1, 2, 3)), 1);
    EXPECT_EQ(GetBValue(RGBColor(1, 2, 3)), 3);
}

namespace {

QRgb Px(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

} // namespace

TEST(QtCanvas, KeepsThePixelRulesOfCharts)
{
    testsupport::EnsureQtApp();
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        TQtCanvas c(&img);
        c.Pen.Color = clBlack;
        c.MoveTo(0, 0);
        c.LineTo(10, 0); // end point excluded
        c.Brush.Color = clRed;
        c.FillRect(TRect(0, 10, 5, 15)); // right and bottom edge excluded
        c.Brush.Color = clBlue;
        c.Rectangle(20, 20, 30, 30);
    }
    EXPECT_EQ(Px(img, 0, 0), 0x000000u);
    EXPECT_EQ(Px(img, 9, 0), 0x000000u);
    EXPECT_EQ(Px(img, 10, 0), 0xFFFFFFu);
    EXPECT_EQ(Px(img, 4, 14), 0xFF0000u);
    EXPECT_EQ(Px(img, 5, 14), 0xFFFFFFu);
    EXPECT_EQ(Px(img, 4, 15), 0xFFFFFFu);
    // The outline lies on the first and last row and column inside the box.
    EXPECT_EQ(Px(img, 20, 25), 0x000000u);
    EXPECT_EQ(Px(img, 29, 25), 0x000000u);
    EXPECT_EQ(Px(img, 30, 25), 0xFFFFFFu);
    EXPECT_EQ(Px(img, 25, 25), 0x0000FFu);
}

TEST(QtCanvas, XorPenDrawnTwiceRestoresTheImage)
{
    testsupport::EnsureQtApp();
    QImage img(30, 30, QImage::Format_RGB32);
    img.fill(QColor(200, 100, 50));
    const QImage before = img.copy();
    {
        TQtCanvas c(&img);
        c.Pen.Mode = pmXor;
        c.Pen.Color = clWhite;
        for (int i = 0; i < 2; ++i) {
            c.MoveTo(2, 15);
            c.LineTo(28, 15);
            c.DrawFocusRect(TRect(3, 3, 20, 20));
        }
    }
    EXPECT_EQ(img, before);
}

TEST(QtCanvas, TextIsAnchoredAtItsTopLeftAndMeasured)
{
    testsupport::EnsureQtApp();
    QImage img(120, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    TSize extent;
    {
        TQtCanvas c(&img);
        c.Font.SetSize(12);
        c.Font.Color = clBlack;
        c.Brush.Style = bsClear;
        extent = c.TextExtent(u"工期");
        c.TextOut(10, 10, u"工期");
    }
    EXPECT_GT(extent.cx, 20);
    EXPECT_GE(extent.cy, 14);
    bool inside = false, outside = false;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (Px(img, x, y) == 0xFFFFFFu) continue;
            bool in = x >= 10 && y >= 10 && x < 10 + extent.cx + 2 && y < 10 + extent.cy + 2;
            (in ? inside : outside) = true;
        }
    }
    EXPECT_TRUE(inside);
    EXPECT_FALSE(outside);
}

TEST(CanvasSaturation, SizesFromDamagedFilesStopAtTheIntRange)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Rectangles whose corners lie further apart than an int can say.
    EXPECT_EQ(TRect(kMin, kMin, kMax, kMax).Width(), kMax);
    EXPECT_EQ(TRect(kMax, kMax, kMin, kMin).Height(), kMin);
    EXPECT_EQ(TRect(-5, 0, 7, 0).Width(), 12);

    // A font as high as the int range: measuring and laying out text saturates.
    TRecordingCanvas c;
    c.Font.SetHeight(kMin);
    EXPECT_EQ(c.TextExtent(u"ab工"), TSize(kMax, kMax));
    TRect r(0, 0, 100, 100);
    EXPECT_EQ(c.DrawText(u"a\nb\nc", r, DT_LEFT), kMax);
    TRect calc(kMax - 10, kMax - 10, kMax, kMax);
    EXPECT_EQ(c.DrawText(u"a\nb", calc, DT_CALCRECT), kMax);
    EXPECT_EQ(calc.Bottom, kMax);
    EXPECT_EQ(calc.Right, kMax);

    // Mapping a point far out saturates instead of wrapping.
    c.SetMapMode(MM_ANISOTROPIC);
    c.SetWindowExt(1, 1);
    c.SetViewportExt(1000, 1000);
    TPoint p(kMax / 10, kMin / 10);
    c.LPtoDP(p);
    EXPECT_EQ(p, TPoint(kMax, kMin));
}

// A clip stays on the device where it was set, as a printed page's does while
// the page's origin moves; the visible part in logical units follows the mapping.
TEST(QtCanvas, ClipStaysOnTheDeviceWhenTheMappingMoves)
{
    testsupport::EnsureQtApp();
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    TQtCanvas c(&image);
    c.SetClipRect(TRect(50, 20, 150, 80)); // device pixels: the mapping is 1:1
    c.SetMapMode(MM_ANISOTROPIC);
    c.SetWindowExt(100, 100);
    c.SetViewportExt(200, 200);
    c.SetViewportOrg(-100, 0); // logical x = (device x + 100) / 2
    TRect visible;
    ASSERT_TRUE(c.GetVisibleBounds(visible));
    // Device 50..150 and 20..80 are logical 75..125 and 10..40; one unit of slack each side.
    EXPECT_EQ(visible, TRect(74, 9, 126, 41));
    c.Brush.Color = clRed;
    c.FillRect(TRect(0, 0, 1000, 1000));
    c.Painter().end();
    EXPECT_EQ(image.pixel(49, 50), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(50, 50), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(149, 79), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(150, 50), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(100, 80), qRgb(255, 255, 255));
}

// On a printer, font sizes are taken at the device's resolution: text drawn
// and measured there is as large on paper as on the screen.
TEST(QtCanvas, FontResolutionScalesTextDrawnAndMeasured)
{
    testsupport::EnsureQtApp();
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    TQtCanvas c(&image);
    c.Font.Name = u"Arial";
    c.Font.SetSize(9);
    const TSize screen = c.TextExtent(u"Work A");
    c.SetFontResolution(4 * kPixelsPerInch);
    const TSize printer = c.TextExtent(u"Work A");
    EXPECT_NEAR(printer.cx, 4 * screen.cx, 4);
    EXPECT_NEAR(printer.cy, 4 * screen.cy, 4);
    c.Brush.Style = bsClear;
    c.TextOut(0, 0, u"Work A");
    c.Painter().end();
    // Ink reaches at least three quarters of the measured width.
    int right = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) right = std::max(right, x);
    EXPECT_GT(right, printer.cx * 3 / 4);
    EXPECT_LE(right, printer.cx + 2);
}
