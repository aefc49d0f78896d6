/*
 * Checks single show-data items and the list functions built on them: equality, text handling, the
 * binary record, lookup and numbering. Item builds the fixtures, while Pairs and the joined texts
 * reduce a list to values that are easy to compare. Record tests go through WriteBytes and
 * ReadBytes, which lend the code a file handle; ReadBytes also reports whether reading marked the
 * file damaged. Table rows start from a fresh item or list, so one row cannot affect the next.
 */
#include "core/record_io.h"
#include "styles/show_data.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::Hex;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

std::string Gbk(const char16_t* s) { return ConvertToStdString(s); }

// Alignment, flags and the reserved number keep what the constructor gives, so Shown is true
// unless a test changes it.
TGanttShowData Item(int index, int kind, std::vector<std::string> texts = {}, double width = 0.0)
{
    TGanttShowData d(index, kind);
    // Bypasses SetText, so the strings are stored unconverted and in as many pieces as the test
    // lists.
    d.Texts = std::move(texts);
    d.Width = width;
    return d;
}

// Index, kind and shown flag of every item, for compact expectations.
std::vector<std::tuple<int, int, bool>> Pairs(const TShowDataList& list)
{
    std::vector<std::tuple<int, int, bool>> out;
    for (const TGanttShowData& d : list) out.emplace_back(d.Index, d.DataKind, d.Shown);
    return out;
}

} // namespace

TEST(ShowDataItem, ConstructionAndTexts)
{
    TGanttShowData d(4, -1);
    EXPECT_EQ(d.GetKind(), -1);
    EXPECT_EQ(d.Index, 4);
    EXPECT_EQ(d.Width, 0.0);
    EXPECT_EQ(d.Alignment, 0);
    EXPECT_TRUE(d.Shown);
    EXPECT_FALSE(d.Merge);
    EXPECT_EQ(d.Reserved, 0);
    EXPECT_TRUE(d.Texts.empty());
    EXPECT_EQ(d.GetText(), u"");

    // GetText joins the pieces with nothing between them, while SetText drops them all and stores
    // one converted string.
    d.Texts = {"a", "b", "c"};
    EXPECT_EQ(d.GetText(), u"abc");
    d.SetText(u"工作名称");
    EXPECT_EQ(d.Texts, std::vector<std::string>{Gbk(u"工作名称")});

    // Set covers texts, width, alignment and shown. Reserved and Merge first get values other than
    // their defaults, so that a Set which reset them would be noticed.
    d.Reserved = 7;
    d.Merge = true;
    d.Set({"x"}, 12.5, 2, false);
    EXPECT_EQ(d.DataKind, -1);
    EXPECT_EQ(d.Index, 4);
    EXPECT_EQ(d.Reserved, 7);
    EXPECT_TRUE(d.Merge);
    // Get must replace what the caller's vector holds: two old strings go in, one comes out.
    std::vector<std::string> texts{"old", "stuff"};
    double width = 0;
    int align = 0;
    d.Get(texts, width, align);
    EXPECT_EQ(texts, std::vector<std::string>{"x"});
    EXPECT_EQ(width, 12.5);
    EXPECT_EQ(align, 2);
}

TEST(ShowDataItem, Equality)
{
    // Width is compared with a tolerance: 80.0000005 is off by 0.0000005 and still equal, 80.00001
    // is off by 0.00001 and is not.
    const TGanttShowData base = Item(1, 3, {"ab"}, 80.0);
    const struct {
        const char* name;
        void (*change)(TGanttShowData&);
        bool equal;
    } cases[] = {
        {"same", [](TGanttShowData&) {}, true},
        {"width within 1e-6", [](TGanttShowData& d) { d.Width = 80.0000005; }, true},
        {"width off by 1e-5", [](TGanttShowData& d) { d.Width = 80.00001; }, false},
        {"texts split",
         [](TGanttShowData& d) {
             // Joined, both items read "ab"; equality looks at the pieces, not at the joined text.
             d.Texts = {"a", "b"};
         },
         false},
        {"extra empty text",
         [](TGanttShowData& d) {
             d.Texts = {"ab", ""};
         },
         false},
        {"kind", [](TGanttShowData& d) { d.DataKind = 4; }, false},
        {"index", [](TGanttShowData& d) { d.Index = 2; }, false},
        {"alignment", [](TGanttShowData& d) { d.Alignment = 1; }, false},
        {"shown", [](TGanttShowData& d) { d.Shown = false; }, false},
        {"reserved", [](TGanttShowData& d) { d.Reserved = 1; }, false},
        {"merge", [](TGanttShowData& d) { d.Merge = true; }, false},
    };
    for (const auto& c : cases) {
        TGanttShowData other = base;
        c.change(other);
        EXPECT_EQ(base.IsEqual(other), c.equal) << c.name;
    }
}

