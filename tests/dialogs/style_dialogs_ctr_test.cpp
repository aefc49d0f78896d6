// The rules of the rest-day, ruler-scale, time-parameter, progress-line and
// bar-style dialogs, through their controllers and without a screen.
#include "calendar/chart_frame.h"
#include "core/messages.h"
#include "core/zktime.h"
#include "dialogs/calendar/rest_day_ctr.h"
#include "dialogs/calendar/ruler_scale_ctr.h"
#include "dialogs/settings/gantt_style_ctr.h"
#include "dialogs/settings/progress_line_ctr.h"
#include "dialogs/settings/time_data_ctr.h"
#include "file/plan_file.h"
#include "model/edge.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "tests/plan/plan_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Utf16ToUtf8;

namespace {

// Kept in UTF-8 because the texts recorded by the message boxes are compared as std::string.
const std::string kBadTime = Utf16ToUtf8(msg::BadTimeInput);

TDateTime Day(int year, int month, int day) { return EncodeDate(year, month, day); }

// A plan of three works over 40 days from kPlanStart, scheduled.
struct ScheduledPlan {
    // Must stand before b, which is built from it: members are initialised in declaration order.
    Tpertgra plan;
    PlanBuilder b{plan};
    ScheduledPlan()
    {
        b.Calendar();
        b.Nodes(4);
        // The works form one chain without branches, so the plan lasts 10 + 20 + 10 = 40 days and
        // start + 39 is its last day. Later tests count on that.
        b.Work(0, 1, 10);
        b.Work(1, 2, 20);
        b.Work(2, 3, 10);
        b.Schedule();
    }
    // A TDateTime counts in days, so tests write s + 5 for five days after the project start.
    TDateTime StartDay() const { return SecondsToDateTime(plan.GetProjectStart()); }
};

// ---- rest days ----

TEST(RestDayRule, GivesTheWeekdayOfEveryMonthOrOneMonth)
{
    // Month 0 stands for the whole year. Week item 0 is Sunday, and items from 1 up run backwards
    // from Saturday: for the items used here other than 0, the DayOfWeek number is 8 - item, so
    // item 6 gives 2, a Monday, and item 3 gives 5, a Thursday. Blanks around the year are
    // accepted.
    const struct {
        const char16_t* year;
        int month, weekItem;
        std::size_t count;
        int weekday;
        TDateTime first;
    } cases[] = {
        {u"2014", 0, 0, 52, 1, Day(2014, 1, 5)},    // every Sunday of 2014
        {u"2014", 0, 1, 52, 7, Day(2014, 1, 4)},    // every Saturday
        {u"2014", 2, 6, 4, 2, Day(2014, 2, 3)},     // the Mondays of February
        {u" 2037 ", 12, 3, 5, 5, Day(2037, 12, 3)}, // the Thursdays of December 2037
        {u"1902", 1, 5, 4, 3, Day(1902, 1, 7)},     // the Tuesdays of January 1902
    };
    for (const auto& c : cases) {
        std::vector<TDateTime> dates;
        ASSERT_TRUE(TRestDayCtr::GetRuleDates(c.year, c.month, c.weekItem, dates));
        // An assertion that stops the test, since front() on an empty list is undefined. The
        // count, the first date and the steps of seven days together fix the whole list.
        ASSERT_EQ(dates.size(), c.count);
        EXPECT_EQ(dates.front(), c.first);
        for (std::size_t i = 0; i < dates.size(); ++i) {
            EXPECT_EQ(DayOfWeek(dates[i]), c.weekday);
            if (i) {
                EXPECT_EQ(dates[i] - dates[i - 1], 7.0);
            }
        }
    }
}

// The accepted years run from 1902 to 2037. Signed 32-bit seconds from 1970 end in December 1901
// and January 2038, so those two border years fit only in part and are refused. 70000 and 4464 are
// equal modulo 65536, and both must fail.
TEST(RestDayRule, RefusesYearsThatAreNoIntegerOrDoNotFitTheSecondsValue)
{
    for (const char16_t* year : {u"", u"abc", u"20x4", u"70000", u"4464", u"1901", u"2038", u"-2014", u"2014.0"}) {
        TScriptedMessageBoxes boxes;
        TRestDayCtr ctr;
        // One date is entered beforehand, so the size check below shows that a refused rule
        // neither adds a date nor empties the list.
        ctr.AddDays(Day(2014, 3, 1), Day(2014, 3, 1));
        EXPECT_FALSE(ctr.AddRule(year, 0, 0)) << Utf16ToUtf8(year);
        EXPECT_FALSE(ctr.RemoveRule(year, 0, 0));
        // Each refused call shows its own box, hence the same text twice.
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kBadTime, kBadTime}));
        EXPECT_EQ(ctr.GetDates().size(), 1u);
    }
}

