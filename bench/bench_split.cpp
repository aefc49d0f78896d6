// The split dialog's OK on generated plans of 10 000 and 100 000 works: a work
// near the middle split after one day, and the two segments merged back, by
// turns, each from the release of OK to the recalculated and laid-out plan.
#include "plan_generator.h"

#include "core/draw_mode.h"
#include "dialogs/work/split_ctr.h"
#include "model/edge.h"
#include "plan/pertgra.h"

#include <benchmark/benchmark.h>
#include <QGuiApplication>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void EnsureApp()
{
    static int argc = 1;
    static char name[] = "bench_split";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

void BM_SplitAndMerge(benchmark::State& state)
{
    EnsureApp();
    auto plan = GenerateLayeredPlan(static_cast<int>(state.range(0)));
    plan->SetViewKind(1);
    plan->RenumberAndRecalculate();
    plan->Refresh(TPertDrawMode());
    std::vector<Tedge*> works;
    plan->GetWorks(works);
    Tedge* work = nullptr;
    for (std::size_t i = works.size() / 2; i < works.size() && !work; ++i)
        if (!works[i]->IsDummy() && works[i]->GetDuration() >= 2.0) work = works[i];
    if (!work) {
        state.SkipWithError("no work of two days");
        return;
    }
    bool split = true;
    for (auto _ : state) {
        bool done = false;
        if (split) {
            TFenduanfmCtr ctr(0, 0, work, plan.get());
            ctr.ScrollPos = 1;
            ctr.Hour = 0;
            ctr.Change();
            done = ctr.Ok();
        } else {
            TFenduanfmCtr ctr(work, plan.get());
            ctr.Selected = TFenduanfmCtr::Choice::Merge;
            done = ctr.Ok();
        }
        if (!done) state.SkipWithError("refused");
        split = !split;
    }
    state.counters["works"] = static_cast<double>(works.size());
}

} // namespace

BENCHMARK(BM_SplitAndMerge)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
