/*
 * Checks how resource rows and lists of them are written to bytes, read back, compared, searched
 * and copied. MakeRow and MakeList build the values, WriteBytes turns a save into a string, and
 * ReadBytes feeds such a string to a load. ReadBytes gives true for the damaged inputs here and
 * false for the readable ones, a record of another version included. Targets of a load often start
 * with rows or a mode of their own, so that a load which changes nothing cannot pass for one that
 * worked.
 */
#include "resources/work_resources.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::Hex;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

// Unit, category and price are the same in each row, so rows differ only by the arguments, with
// the number following from the id. SetFromRecSource takes the record and the mode together.
TWorkRes MakeRow(std::int32_t id, const std::string& name, double amount, std::int32_t mode)
{
    TRecSource r;
    r.Id = id;
    r.Number = std::to_string(id);
    r.NameSpec = name;
    r.Unit = "m";
    r.Category = "c";
    r.UnitPrice = 2;
    r.Amount = amount;
    TWorkRes row;
    row.SetFromRecSource(r, mode);
    return row;
}

// An empty argument gives a list with no rows, which is not the same as a new TWorkReslist: that
// one shows a single new row.
TWorkReslist MakeList(std::vector<TWorkRes> rows)
{
    TWorkReslist list;
    list.SetItems(rows);
    return list;
}

// The record of a new row: the row version and its mode list, then a new resource record.
const char* const kNewRowBytes =
    "00 00 00 00  01 00 00 00 00 00 00 00"
    "  00 00 00 00  01 00 00 00 00 00 00 00  04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    "  02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

} // namespace

TEST(WorkResources, ByteLayouts)
{
    const struct {
        const char* name;
        TWorkReslist list;
        std::string bytes;
    } cases[] = {
        {"new list: one new row", TWorkReslist(), Bytes("00 00 00 00  01 00 00 00") + Bytes(kNewRowBytes)},
        {"no rows", MakeList({}), Bytes("00 00 00 00  00 00 00 00")},
    };
    for (const auto& c : cases) {
        const std::string bytes = WriteBytes([&](int h) { c.list.SaveToFile(h); });
        EXPECT_EQ(Hex(bytes), Hex(c.bytes)) << c.name;
        // The target starts with two rows, so both the single new row and the empty list have to
        // replace them.
        TWorkReslist back = MakeList({MakeRow(1, "a", 1, 1), MakeRow(2, "b", 1, 1)});
        EXPECT_FALSE(ReadBytes(bytes, [&](int h) { back.LoadFromFile(h); })) << c.name;
        EXPECT_TRUE(back.IsEqual(c.list)) << c.name;
    }
    // The size of one new row, on which the cut-off record in DamagedRowCountsAreRefused relies.
    EXPECT_EQ(WriteBytes([](int h) { TWorkRes().SaveToFile(h); }).size(), 64u);

    // The two rows differ in mode and in the length of their names, so a field read at the wrong
    // place would show in the second row.
    const TWorkReslist rows = MakeList({MakeRow(1, "a", 1.5, 1), MakeRow(2, "bb", 3, 0)});
    TWorkReslist back;
    EXPECT_FALSE(ReadBytes(WriteBytes([&](int h) { rows.SaveToFile(h); }), [&](int h) { back.LoadFromFile(h); }));
    EXPECT_TRUE(back.IsEqual(rows));
}

