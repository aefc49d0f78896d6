// The EMF and WMF writers, checked by walking their records here and by the
// readers installed on the machine: libemf2svg for EMF, libwmf's wmf2svg and
// wmf2gd for WMF.
#include "core/metafile_canvas.h"
#include "platform/text.h"
#include "tests/output/output_files.h"
#include "tests/output/sample_picture.h"
#include "tests/support/test_support.h"

#include <QImage>
#include <emf2svg.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

using namespace outputtest;

namespace {

std::unique_ptr<TMetafile> Record(bool enhanced, void (*draw)(TCanvas&) = sample::Draw, double width = sample::kWidth,
                                  double height = sample::kHeight)
{
    testsupport::EnsureQtApp();
    std::unique_ptr<TMetafileCanvas> canvas;
    auto metafile = CreateMetafileCanvas(canvas, width, height, enhanced);
    draw(*canvas);
    canvas.reset();
    return metafile;
}

// ---- EMF ----

struct EmfRecord {
    std::uint32_t Type;
    std::size_t Offset;
    std::uint32_t Size;
};

enum : std::uint32_t {
    kHeader = 1, kPolygon = 3, kPolyline = 4, kWindowExt = 9, kWindowOrg = 10, kViewportExt = 11, kViewportOrg = 12,
    kEof = 14, kSetPixel = 15, kMapMode = 17, kBkMode = 18, kPolyFill = 19, kRop2 = 20, kTextAlign = 22,
    kTextColor = 24, kMoveTo = 27, kIntersectClip = 30, kSaveDC = 33, kRestoreDC = 34, kSelect = 37,
    kCreatePen = 38, kCreateBrush = 39, kDelete = 40, kEllipse = 42, kRectangle = 43, kRoundRect = 44, kArc = 45,
    kPie = 47, kLineTo = 54, kCreateFont = 82, kTextW = 84, kPolygon16 = 86, kPolyline16 = 87,
};

const std::set<std::uint32_t> kKnownEmf = {kHeader, kPolygon, kPolyline, kWindowExt, kWindowOrg, kViewportExt,
    kViewportOrg, kEof, kSetPixel, kMapMode, kBkMode, kPolyFill, kRop2, kTextAlign, kTextColor, kMoveTo,
    kIntersectClip, kSaveDC, kRestoreDC, kSelect, kCreatePen, kCreateBrush, kDelete, kEllipse, kRectangle,
    kRoundRect, kArc, kPie, kLineTo, kCreateFont, kTextW, kPolygon16, kPolyline16};

std::vector<EmfRecord> EmfRecords(const std::string& b)
{
    std::vector<EmfRecord> records;
    for (std::size_t at = 0; at + 8 <= b.size();) {
        EmfRecord r{U32(b, at), at, U32(b, at + 4)};
        records.push_back(r);
        if (r.Size < 8) break;
        at += r.Size;
    }
    return records;
}

struct Box {
    bool Any = false;
    TRect R;
    void Add(int l, int t, int r, int b)
    {
        if (!Any) {
            R = TRect(l, t, r, b);
            Any = true;
            return;
        }
        R = TRect(std::min(R.Left, l), std::min(R.Top, t), std::max(R.Right, r), std::max(R.Bottom, b));
    }
};

// Walks the records as a player would and reports the first fault found.
std::string WalkEmf(const std::string& b, Box& drawn, std::vector<UnicodeString>& texts)
{
    std::vector<EmfRecord> records = EmfRecords(b);
    if (records.empty() || records[0].Type != kHeader) return "no header first";
    if (U32(b, 40) != 0x464D4520) return "bad signature";
    if (U32(b, 48) != b.size()) return "header byte count " + std::to_string(U32(b, 48)) + " != " + std::to_string(b.size());
    if (U32(b, 52) != records.size()) return "header record count differs";
    const std::uint32_t handles = U16(b, 56);
    if (records.back().Type != kEof) return "end record not last";
    std::size_t total = 0;
    std::map<std::uint32_t, char> live; // index -> 'p' pen, 'b' brush, 'f' font
    char selectedPen = 0, selectedBrush = 0, selectedFont = 0;
    int depth = 0;
    for (const EmfRecord& r : records) {
        total += r.Size;
        if (r.Size % 4 != 0) return "size not a multiple of 4 in type " + std::to_string(r.Type);
        if (!kKnownEmf.count(r.Type)) return "unknown type " + std::to_string(r.Type);
        const std::size_t a = r.Offset + 8;
        switch (r.Type) {
        case kCreatePen:
        case kCreateBrush:
        case kCreateFont: {
            std::uint32_t index = U32(b, a);
            if (index == 0 || index >= handles) return "object index outside the table";
            if (live.count(index)) return "object created over a live one";
            live[index] = r.Type == kCreatePen ? 'p' : r.Type == kCreateBrush ? 'b' : 'f';
            break;
        }
        case kSelect: {
            std::uint32_t index = U32(b, a);
            if (!live.count(index)) return "selected an object that does not exist";
            char kind = live[index];
            (kind == 'p' ? selectedPen : kind == 'b' ? selectedBrush : selectedFont) = 1;
            break;
        }
        case kDelete:
            if (!live.erase(U32(b, a))) return "deleted an object that does not exist";
            break;
        case kSaveDC: ++depth; break;
        case kRestoreDC:
            if (--depth < 0) return "restore without save";
            break;
        case kRectangle:
        case kEllipse:
        case kRoundRect:
        case kArc:
        case kPie:
            if (!selectedPen || (r.Type != kArc && !selectedBrush)) return "shape drawn before its objects were selected";
            drawn.Add(I32(b, a), I32(b, a + 4), I32(b, a + 8) - 1, I32(b, a + 12) - 1);
            break;
        case kLineTo:
            if (!selectedPen) return "line before a pen";
            drawn.Add(I32(b, a), I32(b, a + 4), I32(b, a), I32(b, a + 4));
            break;
        case kMoveTo: drawn.Add(I32(b, a), I32(b, a + 4), I32(b, a), I32(b, a + 4)); break;
        case kPolyline16:
        case kPolygon16:
        case kPolyline:
        case kPolygon:
            if (!selectedPen) return "polyline before a pen";
            drawn.Add(I32(b, a), I32(b, a + 4), I32(b, a + 8), I32(b, a + 12));
            break;
        case kTextW: {
            if (!selectedFont) return "text before a font";
            drawn.Add(I32(b, a), I32(b, a + 4), I32(b, a + 8), I32(b, a + 12));
            const std::size_t emrtext = a + 28;
            std::uint32_t chars = U32(b, emrtext + 8);
            std::uint32_t offString = U32(b, emrtext + 12);
            std::uint32_t offDx = U32(b, emrtext + 36);
            if (offString + chars * 2 > r.Size || offDx + chars * 4 > r.Size) return "text outside its record";
            UnicodeString s;
            for (std::uint32_t i = 0; i < chars; ++i) s.push_back(U16(b, r.Offset + offString + i * 2));
            texts.push_back(s);
            break;
        }
        default: break;
        }
    }
    if (total != b.size()) return "records do not add up to the file";
    if (depth != 0) return "saved states left open";
    return "";
}

std::string EmfToSvg(const std::string& emf)
{
    std::string bytes = emf;
    char* out = nullptr;
    std::size_t length = 0;
    generatorOptions options{};
    options.nameSpace = const_cast<char*>("svg");
    options.svgDelimiter = true;
    options.imgWidth = sample::kWidth;
    options.imgHeight = sample::kHeight;
    if (!emf2svg(bytes.data(), bytes.size(), &out, &length, &options)) return {};
    std::string svg(out, length);
    std::free(out);
    return svg;
}

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// ---- WMF ----

struct WmfRecord {
    std::uint16_t Function;
    std::size_t Offset; // of the size field
    std::uint32_t Words;
};

std::string WalkWmf(const std::string& b, std::vector<WmfRecord>& records)
{
    if (b.size() < 40) return "too short";
    if (U32(b, 0) != 0x9AC6CDD7) return "no placeable key";
    std::uint16_t checksum = 0;
    for (std::size_t i = 0; i < 20; i += 2) checksum ^= U16(b, i);
    if (checksum != U16(b, 20)) return "placeable checksum wrong";
    const std::size_t h = 22;
    if (U16(b, h) != 1 || U16(b, h + 2) != 9 || U16(b, h + 4) != 0x0300) return "metafile header fields";
    if (U32(b, h + 6) * 2 != b.size() - h) return "header size in words differs from the file";
    const std::uint16_t objects = U16(b, h + 10);
    const std::uint32_t maxRecord = U32(b, h + 12);
    std::uint32_t largest = 0;
    std::vector<bool> table(objects, false);
    bool pen = false, brush = false, font = false;
    std::map<int, char> kinds;
    int depth = 0;
    for (std::size_t at = h + 18; at + 6 <= b.size();) {
        WmfRecord r{U16(b, at + 4), at, U32(b, at)};
        if (r.Words < 3) return "record smaller than its header";
        records.push_back(r);
        largest = std::max(largest, r.Words);
        const std::size_t p = at + 6;
        switch (r.Function) {
        case 0x02FA:
        case 0x02FB:
        case 0x02FC: {
            // A player puts a new object into the lowest free slot.
            auto slot = std::find(table.begin(), table.end(), false);
            if (slot == table.end()) return "object table too small";
            *slot = true;
            kinds[static_cast<int>(slot - table.begin())] = r.Function == 0x02FA ? 'p' : r.Function == 0x02FC ? 'b' : 'f';
            break;
        }
        case 0x012D: {
            int index = U16(b, p);
            if (index >= objects || !table[index]) return "selected a missing object";
            (kinds[index] == 'p' ? pen : kinds[index] == 'b' ? brush : font) = true;
            break;
        }
        case 0x01F0: {
            int index = U16(b, p);
            if (index >= objects || !table[index]) return "deleted a missing object";
            table[index] = false;
            break;
        }
        case 0x001E: ++depth; break;
        case 0x0127:
            if (--depth < 0) return "restore without save";
            break;
        case 0x0213:
        case 0x0325:
            if (!pen) return "line before a pen";
            break;
        case 0x041B:
        case 0x0418:
        case 0x0324:
            if (!pen || !brush) return "shape before its objects";
            break;
        case 0x0A32:
            if (!font) return "text before a font";
            break;
        default: break;
        }
        at += r.Words * 2;
    }
    if (records.empty() || records.back().Function != 0 || records.back().Words != 3) return "end record not last";
    if (largest != maxRecord) return "largest record in the header differs";
    if (depth != 0) return "saved states left open";
    return "";
}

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
    EXPECT_EQ(header, TRect(0, 0, sample::kWidth - 1, sample::kHeight - 1));
    // Frame: the picture's size in hundredths of a millimetre at 96 dots per inch.
    EXPECT_EQ(I32(b, 32), sample::kWidth * 2540 / 96 - 1);
    EXPECT_EQ(I32(b, 36), sample::kHeight * 2540 / 96 - 1);
    EXPECT_NE(std::find(texts.begin(), texts.end(), UnicodeString(sample::kSongText)), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), UnicodeString(sample::kArialText)), texts.end());
}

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
        const std::size_t emrtext = r.Offset + 36;
        std::uint32_t chars = U32(b, emrtext + 8);
        std::uint32_t offDx = U32(b, emrtext + 36);
        int sum = 0;
        for (std::uint32_t i = 0; i < chars; ++i) sum += I32(b, r.Offset + offDx + i * 4);
        EXPECT_EQ(sum, width);
        EXPECT_GT(width, 20);
        return;
    }
    FAIL() << "no text record";
}

