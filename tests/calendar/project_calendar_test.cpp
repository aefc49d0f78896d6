/*
 * Checks how a calendar turns day offsets from the project start into seconds values and back,
 * with rest intervals skipped or counted. Most tests walk a table of named cases, and the row's
 * name is printed on failure. The shared example rests on days 5 and 6, so working offset 5.5
 * becomes calendar offset 7.5 going forward, and 7.5 loses two days coming back. The last test
 * asks which spans still end within a 32-bit seconds value.
 */
#include "calendar/project_calendar.h"
#include "core/zktime.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr int kDay = 86400;
// Seconds values are int, so At has room for only about 5000 days after this date.
const int kStart = DateTimeToSeconds(EncodeDate(2024, 3, 1));

// Seconds value of day d (from the project start) at the given hour.
int At(int d, double hours = 0) { return kStart + d * kDay + static_cast<int>(hours * 3600); }

TPertTime_out Rest(std::vector<Ttimeintval> intervals)
{
    TPertTime_out r;
    // The intervals stay in the order given, neither sorted nor merged, which the out-of-order
    // case below depends on.
    r.Intervals = std::move(intervals);
    return r;
}

// Rest days 5 and 6 of the project.
TPrjCalendar Weekend() { return TPrjCalendar(kStart, Rest({{At(5), At(7)}}), kStart, kStart, 0); }

} // namespace

// Each interval is compared with the offset as already moved by the intervals before it. With rest
// on days 2 and 5, offset 4.5 passes 2 and becomes 5.5, which then passes 5 and becomes 6.5.
// Stored the other way round, 4.5 is held against 5 first and not moved, so only day 2 counts and
// the result is 5.5.
TEST(ProjectCalendar, OffsetToDateInEachMode)
{
    const TPrjCalendar plain(kStart, TPertTime_out(), 0, 0, 0);
    const struct {
        const char* name;
        const TPrjCalendar cal;
        double offset;
        // 0 counts calendar days, 1 places a start and 2 a finish. Modes 1 and 2 differ only for
        // an offset equal to a rest start: work starting there waits until the rest is over, work
        // finishing there is already done.
        int mode;
        int seconds;
    } cases[] = {
        {"no rest days", plain, 5.5, 1, At(5, 12)},
        {"before the rest days, calendar", Weekend(), 4.5, 0, At(4, 12)},
        {"before the rest days, start", Weekend(), 4.5, 1, At(4, 12)},
        {"before the rest days, finish", Weekend(), 4.5, 2, At(4, 12)},
        {"on the rest start, calendar", Weekend(), 5.0, 0, At(5)},
        {"on the rest start, start moves past", Weekend(), 5.0, 1, At(7)},
        {"on the rest start, finish stays", Weekend(), 5.0, 2, At(5)},
        {"after the rest start, calendar", Weekend(), 5.5, 0, At(5, 12)},
        {"after the rest start, start", Weekend(), 5.5, 1, At(7, 12)},
        {"after the rest start, finish", Weekend(), 5.5, 2, At(7, 12)},
        {"13:00 stays 13:00", plain, 13.0 / 24, 0, At(0, 13)},
        {"unknown mode gives the project start", Weekend(), 9.0, 7, At(0)},
        {"a rest interval at the project start is not skipped", TPrjCalendar(kStart, Rest({{At(0), At(1)}}), 0, 0, 0),
         0.5, 1, At(0, 12)},
        {"nor one reaching past the start from before it", TPrjCalendar(kStart, Rest({{At(-1), At(2)}}), 0, 0, 0), 0.5,
         1, At(0, 12)},
        {"intervals out of order: the later-stored one is missed",
         TPrjCalendar(kStart, Rest({{At(5), At(6)}, {At(2), At(3)}}), 0, 0, 0), 4.5, 1, At(5, 12)},
        {"ascending intervals both count", TPrjCalendar(kStart, Rest({{At(2), At(3)}, {At(5), At(6)}}), 0, 0, 0), 4.5,
         1, At(6, 12)},
        {"ascending intervals, a later offset", TPrjCalendar(kStart, Rest({{At(2), At(3)}, {At(5), At(6)}}), 0, 0, 0),
         5.5, 1, At(7, 12)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.cal.OffsetToSeconds(c.offset, c.mode), c.seconds) << c.name;
        EXPECT_EQ(DateTimeToSeconds(c.cal.OffsetToDate(c.offset, c.mode)), c.seconds) << c.name;
    }
}

TEST(ProjectCalendar, DateToOffset)
{
    // Going back, the date itself is compared with each rest start, and a later date loses the
    // interval's full length. Day 6 at 8:00 lies inside the rest, yet gives 6.333 - 2 = 4.333.
    const struct {
        const char* name;
        int seconds;
        bool calendarDays;
        double offset;
    } cases[] = {
        {"after the rest days", At(7, 12), false, 5.5},
        {"after the rest days, calendar days", At(7, 12), true, 7.5},
        {"inside the rest days loses the whole interval", At(6, 8), false, 6 + 1.0 / 3 - 2},
        {"on the rest start", At(5), false, 5.0},
        {"before the project start", At(-2), false, -2.0},
    };
    const TPrjCalendar cal = Weekend();
    for (const auto& c : cases)
        EXPECT_NEAR(cal.DateToOffset(SecondsToDateTime(c.seconds), c.calendarDays), c.offset, 1e-9) << c.name;

    // Every offset the start and finish modes produce maps back to itself.
    for (double x : {0.0, 1.25, 4.999, 5.0, 5.5, 6.0, 9.75}) {
        // Offset 5.0 goes to 7 here and stays 5 in the next line; both must come back as 5.
        EXPECT_NEAR(cal.SubtractRestDays(cal.ShiftOverRestDaysInclusive(x)), x, 1e-9) << x;
        EXPECT_NEAR(cal.SubtractRestDays(cal.ShiftOverRestDays(x)), x, 1e-9) << x;
    }
}