TEST(RestDays, DatesChosenTwiceOrOutOfOrderAreTakenOnceAndMergedOnOk)
{
    TRestDayCtr ctr;
    const TDateTime d = Day(2014, 3, 10);
    // AddDays includes both end days and returns how many dates were new: d to d + 2 gives 3,
    // while d + 1 to d + 2 gives 0 because both are already there.
    EXPECT_EQ(ctr.AddDays(d + 5, d + 5), 1);
    EXPECT_EQ(ctr.AddDays(d, d + 2), 3);
    EXPECT_EQ(ctr.AddDays(d + 1, d + 2), 0);
    // The list keeps the order of entry, so d + 5 stays in front. Sorting happens only in the
    // intervals built below.
    EXPECT_EQ(ctr.GetDates(), (std::vector<TDateTime>{d + 5, d, d + 1, d + 2}));
    EXPECT_EQ(Utf16ToUtf8(TRestDayCtr::FormatDateEntry(d)), "2014-03-10   星期一");

    // Neighbouring days merge and the end is exclusive: d, d + 1 and d + 2 become d up to d + 3,
    // and d + 5 becomes d + 5 up to d + 6. The free days d + 3 and d + 4 keep the two apart.
    const std::vector<Ttimeintval> intervals = ctr.BuildIntervals();
    ASSERT_EQ(intervals.size(), 2u);
    EXPECT_EQ(intervals[0].start, DateToSeconds(d));
    EXPECT_EQ(intervals[0].end, DateToSeconds(d + 3));
    EXPECT_EQ(intervals[1].start, DateToSeconds(d + 5));
    EXPECT_EQ(intervals[1].end, DateToSeconds(d + 6));
}

TEST(RestDays, RuleRunsAddAndRemoveOnlyTheirDates)
{
    TRestDayCtr ctr;
    const TDateTime holiday = Day(2014, 5, 5); // a Monday after a Sunday
    ctr.AddDays(holiday, holiday);
    ASSERT_TRUE(ctr.AddRule(u"2014", 0, 0)); // Sundays
    ASSERT_TRUE(ctr.AddRule(u"2014", 0, 1)); // Saturdays
    ASSERT_TRUE(ctr.AddRule(u"2014", 0, 0)); // again: nothing new
    // The holiday is no weekend day, so nothing overlaps: 1 + 52 + 52 = 105 dates, and the
    // repeated Sunday rule adds none.
    EXPECT_EQ(ctr.GetDates().size(), 1u + 52u + 52u);
    // One interval per weekend; the weekend before the holiday runs into it.
    const std::vector<Ttimeintval> intervals = ctr.BuildIntervals();
    // In 2014 each of the 52 Saturdays has its Sunday after it, from January 4 and 5 to December
    // 27 and 28. The holiday joins the weekend before it and so adds no 53rd interval.
    EXPECT_EQ(intervals.size(), 52u);
    bool longWeekend = false;
    for (const Ttimeintval& i : intervals) {
        EXPECT_TRUE(i.end - i.start == 2 * 86400 || i.end - i.start == 86400 || i.end - i.start == 3 * 86400);
        // The long weekend is May 3, 4 and 5. Its exclusive end is midnight of May 6, which is
        // holiday + 1, and its length is 3 * 86400 seconds.
        longWeekend |= i.end == DateToSeconds(holiday + 1) && i.end - i.start == 3 * 86400;
    }
    EXPECT_TRUE(longWeekend);

    ASSERT_TRUE(ctr.RemoveRule(u"2014", 0, 1));
    EXPECT_EQ(ctr.GetDates().size(), 1u + 52u);
    // The holiday was entered first, so it is still in front after the Saturdays are taken out
    // from behind it.
    EXPECT_EQ(ctr.GetDates().front(), holiday);
}

TEST(RestDays, RemovingRowsAndAll)
{
    TScriptedMessageBoxes boxes;
    TRestDayCtr ctr;
    const TDateTime d = Day(2014, 3, 10);
    ctr.AddDays(d, d + 4);
    // An empty selection is answered with a message and false, and the list stays as it is.
    EXPECT_FALSE(ctr.RemoveRows({}));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Utf16ToUtf8(msg::ChooseRestDateFirst)});
    // Both row numbers count in the list as it stood before the call: rows 3 and 1 of d to d + 4
    // are d + 3 and d + 1.
    EXPECT_TRUE(ctr.RemoveRows({3, 1}));
    EXPECT_EQ(ctr.GetDates(), (std::vector<TDateTime>{d, d + 2, d + 4}));
    // Three dates are left, in rows 0 to 2, so row 3 is the first one past the end.
    EXPECT_FALSE(ctr.EraseDate(3));
    ctr.AddDays(d + 1, d + 1); // removed days can come back
    EXPECT_EQ(ctr.GetDates().size(), 4u);
    ctr.Clear();
    EXPECT_TRUE(ctr.GetDates().empty());
    EXPECT_TRUE(ctr.BuildIntervals().empty());
}

