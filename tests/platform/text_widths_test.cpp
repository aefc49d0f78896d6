// The program-wide table of text widths: what canvases read from it equals
// what a canvas measures with the table empty, for screen and printer
// resolutions alike, and pictures drawn with the table full are those drawn
// with it empty.
#include "platform/font_substitution.h"
#include "platform/qt/qt_canvas.h"
#include "platform/screen_canvas.h"
#include "platform/text.h"
#include "platform/text_widths.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace {

struct TFontCase {
    const char* name;
    int height;
    TFontStyles style;
};

const TFontCase kFonts[] = {
    {"Tahoma", -11, 0},
    {"宋体", -12, 0},
    {"Arial", -15, fsBold},
    {"黑体", -13, fsItalic},
    {"Times New Roman", -20, fsUnderline},
    {"Courier New", -12, fsStrikeOut},
    {"Tahoma", -11, fsBold | fsItalic},
    {"Tahoma", -12, 0},
};

const char* const kTexts[] = {
    "",
    " ",
    "1",
    "A-12",
    "2024.5 1 2 30 31",
    "一二三四五六日 工人(t)",
    "混合Mixed 12.5% （全角）【注】",
    "  lead and trail  ",
    "WWWWiiii",
    "示例建设单位",
};

void UseFont(TCanvas& c, const TFontCase& f)
{
    c.Font.Name = platform::Utf8ToUtf16(f.name);
    c.Font.SetHeight(f.height);
    c.Font.Style = f.style;
}

// A Qt canvas on a small image whose font sizes are taken at the given resolution.
struct TResolvedCanvas {
    explicit TResolvedCanvas(int resolution) : image(16, 16, QImage::Format_RGB32), canvas(&image)
    {
        image.fill(Qt::white);
        canvas.SetFontResolution(resolution);
    }
    QImage image;
    TQtCanvas canvas;
};

// Widths measured by a canvas made with the table empty, for each font and text.
std::vector<TSize> FreshExtents(int resolution)
{
    std::vector<TSize> out;
    for (const TFontCase& f : kFonts)
        for (const char* t : kTexts) {
            TTextWidthTable::Clear();
            TResolvedCanvas fresh(resolution);
            UseFont(fresh.canvas, f);
            out.push_back(fresh.canvas.TextExtent(platform::Utf8ToUtf16(t)));
        }
    return out;
}

std::vector<TSize> ExtentsOn(TCanvas& c)
{
    std::vector<TSize> out;
    for (const TFontCase& f : kFonts)
        for (const char* t : kTexts) {
            UseFont(c, f);
            out.push_back(c.TextExtent(platform::Utf8ToUtf16(t)));
        }
    return out;
}

TEST(TextWidthTable, WidthsFromTheTableEqualFreshMeasurement)
{
    testsupport::EnsureQtApp();
    for (int resolution : {96, 300, 1200}) {
        SCOPED_TRACE(resolution);
        const std::vector<TSize> fresh = FreshExtents(resolution);
        TTextWidthTable::Clear();
        TResolvedCanvas filler(resolution);
        EXPECT_EQ(ExtentsOn(filler.canvas), fresh);
        // A canvas made afterwards reads every width from the table.
        TResolvedCanvas reader(resolution);
        EXPECT_EQ(ExtentsOn(reader.canvas), fresh);
    }
}

TEST(TextWidthTable, ScreenAndPrinterResolutionsKeepTheirOwnWidths)
{
    testsupport::EnsureQtApp();
    const std::vector<TSize> screenFresh = FreshExtents(96);
    const std::vector<TSize> printerFresh = FreshExtents(1200);
    ASSERT_NE(screenFresh, printerFresh);
    TTextWidthTable::Clear();
    // Measured in turns, so that each reads after the other has filled the table.
    std::unique_ptr<TCanvas> screen = CreateMeasureCanvas();
    TResolvedCanvas printer(1200);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(ExtentsOn(*screen), screenFresh);
        EXPECT_EQ(ExtentsOn(printer.canvas), printerFresh);
    }
}

