// A repaint of the time-scaled and of the logical view of a generated plan of
// 10 000 works into a 1920 x 1080 image through the Qt canvas, scrolled into
// the middle of the drawing, with the chart frame, notes rows, two resource
// bands and annotations on; and the same plan on the recording canvas, which
// knows no visible part and so draws every work and node. Two plans: lines of
// work on rows of their own, and the layered plan of the other benchmarks.
#include "bench/plan_generator.h"
#include "calendar/chart_frame.h"
#include "core/draw_mode.h"
#include "file/plan_file.h"
#include "model/work_kinds.h"
#include "plan/biaozhu.h"
#include "platform/qt/qt_canvas.h"
#include "platform/recording_canvas.h"
#include "resources/work_resources.h"

#include "bench_app.h"

#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <random>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A plan as planners draw them: 40 lines of work, one per row, each a chain of
// works of 1 to 10 days, with a dummy work from every fifth node of a line to
// the next node of a neighbouring line, so that lines wait for each other.
std::unique_ptr<Tpertgra> GenerateChainedPlan(int workCount, unsigned seed = 1)
{
    constexpr int kLines = 40;
    auto plan = std::make_unique<Tpertgra>();
    std::mt19937 rng(seed);
    const int perLine = std::max(2, workCount * 5 / 6 / kLines);
    std::vector<std::vector<Tvertex*>> lines(kLines);
    auto link = [&](Tvertex* a, Tvertex* b, double duration, bool dummy, int row) {
        auto w = std::make_unique<Tedge>();
        w->SetDuration(dummy ? 0.0 : duration);
        if (dummy) w->GetWorkdata()->SetType(workkind::Dummy);
        Tedge* e = a->AppendWork(std::move(w));
        e->SetNodes(a, b);
        e->SetRow(row);
        a->SetOutDegree(a->GetOutDegree() + 1);
        b->SetInDegree(b->GetInDegree() + 1);
        return e;
    };
    int made = 0;
    for (int l = 0; l < kLines; ++l) {
        for (int i = 0; i <= perLine; ++i)
            lines[static_cast<std::size_t>(l)].push_back(plan->AddNode(std::make_unique<Tvertex>()));
        for (int i = 0; i < perLine; ++i, ++made)
            link(lines[static_cast<std::size_t>(l)][static_cast<std::size_t>(i)],
                 lines[static_cast<std::size_t>(l)][static_cast<std::size_t>(i + 1)], 1 + rng() % 10, false, l);
    }
    for (int i = 0; made < workCount; i = (i + 5) % perLine) {
        const int l = static_cast<int>(rng() % (kLines - 1));
        const int to = l + 1;
        link(lines[static_cast<std::size_t>(l)][static_cast<std::size_t>(i)],
             lines[static_cast<std::size_t>(to)][static_cast<std::size_t>(i + 1)], 0, true, l);
        ++made;
    }
    TPertTime_out rest;
    for (int k = 0; k < 40; ++k) {
        const int start = plan->GetProjectStart() + (5 + 7 * k) * 86400;
        rest.Intervals.push_back(Ttimeintval(start, start + 2 * 86400 - 1));
    }
    plan->SetRestDays(rest);
    plan->RenumberAndRecalculate();
    plan->UpdateNodeRows();
    return plan;
}

// Names on every work, every tenth using one of two resources shown as bands,
// three notes rows and a dozen annotations. The layered plan of the other
// benchmarks puts its works on 40 random rows, where long float lines cross
// every row; the chained plan keeps each line of work on its own row.
std::unique_ptr<Tpertgra> PaintedPlan(int works, int viewKind, bool chained)
{
    auto plan = chained ? GenerateChainedPlan(works) : GenerateLayeredPlan(works);
    std::mt19937 rng(5);
    std::vector<Tedge*> list;
    plan->GetWorks(list);
    std::vector<std::string> numbers;
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i]->SetName("\xb9\xa4\xd7\xf7" + std::to_string(i)); // 工作 and its number
        if (!chained) list[i]->SetRow(rng() % 40);
        if (i % 10 != 0) continue;
        TWorkRes row;
        row.GetRecSource().NameSpec = "resource " + std::to_string(i % 20 / 10);
        row.GetRecSource().Unit = "t";
        row.GetRecSource().Amount = 1.0 + static_cast<double>(i % 7);
        row.SetMeasureMode(1);
        TWorkReslist resources;
        resources.SetItems({row});
        TPertHeader(plan.get()).SetWorkResources(list[i]->GetWorkdata(), resources);
        const std::string number = list[i]->GetWorkdata()->resourceUses[0].Number;
        if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) numbers.push_back(number);
    }
    plan->UpdateNodeRows();
    plan->SetShownResources(numbers);
    plan->SetViewKind(viewKind);
    plan->SetOrigin(0, 80);
    plan->SetGroupColumnWidth(60);
    for (int k = 0; k < 3; ++k) {
        Tfenzu cell;
        cell.height = 400;
        plan->groups.AddCell(cell);
    }
    for (int k = 0; k < 12; ++k)
        plan->annotations.push_back(
            std::make_unique<TBiaoZhu>(*plan, 30.0 * k, 5.0 + 3 * k, 0.0, TPosition2D(30.0 * k + 200, 400)));
    plan->Refresh(TPertDrawMode());
    return plan;
}

