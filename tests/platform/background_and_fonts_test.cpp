/*
 * Checks that a stored font name is swapped for an installed face, and that a canvas keeps its
 * background mode and colour and paints with them. The font tests try the name table alone, then
 * measure the same text under the stored and the installed name on a Qt canvas and a measuring
 * canvas. The background tests read the state back from a recording canvas, then count pixels in
 * an image that a Qt canvas has painted.
 */
#include "platform/font_substitution.h"
#include "platform/qt/qt_canvas.h"
#include "platform/recording_canvas.h"
#include "platform/screen_canvas.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QFontDatabase>
#include <QImage>

TEST(FontSubstitution, TableOfStoredNames)
{
    // The Song, Fangsong, Kai and Li names share the serif face, the Hei and YaHei names the sans
    // one. The lower-case arial row shows that case doesn't matter there, and Tahoma and DejaVu
    // Sans come back unchanged.
    const struct {
        const char16_t* stored;
        const char16_t* installed;
    } cases[] = {
        {u"宋体", u"Noto Serif CJK SC"},
        {u"新宋体", u"Noto Serif CJK SC"},
        {u"SimSun", u"Noto Serif CJK SC"},
        {u"仿宋", u"Noto Serif CJK SC"},
        {u"仿宋_GB2312", u"Noto Serif CJK SC"},
        {u"楷体", u"Noto Serif CJK SC"},
        {u"楷体_GB2312", u"Noto Serif CJK SC"},
        {u"隶书", u"Noto Serif CJK SC"},
        {u"黑体", u"Noto Sans CJK SC"},
        {u"SimHei", u"Noto Sans CJK SC"},
        {u"微软雅黑", u"Noto Sans CJK SC"},
        {u"Microsoft YaHei", u"Noto Sans CJK SC"},
        {u"Arial", u"Liberation Sans"},
        {u"arial", u"Liberation Sans"},
        {u"Times New Roman", u"Liberation Serif"},
        {u"Courier New", u"Liberation Mono"},
        {u"Tahoma", u"Tahoma"},
        {u"DejaVu Sans", u"DejaVu Sans"},
        {u"", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(SubstituteFontName(c.stored), c.installed);
}

// Text measured under a stored name is measured in the face the table gives it,
// on the measuring canvas and on a Qt canvas alike.
TEST(FontSubstitution, MeasuringAndDrawingUseTheInstalledFace)
{
    testsupport::EnsureQtApp();
    QImage image(64, 64, QImage::Format_RGB32);
    TQtCanvas drawing(&image);
    std::unique_ptr<TCanvas> measure = CreateMeasureCanvas();
    const struct {
        const char16_t* stored;
        const char16_t* installed;
        const char16_t* text;
    } cases[] = {
        {u"宋体", u"Noto Serif CJK SC", u"工程进度 Plan"},
        {u"黑体", u"Noto Sans CJK SC", u"工程进度 Plan"},
        {u"Arial", u"Liberation Sans", u"Planned finish 2026"},
        {u"Times New Roman", u"Liberation Serif", u"Planned finish 2026"},
        {u"Courier New", u"Liberation Mono", u"Planned finish 2026"},
    };
    // Both extents come from the same canvas, so its own way of measuring cancels out and the
    // choice of face is what can make them differ. The cast gives the list one element type.
    for (TCanvas* canvas : {static_cast<TCanvas*>(&drawing), measure.get()}) {
        for (const auto& c : cases) {
            canvas->Font.SetHeight(-16);
            canvas->Font.Name = c.installed;
            const TSize expected = canvas->TextExtent(c.text);
            canvas->Font.Name = c.stored;
            EXPECT_EQ(canvas->TextExtent(c.text), expected)
                << std::string(QString::fromStdU16String(c.stored).toUtf8());
        }
    }
    // Wine's Tahoma is not in fontconfig's folders: the backend adds it.
    EXPECT_TRUE(QFontDatabase::families().contains("Tahoma"));
    // Liberation Sans keeps Arial's widths, which differ from Liberation Mono's.
    drawing.Font.Name = u"Arial";
    // Ten narrow letters are far wider in a fixed-width face than in a proportional one, so equal
    // widths would mean both names ended in the same face.
    const int arial = drawing.TextWidth(u"iiiiiiiiii");
    drawing.Font.Name = u"Courier New";
    EXPECT_NE(drawing.TextWidth(u"iiiiiiiiii"), arial);
}

TEST(CanvasBackground, ModeAndColourAreKeptAndRecorded)
{
    TRecordingCanvas canvas;
    EXPECT_EQ(canvas.GetBkMode(), TRANSPARENT);
    // The setters return the value they replace, so the next call also checks what this one left
    // behind: 7 gives back OPAQUE and changes nothing.
    EXPECT_EQ(canvas.SetBkMode(OPAQUE), TRANSPARENT);
    EXPECT_EQ(canvas.SetBkMode(7), OPAQUE); // not a mode: kept
    EXPECT_EQ(canvas.GetBkMode(), OPAQUE);
    EXPECT_EQ(canvas.SetBkColor(clGreen), clWhite);
    canvas.FillRect(TRect(0, 0, 4, 4));
    EXPECT_EQ(canvas.Calls.back().BkColor, clGreen);
    EXPECT_EQ(canvas.Calls.back().BkMode, OPAQUE);
}

// A cross hatch on an opaque background paints its gaps in the background
// colour; on a transparent one, or with a clear brush, the gaps keep the image.
TEST(CanvasBackground, HatchGapsOnTheQtCanvas)
{
    testsupport::EnsureQtApp();
    const struct {
        const char* name;
        int mode;
        TBrushStyle style;
        bool gapsGreen;
        bool linesRed;
    } cases[] = {
        {"opaque hatch", OPAQUE, bsCross, true, true},
        {"transparent hatch", TRANSPARENT, bsCross, false, true},
        {"opaque, clear brush", OPAQUE, bsClear, false, false},
    };
    for (const auto& c : cases) {
        for (int shape = 0; shape < 3; ++shape) {
            QImage image(40, 40, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                // The canvas lives in its own block, so that painting on the image has ended
                // before its pixels are read.
                TQtCanvas canvas(&image);
                canvas.Brush.Color = clRed;
                canvas.Brush.Style = c.style;
                // Without an outline, red pixels can come from the hatch lines alone.
                canvas.Pen.Style = psClear;
                canvas.SetBkColor(clLime);
                canvas.SetBkMode(c.mode);
                if (shape == 0) canvas.FillRect(TRect(0, 0, 40, 40));
                if (shape == 1) canvas.Rectangle(0, 0, 40, 40);
                if (shape == 2) canvas.Polygon({{0, 0}, {40, 0}, {40, 40}, {0, 40}});
            }
            int green = 0, red = 0, white = 0;
            // Leaves out a border of 5 pixels, so edges don't count; the 30 by 30 pixels inside
            // hold both lines and gaps.
            for (int y = 5; y < 35; ++y)
                for (int x = 5; x < 35; ++x) {
                    const QRgb p = image.pixel(x, y);
                    if (p == qRgb(0, 255, 0)) ++green;
                    else if (p == qRgb(255, 0, 0)) ++red;
                    else if (p == qRgb(255, 255, 255)) ++white;
                }
            EXPECT_EQ(green > 0, c.gapsGreen) << c.name << " shape " << shape;
            // White is the image's first fill, so it must be gone where gaps are painted and
            // remain otherwise. A clear brush paints nothing even in opaque mode, so just white is
            // left.
            EXPECT_EQ(white > 0, !c.gapsGreen) << c.name << " shape " << shape;
            EXPECT_EQ(red > 0, c.linesRed) << c.name << " shape " << shape;
        }
    }
}