TEST(RestDays, OkStoresIntervalsAndShadingInTheFramesOfTheView)
{
    // View 0 must leave the shading of the network grid alone, while view 1 changes it too. The
    // Gantt grid takes the new brushes in both.
    for (int view : {1, 0}) {
        ScheduledPlan p;
        p.b.Calendar({{3, 4}});
        p.plan.SetViewKind(view);
        TRestDayCtr ctr;
        ctr.LoadFromPlan(p.plan);
        // The calendar's rest period comes back as two single dates, which the dialog can then
        // edit one by one.
        ASSERT_EQ(ctr.GetDates().size(), 2u);
        ctr.AddDays(p.StartDay() + 10, p.StartDay() + 10);
        // A copy taken before Apply, so that the view 0 case has the old colour to compare with.
        const TZkBrush networkBefore = p.plan.GetGrid()->ScreenShadeBrush;
        ctr.Apply(p.plan, 0x112233, 0x445566, bsCross);

        const std::vector<Ttimeintval> rest = p.plan.GetRestDays();
        // The two neighbouring dates are stored as one interval of 2 * 86400 seconds, and the day
        // at offset 10 as the second.
        ASSERT_EQ(rest.size(), 2u);
        EXPECT_EQ(rest[0].end - rest[0].start, 2 * 86400);
        EXPECT_TRUE(p.plan.IsModified());
        const Tpertgrid* gantt = p.plan.GetGanttGrid();
        EXPECT_EQ(gantt->ScreenShadeBrush.Color, 0x112233);
        EXPECT_EQ(gantt->PrintShadeBrush.Color, 0x445566);
        EXPECT_EQ(gantt->PrintShadeBrush.Style, bsCross);
        const Tpertgrid* network = p.plan.GetGrid();
        if (view == 0) {
            EXPECT_EQ(network->ScreenShadeBrush.Color, networkBefore.Color);
        } else {
            EXPECT_EQ(network->ScreenShadeBrush.Style, bsCross);
        }
    }
}

// ---- ruler scale ----

struct RulerScale : ::testing::Test {
    // The plan and the counter stand before the controller, because it is built from the plan and
    // its callback uses both. The callback counts the redraws and recalculates the plan, so tests
    // can tell whether a step reached the window.
    ScheduledPlan p;
    int refreshes = 0;
    TRulerScaleCtr ctr{p.plan, [this] {
                           ++refreshes;
                           p.plan.RenumberAndRecalculate();
                       }};
    TScriptedMessageBoxes boxes;
};

TEST_F(RulerScale, AddsWholeDaysAndRefusesAnEndBeforeTheStart)
{
    const TDateTime s = p.StartDay();
    // An end before the start is refused with a message, and the dialog's list stays empty.
    EXPECT_FALSE(ctr.AddRange(s + 5, s + 4));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Utf16ToUtf8(msg::EndAfterStart)});
    EXPECT_TRUE(ctr.GetScaleList().intervals.empty());

    ASSERT_TRUE(ctr.AddRange(s + 5, s + 5));
    ASSERT_TRUE(ctr.AddRange(s + 5, s + 5)); // the same range: still one
    ASSERT_EQ(ctr.GetScaleList().intervals.size(), 1u);
    const Tdurinterval_x r = ctr.GetScaleList().intervals[0];
    // The same day as start and end means one whole day. The tolerance of 1e-4 days is about 8.6
    // seconds, so an end that falls one second short of midnight still passes.
    EXPECT_NEAR(r.end - r.start, 1.0, 1e-4);
    // A range newly added gets the scale 10.
    EXPECT_EQ(r.scale, 10.0);
    ASSERT_EQ(ctr.GetRowTexts().size(), 1u);
    // Only the first ten characters, the date itself, are compared; what follows in the row text
    // is left open.
    EXPECT_EQ(Utf16ToUtf8(ctr.GetRowTexts()[0].first).substr(0, 10), Utf16ToUtf8(FormatDateTime(u"yyyy-mm-dd", s + 5)));
    // Nothing reaches the plan before OK.
    EXPECT_TRUE(p.plan.GetScaleIntervals().intervals.empty());
}