TEST(EmfWriter, LibEmf2SvgReadsTextsAndShapes)
{
    auto emf = Record(true);
    std::string svg = EmfToSvg(emf->Bytes());
    ASSERT_FALSE(svg.empty());
    testsupport::WriteAll(OutputFile("sample_emf.svg"), svg);
    EXPECT_NE(svg.find(platform::Utf16ToUtf8(sample::kSongText)), std::string::npos);
    EXPECT_NE(svg.find("Work A"), std::string::npos);
    EXPECT_NE(svg.find("font-family=\"宋体\""), std::string::npos);
    EXPECT_NE(svg.find("fill=\"#00A0FF\""), std::string::npos); // the filled rectangle
    EXPECT_NE(svg.find("<svg:ellipse"), std::string::npos);
    EXPECT_NE(svg.find("fill=\"#009600\""), std::string::npos); // the filled ellipse
    EXPECT_NE(svg.find("stroke=\"#DC0000\""), std::string::npos); // the red line
    EXPECT_NE(svg.find("fill=\"#FFFF00\""), std::string::npos);  // the polygon
    EXPECT_NE(svg.find("clipPath"), std::string::npos);
    EXPECT_GE(Count(svg, "<svg:rect"), 3u);
}

TEST(EmfWriter, MappingIsAppliedToTheRecords)
{
    auto emf = Record(true, DrawMapped, 200, 200);
    const std::string& b = emf->Bytes();
    bool sawRect = false, sawFont = false;
    for (const EmfRecord& r : EmfRecords(b)) {
        if (r.Type == kRectangle && !sawRect) {
            sawRect = true;
            EXPECT_EQ(TRect(I32(b, r.Offset + 8), I32(b, r.Offset + 12), I32(b, r.Offset + 16), I32(b, r.Offset + 20)),
                      TRect(10, 20, 110, 80));
        }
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
    auto emf = Record(true, [](TCanvas&) {}, 10.9, 20.2);
    const std::string& b = emf->Bytes();
    EXPECT_EQ(emf->Width(), 10);
    EXPECT_EQ(emf->Height(), 20);
    Box drawn;
    std::vector<UnicodeString> texts;
    ASSERT_EQ(WalkEmf(b, drawn, texts), "");
    EXPECT_FALSE(drawn.Any);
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
    EXPECT_EQ(I16(b, 10), sample::kWidth);
    EXPECT_EQ(I16(b, 12), sample::kHeight);
    EXPECT_EQ(U16(b, 14), 96);
    // Text in the font's code page: the Song text as GBK bytes.
    EXPECT_NE(b.find(platform::Utf8ToGbk("工作一")), std::string::npos);
}

TEST(WmfWriter, Wmf2SvgReadsTextsAndPolylines)
{
    auto wmf = Record(false);
    const std::string path = OutputFile("sample.wmf");
    ASSERT_TRUE(wmf->SaveToFile(path));
    bool ok = false;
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
    const std::string path = OutputFile("sample.wmf");
    const std::string png = OutputFile("sample_wmf.png");
    ASSERT_TRUE(wmf->SaveToFile(path));
    bool ok = false;
    RunCommand("wmf2gd -t png --maxwidth=400 --maxheight=300 --maxsize -o '" + png + "' '" + path + "' 2>&1", &ok);
    ASSERT_TRUE(ok);
    QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.width(), sample::kWidth);
    auto at = [&](TPoint p) {
        QRgb c = image.pixel(p.x, p.y);
        return RGBColor(qRed(c), qGreen(c), qBlue(c));
    };
    EXPECT_EQ(at(sample::kInFill), sample::kFillColor);
    EXPECT_EQ(at(sample::kOnLine), sample::kLineColor);
    EXPECT_EQ(at(sample::kBackground), clWhite);
    EXPECT_EQ(at(sample::kClipKept), clRed);
    EXPECT_EQ(at(sample::kClippedAway), clWhite);
}

