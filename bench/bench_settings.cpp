// The property dialog on a generated plan of 10 000 works: creating the real
// form with every page loaded, and the OK sequence with its stores (the
// recalculation and redraw that follow belong to the shell's benchmarks); the
// columns and resource pages and the OK that rebuilds the Gantt rows with 200
// resources; and opening a plan of the oldest layout, whose settings block
// runs the dialog's stores, beside opening the same plan saved as current.
#include "bench/plan_generator.h"
#include "calendar/chart_frame.h"
#include "core/draw_mode.h"
#include "core/record_io.h"
#include "core/zktime.h"
#include "dialogs/calendar/rest_day_ctr.h"
#include "dialogs/calendar/ruler_scale_ctr.h"
#include "dialogs/settings/pert_set_form.h"
#include "dialogs/settings/pert_set_pages.h"
#include "file/draw_metrics_record.h"
#include "file/plan_file.h"
#include "gantt/gantt.h"
#include "plan/pertgra.h"
#include "platform/file.h"
#include "platform/text.h"
#include "resources/resource_use.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>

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

// Every work uses one of 200 resources, numbered 1 to 200.
std::unique_ptr<Tpertgra> PlanWith200Resources()
{
    auto plan = GenerateLayeredPlan(10000);
    std::vector<Tedge*> works;
    plan->GetWorks(works);
    for (std::size_t i = 0; i < works.size(); ++i) {
        Trecsource use;
        use.Number = std::to_string(i % 200 + 1);
        use.NameSpec = "resource " + use.Number;
        use.Unit = "t";
        use.DayAmount = 2.0f;
        works[i]->GetWorkdata()->resourceUses = {use};
    }
    plan->SetShownResources({"1", "2"});
    return plan;
}

// Loading the columns and resource pages: the dialog's plain loaders and the
// available grid's rows of each resource category.
void BM_LoadColumnsAndResourcePages200Resources(benchmark::State& state)
{
    auto plan = PlanWith200Resources();
    for (auto _ : state) {
        TPertSetPages pages('c', plan.get());
        pages.FormCreate();
        for (const int category : {ccWorkInfo, ccResourceAmount, ccResourceDaily})
            benchmark::DoNotOptimize(pages.State().ganttColumns.Available(category).size());
    }
}
BENCHMARK(BM_LoadColumnsAndResourcePages200Resources)->Unit(benchmark::kMillisecond);

// The real form opened on the columns page with its grids filled.
void BM_CreateColumnsPageForm200Resources(benchmark::State& state)
{
    App();
    auto plan = PlanWith200Resources();
    for (auto _ : state) {
        Tpertsetfm dialog(nullptr, 'c', plan.get());
        dialog.cbbSeldatacol->setCurrentIndex(ccResourceAmount);
        benchmark::DoNotOptimize(&dialog);
    }
}
BENCHMARK(BM_CreateColumnsPageForm200Resources)->Unit(benchmark::kMillisecond);

// OK with a resource column added, a level restyled and the resource graphs
// changed, then the Gantt rows rebuilt from the new columns.
void BM_OkRebuildsGanttRows200Resources(benchmark::State& state)
{
    App(); // the rebuilt rows measure their texts
    auto plan = PlanWith200Resources();
    plan->RenumberAndRecalculate();
    for (auto _ : state) {
        state.PauseTiming();
        plan->SetShownResources({"1", "2"});
        TPertSetPages pages('c', plan.get());
        pages.FormCreate();
        TPertSetState& s = pages.State();
        const std::vector<TAvailableColumn> rows = s.ganttColumns.Available(ccResourceAmount);
        s.ganttColumns.Remove(static_cast<int>(s.ganttColumns.Shown().size()) - 1);
        s.ganttColumns.Add(rows[rows.size() / 2]);
        s.barScreenColors[0] ^= 0x10;
        s.selectedWork = 5;
        pages.addresbutClick();
        state.ResumeTiming();
        benchmark::DoNotOptimize(pages.Ok());
        TPertHeader(plan.get()).RebuildGanttRows();
    }
    state.counters["rows"] = static_cast<double>(plan->GetGantt()->rows.GetCount());
}
BENCHMARK(BM_OkRebuildsGanttRows200Resources)->Unit(benchmark::kMillisecond);

// ---- the oldest layout ----