TEST_F(RulerScale, DeleteStretchAndCompressNeedARow)
{
    const std::string choose = Utf16ToUtf8(msg::ChooseRangeFirst);
    // Row -1 stands for no selection, and row 0 does not exist yet in the empty list. Both lead to
    // the same message, and no redraw follows.
    EXPECT_FALSE(ctr.DeleteRange(-1));
    EXPECT_FALSE(ctr.StretchRange(0, true));
    EXPECT_FALSE(ctr.StretchRange(0, false));
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{choose, choose, choose}));
    EXPECT_EQ(refreshes, 0);
    ctr.AddRange(p.StartDay() + 2, p.StartDay() + 3);
    ctr.AddRange(p.StartDay() + 10, p.StartDay() + 12);
    EXPECT_TRUE(ctr.DeleteRange(0));
    ASSERT_EQ(ctr.GetScaleList().intervals.size(), 1u);
    // Interval bounds are day offsets from the project start. The ranges began near 2 and 10, so a
    // start above 9 shows that row 0 was the one deleted.
    EXPECT_GT(ctr.GetScaleList().intervals[0].start, 9.0);
}

TEST_F(RulerScale, StretchAndCompressChangeThePlanAtOnceAndCancelPutsItBack)
{
    // The plan's scale before the dialog touches it, which Cancel has to bring back.
    const Tlistdurinterval_x opening = p.plan.GetScaleIntervals();
    ctr.AddRange(p.StartDay() + 10, p.StartDay() + 19);
    ASSERT_TRUE(ctr.StretchRange(0, true));
    const double L = p.plan.GetCalendarLength();
    ASSERT_EQ(p.plan.GetScaleIntervals().intervals.size(), 1u);
    // One stretch adds 50 / L to the scale, where L is the calendar length in days. With L = 40
    // that is 1.25, so 10 becomes 11.25; one compression takes the same step back.
    EXPECT_NEAR(p.plan.GetScaleIntervals().intervals[0].scale, 10.0 + 50.0 / L, 1e-9);
    // The dialog's own list and the plan's must hold the very same value, or the next stretch
    // would start from another scale than the one on display.
    EXPECT_EQ(ctr.GetScaleList().intervals[0].scale, p.plan.GetScaleIntervals().intervals[0].scale);
    ASSERT_TRUE(ctr.StretchRange(0, false));
    EXPECT_NEAR(p.plan.GetScaleIntervals().intervals[0].scale, 10.0, 1e-9);
    EXPECT_EQ(refreshes, 2);

    ctr.Cancel();
    EXPECT_TRUE(p.plan.GetScaleIntervals().IsEqual(opening));
    EXPECT_EQ(refreshes, 3); // the window is redrawn with the old scale
}

// Adding a range changes only the dialog's list. With no stretch the plan was never touched, so
// Cancel has nothing to put back and must not call the callback.
TEST_F(RulerScale, CancelWithoutAStretchRecomputesNothing)
{
    ctr.AddRange(p.StartDay() + 10, p.StartDay() + 19);
    ctr.Cancel();
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(p.plan.GetScaleIntervals().intervals.empty());
}

TEST_F(RulerScale, ShowAllThenOkLeavesNoRangesAndNoDisplayRange)
{
    Tlistdurinterval_x scale;
    scale.defaultScale = 20.0;
    scale.SetScale(3.0, 6.0, 30.0);
    p.plan.SetScaleIntervals(scale);
    // Built after the scale was set on the plan, unlike the fixture's controller, which was made
    // before it. No redraw callback is given.
    TRulerScaleCtr fresh(p.plan, nullptr);
    TDateTime first = 0;
    TDateTime last = 0;
    fresh.GetDisplayDays(first, last);
    // A last day one before the first is the sign for "no display range". ShowAll hands back the
    // same form, counted from the project start.
    EXPECT_EQ(last, first - 1.0);
    fresh.ShowAll(first, last);
    EXPECT_EQ(first, p.StartDay());
    EXPECT_EQ(last, p.StartDay() - 1.0);
    fresh.Ok(first, last);
    // With an empty display range, Ok drops the range from day 3 to day 6 but keeps the plan's
    // default scale of 20.
    EXPECT_TRUE(p.plan.GetScaleIntervals().intervals.empty());
    EXPECT_EQ(p.plan.GetScaleIntervals().defaultScale, 20.0);
    EXPECT_TRUE(p.plan.IsDisplayRangeEmpty());
    EXPECT_TRUE(p.plan.IsModified());
}

