/*
 * Checks TGanttRowStyle, which holds colours, a font and five bar styles. Its record and IsEqual
 * cover the critical, normal and milestone styles, so the suspended and gap styles are checked by
 * themselves. SetBarTexts puts one set of text lists into the same three, and ChooseBarStyle picks
 * one of the five, or a bar's own style, from a set of flags.
 */
#include "style_test_support.h"
#include "styles/row_style.h"

#include <gtest/gtest.h>

using styletest::SongtiFontRecord;
using testsupport::Bytes;
using testsupport::Hex;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

TEST(RowStyle, Defaults)
{
    const TGanttRowStyle r;
    EXPECT_EQ(r.BackColor, 0);
    EXPECT_EQ(r.TextColor, RGBColor(255, 255, 128));
    EXPECT_EQ(r.TextPrintColor, 0);
    EXPECT_EQ(r.Font.GetFont().Name, u"宋体");
    EXPECT_EQ(r.Font.GetFont().Size(), 10);
    EXPECT_EQ(r.Font.GetFont().Color, RGBColor(255, 255, 128));

    const TColor red = RGBColor(255, 0, 0), white = RGBColor(255, 255, 255), yellow = RGBColor(255, 255, 0);
    // The table points into r, so it is valid as long as r is. The critical style is the one with
    // a print colour other than 0.
    const struct {
        const TGanttgraStyle* style;
        int fill, pen;
        double height;
        TColor color, printColor;
        std::size_t above;
    } expected[] = {
        {&r.CriticalStyle, 0, 0, 6.0, red, red, 1},  {&r.NormalStyle, 5, 0, 6.0, white, 0, 1},
        {&r.MilestoneStyle, 0, 0, 6.0, white, 0, 1}, {&r.SuspendedStyle, 1, 2, 1.0, yellow, 0, 1},
        {&r.GapStyle, 1, 5, 1.0, yellow, 0, 0},
    };
    TGanttShowData workName(0, 3);
    workName.SetText(u"工作名称");
    workName.Width = 160.0;
    for (const auto& e : expected) {
        const TGanttgraStyle& s = *e.style;
        SCOPED_TRACE(&e - expected);
        EXPECT_EQ(s.Flag, 1);
        EXPECT_EQ(s.FillStyle, e.fill);
        EXPECT_EQ(s.PenStyle, e.pen);
        EXPECT_EQ(s.Height, e.height);
        EXPECT_EQ(s.Color, e.color);
        EXPECT_EQ(s.PrintColor, e.printColor);
        EXPECT_EQ(s.TextColor, yellow);
        EXPECT_EQ(s.TextPrintColor, 0);
        EXPECT_EQ(s.Font.GetFont().Name, u"宋体");
        // Ends the test on a wrong size, before item 0 is touched below.
        ASSERT_EQ(s.AboveTexts.size(), e.above);
        if (e.above) {
            EXPECT_TRUE(s.AboveTexts[0].IsEqual(workName));
        }
        EXPECT_TRUE(s.LeftTexts.empty() && s.RightTexts.empty() && s.BelowTexts.empty() && s.InsideTexts.empty());
    }
}

