// The calendar keeps the day offsets of its rest intervals ready and stops its
// walk early; these tests hold every offset and date mapping to the plain walk
// that converts both ends of every interval on each call, kept here as the
// reference, bit for bit, on generated calendars.
#include "calendar/project_calendar.h"
#include "core/number_format.h"
#include "core/zktime.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kDay = 86400;

// ---- the reference: the walk over the intervals as it was written first ----

struct Reference {
    int projectStart = 0;
    std::vector<Ttimeintval> intervals;

    double DayOffset(int seconds) const
    {
        const std::int64_t diff = static_cast<std::int64_t>(seconds) - projectStart;
        return static_cast<double>(static_cast<long double>(diff) * (1.0L / 86400.0L));
    }
    double ShiftOver(double x, bool inclusive) const
    {
        for (const Ttimeintval& r : intervals) {
            const double a = DayOffset(r.start);
            const double b = DayOffset(r.end);
            if (!(a > 0)) continue;
            if (x > a || (inclusive && IsSameValue(x, a, 10))) x += b - a;
        }
        return x;
    }
    double SubtractRestDays(double c) const
    {
        double r = c;
        for (const Ttimeintval& iv : intervals) {
            const double a = DayOffset(iv.start);
            const double b = DayOffset(iv.end);
            if (c > a && a > 0) r -= b - a;
        }
        return r;
    }
    TDateTime OffsetToDate(double offset, int mode) const
    {
        double x = 0.0;
        if (mode == 0) x = offset;
        else if (mode == 1) x = ShiftOver(offset, true);
        else if (mode == 2) x = ShiftOver(offset, false);
        return SecondsToDateTime(projectStart) + x;
    }
    double DateToOffset(TDateTime date, bool calendarDays) const
    {
        const double x = DayOffset(DateTimeToSeconds(date));
        return calendarDays ? x : SubtractRestDays(x);
    }
};

bool Same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// One generated calendar: a project start and a list of rest intervals of one
// of the shapes plans hold or the constructor may be handed.
struct GeneratedCalendar {
    std::string shape;
    int projectStart = 0;
    std::vector<Ttimeintval> intervals;
};