TEST_F(RulerScale, OkWithADisplayRangeKeepsTheDialogsRangesAndDefaultScale)
{
    Tlistdurinterval_x scale;
    scale.defaultScale = 20.0;
    p.plan.SetScaleIntervals(scale);
    TRulerScaleCtr dialog(p.plan, nullptr);
    const TDateTime s = p.StartDay();
    ASSERT_TRUE(dialog.AddRange(s + 12, s + 13));
    dialog.Ok(s + 10, s + 19);

    EXPECT_EQ(p.plan.GetDisplayRangeStart(), DateToSeconds(s + 10));
    // The last day chosen is included, so the stored end is the midnight after it: s + 19 gives s
    // + 20.
    EXPECT_EQ(p.plan.GetDisplayRangeEnd(), DateToSeconds(s + 20));
    const Tlistdurinterval_x stored = p.plan.GetScaleIntervals();
    EXPECT_EQ(stored.defaultScale, 20.0);
    // In day offsets the list is now: 0 to 10 hidden, 12 to 14 with scale 10, and 20 to 40 hidden.
    // A scale of 0 hides the days it covers.
    ASSERT_EQ(stored.intervals.size(), 3u);
    EXPECT_EQ(stored.intervals[0].scale, 0.0);  // before the range
    EXPECT_EQ(stored.intervals[1].scale, 10.0); // the range added in the dialog
    EXPECT_EQ(stored.intervals[2].scale, 0.0);  // after it, to the plan's end
    EXPECT_NEAR(stored.intervals[2].end, p.plan.GetCalendarLength(), 1e-9);

    // Opened again and confirmed with another range: the old hidden ranges go.
    TRulerScaleCtr again(p.plan, nullptr);
    // The last day, s + 39, is also the last day of the plan, so nothing is hidden behind it. Two
    // intervals remain: the hidden days before s + 5 and the range with scale 10.
    again.Ok(s + 5, s + 39);
    const Tlistdurinterval_x second = p.plan.GetScaleIntervals();
    ASSERT_EQ(second.intervals.size(), 2u);
    EXPECT_EQ(second.intervals[0].scale, 0.0);
    // The hidden part ends one second before the first visible day, which is why 1 is taken off
    // before converting to a day offset.
    EXPECT_NEAR(second.intervals[0].end, p.plan.DateToDayOffset(SecondsToDateTime(DateToSeconds(s + 5) - 1)), 1e-9);
    EXPECT_EQ(second.intervals[1].scale, 10.0);
}

TEST(DisplayRange, TheBareSetterBuildsAFreshListAndClearsForAnEmptyRange)
{
    ScheduledPlan p;
    Tlistdurinterval_x scale;
    scale.SetScale(3.0, 6.0, 30.0);
    p.plan.SetScaleIntervals(scale);
    // SetDisplayRange takes seconds with an exclusive end, not the days that the dialog's Ok
    // takes.
    const std::int32_t start = p.plan.GetProjectStart();
    // Reaching past the plan at both ends: the list stays.
    p.plan.SetDisplayRange(start, start + 100 * 86400);
    EXPECT_EQ(p.plan.GetScaleIntervals().intervals.size(), 1u);
    p.plan.SetDisplayRange(start + 5 * 86400, start + 100 * 86400);
    ASSERT_EQ(p.plan.GetScaleIntervals().intervals.size(), 1u);
    // The plan ends before the range does, so only the days ahead of day 5 are hidden. The earlier
    // range with scale 30 is gone, and the default scale is the built-in one.
    EXPECT_EQ(p.plan.GetScaleIntervals().intervals[0].scale, 0.0);
    EXPECT_EQ(p.plan.GetScaleIntervals().defaultScale, kDefaultDayScale);
    p.plan.SetDisplayRange(start + 5 * 86400, start);
    // An end before the start clears the range: its start goes back to the project start and the
    // hidden interval disappears.
    EXPECT_TRUE(p.plan.IsDisplayRangeEmpty());
    EXPECT_EQ(p.plan.GetDisplayRangeStart(), start);
    EXPECT_TRUE(p.plan.GetScaleIntervals().intervals.empty());
}

// ---- time parameters ----

