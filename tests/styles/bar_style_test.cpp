/*
 * Checks how a TGanttgraStyle is stored, compared and copied. Styles pass through WriteBytes and
 * ReadBytes as byte strings, so SaveToFile is held to an exact layout and LoadFromFile can be
 * given records built by hand. Filled() gives a style unlike the default one, which shows whether
 * a field was read, reset or left alone. The last test reads several records through one handle
 * under a TFileReadContext and expects the same styles as reading each without it.
 */
#include "platform/read_context.h"
#include "style_test_support.h"
#include "styles/bar_style.h"

#include <gtest/gtest.h>

#include <vector>

using styletest::SongtiFontRecord;
using testsupport::Bytes;
using testsupport::Hex;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

TGanttShowData Named(int index, int kind, const char* text)
{
    TGanttShowData d(index, kind);
    d.Texts = {text};
    return d;
}

// A style whose every field differs from the defaults.
TGanttgraStyle Filled()
{
    TGanttgraStyle s;
    s.Flag = 4;
    s.FillStyle = 6;
    s.PenStyle = 2;
    s.Height = 7.123456789012345;
    s.Color = 11;
    s.PrintColor = 12;
    s.TextColor = 13;
    s.TextPrintColor = 14;
    s.Font.SetFont("abc", 9, 15);
    s.Font.GetFont().Style = fsBold;
    s.Font.GetFont().Charset = 134;
    s.LeftTexts = {Named(0, 2, "L")};
    s.AboveTexts = {Named(0, 3, "A"), Named(1, -1, "A2")};
    s.RightTexts = {Named(0, 5, "R")};
    s.BelowTexts = {Named(2, -2, "B")};
    s.InsideTexts = {Named(0, 12, "I")};
    return s;
}

} // namespace

TEST(BarStyle, DefaultsAndRecord)
{
    const TGanttgraStyle s;
    EXPECT_EQ(s.Flag, 1);
    EXPECT_EQ(s.FillStyle, 0);
    EXPECT_EQ(s.PenStyle, 0);
    EXPECT_EQ(s.Height, 6.0);
    EXPECT_EQ(s.Color, RGBColor(255, 0, 0));
    EXPECT_EQ(s.PrintColor, 0);
    EXPECT_EQ(s.TextColor, RGBColor(255, 255, 0));
    EXPECT_EQ(s.TextPrintColor, 0);
    EXPECT_EQ(s.Font.GetFont().Name, u"宋体");
    EXPECT_EQ(s.Font.GetFont().Size(), 10);
    EXPECT_EQ(s.Font.GetFont().Color, RGBColor(255, 255, 0));
    for (const TShowDataList* l : {&s.LeftTexts, &s.AboveTexts, &s.RightTexts, &s.BelowTexts, &s.InsideTexts})
        EXPECT_TRUE(l->empty());

    const std::string bytes = WriteBytes([&](int h) { s.SaveToFile(h); });
    // 4 bytes for the version, 12 for two integers with their count, 12 for the height, 20 for
    // four colours, 20 for five empty lists, 4 for the font count and 37 for the font make 109.
    EXPECT_EQ(bytes.size(), 109u);
    EXPECT_EQ(Hex(bytes), Hex(Bytes("02 00 00 00"
                                    " 02 00 00 00 01 00 00 00 00 00 00 00"
                                    " 01 00 00 00 00 00 00 00 00 00 18 40"
                                    " 04 00 00 00 FF 00 00 00 00 00 00 00 FF FF 00 00 00 00 00 00"
                                    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                                    " 01 00 00 00") +
                              SongtiFontRecord("0A 00 00 00", "FF FF 00 00")));
}

// SaveToFile leaves the pen out, so the style read back has the pen of the object it was read
// into. It needs the written pen before it can equal the source, because IsEqual does look at the
// pen.
TEST(BarStyle, RoundTripDropsOnlyTheOutlinePen)
{
    const TGanttgraStyle written = Filled();
    TGanttgraStyle back;
    // ReadBytes gives false for a good read; the damaged row counts in the settings tests give
    // true.
    EXPECT_FALSE(ReadBytes(WriteBytes([&](int h) { written.SaveToFile(h); }), [&](int h) { back.LoadFromFile(h); }));
    EXPECT_EQ(back.PenStyle, 0);
    EXPECT_EQ(back.Height, written.Height);
    EXPECT_EQ(back.Font.GetFont(), written.Font.GetFont());
    back.PenStyle = written.PenStyle;
    EXPECT_TRUE(back.IsEqual(written));
}

