// The annotation share of the hover choice, asked on every mouse move: the
// search of the view's annotations under the pointer and what the slot then
// holds, on a plan of 10 000 works with 200 annotations in the time-scaled
// network and in the Gantt chart. Each iteration tests one point of a fixed
// table, half of them on annotations.
#include "bench/gantt_plan_generator.h"
#include "commands/annotation_cmd.h"
#include "commands/command_factory.h"
#include "gantt/gantt.h"
#include "plan/biaozhu.h"

#include "bench_app.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int kAnnotations = 200;

// Annotations spread over the drawing in a grid; their middles, then points between them.
std::vector<TPosition2D> PlaceAnnotations(Tpertgra& plan, int viewKind)
{
    plan.SetViewKind(viewKind);
    plan.Refresh(TPertDrawMode());
    const double left = viewKind == 0 ? plan.GetGantt()->GetChartLeft() : plan.GetOrigin().x;
    const double top = viewKind == 0 ? plan.GetGantt()->GetChartTop() : plan.GetOrigin().y;
    std::vector<TPosition2D> points;
    for (int i = 0; i < kAnnotations; ++i) {
        const TPosition2D corner(left + 20 + (i % 20) * 150, top + 20 + (i / 20) * 120);
        double xOffset = 0.0;
        const double time = plan.XToTime(corner, xOffset);
        plan.AddAnnotation(
            std::make_unique<TBiaoZhu>(plan, time, plan.YToRow(corner.y), xOffset, corner + TPosition2D(100, 60)));
        points.push_back(corner + TPosition2D(50, 30));
        points.push_back(corner + TPosition2D(125, 90));
    }
    std::shuffle(points.begin(), points.end(), std::mt19937(5));
    return points;
}

void ChooseOverPlan(benchmark::State& state, int viewKind)
{
    bench::EnsureGuiApp();
    auto plan = GenerateGanttPlan(static_cast<int>(state.range(0)));
    const std::vector<TPosition2D> points = PlaceAnnotations(*plan, viewKind);
    std::unique_ptr<CPertCommand> slot;
    std::size_t i = 0;
    for (auto _ : state) {
        const TPosition2D& p = points[i++ % points.size()];
        benchmark::DoNotOptimize(TSetpertCommand::ChooseAnnotationCommand(plan.get(), slot, p));
        // The hover command ends its gesture on the next move off the annotation.
        if (slot) slot->MouseMove(plan.get(), 0, p, TPertDrawMode());
    }
}

void BM_ChooseAnnotationTimeScaled(benchmark::State& state) { ChooseOverPlan(state, 1); }
BENCHMARK(BM_ChooseAnnotationTimeScaled)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ChooseAnnotationGantt(benchmark::State& state) { ChooseOverPlan(state, 0); }
BENCHMARK(BM_ChooseAnnotationGantt)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
