#include "platform/saturate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Values that reach the canvas from a damaged file must land inside the int
// range, and sound values must come out as a cast would give them.
TEST(Saturate, ToIntRoundsOrTruncatesInsideTheRangeAndClampsOutside)
{
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    struct Case {
        double v;
        int rounded, truncated;
    } cases[] = {
        {0.0, 0, 0},
        {2.5, 3, 2},
        {-2.5, -3, -2},
        {2.4999, 2, 2},
        {-0.7, -1, 0},
        {1e12, kMax, kMax},
        {-1e12, kMin, kMin},
        {inf, kMax, kMax},
        {-inf, kMin, kMin},
        {nan, 0, 0},
        {2147483646.9, kMax, 2147483646},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaturateToInt(c.v), c.rounded) << c.v;
        EXPECT_EQ(TruncateToInt(c.v), c.truncated) << c.v;
    }
    EXPECT_EQ(SaturateToInt(std::int64_t{1} << 40), kMax);
    EXPECT_EQ(SaturatedAbs(kMin), kMax);
}
