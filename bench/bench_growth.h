// How a benchmark's time grows with the plan: the library's own output as
// usual (console, JSON or CSV, as --benchmark_format asks), then for every
// case run at 100 000 works the time over that of the same case at 10 000.
// Work that grows near-linearly keeps the factor at most 12 (a tenfold plan
// may cost a little more than tenfold, never the square). With repetitions,
// the medians are compared. The growth lines follow the console output; under
// another format they go to the error stream, so that the output stays
// readable by tools.
//
// A benchmark program takes it as its main (bench/main/growth_main.cpp does
// for those without a main of their own):
//     int main(int argc, char** argv) { return RunWithGrowthReport(argc, argv); }
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// The reporter the library would use by itself, with the real times kept.
class TTimeCollector : public benchmark::BenchmarkReporter {
public:
    TTimeCollector() : shown_(benchmark::CreateDefaultDisplayReporter()) {}
    bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        shown_->ReportRuns(runs);
    }
    void Finalize() override { shown_->Finalize(); }
    // True when the output is the console's table, which lines of text may follow.
    bool IsConsole() const { return dynamic_cast<const benchmark::ConsoleReporter*>(shown_) != nullptr; }
    // Real times by the names the output shows, in each case's own unit.
    std::map<std::string, double> times;

private:
    benchmark::BenchmarkReporter* shown_; // the library's, kept by it
};

constexpr double kGrowthLimit = 12.0;

inline bool IsAggregate(const std::string& name)
{
    for (const char* suffix : {"_mean", "_median", "_stddev", "_cv"}) {
        const std::string s(suffix);
        if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0) return true;
    }
    return false;
}

// The median of a case's repetitions where it was repeated, else its time; 0 when not run.
inline double TimeOf(const std::map<std::string, double>& times, const std::string& name)
{
    if (const auto median = times.find(name + "_median"); median != times.end()) return median->second;
    const auto plain = times.find(name);
    return plain == times.end() ? 0.0 : plain->second;
}

// One line per case at 100 000 works with a case at 10 000 beside it, to out;
// false when any grew by more than the limit.
inline bool ReportGrowth(const std::map<std::string, double>& times, std::FILE* out = stdout)
{
    // The cases by name, whether they ran once or as repetitions.
    std::set<std::string> cases;
    for (const auto& entry : times) {
        const std::string& name = entry.first;
        const std::string median = "_median";
        if (!IsAggregate(name)) cases.insert(name);
        else if (name.size() > median.size() && name.compare(name.size() - median.size(), median.size(), median) == 0)
            cases.insert(name.substr(0, name.size() - median.size()));
    }
    bool within = true;
    for (const std::string& name : cases) {
        const auto at = name.find("/100000");
        if (at == std::string::npos) continue;
        const double smaller = TimeOf(times, std::string(name).replace(at, 7, "/10000"));
        if (smaller <= 0) continue;
        const double growth = TimeOf(times, name) / smaller;
        const bool ok = growth <= kGrowthLimit;
        within = within && ok;
        std::fprintf(out, "growth %-50s x%.1f from 10000 to 100000 works (at most %.0f): %s\n", name.c_str(), growth,
                     kGrowthLimit, ok ? "ok" : "TOO STEEP");
    }
    return within;
}

// The main of a benchmark program that reports growth after its runs, and
// then what else the program checks in its times (written to the stream it is
// given: standard output under the console table, else the error stream).
inline int RunWithGrowthReport(int argc, char** argv,
                               const std::function<void(const std::map<std::string, double>&, std::FILE*)>& more = {})
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TTimeCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    std::fflush(stdout);
    std::FILE* out = collector.IsConsole() ? stdout : stderr;
    ReportGrowth(collector.times, out);
    if (more) more(collector.times, out);
    benchmark::Shutdown();
    return 0;
}
