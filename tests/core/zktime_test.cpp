/*
 * Checks the conversions between TDateTime day numbers and 32-bit seconds, where second 0 is
 * 1970-01-01 08:00, and the calendar and formatting helpers built on them. At makes the inputs,
 * and most tests run a table of dates through one or two functions. The formatting tests compare
 * fixed texts first and then use the general formatter as a reference over many dates. Two tests
 * also touch state outside their own values: the program clock, which has to be cleared again, and
 * the write time of a temporary file.
 */
#include "core/record_io.h"
#include "core/zktime.h"
#include "platform/text.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

namespace {

// The date gives the whole days and the time the fraction of a day. Parts left out are zero, so
// At(2014, 5, 4) is midnight.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, ms);
}

// The date formatters return GBK while the expected literals are compared as UTF-8, so results go
// through this first.
std::string Utf8(const std::string& gbk) { return platform::GbkToUtf8(gbk); }

} // namespace

TEST(Seconds, ConversionsBothWays)
{
    // Day 25569 is 1970-01-01 00:00, eight hours before second 0, hence -28800. Fractions are cut
    // toward zero on both sides: 07:59:58.6 lies 1.4 seconds before second 0 and gives -1. The
    // last two rows are the limits of a 32-bit int.
    const struct {
        TDateTime day;
        int seconds;
    } cases[] = {
        {25569.0 + 1.0 / 3, 0},
        {25569.0, -28800},
        {At(1970, 1, 1, 8, 0, 0, 400), 0},   // truncation, not to the nearest
        {At(1970, 1, 1, 7, 59, 59, 600), 0}, // before the epoch truncation goes up
        {At(1970, 1, 1, 7, 59, 58, 600), -1},
        {At(1970, 1, 2, 8, 0, 1, 600), 86401},
        {At(2014, 5, 4, 13), 1399179600},         // a whole hour stays a whole hour
        {At(2014, 5, 4, 23, 59, 59), 1399219199}, // the last second of a day
        {At(2038, 1, 19, 11, 14, 7), 2147483647},
        {At(1901, 12, 14, 4, 45, 52), -2147483647 - 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTimeToSeconds(c.day), c.seconds) << c.day;
        EXPECT_EQ(TZkTime(c.day).GetSeconds(), c.seconds) << c.day;
    }
    // Every whole second of a few days comes back as itself, the latest ones included.
    for (int start : {1399132800, 2147483647 - 86400, -2147483647 - 1}) {
        // Most seconds have no exact value as a fraction of a day, so a plain truncation could
        // come out one second short. A step of 7 shares no factor with 60 and so reaches every
        // second of the minute. The largest i is 86394, so start + i stays within int for the
        // latest start.
        for (int i = 0; i < 86400; i += 7) {
            const int s = start + i;
            ASSERT_EQ(DateTimeToSeconds(SecondsToDateTime(s)), s) << s;
        }
    }
    EXPECT_DOUBLE_EQ(SecondsToDateTime(2147483647), At(2038, 1, 19, 11, 14, 7));

    // The limits are exact to the second: one second beyond either end no longer fits an int.
    EXPECT_TRUE(FitsSecondsValue(At(2038, 1, 19, 11, 14, 7)));
    EXPECT_FALSE(FitsSecondsValue(At(2038, 1, 19, 11, 14, 8)));
    EXPECT_TRUE(FitsSecondsValue(At(1901, 12, 14, 4, 45, 52)));
    EXPECT_FALSE(FitsSecondsValue(At(1901, 12, 14, 4, 45, 51)));
}

