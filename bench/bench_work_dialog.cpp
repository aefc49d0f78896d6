// The work information dialog on big plans, without widgets: opening it (its
// fields set up, the custom information drop-down of one item gathered over
// all works), again and as the first open after an edit, and OK adding a work
// beside a work, at a node and between two points, through the plan's refresh
// to the repainted window image. Each iteration of the first open and of OK
// works on a fresh copy of the plan, made outside the timing; one OK is
// checked against the whole pass before OK is timed.
#include "plan_generator.h"

#include "core/draw_mode.h"
#include "dialogs/work/worktable_ctr.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "plan/pertgra.h"
#include "platform/qt/qt_canvas.h"

#include "bench_app.h"
#include "bench_edit_harness.h"

#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// A real work in the middle of the plan with a line long enough to hit.
Tedge* MiddleWork(const Tpertgra& plan)
{
    std::vector<Tedge*> works;
    plan.GetWorks(works);
    for (std::size_t i = works.size() / 2; i < works.size(); ++i) {
        const TPoint* p = works[i]->GetDrawnPoints();
        if (!works[i]->IsDummy() && p[2].x - p[1].x > 30) return works[i];
    }
    return works[works.size() / 2];
}

// Where the dialog is opened: 3 the back third of the middle work, 5 its
// start node, 1 a drag below the plan.
struct TOpening {
    int mode = 0;
    Tedge* work = nullptr;
    Tvertex* node = nullptr;
    TPosition2D start, end;
};

TOpening OpeningOf(const Tpertgra& plan, int mode)
{
    Tedge* w = MiddleWork(plan);
    const TPoint* p = w->GetDrawnPoints();
    TOpening o;
    o.mode = mode;
    switch (mode) {
    case 3:
        o.work = w;
        o.start = o.end = TPosition2D(p[2].x - (p[2].x - p[1].x) / 6.0, w->GetRowY(plan));
        break;
    case 5:
        o.node = w->GetStartNode();
        o.start = o.end = o.node->GetPosition();
        break;
    default: {
        double bottom = plan.GetChartTop();
        for (const Tvertex* v : plan.GetNodes()) bottom = std::max(bottom, v->GetPosition().y);
        o.start = TPosition2D(p[1].x, bottom + 3 * plan.GetRowHeight());
        o.end = TPosition2D(o.start.x + 200, o.start.y);
        break;
    }
    }
    return o;
}

// A laid-out copy of the plan as each iteration edits it. A clone numbers
// its nodes anew, and the layout follows the numbers, so the copies stand
// alike but not where the generated plan stands.
std::unique_ptr<Tpertgra> FreshCopy(const Tpertgra& pristine)
{
    std::unique_ptr<Tpertgra> plan(pristine.Clone());
    plan->Refresh(TPertDrawMode());
    return plan;
}

// Where the dialog opens on every copy: the points are taken from a copy, and
// each copy finds its own work and node under them.
TOpening CopiesOpening(const Tpertgra& pristine, int mode) { return OpeningOf(*FreshCopy(pristine), mode); }

TOpening InCopy(Tpertgra& copy, const TOpening& o)
{
    TOpening c = o;
    if (o.work) c.work = copy.WorkAtPoint(o.start);
    if (o.node) c.node = copy.NodeAtPoint(o.start);
    return c;
}

std::unique_ptr<TWorktablefmCtr> OpenDialog(Tpertgra& plan, const TOpening& o)
{
    auto ctr = std::make_unique<TWorktablefmCtr>(o.mode, &plan, &plan, o.work, o.node, o.start, o.start, o.end);
    ctr->SetUpForm();
    return ctr;
}

// Whether the copy has the work or node that the opening's mode adds at.
bool FindsOpening(const TOpening& o) { return (o.mode != 3 || o.work) && (o.mode != 5 || o.node); }

void BM_WorkDialogOpen(benchmark::State& state)
{
    bench::EnsureGuiApp();
    const auto plan = bench::LaidOutPlan(static_cast<int>(state.range(0)));
    const TOpening o = OpeningOf(*plan, 3);
    for (auto _ : state) {
        TWorktablefmCtr ctr(o.mode, plan.get(), plan.get(), o.work, o.node, o.start, o.start, o.end);
        ctr.SetUpForm();
        benchmark::DoNotOptimize(ctr.GetCustomInfoValues(1));
    }
}

// The first open after an edit, as the planner meets it. Every edit ends in
// the plan's refresh, which leaves the Gantt rows to be rebuilt when next
// asked for, so each iteration opens the dialog on a freshly refreshed copy
// (made outside the timing) instead of on a plan that earlier opens brought
// up to date.
void BM_WorkDialogFirstOpenAfterEdit(benchmark::State& state)
{
    bench::EnsureGuiApp();
    const auto pristine = bench::LaidOutPlan(static_cast<int>(state.range(0)));
    const TOpening opening = CopiesOpening(*pristine, 3);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Tpertgra> plan = FreshCopy(*pristine);
        const TOpening o = InCopy(*plan, opening);
        state.ResumeTiming();
        auto ctr = OpenDialog(*plan, o);
        benchmark::DoNotOptimize(ctr->GetCustomInfoValues(1));
        state.PauseTiming();
        ctr.reset();
        plan.reset();
        state.ResumeTiming();
    }
}

void BM_WorkDialogOk(benchmark::State& state, int mode)
{
    bench::EnsureGuiApp();
    const auto pristine = bench::LaidOutPlan(static_cast<int>(state.range(0)));
    const TOpening opening = CopiesOpening(*pristine, mode);
    {
        std::unique_ptr<Tpertgra> check = FreshCopy(*pristine);
        const TOpening o = InCopy(*check, opening);
        if (!FindsOpening(o) || !OpenDialog(*check, o)->Ok().Changed) {
            state.SkipWithError("OK added nothing where the dialog was opened");
            return;
        }
        if (!bench::MatchesWholePass(*check, o.start)) {
            state.SkipWithError("OK differs from the whole pass");
            return;
        }
    }
    QImage image = bench::WindowPicture();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Tpertgra> plan = FreshCopy(*pristine);
        const TOpening o = InCopy(*plan, opening);
        auto ctr = OpenDialog(*plan, o);
        state.ResumeTiming();
        if (!ctr->Ok().Changed) {
            state.SkipWithError("OK added nothing");
            break;
        }
        bench::RepaintAround(*plan, image, o.start);
        benchmark::ClobberMemory();
        state.PauseTiming();
        ctr.reset();
        plan.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_WorkDialogOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkDialogFirstOpenAfterEdit)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WorkDialogOk, after, 3)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WorkDialogOk, node, 5)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WorkDialogOk, drawn, 1)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