TEST(TimeParameters, EveryBoxMapsToItsFlagBothWays)
{
    // Flags 8, 9 and 10 are the year, month and day of the date. They are on for each box but
    // monthDay, which turns off the year alone; projectDays also sets flag 14.
    const struct {
        bool TTimeDataChoice::*box;
        std::vector<int> flagsOn; // flags the box alone sets among 0..10 and 14
    } cases[] = {
        {&TTimeDataChoice::es, {0, 8, 9, 10}},        {&TTimeDataChoice::ef, {1, 8, 9, 10}},
        {&TTimeDataChoice::ls, {2, 8, 9, 10}},        {&TTimeDataChoice::lf, {3, 8, 9, 10}},
        {&TTimeDataChoice::tf, {4, 8, 9, 10}},        {&TTimeDataChoice::ff, {5, 8, 9, 10}},
        {&TTimeDataChoice::connector, {6, 8, 9, 10}}, {&TTimeDataChoice::nonCritical, {7, 8, 9, 10}},
        {&TTimeDataChoice::monthDay, {9, 10}},        {&TTimeDataChoice::projectDays, {8, 9, 10, 14}},
    };
    for (const auto& c : cases) {
        Tpertgra plan;
        // Flags 11 and 13 are set beforehand and flag 12 is left at 0, to show that StoreShowMode
        // changes none of the three.
        plan.timeDataShowMode.Flags[11] = 1;
        plan.timeDataShowMode.Flags[13] = 1;
        TTimeDataChoice choice;
        // Reads as choice.*(c.box), because the dot binds tighter than the member pointer
        // operator.
        choice.*c.box = true;
        timedata::StoreShowMode(choice, plan);
        for (int f : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14}) {
            const bool on = std::find(c.flagsOn.begin(), c.flagsOn.end(), f) != c.flagsOn.end();
            EXPECT_EQ(plan.timeDataShowMode.Flags[static_cast<std::size_t>(f)], on ? 1 : 0) << "flag " << f;
        }
        EXPECT_EQ(plan.timeDataShowMode.Flags[11], 1);
        EXPECT_EQ(plan.timeDataShowMode.Flags[12], 0);
        EXPECT_EQ(plan.timeDataShowMode.Flags[13], 1);
        EXPECT_EQ(plan.showWorkTimeData, 0);
        const TTimeDataChoice back = timedata::LoadShowMode(plan);
        EXPECT_TRUE(back.*c.box);
        // The boxes add up as 0 or 1, so a sum of 1 together with the check above means that no
        // other box came back ticked.
        EXPECT_EQ(back.es + back.ef + back.ls + back.lf + back.tf + back.ff + back.connector + back.nonCritical +
                      back.monthDay + back.projectDays,
                  1);
    }
}

TEST(TimeParameters, SwitchAndDatePartsLoadAsTheBoxesShowThem)
{
    // A switch other than 0, even -1, counts as shown and is stored back as 1. The month-day box
    // is ticked only when the year is off and both month and day are on. Storing evens out odd
    // mixes: year 1, month 0, day 1 comes back as 1, 1, 1.
    const struct {
        std::int32_t sw;
        std::uint8_t year, month, day;
        bool show, monthDay;
    } cases[] = {
        {0, 1, 1, 1, false, false},
        {1, 0, 1, 1, true, true},
        {5, 1, 0, 1, true, false},
        {-1, 0, 0, 1, true, false},
    };
    for (const auto& c : cases) {
        Tpertgra plan;
        plan.showWorkTimeData = c.sw;
        plan.timeDataShowMode.Flags[8] = c.year;
        plan.timeDataShowMode.Flags[9] = c.month;
        plan.timeDataShowMode.Flags[10] = c.day;
        const TTimeDataChoice choice = timedata::LoadShowMode(plan);
        EXPECT_EQ(choice.show, c.show);
        EXPECT_EQ(choice.monthDay, c.monthDay);
        timedata::StoreShowMode(choice, plan);
        EXPECT_EQ(plan.showWorkTimeData, c.show ? 1 : 0);
        EXPECT_EQ(plan.timeDataShowMode.Flags[8], c.monthDay ? 0 : 1);
        EXPECT_EQ(plan.timeDataShowMode.Flags[9], 1);
        EXPECT_EQ(plan.timeDataShowMode.Flags[10], 1);
    }
}

TEST(TimeParameters, OkGivesEveryWorkTheSixFlags)
{
    ScheduledPlan p;
    std::vector<Tedge*> works;
    p.plan.GetWorks(works);
    ASSERT_EQ(works.size(), 3u);
    // The middle work starts with flags of its own, which proves that storing replaces them
    // instead of adding to them.
    works[1]->GetTimeData().SetTimeParamFlags(false, true, false, true, false, true);
    TTimeDataChoice choice;
    choice.show = true;
    choice.es = choice.tf = true;
    timedata::StoreShowMode(choice, p.plan);
    for (const Tedge* w : works) {
        const TWorkTimeData& t = w->GetTimeData();
        EXPECT_EQ(std::vector<int>({t.showES, t.showEF, t.showLS, t.showLF, t.showTF, t.showFF}),
                  std::vector<int>({1, 0, 0, 0, 1, 0}));
    }
}

