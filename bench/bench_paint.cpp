// A repaint of the time-scaled and of the logical view of a generated plan of
// 10 000 works into a 1920 x 1080 image through the Qt canvas, scrolled into
// the middle of the drawing, with the chart frame, notes rows, two resource
// bands and annotations on; and the same plan on the recording canvas, which
// knows no visible part and so draws every work and node.
#include "bench/plan_generator.h"
#include "calendar/chart_frame.h"
#include "core/draw_mode.h"
#include "file/plan_file.h"
#include "netview/biaozhu.h"
#include "platform/qt/qt_canvas.h"
#include "platform/recording_canvas.h"
#include "resources/work_resources.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

namespace {

void EnsureApp()
{
    static int argc = 1;
    static char name[] = "bench_paint";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Works on 40 rows with names, every tenth using one of two resources shown as
// bands, three notes rows and a dozen annotations.
std::unique_ptr<Tpertgra> PaintedPlan(int works, int viewKind)
{
    auto plan = GenerateLayeredPlan(works);
    std::mt19937 rng(5);
    std::vector<Tedge*> list;
    plan->GetWorks(list);
    std::vector<std::string> numbers;
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i]->SetName("\xb9\xa4\xd7\xf7" + std::to_string(i)); // 工作 and its number
        list[i]->SetRow(rng() % 40);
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
        plan->annotations.push_back(std::make_unique<TBiaoZhu>(*plan, 30.0 * k, 5.0 + 3 * k, 0.0,
                                                               TPosition2D(30.0 * k + 200, 400)));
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

void RepaintQt(benchmark::State& state, int viewKind)
{
    EnsureApp();
    auto plan = PaintedPlan(10000, viewKind);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    TQtCanvas canvas(&image);
    const TPoint middle = MiddleOf(*plan);
    canvas.SetViewportOrg(-middle.x, -middle.y);
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    state.counters["image_w"] = plan->GetImageWidth(mode);
    state.counters["image_h"] = plan->GetImageHeight(mode);
    for (auto _ : state) {
        image.fill(Qt::black);
        plan->Draw(mode);
        benchmark::ClobberMemory();
    }
}

void BM_RepaintTimeScaledQt(benchmark::State& state) { RepaintQt(state, 1); }
BENCHMARK(BM_RepaintTimeScaledQt)->Unit(benchmark::kMillisecond);

void BM_RepaintLogicalQt(benchmark::State& state) { RepaintQt(state, 2); }
BENCHMARK(BM_RepaintLogicalQt)->Unit(benchmark::kMillisecond);

void RepaintRecording(benchmark::State& state, int viewKind)
{
    EnsureApp();
    auto plan = PaintedPlan(10000, viewKind);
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

void BM_RepaintTimeScaledRecording(benchmark::State& state) { RepaintRecording(state, 1); }
BENCHMARK(BM_RepaintTimeScaledRecording)->Unit(benchmark::kMillisecond);

void BM_RepaintLogicalRecording(benchmark::State& state) { RepaintRecording(state, 2); }
BENCHMARK(BM_RepaintLogicalRecording)->Unit(benchmark::kMillisecond);

} // namespace