TEST(WmfWriter, ObjectsStayFewOverManyChangesAndClips)
{
    auto wmf = Record(false, [](TCanvas& c) {
        for (int i = 0; i < 500; ++i) {
            c.Pen.Color = RGBColor(i % 256, 0, 0);
            c.Brush.Color = RGBColor(0, i % 256, 0);
            if (i % 7 == 0) c.SetClipRect(TRect(0, 0, 50 + i, 50 + i));
            c.Rectangle(i % 300, 10, i % 300 + 20, 30);
            c.Font.SetHeight(-(8 + i % 5));
            c.TextOut(i % 300, 40, u"a");
            if (i % 11 == 0) c.ClearClip();
        }
    });
    std::vector<WmfRecord> records;
    ASSERT_EQ(WalkWmf(wmf->Bytes(), records), "");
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
    for (const EmfRecord& r : EmfRecords(b))
        if (r.Type == type) return r.Offset;
    return std::string::npos;
}

std::string RecordEmf(const std::function<void(TCanvas&)>& draw)
{
    testsupport::EnsureQtApp();
    TMetafile metafile(100, 100, true);
    {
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
    const Case cases[] = {{bsSolid, 0, 0},     {bsClear, 1, 0},      {bsHorizontal, 2, 0}, {bsVertical, 2, 1},
                          {bsFDiagonal, 2, 2}, {bsBDiagonal, 2, 3}, {bsCross, 2, 4},      {bsDiagCross, 2, 5}};
    for (const Case& c : cases) {
        std::string b = RecordEmf([&](TCanvas& canvas) {
            canvas.Brush.Style = c.style;
            canvas.Brush.Color = clTeal;
            canvas.Rectangle(1, 1, 50, 50);
        });
        std::size_t at = FirstEmf(b, kCreateBrush);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(U32(b, at + 12), c.lbStyle) << c.style;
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
    const std::size_t lf = at + 12;
    EXPECT_EQ(I32(b, lf), -16);
    EXPECT_EQ(I32(b, lf + 8), 900);  // escapement
    EXPECT_EQ(I32(b, lf + 16), 700); // weight
    EXPECT_EQ(static_cast<unsigned char>(b[lf + 20]), 0);   // italic
    EXPECT_EQ(static_cast<unsigned char>(b[lf + 21]), 1);   // underline
    EXPECT_EQ(static_cast<unsigned char>(b[lf + 23]), 134); // charset
    EXPECT_EQ(U16(b, lf + 28), u'黑');
    EXPECT_EQ(U16(b, lf + 30), u'体');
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
            const std::size_t p = r.Offset + 6;
            if (r.Function == 0x02FB) {
                EXPECT_EQ(static_cast<unsigned char>(b[p + 13]), c.written);
                // The face name is in the program's code page whatever the charset.
                EXPECT_EQ(b.substr(p + 18, 5), platform::Utf8ToGbk("宋体") + std::string(1, '\0'));
            }
            if (r.Function == 0x0A32) {
                sawText = true;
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
    EXPECT_EQ(U32(b, emrtext + 16), 4u); // ETO_CLIPPED
    EXPECT_EQ(TRect(I32(b, emrtext + 20), I32(b, emrtext + 24), I32(b, emrtext + 28), I32(b, emrtext + 32)),
              TRect(10, 10, 30, 40));
    // Nothing outside the box counts as drawn.
    TRect header(I32(b, 8), I32(b, 12), I32(b, 16), I32(b, 20));
    EXPECT_GE(header.Left, 10);
    EXPECT_LE(header.Right, 29);

    // Text turned a quarter counter-clockwise runs upward from its anchor.
    int width = 0, height = 0;
    b = RecordEmf([&](TCanvas& c) {
        c.Font.Name = u"Arial";
        c.Font.SetHeight(-20);
        c.Font.Orientation = 900;
        c.Brush.Style = bsClear;
        width = c.TextWidth(u"upward");
        height = c.TextHeight(u"upward");
        c.TextOut(50, 90, u"upward");
    });
    header = TRect(I32(b, 8), I32(b, 12), I32(b, 16), I32(b, 20));
    EXPECT_EQ(header, TRect(50, 90 - width, 50 + height - 1, 89));
    Box drawn;
    std::vector<UnicodeString> texts;
    ASSERT_EQ(WalkEmf(b, drawn, texts), "");
    EXPECT_EQ(drawn.R, header);
}
