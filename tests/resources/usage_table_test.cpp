// The resource usage table: its periods in the four modes (month ends, leap
// years, a range across a year end), its header and column layout with the
// total and sum columns on and off, and every amount compared with the plan's
// own amount of one resource in one range.
#include "calendar/rest_days.h"
#include "core/number_format.h"
#include "core/zktime.h"
#include "platform/text.h"
#include "resources/usage_table.h"
#include "tests/file/plan_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace filetest;

namespace {

// A TDateTime counts days, so the hour goes in as a fraction of one: 10:00 adds 10 / 24.0, about
// 0.417. The divisor must stay a floating value, since 10 / 24 in integers is 0.
TDateTime At(int year, int month, int day, int hour = 0) { return EncodeDate(year, month, day) + hour / 24.0; }
// The table holds its texts in GBK while the literals here are UTF-8, so a table text is converted
// before it is compared.
std::string U8(const std::string& gbk) { return platform::GbkToUtf8(gbk); }

// Works, over a rest weekend (calendar days 5 and 6) unless told otherwise:
// "A" 4 days with 10 t of steel in all, "B" 6 days with 3 crew a day and 1 t
// of steel a day, and a child plan under "C" whose work uses 2 crew a day (its
// own list numbers steel and crew as the plan's does).
struct UsagePlan {
    Tpertgra plan;
    // Passing false leaves the list of rest intervals empty, so the works run on consecutive days
    // and their amounts can be written down day by day.
    explicit UsagePlan(bool restDays = true)
    {
        plan.SetProjectStartSeconds(kStart);
        TPertTime_out rest;
        // The interval ends where day 7 begins. Counted from day 0 at the project start it takes
        // in days 5 and 6, which fall inside "B", the work that starts on day 4.
        if (restDays) rest.Intervals.push_back(Ttimeintval(kStart + 5 * kDay, kStart + 7 * kDay));
        plan.SetRestDays(rest);
        Net net(plan, 4);
        Tedge* a = net.Work(0, 1, 4.0, "A");
        Tedge* b = net.Work(1, 2, 6.0, "B");
        Tedge* c = net.Work(2, 3, 5.0, "C");
        plan.RenumberAndRecalculate();
        // The last argument is the measure mode: 0 gives the amount for the whole work, 1 for each
        // day. Steel of 10 over the 4 days of "A" comes to 2.5 a day, while the 1 of "B" comes to
        // 6 over its 6 days.
        GiveResources(plan, a, {ResourceRow("steel", 10.0, 0)});
        GiveResources(plan, b, {ResourceRow("crew", 3.0, 1), ResourceRow("steel", 1.0, 1)});
        Tpertgra* child = c->GetOrCreateSubNetwork(&plan);
        Net inner(*child, 2);
        Tedge* inside = inner.Work(0, 1, 3.0, "inside");
        child->RenumberAndRecalculate();
        // The zero steel row adds nothing to the amounts. It puts crew second in the child's list,
        // behind steel, as in the plan's list, where "A" brings steel in first. Without it crew
        // would come first here and the two numberings would no longer agree.
        GiveResources(*child, inside, {ResourceRow("steel", 0.0, 1), ResourceRow("crew", 2.0, 1)});
    }
    // Gives the records in the plan's own order, which the amount test pairs with the table's rows
    // by index.
    std::vector<TRecSource> Records() const
    {
        std::vector<TRecSource> records;
        plan.resources.GetRecSources(records);
        return records;
    }
};

} // namespace

