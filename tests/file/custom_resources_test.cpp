// The plan's custom-resource table: its growth, its record in the plan file, the
// pieces of its uses and what the plan answers about one resource.
#include "calendar/project_calendar.h"
#include "resources/custom_resource_table.h"
#include "resources/dated_piece.h"
#include "resources/usage_profile.h"
#include "tests/file/byte_layout.h"
#include "tests/file/plan_fixture.h"

#include <gtest/gtest.h>

using namespace filetest;

// Builds small plans in memory and looks at the custom-resource table from three sides: as a
// vector whose index is the day and whose entries head chains of uses, as bytes passed through the
// current and the older loader, and as the source of look-ups and profile pieces. A day without
// uses is a null entry, which keeps the later days on their index. The last test turns to the
// resources of works instead, where a child plan's days are shifted by the start of its parent
// work.
TEST(CustomResources, TableGrowsButNeverShrinks)
{
    Tpertgra plan;
    plan.ResizeCustomResourceDays(0, 5);
    ASSERT_EQ(plan.customResources.size(), 5u);
    // The use goes into the last entry, index 4, because a resize to 2 that really shrank the
    // table would drop exactly this one.
    plan.customResources[4] = CustomUse("7", 1.0f);
    plan.ResizeCustomResourceDays(0, 2); // a shorter project keeps what was entered
    ASSERT_EQ(plan.customResources.size(), 5u);
    EXPECT_NE(plan.customResources[4], nullptr);
    // Growth fills up from the kept size of 5, not from the 2 asked for before, so entries 5 to 7
    // are new and null.
    plan.ResizeCustomResourceDays(0, 8);
    ASSERT_EQ(plan.customResources.size(), 8u);
    EXPECT_EQ(plan.customResources[7], nullptr);
}

TEST(CustomResources, TableRecordKeepsEmptyDaysInPlace)
{
    // Days 0 and 2 stay null and day 1 holds a chain of two, so the record has to mark empty days
    // and also the end of each chain.
    TCustomResourceTable table(4);
    table[1] = CustomUse("7", 1.5f);
    table[1]->SetNext(CustomUse("8", 2.0f));
    table[3] = CustomUse("9", 3.0f);
    const std::string bytes = Written([&](int h) { SaveCustomResourceTable(h, table); });
    TCustomResourceTable back;
    // Starting at -1 makes the later check for 0 prove two things: that the count of unread bytes
    // was set, and that the loader used up the whole record.
    std::int64_t left = -1;
    EXPECT_FALSE(testsupport::ReadBytes(
        bytes, [&](int h) { LoadCustomResourceTable(h, back); }, &left));
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(IsEqualCustomResourceTable(back, table));
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[0], nullptr);
    ASSERT_NE(back[1]->GetNext(), nullptr);
    EXPECT_EQ(back[1]->GetNext()->Number, "8");

    EXPECT_EQ(Written([&](int h) { SaveCustomResourceTable(h, {}); }), Layout().I32(0).bytes);
    // Only one int32 follows the count, so 1000 promises far more days than the bytes can hold,
    // and -1 is no size at all. Both must be reported as a failed read and leave the table empty,
    // not partly filled.
    for (std::int32_t count : {-1, 1000}) {
        TCustomResourceTable damaged;
        EXPECT_TRUE(testsupport::ReadBytes(Layout().I32(count).I32(0).bytes, [&](int h) {
            LoadCustomResourceTable(h, damaged);
        })) << count;
        EXPECT_TRUE(damaged.empty());
    }
}

TEST(CustomResources, OldTableRecordReadsItsChains)
{
    // After the day count, a 1 stands before each use and a 0 ends the day. Here 0 is an empty day
    // 0, the two uses "7" and "8" closed by a 0 make day 1, and "9" with its 0 makes day 2. A use
    // is three texts, then the unit price and the daily amount as floats.
    const std::string bytes = Layout()
                                  .I32(3)
                                  .I32(0)
                                  .I32(1)
                                  .Str("7")
                                  .Str("steel")
                                  .Str("t")
                                  .F32(2.5f)
                                  .F32(1.5f)
                                  .I32(1)
                                  .Str("8")
                                  .Str("sand")
                                  .Str("m3")
                                  .F32(0.0f)
                                  .F32(4.0f)
                                  .I32(0)
                                  .I32(1)
                                  .Str("9")
                                  .Str("crew")
                                  .Str("")
                                  .F32(0.0f)
                                  .F32(2.0f)
                                  .I32(0)
                                  .bytes;
    TCustomResourceTable table;
    std::int64_t left = -1;
    EXPECT_FALSE(testsupport::ReadBytes(
        bytes, [&](int h) { LoadCustomResourceTableOld(h, table); }, &left));
    EXPECT_EQ(left, 0);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0], nullptr);
    EXPECT_EQ(table[1]->NameSpec, "steel");
    EXPECT_FLOAT_EQ(table[1]->UnitPrice, 2.5f);
    ASSERT_NE(table[1]->GetNext(), nullptr);
    EXPECT_FLOAT_EQ(table[1]->GetNext()->DayAmount, 4.0f);
    EXPECT_EQ(table[2]->Number, "9");
}

