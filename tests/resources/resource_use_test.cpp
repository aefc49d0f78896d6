/*
 * Covers Trecsource, a use of a resource that may own the next use and so form a chain. The tests
 * check how its amounts follow from mode and span, how it fills a TRecSource or a TRecSource_dt,
 * and how whole chains are saved, loaded, compared and copied. Saving and loading go through the
 * chain from the head, while copying and assigning concern a single use and leave links alone.
 * Damaged input is reported through the result of the read helper, as are the bytes left over.
 */
#include "core/record_io.h"
#include "platform/messagebox.h"
#include "resources/dated_piece.h"
#include "resources/resource_record.h"
#include "resources/resource_use.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::Hex;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

// Mode 0 fixes the total and derives the per-day amount; mode 1 fixes the per-day amount and
// derives the total. The name is "n" plus the number, and unit, category and price are the same
// for each use, so tests can tell uses apart by number.
Trecsource MakeUse(const std::string& number, float start, float end, double total, std::int32_t mode, float perDay = 0)
{
    Trecsource u;
    u.Number = number;
    u.NameSpec = "n" + number;
    u.Unit = "t";
    u.Category = "c";
    u.UnitPrice = 1.5f;
    u.Start = start;
    u.End = end;
    u.TotalAmount = total;
    u.Mode = mode;
    u.DayAmount = perDay;
    return u;
}

// A chain of uses numbered 1..count behind a head of number 0.
std::unique_ptr<Trecsource> MakeChain(int count)
{
    // The head is included in count: MakeChain(3) gives the numbers 0, 1 and 2. Modes alternate
    // between 0 and 1 along the chain.
    auto head = std::make_unique<Trecsource>(MakeUse("0", 0, 1, 1, 0));
    Trecsource* tail = head.get();
    for (int i = 1; i < count; ++i) {
        tail->SetNext(std::make_unique<Trecsource>(MakeUse(std::to_string(i), float(i), float(i + 1), i, i % 2)));
        // Moving the tail along keeps the building linear; walking from the head for each link
        // would be far too slow for 200000 of them.
        tail = tail->GetNext();
    }
    return head;
}

// Counts the given use itself, so a use without a successor has length 1 and null has 0.
int ChainLength(const Trecsource* use)
{
    int n = 0;
    for (; use; use = use->GetNext()) ++n;
    return n;
}

} // namespace

