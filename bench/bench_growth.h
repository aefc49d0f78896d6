// The growth check of the benchmarks that run at 10 000 and 100 000 works: after
// the console's lines, each benchmark that ran at both sizes gets one line with
// its time at 100 000 works over its time at 10 000, and whether that stays
// within 12 (a tenfold plan may cost a little more than tenfold, never the
// square). With repetitions, the medians are compared.
//
// A benchmark program takes it as its main:
//     int main(int argc, char** argv) { return ReportGrowth(argc, argv); }
#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

class TGrowthReporter : public benchmark::ConsoleReporter {
public:
    static constexpr double kMaxGrowth = 12.0;

    // In colour on a terminal only, as the library's own console output.
    TGrowthReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool measured = run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median"
                                                                     : run.repetitions <= 1;
            if (run.error_occurred || !measured) continue;
            // The benchmark's other arguments stay in the key; the work count is left out.
            std::string key = run.run_name.function_name;
            std::string works;
            std::string args = run.run_name.args + "/";
            for (std::size_t from = 0, to; (to = args.find('/', from)) != std::string::npos; from = to + 1) {
                const std::string arg = args.substr(from, to - from);
                const std::string value = arg.substr(arg.find(':') + 1); // a named argument's value
                if (value == "10000" || value == "100000") works = value;
                else key += "/" + arg;
            }
            if (works.empty()) continue;
            const double time = run.GetAdjustedRealTime();
            double& small = atTenThousand_[key];
            if (works == "10000") small = time;
            else if (small > 0) {
                const double growth = time / small;
                GetOutputStream() << "growth " << key << ": 100000 over 10000 works " << growth << " (at most "
                                  << kMaxGrowth << ") " << (growth <= kMaxGrowth ? "ok" : "TOO STEEP") << "\n";
            }
        }
    }

private:
    std::map<std::string, double> atTenThousand_;
};

inline int ReportGrowth(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TGrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