// The record is a version followed by four counted lists: integers (kind, alignment, index,
// reserved), flag bytes (shown, merge), doubles (width) and texts, each with its own length. Here
// that makes 4 + 20 + 6 + 12 + 4 bytes, then 8 for the text, 54 in all. Fields are known by
// position alone, so reordering them would change the meaning of records already written.
TEST(ShowDataItem, RecordLayout)
{
    TGanttShowData d(5, 0);
    d.SetText(u"组号");
    d.Width = 1.0;
    d.Alignment = 2;
    d.Reserved = 9;
    d.Merge = true;
    const std::string bytes = WriteBytes([&](int h) { d.SaveToFile(h); });
    EXPECT_EQ(bytes.size(), 54u);
    EXPECT_EQ(Hex(bytes), Hex(Bytes("01 00 00 00"
                                    " 04 00 00 00 00 00 00 00 02 00 00 00 05 00 00 00 09 00 00 00"
                                    " 02 00 00 00 01 01"
                                    " 01 00 00 00 00 00 00 00 00 00 F0 3F"
                                    " 01 00 00 00 04 00 00 00") +
                              Gbk(u"组号")));

    // Starts with other values than the saved item, so equality shows that the differing fields
    // came from the record.
    TGanttShowData back(0, 0);
    EXPECT_FALSE(ReadBytes(bytes, [&](int h) { back.LoadFromFile(h); }));
    EXPECT_TRUE(back.IsEqual(d));
    // Without a text the 4 length bytes and 4 text bytes fall away: 54 - 8 = 46.
    EXPECT_EQ(WriteBytes([&](int h) { TGanttShowData(0, 0).SaveToFile(h); }).size(), 46u);
}

// A short integer or double list leaves the remaining fields as they were, but a flag that is not
// stored becomes false. Surplus entries are read and dropped, so that the next list starts at the
// right byte: in the last row the fifth integer 9, the third flag and the double 2.0 have no
// effect.
TEST(ShowDataItem, TolerantReading)
{
    // Each record is read into an item preset to (-13, -11), alignment -12, reserved
    // -14, width -15 and is followed by the marker 0x63, so a misread shows as a wrong
    // next value.
    const struct {
        const char* name;
        // In the version 0 row the integers 7 and 8 are consumed, yet index and reserved keep
        // their presets -13 and -14.
        const char* record;
        int kind, align, index, reserved;
        bool shown, merge;
        double width;
    } cases[] = {
        {"version 0 supplies kind and alignment only",
         "00 00 00 00 04 00 00 00 03 00 00 00 01 00 00 00 07 00 00 00 08 00 00 00 02 00 00 00 01 01 00 00 00 00 00 00 "
         "00 00",
         3, 1, -13, -14, true, true, -15.0},
        {"one flag byte clears merge",
         "01 00 00 00 04 00 00 00 03 00 00 00 01 00 00 00 07 00 00 00 08 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 "
         "00",
         3, 1, 7, 8, true, false, -15.0},
        {"no flags clears both", "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", -11, -12, -13, -14,
         false, false, -15.0},
        {"short integer list keeps the rest", "01 00 00 00 01 00 00 00 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
         3, -12, -13, -14, false, false, -15.0},
        {"longer lists read to their end",
         "01 00 00 00 05 00 00 00 03 00 00 00 01 00 00 00 07 00 00 00 08 00 00 00 09 00 00 00"
         " 03 00 00 00 00 01 01 02 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 40 00 00 00 00",
         3, 1, 7, 8, false, true, 1.0},
    };
    for (const auto& c : cases) {
        TGanttShowData d(-13, -11);
        d.Alignment = -12;
        d.Reserved = -14;
        d.Width = -15.0;
        // Both start at values that the checks below reject, so a value that was never set is
        // noticed.
        std::int32_t marker = 0;
        std::int64_t left = -1;
        // The marker comes out right only if LoadFromFile consumed exactly its record, and no
        // bytes may be left after it.
        EXPECT_FALSE(ReadBytes(
            Bytes(c.record) + Bytes("63 00 00 00"),
            [&](int h) {
                d.LoadFromFile(h);
                marker = ReadInt32(h);
            },
            &left))
            << c.name;
        EXPECT_EQ(marker, 0x63) << c.name;
        EXPECT_EQ(left, 0) << c.name;
        EXPECT_EQ(d.DataKind, c.kind) << c.name;
        EXPECT_EQ(d.Alignment, c.align) << c.name;
        EXPECT_EQ(d.Index, c.index) << c.name;
        EXPECT_EQ(d.Reserved, c.reserved) << c.name;
        EXPECT_EQ(d.Shown, c.shown) << c.name;
        EXPECT_EQ(d.Merge, c.merge) << c.name;
        EXPECT_EQ(d.Width, c.width) << c.name;
    }
}