TEST(CustomResources, LookUpsCompareNumbersByteForByte)
{
    Tpertgra plan;
    plan.ResizeCustomResourceDays(0, 4);
    plan.customResources[1] = CustomUse("7", 1.0f);
    // The number with a trailing blank hangs behind "7" on the same day. A comparison that trimmed
    // blanks would find three uses of "7" instead of two.
    plan.customResources[1]->SetNext(CustomUse("7 ", 9.0f));
    plan.customResources[3] = CustomUse("7", 2.0f);
    std::vector<Trecsource*> uses;
    plan.FindCustomResourceUses(uses, "7");
    ASSERT_EQ(uses.size(), 2u);
    // The results point at the uses inside the plan's table and are not copies, so they are good
    // only as long as that table keeps them.
    EXPECT_EQ(uses[0], plan.customResources[1].get());
    EXPECT_EQ(uses[1], plan.customResources[3].get());
    // A number that is not found adds nothing, and the vector keeps its two earlier results: the
    // search appends and does not clear.
    plan.FindCustomResourceUses(uses, "x");
    EXPECT_EQ(uses.size(), 2u);

    TRecSource record;
    // The match is the second use in its chain, so the look-up has to follow the chain and not
    // stop at each day's head. The record's amount is the daily amount of that use.
    EXPECT_TRUE(plan.GetCustomResourceRecord("7 ", record));
    EXPECT_DOUBLE_EQ(record.Amount, 9.0);
    EXPECT_FALSE(plan.GetCustomResourceRecord("8", record));

    // A deep copy edited and handed back becomes the table.
    auto copy = plan.CloneCustomResources();
    copy[0] = CustomUse("8", 5.0f);
    plan.SetCustomResources(std::move(copy));
    EXPECT_TRUE(plan.GetCustomResourceRecord("8", record));
}

// Entry i is calendar day i from the project start, rest days or not.
TEST(CustomResources, ProfilePiecesLieOnTheCalendarDayOfTheirEntry)
{
    Tpertgra plan;
    plan.SetProjectStartSeconds(kStart);
    TPertTime_out rest;
    // Days 1 and 2 are at rest. If entries counted working days only, entry 4 would land on day 6
    // instead of day 4.
    rest.Intervals = {Ttimeintval(kStart + kDay, kStart + 3 * kDay)};
    plan.SetRestDays(rest);
    plan.ResizeCustomResourceDays(0, 5);
    plan.customResources[0] = CustomUse("7", 1.5f);
    plan.customResources[4] = CustomUse("7", 2.5f);
    // Resource "8" shares day 4 with "7" and must not add a piece, which is why the profile below
    // has two pieces and not three.
    plan.customResources[4]->SetNext(CustomUse("8", 9.0f));

    TUsageProfile profile;
    plan.AddCustomResourceUses(profile, "7");
    ASSERT_EQ(profile.size(), 2u);
    EXPECT_EQ(profile.front()->GetStartSeconds(), kStart);
    EXPECT_EQ(profile.front()->GetEndSeconds(), kStart + kDay);
    EXPECT_DOUBLE_EQ(profile.front()->GetPerDayAmount(), 1.5);
    EXPECT_EQ(profile.back()->GetStartSeconds(), kStart + 4 * kDay);
    EXPECT_DOUBLE_EQ(profile.back()->GetPerDayAmount(), 2.5);

    TUsageProfile none;
    plan.AddCustomResourceUses(none, "9");
    EXPECT_TRUE(none.empty());
}

// A work using the resource and the works of its child plan, whose day 0 is
// the first day of its parent work.
TEST(CustomResources, WorksOfChildPlansCountFromTheirParentWork)
{
    Tpertgra plan;
    plan.SetProjectStartSeconds(kStart);
    Net net(plan, 3);
    net.Work(0, 1, 3.0, "before");
    // Starts after the 3 days of "before", so it covers days 3 to 13, and day 0 of its child plan
    // is project day 3.
    Tedge* parent = net.Work(1, 2, 10.0, "parent");
    plan.RenumberAndRecalculate();
    Tpertgra* child = parent->GetOrCreateSubNetwork(&plan);
    Net inner(*child, 3);
    inner.Work(0, 1, 2.0, "first");
    Tedge* childWork = inner.Work(1, 2, 4.0, "uses steel");
    child->RenumberAndRecalculate();
    GiveResources(plan, parent, {ResourceRow("steel", 1.0, 1)});
    GiveResources(*child, childWork, {ResourceRow("steel", 2.0, 1)});
    const std::string number = parent->GetWorkdata()->resourceUses[0].Number;
    // One number has to mean steel in both plans, since the profile is collected by number and
    // would otherwise miss the child's work.
    ASSERT_EQ(childWork->GetWorkdata()->resourceUses[0].Number, number);

    TUsageProfile profile;
    plan.AddWorkResourceUses(plan.GetCalendar(), profile, number, 1.0);
    ASSERT_FALSE(profile.empty());
    // The child's work starts 3 + 2 days into the project.
    bool found = false;
    // The parent's own use lies in the same profile, so the loop looks for a piece starting on day
    // 5 at whatever position it has.
    for (const auto& piece : profile)
        if (piece->GetStartSeconds() == kStart + 5 * kDay) found = true;
    EXPECT_TRUE(found);

    TRecSource record;
    EXPECT_TRUE(plan.GetWorkResourceRecord(number, record));
    EXPECT_FALSE(plan.GetWorkResourceRecord("none", record));

    // Days 3 to 13 of the parent at 1 a day and days 5 to 9 of the child at 2 a day.
    const TDateTime from = SecondsToDateTime(kStart);
    const TDateTime to = SecondsToDateTime(kStart + 20 * kDay);
    // A wrong start is planted in the child on purpose. The sum must set it again from the parent
    // work, or the child's 4 days at 2 would fall outside the range and the result would be 10
    // instead of 18.
    child->SetProjectStartSeconds(0);
    EXPECT_NEAR(plan.GetResourceAmountInRange(1, from, to), 10.0 + 8.0, 1e-9);
    EXPECT_EQ(child->GetProjectStart(), kStart + 3 * kDay);
    EXPECT_DOUBLE_EQ(Tpertgra().GetResourceAmountInRange(1, from, to), 0.0);
}
