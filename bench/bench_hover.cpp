// The hover chooser runs before every mouse move: one decision on a generated
// plan of 10 000 works in the time-scaled view (notes column, labels shown)
// and in the Gantt chart (under the edit tool, so bars count), each iteration
// one point of a fixed table spread over the drawing, labels and bars.
//
// And a bar link in the Gantt chart from the release to the repainted window
// image (BM_BarLinkToScreen) at 10 000 and 100 000 works: each iteration links
// two unlinked works of a fresh copy of the plan, made outside the timing,
// after one link is checked against the whole pass and its time-scaled rows
// against that view's own refresh; beside it the spacing pass of the rows
// that the link runs last.
#include "bench/gantt_plan_generator.h"
#include "commands/bar_link_cmd.h"
#include "commands/command_factory.h"
#include "core/text_layout.h"
#include "file/plan_file.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "model/vertex.h"

#include "bench_app.h"
#include "bench_edit_harness.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

std::unique_ptr<Tpertgra> TimeScaledPlan(int works)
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
    plan->showWorkTimeData = 1;
    auto screen = CreateScreenCanvas();
    TPertDrawMode mode;
    mode.Canvas = screen.get();
    for (Tedge* w : all) w->DrawNameAndTimeData(mode, *plan);
    return plan;
}

std::unique_ptr<Tpertgra> GanttPlan(int works)
{
    bench::EnsureGuiApp();
    auto plan = GenerateGanttPlan(works);
    plan->SetViewKind(0);
    plan->Refresh(TPertDrawMode());
    return plan;
}

// A quarter of the points on labels (time-scaled) or bars (Gantt), the rest
// anywhere in the drawing, the notes column included.
std::vector<TPosition2D> PointTable(Tpertgra& plan, const std::vector<TPosition2D>& targets)
{
    std::mt19937 rng(7);
    const double right = plan.GetImageWidth(TPertDrawMode());
    const double bottom = plan.GetImageHeight(TPertDrawMode());
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<TPosition2D> points;
    for (int i = 0; i < 4096; ++i) {
        if (i % 4 == 0 && !targets.empty()) points.push_back(targets[rng() % targets.size()]);
        else points.push_back({unit(rng) * right, unit(rng) * bottom});
    }
    return points;
}

void Choose(benchmark::State& state, Tpertgra& plan, const std::vector<TPosition2D>& points)
{
    auto screen = CreateScreenCanvas();
    TPertDrawMode mode;
    mode.Canvas = screen.get();
    TEditGanttCmd tool;
    std::unique_ptr<CPertCommand> slot;
    std::size_t i = 0;
    for (auto _ : state) {
        TSetpertCommand::ChooseHoverCommand(&tool, &plan, slot, 0, mode, points[i++ % points.size()]);
        benchmark::DoNotOptimize(slot.get());
    }
}

