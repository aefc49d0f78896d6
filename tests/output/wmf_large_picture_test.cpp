// WMF pictures wider or taller than the format's 16-bit coordinates: recorded
// in coarser units with the units per inch lowered to match, checked by the
// record walk here and by libwmf's wmf2gd and wmf2svg as independent readers.
#include "bench/plan_generator.h"
#include "core/draw_mode.h"
#include "core/metafile_canvas.h"
#include "platform/wmf_canvas.h"
#include "tests/output/output_files.h"
#include "tests/output/readers.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QImage>

#include <cmath>
#include <regex>

using namespace outputtest;

namespace {

constexpr std::uint16_t kWmfMoveTo = 0x0214;
constexpr std::uint16_t kWmfLineTo = 0x0213;
constexpr std::uint16_t kWmfCreatePen = 0x02FA;
constexpr std::uint16_t kWmfCreateFont = 0x02FB;
constexpr std::uint16_t kWmfTextOut = 0x0A32;
constexpr std::uint16_t kWmfWindowExt = 0x020C;
constexpr std::uint16_t kWmfPolyline = 0x0325;
constexpr std::uint16_t kWmfPolygon = 0x0324;
constexpr std::uint16_t kWmfRectangle = 0x041B;
constexpr std::uint16_t kWmfEllipse = 0x0418;

// The nearest whole number of file units, halves upwards: the reference the records are compared with.
int Nearest(int v, int factor) { return static_cast<int>(std::floor(static_cast<double>(v) / factor + 0.5)); }

std::unique_ptr<TMetafile> RecordWmf(int width, int height, const std::function<void(TCanvas&)>& draw)
{
    testsupport::EnsureQtApp();
    std::unique_ptr<TMetafileCanvas> canvas;
    auto metafile = CreateMetafileCanvas(canvas, width, height, false);
    draw(*canvas);
    canvas.reset();
    return metafile;
}

struct PointRecord {
    std::uint16_t Function;
    TPoint P;
};

// The MoveTo and LineTo points of the records, in the file's units.
std::vector<PointRecord> LinePoints(const std::string& b, const std::vector<WmfRecord>& records)
{
    std::vector<PointRecord> points;
    for (const WmfRecord& r : records) {
        if (r.Function == kWmfMoveTo || r.Function == kWmfLineTo) {
            points.push_back({r.Function, TPoint(I16(b, r.Offset + 8), I16(b, r.Offset + 6))});
        }
    }
    return points;
}

const WmfRecord* First(const std::vector<WmfRecord>& records, std::uint16_t function)
{
    for (const WmfRecord& r : records)
        if (r.Function == function) return &r;
    return nullptr;
}

// What the lines and shapes of the records cover, in the file's units; each
// coordinate at the 16-bit limit counted in clamped.
Box WmfShapeBox(const std::string& b, const std::vector<WmfRecord>& records, int& clamped)
{
    Box box;
    clamped = 0;
    auto add = [&](int x, int y) {
        box.Add(x, y, x, y);
        if (x == 32767 || y == 32767) ++clamped;
    };
    for (const WmfRecord& r : records) {
        const std::size_t p = r.Offset + 6;
        switch (r.Function) {
        case kWmfMoveTo:
        case kWmfLineTo: add(I16(b, p + 2), I16(b, p)); break;
        case kWmfPolyline:
        case kWmfPolygon:
            for (int i = 0; i < I16(b, p); ++i) add(I16(b, p + 2 + 4 * i), I16(b, p + 4 + 4 * i));
            break;
        case kWmfRectangle:
        case kWmfEllipse:
            add(I16(b, p + 6), I16(b, p + 4));
            add(I16(b, p + 2), I16(b, p));
            break;
        default: break;
        }
    }
    return box;
}

} // namespace

