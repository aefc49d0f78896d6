// The property dialog on a generated plan of 10 000 works: creating the real
// form with every page loaded, and the OK sequence with its stores (the
// recalculation and redraw that follow belong to the shell's benchmarks).
#include "bench/plan_generator.h"
#include "dialogs/settings/pert_set_form.h"
#include "dialogs/settings/pert_set_pages.h"
#include "plan/pertgra.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>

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

} // namespace