TEST(TextWidthTable, TheScreenMeasuringCanvasSharesItsWidthsWithDrawing)
{
    testsupport::EnsureQtApp();
    TTextWidthTable::Clear();
    std::unique_ptr<TCanvas> screen = CreateMeasureCanvas();
    UseFont(*screen, kFonts[0]);
    const UnicodeString label = platform::Utf8ToUtf16("A-12 labelled");
    const int measured = screen->TextWidth(label);
    ASSERT_EQ(TTextWidthTable::FontCount(), 1u);
    // The key the screen canvas filed its widths under.
    TTextWidthFont key;
    key.family = SubstituteFontName(screen->Font.Name);
    key.pixelSize = 11;
    key.weight = 400;
    std::shared_ptr<TTextWidthTable::Font> font = TTextWidthTable::ForFont(key);
    ASSERT_EQ(TTextWidthTable::FontCount(), 1u);
    EXPECT_EQ(TTextWidthTable::Find(*font, label), measured);
    // A width planted in the table shows that a drawing canvas reads the
    // table rather than measuring again.
    const UnicodeString planted = u"planted";
    TTextWidthTable::Store(*font, planted, 777);
    QImage image(200, 40, QImage::Format_RGB32);
    TQtCanvas drawing(&image);
    UseFont(drawing, kFonts[0]);
    EXPECT_EQ(drawing.TextWidth(label), measured);
    EXPECT_EQ(drawing.TextWidth(planted), 777);
    EXPECT_EQ(TTextWidthTable::FontCount(), 1u);
}

void DrawLabels(TQtCanvas& c)
{
    int y = 2;
    for (const TFontCase& f : kFonts) {
        UseFont(c, f);
        c.Brush.Style = bsSolid;
        c.Brush.Color = RGBColor(250, 240, 200);
        c.Font.Color = RGBColor(20, 90, 160);
        int x = 2;
        for (const char* t : kTexts) {
            const UnicodeString text = platform::Utf8ToUtf16(t);
            c.TextOut(x, y, text);
            x += c.TextWidth(text) + 3;
        }
        y += 24;
    }
}

TEST(TextWidthTable, PicturesDrawnWithTheTableFullAreThoseDrawnWithItEmpty)
{
    testsupport::EnsureQtApp();
    QImage images[2];
    for (int warm = 0; warm < 2; ++warm) {
        TTextWidthTable::Clear();
        if (warm) {
            std::unique_ptr<TCanvas> screen = CreateMeasureCanvas();
            ExtentsOn(*screen);
        }
        images[warm] = QImage(1200, 220, QImage::Format_RGB32);
        images[warm].fill(Qt::white);
        TQtCanvas c(&images[warm]);
        DrawLabels(c);
    }
    EXPECT_TRUE(images[0] == images[1]);
}

TEST(TextWidthTable, StaysBounded)
{
    TTextWidthTable::Clear();
    TTextWidthFont key;
    key.family = u"Bounded";
    key.pixelSize = 12;
    std::shared_ptr<TTextWidthTable::Font> font = TTextWidthTable::ForFont(key);
    for (std::size_t i = 0; i < TTextWidthTable::kTextsPerFont; ++i) {
        const std::string s = std::to_string(i);
        TTextWidthTable::Store(*font, UnicodeString(s.begin(), s.end()), static_cast<int>(i));
    }
    EXPECT_EQ(TTextWidthTable::Find(*font, u"7"), 7);
    // One text more empties the font's table and keeps the new one.
    TTextWidthTable::Store(*font, u"one more", 99);
    EXPECT_EQ(TTextWidthTable::Find(*font, u"7"), -1);
    EXPECT_EQ(TTextWidthTable::Find(*font, u"one more"), 99);
    // Keys differing in any part are fonts of their own.
    EXPECT_EQ(TTextWidthTable::ForFont(key), font);
    for (std::size_t i = 1; i < TTextWidthTable::kFonts; ++i) {
        TTextWidthFont other = key;
        other.resolution = 96 + static_cast<int>(i);
        TTextWidthTable::ForFont(other);
    }
    EXPECT_EQ(TTextWidthTable::FontCount(), TTextWidthTable::kFonts);
    // A font more forgets them all; whoever holds one keeps using it.
    TTextWidthFont last = key;
    last.italic = true;
    TTextWidthTable::ForFont(last);
    EXPECT_EQ(TTextWidthTable::FontCount(), 1u);
    EXPECT_EQ(TTextWidthTable::Find(*font, u"one more"), 99);
    EXPECT_NE(TTextWidthTable::ForFont(key), font);
}

} // namespace
