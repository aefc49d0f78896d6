/*
 * Checks how a work turns its typed resource rows into resource uses, and the sums, searches and
 * merges done on those uses. SetWorkResources works out the uses from the rows and from the work's
 * start and duration, so a test sets these two first. UpdateWorkResList goes the other way and
 * registers the resources in the plan's list. The remaining tests fill the uses by hand or read
 * them from bytes.
 */
#include "model/workdata.h"
#include "resources/plan_resources.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// In mode 0 the total is the given figure, in mode 1 the daily amount; recalculation derives the
// other one from the duration.
Trecsource Use(const std::string& number, const std::string& name, float perDay, double total, int mode = 0)
{
    Trecsource u;
    u.Number = number;
    u.NameSpec = name;
    u.DayAmount = perDay;
    u.TotalAmount = total;
    u.Mode = mode;
    return u;
}

// Mode 0 makes the amount a total for the whole work, mode 1 an amount per day. An id of 0 names
// no resource.
TWorkRes Row(std::int32_t id, double amount, std::int32_t mode, const std::string& category = "")
{
    TRecSource r;
    r.Id = id;
    r.Amount = amount;
    r.Category = category;
    r.NameSpec = "res" + std::to_string(id);
    TWorkRes row;
    row.SetFromRecSource(r, mode);
    return row;
}

TEST(WorkdataResources, SumsByNumberAndByName)
{
    Tworkdata d;
    d.start = 10;
    d.duration = 5;
    d.resourceUses = {Use("1", "steel", 2.0f, 10), Use("2", "sand", 1.0f, 3), Use("1", "steel", 0.0f, 4)};
    EXPECT_EQ(d.GetResourceTotalByNumber("1"), 14);
    EXPECT_EQ(d.GetResourceTotalByNumber("9"), 0);
    EXPECT_EQ(d.GetNamedResourceTotal("steel"), 14);
    EXPECT_EQ(d.GetNamedResourceTotal("wood"), 0);
    // The work runs from 10 to 15 and uses 2 of number 1 a day, so the period 12 to 13.5 gives 1.5
    // * 2 = 3. The sums go by DayAmount: the second steel entry has none and adds nothing,
    // although its total is 4.
    const struct {
        double p0, p1, amount;
    } periods[] = {{0, 100, 10}, {12, 13.5, 3}, {15, 20, 0}, {20, 30, 0}};
    for (const auto& p : periods) {
        EXPECT_EQ(d.GetResourceAmountByNumberInPeriod("1", p.p0, p.p1), p.amount);
        EXPECT_EQ(d.GetNamedResourceAmountInPeriod("steel", p.p0, p.p1), p.amount);
    }

    d.duration = 0;
    d.resourceUses = {Use("1", "a", 3.0f, 6, 0), Use("2", "b", 3.0f, 6, 1)};
    // With duration 0 the mode 0 use gets a daily amount of 0 rather than a division by zero, and
    // the mode 1 use totals 3 * 0 = 0.
    d.RecalculateResourceAmounts();
    EXPECT_EQ(d.resourceUses[0].DayAmount, 0.0f);
    EXPECT_EQ(d.resourceUses[1].TotalAmount, 0.0);
}

TEST(WorkdataResources, FindAndMerge)
{
    EXPECT_EQ(Tworkdata::FindResourceUse({}, Use("1", "a", 0, 0)), -1);
    const std::vector<Trecsource> current{Use("1", "a", 2.0f, 5)};
    const std::vector<Trecsource> added{Use("1", "b", 0, 1), Use("1", "a", 9.0f, 2), Use("1", "a", 0, 3),
                                        Use("2", "c", 0, 4), Use("2", "c", 0, 4)};
    // Entries are matched by number and name together, and against the current list only.
    const auto merged = Tworkdata::MergeResourceUses(current, added);
    ASSERT_EQ(merged.size(), 4u);
    EXPECT_EQ(merged[0].TotalAmount, 10); // 5 + 2 + 3
    EXPECT_EQ(merged[0].DayAmount, 2.0f); // kept from the current list
    EXPECT_EQ(merged[1].NameSpec, "b");   // same number, other name: appended
    EXPECT_EQ(merged[2].Number, "2");     // duplicates the current list lacks: both appended
    EXPECT_EQ(merged[3].Number, "2");
    // With nothing to match against, all five entries come through, duplicates included.
    EXPECT_EQ(Tworkdata::MergeResourceUses({}, added).size(), added.size());
}