std::vector<GeneratedCalendar> GenerateCalendars()
{
    std::mt19937 rng(424242);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<GeneratedCalendar> list;
    const int midnight = DateTimeToSeconds(EncodeDate(2026, 3, 2));
    for (int round = 0; round < 6; ++round) {
        const int start = round % 2 ? midnight : midnight + pick(1, kDay - 1); // whole days, then any second
        {
            // Weekends of two years, each day its own interval, ends one second short or whole.
            GeneratedCalendar c{"weekend days", start, {}};
            const bool shortEnds = round % 3 == 0;
            for (int d = 5; d < 730; d += 7)
                for (int k = 0; k < 2; ++k)
                    c.intervals.push_back(
                        {midnight + (d + k) * kDay, midnight + (d + k + 1) * kDay - (shortEnds ? 1 : 0)});
            list.push_back(c);
        }
        {
            // Intervals that touch, of every length down to one second, as the oldest files list them.
            GeneratedCalendar c{"touching", start, {}};
            int t = start + pick(1, 5 * kDay);
            for (int i = 0; i < 60; ++i) {
                const int len = pick(0, 2) == 0 ? pick(1, 3600) : pick(1, 3) * kDay;
                c.intervals.push_back({t, t + len});
                t += len + (pick(0, 2) == 0 ? pick(1, 10 * kDay) : 0);
            }
            list.push_back(c);
        }
        {
            // Overlapping and repeated intervals as a file may hold them, read as the file reader does.
            TPertTime_out rest;
            for (int i = 0; i < 80; ++i) {
                const int s = start + pick(-30, 300) * kDay + pick(0, 2) * 3600 * 7;
                rest.Intervals.push_back({s, s + pick(1, 4) * kDay - pick(0, 1)});
            }
            rest.Normalize();
            list.push_back({"overlapping, normalised", start, rest.Intervals});
        }
        {
            // The same kind of list handed over unsorted and overlapping, as it is.
            GeneratedCalendar c{"unsorted, overlapping", start, {}};
            for (int i = 0; i < 40; ++i) {
                const int s = start + pick(-10, 100) * kDay + pick(0, 3600);
                c.intervals.push_back({s, s + pick(1, 3) * kDay});
            }
            c.intervals.push_back(c.intervals[5]); // a repeat
            list.push_back(c);
        }
        {
            // Intervals before the project start, at it, across it, and then after it.
            GeneratedCalendar c{"around the project start", start, {}};
            c.intervals = {{start - 10 * kDay, start - 8 * kDay},
                           {start - 3 * kDay, start - kDay},
                           {start - kDay, start + kDay},
                           {start + kDay, start + 2 * kDay},
                           {start + 2 * kDay, start + 2 * kDay + 1},
                           {start + 4 * kDay, start + 6 * kDay - 1}};
            if (round % 2) c.intervals.insert(c.intervals.begin() + 2, {start, start + kDay / 2});
            list.push_back(c);
        }
        {
            // Starts a second apart, and intervals far in the future.
            GeneratedCalendar c{"dense and far", start, {}};
            for (int i = 0; i < 20; ++i)
                c.intervals.push_back({start + 3 * kDay + 2 * i, start + 3 * kDay + 2 * i + 1});
            for (int i = 0; i < 20; ++i)
                c.intervals.push_back({start + (3000 + 9 * i) * kDay, start + (3002 + 9 * i) * kDay});
            list.push_back(c);
        }
    }
    {
        // Whole and half days from a project start at midnight, some touching:
        // starts and lengths that doubles hold exactly.
        GeneratedCalendar c{"whole and half days", midnight, {}};
        int t = midnight + kDay;
        for (int i = 0; i < 150; ++i) {
            const int len = pick(1, 6) * kDay / 2;
            c.intervals.push_back({t, t + len});
            t += len + pick(0, 8) * kDay / 2;
        }
        list.push_back(c);
    }
    {
        // Three-hour steps reaching far, so that the lengths before a late offset add up to years.
        GeneratedCalendar c{"three-hour steps, far", midnight, {}};
        // Seconds are 32-bit: the steps end before the last second they can hold.
        std::int64_t t = midnight + 3 * 10800;
        for (int i = 0; i < 400; ++i) {
            const std::int64_t len = pick(1, 40) * 10800;
            if (t + len > std::numeric_limits<std::int32_t>::max()) break;
            c.intervals.push_back({static_cast<std::int32_t>(t), static_cast<std::int32_t>(t + len)});
            t += len + pick(0, 300) * 10800;
        }
        list.push_back(c);
    }
    {
        // Whole days from the project start, overlapping as handed over, and in order but empty.
        GeneratedCalendar c{"whole days, overlapping",
                            midnight,
                            {{midnight + 2 * kDay, midnight + 5 * kDay},
                             {midnight + 4 * kDay, midnight + 6 * kDay},
                             {midnight + 9 * kDay, midnight + 10 * kDay}}};
        list.push_back(c);
        list.push_back({"whole days, one empty",
                        midnight,
                        {{midnight + 2 * kDay, midnight + 2 * kDay}, {midnight + 4 * kDay, midnight + 6 * kDay}}});
    }
    list.push_back({"no intervals", midnight, {}});
    return list;
}

