// What is drawn around and under every chart on each repaint, into a 1920 x 1080
// image through the Qt canvas: the whole chart frame over a five-year axis at
// one day per cell with every ruler on, and ten resource bands of a plan of
// 10 000 works.
#include "bench/plan_generator.h"
#include "calendar/chart_frame.h"
#include "core/draw_mode.h"
#include "file/plan_file.h"
#include "platform/qt/qt_canvas.h"
#include "resources/work_resources.h"

#include "bench_app.h"

#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QImage>

#include <cstdlib>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// One work of five years in the time-scaled network with every ruler on above
// and below the chart, the weekends resting.
std::unique_ptr<Tpertgra> FiveYearPlan()
{
    auto plan = std::make_unique<Tpertgra>();
    Tvertex* a = plan->AddNode(std::make_unique<Tvertex>());
    Tvertex* b = plan->AddNode(std::make_unique<Tvertex>());
    auto w = std::make_unique<Tedge>();
    w->SetDuration(1826);
    Tedge* e = a->AppendWork(std::move(w));
    e->SetNodes(a, b);
    a->SetOutDegree(1);
    b->SetInDegree(1);
    TPertTime_out rest;
    for (int d = 5; d < 2600; d += 7) {
        const int start = plan->GetProjectStart() + d * 86400;
        rest.Intervals.push_back(Ttimeintval(start, start + 2 * 86400));
    }
    plan->SetRestDays(rest);
    plan->RenumberAndRecalculate();
    plan->SetViewKind(1);
    plan->SetOrigin(0, 0);
    Tpertgrid& grid = *plan->GetGrid();
    for (int f : {0, 1, 4, 5, 6, 7, 8}) grid.UpperFlags[static_cast<std::size_t>(f)] = true;
    for (int f : {1, 2, 5, 6, 7, 8, 9}) grid.LowerFlags[static_cast<std::size_t>(f)] = true;
    grid.DayStep = 1.0f;
    grid.Explain.ShowMode = Tpertexplain::RightPanel;
    return plan;
}

void BM_WholeFrameFiveYears(benchmark::State& state)
{
    bench::EnsureGuiApp();
    auto plan = FiveYearPlan();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    TQtCanvas canvas(&image);
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    plan->Refresh(mode);
    const TPosition2D origin(plan->GetChartLeft(), plan->GetOrigin().y);
    for (auto _ : state) {
        plan->GetGrid()->Draw(600, origin, plan.get(), &mode);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WholeFrameFiveYears)->Unit(benchmark::kMillisecond);

// 10 000 works, ten resources, each used by every tenth work.
std::unique_ptr<Tpertgra> PlanWithResources()
{
    auto plan = GenerateLayeredPlan(10000);
    std::vector<Tedge*> works;
    plan->GetWorks(works);
    std::vector<std::string> numbers;
    for (std::size_t i = 0; i < works.size(); ++i) {
        TWorkRes row;
        row.GetRecSource().NameSpec = "resource " + std::to_string(i % 10);
        row.GetRecSource().Unit = "t";
        row.GetRecSource().Amount = 1.0 + static_cast<double>(i % 7);
        row.SetMeasureMode(1);
        TWorkReslist list;
        list.SetItems({row});
        TPertHeader(plan.get()).SetWorkResources(works[i]->GetWorkdata(), list);
        const std::string number = works[i]->GetWorkdata()->resourceUses[0].Number;
        if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) numbers.push_back(number);
    }
    plan->SetShownResources(numbers);
    plan->SetViewKind(1);
    plan->SetOrigin(0, 0);
    return plan;
}

void BM_TenResourceBands(benchmark::State& state)
{
    bench::EnsureGuiApp();
    auto plan = PlanWithResources();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    TQtCanvas canvas(&image);
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    plan->UpdateTimeAxis();
    const TPosition2D origin(plan->GetChartLeft(), plan->GetOrigin().y);
    state.counters["bands"] = static_cast<double>(plan->GetShownResources().size());
    for (auto _ : state) {
        plan->DrawResourceCurves(origin, 0, mode);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TenResourceBands)->Unit(benchmark::kMillisecond);

} // namespace
