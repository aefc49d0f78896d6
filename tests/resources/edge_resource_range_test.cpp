// What one work, with its child plan, uses of a resource between two dates,
// over ranges that cross rest days, checked against a day-by-day count.
#include "calendar/project_calendar.h"
#include "calendar/rest_days.h"
#include "core/zktime.h"
#include "tests/file/plan_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace filetest;

namespace {

// Calendar days 2 and 3 and 9 are rest days.
const std::set<int> kRestDays = {2, 3, 9};

void SetRestDays(Tpertgra& plan)
{
    TPertTime_out rest;
    rest.Intervals.push_back(Ttimeintval(kStart + 2 * kDay, kStart + 4 * kDay));
    rest.Intervals.push_back(Ttimeintval(kStart + 9 * kDay, kStart + 10 * kDay));
    plan.SetRestDays(rest);
}

// The reference: walk the calendar days of [from, to) and add the daily amount
// on each working day whose working-day number, counted from the first day
// `anchor`, lies inside [start, start + duration).
double DayByDay(int anchor, int from, int to, double start, double duration, double perDay)
{
    double sum = 0.0;
    int working = 0;
    for (int day = anchor; day < to; ++day) {
        if (kRestDays.count(day)) continue;
        if (day >= from && working >= start && working < start + duration) sum += perDay;
        ++working;
    }
    return sum;
}

TDateTime Day(int day) { return SecondsToDateTime(kStart + day * kDay); }

std::int32_t ResourceId(Tpertgra& plan)
{
    std::vector<TRecSource> records;
    plan.resources.GetRecSources(records);
    return records.empty() ? -1 : records.front().Id;
}

// Ranges that start and end on working days: inside the work, across the rest
// days, wholly before and after it, and empty.
struct Range {
    int from, to;
};
const std::vector<Range> kRanges = {
    {0, 14}, {1, 5}, {4, 8}, {0, 2}, {5, 6}, {6, 12}, {8, 11}, {10, 14}, {5, 5}, {0, 1},
};

} // namespace

TEST(EdgeResourceRange, OwnAmountSkipsRestDays)
{
    Tpertgra plan;
    plan.SetProjectStartSeconds(kStart);
    SetRestDays(plan);
    Net net(plan, 3);
    net.Work(0, 1, 1.0, "before");
    Tedge* work = net.Work(1, 2, 5.0, "uses steel"); // working days 1 to 5
    plan.RenumberAndRecalculate();
    GiveResources(plan, work, {ResourceRow("steel", 2.0, 1)});
    const std::int32_t id = ResourceId(plan);
    ASSERT_GE(id, 0);
    ASSERT_DOUBLE_EQ(work->GetStart(), 1.0);
    const TPrjCalendar calendar = plan.GetCalendar();

    for (const Range& r : kRanges)
        EXPECT_NEAR(work->GetResourceAmountInRange(id, Day(r.from), Day(r.to), calendar),
                    DayByDay(0, r.from, r.to, 1.0, 5.0, 2.0), 1e-9)
            << "days " << r.from << " to " << r.to;
    EXPECT_EQ(work->GetResourceAmountInRange(id + 100, Day(0), Day(14), calendar), 0.0) << "a resource not used";
    EXPECT_EQ(work->GetSubNetwork(), nullptr) << "a work without a child plan gets none";
}

TEST(EdgeResourceRange, ChildPlanCountsFromItsParentWork)
{
    Tpertgra plan;
    plan.SetProjectStartSeconds(kStart);
    SetRestDays(plan);
    Net net(plan, 3);
    net.Work(0, 1, 1.0, "before");
    Tedge* parent = net.Work(1, 2, 5.0, "parent"); // calendar days 1, 4, 5, 6, 7
    plan.RenumberAndRecalculate();
    Tpertgra* child = parent->GetOrCreateSubNetwork(&plan);
    Net inner(*child, 3);
    inner.Work(0, 1, 2.0, "first");
    Tedge* childWork = inner.Work(1, 2, 3.0, "uses steel"); // its working days 2 to 4
    child->RenumberAndRecalculate();
    GiveResources(plan, parent, {ResourceRow("steel", 1.0, 1)});
    GiveResources(*child, childWork, {ResourceRow("steel", 3.0, 1)});
    const std::int32_t id = ResourceId(plan);
    ASSERT_EQ(ResourceId(*child), id);
    const TPrjCalendar calendar = plan.GetCalendar();

    for (const Range& r : kRanges) {
        // The child plan starts anywhere before the call; it is moved each time.
        child->SetProjectStartSeconds(kStart - 30 * kDay);
        child->SetRestDays(TPertTime_out());
        const double expected = DayByDay(0, r.from, r.to, 1.0, 5.0, 1.0) + DayByDay(1, r.from, r.to, 2.0, 3.0, 3.0);
        EXPECT_NEAR(parent->GetResourceAmountInRange(id, Day(r.from), Day(r.to), calendar), expected, 1e-9)
            << "days " << r.from << " to " << r.to;
        EXPECT_EQ(child->GetProjectStart(), kStart + kDay) << "the child plan starts with its parent work";
        EXPECT_EQ(child->GetCalendar().GetRestDays().Intervals.size(), 2u) << "and takes its rest days";
    }
}