// The version decides which parts follow: 0 has the numbers alone, 1 adds the five lists and 2
// adds the font. Parts a version lacks stay as Filled() set them.
TEST(BarStyle, OlderNewerAndOddRecords)
{
    // Every record is read into Filled() and followed by the marker 0x63.
    const std::string list1 = Bytes("01 00 00 00") + WriteBytes([](int h) { Named(7, 7, "x").SaveToFile(h); });
    const std::string fiveLists = list1 + list1 + list1 + list1 + list1;
    const std::string font = Bytes("01 00 00 00") + SongtiFontRecord("0C 00 00 00", "05 00 00 00");
    // Flag 5, fill 3, height 2.0, colours 1 to 4.
    const std::string lists = Bytes("02 00 00 00 05 00 00 00 03 00 00 00 01 00 00 00 00 00 00 00 00 00 00 40"
                                    " 04 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00");
    // The short record has one integer, no height and two colours. Its fill becomes 0 and its
    // height 6.0, not the 6 and 7.12 of Filled(), while the two colours it lacks stay 13 and 14.
    const struct {
        const char* name;
        // In the long record the third integer 9, the second double 1.0 and the fifth colour 5 are
        // surplus. They are read and dropped; left in place, they would be taken for the start of
        // the next part.
        std::string record;
        std::int32_t flag, fill;
        double height;
        std::vector<TColor> colors;
        bool listsRead, fontRead;
    } cases[] = {
        {"version 0 keeps lists and font", Bytes("00 00 00 00") + lists, 5, 3, 2.0, {1, 2, 3, 4}, false, false},
        {"version 1 keeps the font", Bytes("01 00 00 00") + lists + fiveLists, 5, 3, 2.0, {1, 2, 3, 4}, true, false},
        {"version 2", Bytes("02 00 00 00") + lists + fiveLists + font, 5, 3, 2.0, {1, 2, 3, 4}, true, true},
        {"version 5 reads as 2", Bytes("05 00 00 00") + lists + fiveLists + font, 5, 3, 2.0, {1, 2, 3, 4}, true, true},
        {"version -1 reads as 2", Bytes("FF FF FF FF") + lists + fiveLists + font, 5, 3, 2.0, {1, 2, 3, 4}, true, true},
        {"short lists",
         Bytes("00 00 00 00 01 00 00 00 05 00 00 00 00 00 00 00 02 00 00 00 01 00 00 00 02 00 00 00"),
         5,
         0,
         6.0,
         {1, 2, 13, 14},
         false,
         false},
        {"long lists read to their end",
         Bytes("00 00 00 00 03 00 00 00 05 00 00 00 03 00 00 00 09 00 00 00"
               " 02 00 00 00 00 00 00 00 00 00 00 40 00 00 00 00 00 00 F0 3F"
               " 05 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00"),
         5,
         3,
         2.0,
         {1, 2, 3, 4},
         false,
         false},
    };
    for (const auto& c : cases) {
        TGanttgraStyle s = Filled();
        std::int32_t marker = 0;
        // Reading the marker next shows that LoadFromFile stopped right at the end of its record;
        // an integer too many or too few would give another value.
        EXPECT_FALSE(ReadBytes(c.record + Bytes("63 00 00 00"), [&](int h) {
            s.LoadFromFile(h);
            marker = ReadInt32(h);
        })) << c.name;
        EXPECT_EQ(marker, 0x63) << c.name;
        EXPECT_EQ(s.Flag, c.flag) << c.name;
        EXPECT_EQ(s.FillStyle, c.fill) << c.name;
        EXPECT_EQ(s.Height, c.height) << c.name;
        EXPECT_EQ((std::vector<TColor>{s.Color, s.PrintColor, s.TextColor, s.TextPrintColor}), c.colors) << c.name;
        EXPECT_EQ(s.PenStyle, 2) << c.name;
        // Size and index are both checked: a list that was appended to instead of replaced would
        // hold two items.
        EXPECT_EQ(s.InsideTexts.size() == 1 && s.InsideTexts[0].Index == 7, c.listsRead) << c.name;
        EXPECT_EQ(s.LeftTexts[0].Index == 7, c.listsRead) << c.name;
        EXPECT_EQ(s.Font.GetFont().Size(), c.fontRead ? 12 : 9) << c.name;
    }
}