TEST(RowStyle, Record)
{
    const TGanttRowStyle r;
    const std::string bytes = WriteBytes([&](int h) { r.SaveToFile(h); });
    // 16 bytes of colours after the version, a 37-byte font, three 167-byte bar styles.
    EXPECT_EQ(bytes.size(), 558u);
    const std::string head = Bytes("00 00 00 00 03 00 00 00 00 00 00 00 FF FF 80 00 00 00 00 00") +
                             SongtiFontRecord("0A 00 00 00", "FF FF 80 00");
    EXPECT_EQ(Hex(bytes.substr(0, head.size())), Hex(head));
    // Each bar style writes the same bytes alone as inside the row, in the order critical, normal,
    // milestone.
    const std::string bars = WriteBytes([&](int h) {
        r.CriticalStyle.SaveToFile(h);
        r.NormalStyle.SaveToFile(h);
        r.MilestoneStyle.SaveToFile(h);
    });
    EXPECT_EQ(bytes.substr(head.size()), bars);
    // The critical-work style: red on screen and in print, one work-name item above.
    EXPECT_EQ(Hex(bars.substr(0, 48)), Hex(Bytes("02 00 00 00 02 00 00 00 01 00 00 00 00 00 00 00"
                                                 " 01 00 00 00 00 00 00 00 00 00 18 40"
                                                 " 04 00 00 00 FF 00 00 00 FF 00 00 00 FF FF 00 00 00 00 00 00")));

    TGanttRowStyle written;
    written.BackColor = 7;
    written.TextColor = 8;
    written.Font.SetFont("abc", 12, 9);
    written.NormalStyle.Height = 3.0;
    written.NormalStyle.PenStyle = 3;
    written.MilestoneStyle.Color = 10;
    // This change and the one to the gap style do not reach the file. IsEqual passes over both, so
    // the last two checks compare them with the defaults.
    written.SuspendedStyle.Height = 4.0;
    written.GapStyle.AboveTexts.push_back(MakeWorkNameItem());
    TGanttRowStyle back;
    EXPECT_FALSE(ReadBytes(WriteBytes([&](int h) { written.SaveToFile(h); }), [&](int h) { back.LoadFromFile(h); }));
    EXPECT_TRUE(back.IsEqual([&] {
        TGanttRowStyle e = written;
        e.NormalStyle.PenStyle = 0; // the outline pen is not stored
        return e;
    }()));
    EXPECT_EQ(back.NormalStyle.PenStyle, 0);
    EXPECT_TRUE(back.SuspendedStyle.IsEqual(TGanttRowStyle().SuspendedStyle));
    EXPECT_TRUE(back.GapStyle.IsEqual(TGanttRowStyle().GapStyle));
}

// Missing colours become 0 here, while a bar style keeps its earlier ones. Both records are read
// into the same r: the first leaves 5 in BackColor, and the second, with a count of 0, has to
// bring it back to 0. TextColor starts as RGBColor(255, 255, 128), so its 0 comes from the read
// too.
TEST(RowStyle, ShortColourList)
{
    TGanttRowStyle r;
    const TGanttRowStyle fresh;
    const std::string rest = WriteBytes([&](int h) {
        fresh.Font.SaveToFile(h);
        fresh.CriticalStyle.SaveToFile(h);
        fresh.NormalStyle.SaveToFile(h);
        fresh.MilestoneStyle.SaveToFile(h);
    });
    // The first record says version 7 and is still read in the layout that SaveToFile writes as
    // version 0.
    for (const auto& [hex, back] :
         {std::pair{"07 00 00 00 01 00 00 00 05 00 00 00", 5}, {"00 00 00 00 00 00 00 00", 0}}) {
        std::int64_t left = -1;
        EXPECT_FALSE(ReadBytes(
            Bytes(hex) + rest, [&](int h) { r.LoadFromFile(h); }, &left));
        EXPECT_EQ(left, 0);
        EXPECT_EQ(r.BackColor, back);
        EXPECT_EQ(r.TextColor, 0);
        EXPECT_EQ(r.TextPrintColor, 0);
    }
}

