// Conversions between day values and seconds, and the calendar's mapping of
// offsets to dates and back over rest days: the pieces every pushed node and
// every date cell of the Gantt table go through.
#include "calendar/project_calendar.h"
#include "core/zktime.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int kDay = 86400;

// Day values of moments a plan holds: whole seconds, hours and days of a few
// years from 2026, made as the program makes them.
std::vector<double> PlanDays(std::size_t count)
{
    std::mt19937 rng(5);
    const int start = DateTimeToSeconds(EncodeDate(2026, 1, 1));
    std::uniform_int_distribution<int> second(0, 4 * 365 * kDay);
    std::vector<double> days;
    for (std::size_t i = 0; i < count; ++i) {
        const int s = second(rng);
        switch (i % 3) {
        case 0: days.push_back(SecondsToDateTime(start + s)); break;
        case 1: days.push_back(SecondsToDateTime(start + s / 3600 * 3600)); break;
        default: days.push_back(EncodeDate(2026, 1, 1) + s / kDay + 0.5); break;
        }
    }
    return days;
}

void BM_DateTimeToSeconds(benchmark::State& state)
{
    const std::vector<double> days = PlanDays(4096);
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (double d : days) sum += DateTimeToSeconds(d);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * days.size()));
}
BENCHMARK(BM_DateTimeToSeconds);

void BM_FitsSecondsValue(benchmark::State& state)
{
    const std::vector<double> days = PlanDays(4096);
    for (auto _ : state) {
        int fits = 0;
        for (double d : days) fits += FitsSecondsValue(d);
        benchmark::DoNotOptimize(fits);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * days.size()));
}
BENCHMARK(BM_FitsSecondsValue);

void BM_SecondsToDateTime(benchmark::State& state)
{
    std::vector<int> seconds;
    for (double d : PlanDays(4096)) seconds.push_back(DateTimeToSeconds(d));
    for (auto _ : state) {
        double sum = 0;
        for (int s : seconds) sum += SecondsToDateTime(s);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * seconds.size()));
}
BENCHMARK(BM_SecondsToDateTime);

// A calendar from 2026-01-05 with the given number of weeks of two rest days,
// each day its own interval: whole days, or ending a second short of midnight.
TPrjCalendar WeekendCalendar(int weeks, bool wholeDays)
{
    const int start = DateTimeToSeconds(EncodeDate(2026, 1, 5));
    const int shortBy = wholeDays ? 0 : 1;
    TPertTime_out rest;
    for (int w = 0; w < weeks; ++w)
        for (int k = 5; k < 7; ++k)
            rest.Intervals.push_back({start + (7 * w + k) * kDay, start + (7 * w + k + 1) * kDay - shortBy});
    return TPrjCalendar(start, rest, 0, 0, 0);
}

// Working offsets spread over the calendar's weeks.
std::vector<double> Offsets(int weeks)
{
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> day(0, 5 * weeks);
    std::vector<double> xs;
    for (int i = 0; i < 1024; ++i) xs.push_back(day(rng) + (i % 2 ? 0.5 : 0.0));
    return xs;
}

void BM_OffsetToSeconds(benchmark::State& state)
{
    const int weeks = static_cast<int>(state.range(0));
    const TPrjCalendar calendar = WeekendCalendar(weeks, state.range(1) != 0);
    const std::vector<double> xs = Offsets(weeks);
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (double x : xs) sum += calendar.OffsetToSeconds(x, TPrjCalendar::ModeStart);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * xs.size()));
}
BENCHMARK(BM_OffsetToSeconds)->ArgsProduct({{2, 52, 520}, {0, 1}});

void BM_DateToOffset(benchmark::State& state)
{
    const int weeks = static_cast<int>(state.range(0));
    const TPrjCalendar calendar = WeekendCalendar(weeks, state.range(1) != 0);
    std::vector<double> dates;
    for (double x : Offsets(weeks)) dates.push_back(calendar.OffsetToDate(x, TPrjCalendar::ModeStart));
    for (auto _ : state) {
        double sum = 0;
        for (double d : dates) sum += calendar.DateToOffset(d, false);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * dates.size()));
}
BENCHMARK(BM_DateToOffset)->ArgsProduct({{2, 52, 520}, {0, 1}});

// Making a calendar, as Tpertgra::GetCalendar does on many calls.
void BM_MakeCalendar(benchmark::State& state)
{
    const TPrjCalendar model = WeekendCalendar(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        TPrjCalendar calendar(model.GetProjectStart(), model.GetRestDays(), 0, 0, 0);
        benchmark::DoNotOptimize(calendar);
    }
}
BENCHMARK(BM_MakeCalendar)->ArgsProduct({{2, 52, 520}, {0, 1}});

// Making a calendar and asking it once, as a caller that makes its own
// calendar for one date does: the first mapping call prepares the intervals.
void BM_MakeCalendarAndMapOnce(benchmark::State& state)
{
    const TPrjCalendar model = WeekendCalendar(static_cast<int>(state.range(0)), state.range(1) != 0);
    double x = 0.0;
    for (auto _ : state) {
        TPrjCalendar calendar(model.GetProjectStart(), model.GetRestDays(), 0, 0, 0);
        benchmark::DoNotOptimize(calendar.OffsetToSeconds(x, TPrjCalendar::ModeStart));
        x = x < 3000 ? x + 3.5 : 0.0;
    }
}
BENCHMARK(BM_MakeCalendarAndMapOnce)->ArgsProduct({{2, 52, 520}, {0, 1}});

} // namespace