struct Bytes {
    std::string bytes;
    template <typename T>
    Bytes& Raw(T v)
    {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        bytes.append(b, sizeof(T));
        return *this;
    }
    Bytes& I32(std::int32_t v) { return Raw(v); }
    Bytes& U8(std::uint8_t v) { return Raw(v); }
    Bytes& Str(const std::string& text)
    {
        I32(static_cast<std::int32_t>(text.size()));
        bytes += text;
        return *this;
    }
    Bytes& Font(TColor colour, const std::string& name, std::int32_t size) { return I32(colour).Str(name).I32(size); }
    Bytes& Add(const std::string& more)
    {
        bytes += more;
        return *this;
    }
};

std::string BenchPath(const char* what)
{
    return "/tmp/pertplan-bench-" + std::string(what) + "-" + std::to_string(::getpid()) + ".prt";
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    const int h = FileCreate(path);
    FileWrite(h, bytes.data(), static_cast<int>(bytes.size()));
    FileClose(h);
}

// The bytes a writer writes.
std::string Written(const std::function<void(int)>& writer)
{
    const std::string path = BenchPath("written");
    int h = FileCreate(path);
    writer(h);
    FileClose(h);
    h = FileOpen(path, fmOpenRead);
    std::string bytes(static_cast<std::size_t>(FileSize(h)), '\0');
    FileRead(h, bytes.data(), static_cast<int>(bytes.size()));
    FileClose(h);
    std::remove(path.c_str());
    return bytes;
}

// The zero bytes a record reader takes whole: the shortest form of that record.
std::string ZeroRecord(const std::function<void(int)>& reader)
{
    const std::string path = BenchPath("zeros");
    const std::string zeros(4096, '\0');
    int h = FileCreate(path);
    FileWrite(h, zeros.data(), static_cast<int>(zeros.size()));
    FileClose(h);
    h = FileOpen(path, fmOpenRead);
    reader(h);
    const std::int64_t used = FileSeek(h, 0, soFromCurrent);
    FileClose(h);
    std::remove(path.c_str());
    return std::string(static_cast<std::size_t>(used), '\0');
}

// The shortest old work-data record with a duration: the zero record with the
// duration's float put where the reader takes it.
std::string OldWorkData(double p, float duration)
{
    const std::string zeros = ZeroRecord([&](int h) { Tworkdata().LoadFromFileOld(h, p); });
    const std::string path = BenchPath("workdata");
    for (std::size_t at = 0; at + sizeof duration <= zeros.size(); ++at) {
        std::string bytes = zeros;
        std::memcpy(bytes.data() + at, &duration, sizeof duration);
        WriteFile(path, bytes);
        const int h = FileOpen(path, fmOpenRead);
        Tworkdata data;
        data.LoadFromFileOld(h, p);
        const bool found = !FileIsDamaged(h) &&
                           FileSeek(h, 0, soFromCurrent) == static_cast<std::int64_t>(bytes.size()) &&
                           data.GetDuration() == duration;
        FileClose(h);
        if (found) {
            std::remove(path.c_str());
            return bytes;
        }
    }
    std::remove(path.c_str());
    return zeros;
}

