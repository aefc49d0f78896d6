// Pictures and pages: a JPEG of a 4000 x 3000 drawing at quality 100; EMF and
// WMF recordings of a drawing of 10 000 works (an arrow, a node circle and a
// name each) and of a generated plan of 10 000 works; one printed page of that
// plan into a PDF file.
#include "plan_generator.h"

#include "core/draw_mode.h"
#include "core/metafile_canvas.h"
#include "core/zk_printer.h"
#include "netview/plan_output.h"
#include "platform/bitmap.h"
#include "platform/jpeg.h"
#include "platform/printer.h"

#include "bench_app.h"

#include <benchmark/benchmark.h>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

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
    bench::EnsureGuiApp();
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
    bench::EnsureGuiApp();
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
    bench::EnsureGuiApp();
    const bool enhanced = state.range(0) != 0;
    const int works = static_cast<int>(state.range(1));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::unique_ptr<TMetafileCanvas> canvas;
        auto metafile = CreateMetafileCanvas(canvas, 4100, 20 + works / 50 * 60 + 40, enhanced);
        DrawWorks(*canvas, works);
        canvas.reset();
        bytes = metafile->Size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
// Arguments: EMF (1) or WMF (0), works.
BENCHMARK(BM_MetafileExport)->Args({1, 10000})->Args({0, 10000})->Unit(benchmark::kMillisecond);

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

// A plan as planners draw them: 20 rows of works, each node joined to the
// node on its own row and, now and then, to a neighbouring row's node of the
// layer before, so works are short and few cross any one page.
std::unique_ptr<Tpertgra> LocalPlan(int works)
{
    constexpr int kRows = 20;
    auto plan = std::make_unique<Tpertgra>();
    std::mt19937 rng(7);
    std::vector<Tvertex*> nodes;
    const int layers = works / (kRows + kRows / 4) + 2;
    for (int i = 0; i < layers * kRows; ++i) nodes.push_back(plan->AddNode(std::make_unique<Tvertex>()));
    const char* names[] = {"\xbb\xf9\xb4\xa1\xbf\xaa\xcd\xda", "Pour slab", "\xb8\xd6\xbd\xee\xb0\xf3\xd4\xfa",
                           "Formwork"};
    int made = 0;
    auto link = [&](int a, int b, int row) {
        auto w = std::make_unique<Tedge>();
        w->SetDuration(1 + rng() % 10);
        w->SetName(names[made % 4]);
        Tedge* e = nodes[static_cast<std::size_t>(a)]->AppendWork(std::move(w));
        e->SetNodes(nodes[static_cast<std::size_t>(a)], nodes[static_cast<std::size_t>(b)]);
        e->SetRow(row);
        nodes[static_cast<std::size_t>(a)]->SetOutDegree(nodes[static_cast<std::size_t>(a)]->GetOutDegree() + 1);
        nodes[static_cast<std::size_t>(b)]->SetInDegree(nodes[static_cast<std::size_t>(b)]->GetInDegree() + 1);
        ++made;
    };
    for (int layer = 1; layer < layers && made < works; ++layer) {
        for (int r = 0; r < kRows && made < works; ++r) {
            const int to = layer * kRows + r;
            link((layer - 1) * kRows + r, to, r);
            if (rng() % 4 == 0 && r + 1 < kRows && made < works) link((layer - 1) * kRows + r + 1, to, r + 1);
        }
    }
    plan->RenumberAndRecalculate();
    plan->UpdateNodeRows();
    plan->SetViewKind(1);
    plan->Refresh(TPertDrawMode());
    return plan;
}

std::unique_ptr<Tpertgra> BenchPlan(int kind) { return kind == 0 ? LocalPlan(10000) : PlanForPrinting(10000); }

// One printed A4 page (landscape, 1200 dots per inch) of a plan of 10 000
// works into a PDF file, as printing draws every page: the whole plan laid
// out at the printer's scale and drawn, clipped to the page. Arguments: the
// plan (0 the plan of short works, 1 the generated one, whose works join
// random earlier layers, so thousands of long works and their float lines
// cross every page); the first page (0), with title and rulers, or one from
// the middle (1).
void BM_PrintedPage(benchmark::State& state)
{
    bench::EnsureGuiApp();
    auto plan = BenchPlan(static_cast<int>(state.range(0)));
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
        const bool middle = state.range(1) != 0;
        PrintPlanPage(*plan, mode, tiles, middle ? tiles.Down / 2 : 0, middle ? tiles.Across / 2 : 0);
        printer->EndDoc();
    }
    state.counters["pages"] = static_cast<double>(tiles.Across) * tiles.Down;
    // PERTPLAN_KEEP_PAGE keeps the page for a look (pdftoppm) after the run.
    if (!std::getenv("PERTPLAN_KEEP_PAGE")) std::remove(path.c_str());
}
BENCHMARK(BM_PrintedPage)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

// The size of a picture of the plan's whole drawing, with its margins.
TPosition2D WholePictureSize(const Tpertgra& plan)
{
    const TPosition2D o = plan.GetOrigin();
    const double m = plan.GetGridMargin();
    return TPosition2D(2 * o.x + plan.GetDrawingWidth() + 2 * m,
                       2 * o.y + plan.GetTotalHeight(plan.GetContentHeight(kOutputPicture)) + 2 * m);
}

// The plan of short works exported as a picture of its whole drawing: EMF (1)
// or WMF (0).
void BM_PlanMetafile(benchmark::State& state)
{
    bench::EnsureGuiApp();
    auto plan = LocalPlan(10000);
    const TPosition2D size = WholePictureSize(*plan);
    const double width = size.x, height = size.y;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::unique_ptr<TMetafile> picture = plan->ExportMetafile(width, height, state.range(0) != 0);
        bytes = picture->Size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PlanMetafile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// ---- metafile export to a file ----
// The same picture recorded and saved as the export command does it: its
// records go to the file as they were written, never joined in memory.
void BM_PlanMetafileSaved(benchmark::State& state)
{
    bench::EnsureGuiApp();
    auto plan = LocalPlan(10000);
    const TPosition2D size = WholePictureSize(*plan);
    const double width = size.x, height = size.y;
    const bool enhanced = state.range(0) != 0;
    const std::string path = enhanced ? "/tmp/bench_output_plan.emf" : "/tmp/bench_output_plan.wmf";
    for (auto _ : state) {
        std::unique_ptr<TMetafile> picture = plan->ExportMetafile(width, height, enhanced);
        if (!picture->SaveToFile(path)) {
            state.SkipWithError("not saved");
            break;
        }
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_PlanMetafileSaved)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