// The scroll position that puts the middle of the drawing in the image.
TPoint MiddleOf(const Tpertgra& plan)
{
    const TPertDrawMode size;
    return {static_cast<int>(plan.GetImageWidth(size) / 2) - kWidth / 2,
            static_cast<int>(plan.GetImageHeight(size) / 2) - kHeight / 2};
}

// The scroll position that shows the bottom left: the notes column, the lower
// rulers and the resource bands.
TPoint BottomLeftOf(const Tpertgra& plan)
{
    const TPertDrawMode size;
    return {0, std::max(0, static_cast<int>(plan.GetImageHeight(size)) - kHeight)};
}

// One repaint, on a canvas of its own as the document window's picture has:
// nothing the canvas keeps carries over from one repaint to the next. Kept
// out of line, so that a profiler can count this and only this.
[[gnu::noinline]] void RepaintOnce(Tpertgra& plan, QImage& image, TPoint at)
{
    TQtCanvas canvas(&image);
    canvas.SetViewportOrg(-at.x, -at.y);
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    image.fill(Qt::black);
    plan.Draw(mode);
}

void RepaintQt(benchmark::State& state, int viewKind, bool chained, bool bottomLeft = false)
{
    bench::EnsureGuiApp();
    auto plan = PaintedPlan(10000, viewKind, chained);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    const TPoint at = bottomLeft ? BottomLeftOf(*plan) : MiddleOf(*plan);
    TPertDrawMode mode;
    state.counters["image_w"] = plan->GetImageWidth(mode);
    state.counters["image_h"] = plan->GetImageHeight(mode);
    for (auto _ : state) {
        RepaintOnce(*plan, image, at);
        benchmark::ClobberMemory();
    }
}

void BM_RepaintTimeScaledQt(benchmark::State& state) { RepaintQt(state, 1, true); }
BENCHMARK(BM_RepaintTimeScaledQt)->Unit(benchmark::kMillisecond);

void BM_RepaintLogicalQt(benchmark::State& state) { RepaintQt(state, 2, true); }
BENCHMARK(BM_RepaintLogicalQt)->Unit(benchmark::kMillisecond);

void BM_RepaintTimeScaledQtBottomLeft(benchmark::State& state) { RepaintQt(state, 1, true, true); }
BENCHMARK(BM_RepaintTimeScaledQtBottomLeft)->Unit(benchmark::kMillisecond);

void BM_RepaintTimeScaledQtLayered(benchmark::State& state) { RepaintQt(state, 1, false); }
BENCHMARK(BM_RepaintTimeScaledQtLayered)->Unit(benchmark::kMillisecond);

void BM_RepaintLogicalQtLayered(benchmark::State& state) { RepaintQt(state, 2, false); }
BENCHMARK(BM_RepaintLogicalQtLayered)->Unit(benchmark::kMillisecond);

void RepaintRecording(benchmark::State& state, int viewKind, bool chained)
{
    bench::EnsureGuiApp();
    auto plan = PaintedPlan(10000, viewKind, chained);
    TPertDrawMode mode;
    double calls = 0;
    for (auto _ : state) {
        TRecordingCanvas canvas;
        mode.Canvas = &canvas;
        plan->Draw(mode);
        calls = static_cast<double>(canvas.Calls.size());
        benchmark::ClobberMemory();
    }
    state.counters["calls"] = calls;
}

void BM_RepaintTimeScaledRecording(benchmark::State& state) { RepaintRecording(state, 1, true); }
BENCHMARK(BM_RepaintTimeScaledRecording)->Unit(benchmark::kMillisecond);

void BM_RepaintLogicalRecording(benchmark::State& state) { RepaintRecording(state, 2, true); }
BENCHMARK(BM_RepaintLogicalRecording)->Unit(benchmark::kMillisecond);

} // namespace