// A plan of program version 1.1: a chain of works node to node, each with a
// resource use in its (zero) work data, then the settings block.
std::string OldestChain(int works)
{
    constexpr double p = 1.1;
    Bytes l;
    l.Str("old title").Str("old gantt").Str("/x.prt").Font(0x0000FF, "Arial", 12);
    l.I32(22).I32(11).U8(1);
    l.I32(works + 1);
    for (int i = 0; i <= works; ++i) l.I32(i + 1);
    l.I32(0).I32(1700000000).I32(0);
    const std::string metrics = Written([](int h) { WriteDrawMetricsImage(h, TDrawMetrics()); });
    l.Add(metrics).Add(metrics).Add(metrics);
    l.U8(1).U8(0);
    l.Font(0x111111, "Arial", 9).Font(0x222222, "", 0).Font(0x333333, "", 0);
    for (int i = 0; i < 2; ++i)
        l.Add(ZeroRecord([&](int h) {
            Tpertgrid g;
            g.LoadHeadOld(g.ScreenColors, h, p);
        }));
    l.I32(0).I32(0);
    for (int i = 0; i < 3; ++i) l.Add(ZeroRecord([&](int h) { Tgantt().LoadFromFileOld(h, p); }));
    const std::string workData = OldWorkData(p, 3.0);
    for (int i = 1; i <= works + 1; ++i) {
        const bool leaves = i <= works;
        l.I32(i).Raw(0.0f).Raw(0.0f).Raw(0.0f).I32(0).I32(0).I32(i > 1 ? 1 : 0).I32(leaves ? 1 : 0).U8(0);
        l.Raw<std::uint64_t>(0).I32(leaves ? 1 : 0).U8(0);
        if (!leaves) continue;
        l.I32(1).I32(i + 1).I32(1);
        for (int k = 0; k < 8 + 1 + 4; ++k) l.I32(0);
        l.I32(0).I32(0).U8(0).Add(workData);
    }
    // The settings block: fonts, frame numbers, Gantt fonts and numbers, rulers, step, resource flags.
    l.Font(0xAA, "SimSun", 11).Font(0xBB, "Arial", 7).Font(0xCC, "SimHei", 13);
    for (int i = 0; i < 8; ++i) l.I32(10 + i);
    l.Font(0xDD, "Tahoma", 15).Font(0xEE, "Arial", 8).Font(1, "", 5).Font(2, "", 6);
    for (int i = 0; i < 11; ++i) l.I32(20 + i);
    for (int i = 0; i < 14; ++i) l.U8(1);
    l.I32(7).U8(1).U8(1);
    Bytes file;
    file.Str("1.1").Add(l.bytes);
    file.I32(static_cast<std::int32_t>(file.bytes.size() + 4));
    return file.bytes;
}

// Opening a 10 000-work plan of the oldest layout, and the same plan saved as current.
void BM_OpenOldestLayout(benchmark::State& state)
{
    const std::string path = BenchPath("oldest");
    WriteFile(path, OldestChain(10000));
    for (auto _ : state) {
        Tpertgra plan;
        if (!TPertHeader(&plan).LoadFromFile(path)) state.SkipWithError("the oldest file does not open");
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_OpenOldestLayout)->Unit(benchmark::kMillisecond);

void BM_OpenCurrentLayoutOfTheSamePlan(benchmark::State& state)
{
    const std::string oldest = BenchPath("oldest-source");
    const std::string path = BenchPath("current");
    WriteFile(oldest, OldestChain(10000));
    {
        Tpertgra plan;
        if (!TPertHeader(&plan).LoadFromFile(oldest) || !TPertHeader(&plan).SaveToFile(path))
            state.SkipWithError("the oldest file does not open and save");
    }
    for (auto _ : state) {
        Tpertgra plan;
        if (!TPertHeader(&plan).LoadFromFile(path)) state.SkipWithError("the saved file does not open");
    }
    std::remove(oldest.c_str());
    std::remove(path.c_str());
}
BENCHMARK(BM_OpenCurrentLayoutOfTheSamePlan)->Unit(benchmark::kMillisecond);

// The sections alone, without the spacing pass that every file older than
// the version text "2" gets after it is read (it dominates the opens above).
void ReadSection(benchmark::State& state, bool oldest)
{
    const std::string source = BenchPath("section-source");
    const std::string path = BenchPath("section");
    WriteFile(source, OldestChain(10000));
    if (oldest) WriteFile(path, OldestChain(10000));
    else {
        Tpertgra plan;
        if (!TPertHeader(&plan).LoadFromFile(source) || !TPertHeader(&plan).SaveToFile(path))
            state.SkipWithError("the oldest file does not open and save");
    }
    for (auto _ : state) {
        const int h = FileOpen(path, fmOpenRead);
        const std::string version = ReadCountedString(h);
        Tpertgra plan;
        const bool ok = oldest ? plan.LoadFromOldFile(h, path, 1.1) : plan.LoadFromFile(h);
        FileClose(h);
        if (!ok) state.SkipWithError("the section does not read");
    }
    std::remove(source.c_str());
    std::remove(path.c_str());
}

void BM_ReadOldestSectionWithSettingsBlock(benchmark::State& state) { ReadSection(state, true); }
BENCHMARK(BM_ReadOldestSectionWithSettingsBlock)->Unit(benchmark::kMillisecond);

void BM_ReadCurrentSectionOfTheSamePlan(benchmark::State& state) { ReadSection(state, false); }
BENCHMARK(BM_ReadCurrentSectionOfTheSamePlan)->Unit(benchmark::kMillisecond);

} // namespace