TEST(WmfScale, FactorIsTheSmallestWholeOneThatFitsAndKeepsTheInchWhole)
{
    struct Case {
        int Width, Height, Factor, UnitsPerInch;
    };
    const Case cases[] = {
        {0, 0, 1, 96},
        {400, 300, 1, 96},
        {32767, 32767, 1, 96}, // the largest picture written as it always was
        {32768, 10, 2, 48},
        {10, 65534, 2, 48}, // height alone decides too
        {65535, 10, 3, 32},
        {100000, 2000, 4, 24},
        {131068, 10, 4, 24},
        {131069, 10, 6, 16}, // five would fit, but 96 / 5 units per inch is not whole
        {32767 * 96, 10, 96, 1},
        {32767 * 96 + 1, 10, 97, 1}, // past every whole units per inch: the size is no longer kept
    };
    for (const Case& c : cases) {
        const TWmfScale scale = WmfScaleFor(c.Width, c.Height);
        EXPECT_EQ(scale.Factor, c.Factor) << c.Width << " x " << c.Height;
        EXPECT_EQ(scale.UnitsPerInch, c.UnitsPerInch) << c.Width << " x " << c.Height;
        EXPECT_LE((std::max({1, c.Width, c.Height}) + scale.Factor - 1) / scale.Factor, 32767);
    }
}

// Points of lines at both ends of the 16-bit range and past it, and around the
// halves the rounding turns on, read back from the records.
TEST(WmfScale, RecordsHoldEveryPointDividedByTheFactorAndRounded)
{
    struct Case {
        int Width, Height, Factor;
    };
    const Case cases[] = {{400, 300, 1}, {32767, 200, 1}, {40000, 200, 2}, {100000, 200, 4}, {200000, 90000, 8}};
    std::vector<TPoint> drawn = {{0, 0},     {1, 1},      {2, 3},       {5, 6},          {6, 7},
                                 {-6, -5},   {-7, -2},    {399, 299},   {32767, 150},    {39999, 199},
                                 {65535, 2}, {99998, 10}, {99999, 199}, {150001, 45000}, {199999, 89999}};
    // Every remainder of every factor, on both sides of zero and of the 16-bit range.
    for (int v = -20; v <= 20; ++v) drawn.emplace_back(v, 3 * v);
    for (int v = 65530; v <= 65540; ++v) drawn.emplace_back(v, v % 97);
    for (const Case& c : cases) {
        std::vector<TPoint> inside;
        for (const TPoint& p : drawn)
            if (p.x <= c.Width && p.y <= c.Height) inside.push_back(p);
        auto wmf = RecordWmf(c.Width, c.Height, [&](TCanvas& canvas) {
            // Each point ends a line of its own from the origin, so that every one is a LineTo.
            for (const TPoint& p : inside) {
                canvas.MoveTo(-100, -100);
                canvas.LineTo(p.x, p.y);
            }
        });
        const std::string& b = wmf->Bytes();
        std::vector<WmfRecord> records;
        ASSERT_EQ(WalkWmf(b, records), "") << c.Width;
        std::vector<TPoint> lineTos;
        for (const PointRecord& r : LinePoints(b, records)) {
            if (r.Function == kWmfLineTo) lineTos.push_back(r.P);
        }
        ASSERT_EQ(lineTos.size(), inside.size()) << c.Width;
        for (std::size_t i = 0; i < inside.size(); ++i) {
            EXPECT_EQ(lineTos[i], TPoint(Nearest(inside[i].x, c.Factor), Nearest(inside[i].y, c.Factor)))
                << c.Width << ": point " << inside[i].x << ", " << inside[i].y;
        }
        // The placeable box and the window in the file's units, rounded up; the inch lowered alike.
        const int fileWidth = (c.Width + c.Factor - 1) / c.Factor, fileHeight = (c.Height + c.Factor - 1) / c.Factor;
        EXPECT_EQ(I16(b, 6), 0);
        EXPECT_EQ(I16(b, 8), 0);
        EXPECT_EQ(I16(b, 10), fileWidth) << c.Width;
        EXPECT_EQ(I16(b, 12), fileHeight) << c.Width;
        EXPECT_EQ(U16(b, 14), 96 / c.Factor) << c.Width;
        const WmfRecord* ext = First(records, kWmfWindowExt);
        ASSERT_NE(ext, nullptr);
        EXPECT_EQ(TPoint(I16(b, ext->Offset + 8), I16(b, ext->Offset + 6)), TPoint(fileWidth, fileHeight));
    }
}

