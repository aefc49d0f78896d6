/*
 * Checks a work's data: defaults, comparison, copying, custom information, and the records it is
 * read from and written to. Records are put together by hand from small byte helpers and read with
 * LoadFromFile, or with LoadFromFileOld for the oldest layout; the number of bytes left over shows
 * whether the reader stopped at the right place. Written records are compared byte by byte,
 * because IsEqual forgives small differences. The last tests watch the bar style and resource
 * rows, whose storage may be shared but must never show through in values.
 */
#include "model/work_kinds.h"
#include "model/workdata.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

using namespace testsupport;

namespace {

// These helpers copy a value's bytes as they lie in memory, so the records they build are
// little-endian only on a little-endian machine.
std::string Int(std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string Dbl(double v) { return std::string(reinterpret_cast<const char*>(&v), 8); }
std::string Flt(float v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
// Text is stored as an int32 byte count and the bytes, with no closing zero.
std::string Text(const std::string& s) { return Int(static_cast<std::int32_t>(s.size())) + s; }
std::string Of(const std::function<void(int)>& w) { return WriteBytes(w); }

TEST(Workdata, DefaultsCopyAndCompare)
{
    Tworkdata a;
    Tworkdata b;
    EXPECT_TRUE(a.IsEqual(&b));
    EXPECT_FALSE(a.IsEqual(nullptr));
    EXPECT_EQ(a.type, workkind::Real);
    // A new work shows one blank resource row but has no uses, since that row names no resource.
    EXPECT_EQ(a.resList.GetItems().size(), 1u);
    EXPECT_TRUE(a.resourceUses.empty());

    // Starts, durations and quantities to 8 decimals; the schedule's starts exactly.
    const struct {
        const char* name;
        std::function<void(Tworkdata&)> change;
        bool equal;
    } cases[] = {
        {"start 1e-9", [](Tworkdata& d) { d.start += 1e-9; }, true},
        {"duration 1e-9", [](Tworkdata& d) { d.duration += 1e-9; }, true},
        {"ratio 1e-9", [](Tworkdata& d) { d.completionRatio += 1e-9; }, true},
        {"earliest start 1e-12", [](Tworkdata& d) { d.earliestStart += 1e-12; }, false},
        {"latest start 1e-12", [](Tworkdata& d) { d.latestStart += 1e-12; }, false},
        {"milestone width on", [](Tworkdata& d) { d.milestoneWidth = 100.0; }, false},
        {"spare text", [](Tworkdata& d) { d.spareText = "x"; }, false},
        {"custom info", [](Tworkdata& d) { d.customInfo.emplace_back(1, -1); }, false},
    };
    // Each change is made on a fresh work, so no case builds on the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tworkdata d;
        c.change(d);
        EXPECT_EQ(d.IsEqual(&a), c.equal);
    }

    // Copies share nothing and carry the schedule along.
    Tworkdata src;
    src.earliestStart = 3;
    src.latestStart = 4;
    src.critical = true;
    src.resourceUses.emplace_back();
    src.resourceUses.back().Number = "7";
    auto clone = src.Clone();
    Tworkdata copy(src);
    // The clone and the copy-constructed work go through the same checks. Each is changed in a use
    // and in its font, and the source must show neither change.
    for (Tworkdata* c : {clone.get(), &copy}) {
        EXPECT_TRUE(c->IsEqual(&src));
        c->resourceUses[0].Number = "8";
        c->font.Edit().SetFont("x", 20, clRed);
        EXPECT_EQ(src.resourceUses[0].Number, "7");
        EXPECT_FALSE(c->font.Get().IsEqual(src.font.Get()));
    }

    Tworkdata m;
    m.type = workkind::Milestone;
    // 2 leaves a milestone as it is, whereas 0 and 1 set the type to real and dummy whatever it
    // was before.
    m.SetDummy(2);
    EXPECT_EQ(m.type, workkind::Milestone);
    m.SetDummy(0);
    EXPECT_EQ(m.type, workkind::Real);
    m.SetDummy(1);
    EXPECT_EQ(m.type, workkind::Dummy);

    Tworkdata p;
    p.start = 5;
    p.duration = 10;
    // The default completion ratio is -0.01, so the point lies just before the start: 5 + 10 *
    // -0.01 = 4.9.
    EXPECT_DOUBLE_EQ(p.GetProgressPoint(), 4.9);
    EXPECT_EQ(p.GetFinish(), 15.0);
}

TEST(Workdata, CustomInformation)
{
    Tworkdata d;
    // Asking for an index the work lacks gives a default item carrying that index, not a failure.
    TGanttShowData def = d.GetCustomInfo(4);
    EXPECT_EQ(def.Index, 4);
    EXPECT_EQ(def.DataKind, -1);
    EXPECT_TRUE(def.Texts.empty());
    EXPECT_TRUE(def.Shown);

    TGanttShowData first(3, -1), second(3, -1), other(3, 0);
    first.Texts = {"a"};
    second.Texts = {"b"};
    other.Texts = {"c"};
    // The item of kind 0 is put first on purpose: a lookup by index alone would return its text c
    // instead of a.
    d.SetCustomInfoList({other, first, second});
    EXPECT_EQ(d.GetCustomInfo(3).Texts, std::vector<std::string>{"a"});
    // A call removes just the first match and returns how many items went, so the second item then
    // becomes the one that is found.
    EXPECT_EQ(d.RemoveCustomInfo(3), 1);
    EXPECT_EQ(d.GetCustomInfo(3).Texts, std::vector<std::string>{"b"});
    EXPECT_EQ(d.RemoveCustomInfo(3), 1);
    EXPECT_EQ(d.RemoveCustomInfo(3), 0);
    EXPECT_EQ(d.customInfo.size(), 1u); // the item of another kind stays
    // The list is handed its own contents here, which must survive being assigned to themselves.
    d.SetCustomInfoList(d.customInfo);
    EXPECT_EQ(d.customInfo.size(), 1u);

    TGanttgraStyle style;
    style.Height = 9;
    // The style is stored even though it is switched off; the flag alone decides whether the work
    // counts as having its own.
    d.SetOwnBarStyle(false, style);
    EXPECT_FALSE(d.HasOwnBarStyle());
    EXPECT_EQ(d.ownBarStyle.Get().Height, 9);
    // A flag of 2 does not count as switched on.
    d.ownBarStyleFlag = 2;
    EXPECT_FALSE(d.HasOwnBarStyle());
}

// The default record, version 6, written out.
std::string DefaultRecord()
{
    // The font, bar style and resource rows are written by their own SaveToFile, so this record
    // pins down the layout around them and not their inner formats.
    Tworkdata d;
    const std::string solid = "\xca\xb5\xcf\xdf";
    // The flags, numbers, integers, colours and texts each begin with their own count, which lets
    // a reader cope with lists of other lengths. The last two numbers are the default completion
    // ratio of -0.01 and milestone width of -100.
    return Int(6) + Int(5) + std::string(5, '\0') +                       // flags
           Int(5) + Dbl(0) + Dbl(0) + Dbl(0) + Dbl(-0.01) + Dbl(-100.0) + // numbers
           Int(6) + Int(1) + Int(0) + Int(0) + Int(0) + Int(0) + Int(0) + // integers
           Int(1) + Int(0x0000FFFF) +                                     // line colour
           Int(8) + Text("") + Text(solid) + Text(workkind::Real) + Text("") + Text("") + Text("") + Text("") +
           Text("") + // texts
           Of([&](int h) { d.font.Get().SaveToFile(h); }) + Of([&](int h) { d.ownBarStyle.Get().SaveToFile(h); }) +
           Int(0) + // custom information
           Of([&](int h) { d.resList.SaveToFile(h); });
}

TEST(WorkdataRecord, Version6)
{
    Tworkdata d;
    const std::string bytes = Of([&](int h) { d.SaveToFile(h); });
    EXPECT_EQ(Hex(bytes), Hex(DefaultRecord()));
    // The font record is "宋体", 9 points, yellow.
    EXPECT_EQ(Hex(Of([&](int h) { d.font.Get().SaveToFile(h); }).substr(0, 16)),
              Hex(Int(3) + Text("\xcb\xce\xcc\xe5") + Int(0x0000FFFF)));

    Tworkdata full;
    full.name = "n";
    full.duration = 3.5;
    full.start = 2;
    full.critical = true;
    full.customLineStyle = true;
    full.workNumber = 12;
    full.spareText = "s";
    full.customInfo.emplace_back(2, -1);
    // The row is edited directly in the typed list, which leaves the work's own uses as they were.
    // Reading back rebuilds them, hence the difference below until full has been rebuilt as well.
    full.resList.GetItems()[0].GetRecSource().Id = 4;
    full.resList.GetItems()[0].GetRecSource().Amount = 7;
    Tworkdata back;
    EXPECT_FALSE(ReadBytes(Of([&](int h) { full.SaveToFile(h); }), [&](int h) { back.LoadFromFile(h); }));
    EXPECT_FALSE(back.IsEqual(&full)); // its uses were rebuilt from the typed list
    ASSERT_EQ(back.resourceUses.size(), 1u);
    EXPECT_EQ(back.resourceUses[0].Number, "4");
    full.RebuildResourceUses(full.resourceUses);
    EXPECT_TRUE(back.IsEqual(&full));
    EXPECT_FALSE(back.readFromOlderRecord);
}

TEST(WorkdataRecord, Version6ListsOfOtherLengths)
{
    // Cuts off the version (4 bytes) and the flag list (a count of 4 bytes and 5 flags), so that
    // each case can put another flag list in front.
    const std::string rest = DefaultRecord().substr(4 + 9);
    struct Case {
        const char* name;
        std::string flags;
        bool lineStyle, critical;
    } cases[] = {
        {"three flags", Int(3) + Bytes("00 00 00"), true, true},
        {"seven flags, a 2 is set", Int(7) + Bytes("00 00 00 02 00 01 01"), true, false},
    };
    // The fourth flag is the line style and the fifth the critical mark. With three flags both are
    // missing and read as set. With seven, the fourth is 2 and counts as set, the fifth is 0, and
    // the two extra ones are skipped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tworkdata d;
        std::int64_t left = -1;
        EXPECT_FALSE(ReadBytes(
            Int(6) + c.flags + rest + "z", [&](int h) { d.LoadFromFile(h); }, &left));
        // Only the added z may be left: the flag list has to be passed over by its stated count,
        // or the lists after it would be read from the wrong place.
        EXPECT_EQ(left, 1);
        EXPECT_EQ(d.customLineStyle, c.lineStyle);
        EXPECT_EQ(d.critical, c.critical);
        EXPECT_EQ(d.milestoneWidth, -100.0);
        EXPECT_EQ(d.type, workkind::Real);
    }
    // Versions above 6 read as 6; 0 and 1 are the version alone.
    for (std::int32_t v : {7, 9}) {
        Tworkdata d;
        std::int64_t left = -1;
        ReadBytes(
            Int(v) + DefaultRecord().substr(4), [&](int h) { d.LoadFromFile(h); }, &left);
        EXPECT_EQ(left, 0);
    }
    // The four bytes after the version must stay unread.
    for (std::int32_t v : {0, 1}) {
        Tworkdata d;
        std::int64_t left = -1;
        ReadBytes(
            Int(v) + "abcd", [&](int h) { d.LoadFromFile(h); }, &left);
        EXPECT_EQ(left, 4);
    }
}

// A record of versions 2 to 5 with duration 2.7 and start 1.25 (float32).
std::string OlderRecord(std::int32_t version)
{
    TZkFont font;
    // Unlike version 6, these layouts have no counts for groups of fields: the fields simply
    // follow one another, so their order here must match the reader exactly.
    std::string r = Int(version) + Text("name") + Of([&](int h) { font.SaveToFile(h); }) + Bytes("01 00 01 00") +
                    Int(3) + Int(0x0000FF) + Text("line") + Int(1) + Int(2) + Flt(2.7f) + Text("type") + Int(0) +
                    Int(0) + Flt(1.25f) + Bytes("01") + Text("caption") + Text("group") + Int(5) + Dbl(8.5) +
                    Text("m3") + Int(0) /* no uses */ + Text("budget") + Text("spare") + Dbl(0) + Dbl(0) + Int(17) +
                    Dbl(0.5);
    // Later versions only add fields at the end: the milestone width from 3, the bar style flag
    // and style from 4, the custom information from 5.
    if (version >= 3) r += Dbl(40.0);
    if (version >= 4)
        r += Int(1) + Of([](int h) {
                 TGanttgraStyle s;
                 s.Height = 11;
                 s.SaveToFile(h);
             });
    if (version >= 5) {
        TShowDataList list{TGanttShowData(2, -1)};
        r += Of([&](int h) { WriteShowDataList(list, h); });
    }
    return r;
}

TEST(WorkdataRecord, Versions2To5)
{
    for (std::int32_t v = 2; v <= 5; ++v) {
        SCOPED_TRACE(v);
        Tworkdata d;
        std::int64_t left = -1;
        EXPECT_FALSE(ReadBytes(
            OlderRecord(v) + "z", [&](int h) { d.LoadFromFile(h); }, &left));
        // The z stands in for whatever follows the record; reading too little or too much would
        // change this count.
        EXPECT_EQ(left, 1);
        EXPECT_EQ(d.name, "name");
        EXPECT_TRUE(d.customFont);
        EXPECT_FALSE(d.customLineWidth);
        EXPECT_EQ(d.lineWidth, 3);
        EXPECT_EQ(d.namePosition, 2);
        // 0.7 of a day is 16.8 hours, which is cut to 16 and not rounded to 17.
        EXPECT_DOUBLE_EQ(d.duration, 2.0 + 16.0 / 24.0); // whole hours only
        EXPECT_DOUBLE_EQ(d.start, 1.25);
        EXPECT_EQ(d.type, "type");
        EXPECT_TRUE(d.critical);
        EXPECT_EQ(d.groupNumber, 5);
        EXPECT_EQ(d.quantity, 8.5);
        EXPECT_EQ(d.budgetCategory, "budget");
        EXPECT_EQ(d.workNumber, 17);
        EXPECT_EQ(d.completionRatio, 0.5);
        // A field that the version does not have keeps the default of a new work, here -100 for
        // the width.
        EXPECT_EQ(d.milestoneWidth, v >= 3 ? 40.0 : -100.0);
        EXPECT_EQ(d.ownBarStyleFlag, v >= 4 ? 1 : 0);
        EXPECT_EQ(d.ownBarStyle.Get().Height, v >= 4 ? 11.0 : TGanttgraStyle().Height);
        EXPECT_EQ(d.customInfo.size(), v >= 5 ? 1u : 0u);
        EXPECT_TRUE(d.readFromOlderRecord);
    }
}

TEST(WorkdataRecord, OldestLayoutByProgramVersion)
{
    // Font body of the oldest records: colour, stream name, size.
    const std::string fontBody = Int(0xFF) + Text("Arial") + Int(10);
    // The record holds no version number. The program version passed to LoadFromFileOld decides
    // which fields are expected, so the builder has to add them at the same thresholds.
    auto record = [&](double v) {
        std::string r = Text("old") + fontBody + Bytes("00 00 00 01") + Int(2) + Int(0) + Text("s") + Int(0) + Int(0) +
                        Flt(2.7f) + Text("t") + Int(0) + Int(0) + Flt(1.0f) + Bytes("00");
        if (v >= 1.2) r += Text("c") + Text("g") + Int(9) + Dbl(3.0);
        if (v >= 1.28) r += Text("u");
        r += Int(0); // resource uses
        if (v >= 1.38) r += Text("b") + Text("x") + Dbl(0) + Dbl(0) + Int(4);
        if (v >= 1.5) r += Dbl(0.25);
        return r;
    };
    // The versions lie on both sides of the thresholds: 1.19 has no group fields and 1.2 has them,
    // while the work number appears with 1.4, above 1.38.
    const struct {
        double v;
        std::int32_t group;
        double ratio;
        std::int32_t number;
    } cases[] = {
        {1.19, 0, -0.01, 0}, {1.2, 9, -0.01, 0}, {1.4, 9, -0.01, 4}, {1.505, 9, -0.01, 4}, {1.509, 9, 0.25, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        Tworkdata d;
        d.completionRatio = 0.75; // left as it was when the record has none
        std::int64_t left = -1;
        EXPECT_FALSE(ReadBytes(
            record(c.v), [&](int h) { d.LoadFromFileOld(h, c.v); }, &left));
        // Nothing may be left over, even where a stored value is not taken into the work.
        EXPECT_EQ(left, 0);
        EXPECT_EQ(d.name, "old");
        // The expected value is widened from float too, since 2.7f is not exactly the double 2.7.
        EXPECT_EQ(d.duration, static_cast<double>(2.7f)); // taken unchanged
        EXPECT_TRUE(d.customLineStyle);
        EXPECT_EQ(d.groupNumber, c.group);
        EXPECT_EQ(d.workNumber, c.number);
        // At 1.4 the record has no ratio and 0.75 stays. At 1.505 the ratio is in the record but
        // the work ends up with -0.01; at 1.509 the stored 0.25 is kept.
        EXPECT_EQ(d.completionRatio, c.v < 1.5 ? 0.75 : c.ratio);
    }
}

} // namespace

// The own bar style and the resource rows of a work are kept only once set, but
// read, compare, copy and store exactly as if every work had its own.
TEST(Workdata, StylesAndRowsNeverSetStillCountInFull)
{
    // Apart from the first, each style differs from the default in one respect only, so a shortcut
    // that took it for the default would lose that difference.
    const struct {
        const char* what;
        std::function<void(TGanttgraStyle&)> change;
    } styles[] = {
        {"the default style", [](TGanttgraStyle&) {}},
        {"a font colour only", [](TGanttgraStyle& s) { s.Font.GetFont().Color = 5; }},
        {"a charset only", [](TGanttgraStyle& s) { s.Font.GetFont().Charset = 134; }},
        {"a height", [](TGanttgraStyle& s) { s.Height = 3; }},
        {"a text above", [](TGanttgraStyle& s) { s.AboveTexts.emplace_back(1, 2); }},
    };
    for (const auto& c : styles) {
        TGanttgraStyle style;
        c.change(style);
        const std::string record = Of([&](int h) { style.SaveToFile(h); });
        Tworkdata d;
        EXPECT_FALSE(ReadBytes(record, [&](int h) { d.ownBarStyle.LoadFromFile(h); })) << c.what;
        // The bytes are compared rather than the styles, so a difference that a comparison might
        // pass over still counts.
        EXPECT_EQ(Hex(Of([&](int h) { d.ownBarStyle.Get().SaveToFile(h); })), Hex(record)) << c.what;
        Tworkdata copy(d);
        EXPECT_EQ(Hex(Of([&](int h) { copy.ownBarStyle.Get().SaveToFile(h); })), Hex(record)) << c.what;
    }

    // Editing a copy's style or rows leaves the source alone.
    Tworkdata a;
    Tworkdata b(a);
    b.ownBarStyle.Edit().Height = 9;
    b.resList.GetItems()[0].GetRecSource().Amount = 2;
    EXPECT_EQ(a.ownBarStyle.Get().Height, TGanttgraStyle().Height);
    EXPECT_EQ(a.resList.GetItems()[0].GetRecSource().Amount, 0.0);
    EXPECT_FALSE(a.IsEqual(&b));
    // Once the values are put back the two works are equal again: equality goes by the contents,
    // not by whether a work has been given storage of its own.
    b.ownBarStyle.Edit().Height = TGanttgraStyle().Height;
    b.resList.GetItems()[0].GetRecSource().Amount = 0;
    EXPECT_TRUE(a.IsEqual(&b));
    // An empty list is not the same as an untouched one, which shows one blank row.
    b.resList.SetItems({});
    EXPECT_FALSE(a.IsEqual(&b));

    // A row list of an unknown version keeps the one new row; version 0 replaces it.
    const struct {
        std::string bytes;
        std::size_t rows;
    } lists[] = {{Int(1), 1}, {Int(0) + Int(0), 0}};
    for (const auto& l : lists) {
        Tworkdata d;
        EXPECT_FALSE(ReadBytes(l.bytes, [&](int h) { d.resList.LoadFromFile(h); }));
        // The rows are read through a const list, so that looking at them does not ask for an
        // editable one.
        EXPECT_EQ(std::as_const(d.resList).GetItems().size(), l.rows);
    }
}

namespace {

// A list that holds no rows of its own shows the one new row all such lists share.
bool HoldsOwnRows(const TWorkReslist& list)
{
    const TWorkReslist untouched;
    // Compares addresses, not contents: a list with a blank row of its own counts as holding rows
    // even though it looks the same as an untouched one.
    return &list.GetItems() != &untouched.GetItems();
}

} // namespace

// A plan read from a file holds what the plan that was saved held: the blank
// resource row every untouched work saves takes no storage once read back, nor
// in the copies that undo and printing make of it.
TEST(WorkdataRecord, ReadBackHoldsNoMoreThanTheSavedWork)
{
    // The last case changes only the measure mode. Such a row still names no resource, but it
    // differs from the blank one and so must be kept.
    const struct {
        const char* name;
        std::function<void(Tworkdata&)> change;
    } cases[] = {
        {"a new work", [](Tworkdata&) {}},
        {"a work with a long name", [](Tworkdata& d) { d.name = std::string(40, 'n'); }},
        {"a work with a resource row",
         [](Tworkdata& d) {
             d.resList.GetItems()[0].GetRecSource().Id = 3;
             d.resList.GetItems()[0].GetRecSource().Amount = 7;
         }},
        {"a work with a row of no resource", [](Tworkdata& d) { d.resList.GetItems()[0].SetMeasureMode(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tworkdata saved;
        c.change(saved);
        // Reading back rebuilds the uses from the rows, and IsEqual compares them, so the saved
        // work needs its uses brought in line first.
        saved.RebuildResourceUses(saved.resourceUses);
        const std::string record = Of([&](int h) { saved.SaveToFile(h); });
        Tworkdata back;
        EXPECT_FALSE(ReadBytes(record, [&](int h) { back.LoadFromFile(h); }));
        EXPECT_TRUE(back.IsEqual(&saved));
        // Saving the work again must give the same bytes, so sharing the blank row must not drop
        // it from the record.
        EXPECT_EQ(Hex(Of([&](int h) { back.SaveToFile(h); })), Hex(record));

        const std::unique_ptr<Tworkdata> copy = back.Clone();
        for (const Tworkdata* d : {&back, copy.get()}) {
            EXPECT_EQ(HoldsOwnRows(d->resList), HoldsOwnRows(saved.resList));
            // Capacity is compared with the saved size, so room reserved while reading or copying
            // but never used fails the check too. For a new work both are 0.
            EXPECT_EQ(d->resourceUses.capacity(), saved.resourceUses.size());
        }
    }
}
