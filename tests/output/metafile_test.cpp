// The EMF and WMF writers, checked by walking their records here and by the
// readers installed on the machine: libemf2svg for EMF, libwmf's wmf2svg and
// wmf2gd for WMF.
#include "core/metafile_canvas.h"
#include "platform/text.h"
#include "tests/output/output_files.h"
#include "tests/output/readers.h"
#include "tests/output/sample_picture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QImage>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

using namespace outputtest;

namespace {

// Draws through a new canvas and returns the metafile it wrote. The draw argument is a plain
// function pointer, so a lambda passed here must capture nothing; RecordEmf takes those that do.
std::unique_ptr<TMetafile> Record(bool enhanced, void (*draw)(TCanvas&) = sample::Draw, double width = sample::kWidth,
                                  double height = sample::kHeight)
{
    testsupport::EnsureQtApp();
    std::unique_ptr<TMetafileCanvas> canvas;
    auto metafile = CreateMetafileCanvas(canvas, width, height, enhanced);
    draw(*canvas);
    // The canvas goes before the metafile is handed out, so callers read the bytes only once the
    // writer is gone.
    canvas.reset();
    return metafile;
}

// A window of 100 by 100 shown on 200 by 150 scales by 2 across and 1.5 down, then shifts by (10,
// 20). MappingIsAppliedToTheRecords relies on these numbers, so change both together.
void DrawMapped(TCanvas& c)
{
    c.SetMapMode(MM_ANISOTROPIC);
    c.SetWindowExt(100, 100);
    c.SetViewportExt(200, 150);
    c.SetViewportOrg(10, 20);
    c.Brush.Color = clRed;
    c.Rectangle(0, 0, 50, 40);
    c.Font.SetHeight(-10);
    c.TextOut(5, 5, u"x");
}

} // namespace

TEST(EmfWriter, RecordsWalkCleanlyWithTrueCountsAndBounds)
{
    // WalkEmf answers with an empty string on success, and otherwise the assertion prints what it
    // returned. It also gathers the drawn box and the texts, which are compared with the header
    // and the sample below.
    auto emf = Record(true);
    ASSERT_TRUE(emf->SaveToFile(OutputFile("sample.emf")));
    const std::string& b = emf->Bytes();
    Box drawn;
    std::vector<UnicodeString> texts;
    ASSERT_EQ(WalkEmf(b, drawn, texts), "");
    // Header bounds: what the records drew, which is the frame around the picture.
    TRect header(I32(b, 8), I32(b, 12), I32(b, 16), I32(b, 20));
    ASSERT_TRUE(drawn.Any);
    EXPECT_EQ(header, drawn.R);
    // EMF bounds include their last pixel, hence the size less one on the right and bottom.
    EXPECT_EQ(header, TRect(0, 0, sample::kWidth - 1, sample::kHeight - 1));
    // Frame: the picture's size in hundredths of a millimetre at 96 dots per inch.
    EXPECT_EQ(I32(b, 32), sample::kWidth * 2540 / 96 - 1);
    // The frame is inclusive too. The product is divided in whole numbers before the one is taken
    // off: 96 pixels would give 2540 - 1 = 2539.
    EXPECT_EQ(I32(b, 36), sample::kHeight * 2540 / 96 - 1);
    EXPECT_NE(std::find(texts.begin(), texts.end(), UnicodeString(sample::kSongText)), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), UnicodeString(sample::kArialText)), texts.end());
}

// A player places each character by the advance stored with it, so the advances must sum to the
// width the canvas measured, or played text would run wider or narrower than on the screen.
TEST(EmfWriter, TextAdvancesAddUpToTheScreenWidth)
{
    testsupport::EnsureQtApp();
    TMetafile metafile(100, 50, true);
    auto canvas = CreateEmfCanvas(metafile);
    canvas->Font.Name = u"Arial";
    canvas->Font.SetSize(10);
    const int width = canvas->TextWidth(u"Work A");
    canvas->TextOut(0, 0, u"Work A");
    canvas.reset();
    const std::string& b = metafile.Bytes();
    for (const EmfRecord& r : EmfRecords(b)) {
        if (r.Type != kTextW) continue;
        // The text block of an EMR_EXTTEXTOUTW record starts after type and size (8 bytes), bounds
        // (16), graphics mode (4) and two scales (8), which makes 36. Within it the character
        // count is at 8 and the offset of the advances at 36.
        const std::size_t emrtext = r.Offset + 36;
        std::uint32_t chars = U32(b, emrtext + 8);
        std::uint32_t offDx = U32(b, emrtext + 36);
        int sum = 0;
        // The offset of the advances counts from the start of the record, not from the text block.
        // Each advance is a 32-bit number.
        for (std::uint32_t i = 0; i < chars; ++i) sum += I32(b, r.Offset + offDx + i * 4);
        EXPECT_EQ(sum, width);
        // Keeps the sum from passing as zero against zero when no font could be measured.
        EXPECT_GT(width, 20);
        // Only the first text record is checked; falling out of the loop means there was none.
        return;
    }
    FAIL() << "no text record";
}

