// Saving and opening generated plans, beside the plain cost of writing and
// reading the same number of bytes field by field.
#include "file/plan_file.h"
#include "plan/biaozhu.h"
#include "plan_generator.h"
#include "platform/file.h"
#include "resources/resource_use.h"
#include "resources/work_resources.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// The process id keeps two runs at the same time off each other's files, and a different word for
// each use keeps files apart within one run: "open" and "open-saved" exist side by side while a
// plan is checked.
std::string BenchPath(const char* what)
{
    return "/tmp/pertplan-bench-" + std::string(what) + "-" + std::to_string(::getpid()) + ".prt";
}

// Every tenth work gets two resources, every hundredth a child plan of a few
// works; the plan gets annotations and a month of custom resources.
void Decorate(Tpertgra& plan)
{
    std::vector<Tedge*> works;
    plan.GetWorks(works);
    TPertHeader header(&plan);
    for (std::size_t i = 0; i < works.size(); ++i) {
        // Since i is a multiple of 10 here, i % 50 gives just 0, 10, 20, 30 or 40, so the works
        // share five steel names and one crew.
        if (i % 10 == 0) {
            TWorkReslist list;
            std::vector<TWorkRes> rows(2);
            rows[0].GetRecSource().NameSpec = "steel " + std::to_string(i % 50);
            rows[0].GetRecSource().Amount = 10.0;
            rows[1].GetRecSource().NameSpec = "crew";
            rows[1].GetRecSource().Amount = 2.0;
            rows[1].SetMeasureMode(1);
            list.SetItems(rows);
            header.SetWorkResources(works[i]->GetWorkdata(), list);
        }
        // Works 50, 150, 250 and so on are multiples of 10 too, so a work with a child plan also
        // has the two resources. The index as seed makes the children differ from each other, yet
        // come out the same in every run.
        if (i % 100 == 50 && !works[i]->IsDummy()) {
            auto child = GenerateLayeredPlan(6, static_cast<unsigned>(i));
            works[i]->SetSubNetwork(std::move(child));
        }
    }
    for (int i = 0; i < 20; ++i) {
        auto a = std::make_unique<TBiaoZhu>();
        a->anchorTime = i * 3.0;
        a->rowPosition = i;
        a->width = 100;
        a->height = 40;
        plan.annotations.push_back(std::move(a));
    }
    // Must come before the loop, which stores by index into days 0, 3, ... 27; the days between
    // keep what the resize gave them.
    plan.ResizeCustomResourceDays(0, 30);
    for (int day = 0; day < 30; day += 3) {
        auto use = std::make_unique<Trecsource>();
        use->Number = "9";
        use->DayAmount = 1.5f;
        plan.customResources[static_cast<std::size_t>(day)] = std::move(use);
    }
}

// One decorated plan per size, built once.
Tpertgra& PlanOf(int works)
{
    // The library may call a benchmark function several times while it settles the iteration
    // count, so the plan outlives the call. Callers share the one object of a size: a change made
    // to it would carry over into later measurements.
    static std::map<int, std::unique_ptr<Tpertgra>> plans;
    auto& plan = plans[works];
    if (!plan) {
        plan = GenerateLayeredPlan(works);
        Decorate(*plan);
    }
    return *plan;
}

std::int64_t FileLength(const std::string& path)
{
    const int h = FileOpen(path, fmOpenRead);
    const std::int64_t size = FileSize(h);
    FileClose(h);
    return size;
}

// A file that can't be opened gives an empty string, the same as an empty file, so callers must
// check separately that the save worked.
std::string FileBytes(const std::string& path)
{
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char chunk[65536];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
        std::fclose(f);
    }
    return bytes;
}

// Loads the file, saves it under a second name, loads that into another plan, compares the two
// plans, then saves the second over the same name and compares the bytes. The && chain stops at
// the first failure, and the temporary file is removed either way.
bool ReadsBackAsSaved(const std::string& path)
{
    // Saved under one name both times: a plan file holds its own path.
    auto first = std::make_unique<Tpertgra>();
    auto second = std::make_unique<Tpertgra>();
    const std::string saved = BenchPath("open-saved");
    bool same = TPertHeader(first.get()).LoadFromFile(path) && TPertHeader(first.get()).SaveToFile(saved);
    // Taken now because the second save below overwrites this file.
    const std::string bytes = FileBytes(saved);
    same = same && TPertHeader(second.get()).LoadFromFile(saved) && second->IsEqual(first.get()) &&
           TPertHeader(second.get()).SaveToFile(saved) && FileBytes(saved) == bytes;
    std::remove(saved.c_str());
    return same;
}

} // namespace

