// A printer's page is written as commands: wide lines that join go out as one
// stroked path and many fills in one brush as one fill. What poppler renders
// of such a page, without smoothing, is compared with the page drawn call by
// call (every line and every fill on its own).
#include "bench/plan_generator.h"
#include "core/draw_mode.h"
#include "core/line_shapes.h"
#include "core/zk_printer.h"
#include "netview/plan_output.h"
#include "platform/qt/qt_printer.h"
#include "tests/output/output_files.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <QImage>

#include <functional>
#include <random>

using namespace outputtest;

namespace {

// The Qt canvas drawing every line and every fill on its own.
class TCallByCallCanvas : public TQtCanvas {
public:
    using TQtCanvas::TQtCanvas;
    void FillRects(const std::vector<TRect>& rects) override { TCanvas::FillRects(rects); }

protected:
    void DrawLines(const std::vector<std::pair<TPoint, TPoint>>& lines) override { TCanvas::DrawLines(lines); }
};

// The page rendered by poppler without smoothing, so that equal shapes give equal pixels.
QImage Rendered(const std::string& pdf, int dpi)
{
    const std::string stem = pdf.substr(0, pdf.size() - 4);
    bool ok = false;
    RunCommand("pdftoppm -png -aa no -aaVector no -r " + std::to_string(dpi) + " -f 1 -l 1 -singlefile '" + pdf +
                   "' '" + stem + "' 2>&1",
               &ok);
    EXPECT_TRUE(ok) << pdf;
    return QImage(QString::fromStdString(stem + ".png")).convertToFormat(QImage::Format_RGB32);
}

// Pixels whose colour differs between the two renderings and shows nowhere
// within one pixel of them in the other one. A scan converter decides the edge
// pixels of a shape in one path otherwise than of the same shape stroked or
// filled on its own (where two strokes nearly touch, it may fill or leave the
// pixel between them), so a few such pixels along edges are no fault.
std::size_t PixelsNotNearby(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return static_cast<std::size_t>(-1);
    auto near = [](const QImage& img, int x, int y, QRgb c) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (img.rect().contains(x + dx, y + dy) && img.pixel(x + dx, y + dy) == c) return true;
        return false;
    };
    std::size_t n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (p[x] != q[x] && (!near(b, x, y, p[x]) || !near(a, x, y, q[x]))) ++n;
    }
    return n;
}

std::size_t InkedPixels(const QImage& a)
{
    std::size_t n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) n += p[x] != qRgb(255, 255, 255);
    }
    return n;
}

// An A4 landscape PDF printer at 1200 dots per inch, without margins.
void UseA4Landscape(TQtPrinter& printer)
{
    TZkPrinter zk(&printer);
    ASSERT_TRUE(zk.ApplyPaperSetup(TPaperSetup{9, 1}));
}

// Draws the same drawing through the printer's own canvas and call by call;
// gives the two renderings.
std::pair<QImage, QImage> BothWays(const std::string& name, const std::function<void(TCanvas&)>& draw)
{
    testsupport::EnsureQtApp();
    const std::string batched = OutputFile(name + "_batched.pdf"), single = OutputFile(name + "_single.pdf");
    {
        TQtPrinter printer(batched);
        UseA4Landscape(printer);
        EXPECT_TRUE(printer.BeginDoc(u"batched"));
        draw(*printer.Canvas());
        EXPECT_TRUE(printer.EndDoc());
    }
    {
        TQtPrinter printer(single);
        UseA4Landscape(printer);
        TCallByCallCanvas c(&printer.Device());
        c.SetFontResolution(printer.DpiY());
        draw(c);
        c.Painter().end();
    }
    return {Rendered(batched, 200), Rendered(single, 200)};
}

struct ShapeCase {
    const char* Name;
    std::function<void(TCanvas&)> Draw;
};