// Looks for the sample's shapes by the colours libemf2svg writes, as red, green and blue in hex:
// 0, 160, 255 becomes #00A0FF. The texts and the face name are searched for as UTF-8.
TEST(EmfWriter, LibEmf2SvgReadsTextsAndShapes)
{
    auto emf = Record(true);
    std::string svg = EmfToSvg(emf->Bytes(), sample::kWidth, sample::kHeight);
    ASSERT_FALSE(svg.empty());
    // The SVG is kept in the output folder, so a failed search below can be looked into by opening
    // it.
    testsupport::WriteAll(OutputFile("sample_emf.svg"), svg);
    EXPECT_NE(svg.find(platform::Utf16ToUtf8(sample::kSongText)), std::string::npos);
    EXPECT_NE(svg.find("Work A"), std::string::npos);
    EXPECT_NE(svg.find("font-family=\"宋体\""), std::string::npos);
    EXPECT_NE(svg.find("fill=\"#00A0FF\""), std::string::npos); // the filled rectangle
    EXPECT_NE(svg.find("<svg:ellipse"), std::string::npos);
    EXPECT_NE(svg.find("fill=\"#009600\""), std::string::npos);   // the filled ellipse
    EXPECT_NE(svg.find("stroke=\"#DC0000\""), std::string::npos); // the red line
    EXPECT_NE(svg.find("fill=\"#FFFF00\""), std::string::npos);   // the polygon
    EXPECT_NE(svg.find("clipPath"), std::string::npos);
    EXPECT_GE(Count(svg, "<svg:rect"), 3u);
}

// The records are expected to hold device coordinates, with the canvas's window and viewport
// already worked in, so the values are compared without applying a mapping here.
TEST(EmfWriter, MappingIsAppliedToTheRecords)
{
    auto emf = Record(true, DrawMapped, 200, 200);
    const std::string& b = emf->Bytes();
    bool sawRect = false, sawFont = false;
    for (const EmfRecord& r : EmfRecords(b)) {
        if (r.Type == kRectangle && !sawRect) {
            sawRect = true;
            // Across 0 * 2 + 10 = 10 and 50 * 2 + 10 = 110; down 0 * 1.5 + 20 = 20 and 40 * 1.5 +
            // 20 = 80. Unlike the header bounds, right and bottom are not reduced by one.
            EXPECT_EQ(TRect(I32(b, r.Offset + 8), I32(b, r.Offset + 12), I32(b, r.Offset + 16), I32(b, r.Offset + 20)),
                      TRect(10, 20, 110, 80));
        }
        // Every font record must carry the scaled height, so a font written at another height
        // would fail here. The logical font starts at 12, after the handle, and its first field is
        // the height.
        if (r.Type == kCreateFont) {
            sawFont = true;
            EXPECT_EQ(I32(b, r.Offset + 12), -15); // -10 at a vertical scale of 1.5
        }
    }
    EXPECT_TRUE(sawRect);
    EXPECT_TRUE(sawFont);
}

