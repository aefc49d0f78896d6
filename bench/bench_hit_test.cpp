// What the mouse asks on every move over the time-scaled network of a generated
// plan: the kind under the point, its object and its cursor, through the index
// of the layout; beside it the plain walk of every node and chain, the rebuild
// of the index after a layout, a point in the notes column, and the search for
// a time-parameter label. Each iteration tests one point of a fixed table of
// points near nodes, on work lines and anywhere in the drawing.
#include "bench/plan_generator.h"
#include "core/draw_mode.h"
#include "core/layout_stamp.h"
#include "core/text_layout.h"
#include "platform/saturate.h"

#include "bench_app.h"

#include <benchmark/benchmark.h>
#include <QGuiApplication>

#include <cmath>
#include <cstdlib>
#include <random>

namespace {

// A plan of the given size in the time-scaled view with its frame and a notes
// column, works on random rows, laid out.
std::unique_ptr<Tpertgra> LaidOutPlan(int works)
{
    bench::EnsureGuiApp();
    auto plan = GenerateLayeredPlan(works);
    std::mt19937 rng(3);
    std::vector<Tedge*> all;
    plan->GetWorks(all);
    for (Tedge* w : all) w->SetRow(static_cast<std::int32_t>(rng() % 40));
    plan->UpdateNodeRows();
    plan->SetViewKind(1);
    plan->SetGroupColumnWidth(60.0);
    plan->AddGroupCell(Tfenzu());
    plan->Refresh(TPertDrawMode());
    return plan;
}

// A third of the points near nodes, a third on work lines, a third anywhere.
std::vector<TPosition2D> PointTable(const Tpertgra& plan)
{
    std::mt19937 rng(7);
    std::vector<TPosition2D> nodes;
    std::vector<const Tedge*> works;
    double right = 0, bottom = 0;
    for (const auto& v : plan.nodes) {
        nodes.push_back(v->GetPosition());
        right = std::max(right, v->GetPosition().x);
        bottom = std::max(bottom, v->GetPosition().y);
        for (const Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) works.push_back(w);
    }
    std::uniform_real_distribution<double> near(-10.0, 10.0), unit(0.0, 1.0);
    std::vector<TPosition2D> points;
    for (int i = 0; i < 4096; ++i) {
        if (i % 3 == 0) {
            const TPosition2D at = nodes[rng() % nodes.size()];
            points.push_back({at.x + near(rng), at.y + near(rng)});
        } else if (i % 3 == 1) {
            const TPoint* d = works[rng() % works.size()]->GetDrawnPoints();
            points.push_back({d[1].x + unit(rng) * (d[2].x - d[1].x), d[1].y + near(rng) * 0.8});
        } else {
            points.push_back({unit(rng) * right, unit(rng) * bottom});
        }
    }
    return points;
}

// The walk the index replaces: the node, then the work under the point.
const void* PlainWalk(const Tpertgra& plan, const TPosition2D& p)
{
    if (plan.IsNearRowLine(p.y, 8.0)) {
        const Tvertex* found = nullptr;
        for (const auto& v : plan.nodes) {
            const TPosition2D at = v->GetPosition();
            if (std::fabs(p.x - at.x) < 8.0 && std::fabs(p.y - at.y) < 8.0 && v->IsDrawn()) found = v.get();
        }
        if (found) return found;
    }
    if (!plan.IsNearRowLine(p.y, 6.0)) return nullptr;
    const long long xi = TruncateToInt(p.x), yi = TruncateToInt(p.y);
    for (const auto& v : plan.nodes)
        for (const Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
            const TPoint* d = w->GetDrawnPoints();
            if (std::llabs(d[1].y - yi) < 6 && xi >= d[1].x && xi <= d[2].x) return w;
        }
    return nullptr;
}

void BM_HitTestKindObjectCursor(benchmark::State& state)
{
    auto plan = LaidOutPlan(static_cast<int>(state.range(0)));
    const std::vector<TPosition2D> points = PointTable(*plan);
    plan->HitKindAt(points[0]); // the index of this layout
    std::size_t i = 0;
    for (auto _ : state) {
        const TPosition2D& p = points[i++ % points.size()];
        benchmark::DoNotOptimize(plan->UpdateCursor(p));
        benchmark::DoNotOptimize(plan->WorkAtPoint(p));
    }
}
BENCHMARK(BM_HitTestKindObjectCursor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_PlainWalk(benchmark::State& state)
{
    auto plan = LaidOutPlan(static_cast<int>(state.range(0)));
    const std::vector<TPosition2D> points = PointTable(*plan);
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(PlainWalk(*plan, points[i++ % points.size()]));
}
BENCHMARK(BM_PlainWalk)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The first hit test after a layout builds the index.
void BM_FirstHitTestAfterALayout(benchmark::State& state)
{
    auto plan = LaidOutPlan(static_cast<int>(state.range(0)));
    const TPosition2D p = PointTable(*plan)[0];
    for (auto _ : state) {
        layoutstamp::Bump();
        benchmark::DoNotOptimize(plan->HitKindAt(p));
    }
}
BENCHMARK(BM_FirstHitTestAfterALayout)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A point in the notes column: the column's height asks for the largest row.
void BM_HitTestInNotesColumn(benchmark::State& state)
{
    auto plan = LaidOutPlan(static_cast<int>(state.range(0)));
    const TPosition2D p(plan->GetOrigin().x + 30.0, plan->GetOrigin().y + 50.0);
    if (plan->HitKindAt(p) != "fenzu") state.SkipWithError("the point is not in a notes cell");
    for (auto _ : state) benchmark::DoNotOptimize(plan->UpdateCursor(p));
}
BENCHMARK(BM_HitTestInNotesColumn)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A plan with every time-parameter label laid out, as a paint on the screen
// leaves them.
std::unique_ptr<Tpertgra> PlanWithLabels(int works)
{
    auto plan = LaidOutPlan(works);
    plan->showWorkTimeData = 1;
    auto screen = CreateScreenCanvas();
    TPertDrawMode mode;
    mode.Canvas = screen.get();
    std::vector<Tedge*> all;
    plan->GetWorks(all);
    for (Tedge* w : all) w->DrawNameAndTimeData(mode, *plan);
    return plan;
}

// The hover chooser's question: whose time-parameter label is under the point.
void BM_TimeParameterLabelAt(benchmark::State& state)
{
    auto plan = PlanWithLabels(static_cast<int>(state.range(0)));
    const std::vector<TPosition2D> points = PointTable(*plan);
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(plan->WorkTimeDataAt(points[i++ % points.size()], TPertDrawMode()));
}
BENCHMARK(BM_TimeParameterLabelAt)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same question asked of every label in turn, each measured anew.
void BM_TimeParameterLabelPlainWalk(benchmark::State& state)
{
    auto plan = PlanWithLabels(static_cast<int>(state.range(0)));
    const std::vector<TPosition2D> points = PointTable(*plan);
    auto screen = CreateScreenCanvas();
    TPertDrawMode mode;
    mode.Canvas = screen.get();
    std::size_t i = 0;
    for (auto _ : state) {
        const TPosition2D& p = points[i++ % points.size()];
        const Tedge* found = nullptr;
        for (const auto& v : plan->nodes)
            for (const Tedge* w = v->GetFirstWork(); w && !found; w = w->GetNextWork())
                if (w->TimeDataLabelHitTest(p.x, p.y, *plan, mode) == 1) found = w;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_TimeParameterLabelPlainWalk)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