TEST(ProjectCalendar, FinishDatesAndWorkingDurations)
{
    // A finish is the last second of the work, and that second comes off before rest days are
    // skipped. Five days from 0 end just below 5 and so stay before the rest; taken off
    // afterwards, the finish would land on day 7.
    const TPrjCalendar cal = Weekend();
    const struct {
        const char* name;
        double start;
        double duration;
        bool skip;
        int seconds;
    } finishes[] = {
        {"five days, calendar", 0, 5, false, At(5) - 1}, {"five days before the rest days", 0, 5, true, At(5) - 1},
        {"over the rest days", 3, 3, true, At(8) - 1},   {"over the rest days, calendar", 3, 3, false, At(6) - 1},
        {"half a day", 1, 0.5, false, At(1, 12) - 1},
    };
    for (const auto& c : finishes)
        EXPECT_EQ(DateTimeToSeconds(cal.GetFinishDate(c.start, c.duration, c.skip)), c.seconds) << c.name;

    // The fraction of a day is scaled by 86399/86400, while whole days stay whole.
    const struct {
        const char* name;
        int from;
        int to;
        double days;
    } durations[] = {
        {"two and a half days", At(0), At(2, 12), 2 + 0.5 * 86399 / 86400},
        {"over the rest days", At(4), At(8), 2},
        {"backwards", At(2), At(0), -2},
        {"same moment", At(3, 7), At(3, 7), 0},
    };
    for (const auto& c : durations)
        EXPECT_NEAR(cal.GetWorkingDuration(SecondsToDateTime(c.from), SecondsToDateTime(c.to)), c.days, 1e-12)
            << c.name;
}

TEST(ProjectCalendar, FieldsAndCopies)
{
    TPertTime_out rest = Rest({{At(5), At(7)}});
    rest.RestDayBoxes = {_box2d{}};
    const TPrjCalendar cal(kStart, rest, At(1), At(1), 3);
    // A window whose end is not after its start counts as empty.
    EXPECT_TRUE(cal.IsClipWindowEmpty());
    EXPECT_FALSE(TPrjCalendar(kStart, rest, At(1), At(2), 3).IsClipWindowEmpty());
    EXPECT_TRUE(TPrjCalendar(kStart, rest, At(2), At(1), 3).IsClipWindowEmpty());

    const TPrjCalendar copy = cal;
    EXPECT_EQ(copy.GetProjectStart(), kStart);
    EXPECT_EQ(copy.GetDateFormatKind(), 3);
    EXPECT_TRUE(copy.GetRestDays().IsEqual(rest));
    EXPECT_EQ(copy.GetRestDays().RestDayBoxes.size(), 1u);
    EXPECT_EQ(DateTimeToSeconds(copy.GetProjectStartDate()), kStart);

    TPrjCalendar later;
    later.SetProjectStart(SecondsToDateTime(At(3, 13)));
    EXPECT_EQ(later.GetProjectStart(), At(3, 13));
    // Offsets count from the exact start second, here 13:00, not from midnight.
    EXPECT_DOUBLE_EQ(later.GetDayOffset(At(4, 13)), 1.0);
}

TEST(ProjectCalendar, SpansThatSecondsValuesHold)
{
    // From 2038-01-01, the last day whose end a seconds value holds is
    // 2038-01-18: 18 working days, or 16 with two rest days among them.
    const int start = DateTimeToSeconds(EncodeDate(2038, 1, 1));
    const TPrjCalendar plain(start, TPertTime_out(), 0, 0, 0);
    const TPrjCalendar weekend(start, Rest({{start + 5 * kDay, start + 7 * kDay}}), 0, 0, 0);
    const struct {
        const char* name;
        const TPrjCalendar& cal;
        double start, duration;
        bool fits;
    } cases[] = {
        {"ends on the last whole day", plain, 0, 18, true},
        {"ends a day later", plain, 0, 19, false},
        {"ends in the morning after it, still held", plain, 0, 18.25, true},
        {"ends at noon after it", plain, 0, 18.5, false},
        {"over rest days, on the last whole day", weekend, 0, 16, true},
        {"over rest days, a day later", weekend, 0, 17, false},
        {"starts after the last day", plain, 19, 0, false},
        {"starts before the first day", plain, -60000, 10, false},
        {"no number", plain, 0, std::numeric_limits<double>::quiet_NaN(), false},
    };
    // The limit falls on 2038-01-19, between 06:00 (18.25 days) and noon (18.5). Rest days use up
    // room too: 16 working days plus 2 of rest reach day 18, 17 reach day 19.
    for (const auto& c : cases) EXPECT_EQ(c.cal.SpanFitsSecondsValues(c.start, c.duration), c.fits) << c.name;
}