TEST(EmfWriter, EmptyPictureHasEmptyBoundsAndOnlyStateRecords)
{
    // Fractional sizes are cut, not rounded: 10.9 becomes 10 and 20.2 becomes 20.
    auto emf = Record(
        true, [](TCanvas&) {}, 10.9, 20.2);
    const std::string& b = emf->Bytes();
    EXPECT_EQ(emf->Width(), 10);
    EXPECT_EQ(emf->Height(), 20);
    Box drawn;
    std::vector<UnicodeString> texts;
    ASSERT_EQ(WalkEmf(b, drawn, texts), "");
    EXPECT_FALSE(drawn.Any);
    // With inclusive bounds a right and bottom of -1 mean an empty box; all zeros would mean one
    // pixel.
    EXPECT_EQ(TRect(I32(b, 8), I32(b, 12), I32(b, 16), I32(b, 20)), TRect(0, 0, -1, -1));
}

TEST(WmfWriter, RecordsWalkCleanlyWithTrueHeader)
{
    auto wmf = Record(false);
    ASSERT_TRUE(wmf->SaveToFile(OutputFile("sample.wmf")));
    const std::string& b = wmf->Bytes();
    std::vector<WmfRecord> records;
    ASSERT_EQ(WalkWmf(b, records), "");
    // Placeable box and units per inch.
    EXPECT_EQ(I16(b, 6), 0);
    EXPECT_EQ(I16(b, 8), 0);
    // The placeable box holds the full width and height, without the one taken off in the EMF
    // header.
    EXPECT_EQ(I16(b, 10), sample::kWidth);
    EXPECT_EQ(I16(b, 12), sample::kHeight);
    EXPECT_EQ(U16(b, 14), 96);
    // Text in the font's code page: the Song text as GBK bytes.
    EXPECT_NE(b.find(platform::Utf8ToGbk("工作一")), std::string::npos);
}

TEST(WmfWriter, Wmf2SvgReadsTextsAndPolylines)
{
    auto wmf = Record(false);
    // Each test writes a file of its own: the tests run side by side.
    const std::string path = OutputFile("sample_for_wmf2svg.wmf");
    ASSERT_TRUE(wmf->SaveToFile(path));
    bool ok = false;
    // The reader's messages are discarded here; only its exit status counts, and the SVG is then
    // read from the file it wrote.
    RunCommand("wmf2svg -o '" + OutputFile("sample_wmf.svg") + "' '" + path + "' 2>&1", &ok);
    ASSERT_TRUE(ok);
    std::string svg = testsupport::ReadAll(OutputFile("sample_wmf.svg"));
    EXPECT_NE(svg.find("Work A"), std::string::npos);
    EXPECT_NE(svg.find(platform::Utf8ToGbk("工作一")), std::string::npos); // written as the font's code page holds it
    EXPECT_NE(svg.find("<polyline"), std::string::npos);
    EXPECT_NE(svg.find("<polygon"), std::string::npos);
    EXPECT_NE(svg.find("<ellipse"), std::string::npos);
    EXPECT_NE(svg.find("fill:dodgerblue"), std::string::npos); // 0, 160, 255 by its name
    EXPECT_NE(svg.find("stroke:red"), std::string::npos);
}

TEST(WmfWriter, Wmf2GdRendersTheDrawing)
{
    auto wmf = Record(false);
    const std::string path = OutputFile("sample_for_wmf2gd.wmf");
    const std::string png = OutputFile("sample_wmf.png");
    ASSERT_TRUE(wmf->SaveToFile(path));
    bool ok = false;
    RunCommand("wmf2gd -t png --maxwidth=400 --maxheight=300 --maxsize -o '" + png + "' '" + path + "' 2>&1", &ok);
    ASSERT_TRUE(ok);
    QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    // The sample's points are used as pixel positions below, which holds only while the picture is
    // rendered at its own size.
    ASSERT_EQ(image.width(), sample::kWidth);
    auto at = [&](TPoint p) {
        QRgb c = image.pixel(p.x, p.y);
        return RGBColor(qRed(c), qGreen(c), qBlue(c));
    };
    EXPECT_EQ(at(sample::kInFill), sample::kFillColor);
    EXPECT_EQ(at(sample::kOnLine), sample::kLineColor);
    EXPECT_EQ(at(sample::kBackground), clWhite);
    EXPECT_EQ(at(sample::kClipKept), clRed);
    // The pair of clip points shows both sides of the clip: one keeps the red drawn there, the
    // other stays white.
    EXPECT_EQ(at(sample::kClippedAway), clWhite);
}