TEST(WmfScale, PenWidthsAndFontHeightsShrinkWithTheCoordinates)
{
    struct Case {
        int Width, Factor, Pen, FilePen, FontHeight, FileFontHeight;
    };
    const Case cases[] = {
        {1000, 1, 7, 7, -48, -48},   {100000, 4, 40, 10, -48, -12},
        {100000, 4, 1, 1, -2, -1},   // a thin pen and a tiny font do not vanish
        {100000, 4, 6, 2, -50, -13}, // halves round upwards in size
        {200000, 8, 3, 1, -12, -2},
    };
    for (const Case& c : cases) {
        auto wmf = RecordWmf(c.Width, 500, [&](TCanvas& canvas) {
            canvas.Pen.Width = c.Pen;
            canvas.MoveTo(0, 10);
            canvas.LineTo(c.Width, 10);
            canvas.Font.Name = u"Arial";
            canvas.Font.SetHeight(c.FontHeight);
            canvas.Brush.Style = bsClear;
            canvas.TextOut(c.Width - 800, 100, u"end");
        });
        const std::string& b = wmf->Bytes();
        std::vector<WmfRecord> records;
        ASSERT_EQ(WalkWmf(b, records), "");
        const WmfRecord* pen = nullptr;
        for (const WmfRecord& r : records) // the line's pen: the last one created before the first LineTo
            if (r.Function == kWmfCreatePen) pen = &r;
            else if (r.Function == kWmfLineTo) break;
        ASSERT_NE(pen, nullptr);
        EXPECT_EQ(I16(b, pen->Offset + 8), c.FilePen) << c.Width << " pen " << c.Pen;
        const WmfRecord* font = First(records, kWmfCreateFont);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(I16(b, font->Offset + 6), c.FileFontHeight) << c.Width << " font " << c.FontHeight;
        const WmfRecord* text = First(records, kWmfTextOut);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(TPoint(I16(b, text->Offset + 8), I16(b, text->Offset + 6)),
                  TPoint(Nearest(c.Width - 800, c.Factor), Nearest(100, c.Factor)));
    }
}