// Wavy and dotted lines of wide pens (as a printer's scale makes them), lines
// whose middle lies outside the clip, lines that do not join, lines of no
// length inside a run, and many fills of one and of several colours.
const ShapeCase kShapes[] = {
    {"waves",
     [](TCanvas& c) {
         int row = 0;
         for (int width : {2, 6, 12, 13}) {
             c.Pen.Width = width;
             c.Pen.Color = RGBColor(static_cast<std::uint8_t>(20 * width), 0, 90);
             const int y = 500 + 900 * row++;
             DrawWavyLine(c, 200 + 37 * row, y, 13000 - 91 * row, y + 40 * row);
         }
     }},
    {"clipped_runs",
     [](TCanvas& c) {
         c.SetClipRect(TRect(1000, 1000, 9000, 7000));
         c.SetViewportOrg(-5000, 300);
         c.Pen.Width = 12;
         for (int i = 0; i < 6; ++i) DrawWavyLine(c, 3000 + 7 * i, 1200 + 911 * i, 17000, 1200 + 911 * i + 5 * i);
         // A run that leaves the clip and comes back, with points of no length.
         std::vector<std::pair<TPoint, TPoint>> run;
         TPoint at(5200, 1500);
         std::mt19937 rng(5);
         for (int i = 0; i < 400; ++i) {
             const TPoint next(at.x + static_cast<int>(rng() % 90), 1500 + static_cast<int>(rng() % 5000));
             run.push_back({at, i % 37 == 0 ? at : next});
             if (i % 37 != 0) at = next;
         }
         c.Pen.Color = clBlue;
         c.LineSegments(run);
         c.ClearClip();
     }},
    {"apart",
     [](TCanvas& c) {
         c.Pen.Width = 9;
         std::vector<std::pair<TPoint, TPoint>> lines;
         for (int i = 0; i < 60; ++i)
             lines.push_back({{300 + 200 * i, 400}, {300 + 200 * i + 150, 400 + 60 * (i % 7)}});
         c.LineSegments(lines);
     }},
    {"dotted_pens",
     [](TCanvas& c) {
         int row = 0;
         for (TPenStyle style : {psDot, psDash, psDashDot, psDashDotDot}) {
             for (int width : {1, 3, 12}) {
                 c.Pen.Style = style;
                 c.Pen.Width = width;
                 c.Pen.Color = RGBColor(0, 0, static_cast<std::uint8_t>(18 * width));
                 DrawDottedHLine(c, 40, 13800, 300 + 400 * row, 37.0);
                 DrawDottedVLine(c, 20, 9900, 200 + 600 * row, 25 + row);
                 ++row;
             }
         }
     }},
    {"dotted_and_fills",
     [](TCanvas& c) {
         int row = 0;
         for (int width : {1, 5, 12}) {
             c.Pen.Width = width;
             c.Pen.Color = RGBColor(0, static_cast<std::uint8_t>(15 * width), 0);
             DrawDottedHLine(c, 100.5, 13500, 600 + 1100 * row, 25.0);
             DrawDottedVLine(c, 50, 9800, 3000 + 4000 * row, 30);
             ++row;
         }
         std::vector<TRect> cells;
         for (int i = 0; i < 300; ++i)
             cells.emplace_back(200 + 43 * i, 8000 + (i % 9) * 40, 230 + 43 * i, 8025 + (i % 9) * 40);
         c.Brush.Style = bsSolid;
         c.Brush.Color = RGBColor(200, 30, 30);
         c.FillRects(cells);
         c.Brush.Style = bsCross; // hatches go rectangle by rectangle
         c.Brush.Color = clBlue;
         c.SetBkMode(OPAQUE);
         c.FillRects({TRect(500, 9000, 1500, 9600), TRect(1400, 9100, 2900, 9700)});
     }},
};

TEST(PdfCommands, BatchedShapesRenderAsDrawnCallByCall)
{
    for (const ShapeCase& sc : kShapes) {
        const auto [batched, single] = BothWays(sc.Name, sc.Draw);
        ASSERT_FALSE(batched.isNull()) << sc.Name;
        EXPECT_GT(InkedPixels(single), 1000u) << sc.Name;
        EXPECT_LE(PixelsNotNearby(batched, single), InkedPixels(single) / 2000) << sc.Name;
    }
}

// A plan of many works on few rows, with their float lines, laid out in the
// time-scaled view, as printing draws it.
std::unique_ptr<Tpertgra> CrowdedPlan()
{
    auto plan = GenerateLayeredPlan(600, 4);
    std::mt19937 rng(9);
    std::vector<Tedge*> works;
    plan->GetWorks(works);
    for (std::size_t i = 0; i < works.size(); ++i) {
        works[i]->SetRow(static_cast<int>(rng() % 12));
        if (!works[i]->IsDummy()) works[i]->SetName(i % 2 ? "Formwork" : "\xb8\xd6\xbd\xee\xb0\xf3\xd4\xfa");
    }
    plan->UpdateNodeRows();
    plan->SetViewKind(1);
    plan->Refresh(TPertDrawMode());
    return plan;
}

TEST(PdfCommands, PrintedPagesRenderAsDrawnCallByCall)
{
    testsupport::EnsureQtApp();
    auto plan = CrowdedPlan();
    // The first page (title and rulers) and one from the middle of the top row.
    for (bool middle : {false, true}) {
        const std::int32_t row = 0;
        std::int32_t column = 0;
        const auto [batched, single] = BothWays(middle ? "plan_page_middle" : "plan_page_first", [&](TCanvas& c) {
            TQtPrinter measure(OutputFile("plan_page_tiles.pdf"));
            UseA4Landscape(measure);
            TZkPrinter zk(&measure);
            TPageTiles tiles;
            ASSERT_TRUE(GetPageTiles(*plan, zk, tiles));
            if (middle) column = tiles.Across / 2;
            TPertDrawMode mode;
            mode.OutputKind = kOutputPrinter;
            mode.ScaleX = measure.DpiX() / double(kPixelsPerInch);
            mode.ScaleY = measure.DpiY() / double(kPixelsPerInch);
            mode.Canvas = &c;
            PrintPlanPage(*plan, mode, tiles, row, column);
        });
        if (middle) {
            EXPECT_GT(column, 0) << "the plan is one page wide";
        }
        ASSERT_FALSE(batched.isNull());
        EXPECT_GT(InkedPixels(single), 5000u) << middle;
        EXPECT_LE(PixelsNotNearby(batched, single), InkedPixels(single) / 2000) << middle;
    }
}

} // namespace