// Hundreds of pens, brushes and fonts must share a few slots of the object table, which works only
// if replaced objects are deleted and their slots used again.
TEST(WmfWriter, ObjectsStayFewOverManyChangesAndClips)
{
    auto wmf = Record(false, [](TCanvas& c) {
        for (int i = 0; i < 500; ++i) {
            c.Pen.Color = RGBColor(i % 256, 0, 0);
            c.Brush.Color = RGBColor(0, i % 256, 0);
            // Sets at multiples of 7 and clears at multiples of 11 fall out of step, so a clip is
            // also replaced while one is in force: 14 and 21 both set one before 22 clears it.
            if (i % 7 == 0) c.SetClipRect(TRect(0, 0, 50 + i, 50 + i));
            c.Rectangle(i % 300, 10, i % 300 + 20, 30);
            c.Font.SetHeight(-(8 + i % 5));
            c.TextOut(i % 300, 40, u"a");
            if (i % 11 == 0) c.ClearClip();
        }
    });
    std::vector<WmfRecord> records;
    ASSERT_EQ(WalkWmf(wmf->Bytes(), records), "");
    // The standard header follows the 22 bytes of the placeable one and keeps its number of
    // objects at offset 10.
    EXPECT_LE(outputtest::U16(wmf->Bytes(), 22 + 10), 8); // the object table stays small
    auto emf = Record(true, [](TCanvas& c) {
        for (int i = 0; i < 200; ++i) {
            c.Pen.Color = RGBColor(i % 256, 0, 0);
            if (i % 7 == 0) c.SetClipRect(TRect(0, 0, 50 + i, 50 + i));
            c.Rectangle(i, 10, i + 20, 30);
            if (i % 11 == 0) c.ClearClip();
        }
    });
    Box drawn;
    std::vector<UnicodeString> texts;
    EXPECT_EQ(WalkEmf(emf->Bytes(), drawn, texts), "");
}

namespace {

// The first record of a type after the picture's opening state records.
std::size_t FirstEmf(const std::string& b, std::uint32_t type)
{
    // The scan begins at the first record of the file, so a type that the opening state records
    // also use is found there. Without a match the result is npos, which callers must test before
    // using it as an offset.
    for (const EmfRecord& r : EmfRecords(b))
        if (r.Type == type) return r.Offset;
    return std::string::npos;
}

std::string RecordEmf(const std::function<void(TCanvas&)>& draw)
{
    testsupport::EnsureQtApp();
    TMetafile metafile(100, 100, true);
    {
        // The inner block ends the canvas before the bytes are taken. They are returned as a
        // string of their own, since the metafile ends with this function.
        auto canvas = CreateEmfCanvas(metafile);
        draw(*canvas);
    }
    return metafile.Bytes();
}

} // namespace

TEST(EmfWriter, BrushStylesBecomeLogicalBrushes)
{
    struct Case {
        TBrushStyle style;
        std::uint32_t lbStyle; // BS_SOLID 0, BS_NULL 1, BS_HATCHED 2
        std::uint32_t hatch;   // HS_ values
    };
    const Case cases[] = {{bsSolid, 0, 0},     {bsClear, 1, 0},     {bsHorizontal, 2, 0}, {bsVertical, 2, 1},
                          {bsFDiagonal, 2, 2}, {bsBDiagonal, 2, 3}, {bsCross, 2, 4},      {bsDiagCross, 2, 5}};
    for (const Case& c : cases) {
        // Each case gets a metafile of its own, so the first brush record found belongs to that
        // case.
        std::string b = RecordEmf([&](TCanvas& canvas) {
            canvas.Brush.Style = c.style;
            canvas.Brush.Color = clTeal;
            canvas.Rectangle(1, 1, 50, 50);
        });
        std::size_t at = FirstEmf(b, kCreateBrush);
        ASSERT_NE(at, std::string::npos);
        // After type, size and handle come the style at 12, the colour at 16 and the hatch at 20.
        EXPECT_EQ(U32(b, at + 12), c.lbStyle) << c.style;
        // A null brush paints nothing, so its colour is left unchecked.
        if (c.lbStyle != 1) {
            EXPECT_EQ(U32(b, at + 16), static_cast<std::uint32_t>(clTeal)) << c.style;
        }
        EXPECT_EQ(U32(b, at + 20), c.hatch) << c.style;
    }
}