TEST(ShowDataItem, DamagedCountsAreRefused)
{
    // A text count that cannot fit, and a negative list count.
    for (const char* hex : {"01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 FF FF FF 7F", "01 00 00 00 FF FF FF FF"}) {
        // The first record announces 0x7FFFFFFF texts with no bytes behind the count; the second
        // has -1 as the length of its integer list.
        TGanttShowData d(0, 0);
        EXPECT_TRUE(ReadBytes(Bytes(hex), [&](int h) { d.LoadFromFile(h); })) << hex;
        EXPECT_TRUE(d.Texts.empty());
    }
    // The list starts with one item, so finding it empty shows that a refused count still clears
    // the old content.
    TShowDataList list{Item(1, 1)};
    EXPECT_TRUE(ReadBytes(Bytes("FF FF FF FF"), [&](int h) { ReadShowDataList(list, h); }));
    EXPECT_TRUE(list.empty());
    // Little-endian, this count is 0x10000000, or 268435456 items, and no item bytes follow.
    EXPECT_TRUE(ReadBytes(Bytes("00 00 00 10"), [&](int h) { ReadShowDataList(list, h); }));
}

// An item is identified by index and kind together, not by either alone. The duplicate pair in the
// start list shows that the changing functions act on the first match and leave the second one as
// it is.
TEST(ShowDataList, Operations)
{
    // Custom item 3, resource item 3, custom item 3 again (a duplicate pair), standard item 0/5.
    const TShowDataList start{Item(3, -1, {"a"}), Item(3, -2, {"r"}), Item(3, -1, {"b"}), Item(0, 5, {"s"})};
    // Differs in both text and shown flag, so the update row proves that the whole item is
    // exchanged.
    TGanttShowData replacement = Item(3, -1, {"new"});
    replacement.Shown = false;

    // In this list of four, SetShowDataItemAt replaces at position 1, while -1 and 4 lie outside
    // and append. AddShowDataItemUnique keeps the item already present, so the offered text
    // "other" is dropped. AddNewCustomInfoItem returns 4 because the highest custom index is 3,
    // and the new item starts hidden.
    const struct {
        const char* name;
        // A std::function rather than a plain function pointer, because the update row captures
        // the replacement.
        std::function<void(TShowDataList&)> op;
        std::vector<std::tuple<int, int, bool>> pairs;
        std::vector<std::string> firstTexts; // texts of each item, joined
    } cases[] = {
        {"shown off acts on the first match",
         [](TShowDataList& l) { SetShowDataShown(3, -1, false, l); },
         {{3, -1, false}, {3, -2, true}, {3, -1, true}, {0, 5, true}},
         {"a", "r", "b", "s"}},
        {"shown on unknown pair",
         [](TShowDataList& l) { SetShowDataShown(9, -1, false, l); },
         {{3, -1, true}, {3, -2, true}, {3, -1, true}, {0, 5, true}},
         {"a", "r", "b", "s"}},
        {"update replaces the first match",
         [&](TShowDataList& l) { UpdateShowDataItem(replacement, l); },
         {{3, -1, false}, {3, -2, true}, {3, -1, true}, {0, 5, true}},
         {"new", "r", "b", "s"}},
        {"texts of the first match",
         [](TShowDataList& l) {
             SetShowDataTexts(l, 3, -1, {"x", "y"});
         },
         {{3, -1, true}, {3, -2, true}, {3, -1, true}, {0, 5, true}},
         {"xy", "r", "b", "s"}},
        {"delete one per call",
         [](TShowDataList& l) { DeleteShowDataItem(3, -1, l); },
         {{3, -2, true}, {3, -1, true}, {0, 5, true}},
         {"r", "b", "s"}},
        {"remove custom leaves the resource item",
         [](TShowDataList& l) { EXPECT_TRUE(RemoveCustomInfoItem(l, 3)); },
         {{3, -2, true}, {3, -1, true}, {0, 5, true}},
         {"r", "b", "s"}},
        {"remove unknown custom",
         [](TShowDataList& l) { EXPECT_FALSE(RemoveCustomInfoItem(l, 5)); },
         {{3, -1, true}, {3, -2, true}, {3, -1, true}, {0, 5, true}},
         {"a", "r", "b", "s"}},
        {"set at inside replaces",
         [](TShowDataList& l) { SetShowDataItemAt(l, 1, Item(7, 2, {"z"})); },
         {{3, -1, true}, {7, 2, true}, {3, -1, true}, {0, 5, true}},
         {"a", "z", "b", "s"}},
        {"set at -1 appends",
         [](TShowDataList& l) { SetShowDataItemAt(l, -1, Item(7, 2, {"z"})); },
         {{3, -1, true}, {3, -2, true}, {3, -1, true}, {0, 5, true}, {7, 2, true}},
         {"a", "r", "b", "s", "z"}},
        {"set at count appends",
         [](TShowDataList& l) { SetShowDataItemAt(l, 4, Item(7, 2, {"z"})); },
         {{3, -1, true}, {3, -2, true}, {3, -1, true}, {0, 5, true}, {7, 2, true}},
         {"a", "r", "b", "s", "z"}},
        {"unique add of a present pair",
         [](TShowDataList& l) { AddShowDataItemUnique(Item(0, 5, {"other"}, 9.0), l); },
         {{3, -1, true}, {3, -2, true}, {3, -1, true}, {0, 5, true}},
         {"a", "r", "b", "s"}},
        {"unique add of a new pair",
         [](TShowDataList& l) { AddShowDataItemUnique(Item(0, 6, {"t"}), l); },
         {{3, -1, true}, {3, -2, true}, {3, -1, true}, {0, 5, true}, {0, 6, true}},
         {"a", "r", "b", "s", "t"}},
        {"new custom item",
         [](TShowDataList& l) { EXPECT_EQ(AddNewCustomInfoItem(l), 4); },
         {{3, -1, true}, {3, -2, true}, {3, -1, true}, {0, 5, true}, {4, -1, false}},
         {"a", "r", "b", "s", Gbk(u"新自定义信息")}},
        {"shown subset",
         [](TShowDataList& l) {
             // Hides the resource item, which is then the one left out of the subset.
             l[1].Shown = false;
             l = GetShownShowDataItems(l);
         },
         {{3, -1, true}, {3, -1, true}, {0, 5, true}},
         {"a", "b", "s"}},
        {"standard subset", [](TShowDataList& l) { l = GetStandardShowDataItems(l); }, {{0, 5, true}}, {"s"}},
        {"custom subset",
         [](TShowDataList& l) { l = GetCustomInfoItems(l); },
         {{3, -1, true}, {3, -1, true}},
         {"a", "b"}},
    };
    for (const auto& c : cases) {
        TShowDataList list = start;
        c.op(list);
        EXPECT_EQ(Pairs(list), c.pairs) << c.name;
        std::vector<std::string> texts;
        for (const TGanttShowData& d : list) texts.push_back(ConvertToStdString(d.GetText()));
        EXPECT_EQ(texts, c.firstTexts) << c.name;
    }

    // The probes carry no texts, so the match rests on index and kind alone.
    EXPECT_EQ(IndexOfShowData(Item(3, -1), start), 0);
    EXPECT_EQ(IndexOfShowData(Item(3, -2), start), 1);
    EXPECT_EQ(IndexOfShowData(Item(3, -3), start), -1);

    TGanttShowData found = Item(8, 8, {"untouched"});
    // A failed search must leave the caller's item alone.
    EXPECT_FALSE(FindShowDataItem(1, 1, found, start));
    EXPECT_EQ(found.Texts, std::vector<std::string>{"untouched"});
    EXPECT_TRUE(FindShowDataItem(3, -1, found, start));
    // The whole item is copied out, and it is the first of the duplicates, with text "a" and not
    // "b".
    EXPECT_TRUE(found.IsEqual(start[0]));

    std::vector<UnicodeString> lines{u"kept"};
    AddShowDataToStrings(lines, start);
    EXPECT_EQ(lines, (std::vector<UnicodeString>{u"kept", u"a", u"r", u"b", u"s"}));
}