TEST(Seconds, DayBoundsTruncationAndMonths)
{
    const int dayStart = DateTimeToSeconds(At(2014, 5, 4));
    // The time of day must not matter, not even in the last millisecond of the day. The end of the
    // day is its last whole second, 86399 after the start, not the next midnight.
    for (TDateTime d : {At(2014, 5, 4), At(2014, 5, 4, 13, 30), At(2014, 5, 4, 23, 59, 59, 999)}) {
        EXPECT_EQ(DateToSeconds(d), dayStart);
        EXPECT_EQ(DateToDayEndSeconds(d), dayStart + 86399);
    }

    const TDateTime t = At(2014, 5, 4, 8, 37, 12, 500);
    const struct {
        // Kinds 5, 4, 3 and 2 cut to the second, minute, hour and day; the values on either side
        // of that range leave the time as it is. The tolerance of 1e-9 day is under a tenth of a
        // millisecond.
        int kind;
        TDateTime expected;
    } kinds[] = {
        {5, At(2014, 5, 4, 8, 37, 12)},
        {4, At(2014, 5, 4, 8, 37)},
        {3, At(2014, 5, 4, 8)},
        {2, At(2014, 5, 4)},
        {6, t},
        {1, t},
    };
    for (const auto& k : kinds) EXPECT_NEAR(TZkTime::TruncateTime(t, k.kind), k.expected, 1e-9) << k.kind;
    // The shared constant has to cut to the hour, as kind 3 does above.
    EXPECT_NEAR(TZkTime(At(2014, 5, 4, 8, 37, 12)).Truncate(TimePrecisionKind), At(2014, 5, 4, 8), 1e-9);

    int first = 0, last = 0;
    // December is the month whose end needs the next year: the last second is the one before
    // 2014-01-01 00:00.
    TZkTime(At(2013, 12, 15, 10)).GetMonthBounds(first, last);
    EXPECT_EQ(first, DateTimeToSeconds(At(2013, 12, 1)));
    EXPECT_EQ(last, DateTimeToSeconds(At(2013, 12, 31, 23, 59, 59)));
    const struct {
        int year, month, days;
    } months[] = {{2012, 2, 29}, {2013, 2, 28}, {2000, 2, 29}, {2013, 12, 31}, {2013, 4, 30}};
    for (const auto& m : months)
        EXPECT_EQ(TZkTime(At(m.year, m.month, 10)).DaysInMonth(), m.days) << m.year << "-" << m.month;

    // The day is dropped before the months are counted, so 31 January plus one gives 1 February
    // and does not spill into March. Months carry over years both ways: November 2014 plus 14 is
    // January 2016.
    EXPECT_EQ(TZkTime::FirstDayOfMonthAfter(At(2014, 1, 31, 15), 1), At(2014, 2, 1));
    EXPECT_EQ(TZkTime::FirstDayOfMonthAfter(At(2014, 1, 31), -1), At(2013, 12, 1));
    EXPECT_EQ(TZkTime::FirstDayOfMonthAfter(At(2014, 11, 5), 14), At(2016, 1, 1));

    std::uint16_t y, mo, d, h, mi, s, ms;
    // 13/24 has no exact binary value, so decoding has to round, or a whole hour could come back
    // as 12:59:59.
    TZkTime(At(2014, 5, 4, 13)).DecodeDateTime(y, mo, d, h, mi, s, ms);
    EXPECT_EQ((std::vector<int>{y, mo, d, h, mi, s, ms}), (std::vector<int>{2014, 5, 4, 13, 0, 0, 0}));
}

TEST(Seconds, TodayComesFromTheProgramClock)
{
    // A default TZkTime reads the program clock, so the fixed value comes back unchanged. Clearing
    // it afterwards keeps later tests from running at this moment.
    platform::SetFixedClock(1399179600);
    EXPECT_EQ(TZkTime().GetSeconds(), 1399179600);
    platform::ClearFixedClock();
}

TEST(DateFormats, EightKindsAndParts)
{
    const TDateTime d = At(2014, 5, 4, 13, 7);
    const char* expected[] = {"2014-05-04",   "14-05-04",    "05月04日",         "05-04",
                              "05月04日13时", "05-04日13时", "2014-05-04日13时", "14-05-04日13时"};
    for (int kind = 0; kind < 8; ++kind) {
        // Both entry points must agree; the date has no part below the minute, so passing through
        // seconds loses nothing.
        EXPECT_EQ(Utf8(FormatDateByKind(d, kind)), expected[kind]) << kind;
        EXPECT_EQ(Utf8(FormatSecondsAsDate(DateTimeToSeconds(d), kind)), expected[kind]) << kind;
    }
    EXPECT_EQ(GetDateFormatPattern(8), u"");
    EXPECT_EQ(GetDateFormatPattern(-1), u"");
    // A kind without a pattern falls back to date and time, and the time is left out at midnight,
    // as the next line shows.
    EXPECT_EQ(FormatDateTimeAsDate(d, 8), "2014-05-04 13:07:00"); // the formatter's default form
    EXPECT_EQ(FormatDateTimeAsDate(At(2014, 5, 4), 9), "2014-05-04");

    const struct {
        // Separators appear between neighbouring parts: year and day without the month run
        // together as 201404. With no part chosen the full default form is returned.
        bool y, m, dd;
        const char* text;
    } parts[] = {
        {true, true, true, "2014-05-04"}, {true, true, false, "2014-05"}, {false, true, true, "05-04"},
        {true, false, true, "201404"},    {false, false, true, "04"},     {false, false, false, "2014-05-04 13:07:00"},
    };
    for (const auto& p : parts) EXPECT_EQ(FormatDateParts(d, p.y, p.m, p.dd), p.text);
}