// The periods join without a gap: the first begins at the range's own start, the last ends at its
// own end, and the cuts between fall on midnights, firsts of months or 1 January. From 30 January
// 10:00 to 2 February that gives one day of 14 hours and two whole ones. With start equal to end
// the day, month and year modes give no period, while the range mode still gives one of no length.
TEST(UsagePeriods, FollowDaysMonthsAndYearsOfTheRange)
{
    const struct {
        const char* name;
        int mode;
        TDateTime start, end;
        std::vector<TUsagePeriod> periods;
    } cases[] = {
        {"days across a month end, from 10:00",
         kUsageByDay,
         At(2024, 1, 30, 10),
         At(2024, 2, 2),
         {{At(2024, 1, 30, 10), At(2024, 1, 31)}, {At(2024, 1, 31), At(2024, 2, 1)}, {At(2024, 2, 1), At(2024, 2, 2)}}},
        {"months across a year end",
         kUsageByMonth,
         At(2023, 11, 15),
         At(2024, 2, 10),
         {{At(2023, 11, 15), At(2023, 12, 1)},
          {At(2023, 12, 1), At(2024, 1, 1)},
          {At(2024, 1, 1), At(2024, 2, 1)},
          {At(2024, 2, 1), At(2024, 2, 10)}}},
        {"years",
         kUsageByYear,
         At(2023, 6, 1),
         At(2025, 3, 1, 12),
         {{At(2023, 6, 1), At(2024, 1, 1)}, {At(2024, 1, 1), At(2025, 1, 1)}, {At(2025, 1, 1), At(2025, 3, 1, 12)}}},
        {"the given range", kUsageByRange, At(2023, 6, 1), At(2025, 3, 1), {{At(2023, 6, 1), At(2025, 3, 1)}}},
        {"days, start equals end", kUsageByDay, At(2024, 3, 1), At(2024, 3, 1), {}},
        {"months, start equals end", kUsageByMonth, At(2024, 3, 1), At(2024, 3, 1), {}},
        {"years, start equals end", kUsageByYear, At(2024, 3, 1), At(2024, 3, 1), {}},
        {"range, start equals end", kUsageByRange, At(2024, 3, 1), At(2024, 3, 1), {{At(2024, 3, 1), At(2024, 3, 1)}}},
    };
    for (const auto& c : cases) EXPECT_EQ(UsagePeriods(c.mode, c.start, c.end), c.periods) << c.name;

    // February of a leap year has 29 days, of another year 28; a day column
    // per day, whatever the calendar's rest days.
    EXPECT_EQ(UsagePeriods(kUsageByDay, At(2024, 2, 1), At(2024, 3, 1)).size(), 29u);
    EXPECT_EQ(UsagePeriods(kUsageByDay, At(2023, 2, 1), At(2023, 3, 1)).size(), 28u);
    // The end is exclusive: midnight of 1 January 2001 closes December and opens no thirteenth
    // month.
    EXPECT_EQ(UsagePeriods(kUsageByMonth, At(2000, 1, 1), At(2001, 1, 1)).size(), 12u);
}

