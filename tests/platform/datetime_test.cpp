#include "platform/datetime.h"

#include <gtest/gtest.h>

TEST(DayValues, EncodeDecodeAndWeekday)
{
    const struct {
        int y, m, d;
        double value;
        int weekday;
    } cases[] = {
        {1899, 12, 30, 0.0, 7}, {1970, 1, 1, 25569.0, 5}, {2000, 2, 29, 36585.0, 3}, {2026, 12, 16, 46372.0, 4},
        {1900, 3, 1, 61.0, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.value) << c.y << "-" << c.m << "-" << c.d;
        int y, m, d;
        DecodeDate(c.value + 0.75, y, m, d);
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
        EXPECT_EQ(DayOfWeek(c.value + 0.5), c.weekday);
    }
    TDateTime t = 0;
    EXPECT_FALSE(TryEncodeDate(2023, 2, 29, t));
    EXPECT_FALSE(TryEncodeDate(2023, 13, 1, t));
    int h, mi, s, ms;
    DecodeTime(EncodeTime(13, 0, 0, 0), h, mi, s, ms);
    EXPECT_EQ(h * 10000 + mi * 100 + s, 130000);
}

TEST(DayValues, FixedClock)
{
    platform::SetFixedClock(1700000000);
    EXPECT_EQ(platform::CurrentUnixTime(), 1700000000);
    platform::ClearFixedClock();
    EXPECT_GT(platform::CurrentUnixTime(), 1700000000);
}