TEST(EmfWriter, PenStylesWidthsAndModes)
{
    struct Case {
        TPen pen;
        // Styles are the PS_ values: 0 solid, 2 dot, 5 null. Modes are the R2_ values: 7 xor, 10
        // not-xor, 13 copy.
        std::uint32_t style, width, rgb, rop2;
    };
    const Case cases[] = {
        {{clRed, 1, psSolid, pmCopy}, 0, 1, static_cast<std::uint32_t>(clRed), 13},
        {{clRed, 1, psDot, pmCopy}, 2, 1, static_cast<std::uint32_t>(clRed), 13},
        {{clBlue, 3, psDash, pmCopy}, 0, 3, static_cast<std::uint32_t>(clBlue), 13}, // dashes only on thin pens
        {{clBlue, 1, psClear, pmCopy}, 5, 1, static_cast<std::uint32_t>(clBlue), 13},
        {{clBlue, 1, psSolid, pmXor}, 0, 1, static_cast<std::uint32_t>(clBlue), 7},
        {{clBlue, 1, psSolid, pmNotXor}, 0, 1, static_cast<std::uint32_t>(clBlue), 10},
        {{clWindowText, 1, psSolid, pmCopy}, 0, 1, static_cast<std::uint32_t>(clBlack), 13}, // system colour resolved
    };
    for (const Case& c : cases) {
        std::string b = RecordEmf([&](TCanvas& canvas) {
            canvas.Pen = c.pen;
            canvas.MoveTo(1, 1);
            canvas.LineTo(40, 40);
        });
        std::size_t at = FirstEmf(b, kCreatePen);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(U32(b, at + 12), c.style);
        EXPECT_EQ(U32(b, at + 16), c.width);
        // The width is stored as a point, x at 16 and y at 20, which puts the colour at 24.
        EXPECT_EQ(U32(b, at + 24), c.rgb);
        std::size_t rop = FirstEmf(b, kRop2);
        if (c.rop2 == 13) {
            EXPECT_EQ(rop, std::string::npos); // copy is the player's own start
        } else {
            ASSERT_NE(rop, std::string::npos);
            EXPECT_EQ(U32(b, rop + 8), c.rop2);
        }
    }
}

TEST(EmfWriter, FontAttributesReachTheLogicalFont)
{
    std::string b = RecordEmf([](TCanvas& c) {
        c.Font.Name = u"黑体";
        c.Font.SetHeight(-16);
        c.Font.Style = fsBold | fsUnderline;
        c.Font.Orientation = 900;
        c.Font.Charset = 134;
        c.TextOut(10, 50, u"竖");
    });
    std::size_t at = FirstEmf(b, kCreateFont);
    ASSERT_NE(at, std::string::npos);
    // The logical font follows type, size and handle; the offsets below count from its start.
    const std::size_t lf = at + 12;
    EXPECT_EQ(I32(b, lf), -16);
    // Given in tenths of a degree, so 900 is a quarter turn.
    EXPECT_EQ(I32(b, lf + 8), 900);                         // escapement
    EXPECT_EQ(I32(b, lf + 16), 700);                        // weight
    EXPECT_EQ(static_cast<unsigned char>(b[lf + 20]), 0);   // italic
    EXPECT_EQ(static_cast<unsigned char>(b[lf + 21]), 1);   // underline
    EXPECT_EQ(static_cast<unsigned char>(b[lf + 23]), 134); // charset
    EXPECT_EQ(U16(b, lf + 28), u'黑');
    EXPECT_EQ(U16(b, lf + 30), u'体');
    // The face name is UTF-16 from offset 28: two characters of two bytes each, then the
    // terminating zero.
    EXPECT_EQ(U16(b, lf + 32), 0);
}