// A row of the known version takes its mode from the stored list: the empty list gives 0 and the
// list of three gives 1. A row of another version is left as it was, and nothing after its version
// is read, so 8 of the 12 bytes remain.
TEST(WorkResources, ModeListAndVersions)
{
    const std::string record = WriteBytes([](int h) { TRecSource().SaveToFile(h); });
    const struct {
        const char* name;
        std::string bytes;
        std::int32_t mode;
        std::int64_t left;
    } cases[] = {
        {"count 0", Bytes("00 00 00 00  00 00 00 00") + record, 0, 0},
        {"count 3", Bytes("00 00 00 00  03 00 00 00 01 00 00 00 05 00 00 00 06 00 00 00") + record, 1, 0},
        {"version 1", Bytes("01 00 00 00  01 00 00 00 00 00 00 00"), 7, 8},
    };
    for (const auto& c : cases) {
        // Mode 7 occurs in none of the stored lists, so finding it afterwards proves that the load
        // did not touch the mode.
        TWorkRes row = MakeRow(3, "x", 1, 7);
        // Starts at a value that no case expects, so a count that was never filled in fails the
        // check.
        std::int64_t left = -1;
        EXPECT_FALSE(ReadBytes(
            c.bytes, [&](int h) { row.LoadFromFile(h); }, &left))
            << c.name;
        EXPECT_EQ(row.GetMeasureMode(), c.mode) << c.name;
        EXPECT_EQ(left, c.left) << c.name;
    }

    // A list of another version keeps its rows.
    TWorkReslist list = MakeList({MakeRow(1, "a", 1, 1), MakeRow(2, "b", 1, 1)});
    const TWorkReslist before = list;
    // Another version is not reported as a failure, although nothing is taken from the list.
    EXPECT_FALSE(ReadBytes(Bytes("01 00 00 00  00 00 00 00"), [&](int h) { list.LoadFromFile(h); }));
    EXPECT_TRUE(list.IsEqual(before));
}

// The first three inputs give a row count that does not fit the bytes behind it, and the last cuts
// its only row one byte short, 63 of 64. Each load has to report failure.
TEST(WorkResources, DamagedRowCountsAreRefused)
{
    const std::string oneRow = Bytes(kNewRowBytes);
    const std::string damaged[] = {
        Bytes("00 00 00 00  FF FF FF FF") + oneRow,
        Bytes("00 00 00 00  02 00 00 00") + oneRow,
        Bytes("00 00 00 00  FF FF FF 7F"),
        Bytes("00 00 00 00  01 00 00 00") + oneRow.substr(0, 63),
    };
    for (const std::string& bytes : damaged) {
        TWorkReslist list;
        EXPECT_TRUE(ReadBytes(bytes, [&](int h) { list.LoadFromFile(h); })) << Hex(bytes.substr(0, 8));
        // The list started with the one row of a new list, so a refused load may leave that row or
        // none, but must not have added rows to match the false count.
        EXPECT_LE(list.GetItems().size(), 1u);
    }
}

TEST(WorkResources, SameRowsAndEquality)
{
    // The amount leaves room for both sides of the tolerance: 1.000000002 is 1e-9 away and counts
    // as equal, 1.00001 is about 1e-5 away and does not.
    const TWorkRes base = MakeRow(1, "a", 1.000000001, 1);
    // Copies the base row and changes one field, so each case shows the effect of that field
    // alone.
    auto with = [&](auto change) {
        TWorkRes row = base;
        change(row);
        return row;
    };
    const struct {
        const char* name;
        TWorkRes other;
        // HasSameContent looks at name, unit, amount and mode and passes over id, number, category
        // and unit price; IsEqual takes those in as well. Names are compared without trimming, so
        // "a " differs from "a".
        bool sameContent;
        bool equal;
    } cases[] = {
        {"id", with([](TWorkRes& r) { r.GetRecSource().Id = 5; }), true, false},
        {"number", with([](TWorkRes& r) { r.GetRecSource().Number = "9"; }), true, false},
        {"category", with([](TWorkRes& r) { r.GetRecSource().Category = "k"; }), true, false},
        {"unit price", with([](TWorkRes& r) { r.GetRecSource().UnitPrice = 3; }), true, false},
        {"amount within 1e-8", with([](TWorkRes& r) { r.GetRecSource().Amount = 1.000000002; }), true, true},
        {"amount off", with([](TWorkRes& r) { r.GetRecSource().Amount = 1.00001; }), false, false},
        {"unit", with([](TWorkRes& r) { r.GetRecSource().Unit = "kg"; }), false, false},
        {"name", with([](TWorkRes& r) { r.GetRecSource().NameSpec = "a "; }), false, false},
        {"mode", with([](TWorkRes& r) { r.SetMeasureMode(0); }), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base.HasSameContent(c.other), c.sameContent) << c.name;
        EXPECT_EQ(base.IsEqual(c.other), c.equal) << c.name;
        // A list of one row must give the same answers as the row itself.
        EXPECT_EQ(MakeList({base}).HasSameRows(MakeList({c.other})), c.sameContent) << c.name;
        EXPECT_EQ(MakeList({base}).IsEqual(MakeList({c.other})), c.equal) << c.name;
    }

    const TWorkRes other = MakeRow(2, "b", 2, 0);
    // Rows are compared place by place, so the same two rows in another order make a different
    // list.
    EXPECT_FALSE(MakeList({base, other}).HasSameRows(MakeList({other, base})));
    EXPECT_FALSE(MakeList({base, other}).IsEqual(MakeList({other, base})));
    EXPECT_FALSE(MakeList({base}).IsEqual(MakeList({base, base})));
}

