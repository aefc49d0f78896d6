// The property dialog on a generated plan of 10 000 works: creating the real
// form with every page loaded, and the OK sequence with its stores (the
// recalculation and redraw that follow belong to the shell's benchmarks).
#include "bench/plan_generator.h"
#include "core/draw_mode.h"
#include "core/zktime.h"
#include "dialogs/calendar/rest_day_ctr.h"
#include "dialogs/calendar/ruler_scale_ctr.h"
#include "dialogs/settings/pert_set_form.h"
#include "dialogs/settings/pert_set_pages.h"
#include "plan/pertgra.h"
#include "platform/text.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <string>

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_settings";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Never destroyed: Qt's clean-up at exit would outlive the objects it visits.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void BM_CreateAndLoadDialog(benchmark::State& state)
{
    App();
    auto plan = GenerateLayeredPlan(10000);
    for (auto _ : state) {
        Tpertsetfm dialog(nullptr, 'n', plan.get());
        benchmark::DoNotOptimize(&dialog);
    }
}
BENCHMARK(BM_CreateAndLoadDialog)->Unit(benchmark::kMillisecond);

void BM_OkWithItsStores(benchmark::State& state)
{
    auto plan = GenerateLayeredPlan(10000);
    for (auto _ : state) {
        state.PauseTiming();
        TPertSetPages pages('n', plan.get());
        pages.FormCreate();
        state.ResumeTiming();
        benchmark::DoNotOptimize(pages.Ok());
    }
}
BENCHMARK(BM_OkWithItsStores)->Unit(benchmark::kMillisecond);

// Rest-day OK with 3 000 chosen days (eight years of every weekday but one),
// which turns them into merged intervals and shading on a 10 000-work plan.
void BM_RestDayOkWith3000Days(benchmark::State& state)
{
    auto plan = GenerateLayeredPlan(10000);
    TRestDayCtr ctr;
    for (int year = 2010; year < 2020 && ctr.GetDates().size() < 3000; ++year)
        for (int week = 0; week < 6 && ctr.GetDates().size() < 3000; ++week)
            ctr.AddRule(platform::Utf8ToUtf16(std::to_string(year)), 0, week);
    for (auto _ : state) ctr.Apply(*plan, 0xFF, 0xFF00, 5);
    state.counters["days"] = static_cast<double>(ctr.GetDates().size());
}
BENCHMARK(BM_RestDayOkWith3000Days)->Unit(benchmark::kMillisecond);

// Choosing 3 000 days in the dialog: each day once, found without a walk of the list.
void BM_RestDayChoose3000Days(benchmark::State& state)
{
    for (auto _ : state) {
        TRestDayCtr ctr;
        ctr.AddDays(40000.0, 43000.0);
        ctr.AddDays(40000.0, 43000.0);
        benchmark::DoNotOptimize(ctr.GetDates().size());
    }
}
BENCHMARK(BM_RestDayChoose3000Days)->Unit(benchmark::kMillisecond);

// One stretch of a range in the ruler-scale dialog with the recalculation
// that follows it (the window's redraw belongs to the shell's benchmarks).
void BM_StretchRangeWithRecalculation(benchmark::State& state)
{
    auto plan = GenerateLayeredPlan(10000);
    plan->RenumberAndRecalculate();
    TRulerScaleCtr ctr(*plan, [&] {
        plan->RenumberAndRecalculate();
        plan->RecalculateAndRefresh(TPertDrawMode());
    });
    const TDateTime start = SecondsToDateTime(plan->GetProjectStart());
    ctr.AddRange(start + 10, start + 40);
    for (auto _ : state) ctr.StretchRange(0, true);
}
BENCHMARK(BM_StretchRangeWithRecalculation)->Unit(benchmark::kMillisecond);

} // namespace