// The kinds are formatted from patterns read once; the general formatter on
// the kind's pattern, converted to GBK, is the oracle, over dates across
// centuries, leap days, every hour and the kinds without a pattern.
TEST(DateFormats, EveryKindAgreesWithTheGeneralFormatter)
{
    std::vector<TDateTime> days;
    for (const TDateTime d :
         {At(1999, 12, 31, 23, 59, 59), At(2000, 1, 1), At(2000, 2, 29, 12), At(2009, 9, 9, 9, 9), At(2100, 3, 1, 1),
          At(1, 1, 1), At(9999, 12, 31, 23), At(2014, 5, 4, 13, 7, 30, 999), At(2014, 5, 4, 23, 59, 59, 999)})
        days.push_back(d);
    // Each step adds 37 days and 7 hours. As 7 and 24 share no factor, the hour takes all 24
    // values while the dates spread over forty years.
    for (TDateTime d = At(1995, 1, 1, 5); d < At(2035, 1, 1); d += 37.0 + 7.0 / 24.0) days.push_back(d);
    for (int kind = -1; kind <= 9; ++kind) {
        for (const TDateTime d : days) {
            const std::string expected = ConvertToStdString(FormatDateTime(GetDateFormatPattern(kind), d));
            ASSERT_EQ(FormatDateByKind(d, kind), expected) << kind << " " << d;
            ASSERT_EQ(FormatDateTimeAsDate(d, kind), expected) << kind << " " << d;
        }
        // The step is 86579 seconds, a day and 179 seconds, so the time of day drifts by about
        // three minutes each time and passes through every hour. Starting below zero covers dates
        // before 1970 as well.
        for (int seconds = -400000; seconds < 900000000; seconds += 3607 * 24 + 11) {
            const std::string expected =
                ConvertToStdString(FormatDateTime(GetDateFormatPattern(kind), TimeValueToDateTime(seconds)));
            ASSERT_EQ(FormatSecondsAsDate(seconds, kind), expected) << kind << " " << seconds;
        }
    }
}

TEST(DateFormats, WeekdaysOfAMonth)
{
    const char16_t* names[] = {u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(GetWeekdayName(At(2014, 5, 4 + i)), names[i]); // 2014-05-04 was a Sunday

    // Weekday 5 selects Thursdays here, 2014-05-01 being one, so the argument does not count from
    // Sunday as 0 the way the names above do. A month can hold five or four of them, and an
    // impossible month gives an empty list.
    EXPECT_EQ(
        GetWeekdayDatesOfMonth(2014, 5, 5),
        (std::vector<TDateTime>{At(2014, 5, 1), At(2014, 5, 8), At(2014, 5, 15), At(2014, 5, 22), At(2014, 5, 29)}));
    EXPECT_EQ(GetWeekdayDatesOfMonth(2015, 2, 1).size(), 4u);
    EXPECT_TRUE(GetWeekdayDatesOfMonth(2014, 13, 1).empty());
}

TEST(FileDates, LastWriteDateOnTheFixedClock)
{
    testsupport::TempDir dir;
    const std::string path = dir.File("f.bin");
    testsupport::WriteAll(path, "x");
    // 2014-05-04 17:00 UTC is 2014-05-05 01:00 at UTC+8; the date number keeps
    // the UTC date, as a file time taken without conversion always did.
    const struct utimbuf times = {1399222800, 1399222800};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
    EXPECT_EQ(GetFileDateNumber(platform::Utf8ToUtf16(path)), 20140504);
    int c = 0, a = 0, w = 0;
    EXPECT_TRUE(GetFileTimes(platform::Utf8ToUtf16(path), c, a, w));
    // The file time is UTC, yet its clock reading of 17:00 is taken as local time, which makes the
    // value eight hours smaller. The date number above follows the same reading.
    EXPECT_EQ(w, 1399222800 - 28800);
    EXPECT_EQ(GetFileDateNumber(platform::Utf8ToUtf16(dir.File("missing"))), -1);

    std::uint16_t y, m, d, h, mi, s;
    // Second 0 splits to 08:00, the inverse of the offset used by DateTimeToSeconds.
    SplitLocalTime(0, y, m, d, h, mi, s);
    EXPECT_EQ((std::vector<int>{y, m, d, h, mi, s}), (std::vector<int>{1970, 1, 1, 8, 0, 0}));
}