TEST(WorkResources, AssignFindAndCopy)
{
    TWorkRes row = MakeRow(1, "a", 1, 1);
    TRecSource record;
    record.NameSpec = "z";
    row.Assign(record);
    EXPECT_EQ(row.GetRecSource().NameSpec, "z");
    // Assign replaces the record and keeps the mode, while SetFromRecSource sets both.
    EXPECT_EQ(row.GetMeasureMode(), 1);
    row.SetFromRecSource(record, 0);
    EXPECT_EQ(row.GetMeasureMode(), 0);

    // Two rows share the id 2 and differ in name and mode, which shows that the first match is the
    // one returned, mode included.
    const TWorkReslist list = MakeList({MakeRow(1, "a", 1, 1), MakeRow(2, "first", 1, 1), MakeRow(2, "second", 1, 0)});
    TWorkRes found;
    EXPECT_TRUE(list.FindById(found, 2));
    EXPECT_EQ(found.GetRecSource().NameSpec, "first");
    EXPECT_EQ(found.GetMeasureMode(), 1);
    // A search without a match leaves the output row as it was, so the caller has to go by the
    // return value.
    EXPECT_FALSE(list.FindById(found, 3));
    EXPECT_EQ(found.GetRecSource().NameSpec, "first");

    EXPECT_EQ(TWorkReslist().GetItems().size(), 1u);
}

// A list read back as just one new row is a new list again (no rows of its
// own); a single row that differs from a new row in any bit keeps its own row
// and its bytes.
TEST(WorkResources, OneNewRowReadBackIsANewList)
{
    const TWorkReslist untouched;
    // Lists without rows of their own hand out one shared set of items, so the address tells
    // whether a list has its own, which the contents alone could not.
    auto holdsOwnRows = [&](const TWorkReslist& list) { return &list.GetItems() != &untouched.GetItems(); };
    auto oneRow = [](auto change) {
        TWorkRes row;
        change(row);
        return MakeList({row});
    };
    // The value -0.0 equals 0.0 in a comparison but differs in its sign bit. A row holding it must
    // be kept, or the next save would write other bytes than were read.
    const struct {
        const char* name;
        TWorkReslist list;
        bool ownRows;
    } cases[] = {
        {"a new list", TWorkReslist(), false},
        {"a list set to one new row", MakeList({TWorkRes()}), false},
        {"amount -0", oneRow([](TWorkRes& r) { r.GetRecSource().Amount = -0.0; }), true},
        {"unit price -0", oneRow([](TWorkRes& r) { r.GetRecSource().UnitPrice = -0.0; }), true},
        {"a category", oneRow([](TWorkRes& r) { r.GetRecSource().Category = "c"; }), true},
        {"a number", oneRow([](TWorkRes& r) { r.GetRecSource().Number = "1"; }), true},
        {"per day", oneRow([](TWorkRes& r) { r.SetMeasureMode(1); }), true},
        {"two new rows", MakeList({TWorkRes(), TWorkRes()}), true},
    };
    for (const auto& c : cases) {
        const std::string bytes = WriteBytes([&](int h) { c.list.SaveToFile(h); });
        // The target holds a row of its own at first, so the load has to drop it to become a new
        // list again.
        TWorkReslist back = MakeList({MakeRow(1, "a", 1, 1)});
        EXPECT_FALSE(ReadBytes(bytes, [&](int h) { back.LoadFromFile(h); })) << c.name;
        EXPECT_EQ(holdsOwnRows(back), c.ownRows) << c.name;
        EXPECT_EQ(Hex(WriteBytes([&](int h) { back.SaveToFile(h); })), Hex(bytes)) << c.name;
        // A copy has to save the same bytes too, whether or not the list has its own rows.
        EXPECT_EQ(Hex(WriteBytes([&](int h) { TWorkReslist(back).SaveToFile(h); })), Hex(bytes)) << c.name;
    }
}