// A new custom item gets the highest index among items of kind -1, plus one, with 0 as the floor.
// Indexes 1, 2 and 5 therefore give 6, without filling the gap; index 9 of kind -2 is not counted,
// and -4 does not pull the maximum below 0.
TEST(ShowDataList, CustomInfoNumbering)
{
    const struct {
        TShowDataList list;
        int max;
    } cases[] = {
        {{}, 0},
        {{Item(7, 3), Item(9, -2)}, 0},
        {{Item(-4, -1)}, 0},
        {{Item(1, -1), Item(2, -1), Item(5, -1)}, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetMaxCustomInfoIndex(c.list), c.max);
        TShowDataList l = c.list;
        EXPECT_EQ(AddNewCustomInfoItem(l), c.max + 1);
        const TGanttShowData& added = l.back();
        EXPECT_EQ(added.DataKind, -1);
        EXPECT_EQ(added.Width, 80.0);
        EXPECT_EQ(added.Alignment, 1);
        EXPECT_FALSE(added.Shown);
        EXPECT_FALSE(added.Merge);
        EXPECT_EQ(added.Reserved, 0);
        EXPECT_EQ(added.GetText(), u"新自定义信息");
    }
}

TEST(ShowDataList, EqualityCopyAndRecord)
{
    const TShowDataList ab{Item(1, 1, {"a"}), Item(2, 2, {"b"})};
    // The same two items swapped: list equality depends on order as well as content.
    const TShowDataList ba{ab[1], ab[0]};
    EXPECT_TRUE(IsEqualShowDataList({}, {}));
    EXPECT_TRUE(IsEqualShowDataList(ab, ab));
    EXPECT_FALSE(IsEqualShowDataList(ab, ba));
    EXPECT_FALSE(IsEqualShowDataList(ab, {ab[0]}));

    TShowDataList dest{Item(9, 9)};
    AssignShowDataList(dest, ab);
    EXPECT_TRUE(IsEqualShowDataList(dest, ab));
    // Assigning a list to itself must not empty it before copying.
    AssignShowDataList(dest, dest);
    EXPECT_TRUE(IsEqualShowDataList(dest, ab));

    const std::string bytes = WriteBytes([&](int h) { WriteShowDataList(ab, h); });
    // 4 bytes of count, then for each item the 46 bytes of a record without texts, 4 length bytes
    // and one character: 4 + 2 * 51 = 106.
    EXPECT_EQ(bytes.size(), 4u + 2 * (46 + 5));
    TShowDataList back{Item(5, 5)};
    EXPECT_FALSE(ReadBytes(bytes, [&](int h) { ReadShowDataList(back, h); }));
    EXPECT_TRUE(IsEqualShowDataList(back, ab));

    EXPECT_EQ(Hex(WriteBytes([&](int h) { WriteShowDataList({}, h); })), "00 00 00 00");
    // The list still holds two items here, so a stored count of zero has to clear it.
    EXPECT_FALSE(ReadBytes(Bytes("00 00 00 00"), [&](int h) { ReadShowDataList(back, h); }));
    EXPECT_TRUE(back.empty());
}
