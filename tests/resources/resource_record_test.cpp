/*
 * Checks the stored form of TRecSource byte by byte, its equality and assignment, and the time
 * conversions of TRecSource_dt, which wraps such a record. Records are written to bytes through a
 * file handle, compared as hex and read back over a record with other contents, so a field that is
 * not loaded shows up. The helper that reads returns true when the data was refused as damaged,
 * and can report how many bytes were left unread.
 */
#include "resources/dated_piece.h"
#include "resources/resource_record.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::Hex;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

// Takes the fields in the order in which they are stored: the integer, the four strings, the two
// doubles.
TRecSource MakeRecord(std::int32_t id, const std::string& number, const std::string& name, const std::string& unit,
                      const std::string& category, double price, double amount)
{
    TRecSource r;
    r.Id = id;
    r.Number = number;
    r.NameSpec = name;
    r.Unit = unit;
    r.Category = category;
    r.UnitPrice = price;
    r.Amount = amount;
    return r;
}

// Compares the doubles exactly, unlike IsEqual, whose tolerance on the amount could hide a small
// loss in a round trip.
bool SameFields(const TRecSource& a, const TRecSource& b)
{
    return a.Id == b.Id && a.Number == b.Number && a.NameSpec == b.NameSpec && a.Unit == b.Unit &&
           a.Category == b.Category && a.UnitPrice == b.UnitPrice && a.Amount == b.Amount;
}

} // namespace

// After a 32-bit version 0 come three lists, each led by its count: one integer, four strings with
// a length before each, and two doubles. In the second case 7 is the id, "12", "a", "" and "bc"
// are the strings, and 1.0 and 2.5 the price and amount.
TEST(ResourceRecord, ByteLayout)
{
    const struct {
        TRecSource record;
        const char* bytes;
    } cases[] = {
        {TRecSource(),
         "00 00 00 00  01 00 00 00 00 00 00 00  04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
         "  02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {MakeRecord(7, "12", "a", "", "bc", 1.0, 2.5),
         "00 00 00 00  01 00 00 00 07 00 00 00"
         "  04 00 00 00 02 00 00 00 31 32 01 00 00 00 61 00 00 00 00 02 00 00 00 62 63"
         "  02 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 04 40"},
    };
    for (const auto& c : cases) {
        const std::string bytes = WriteBytes([&](int h) { c.record.SaveToFile(h); });
        EXPECT_EQ(Hex(bytes), Hex(Bytes(c.bytes)));
        // Every field starts out different from both cases, so each one must really be
        // overwritten, also by zero or an empty string.
        TRecSource back = MakeRecord(99, "x", "y", "z", "w", 5, 6);
        EXPECT_FALSE(ReadBytes(bytes, [&](int h) { back.LoadFromFile(h); }));
        EXPECT_TRUE(SameFields(back, c.record));
    }
    // Version 4, integers 4 + 4, strings 4 + 4 * 4 and doubles 4 + 2 * 8 bytes make 52.
    EXPECT_EQ(WriteBytes([](int h) { TRecSource().SaveToFile(h); }).size(), 52u);
}

// A list shorter than expected resets the missing fields: with no integers the id goes from 3 to
// 0, and with two strings unit and category become empty. A longer list is read to its end and the
// surplus dropped, here a third double, so only the byte AA remains. Another version stops the
// read after its 4 bytes, leaving 8 of 12 and the record as it was.
TEST(ResourceRecord, ReadsShortAndLongListsAndSkipsOtherVersions)
{
    const TRecSource before = MakeRecord(3, "n", "s", "u", "c", 4.0, 5.0);
    const struct {
        const char* name;
        const char* bytes;
        TRecSource expected;
        std::int64_t left;
    } cases[] = {
        {"counts 0, 2 and 3",
         "00 00 00 00  00 00 00 00  02 00 00 00 01 00 00 00 41 01 00 00 00 42"
         "  03 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 04 40 00 00 00 00 00 00 24 40  AA",
         MakeRecord(0, "A", "B", "", "", 1.0, 2.5), 1},
        {"version 1", "01 00 00 00  01 00 00 00 09 00 00 00", before, 8},
    };
    for (const auto& c : cases) {
        TRecSource r = before;
        std::int64_t left = -1;
        EXPECT_FALSE(ReadBytes(
            Bytes(c.bytes), [&](int h) { r.LoadFromFile(h); }, &left))
            << c.name;
        EXPECT_TRUE(SameFields(r, c.expected)) << c.name;
        EXPECT_EQ(left, c.left) << c.name;
    }
}

