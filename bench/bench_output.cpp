// Pictures: a JPEG of a 4000 x 3000 drawing at quality 100, and EMF and WMF
// recordings of a generated drawing of 10 000 works (an arrow, a node circle and
// a name each), written to memory.
#include "plan_generator.h"

#include "core/draw_mode.h"
#include "core/metafile_canvas.h"
#include "core/zk_printer.h"
#include "netview/plan_output.h"
#include "platform/bitmap.h"
#include "platform/jpeg.h"
#include "platform/printer.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

void EnsureGuiApp()
{
    if (QGuiApplication::instance()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_output";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

// Works in rows of 50: a line with an arrow head, the end node and the work's name.
void DrawWorks(TCanvas& c, int works)
{
    const UnicodeString names[] = {u"基础开挖", u"Pour slab", u"钢筋绑扎", u"Formwork"};
    c.Font.Name = u"宋体";
    c.Font.SetSize(9);
    c.Brush.Style = bsClear;
    for (int i = 0; i < works; ++i) {
        const int x = 20 + (i % 50) * 80;
        const int y = 20 + (i / 50) * 60;
        c.Pen.Color = (i % 7 == 0) ? clRed : clBlack;
        c.Pen.Width = (i % 7 == 0) ? 2 : 1;
        c.MoveTo(x + 12, y);
        c.LineTo(x + 68, y);
        c.Polyline({{x + 62, y - 3}, {x + 68, y}, {x + 62, y + 3}});
        c.Pen.Width = 1;
        c.Pen.Color = clBlack;
        c.Brush.Style = bsSolid;
        c.Brush.Color = clWhite;
        c.Ellipse(x + 68, y - 12, x + 92, y + 12);
        c.Brush.Style = bsClear;
        c.Font.Color = (i % 7 == 0) ? clRed : clBlack;
        c.TextOut(x + 16, y - 16, names[i % 4]);
    }
}

void BM_JpegExport(benchmark::State& state)
{
    EnsureGuiApp();
    TBitmap bitmap(4000, 3000);
    DrawWorks(bitmap.Canvas(), 2500);
    bitmap.ReleaseCanvas();
    std::size_t bytes = 0;
    for (auto _ : state) {
        TJPEGImage jpeg;
        jpeg.Assign(bitmap);
        jpeg.CompressionQuality = 100;
        bytes = jpeg.Encode().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_JpegExport)->Unit(benchmark::kMillisecond);

// The encoder alone, on the same picture.
void BM_JpegEncode(benchmark::State& state)
{
    EnsureGuiApp();
    TBitmap bitmap(4000, 3000);
    DrawWorks(bitmap.Canvas(), 2500);
    bitmap.ReleaseCanvas();
    TJPEGImage jpeg;
    jpeg.Assign(bitmap);
    jpeg.CompressionQuality = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(jpeg.Encode().size());
}
BENCHMARK(BM_JpegEncode)->Arg(100)->Arg(90)->Unit(benchmark::kMillisecond);

void BM_MetafileExport(benchmark::State& state)
{
    EnsureGuiApp();
    const bool enhanced = state.range(0) != 0;
    const int works = static_cast<int>(state.range(1));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::unique_ptr<TMetafileCanvas> canvas;
        auto metafile = CreateMetafileCanvas(canvas, 4100, 20 + works / 50 * 60 + 40, enhanced);
        DrawWorks(*canvas, works);
        canvas.reset();
        bytes = metafile->Bytes().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
// Arguments: EMF (1) or WMF (0), works.
BENCHMARK(BM_MetafileExport)->Args({1, 10000})->Args({0, 10000})->Unit(benchmark::kMillisecond);

// One A4 page of the 10 000-work drawing into a PDF file: the whole drawing at
// the printer's scale, clipped to the page, as every printed page draws it.
void BM_PdfPage(benchmark::State& state)
{
    EnsureGuiApp();
    const std::string path = "/tmp/bench_output_page.pdf";
    for (auto _ : state) {
        auto printer = CreatePdfPrinter(path);
        printer->SetPaperSize(9);
        printer->SetOrientation(kLandscape);
        printer->BeginDoc(u"bench");
        TCanvas& c = *printer->Canvas();
        c.SetClipRect(TRect(0, 0, printer->PageWidth(), printer->PageHeight()));
        c.SetMapMode(MM_ANISOTROPIC);
        c.SetWindowExt(96, 96);
        c.SetViewportExt(printer->DpiX(), printer->DpiY());
        DrawWorks(c, 10000);
        printer->EndDoc();
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_PdfPage)->Unit(benchmark::kMillisecond);

// A generated plan of the size in the time-scaled view, works on rows drawn
// at random and named, laid out as on the screen.
std::unique_ptr<Tpertgra> PlanForPrinting(int works)
{
    auto plan = GenerateLayeredPlan(works);
    std::mt19937 rng(3);
    std::vector<Tedge*> all;
    plan->GetWorks(all);
    const char* names[] = {"\xbb\xf9\xb4\xa1\xbf\xaa\xcd\xda", "Pour slab", "\xb8\xd6\xbd\xee\xb0\xf3\xd4\xfa",
                           "Formwork"};
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i]->SetRow(static_cast<int>(rng() % 40));
        if (!all[i]->IsDummy()) all[i]->SetName(names[i % 4]);
    }
    plan->UpdateNodeRows();
    plan->SetViewKind(1);
    plan->Refresh(TPertDrawMode());
    return plan;
}

// One printed A4 page (landscape, 1200 dots per inch) of a plan of 10 000
// works into a PDF file, as printing draws every page: the whole plan laid
// out at the printer's scale and drawn, clipped to the page. Argument: the
// first page (0), with title and rulers, or one from the middle (1).
void BM_PrintedPage(benchmark::State& state)
{
    EnsureGuiApp();
    auto plan = PlanForPrinting(10000);
    const std::string path = "/tmp/bench_output_plan_page.pdf";
    TPageTiles tiles;
    for (auto _ : state) {
        auto printer = CreatePdfPrinter(path);
        TZkPrinter zk(printer.get());
        zk.ApplyPaperSetup(TPaperSetup{9, 1});
        if (!GetPageTiles(*plan, zk, tiles)) {
            state.SkipWithError("no page");
            break;
        }
        TPertDrawMode mode;
        mode.OutputKind = kOutputPrinter;
        mode.ScaleX = printer->DpiX() / double(kPixelsPerInch);
        mode.ScaleY = printer->DpiY() / double(kPixelsPerInch);
        printer->BeginDoc(u"bench");
        mode.Canvas = printer->Canvas();
        const bool middle = state.range(0) != 0;
        PrintPlanPage(*plan, mode, tiles, middle ? tiles.Down / 2 : 0, middle ? tiles.Across / 2 : 0);
        printer->EndDoc();
    }
    state.counters["pages"] = static_cast<double>(tiles.Across) * tiles.Down;
    std::remove(path.c_str());
}
BENCHMARK(BM_PrintedPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