// ---- progress line ----

TEST(ProgressLine, ACheckDateBeforeTheStartShowsTheStart)
{
    ScheduledPlan p;
    TPertHeader header(&p.plan);
    // A check date three days before the project start must be shown as the start day; one three
    // days after it is shown unchanged.
    p.plan.progressDate = p.plan.GetProjectStart() - 3 * 86400;
    TProgressLineChoice c = progressline::LoadSettings(header);
    EXPECT_EQ(c.checkDate, p.StartDay());
    // A new plan starts with width 2 and bar place 1.
    EXPECT_EQ(Utf16ToUtf8(c.widthText), "2");
    EXPECT_EQ(c.barPlace, 1);
    p.plan.progressDate = p.plan.GetProjectStart() + 3 * 86400;
    c = progressline::LoadSettings(header);
    EXPECT_EQ(c.checkDate, p.StartDay() + 3);
}

TEST(ProgressLine, OkStoresDateSettingsAndTheFlagOfTheView)
{
    for (int view : {0, 1}) {
        for (int place : {0, 1, 2}) {
            ScheduledPlan p;
            p.plan.SetViewKind(view);
            TPertHeader header(&p.plan);
            TProgressLineChoice c = progressline::LoadSettings(header);
            c.checkDate = p.StartDay() + 7.75; // the time of day is dropped
            c.showLine = true;
            c.screenColor = 0x0000FF;
            c.printColor = 0x00FF00;
            // A negative whole number is a valid width and keeps its sign.
            c.widthText = u"-3";
            c.barPlace = place;
            ASSERT_TRUE(progressline::StoreSettings(c, header));
            EXPECT_EQ(p.plan.progressDate, DateToSeconds(p.StartDay() + 7));
            const TGanttSet set = p.plan.GetGanttSet();
            EXPECT_EQ(set.ProgressLineColor, 0x0000FF);
            EXPECT_EQ(set.ProgressLinePrintColor, 0x00FF00);
            EXPECT_EQ(set.ProgressLineWidth, -3.0);
            EXPECT_EQ(set.ProgressBarPlace, place);
            // The view decides where the switch is kept: in the Gantt settings for view 0, in the
            // plan itself for view 1. The other one must stay off.
            EXPECT_EQ(set.ShowProgressLine, view == 0);
            EXPECT_EQ(p.plan.showProgressLine, view != 0);
        }
    }
}

TEST(ProgressLine, BadWidthsStoreNothing)
{
    // Nothing at all, a sign without digits, a fraction, letters, and a number too large for 32
    // bits.
    for (const char16_t* width : {u"", u"-", u"2.5", u"abc", u"99999999999"}) {
        ScheduledPlan p;
        TPertHeader header(&p.plan);
        const std::int32_t date = p.plan.progressDate;
        TProgressLineChoice c = progressline::LoadSettings(header);
        c.checkDate = p.StartDay() + 9;
        c.showLine = true;
        c.widthText = width;
        TScriptedMessageBoxes boxes;
        EXPECT_FALSE(progressline::StoreSettings(c, header));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Utf16ToUtf8(msg::EnterNumber)});
        // Date and switch were also changed in the choice, so their old values here show that the
        // width is checked before anything is stored.
        EXPECT_EQ(p.plan.progressDate, date);
        EXPECT_FALSE(header.GetShowProgressLine());
        EXPECT_EQ(p.plan.GetGanttSet().ProgressLineWidth, 2.0);
    }
}

// ---- bar style ----

TGanttShowData Item(const char* text)
{
    TGanttShowData d(0, 0);
    // An empty string gives an item without any text, which is not the same as having no item.
    if (*text) d.Texts = {text};
    return d;
}

TEST(BarTextGrid, FillsFirstEmptyCellsWritesABlankAndDropsPastNine)
{
    // An item without text is written as one blank, so its cell counts as taken, while a free cell
    // holds an empty string. A row has nine cells: of eleven items, the tenth and eleventh are not
    // shown.
    const struct {
        std::vector<const char*> items;
        std::vector<const char*> cells; // the nine cells
    } cases[] = {
        {{}, {"", "", "", "", "", "", "", "", ""}},
        {{"A", "", "C"}, {"A", " ", "C", "", "", "", "", "", ""}},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
    };
    for (const auto& c : cases) {
        TShowDataList list;
        for (const char* t : c.items) list.push_back(Item(t));
        const TBarTextRow row = BuildBarTextRow(list);
        for (std::size_t i = 0; i < row.size(); ++i) EXPECT_EQ(Utf16ToUtf8(row[i]), c.cells[i]) << i;
    }
}