static void BM_SavePlan(benchmark::State& state)
{
    Tpertgra& plan = PlanOf(static_cast<int>(state.range(0)));
    const std::string path = BenchPath("save");
    for (auto _ : state) {
        if (!TPertHeader(&plan).SaveToFile(path)) state.SkipWithError("save failed");
    }
    // Every iteration writes the same plan to the same path, so the length of the last file stands
    // for each of them.
    const std::int64_t bytes = FileLength(path);
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(state.iterations() * bytes);
    std::remove(path.c_str());
}
BENCHMARK(BM_SavePlan)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_OpenPlan(benchmark::State& state)
{
    Tpertgra& plan = PlanOf(static_cast<int>(state.range(0)));
    const std::string path = BenchPath("open");
    TPertHeader(&plan).SaveToFile(path);
    // Reading must take nothing away nor add anything: the plan read back,
    // saved and read again, is the same plan and saves to the same bytes.
    if (!ReadsBackAsSaved(path)) {
        state.SkipWithError("a plan read back differs from the plan saved");
        std::remove(path.c_str());
        return;
    }
    for (auto _ : state) {
        auto opened = std::make_unique<Tpertgra>();
        if (!TPertHeader(opened.get()).LoadFromFile(path)) state.SkipWithError("open failed");
        // Freeing a large plan would otherwise count as reading time. The explicit reset is needed
        // because the destructor would run at the end of the loop body, after timing has resumed.
        state.PauseTiming();
        opened.reset();
        state.ResumeTiming();
    }
    const std::int64_t bytes = FileLength(path);
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(state.iterations() * bytes);
    std::remove(path.c_str());
}
BENCHMARK(BM_OpenPlan)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same number of bytes as the plan file of that size, written and read as
// int32 and double fields through the same buffered handles.
static std::int64_t PlanFileBytes(int works)
{
    static std::map<int, std::int64_t> sizes;
    auto& size = sizes[works];
    // Zero means not measured yet. PlanOf builds the plan if no other benchmark has, so the plain
    // benchmarks also work when run alone through a filter.
    if (size == 0) {
        const std::string path = BenchPath("size");
        TPertHeader(&PlanOf(works)).SaveToFile(path);
        size = FileLength(path);
        std::remove(path.c_str());
    }
    return size;
}

static void BM_PlainWrite(benchmark::State& state)
{
    // A pair is 4 + 8 = 12 bytes and the division drops the remainder: 1 000 003 bytes give 83 333
    // pairs, or 999 996 bytes. The throughput below is counted from the pairs, so it matches what
    // is really written.
    const std::int64_t pairs = PlanFileBytes(static_cast<int>(state.range(0))) / 12;
    const std::string path = BenchPath("plain-write");
    for (auto _ : state) {
        // Made anew in each iteration, so creating the file and committing it are part of the
        // measured cost, as they belong to a whole save.
        TAtomicFile file(path);
        const int h = file.Handle();
        for (std::int64_t i = 0; i < pairs; ++i) {
            const std::int32_t v = static_cast<std::int32_t>(i);
            const double d = static_cast<double>(i);
            FileWrite(h, &v, 4);
            FileWrite(h, &d, 8);
        }
        file.Commit();
    }
    state.SetBytesProcessed(state.iterations() * pairs * 12);
    std::remove(path.c_str());
}
BENCHMARK(BM_PlainWrite)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_PlainRead(benchmark::State& state)
{
    const std::int64_t pairs = PlanFileBytes(static_cast<int>(state.range(0))) / 12;
    const std::string path = BenchPath("plain-read");
    int h = FileCreate(path);
    for (std::int64_t i = 0; i < pairs; ++i) {
        const std::int32_t v = static_cast<std::int32_t>(i);
        const double d = static_cast<double>(i);
        FileWrite(h, &v, 4);
        FileWrite(h, &d, 8);
    }
    // Closed before the loop opens the path again, so that the buffered fields are in the file
    // before the first read.
    FileClose(h);
    for (auto _ : state) {
        // Opening afresh puts each iteration back at the start of the file; the open and the close
        // are timed with the reads.
        h = FileOpen(path, fmOpenRead);
        std::int32_t v = 0;
        double d = 0;
        for (std::int64_t i = 0; i < pairs; ++i) {
            FileRead(h, &v, 4);
            FileRead(h, &d, 8);
        }
        // Marks the last pair read as used, so the compiler can't discard the variables as dead.
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(d);
        FileClose(h);
    }
    state.SetBytesProcessed(state.iterations() * pairs * 12);
    std::remove(path.c_str());
}
BENCHMARK(BM_PlainRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
