/*
 * Registers resources in a list that numbers them by name, then follows the ids and draw kinds
 * through lookup, assignment, comparison, saving and loading. Lists are either built in memory
 * with FindOrAdd or read from bytes joined from a hand-written header and entries saved one at a
 * time. The second way gives states that registering names does not, such as reversed entries or
 * two entries with one name. ReadBytes returns true when the load is refused, so good input is
 * expected to give false.
 */
#include "core/record_io.h"
#include "resources/plan_resources.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::Hex;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

TRecSource MakeRecord(const std::string& name, const std::string& unit = "m", double amount = 1)
{
    TRecSource r;
    r.Number = "n";
    r.NameSpec = name;
    r.Unit = unit;
    r.Amount = amount;
    return r;
}

// Ids run from 1 in the order of the names: {"a", "b", "c"} gives a 1, b 2 and c 3. The ids
// expected in the tests rely on this.
TPertReslist MakeList(std::initializer_list<const char*> names)
{
    TPertReslist list;
    for (const char* name : names) {
        // FindOrAdd writes the id into the record it is given, so it needs a named variable, not a
        // temporary.
        TRecSource r = MakeRecord(name);
        list.FindOrAdd(r);
    }
    return list;
}

} // namespace

TEST(PlanResources, NumbersResourcesByNameAndSpecification)
{
    TPertReslist list;
    const struct {
        const char* name;
        std::string unit;
        std::int32_t id;
        std::size_t size;
    } steps[] = {
        {"cement", "t", 1, 1},  {"sand", "m3", 2, 2}, {"steel", "t", 3, 3},
        {"gravel", "m3", 4, 4}, {"sand", "kg", 2, 4}, // registered again: its id, nothing added, entry unchanged
        {"sand ", "m3", 5, 5},                        // a trailing blank is another resource
        {"Sand", "m3", 6, 6},                         // so is another letter case
    };
    // The steps share one list, so each expected id and size depends on the rows before it.
    for (const auto& s : steps) {
        TRecSource r = MakeRecord(s.name, s.unit, 9);
        EXPECT_EQ(list.FindOrAdd(r), s.id) << s.name;
        EXPECT_EQ(r.Id, s.id) << s.name;
        EXPECT_EQ(list.GetItems().size(), s.size) << s.name;
    }
    // Index 1 holds id 2, the sand first registered in m3; the later call with kg must leave its
    // unit alone.
    const TPertRes& sand = list.GetItems()[1];
    EXPECT_EQ(sand.RecSource.Unit, "m3");
    EXPECT_EQ(sand.RecSource.Id, 2);
    EXPECT_EQ(sand.DrawKind, 0);
}

TEST(PlanResources, DrawKindTexts)
{
    // Kinds other than 0 come only from a file.
    const TPertReslist list = MakeList({"a", "b", "c"});
    // Entry i has id i + 1, so id 1 gets kind 2, id 2 gets 5 and id 3 gets 1. Ids 0 and 4 belong
    // to no entry and still get a text.
    const std::vector<std::int32_t> kinds{2, 5, 1};
    TPertReslist stored;
    // The last word is the entry count and must match the entries appended in the loop; a larger
    // one makes the load fail.
    std::string bytes = Bytes("00 00 00 00  00 00 00 00  03 00 00 00");
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        TPertRes entry = list.GetItems()[i];
        entry.DrawKind = kinds[i];
        bytes += WriteBytes([&](int h) { entry.SaveToFile(h); });
    }
    ASSERT_FALSE(ReadBytes(bytes, [&](int h) { stored.LoadFromFile(h); }));
    const struct {
        std::int32_t id;
        std::string text;
    } cases[] = {{1, ConvertToStdString(u"曲线")},
                 {2, ""},
                 {3, ConvertToStdString(u"直方图")},
                 {0, ConvertToStdString(u"直线")},
                 {4, ConvertToStdString(u"直线")}};
    for (const auto& c : cases) EXPECT_EQ(stored.GetResourceText(c.id), c.text) << c.id;

    // A read list goes on numbering from its last entry.
    for (const auto& [name, id] : std::vector<std::pair<std::string, std::int32_t>>{{"b", 2}, {"d", 4}, {"a", 1}}) {
        TRecSource r = MakeRecord(name);
        EXPECT_EQ(stored.FindOrAdd(r), id) << name;
    }
}