TEST(ResourceRecord, DamagedListCountsAreRefused)
{
    const char* damaged[] = {
        "00 00 00 00  FF FF FF FF",                             // negative integer count
        "00 00 00 00  01 00 00 00 01 00 00 00  40 00 00 00",    // more strings than bytes left
        "00 00 00 00  00 00 00 00  01 00 00 00 10 00 00 00 41", // string longer than the file
    };
    for (const char* bytes : damaged) {
        TRecSource r;
        EXPECT_TRUE(ReadBytes(Bytes(bytes), [&](int h) { r.LoadFromFile(h); })) << bytes;
    }
}

TEST(ResourceRecord, Equality)
{
    // The amount is compared with a tolerance of 1e-8: 1.000000009 is 8e-9 away and equal,
    // 1.00000003 is 2.9e-8 away and not. Strings must match exactly, including case and trailing
    // blanks.
    const TRecSource base = MakeRecord(1, "1", "abc", "m", "c", 2.0, 1.000000001);
    auto with = [&](auto change) {
        TRecSource r = base;
        change(r);
        return r;
    };
    const struct {
        const char* name;
        TRecSource other;
        bool equal;
    } cases[] = {
        {"amount within 1e-8", with([](TRecSource& r) { r.Amount = 1.000000009; }), true},
        {"amount off by 2e-8", with([](TRecSource& r) { r.Amount = 1.00000003; }), false},
        {"trailing blank", with([](TRecSource& r) { r.NameSpec = "abc "; }), false},
        {"id", with([](TRecSource& r) { r.Id = 2; }), false},
        {"category", with([](TRecSource& r) { r.Category = "C"; }), false},
        {"unit price", with([](TRecSource& r) { r.UnitPrice = 2.1; }), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base.IsEqual(c.other), c.equal) << c.name;
        // Asked from both sides, since the answer must not depend on which record is the caller.
        EXPECT_EQ(c.other.IsEqual(base), c.equal) << c.name;
    }
    TRecSource copy;
    copy.Assign(base);
    EXPECT_TRUE(SameFields(copy, base));
    // Assigning a record to itself must not lose its strings.
    copy.Assign(copy);
    EXPECT_TRUE(SameFields(copy, base));
}

// Days are serial dates in which 25569 is 1 January 1970, and second 0 lies 8 hours later, a third
// of a day, so 25569.0 itself gives -28800. Fractions are cut toward zero: 1.6 seconds give 1 and
// -1.6 give -1, where rounding would give 2 and -2.
TEST(DatedPiece, IntervalConversions)
{
    const struct {
        double day;
        std::int32_t seconds;
    } toSeconds[] = {
        {25569.0, -28800},
        {25569.0 + 1.0 / 3.0, 0},
        {25569.0 + (28800.0 + 1.6) / 86400.0, 1},
        {25569.0 + (28800.0 - 1.6) / 86400.0, -1},
    };
    for (const auto& c : toSeconds) {
        TRecSource_dt piece;
        piece.SetInterval(c.day, c.day);
        EXPECT_EQ(piece.GetStartSeconds(), c.seconds) << c.day;
        EXPECT_EQ(piece.GetEndSeconds(), c.seconds) << c.day;
    }

    TRecSource_dt piece(0, 86400);
    double start = 0, end = 0;
    piece.GetInterval(start, end);
    EXPECT_DOUBLE_EQ(start, 25569.0 + 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(end, 25570.0 + 1.0 / 3.0);

    // The record comes in whole; times and kind stay.
    piece.Kind = 1;
    piece.SetRecSource(MakeRecord(4, "4", "n", "u", "c", 1.5, 3.0));
    EXPECT_EQ(piece.GetStartSeconds(), 0);
    EXPECT_EQ(piece.Kind, 1);
    EXPECT_EQ(piece.GetPerDayAmount(), 3.0);
    EXPECT_EQ(piece.GetRecSource().Id, 4);
    // The per-day amount has no store of its own: it is the Amount of the wrapped record, so
    // setting one changes the other.
    piece.SetPerDayAmount(7.5);
    EXPECT_EQ(piece.GetRecSource().Amount, 7.5);
}
