/*
 * Checks how lists of rest-day intervals, held in seconds, are built, expanded into days, compared
 * and stored. Two ways of merging are pinned: appending joins an interval to the list's last entry
 * when they touch, whereas loading a record sorts the list and joins overlaps but leaves touching
 * intervals apart. Expected lists are compared through the class's own IsEqual, so the other tests
 * lean on it. ReadBytes returns true when a record is refused.
 */
#include "calendar/rest_days.h"
#include "core/record_io.h"
#include "core/zktime.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::Hex;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

constexpr int kDay = 86400;
// 2024-03-01 00:00 at UTC+8.
const int kMarch1 = DateTimeToSeconds(EncodeDate(2024, 3, 1));

// Day n counted from 1 March, as a half-open interval: Day(1).end equals Day(2).start, so
// neighbouring days touch without overlapping, which the merge cases depend on.
Ttimeintval Day(int n) { return {kMarch1 + (n - 1) * kDay, kMarch1 + n * kDay}; }

// The order of the days matters, because AppendMerged looks at the list's last entry and not at
// earlier ones.
std::vector<Ttimeintval> Appended(std::initializer_list<int> days)
{
    std::vector<Ttimeintval> list;
    for (int d : days) Day(d).AppendMerged(list);
    return list;
}

bool Same(const std::vector<Ttimeintval>& a, const std::vector<Ttimeintval>& b)
{
    TPertTime_out x, y;
    x.Intervals = a;
    y.Intervals = b;
    return x.IsEqual(y);
}

} // namespace

TEST(RestDays, AppendMerged)
{
    // With {1, 3, 2}, day 2 ends where day 3 starts and extends that last entry to the front; day
    // 1 touches the result too but stays separate.
    const Ttimeintval d1 = Day(1), d2 = Day(2), d3 = Day(3);
    const struct {
        const char* name;
        std::vector<Ttimeintval> got;
        std::vector<Ttimeintval> want;
    } cases[] = {
        {"ascending days join", Appended({1, 2, 3}), {{d1.start, d3.end}}},
        {"middle day joins only the last", Appended({1, 3, 2}), {d1, {d2.start, d3.end}}},
        {"a day just before the last joins at its front", Appended({3, 2}), {{d2.start, d3.end}}},
        {"the same day twice stays twice", Appended({1, 1}), {d1, d1}},
        {"separate days stay apart", Appended({1, 3}), {d1, d3}},
    };
    for (const auto& c : cases) EXPECT_TRUE(Same(c.got, c.want)) << c.name;
}