// The offsets worth asking about for a calendar: each interval's start and end
// as offsets and a few doubles around them, the edges of the inclusive
// comparison, whole and random offsets, and values no schedule makes.
std::vector<double> OffsetsFor(const Reference& ref, std::mt19937& rng)
{
    std::vector<double> xs = {0.0,
                              -0.0,
                              -1.0,
                              -1e-12,
                              1e-12,
                              0.5,
                              1.0,
                              7.0,
                              1e6,
                              -1e6,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    auto around = [&](double v) {
        xs.push_back(v);
        double lo = v, hi = v;
        for (int i = 0; i < 3; ++i) {
            lo = std::nextafter(lo, -1e300);
            hi = std::nextafter(hi, 1e300);
            xs.push_back(lo);
            xs.push_back(hi);
        }
        for (double e : {1e-10, 0.99e-10, 1.01e-10, 1e-9})
            for (double v2 : {v - e, v + e}) xs.push_back(v2);
    };
    // Working offsets that land on each start after the earlier intervals are left out.
    double removed = 0;
    for (const Ttimeintval& r : ref.intervals) {
        const double a = ref.DayOffset(r.start), b = ref.DayOffset(r.end);
        around(a);
        around(b);
        around(a - removed);
        if (a > 0) removed += b - a;
    }
    // Offsets whose last bits are too fine for a sum with the lengths to stay exact.
    for (double v : {1.0 / 3, 2.0 / 3 + 5, 1048575.75, 1048576 - 1.0 / 3, 1048000 + 1.0 / 3, 524287.9, 0x1p40 - 0.5,
                     0x1p40, -0x1p40, 0x1p52 + 2, 4503599627370495.5})
        around(v);
    std::uniform_real_distribution<double> span(-20.0, 800.0);
    for (int i = 0; i < 300; ++i) {
        const double x = span(rng);
        xs.push_back(x);
        xs.push_back(x * 20);
        xs.push_back(std::round(x));
        xs.push_back(std::round(x * 24) / 24);
    }
    return xs;
}

} // namespace

TEST(RestDayMapping, SameAnswersAsTheWalkOverAllIntervals)
{
    std::mt19937 rng(7);
    for (const GeneratedCalendar& g : GenerateCalendars()) {
        TPertTime_out rest;
        rest.Intervals = g.intervals;
        const TPrjCalendar cal(g.projectStart, rest, 0, 0, 0);
        const Reference ref{g.projectStart, g.intervals};
        int failures = 0;
        auto expectSame = [&](double fast, double slow, const char* what, double input) {
            if (Same(fast, slow) || ++failures > 5) return;
            ADD_FAILURE() << g.shape << ", " << what << " of " << input << ": " << fast << " vs " << slow;
        };
        for (double x : OffsetsFor(ref, rng)) {
            expectSame(cal.ShiftOverRestDays(x), ref.ShiftOver(x, false), "shift", x);
            expectSame(cal.ShiftOverRestDaysInclusive(x), ref.ShiftOver(x, true), "inclusive shift", x);
            expectSame(cal.SubtractRestDays(x), ref.SubtractRestDays(x), "subtract", x);
            for (int mode : {0, 1, 2, 3}) {
                expectSame(cal.OffsetToDate(x, mode), ref.OffsetToDate(x, mode), "date", x);
                if (cal.OffsetToSeconds(x, mode) != DateTimeToSeconds(ref.OffsetToDate(x, mode)) && ++failures <= 5)
                    ADD_FAILURE() << g.shape << ", seconds of " << x << " in mode " << mode;
            }
            for (bool skip : {false, true}) {
                const double finish = static_cast<double>(static_cast<long double>(x) + 1.5 - 1.0L / 86400.0L);
                expectSame(cal.GetFinishDate(x, 1.5, skip), ref.OffsetToDate(finish, skip ? 1 : 0), "finish", x);
            }
        }
        // Dates: each interval's ends and the seconds around them, and random moments.
        std::vector<int> seconds;
        for (const Ttimeintval& r : g.intervals)
            for (int d : {-86400, -1, 0, 1, 3600})
                for (int s : {r.start, r.end}) seconds.push_back(s + d);
        std::uniform_int_distribution<int> moment(g.projectStart - 30 * kDay, g.projectStart + 800 * kDay);
        for (int i = 0; i < 300; ++i) seconds.push_back(moment(rng));
        for (int s : seconds) {
            const TDateTime date = SecondsToDateTime(s);
            expectSame(cal.DateToOffset(date, false), ref.DateToOffset(date, false), "working offset", s);
            expectSame(cal.DateToOffset(date, true), ref.DateToOffset(date, true), "calendar offset", s);
        }
        for (std::size_t i = 0; i + 1 < seconds.size(); i += 2) {
            const TDateTime a = SecondsToDateTime(seconds[i]), b = SecondsToDateTime(seconds[i + 1]);
            const double d = ref.DateToOffset(b, false) - ref.DateToOffset(a, false);
            const double whole = std::trunc(d);
            const double expected =
                whole + static_cast<double>(static_cast<long double>(86399 * (d - whole)) * (1.0L / 86400.0L));
            expectSame(cal.GetWorkingDuration(a, b), expected, "working duration", seconds[i]);
        }
        EXPECT_EQ(failures, 0) << g.shape;
    }
}

