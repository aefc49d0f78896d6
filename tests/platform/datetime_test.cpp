/*
 * Checks day values, whose whole part counts days from 30 December 1899 and whose fraction is the
 * time of day, together with the settable clock and the format patterns.
 */
#include "platform/datetime.h"

#include <gtest/gtest.h>

TEST(DayValues, EncodeDecodeAndWeekday)
{
    const struct {
        int y, m, d;
        double value;
        // Counted from Sunday as 1, so Saturday, 30 December 1899, is 7.
        int weekday;
    } cases[] = {
        {1899, 12, 30, 0.0, 7},     {1970, 1, 1, 25569.0, 5}, {2000, 2, 29, 36585.0, 3},
        {2026, 12, 16, 46372.0, 4}, {1900, 3, 1, 61.0, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.value) << c.y << "-" << c.m << "-" << c.d;
        int y, m, d;
        // The added 0.75 is 18:00, which must not carry the date into the next day.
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
    // The fixed time outlives the test unless it is cleared.
    platform::ClearFixedClock();
    EXPECT_GT(platform::CurrentUnixTime(), 1700000000);
}

TEST(DayValues, FormatPatterns)
{
    // One value serves the whole table: mm is the month 03 in a date but the minute 05 after hh,
    // and quoted letters are copied as they stand.
    const TDateTime d = EncodeDate(2009, 3, 7) + EncodeTime(9, 5, 4, 30);
    const struct {
        const char16_t* pattern;
        const char16_t* text;
    } cases[] = {
        {u"yyyy-mm-dd", u"2009-03-07"}, {u"yy/m/d", u"09/3/7"},        {u"hh:mm:ss", u"09:05:04"},
        {u"HH'h' nn", u"09h 05"},       {u"\"mm\"mm", u"mm03"},        {u"s.zzz", u"4.030"},
        {u"'unclosed", u"unclosed"},    {u"", u"2009-03-07 09:05:04"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.pattern, d), c.text);
}
