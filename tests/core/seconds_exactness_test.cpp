// The conversions from day values to seconds take a quick way in double and
// integer arithmetic; these tests hold them to the extended-precision formula
// they replace, kept here as the reference, on every kind of day value.
#include "core/zktime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// ---- the reference: the extended-precision formula as it was written first ----

long double ReferenceWholeSeconds(double day)
{
    const long double s = (static_cast<long double>(day) - 25569.0L) * 86400.0L - 28800.0L;
    const long double whole = std::rint(s);
    return std::fabs(s - whole) < 1e-6L ? whole : std::trunc(s);
}

int ReferenceDateTimeToSeconds(double day)
{
    const long double s = ReferenceWholeSeconds(day);
    if (!std::isfinite(s) || std::fabs(s) >= 9.0e18L) return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(s)));
}

bool ReferenceFitsSecondsValue(double day)
{
    const long double s = ReferenceWholeSeconds(day);
    return s >= -2147483648.0L && s <= 2147483647.0L;
}

// The day value of a seconds value plus a fraction of a second, in extended
// precision and then rounded once, whatever the range of the int32 values.
double DayOf(std::int64_t seconds, long double fraction = 0.0L)
{
    return static_cast<double>((static_cast<long double>(seconds) + 28800.0L + fraction) / 86400.0L + 25569.0L);
}

// Counts the values compared and reports the first few differences only, so
// that a fault does not drown the log.
class Comparison {
public:
    void Check(double day)
    {
        ++checked_;
        const int fast = DateTimeToSeconds(day);
        const int reference = ReferenceDateTimeToSeconds(day);
        const bool fits = FitsSecondsValue(day);
        const bool referenceFits = ReferenceFitsSecondsValue(day);
        if (fast == reference && fits == referenceFits) return;
        if (++failures_ <= 10) {
            ADD_FAILURE() << "day " << std::hexfloat << day << std::defaultfloat << " (" << day << "): seconds " << fast
                          << " vs " << reference << ", fits " << fits << " vs " << referenceFits;
        }
    }
    // The value and the given number of neighbouring doubles on each side.
    void CheckAround(double day, int ulps)
    {
        Check(day);
        double below = day, above = day;
        for (int i = 0; i < ulps; ++i) {
            below = std::nextafter(below, -std::numeric_limits<double>::infinity());
            above = std::nextafter(above, std::numeric_limits<double>::infinity());
            Check(below);
            Check(above);
        }
    }
    std::int64_t Checked() const { return checked_; }
    std::int64_t Failures() const { return failures_; }

private:
    std::int64_t checked_ = 0;
    std::int64_t failures_ = 0;
};

} // namespace

TEST(SecondsExactness, EverySecondOfYearsAroundNow)
{
    // 2024-01-01 to 2028-01-01 on the plan's clock, each second both as the
    // program makes its day value and as the exact quotient rounded once.
    const int first = DateTimeToSeconds(EncodeDate(2024, 1, 1));
    const int last = DateTimeToSeconds(EncodeDate(2028, 1, 1));
    ASSERT_EQ(ReferenceDateTimeToSeconds(EncodeDate(2024, 1, 1)), first);
    Comparison c;
    int notItself = 0;
    for (int s = first; s < last; ++s) {
        const double day = SecondsToDateTime(s);
        c.Check(day);
        notItself += DateTimeToSeconds(day) != s;
        if (s % 61 == 0) c.Check(DayOf(s));
    }
    EXPECT_EQ(c.Failures(), 0) << "of " << c.Checked();
    EXPECT_EQ(notItself, 0);
}

TEST(SecondsExactness, NeighboursOfWholeSeconds)
{
    Comparison c;
    // A few ulps on each side of every second of two days now and at the ends
    // of the seconds range, and of sampled seconds over all of it.
    for (std::int64_t start : {std::int64_t{1767225600}, std::int64_t{2147483647} - 2 * 86400,
                               std::int64_t{-2147483647} - 1, std::int64_t{-28800}}) {
        for (std::int64_t s = start; s < start + 2 * 86400; ++s)
            c.CheckAround(SecondsToDateTime(static_cast<int>(s)), 4);
    }
    for (std::int64_t s = INT32_MIN; s <= INT32_MAX; s += 997) c.CheckAround(SecondsToDateTime(static_cast<int>(s)), 4);
    // Days far outside the seconds range, up to and past where the quick way
    // stops (2^20 days each side of 1899-12-30), and the small day values
    // whose doubles are fine enough to land near any edge.
    for (std::int64_t s = -92000000000; s <= 92000000000; s += 9999991) c.CheckAround(DayOf(s), 4);
    for (std::int64_t s = -2209190400 - 3 * 86400; s < -2209190400 + 3 * 86400; ++s) c.CheckAround(DayOf(s), 2);
    EXPECT_EQ(c.Failures(), 0) << "of " << c.Checked();
}