TEST(RestDays, DaysOfAnInterval)
{
    // A day is reported by its midnight, also for an interval that starts at midday. The end
    // counts to the second: s + 172798 gives one day, s + 172799 already gives two, and s + 172800
    // does not spill into a third.
    const int s = kMarch1;
    const struct {
        const char* name;
        Ttimeintval interval;
        std::vector<std::int32_t> days;
    } cases[] = {
        {"one day", {s, s + kDay}, {s}},
        {"two days less two seconds", {s, s + 2 * kDay - 2}, {s}},
        {"end on the second day's last second", {s, s + 2 * kDay - 1}, {s, s + kDay}},
        {"two days", {s, s + 2 * kDay}, {s, s + kDay}},
        {"shorter than a day, from midday", {s + kDay / 2, s + kDay / 2 + 60}, {s}},
        {"empty", {s, s}, {}},
        {"reversed", {s + kDay, s}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::int32_t> days;
        c.interval.GetDays(days);
        EXPECT_EQ(days, c.days) << c.name;
    }
    TPertTime_out list;
    EXPECT_TRUE(list.GetRestDayList().empty());
    list.Intervals = {{s, s + 2 * kDay}, {s + 5 * kDay, s + 6 * kDay}};
    EXPECT_EQ(list.GetRestDayList(), (std::vector<std::int32_t>{s, s + kDay, s + 5 * kDay}));
}

TEST(RestDays, ListCopyCompareAndBoxes)
{
    TPertTime_out a, b;
    a.Intervals = Appended({1, 2});
    b.Intervals = {Day(1), Day(2)};
    EXPECT_FALSE(a.IsEqual(b)); // same days, other intervals

    // Boxes stand outside assignment, comparison and clearing: b keeps its one box throughout and
    // still equals a, which has none.
    b.RestDayBoxes = {_box2d{}};
    b.Assign(a);
    EXPECT_TRUE(b.IsEqual(a));
    EXPECT_EQ(b.RestDayBoxes.size(), 1u);
    // Assigning a list to itself must not empty it.
    b.Assign(b);
    EXPECT_TRUE(b.IsEqual(a));
    b.Clear();
    EXPECT_TRUE(b.Intervals.empty());
    EXPECT_EQ(b.RestDayBoxes.size(), 1u);
}

TEST(RestDays, Records)
{
    EXPECT_EQ(Hex(WriteBytes([](int h) { TPertTime_out().SaveToFile(h); })), Hex(Bytes("01 00 00 00 00 00 00 00")));
    TPertTime_out list;
    // Little-endian 32-bit fields: list version 1, one interval, then the interval's own version
    // 1, its value count 2 and the values 1 and 2.
    list.Intervals = {{1, 2}};
    EXPECT_EQ(Hex(WriteBytes([&](int h) { list.SaveToFile(h); })),
              Hex(Bytes("01 00 00 00 01 00 00 00 01 00 00 00 02 00 00 00 01 00 00 00 02 00 00 00")));

    // Lists are normalised when read: sorted, overlapping intervals joined,
    // empty ones dropped; values past the second of an interval dropped.
    const std::string stored = Bytes("01 00 00 00 04 00 00 00 "
                                     "01 00 00 00 02 00 00 00 32 00 00 00 3C 00 00 00 "
                                     "01 00 00 00 03 00 00 00 0A 00 00 00 14 00 00 00 63 00 00 00 "
                                     "01 00 00 00 02 00 00 00 12 00 00 00 1E 00 00 00 "
                                     "01 00 00 00 02 00 00 00 28 00 00 00 28 00 00 00");
    TPertTime_out back;
    // An interval is put in beforehand to show that loading replaces the content. The record holds
    // 50-60, 10-20 with a surplus 99, 18-30 and the empty 40-40.
    back.Intervals = {{7, 8}};
    std::int64_t left = -1;
    EXPECT_FALSE(ReadBytes(
        stored, [&](int h) { back.LoadFromFile(h); }, &left));
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(Same(back.Intervals, {{10, 30}, {50, 60}}));
}

TEST(RestDays, ReadListsJoinOnlyOverlapsAndRepeats)
{
    // In the overlap case the first interval runs an hour into day 2, so the two join up to day
    // 2's end; day 3 starts exactly there and stays apart.
    const Ttimeintval d1 = Day(1), d2 = Day(2), d3 = Day(3);
    const struct {
        const char* name;
        std::vector<Ttimeintval> stored;
        std::vector<Ttimeintval> read;
    } cases[] = {
        {"touching days stay apart", {d1, d2, d3}, {d1, d2, d3}},
        {"touching days out of order are sorted", {d3, d1, d2}, {d1, d2, d3}},
        {"a repeated day is taken once", {d2, d1, d2}, {d1, d2}},
        {"an overlap is joined", {{d1.start, d2.start + 3600}, d2, d3}, {{d1.start, d2.end}, d3}},
        {"an interval inside another disappears", {{d1.start, d3.end}, d2}, {{d1.start, d3.end}}},
    };
    for (const auto& c : cases) {
        TPertTime_out written;
        written.Intervals = c.stored;
        const std::string bytes = WriteBytes([&](int h) { written.SaveToFile(h); });
        TPertTime_out back;
        EXPECT_FALSE(ReadBytes(bytes, [&](int h) { back.LoadFromFile(h); })) << c.name;
        EXPECT_TRUE(Same(back.Intervals, c.read)) << c.name;
    }
}

TEST(RestDays, DamagedRecordsAreRefused)
{
    const char* cases[] = {
        "01 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 05 00 00 00 00 00 00 00", // one value only
        "01 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", // no value
        "01 00 00 00 FF FF FF FF",                                                 // count beyond the file
        "01 00 00 00 01 00 00 00 01 00 00 00 00 00 00 10 00 00 00 00 00 00 00 00", // vector beyond the file
    };
    for (const char* c : cases) {
        TPertTime_out list;
        EXPECT_TRUE(ReadBytes(Bytes(c), [&](int h) { list.LoadFromFile(h); })) << c;
    }
}