// In mode 0 the per-day amount is total * factor / (End - Start): 30 * 2 / 10 = 6. An empty span
// gives 0 instead of a division by zero. In mode 1 the stored DayAmount is returned and the factor
// ignored, which is why a factor of 0 still gives 2.5. Any mode other than these two counts as 0,
// as the case with mode 2 shows.
TEST(ResourceUse, Amounts)
{
    const struct {
        const char* name;
        Trecsource use;
        double factor;
        double dayAmount;
    } cases[] = {
        {"total over 10 days", MakeUse("1", 5, 15, 30, 0), 1.0, 3.0},
        {"factor 2", MakeUse("1", 5, 15, 30, 0), 2.0, 6.0},
        {"no span", MakeUse("1", 5, 5, 30, 0), 1.0, 0.0},
        {"factor 0", MakeUse("1", 5, 15, 30, 0), 0.0, 0.0},
        {"per day fixed", MakeUse("1", 5, 15, 30, 1, 2.5f), 0.0, 2.5},
        {"other mode", MakeUse("1", 5, 15, 30, 2, 2.5f), 1.0, 0.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.use.GetDayAmount(c.factor), c.dayAmount) << c.name;

    // The stale per-day amount of 9 must give way to 10 / 4 = 2.5. The span comes from the
    // argument, and 0 days set the derived field to 0.
    Trecsource total = MakeUse("1", 0, 4, 10, 0, 9);
    total.RecalculateAmounts(4);
    EXPECT_EQ(total.DayAmount, 2.5f);
    total.RecalculateAmounts(0);
    EXPECT_EQ(total.DayAmount, 0.0f);
    // The other direction: 2.5 per day over 4 days makes a total of 10, and over 0 days a total of
    // 0.
    Trecsource perDay = MakeUse("1", 0, 4, 10, 1, 2.5f);
    perDay.RecalculateAmounts(4);
    EXPECT_EQ(perDay.TotalAmount, 10.0);
    perDay.RecalculateAmounts(0);
    EXPECT_EQ(perDay.TotalAmount, 0.0);
}

TEST(ResourceUse, RecordAndUsagePiece)
{
    Trecsource use = MakeUse("7", 1.5f, 3.5f, 10, 0);
    use.DrawKind = 1;
    TRecSource record;
    record.Id = 42;
    // The amount is the per-day amount with the factor applied, 10 * 2 / (3.5 - 1.5) = 10, and not
    // the total, which happens to be 10 as well. The piece below uses factor 1 and gets 5.
    use.FillRecSource(record, 2.0);
    EXPECT_EQ(record.Id, 42); // the id is the caller's
    EXPECT_EQ(record.Number, "7");
    EXPECT_EQ(record.NameSpec, "n7");
    EXPECT_EQ(record.Unit, "t");
    EXPECT_EQ(record.Category, "c");
    EXPECT_EQ(record.UnitPrice, 1.5);
    EXPECT_EQ(record.Amount, 10.0);

    // Starts with times that cannot result from the use, so both must be set.
    TRecSource_dt piece(-5, -5);
    use.ToUsagePiece(piece, 1.0);
    // Start and End count days and become plain seconds: 1.5 * 86400 = 129600 and 3.5 * 86400 =
    // 302400. The 8-hour shift of the calendar conversion in SetInterval does not apply here.
    EXPECT_EQ(piece.GetStartSeconds(), 129600);
    EXPECT_EQ(piece.GetEndSeconds(), 302400);
    EXPECT_EQ(piece.GetPerDayAmount(), 5.0);
    // The piece gets an id of 0, since a use has none to give.
    EXPECT_EQ(piece.GetRecSource().Id, 0);
    EXPECT_EQ(piece.Kind, 1);
}

// The texts are compared in the encoding of std::string used by the program, so they are converted
// from UTF-16 first. A kind outside 0 to 2 has an empty text.
TEST(ResourceUse, DrawKindTexts)
{
    const std::string line = ConvertToStdString(u"直线"), histogram = ConvertToStdString(u"直方图"),
                      curve = ConvertToStdString(u"曲线");
    const struct {
        std::int32_t kind;
        std::string text;
    } texts[] = {{0, line}, {1, histogram}, {2, curve}, {3, ""}, {-1, ""}};
    for (const auto& c : texts) {
        Trecsource u;
        u.DrawKind = c.kind;
        EXPECT_EQ(u.GetDrawKindText(), c.text) << c.kind;
    }
    const struct {
        std::string text;
        std::int32_t kind;
    } sets[] = {{histogram, 1}, {curve, 2}, {line, 0}, {line + " ", 5}, {"", 5}};
    for (const auto& c : sets) {
        Trecsource u;
        // 5 has no text, so it shows that an unknown text, even one with just a trailing blank,
        // leaves the kind alone.
        u.DrawKind = 5;
        u.SetDrawKindText(c.text);
        EXPECT_EQ(u.DrawKind, c.kind) << Hex(c.text);
    }
}

// Only ASCII digits make a number, and leading zeros are dropped: "0012" gives 12. A letter, a
// minus sign, a full-width digit or an empty string gives -1 and a warning. "99999999999" consists
// of digits but does not fit into 32 bits, so it gives -1 without a warning.
TEST(ResourceUse, NumberValue)
{
    const std::string fullWidthOne = ConvertToStdString(u"１");
    const struct {
        std::string number;
        std::int32_t value;
        bool warns;
    } cases[] = {
        {"0012", 12, false},      {"7", 7, false},  {"12a", -1, true},          {"", -1, true},
        {fullWidthOne, -1, true}, {"-1", -1, true}, {"99999999999", -1, false},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so the messages are counted from zero.
        TScriptedMessageBoxes boxes;
        Trecsource u;
        u.Number = c.number;
        u.NameSpec = ConvertToStdString(u"水泥");
        EXPECT_EQ(u.GetNumberValue(), c.value) << Hex(c.number);
        ASSERT_EQ(boxes.Messages().size(), c.warns ? 1u : 0u) << Hex(c.number);
        if (c.warns) {
            EXPECT_EQ(boxes.Messages()[0].Text, ConvertToUnicodeString(c.number) + u":水泥的资源编号必须为数字！");
            EXPECT_EQ(boxes.Messages()[0].Caption, u"警告");
            // Masks out everything but the icon, so the choice of buttons is left open.
            EXPECT_EQ(boxes.Messages()[0].Flags & MB_ICONMASK, MB_ICONWARNING);
        }
    }
}

// The order is version 2, four strings with their lengths, five doubles, then mode, drawing kind
// and link marker as 32-bit integers. The doubles are price 0.5, per-day amount 2.5, start 1, end
// 3 and total 10; fields held as float are widened to 8 bytes in the file.
TEST(ResourceUse, RecordByteLayout)
{
    Trecsource use;
    use.Number = "7";
    use.NameSpec = "ab";
    use.UnitPrice = 0.5f;
    use.DayAmount = 2.5f;
    use.Start = 1;
    use.End = 3;
    use.TotalAmount = 10;
    use.Mode = 1;
    use.DrawKind = 1;
    EXPECT_EQ(Hex(WriteBytes([&](int h) { use.SaveToFile(h); })),
              Hex(Bytes("02 00 00 00  01 00 00 00 37  02 00 00 00 61 62  00 00 00 00  00 00 00 00"
                        "  00 00 00 00 00 00 E0 3F  00 00 00 00 00 00 04 40  00 00 00 00 00 00 F0 3F"
                        "  00 00 00 00 00 00 08 40  00 00 00 00 00 00 24 40"
                        "  01 00 00 00  01 00 00 00  00 00 00 00")));
}

TEST(ResourceUse, ChainIsRecordsBackToBackWithLinkMarkers)
{
    auto chain = MakeChain(3);
    std::string expected;
    for (const Trecsource* u = chain.get(); u; u = u->GetNext()) {
        const Trecsource single(*u); // a copy carries no chain: its marker is 0
        std::string record = WriteBytes([&](int h) { single.SaveToFile(h); });
        // The marker is the last 4 bytes of a record; 1 says that another record follows directly.
        if (u->GetNext()) record.replace(record.size() - 4, 4, Bytes("01 00 00 00"));
        expected += record;
    }
    EXPECT_EQ(Hex(WriteBytes([&](int h) { chain->SaveToFile(h); })), Hex(expected));
}

TEST(ResourceUse, ChainsRoundTrip)
{
    // The long chain must be read, compared, written and destroyed without a call per link.
    for (int count : {1, 3, 200000}) {
        auto chain = MakeChain(count);
        // A kind that does not survive the round trip. The chains still compare equal below
        // because IsEqual ignores the drawing kind.
        chain->DrawKind = 2;
        const std::string bytes = WriteBytes([&](int h) { chain->SaveToFile(h); });
        Trecsource loaded;
        std::int64_t left = -1;
        EXPECT_FALSE(ReadBytes(
            bytes, [&](int h) { loaded.LoadFromFile(h); }, &left))
            << count;
        // Nothing may remain, or whatever is stored behind a chain would be read from the wrong
        // place.
        EXPECT_EQ(left, 0);
        EXPECT_EQ(ChainLength(&loaded), count);
        EXPECT_EQ(loaded.DrawKind, 0); // a stored curve comes back as a straight line
        EXPECT_TRUE(chain->IsEqual(&loaded)) << count;
        EXPECT_TRUE(loaded.IsEqual(chain.get())) << count;
    }
}

TEST(ResourceUse, Equality)
{
    // Here numbers are compared exactly, without the tolerance that TRecSource has for its amount:
    // a total of 4.000000001 already differs from 4.
    const Trecsource base = MakeUse("1", 0, 2, 4, 0, 2);
    auto with = [&](auto change) {
        Trecsource u = base;
        change(u);
        return u;
    };
    const struct {
        const char* name;
        Trecsource other;
        bool equal;
    } cases[] = {
        {"drawing kind only", with([](Trecsource& u) { u.DrawKind = 1; }), true},
        {"start", with([](Trecsource& u) { u.Start = 1e-7f; }), false},
        {"per-day amount", with([](Trecsource& u) { u.DayAmount = 2.0001f; }), false},
        {"total amount", with([](Trecsource& u) { u.TotalAmount = 4.000000001; }), false},
        {"mode", with([](Trecsource& u) { u.Mode = 1; }), false},
        {"category", with([](Trecsource& u) { u.Category = "C"; }), false},
        {"longer chain", with([](Trecsource& u) { u.SetNext(std::make_unique<Trecsource>()); }), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base.IsEqual(&c.other), c.equal) << c.name;
        // The longer chain has to be noticed from either side, also when the shorter one is the
        // caller and runs out first.
        EXPECT_EQ(c.other.IsEqual(&base), c.equal) << c.name;
    }
    EXPECT_FALSE(base.IsEqual(nullptr));

    // Chains that differ only in their last link differ.
    auto a = MakeChain(4), b = MakeChain(4);
    EXPECT_TRUE(a->IsEqual(b.get()));
    // Three steps from the head reach the last of four links, so a comparison that stops early
    // would fail here.
    b->GetNext()->GetNext()->GetNext()->Unit = "x";
    EXPECT_FALSE(a->IsEqual(b.get()));
}

// The copy constructor leaves the new use without a successor, while Assign and operator= replace
// the fields and keep the successor the target already owns. A pointer to that successor therefore
// stays valid. Assigning null changes nothing.
TEST(ResourceUse, CopiesNeverCarryChains)
{
    auto chain = MakeChain(3);
    Trecsource copy(*chain);
    EXPECT_EQ(copy.GetNext(), nullptr);
    EXPECT_EQ(copy.Number, "0");

    Trecsource target = MakeUse("9", 0, 1, 1, 1);
    target.SetNext(std::make_unique<Trecsource>(MakeUse("8", 0, 1, 1, 1)));
    Trecsource* kept = target.GetNext();
    target.Assign(chain->GetNext());
    EXPECT_EQ(target.Number, "1");
    EXPECT_EQ(target.GetNext(), kept);
    target.Assign(nullptr);
    EXPECT_EQ(target.Number, "1");
    target = *chain;
    EXPECT_EQ(target.Number, "0");
    EXPECT_EQ(target.GetNext(), kept);
}

TEST(ResourceUse, ReadsOnlyVersionTwoOnAndRefusesBrokenChains)
{
    const Trecsource before = MakeUse("5", 1, 2, 3, 1, 4);
    const std::string record = WriteBytes([](int h) { MakeUse("1", 0, 1, 1, 0).SaveToFile(h); });
    std::string promisesMore = record;
    // Turns the final marker from 0 to 1, so the record announces a successor that the bytes do
    // not hold.
    promisesMore.replace(promisesMore.size() - 4, 4, Bytes("01 00 00 00"));
    std::string highVersion = record;
    highVersion.replace(0, 4, Bytes("FF FF FF FF"));

    // Versions 0 and 1 are skipped without being damage, and the use keeps its fields. FF FF FF FF
    // is read like version 2, so a signed test for less than 2 would be wrong. Once reading has
    // begun, damage does not bring the old fields back, but a successor that cannot be read whole
    // is not linked: the length stays 1.
    const struct {
        const char* name;
        std::string bytes;
        bool damaged;
        bool changed;
        int length;
    } cases[] = {
        {"version 0", Bytes("00 00 00 00 AA"), false, false, 1},
        {"version 1", Bytes("01 00 00 00 AA"), false, false, 1},
        {"version -1 reads", highVersion, false, true, 1},
        {"marker with nothing behind", promisesMore, true, true, 1},
        {"marker with a short record behind", promisesMore + Bytes("02 00 00 00 00"), true, true, 1},
        {"string longer than the file", Bytes("02 00 00 00 FF FF 00 00 41"), true, true, 1},
    };
    for (const auto& c : cases) {
        Trecsource use = before;
        const bool damaged = ReadBytes(c.bytes, [&](int h) { use.LoadFromFile(h); });
        EXPECT_EQ(damaged, c.damaged) << c.name;
        EXPECT_EQ(!use.IsEqual(&before), c.changed) << c.name;
        EXPECT_EQ(ChainLength(&use), c.length) << c.name;
    }
}

// The old form has no version of its own; the caller passes it in. Its numbers are 4-byte floats
// except for the total, and the category stands after the per-day amount. Version 1.3 ends before
// total and mode, leaving 8 + 4 = 12 bytes, and gets total 0 and mode 1, which keeps the stored
// per-day amount in force. Version 1.31 reads both.
TEST(ResourceUse, OldLayout)
{
    // number "1", name "ab", unit "", price 0.5f, per day 2.0f, category "c", start 1.0f, end 3.0f
    const std::string common = Bytes("01 00 00 00 31  02 00 00 00 61 62  00 00 00 00  00 00 00 3F  00 00 00 40"
                                     "  01 00 00 00 63  00 00 80 3F  00 00 40 40");
    const std::string tail = Bytes("00 00 00 00 00 00 24 40  00 00 00 00"); // total 10, mode 0
    const struct {
        double version;
        std::int64_t left;
        double total;
        std::int32_t mode;
    } cases[] = {{1.3, 12, 0, 1}, {1.31, 0, 10, 0}};
    for (const auto& c : cases) {
        Trecsource use;
        std::int64_t left = -1;
        EXPECT_FALSE(ReadBytes(
            common + tail, [&](int h) { use.LoadFromFileOld(h, c.version); }, &left));
        EXPECT_EQ(left, c.left) << c.version;
        EXPECT_EQ(use.Number, "1");
        EXPECT_EQ(use.NameSpec, "ab");
        EXPECT_EQ(use.Unit, "");
        EXPECT_EQ(use.UnitPrice, 0.5f);
        EXPECT_EQ(use.DayAmount, 2.0f);
        EXPECT_EQ(use.Category, "c");
        EXPECT_EQ(use.Start, 1.0f);
        EXPECT_EQ(use.End, 3.0f);
        EXPECT_EQ(use.TotalAmount, c.total) << c.version;
        EXPECT_EQ(use.Mode, c.mode) << c.version;
        EXPECT_EQ(use.DrawKind, 0);
    }
}

// The first match wins: "7" stands at 2 and 3 and gives 2. Numbers are compared as text, so "07"
// is another number and "7 " is not found. Only the listed uses count, so "1", which sits behind
// the head of the chain, gives -1.
TEST(ResourceUse, IndexOfResourceNumber)
{
    auto chain = MakeChain(3); // numbers 0, 1, 2; only the head is listed
    Trecsource seven = MakeUse("7", 0, 1, 1, 0), zeroSeven = MakeUse("07", 0, 1, 1, 0), again = seven;
    const std::vector<Trecsource*> uses{chain.get(), &zeroSeven, &seven, &again};
    const struct {
        std::string number;
        std::int32_t index;
    } cases[] = {{"7", 2}, {"07", 1}, {"0", 0}, {"1", -1}, {"7 ", -1}};
    for (const auto& c : cases) EXPECT_EQ(IndexOfResourceNumber(uses, c.number), c.index) << c.number;
    EXPECT_EQ(IndexOfResourceNumber({}, "7"), -1);
}