// A picture 100 000 units wide: a black frame around it, coloured upright bars
// along it and a text near its right end, read back by wmf2gd into an image
// about a hundredth of its width and by wmf2svg. The readers fit what they
// think is drawn to their image, and they take texts for wider than they are,
// so places are measured from the frame: each bar must stand where its x puts
// it between the frame's sides.
TEST(WmfScale, IndependentReadersFindEveryPartOfAWidePictureInItsPlace)
{
    constexpr int kWide = 100000, kTall = 3000, kImageWidth = 1000;
    struct Bar {
        int X;
        TColor Color;
    };
    const Bar bars[] = {{5000, clRed},    {25000, clBlue}, {32000, clGreen}, {40000, clPurple},
                        {60000, clOlive}, {80000, clTeal}, {97000, clMaroon}};
    auto wmf = RecordWmf(kWide, kTall, [&](TCanvas& c) {
        c.Pen.Color = clBlack;
        c.Pen.Width = 1;
        c.Brush.Style = bsClear;
        c.Rectangle(0, 0, kWide, kTall);
        c.Pen.Width = 300;
        for (const Bar& bar : bars) {
            c.Pen.Color = bar.Color;
            c.MoveTo(bar.X, 300);
            c.LineTo(bar.X, kTall - 300);
        }
        c.Font.Name = u"Arial";
        c.Font.SetHeight(-400);
        c.Font.Color = clNavy;
        c.TextOut(90000, 200, u"Far end");
    });
    const std::string path = OutputFile("wide_picture.wmf");
    ASSERT_TRUE(wmf->SaveToFile(path));
    bool ok = false;
    const std::string png = OutputFile("wide_picture_wmf.png");
    RunCommand("wmf2gd -t png --maxwidth=" + std::to_string(kImageWidth) + " --maxheight=" +
                   std::to_string(kImageWidth * kTall / kWide) + " --maxsize -o '" + png + "' '" + path + "' 2>&1",
               &ok);
    ASSERT_TRUE(ok);
    QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.width(), kImageWidth);
    const int y = image.height() / 2;
    auto columns = [&](TColor color, int& first, int& last) {
        first = last = -1;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (RGBColor(qRed(p), qGreen(p), qBlue(p)) != color) continue;
            if (first < 0) first = x;
            last = x;
        }
    };
    int left = 0, right = 0;
    columns(clBlack, left, right);
    ASSERT_GE(left, 0) << "no frame";
    ASSERT_GT(right - left, kImageWidth / 2) << "the frame is squeezed";
    for (const Bar& bar : bars) {
        int first = 0, last = 0;
        columns(bar.Color, first, last);
        ASSERT_GE(first, 0) << "bar at " << bar.X << " not drawn";
        const double expected = left + static_cast<double>(bar.X) * (right - left) / kWide;
        EXPECT_NEAR((first + last) / 2.0, expected, 2.5) << "bar at " << bar.X;
        EXPECT_LE(last - first, 6) << "bar at " << bar.X; // one bar, not several drawn over each other
    }

    // wmf2svg: the bars and the text where their x puts them across the frame.
    const std::string svgPath = OutputFile("wide_picture_wmf.svg");
    RunCommand("wmf2svg -o '" + svgPath + "' '" + path + "' 2>&1", &ok);
    ASSERT_TRUE(ok);
    const std::string svg = testsupport::ReadAll(svgPath);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(svg, m, std::regex(R"re(<rect x="([\d.]+)" y="[\d.]+" width="([\d.]+)")re")));
    const double frameX = std::stod(m[1]), frameWidth = std::stod(m[2]);
    // The bars, as lines in the order drawn.
    const std::regex line(R"re(<line x1="([\d.]+)")re");
    std::size_t i = 0;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), line); it != std::sregex_iterator(); ++it, ++i) {
        ASSERT_LT(i, std::size(bars));
        EXPECT_NEAR((std::stod((*it)[1]) - frameX) / frameWidth, bars[i].X / static_cast<double>(kWide), 0.002)
            << "bar at " << bars[i].X;
    }
    EXPECT_EQ(i, std::size(bars));
    ASSERT_TRUE(std::regex_search(
        svg, m, std::regex(R"re(matrix\([^ ]+ [^ ]+ [^ ]+ [^ ]+ ([\d.]+) ([\d.]+)\)"\s*>Far end)re")));
    EXPECT_NEAR((std::stod(m[1]) - frameX) / frameWidth, 0.9, 0.002);
}

// A generated plan whose picture is far wider than 16-bit coordinates: its WMF
// reaches as far right as its EMF, which has no such limit, at the WMF's scale.
TEST(WmfScale, AWidePlanPictureReachesItsRightEdgeAsItsEmfDoes)
{
    testsupport::EnsureQtApp();
    auto plan = GenerateLayeredPlan(2500, 5);
    plan->SetViewKind(1);
    plan->Refresh(TPertDrawMode());
    const TPosition2D o = plan->GetOrigin();
    const double m = plan->GetGridMargin();
    const double w = 2 * o.x + plan->GetDrawingWidth() + 2 * m;
    const double h = 2 * o.y + plan->GetTotalHeight(plan->GetContentHeight(kOutputPicture)) + 2 * m;
    ASSERT_GT(w, 32767) << "the plan is not wide enough to need a factor: " << w << " x " << h;
    const TWmfScale scale = WmfScaleFor(static_cast<int>(w), static_cast<int>(h));

    std::unique_ptr<TMetafile> emf = plan->ExportMetafile(w, h, true);
    Box emfDrawn;
    std::vector<UnicodeString> texts;
    ASSERT_EQ(WalkEmf(emf->Bytes(), emfDrawn, texts), "");
    std::unique_ptr<TMetafile> wmf = plan->ExportMetafile(w, h, false);
    ASSERT_TRUE(wmf->SaveToFile(OutputFile("wide_plan.wmf")));
    const std::string& b = wmf->Bytes();
    std::vector<WmfRecord> records;
    ASSERT_EQ(WalkWmf(b, records), "");
    EXPECT_EQ(U16(b, 14), 96 / scale.Factor);
    EXPECT_EQ(I16(b, 10), (static_cast<int>(w) + scale.Factor - 1) / scale.Factor);
    int clamped = 0;
    const Box wmfDrawn = WmfShapeBox(b, records, clamped);
    ASSERT_TRUE(wmfDrawn.Any && emfDrawn.Any);
    EXPECT_EQ(clamped, 0);
    // The EMF's box also holds its texts, which may reach a little further than the lines.
    EXPECT_NEAR(wmfDrawn.R.Right, Nearest(emfDrawn.R.Right, scale.Factor), 40 / scale.Factor + 1);
    EXPECT_NEAR(wmfDrawn.R.Left, Nearest(emfDrawn.R.Left, scale.Factor), 1);
    EXPECT_GT(wmfDrawn.R.Right * scale.Factor, 0.9 * w);
}