TEST(SecondsExactness, ValuesAtTheMicrosecondEdges)
{
    // A day value turns into a whole second when it lies within 1e-6 s of it:
    // values at that distance, on both sides of a second and in both
    // directions of time, and on the days where doubles are finest.
    const long double edges[] = {1e-6L,          -1e-6L, 1e-6L + 1e-7L, 1e-6L - 1e-7L,  -1e-6L + 1e-7L,
                                 -1e-6L - 1e-7L, 0.5L,   1e-6L + 2e-8L, -1e-6L - 2e-8L, 1e-6L - 2e-8L,
                                 -1e-6L + 2e-8L, 1e-9L,  -1e-9L};
    std::vector<std::int64_t> seconds;
    for (std::int64_t s = INT32_MIN; s <= INT32_MAX; s += 104729) seconds.push_back(s);
    for (std::int64_t s = -2209190400 - 86400; s <= -2209190400 + 86400; s += 7) seconds.push_back(s); // day 0
    for (std::int64_t s = -90595000000; s <= 90595000000; s += 999999937) seconds.push_back(s);        // 2^20 days
    for (std::int64_t s = 1767225600; s < 1767225600 + 86400; ++s) seconds.push_back(s);               // 2026-01-01
    Comparison c;
    for (std::int64_t s : seconds)
        for (long double e : edges) c.CheckAround(DayOf(s, e), 3);
    EXPECT_EQ(c.Failures(), 0) << "of " << c.Checked();
}

TEST(SecondsExactness, RandomDoubles)
{
    std::mt19937_64 rng(20261216);
    Comparison c;
    for (int i = 0; i < 1000000; ++i) {
        // Any bit pattern: every exponent, NaNs, infinities and subnormals included.
        std::uint64_t bits = rng();
        double any = 0;
        std::memcpy(&any, &bits, sizeof any);
        c.Check(any);
    }
    std::uniform_real_distribution<double> wide(-2100000.0, 2100000.0);
    std::uniform_real_distribution<double> plans(30000.0, 60000.0);
    std::uniform_real_distribution<double> nearZero(-2.0, 2.0);
    for (int i = 0; i < 1000000; ++i) {
        c.Check(wide(rng));
        c.Check(plans(rng));
        c.Check(nearZero(rng));
    }
    EXPECT_EQ(c.Failures(), 0) << "of " << c.Checked();
}

TEST(SecondsExactness, SpecialValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {
        std::numeric_limits<double>::quiet_NaN(),
        -std::numeric_limits<double>::quiet_NaN(),
        inf,
        -inf,
        0.0,
        -0.0,
        std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::max(),
        -std::numeric_limits<double>::max(),
        1048576.0,
        -1048576.0,
        1e11,
        -1e11,
        1.1e14,
        -1.1e14,
        1e300,
        -1e300,
        25569.0,
        25569.0 + 1.0 / 3,
        0.5,
        -0.5,
        1.0,
        -1.0,
        // where the seconds range ends
        DayOf(2147483647),
        DayOf(2147483648),
        DayOf(-2147483648LL),
        DayOf(-2147483649LL),
        // where the extended formula gives up and answers 0
        9.0e18 / 86400 + 25569,
        -9.0e18 / 86400 + 25569,
    };
    Comparison c;
    for (double d : values) c.CheckAround(d, 5);
    EXPECT_EQ(c.Failures(), 0) << "of " << c.Checked();
    EXPECT_EQ(DateTimeToSeconds(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_FALSE(FitsSecondsValue(inf));
    EXPECT_FALSE(FitsSecondsValue(std::numeric_limits<double>::quiet_NaN()));
}