TEST(WorkdataResources, UsesFollowTheTypedList)
{
    Tworkdata d;
    d.start = 3;
    d.duration = 4;
    // The work runs from 3 to 7, four days. The first row is 2.5 a day, 10 in all; the second is
    // 12 in all, 3 a day.
    d.SetWorkResources({Row(5, 2.5, 1), Row(6, 12, 0, "\xc8\xcb\xc1\xa6\xd7\xca\xd4\xb4")});
    ASSERT_EQ(d.GetResourceUseCount(), 2);
    const Trecsource& perDay = d.resourceUses[0];
    EXPECT_EQ(perDay.Number, "5");
    EXPECT_EQ(perDay.DayAmount, 2.5f);
    EXPECT_EQ(perDay.TotalAmount, 10);
    EXPECT_EQ(perDay.Start, 3.0f);
    EXPECT_EQ(perDay.End, 7.0f);
    // Column -2 is the total and -3 the daily amount.
    EXPECT_EQ(d.GetResourceCellValue("5", -2), 10);
    EXPECT_EQ(d.GetResourceCellValue("5", -3), 2.5);
    EXPECT_EQ(d.GetResourceCellValue("6", -3), 3); // labour counts in whole units: 12 / 4
    EXPECT_EQ(d.GetResourceCellValue("7", -3), 0);
    EXPECT_EQ(d.GetResourcePerDay(6), 3);
    // The last argument is a length here, not an end as in the sums by number: 2 plus 3 ends at 5.
    EXPECT_EQ(d.GetResourceAmountInPeriod(5, 2, 3), 2.5 * 2); // days 3 to 5
    EXPECT_EQ(d.GetResourceAmountInPeriod(5, 0, 3), 0);       // ends where the work starts

    std::vector<Trecsource*> collected;
    d.CollectResourceUses(collected);
    // A second call appends without clearing. The pointers lead into resourceUses itself, so they
    // hold only until that vector is reallocated or replaced.
    d.CollectResourceUses(collected);
    EXPECT_EQ(collected.size(), 4u);
    EXPECT_EQ(collected[2], &d.resourceUses[0]);

    // The blank row of a new list names no resource, also after its record is read back.
    Tworkdata fresh;
    EXPECT_EQ(fresh.GetResourceUseCount(), 0);
    fresh.SetWorkResources({Row(0, 0, 0), Row(5, 1, 1)});
    ASSERT_EQ(fresh.GetResourceUseCount(), 1);
    EXPECT_EQ(fresh.resourceUses[0].Number, "5");

    // A total row on a work of duration 0.
    Tworkdata z;
    z.SetWorkResources({Row(1, 12, 0)});
    EXPECT_EQ(z.resourceUses[0].DayAmount, 0.0f);
    EXPECT_EQ(z.resourceUses[0].TotalAmount, 12);
    // With no days to spread it over, the daily figure is the whole total, although the stored
    // DayAmount is 0.
    EXPECT_EQ(z.GetResourcePerDay(1), 12);
    EXPECT_EQ(z.GetResourceAmountInPeriod(1, -5, 100), 0);

    // Back from the uses to the typed list, registering in the plan's list.
    TPertReslist plan;
    Tworkdata old;
    old.resList.SetItems({});
    old.resourceUses = {Use("77", "cement", 1.5f, 6, 1), Use("78", "sand", 0, 9, 0)};
    // The mode picks the amount a row takes over: 1.5 a day for the first use, the total of 9 for
    // the second. The use's number must then agree with its row's id.
    old.UpdateWorkResList(plan);
    ASSERT_EQ(old.resList.GetItems().size(), 2u);
    EXPECT_EQ(old.resList.GetItems()[0].GetRecSource().Amount, 1.5);
    EXPECT_EQ(old.resList.GetItems()[1].GetRecSource().Amount, 9);
    EXPECT_EQ(old.resourceUses[0].Number, std::to_string(old.resList.GetItems()[0].GetRecSource().Id));
    EXPECT_EQ(plan.GetItems().size(), 2u);

    Tworkdata empty;
    // A work without uses loses even the blank row of a new list and adds nothing to the plan.
    empty.UpdateWorkResList(plan);
    EXPECT_TRUE(empty.resList.GetItems().empty());
    EXPECT_EQ(plan.GetItems().size(), 2u);
}

TEST(WorkdataResources, UseListsOfOlderRecords)
{
    Tworkdata source;
    source.SetWorkResources({Row(1, 1, 0), Row(2, 2, 1)});
    const Trecsource& u = source.resourceUses[1];
    const std::string one = WriteBytes([&](int h) { u.SaveToFile(h); });
    // A use list is an int32 count followed by that many records.
    auto list = [&](std::int32_t n) {
        std::string s(reinterpret_cast<const char*>(&n), 4);
        for (int i = 0; i < n; ++i) s += one;
        return s;
    };
    std::vector<Trecsource> uses;
    EXPECT_FALSE(ReadBytes(list(0), [&](int h) { Tworkdata::LoadResourceUses(h, uses); }));
    EXPECT_TRUE(uses.empty());
    // Loading appends, so the lists of 2 and 1 give 3 uses, and the second call goes on where the
    // first stopped.
    EXPECT_FALSE(ReadBytes(list(2) + list(1), [&](int h) {
        Tworkdata::LoadResourceUses(h, uses);
        Tworkdata::LoadResourceUses(h, uses);
    }));
    ASSERT_EQ(uses.size(), 3u);
    EXPECT_TRUE(uses[2].IsEqual(&u));
    // A count the file cannot hold is damage.
    EXPECT_TRUE(ReadBytes(Bytes("ff ff ff 00"), [&](int h) { Tworkdata::LoadResourceUses(h, uses); }));
}

} // namespace