// Days stand under their month and months under their year, and a group cell comes just before the
// cells it spans. Years and the single range have no second level, so their cells take both header
// rows. In the day case January spans columns 3 and 4 and February column 5 alone, since the range
// ends at midnight of 2 February.
TEST(UsageTable, HeaderLabelsAndSpans)
{
    UsagePlan p;
    struct Head {
        int row, column, rowSpan, columnSpan;
        const char* text;
    };
    const struct {
        const char* name;
        TUsageOptions options;
        std::vector<Head> periodHeader; // after the fixed columns
        std::vector<int> periodWidths;
    } cases[] = {
        {"days",
         {kUsageByDay, At(2024, 1, 30, 10), At(2024, 2, 2), false, false},
         {{0, 3, 1, 2, "2024年1月"},
          {1, 3, 1, 1, "30"},
          {1, 4, 1, 1, "31"},
          {0, 5, 1, 1, "2024年2月"},
          {1, 5, 1, 1, "1"}},
         {64, 64, 64}},
        {"months",
         {kUsageByMonth, At(2023, 11, 15), At(2024, 2, 10), false, false},
         {{0, 3, 1, 2, "2023年"},
          {1, 3, 1, 1, "11月"},
          {1, 4, 1, 1, "12月"},
          {0, 5, 1, 2, "2024年"},
          {1, 5, 1, 1, "1月"},
          {1, 6, 1, 1, "2月"}},
         {64, 64, 64, 64}},
        {"years",
         {kUsageByYear, At(2023, 6, 1), At(2024, 2, 10), false, false},
         {{0, 3, 2, 1, "2023年"}, {0, 4, 2, 1, "2024年"}},
         {64, 64}},
        {"range",
         {kUsageByRange, At(2024, 3, 4, 8), At(2024, 3, 20), false, false},
         {{0, 3, 2, 1, "2024年3月4日-2024年3月20日"}},
         {200}},
    };
    for (const auto& c : cases) {
        const TUsageTable table = BuildUsageTable(p.plan, c.options);
        // The cells are indexed below without a check, so a wrong count has to stop the test here.
        // Cells are counted, not columns: three days under two months make 3 + 5.
        ASSERT_EQ(table.Header.size(), 3 + c.periodHeader.size()) << c.name;
        EXPECT_EQ(table.Header[0], (TUsageHeaderCell{0, 0, 2, 1, ""})) << c.name;
        EXPECT_EQ(U8(table.Header[1].Text), "资源名称及规格") << c.name;
        EXPECT_EQ(U8(table.Header[2].Text), "单位") << c.name;
        for (std::size_t i = 0; i < c.periodHeader.size(); ++i) {
            const TUsageHeaderCell& got = table.Header[3 + i];
            const Head& want = c.periodHeader[i];
            EXPECT_EQ(U8(got.Text), want.text) << c.name << " " << i;
            EXPECT_EQ((std::vector<int>{got.Row, got.Column, got.RowSpan, got.ColumnSpan}),
                      (std::vector<int>{want.row, want.column, want.rowSpan, want.columnSpan}))
                << c.name << " " << want.text;
        }
        // The number, name and unit columns have fixed widths, and one width for each period
        // follows, so comparing the whole list also settles the count of columns.
        std::vector<int> widths{25, 270, 50};
        widths.insert(widths.end(), c.periodWidths.begin(), c.periodWidths.end());
        EXPECT_EQ(table.ColumnWidths, widths) << c.name;
        EXPECT_EQ(table.Periods.size(), c.periodWidths.size()) << c.name;
    }
}

TEST(UsageTable, TotalAndSumColumnsComeBeforeThePeriods)
{
    UsagePlan p;
    const struct {
        bool total, sum;
        int firstPeriod;
        std::vector<const char*> fixed;
    } cases[] = {
        {false, false, 3, {"", "资源名称及规格", "单位"}},
        {true, false, 4, {"", "资源名称及规格", "单位", "总量"}},
        {false, true, 4, {"", "资源名称及规格", "单位", "合计"}},
        {true, true, 5, {"", "资源名称及规格", "单位", "总量", "合计"}},
    };
    for (const auto& c : cases) {
        const TUsageTable table =
            BuildUsageTable(p.plan, {kUsageByMonth, At(2024, 3, 4), At(2024, 3, 10), c.total, c.sum});
        // Each option that is on moves the periods one column further, from 3 to 4 or 5.
        EXPECT_EQ(table.FirstPeriodColumn, c.firstPeriod);
        for (std::size_t i = 0; i < c.fixed.size(); ++i) {
            EXPECT_EQ(U8(table.Header[i].Text), c.fixed[i]);
            EXPECT_EQ(table.Header[i].RowSpan, 2);
        }
        // The range 4 to 10 March lies within one month, so a row has a single period cell after
        // the fixed ones.
        for (const auto& row : table.Body) EXPECT_EQ(static_cast<int>(row.size()), c.firstPeriod + 1);
    }
}