TEST(WmfWriter, TextIsWrittenInTheCodePageOfTheFontsCharset)
{
    struct Case {
        std::uint8_t charset;
        UnicodeString text;
        std::string bytes;
        std::uint8_t written; // the charset of the font record
    };
    // Charset 134 is GB2312 and 0 is ANSI, where é is the single byte E9 and a Chinese character
    // has no code, so a question mark stands in for it.
    const Case cases[] = {
        {1, u"工期", platform::Utf8ToGbk("工期"), 134}, // the program's code page behind the default charset
        {134, u"工期", platform::Utf8ToGbk("工期"), 134},
        {0, u"café", "caf\xE9", 0},
        {0, u"工", "?", 0},
    };
    for (const Case& c : cases) {
        testsupport::EnsureQtApp();
        TMetafile metafile(100, 100, false);
        {
            auto canvas = CreateWmfCanvas(metafile);
            canvas->Font.Charset = c.charset;
            canvas->Font.Name = u"宋体";
            canvas->TextOut(5, 5, c.text);
        }
        const std::string& b = metafile.Bytes();
        std::vector<WmfRecord> records;
        ASSERT_EQ(WalkWmf(b, records), "");
        bool sawText = false;
        for (const WmfRecord& r : records) {
            // A WMF record opens with its size in words (4 bytes) and its function number (2); the
            // parameters start here.
            const std::size_t p = r.Offset + 6;
            // 0x02FB creates a font. Five 16-bit fields and three single-byte flags put the
            // charset at 13, and the face name starts at 18: two GBK characters of two bytes and a
            // zero, five bytes in all.
            if (r.Function == 0x02FB) {
                EXPECT_EQ(static_cast<unsigned char>(b[p + 13]), c.written);
                // The face name is in the program's code page whatever the charset.
                EXPECT_EQ(b.substr(p + 18, 5), platform::Utf8ToGbk("宋体") + std::string(1, '\0'));
            }
            if (r.Function == 0x0A32) {
                sawText = true;
                // 0x0A32 is the extended text record: y, x, count and options take 8 bytes, and
                // the string follows directly as long as no rectangle is written. The count is in
                // bytes, so the two Chinese characters count as 4.
                const int count = I16(b, p + 4);
                EXPECT_EQ(b.substr(p + 8, static_cast<std::size_t>(count)), c.bytes);
            }
        }
        EXPECT_TRUE(sawText);
    }
}

TEST(EmfWriter, ClippedTextCarriesItsRectangleAndTurnedTextItsTurnedBounds)
{
    std::string b = RecordEmf([](TCanvas& c) {
        c.Font.Name = u"Arial";
        c.Font.SetHeight(-20);
        c.Brush.Style = bsClear;
        c.TextRect(TRect(10, 10, 30, 40), 12, 15, u"a long text cut by its box");
    });
    std::size_t at = FirstEmf(b, kTextW);
    ASSERT_NE(at, std::string::npos);
    const std::size_t emrtext = at + 36;
    // Exactly 4 also means that ETO_OPAQUE (2) is not set: under the clear brush no background is
    // to be filled.
    EXPECT_EQ(U32(b, emrtext + 16), 4u); // ETO_CLIPPED
    EXPECT_EQ(TRect(I32(b, emrtext + 20), I32(b, emrtext + 24), I32(b, emrtext + 28), I32(b, emrtext + 32)),
              TRect(10, 10, 30, 40));
    // Nothing outside the box counts as drawn.
    TRect header(I32(b, 8), I32(b, 12), I32(b, 16), I32(b, 20));
    EXPECT_GE(header.Left, 10);
    // The box ends before 30, so 29 is the last column that may be drawn.
    EXPECT_LE(header.Right, 29);

    // Text turned a quarter counter-clockwise runs upward from its anchor.
    int width = 0, height = 0;
    b = RecordEmf([&](TCanvas& c) {
        c.Font.Name = u"Arial";
        c.Font.SetHeight(-20);
        c.Font.Orientation = 900;
        c.Brush.Style = bsClear;
        // Measured on the same canvas and font that draw the text, so the expected bounds follow
        // whichever font the machine supplies.
        width = c.TextWidth(u"upward");
        height = c.TextHeight(u"upward");
        c.TextOut(50, 90, u"upward");
    });
    header = TRect(I32(b, 8), I32(b, 12), I32(b, 16), I32(b, 20));
    // The turn makes the text's width run up from the anchor and its height run to the right. A
    // text 60 wide and 24 high would cover 50 to 73 across and 30 to 89 down, both ends included.
    EXPECT_EQ(header, TRect(50, 90 - width, 50 + height - 1, 89));
    Box drawn;
    std::vector<UnicodeString> texts;
    ASSERT_EQ(WalkEmf(b, drawn, texts), "");
    EXPECT_EQ(drawn.R, header);
}
