// Pictures: a JPEG of a 4000 x 3000 drawing at quality 100, and EMF and WMF
// recordings of a generated drawing of 10 000 works (an arrow, a node circle and
// a name each), written to memory.
#include "core/metafile_canvas.h"
#include "platform/bitmap.h"
#include "platform/jpeg.h"
#include "platform/printer.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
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

} // namespace