TEST(PlanResources, AssignCompareAndCollect)
{
    const TPertReslist abc = MakeList({"a", "b", "c"});
    TPertReslist five = MakeList({"1", "2", "3", "4", "5"});
    // IsEqual also compares DrawKind, so the equality below holds only if Assign replaces this 1
    // as well as the entries.
    five.DrawKind = 1;
    five.Assign(abc);
    EXPECT_EQ(five.GetItems().size(), 3u);
    EXPECT_TRUE(five.IsEqual(abc));
    // "5" had id 5 before Assign; getting 4 now shows that the old entries are gone and numbering
    // goes on after c.
    for (const auto& [name, id] : std::vector<std::pair<std::string, std::int32_t>>{{"c", 3}, {"5", 4}}) {
        TRecSource r = MakeRecord(name);
        EXPECT_EQ(five.FindOrAdd(r), id) << name;
    }
    // Assigning again drops the entry just added, which leaves DrawKind as the only difference.
    five.Assign(abc);
    five.DrawKind = 1;
    EXPECT_FALSE(five.IsEqual(abc));

    // The same entries in another order, read from a file that holds them reversed.
    TPertReslist ab = MakeList({"a", "b"}), ba;
    std::string bytes = Bytes("00 00 00 00  00 00 00 00  02 00 00 00");
    for (int i : {1, 0}) bytes += WriteBytes([&](int h) { ab.GetItems()[static_cast<std::size_t>(i)].SaveToFile(h); });
    ASSERT_FALSE(ReadBytes(bytes, [&](int h) { ba.LoadFromFile(h); }));
    EXPECT_FALSE(ab.IsEqual(ba));

    // Of two stored entries with one name, the first gives the id.
    TPertReslist twice;
    TPertRes second = ab.GetItems()[0];
    // An id other than the first entry's 1 lets the returned id tell which of the two was matched.
    second.RecSource.Id = 7;
    bytes = Bytes("00 00 00 00  00 00 00 00  02 00 00 00") +
            WriteBytes([&](int h) { ab.GetItems()[0].SaveToFile(h); }) +
            WriteBytes([&](int h) { second.SaveToFile(h); });
    ASSERT_FALSE(ReadBytes(bytes, [&](int h) { twice.LoadFromFile(h); }));
    TRecSource named = MakeRecord("a");
    EXPECT_EQ(twice.FindOrAdd(named), 1);

    // GetRecSources appends: x and y stay at 0 and 1, and a, b and c follow at 2 to 4.
    std::vector<TRecSource> records{MakeRecord("x"), MakeRecord("y")};
    abc.GetRecSources(records);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].NameSpec, "x");
    EXPECT_EQ(records[2].NameSpec, "a");
    EXPECT_EQ(records[4].Id, 3);
}

TEST(PlanResources, ByteLayoutAndRoundTrip)
{
    TPertReslist list;
    TRecSource r = MakeRecord("ab", "", 0);
    r.Number = "";
    // This also sets r.Id, and r is saved again below as the record part of single entries.
    list.FindOrAdd(r);
    list.DrawKind = 1;
    const std::string bytes = WriteBytes([&](int h) { list.SaveToFile(h); });
    // Bytes written out by hand pin the layout: if saving and loading changed together, the round
    // trip below would still pass, but this would not.
    EXPECT_EQ(Hex(bytes), Hex(Bytes("00 00 00 00  01 00 00 00  01 00 00 00"
                                    "  00 00 00 00  01 00 00 00 00 00 00 00"
                                    "  00 00 00 00  01 00 00 00 01 00 00 00"
                                    "  04 00 00 00 00 00 00 00 02 00 00 00 61 62 00 00 00 00 00 00 00 00"
                                    "  02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00")));
    // Starts with other entries to show that loading replaces the contents instead of adding to
    // them.
    TPertReslist back = MakeList({"x", "y"});
    EXPECT_FALSE(ReadBytes(bytes, [&](int h) { back.LoadFromFile(h); }));
    EXPECT_TRUE(back.IsEqual(list));

    // The entry's kind list: count 0 leaves kind 0, count 3 takes the first value.
    const std::string record = WriteBytes([&](int h) { r.SaveToFile(h); });
    const struct {
        std::string bytes;
        std::int32_t kind;
    } entries[] = {
        {Bytes("00 00 00 00  00 00 00 00") + record, 0},
        {Bytes("00 00 00 00  03 00 00 00 02 00 00 00 01 00 00 00 01 00 00 00") + record, 2},
    };
    for (const auto& e : entries) {
        TPertRes entry;
        // Starts at -1 so that the 0 expected below must come from ReadBytes. For the entry with
        // three kinds, it shows that the two unused values are consumed too.
        std::int64_t left = -1;
        EXPECT_FALSE(ReadBytes(
            e.bytes, [&](int h) { entry.LoadFromFile(h); }, &left));
        EXPECT_EQ(entry.DrawKind, e.kind);
        EXPECT_EQ(entry.RecSource.NameSpec, "ab");
        EXPECT_EQ(left, 0);
    }
}

TEST(PlanResources, DamagedListsAreRefused)
{
    // A valid default entry, so that the refusals below come from the altered count or version and
    // not from the entry itself.
    const std::string entry = WriteBytes([](int h) { TPertRes().SaveToFile(h); });
    const std::string damaged[] = {
        Bytes("00 00 00 00  00 00 00 00  FF FF FF FF") + entry, // negative count
        Bytes("00 00 00 00  00 00 00 00  02 00 00 00") + entry, // more entries than the file holds
        Bytes("01 00 00 00  00 00 00 00  00 00 00 00"),         // list version no writer makes
        Bytes("00 00 00 00  00 00 00 00  01 00 00 00  01 00 00 00") + entry.substr(4), // entry version
    };
    for (const std::string& bytes : damaged) {
        TPertReslist list;
        EXPECT_TRUE(ReadBytes(bytes, [&](int h) { list.LoadFromFile(h); })) << Hex(bytes.substr(0, 16));
    }
}