// Rows that differ in the suspended or gap style alone count as equal, in line with the record,
// which holds neither. Code that has to notice such a change cannot rely on IsEqual.
TEST(RowStyle, EqualityLooksAtThreeBarStyles)
{
    const struct {
        const char* name;
        void (*change)(TGanttRowStyle&);
        bool equal;
    } cases[] = {
        {"ordinary height", [](TGanttRowStyle& r) { r.NormalStyle.Height = 7.0; }, false},
        {"milestone height", [](TGanttRowStyle& r) { r.MilestoneStyle.Height = 7.0; }, false},
        {"critical list", [](TGanttRowStyle& r) { r.CriticalStyle.AboveTexts.clear(); }, false},
        {"background", [](TGanttRowStyle& r) { r.BackColor = 1; }, false},
        {"text print colour", [](TGanttRowStyle& r) { r.TextPrintColor = 1; }, false},
        {"font style only", [](TGanttRowStyle& r) { r.Font.GetFont().Style = fsItalic; }, true},
        {"suspended style",
         [](TGanttRowStyle& r) {
             r.SuspendedStyle.Height = 9.0;
             r.SuspendedStyle.Color = 1;
         },
         true},
        {"work-gap style",
         [](TGanttRowStyle& r) {
             r.GapStyle.FillStyle = 0;
             r.GapStyle.AboveTexts.clear();
         },
         true},
    };
    const TGanttRowStyle base;
    for (const auto& c : cases) {
        TGanttRowStyle other;
        c.change(other);
        EXPECT_EQ(base.IsEqual(other), c.equal) << c.name;
    }
}

// The lists are replaced even by empty ones: the source has no AboveTexts, so the work-name item
// that each of the three styles began with goes.
TEST(RowStyle, SetBarTexts)
{
    TGanttgraStyle texts;
    // No default bar style has this height, so copying the whole style instead of its lists would
    // fail the height check for all three.
    texts.Height = 20.0;
    texts.Color = RGBColor(255, 0, 0);
    texts.FillStyle = 0;
    texts.LeftTexts = {TGanttShowData(0, 2)};
    texts.InsideTexts = {TGanttShowData(0, 5), TGanttShowData(0, 6)};

    TGanttRowStyle r;
    const TGanttRowStyle before;
    r.SetBarTexts(texts);
    for (auto [mine, old] : {std::pair{&r.CriticalStyle, &before.CriticalStyle},
                             {&r.NormalStyle, &before.NormalStyle},
                             {&r.MilestoneStyle, &before.MilestoneStyle}}) {
        EXPECT_EQ(mine->Height, old->Height);
        EXPECT_EQ(mine->Color, old->Color);
        EXPECT_EQ(mine->FillStyle, old->FillStyle);
        EXPECT_TRUE(IsEqualShowDataList(mine->LeftTexts, texts.LeftTexts));
        EXPECT_TRUE(mine->AboveTexts.empty());
        EXPECT_TRUE(IsEqualShowDataList(mine->InsideTexts, texts.InsideTexts));
    }
    // SetBarTexts leaves these two alone, so the suspended style keeps its work-name item.
    EXPECT_TRUE(r.SuspendedStyle.IsEqual(before.SuspendedStyle));
    EXPECT_TRUE(r.GapStyle.IsEqual(before.GapStyle));
}

// A bar's own style goes before all the flags, milestone and suspended each go before critical,
// and with no flag set the normal style is taken.
TEST(RowStyle, ChooseBarStyle)
{
    const TGanttRowStyle r;
    const TGanttgraStyle own;
    const struct {
        const char* name;
        bool critical, milestone, suspended, gap, hasOwn;
        // Compared by address, so ChooseBarStyle has to return a reference to the style itself and
        // not to a copy with equal contents.
        const TGanttgraStyle* chosen;
    } cases[] = {
        {"ordinary", false, false, false, false, false, &r.NormalStyle},
        {"critical", true, false, false, false, false, &r.CriticalStyle},
        {"critical milestone", true, true, false, false, false, &r.MilestoneStyle},
        {"critical suspended work", true, false, true, false, false, &r.SuspendedStyle},
        {"work gap", false, false, false, true, false, &r.GapStyle},
        {"own style wins", true, true, true, true, true, &own},
    };
    for (const auto& c : cases)
        EXPECT_EQ(&r.ChooseBarStyle(c.critical, c.milestone, c.suspended, c.gap, c.hasOwn ? &own : nullptr), c.chosen)
            << c.name;
}