void BM_ChooseHoverTimeScaled(benchmark::State& state)
{
    auto plan = TimeScaledPlan(static_cast<int>(state.range(0)));
    std::vector<TPosition2D> labels;
    TPertDrawMode dm;
    auto screen = CreateScreenCanvas();
    dm.Canvas = screen.get();
    for (const Tedge* w : plan->GetWorksInOrder()) {
        const TPoint c = w->GetTimeData().GetCenter(dm);
        labels.push_back({double(c.x), double(c.y)});
    }
    Choose(state, *plan, PointTable(*plan, labels));
}
BENCHMARK(BM_ChooseHoverTimeScaled)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ChooseHoverGantt(benchmark::State& state)
{
    auto plan = GanttPlan(static_cast<int>(state.range(0)));
    Tgantt& gantt = *plan->GetGantt();
    std::vector<TPosition2D> bars;
    for (int r = 0; r < gantt.rows.GetCount(); r += 7) {
        const TGanttEdgeRow* row = gantt.GetRow(r);
        double x1 = 0, x2 = 0;
        row->GetWork()->GetBarXRange(*plan, *row, gantt.GetChartLeft(), x1, x2);
        bars.push_back({(x1 + x2) / 2, row->GetPosition().y + row->GetHeight() / 2});
    }
    Choose(state, *plan, PointTable(*plan, bars));
}
BENCHMARK(BM_ChooseHoverGantt)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The plan's node offsets and spacing records against those of a copy laid
// out by the time-scaled view's refresh; offsets to 1e-6, as the editing
// benchmarks compare them.
bool MatchesTimeScaledLayout(const Tpertgra& plan)
{
    std::unique_ptr<Tpertgra> whole(plan.Clone());
    whole->SetViewKind(1);
    whole->Refresh(TPertDrawMode());
    const std::vector<Tvertex*> mine = plan.GetNodes();
    const std::vector<Tvertex*> theirs = whole->GetNodes();
    if (mine.size() != theirs.size()) return false;
    for (std::size_t i = 0; i < mine.size(); ++i)
        if (std::fabs(mine[i]->GetXOffset() - theirs[i]->GetXOffset()) > 1e-6) return false;
    const auto& a = plan.GetDisplacements();
    const auto& b = whole->GetDisplacements();
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i]->time != b[i]->time || std::fabs(a[i]->width - b[i]->width) > 1e-6 ||
            std::fabs(a[i]->smallestOffset - b[i]->smallestOffset) > 1e-6)
            return false;
    return true;
}

// Two top-level works far apart in the rows, neither preceding the other.
bool ChoosePair(Tpertgra& plan, int& from, int& to)
{
    const std::vector<Tedge*> works = plan.GetWorksInOrder();
    const int n = static_cast<int>(works.size());
    for (int a = n / 3; a < n; ++a)
        for (int b = a / 2; b < a; b += 97) {
            Tedge* x = works[static_cast<std::size_t>(a)];
            Tedge* y = works[static_cast<std::size_t>(b)];
            if (x->IsDummy() || y->IsDummy() || x->IsLaterSegment() || y->IsLaterSegment()) continue;
            if (x->PrecedesWork(y) || y->PrecedesWork(x)) continue;
            from = a, to = b;
            return true;
        }
    return false;
}

void BM_BarLinkToScreen(benchmark::State& state)
{
    const auto pristine = GanttPlan(static_cast<int>(state.range(0)));
    int from = 0, to = 0;
    if (!ChoosePair(*pristine, from, to)) {
        state.SkipWithError("no unlinked pair");
        return;
    }
    // The link, and where the window shows it.
    auto link = [&](Tpertgra& plan, TPosition2D& at) {
        const std::vector<Tedge*> works = plan.GetWorksInOrder();
        Tedge* a = works[static_cast<std::size_t>(from)];
        Tedge* b = works[static_cast<std::size_t>(to)];
        TPertHeader header(&plan);
        if (!CAdjGanttbarCmd::LinkBars(header, &plan, a, &plan, b)) return false;
        const TGanttEdgeRow* row = plan.GetGantt()->rows.FindRowOfWork(b);
        at = row ? row->GetPosition() : TPosition2D();
        return true;
    };
    // The rows the link lays out are the time-scaled view's: its offsets and
    // records are those that view's own refresh gives the linked plan.
    {
        std::unique_ptr<Tpertgra> linked(pristine->Clone());
        linked->Refresh(TPertDrawMode());
        TPosition2D at;
        if (!link(*linked, at) || !MatchesTimeScaledLayout(*linked)) {
            state.SkipWithError("the link's rows differ from the time-scaled layout");
            return;
        }
    }
    bench::TimeEditToScreen(state, *pristine, link, {.viewKind = 0});
}
BENCHMARK(BM_BarLinkToScreen)->Arg(10000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

// The spacing pass of the time-scaled rows alone, which a link runs last, in
// that view's geometry from the Gantt chart.
void BM_ArrangeAndPlaceAfterLink(benchmark::State& state)
{
    auto plan = GanttPlan(static_cast<int>(state.range(0)));
    for (auto _ : state) plan->InTimeScaledGeometry([&] { plan->ArrangeAndPlaceWorks(); });
}
BENCHMARK(BM_ArrangeAndPlaceAfterLink)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