TEST(UsageTable, EveryAmountIsThePlansAmountOfItsResourceAndRange)
{
    for (int mode : {kUsageByDay, kUsageByMonth, kUsageByYear, kUsageByRange}) {
        UsagePlan p;
        // The range starts 3.5 days before the project and ends 40.25 days into it, past the 15
        // days of work in series and the 2 rest days, so stretches without work are compared as
        // well.
        const TDateTime start = SecondsToDateTime(kStart) - 3.5;
        const TDateTime end = SecondsToDateTime(kStart) + 40.25;
        const TUsageTable table = BuildUsageTable(p.plan, {mode, start, end, true, true});
        const std::vector<TRecSource> records = p.Records();
        ASSERT_EQ(table.Body.size(), records.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            const std::vector<std::string>& row = table.Body[i];
            EXPECT_EQ(row[0], std::to_string(i + 1));
            EXPECT_EQ(row[1], records[i].NameSpec);
            // Crew has the unit "t" here just as steel does.
            EXPECT_EQ(row[2], "t");
            const std::int32_t id = records[i].Id;
            // The expected text comes from the plan's amount put through FormatNumber, so both
            // sides are rounded before they are compared. This shows that a cell belongs to the
            // right resource and range; AmountTextsByDay holds the amounts against written
            // figures.
            auto text = [&](TDateTime a, TDateTime b) {
                return FormatNumber(p.plan.GetResourceAmountInRange(id, a, b), 8, 2, false);
            };
            // The total covers the project from start to finish, whatever range was asked for; the
            // sum in the next column covers that range.
            EXPECT_EQ(row[3], text(p.plan.GetProjectStartDate(), p.plan.GetProjectFinishDate())) << mode;
            EXPECT_EQ(row[4], text(start, end)) << mode;
            for (std::size_t k = 0; k < table.Periods.size(); ++k)
                EXPECT_EQ(row[5 + k], text(table.Periods[k].Start, table.Periods[k].End)) << mode << " " << k;
        }
    }
}

TEST(UsageTable, AmountTextsByDay)
{
    UsagePlan p(false);
    const TDateTime day0 = SecondsToDateTime(kStart);
    const TUsageTable table = BuildUsageTable(p.plan, {kUsageByDay, day0, day0 + 20.0, true, false});
    std::vector<std::string> steel, crew;
    for (std::size_t i = 0; i < table.Body.size(); ++i) {
        // Cuts off the number, name, unit and total cells, which leaves one text per day. The plan
        // has just two resources, so a row that is not steel is the crew.
        std::vector<std::string> days(table.Body[i].begin() + table.FirstPeriodColumn, table.Body[i].end());
        (table.Body[i][1] == "steel" ? steel : crew) = days;
    }
    ASSERT_EQ(steel.size(), 20u);
    // Days 0 to 3 "A" (2.5 a day), then "B" (1 a day) on days 4 to 9.
    const std::vector<std::string> steelDays = {"2.50", "2.50", "2.50", "2.50", "1", "1", "1", "1", "1", "1",
                                                "0",    "0",    "0",    "0",    "0", "0", "0", "0", "0", "0"};
    // A whole amount is written without decimals and another with two, hence "1" beside "2.50".
    EXPECT_EQ(steel, steelDays);
    // "B" 3 a day, then the child plan's work 2 a day for its 3 days under "C".
    const std::vector<std::string> crewDays = {"0", "0", "0", "0", "3", "3", "3", "3", "3", "3",
                                               "2", "2", "2", "0", "0", "0", "0", "0", "0", "0"};
    // "C" runs from day 10 to day 14, but the child's work ends after three days, so days 13 and
    // 14 are already 0.
    EXPECT_EQ(crew, crewDays);
    // Steel is the first row: 4 days at 2.5 and 6 days at 1 make 10 + 6.
    EXPECT_EQ(table.Body[0][3], "16") << "the total over the project";
}

TEST(UsageTable, APlanWithoutResourcesHasTheHeaderOnly)
{
    Tpertgra plan;
    plan.SetProjectStartSeconds(kStart);
    const TUsageTable table = BuildUsageTable(plan, {kUsageByMonth, At(2024, 3, 4), At(2024, 5, 1), true, false});
    EXPECT_TRUE(table.Body.empty());
    EXPECT_EQ(table.RowCount(), 2);
    // Number, name, unit and total are the 4 fixed columns, March and April the 2 periods; 1 May
    // only ends the range.
    EXPECT_EQ(table.ColumnCount(), 4 + 2);
}