TEST(RestDayMapping, AMovedProjectStartMovesTheIntervalsWithIt)
{
    // A calendar copied and given another start (as a child plan's calendar is)
    // answers as one made with that start, in both modes.
    std::mt19937 rng(11);
    for (const GeneratedCalendar& g : GenerateCalendars()) {
        TPertTime_out rest;
        rest.Intervals = g.intervals;
        TPrjCalendar cal(g.projectStart, rest, 0, 0, 0);
        const double firstAnswer = cal.ShiftOverRestDaysInclusive(20.5);
        const TPrjCalendar unmoved = cal; // a copy made after the calendar answered
        for (int shift : {0, 1, -kDay, 3 * kDay + 7, 40 * kDay}) {
            const int start = g.projectStart + shift;
            cal.SetProjectStart(SecondsToDateTime(start));
            ASSERT_EQ(cal.GetProjectStart(), start);
            EXPECT_TRUE(Same(cal.GetProjectStartDate(), SecondsToDateTime(start)));
            const Reference ref{start, g.intervals};
            int failures = 0;
            for (double x : OffsetsFor(ref, rng)) {
                for (int mode : {1, 2})
                    if (!Same(cal.OffsetToDate(x, mode), ref.OffsetToDate(x, mode)) && ++failures <= 5)
                        ADD_FAILURE() << g.shape << " moved by " << shift << ": " << x << " in mode " << mode;
                if (!Same(cal.SubtractRestDays(x), ref.SubtractRestDays(x)) && ++failures <= 5)
                    ADD_FAILURE() << g.shape << " moved by " << shift << ": subtract " << x;
            }
            EXPECT_EQ(failures, 0) << g.shape << " moved by " << shift;
        }
        // Moving the calendar changed nothing of the copy made before.
        EXPECT_TRUE(Same(unmoved.ShiftOverRestDaysInclusive(20.5), firstAnswer)) << g.shape;
        EXPECT_TRUE(
            Same(unmoved.ShiftOverRestDays(33.25), Reference{g.projectStart, g.intervals}.ShiftOver(33.25, false)))
            << g.shape;
    }
    // A calendar made empty has the first moment of the seconds clock as its start.
    const TPrjCalendar empty;
    EXPECT_TRUE(Same(empty.GetProjectStartDate(), SecondsToDateTime(0)));
    EXPECT_TRUE(Same(empty.OffsetToDate(2.5, 1), SecondsToDateTime(0) + 2.5));
}

TEST(RestDayMapping, WholeDaysFromTheStartAreExactDayCounts)
{
    // Rest days of whole days take the quick way only if their offsets are
    // exact: every difference that is a whole multiple of 675 s (1/128 day,
    // whole and half days among them) gives its exact quotient, over the whole
    // range of differences of two seconds values.
    for (int start : {INT32_MIN, INT32_MAX, DateTimeToSeconds(EncodeDate(2026, 3, 2))}) {
        const TPrjCalendar cal(start, TPertTime_out(), 0, 0, 0);
        int failures = 0;
        const std::int64_t first = start % 675 + std::int64_t{INT32_MIN} / 675 * 675;
        for (std::int64_t s = first < INT32_MIN ? first + 675 : first; s <= INT32_MAX; s += 675) {
            const std::int64_t units = (s - start) / 675;
            if (!Same(cal.GetDayOffset(static_cast<int>(s)), static_cast<double>(units) / 128.0) && ++failures <= 5)
                ADD_FAILURE() << "offset of " << s << " from " << start;
        }
        EXPECT_EQ(failures, 0) << start;
    }
}
