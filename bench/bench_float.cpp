// One step of the float dialog's scroll bar on plans of 10 000 and 100 000
// works, as the planner makes it: the work's move, the recalculation, the
// layout and the repaint of the window's picture around the work. Each
// iteration steps one day later or back by turns, so every iteration meets
// the same plan.
//
// Before the timing, the plan after a step is compared with a copy of it
// recomputed and laid out by the whole passes: equal plans, equal pictures.
#include "plan_generator.h"

#include "bench_app.h"
#include "core/draw_mode.h"
#include "dialogs/work/float_ctr.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "plan/pertgra.h"

#include <benchmark/benchmark.h>
#include <QImage>

#include <memory>
#include <vector>

namespace {

std::unique_ptr<Tpertgra> LaidOutPlan(int works)
{
    auto plan = GenerateLayeredPlan(works);
    plan->UpdateNodeTimes();
    plan->SetViewKind(1);
    plan->Refresh(TPertDrawMode());
    return plan;
}

// The index (in GetWorks order) of a work in the middle of the plan with at
// least three days of float that starts at its node: the bar reaches a few
// positions on either side.
std::size_t ChooseWork(const Tpertgra& plan)
{
    std::vector<Tedge*> works;
    plan.GetWorks(works);
    for (std::size_t i = works.size() / 2; i < works.size(); ++i) {
        const Tedge* w = works[i];
        if (!w->IsDummy() && w->GetTotalFloat() >= 3.0 && w->GetStart() == w->GetStartNode()->GetTime()) return i;
    }
    return works.size() / 2;
}

Tedge* WorkAt(const Tpertgra& plan, std::size_t index)
{
    std::vector<Tedge*> works;
    plan.GetWorks(works);
    return works[index];
}

TPosition2D Around(const Tedge* w) { return w->GetStartNode()->GetPosition(); }

// The plan after the dialog's step against the same plan recomputed and laid
// out by the whole passes (a copy is numbered and calculated anew): equal
// plans, equal pictures.
bool MatchesWholePass(const Tpertgra& pristine, std::size_t index, int position)
{
    std::unique_ptr<Tpertgra> stepped(pristine.Clone());
    stepped->SetViewKind(pristine.GetViewKind());
    stepped->Refresh(TPertDrawMode());
    Tedge* w = WorkAt(*stepped, index);
    const double before = w->GetStart();
    TtimedicfmCtr ctr(stepped.get(), stepped.get(), w);
    ctr.Activate();
    ctr.ScrollBarChanged(position);

    std::unique_ptr<Tpertgra> whole(stepped->Clone());
    whole->SetViewKind(stepped->GetViewKind());
    whole->Refresh(TPertDrawMode());
    QImage a(1920, 1080, QImage::Format_RGB32), b(1920, 1080, QImage::Format_RGB32);
    bench::RepaintAround(*stepped, a, Around(w));
    bench::RepaintAround(*whole, b, Around(w));
    return w->GetStart() != before && whole->IsEqual(stepped.get()) && a == b;
}

void BM_FloatStepToScreen(benchmark::State& state)
{
    bench::EnsureGuiApp();
    const auto plan = LaidOutPlan(static_cast<int>(state.range(0)));
    const std::size_t index = ChooseWork(*plan);
    if (!MatchesWholePass(*plan, index, 2)) {
        state.SkipWithError("the step differs from the whole pass");
        return;
    }
    Tedge* w = WorkAt(*plan, index);
    TtimedicfmCtr ctr(plan.get(), plan.get(), w);
    ctr.Activate();
    state.counters["positions"] = ctr.ScrollMax + 1;
    QImage image = bench::WindowPicture();
    int position = 1;
    for (auto _ : state) {
        ctr.ScrollBarChanged(position);
        bench::RepaintAround(*plan, image, Around(w));
        benchmark::ClobberMemory();
        position = position == 1 ? 2 : 1;
    }
    ctr.Cancel();
    ctr.Close();
}

} // namespace

BENCHMARK(BM_FloatStepToScreen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