TEST(BarStyle, InsertAndDeleteOfChoicesAndStoreOnTheGivenStyle)
{
    ScheduledPlan p;
    TGanttgraStyle style;
    style.LeftTexts = {Item("L")};
    style.RightTexts = {Item("R1"), Item("R2")};
    TGanttStyleCtr ctr;
    ctr.LoadStyle(style);
    ctr.LoadChoices(p.plan);
    // Choices 0 and 1 are both used below, so the test must stop here if there are fewer.
    ASSERT_GE(ctr.GetChoices().size(), 2u);
    EXPECT_EQ(Utf16ToUtf8(ctr.GetRowTexts(3)[0]), "L"); // row 3: left of the bar

    // Into an occupied cell: inserted there; far right of the row: appended.
    EXPECT_TRUE(ctr.InsertChoice(1, 1, 0));
    // Column 9 lies beyond the three items now in the row, so the choice goes to the end: choice
    // 0, R1, R2, choice 1.
    EXPECT_TRUE(ctr.InsertChoice(9, 1, 1));
    // Row 0 and column 0 hold no items, and a choice index must lie between 0 and the number of
    // choices less one. Anything else is refused and the row stays as it is.
    EXPECT_FALSE(ctr.InsertChoice(1, 0, 0));
    EXPECT_FALSE(ctr.InsertChoice(0, 1, 0));
    EXPECT_FALSE(ctr.InsertChoice(1, 1, static_cast<int>(ctr.GetChoices().size())));
    EXPECT_FALSE(ctr.InsertChoice(1, 1, -1));
    const TShowDataList& right = *ctr.RowList(1);
    ASSERT_EQ(right.size(), 4u);
    EXPECT_EQ(right[0].Texts, ctr.GetChoices()[0].Texts);
    EXPECT_EQ(right[1].Texts, std::vector<std::string>{"R1"});
    EXPECT_EQ(right[3].Texts, ctr.GetChoices()[1].Texts);

    TScriptedMessageBoxes boxes;
    EXPECT_FALSE(ctr.DeleteItem(5, 1)); // right of the last item: nothing asked
    EXPECT_TRUE(boxes.Texts().empty());
    // The answer is set before the question is asked. With No the item stays; with Yes column 2,
    // which is index 1 and holds R1, goes.
    boxes.Answer(IDNO);
    EXPECT_FALSE(ctr.DeleteItem(2, 1));
    boxes.Answer(IDYES);
    EXPECT_TRUE(ctr.DeleteItem(2, 1));
    // One question for the refused and one for the confirmed deletion; the click right of the
    // items added none.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>(2, Utf16ToUtf8(msg::AskDelete)));
    EXPECT_EQ(ctr.RowList(1)->size(), 3u);
    EXPECT_EQ((*ctr.RowList(1))[1].Texts, std::vector<std::string>{"R2"});

    // Nothing reaches the style before the store.
    EXPECT_EQ(style.RightTexts.size(), 2u);
    ASSERT_TRUE(ctr.StoreStyle(style, u"9", bsCross, 0x123456, 0x654321));
    EXPECT_EQ(style.Height, 9.0);
    EXPECT_EQ(style.FillStyle, bsCross);
    EXPECT_EQ(style.Color, 0x123456);
    EXPECT_EQ(style.PrintColor, 0x654321);
    // Choice 0, R2 and choice 1 are stored, in place of the R1 and R2 that the style held until
    // now.
    EXPECT_EQ(style.RightTexts.size(), 3u);
    EXPECT_EQ(style.LeftTexts.size(), 1u);
    EXPECT_TRUE(style.AboveTexts.empty());
}

TEST(BarStyle, AHeightThatIsNoWholeNumberStoresNothing)
{
    for (const char16_t* height : {u"6.5", u"", u"abc", u"-"}) {
        TGanttgraStyle style;
        style.RightTexts = {Item("R")};
        const TGanttgraStyle before = style;
        TGanttStyleCtr ctr;
        ctr.LoadStyle(style);
        // Emptying the row makes the controller differ from the style, so storing even the texts
        // alone would be noticed by the comparison at the end.
        ctr.RowList(1)->clear();
        TScriptedMessageBoxes boxes;
        EXPECT_FALSE(ctr.StoreStyle(style, height, bsCross, 1, 2));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Utf16ToUtf8(msg::EnterOneInteger)});
        EXPECT_TRUE(style == before);
    }
}

} // namespace