// Each case changes one field of a new copy. The height has a tolerance between 1e-11 and 1e-9,
// and the pen counts as a difference although the record does not hold it.
TEST(BarStyle, Equality)
{
    const TGanttgraStyle base = Filled();
    const struct {
        const char* name;
        void (*change)(TGanttgraStyle&);
        bool equal;
    } cases[] = {
        {"height off by 1e-11", [](TGanttgraStyle& s) { s.Height += 1e-11; }, true},
        {"height off by 1e-9", [](TGanttgraStyle& s) { s.Height += 1e-9; }, false},
        {"font charset", [](TGanttgraStyle& s) { s.Font.GetFont().Charset = 1; }, true},
        {"font bold", [](TGanttgraStyle& s) { s.Font.GetFont().Style = 0; }, true},
        {"font colour", [](TGanttgraStyle& s) { s.Font.GetFont().Color = 99; },
         false}, // fonts compare by name, size and colour
        {"text colour", [](TGanttgraStyle& s) { s.TextColor = 99; }, false},
        {"text print colour", [](TGanttgraStyle& s) { s.TextPrintColor = 99; }, false},
        {"outline pen", [](TGanttgraStyle& s) { s.PenStyle = 0; }, false},
        {"flag", [](TGanttgraStyle& s) { s.Flag = 0; }, false},
        {"inside list", [](TGanttgraStyle& s) { s.InsideTexts.clear(); }, false},
    };
    for (const auto& c : cases) {
        TGanttgraStyle other = base;
        c.change(other);
        EXPECT_EQ(base.IsEqual(other), c.equal) << c.name;
    }
    EXPECT_TRUE(TGanttgraStyle().IsEqual(TGanttgraStyle()));
}

TEST(BarStyle, AssignTextsCopiesOnlyTheLists)
{
    TGanttgraStyle target;
    target.LeftTexts = {Named(1, 1, "old")};
    const TGanttgraStyle source = [] {
        TGanttgraStyle s = Filled();
        // An empty source list has to clear the "old" item in the target, not be skipped.
        s.LeftTexts.clear();
        return s;
    }();
    target.AssignTexts(source);
    EXPECT_TRUE(target.LeftTexts.empty());
    EXPECT_TRUE(IsEqualShowDataList(target.AboveTexts, source.AboveTexts));
    EXPECT_TRUE(IsEqualShowDataList(target.InsideTexts, source.InsideTexts));
    TGanttgraStyle defaults;
    defaults.AssignTexts(source);
    EXPECT_TRUE(target.IsEqual(defaults));
    EXPECT_EQ(target.Height, 6.0);
    EXPECT_EQ(target.Font.GetFont().Name, u"宋体");

    TGanttgraStyle copy;
    copy.Assign(source);
    EXPECT_TRUE(copy.IsEqual(source));
    EXPECT_EQ(copy.PenStyle, 2);
}

// The same bytes come twice, then go into a style with another pen, and an older version goes into
// new and filled styles. What is remembered from an earlier read must still respect the target,
// since the pen and, for version 0, the lists and font come from there.
TEST(BarStyle, ARecordReadAgainGivesWhatReadingItAfreshGives)
{
    const std::string padding(16, '\0'); // keeps each record clear of the end of the file
    const std::string current = WriteBytes([](int h) { Filled().SaveToFile(h); });
    // Version 0 leaves the lists and the font as they were.
    const std::string version0 =
        Bytes("00 00 00 00 02 00 00 00 05 00 00 00 03 00 00 00 01 00 00 00 00 00 00 00 00 00 00 40"
              " 04 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00");
    TGanttgraStyle pen;
    pen.PenStyle = psDot;
    const struct {
        const char* name;
        // A reference, so the strings above have to outlive the table.
        const std::string& bytes;
        TGanttgraStyle before;
    } reads[] = {
        {"current into new", current, TGanttgraStyle()}, {"current into new again", current, TGanttgraStyle()},
        {"current into another pen", current, pen},      {"version 0 into new", version0, TGanttgraStyle()},
        {"version 0 into filled", version0, Filled()},   {"version 0 into filled again", version0, Filled()},
    };
    // One after the other in one open that remembers them, as a plan file is
    // read, and each alone, field by field: the same styles.
    std::string file;
    for (const auto& r : reads) file += r.bytes;
    std::vector<TGanttgraStyle> remembered;
    ReadBytes(file + padding, [&](int h) {
        // Belongs to the handle for the length of this lambda. Without one FileReadContext(h) is
        // null, which the second loop asserts.
        TFileReadContext memory(h);
        for (const auto& r : reads) remembered.emplace_back(r.before).LoadFromFile(h);
        // The 16 bytes are the padding: a record seen before must still move the position past its
        // end.
        EXPECT_EQ(FileBytesLeft(h), 16);
    });
    ASSERT_EQ(remembered.size(), std::size(reads));
    for (std::size_t i = 0; i < std::size(reads); ++i) {
        TGanttgraStyle alone = reads[i].before;
        ReadBytes(reads[i].bytes + padding, [&](int h) {
            ASSERT_EQ(FileReadContext(h), nullptr);
            alone.LoadFromFile(h);
            EXPECT_EQ(FileBytesLeft(h), 16) << reads[i].name;
        });
        // Uses == because IsEqual would pass over a difference in font charset or bold.
        EXPECT_TRUE(remembered[i] == alone) << reads[i].name;
    }
}
