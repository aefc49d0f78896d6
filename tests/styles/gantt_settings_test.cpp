/*
 * Checks how TGanttSet is stored, compared and copied, and how its row styles are shared. Records
 * built by hand go through LoadFromFile over Filled() or new settings, to show which fields each
 * version sets and which keep their earlier values. The default row styles are one common list
 * until RowStyles.Edit() gives a set its own. The last two tests therefore look at
 * HasDefaultRowStyles() as well as at the values.
 */
#include "style_test_support.h"
#include "styles/gantt_settings.h"

#include <gtest/gtest.h>

using styletest::SongtiFontRecord;
using testsupport::Bytes;
using testsupport::Hex;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

// Settings whose every field differs from the defaults.
TGanttSet Filled()
{
    TGanttSet s;
    s.BackColor = 1;
    s.TextFont.SetFont("t", 11, 2);
    s.TextColor = 3;
    s.TextPrintColor = 4;
    s.CriticalStyle.Height = 2.0;
    s.NormalStyle.Color = 5;
    s.MilestoneStyle.FillStyle = 6;
    // Cuts the nine default rows to the first two. Edit() gives this set a list of its own first,
    // so the shared default stays whole.
    s.RowStyles.Edit().resize(2);
    s.RowStyles.Edit()[1].BackColor = 7;
    s.ShowLinkLines = 1;
    s.TitleFont.SetFont("title", 30, 8);
    s.TitleColor = 9;
    s.TitlePrintColor = 10;
    s.Reserved1 = 1.5;
    s.Reserved2 = 2.5;
    s.Reserved3 = 3.5;
    s.Reserved4 = 4.5;
    s.SetPrintRange(1, 3, 8);
    s.ProgressBarPlace = 2;
    s.ProgressLineWidth = 4.0;
    s.ProgressLineColor = 11;
    s.ProgressLinePrintColor = 12;
    s.ShowProgressLine = true;
    return s;
}

const std::string kDefaultHead = Bytes("02 00 00 00"
                                       " 02 00 00 00 00 00 00 00 01 00 00 00"
                                       " 04 00 00 00 FF 00 FF 00 00 00 00 00 FF FF 00 00 00 00 00 00") +
                                 SongtiFontRecord("18 00 00 00", "FF 00 FF 00") +
                                 Bytes("05 00 00 00 00 00 00 00 00 00 49 40 00 00 00 00 00 00 59 40"
                                       " 00 00 00 00 00 00 14 40 00 00 00 00 00 00 14 40 00 00 00 00 00 00 00 40"
                                       " 01 00 00 00 00"
                                       " 09 00 00 00");

} // namespace

TEST(GanttSettings, DefaultsAndRecord)
{
    const TGanttSet s;
    EXPECT_EQ(s.BackColor, 0);
    EXPECT_EQ(s.TextColor, RGBColor(255, 255, 128));
    EXPECT_EQ(s.TextFont.GetFont().Color, RGBColor(255, 255, 128));
    EXPECT_EQ(s.TitleFont.GetFont().Size(), 24);
    EXPECT_EQ(s.TitleFont.GetFont().Name, u"宋体");
    EXPECT_EQ(s.ProgressLineColor, RGBColor(255, 255, 0));
    EXPECT_TRUE(s.CriticalStyle.IsEqual(TGanttgraStyle()));
    EXPECT_TRUE(s.MilestoneStyle.AboveTexts.empty());

    ASSERT_EQ(s.RowStyles.size(), 9u);
    EXPECT_TRUE(s.RowStyles[0].IsEqual(TGanttRowStyle()));
    const std::string first = WriteBytes([&](int h) { s.RowStyles[0].SaveToFile(h); });
    // Rows 1 to 8 differ from row 0 in the critical fill alone, so with that set back to 0 each
    // must write the same bytes. Bytes also show differences that IsEqual passes over, such as the
    // font charset.
    for (std::size_t i = 1; i < 9; ++i) {
        EXPECT_EQ(s.RowStyles[i].CriticalStyle.FillStyle, bsDiagCross);
        TGanttRowStyle r = s.RowStyles[i];
        r.CriticalStyle.FillStyle = 0;
        EXPECT_EQ(WriteBytes([&](int h) { r.SaveToFile(h); }), first) << i;
    }
    // Both levels lie just outside the nine rows. GetRowStyle then gives a plain TGanttRowStyle
    // and not the nearest row: row 8 would have the cross fill.
    for (int level : {-1, 9}) {
        TGanttRowStyle r = s.GetRowStyle(level);
        EXPECT_EQ(r.CriticalStyle.FillStyle, 0) << level;
        EXPECT_TRUE(r.IsEqual(TGanttRowStyle())) << level;
    }
    EXPECT_EQ(s.GetRowStyle(3).CriticalStyle.FillStyle, bsDiagCross);

    const std::string bytes = WriteBytes([&](int h) { s.SaveToFile(h); });
    // The head takes 4 + 12 + 20 + 37 + 44 + 5 + 4 = 126 bytes, and nine rows of 558 bytes add
    // 5022.
    EXPECT_EQ(bytes.size(), 5148u);
    EXPECT_EQ(Hex(bytes.substr(0, kDefaultHead.size())), Hex(kDefaultHead));
    EXPECT_EQ(bytes.substr(kDefaultHead.size(), first.size()), first);
}

TEST(GanttSettings, RoundTripKeepsWhatTheRecordHolds)
{
    const TGanttSet written = Filled();
    TGanttSet back;
    EXPECT_FALSE(ReadBytes(WriteBytes([&](int h) { written.SaveToFile(h); }), [&](int h) { back.LoadFromFile(h); }));

    // The print range and the single-level look are not stored.
    TGanttSet expected = written;
    // Fields outside the record keep the values of the object read into, which was a new one, so
    // the expected settings take them from another new one.
    const TGanttSet fresh;
    expected.SetPrintRange(0, 0, 0);
    expected.BackColor = fresh.BackColor;
    expected.TextFont = fresh.TextFont;
    expected.TextColor = fresh.TextColor;
    expected.TextPrintColor = fresh.TextPrintColor;
    expected.CriticalStyle = fresh.CriticalStyle;
    expected.NormalStyle = fresh.NormalStyle;
    expected.MilestoneStyle = fresh.MilestoneStyle;
    EXPECT_TRUE(back.IsEqual(expected));
    // Starting at -1 shows that the zeros below were written by GetPrintRange.
    int mode = -1, firstRow = -1, lastRow = -1;
    back.GetPrintRange(mode, firstRow, lastRow);
    EXPECT_EQ(std::tie(mode, firstRow, lastRow), std::make_tuple(0, 0, 0));
}

// Versions 1 and 2 share one order: integers, colours, title font, reals, rows, with the flag list
// before the rows in version 2 alone. A missing flag list differs from an empty one: version 1
// leaves the true of Filled(), while a count of 0 in version 2 sets false.
TEST(GanttSettings, OlderNewerAndShortRecords)
{
    const TGanttSet filled = Filled();
    const std::string title = WriteBytes([&](int h) { filled.TitleFont.SaveToFile(h); });
    const std::string noRows = Bytes("00 00 00 00");
    const std::string colors = Bytes("04 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00");
    const std::string reals = Bytes("05 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 40"
                                    " 00 00 00 00 00 00 08 40 00 00 00 00 00 00 10 40 00 00 00 00 00 00 14 40");
    const std::string ints = Bytes("02 00 00 00 01 00 00 00 00 00 00 00");
    const std::string flagSet = Bytes("01 00 00 00 01");
    const struct {
        const char* name;
        std::string record;
        int place;
        // Three reals come out as 1, 2, 3, 1, 4: the fourth is neither the 4.5 of Filled() nor the
        // default 5, while the width stays at the 4 of Filled().
        std::vector<double> reals; // reserved 1 to 4, width
        bool showProgress;
    } cases[] = {
        {"version 2",
         Bytes("02 00 00 00") + ints + colors + title + reals + flagSet + noRows,
         0,
         {1, 2, 3, 4, 5},
         true},
        {"version 5 reads as 2",
         Bytes("05 00 00 00") + ints + colors + title + reals + flagSet + noRows,
         0,
         {1, 2, 3, 4, 5},
         true},
        {"version -1 reads as 2",
         Bytes("FF FF FF FF") + ints + colors + title + reals + flagSet + noRows,
         0,
         {1, 2, 3, 4, 5},
         true},
        {"version 1 keeps the flag",
         Bytes("01 00 00 00") + ints + colors + title + reals + noRows,
         0,
         {1, 2, 3, 4, 5},
         true},
        {"one integer keeps the bar place",
         Bytes("02 00 00 00 01 00 00 00 01 00 00 00") + colors + title + reals + flagSet + noRows,
         2,
         {1, 2, 3, 4, 5},
         true},
        {"three reals",
         Bytes("02 00 00 00") + ints + colors + title +
             Bytes("03 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 40 00 00 00 00 00 00 08 40") + flagSet +
             noRows,
         0,
         {1, 2, 3, 1, 4},
         true},
        {"empty flag list",
         Bytes("02 00 00 00") + ints + colors + title + reals + Bytes("00 00 00 00") + noRows,
         0,
         {1, 2, 3, 4, 5},
         false},
    };
    for (const auto& c : cases) {
        TGanttSet s = Filled(); // progress line shown
        std::int32_t marker = 0;
        // The marker lies behind the row count and comes out right when each list before it was
        // read to its exact length.
        EXPECT_FALSE(ReadBytes(c.record + Bytes("63 00 00 00"), [&](int h) {
            s.LoadFromFile(h);
            marker = ReadInt32(h);
        })) << c.name;
        EXPECT_EQ(marker, 0x63) << c.name;
        EXPECT_EQ(s.ShowLinkLines, 1) << c.name;
        EXPECT_EQ(s.ProgressBarPlace, c.place) << c.name;
        EXPECT_EQ((std::vector<TColor>{s.TitleColor, s.TitlePrintColor, s.ProgressLineColor, s.ProgressLinePrintColor}),
                  (std::vector<TColor>{1, 2, 3, 4}))
            << c.name;
        EXPECT_EQ((std::vector<double>{s.Reserved1, s.Reserved2, s.Reserved3, s.Reserved4, s.ProgressLineWidth}),
                  c.reals)
            << c.name;
        EXPECT_EQ(s.ShowProgressLine, c.showProgress) << c.name;
        // A count of 0 removes the two rows of Filled(), and with no rows left GetRowStyle(0)
        // falls back to the plain style.
        EXPECT_TRUE(s.RowStyles.empty()) << c.name;
        EXPECT_TRUE(s.GetRowStyle(0).IsEqual(TGanttRowStyle())) << c.name;
        // Fields no version stores stay.
        EXPECT_EQ(s.BackColor, 1) << c.name;
        EXPECT_EQ(s.PrintMode, 1) << c.name;
    }

    // A version-1 record read into fresh settings leaves the progress line hidden.
    TGanttSet fresh;
    ReadBytes(Bytes("01 00 00 00") + ints + colors + title + reals + noRows, [&](int h) { fresh.LoadFromFile(h); });
    EXPECT_FALSE(fresh.ShowProgressLine);
}

// This layout has its own order: one integer, five colours beginning with BackColor, four reals,
// three bar styles and two fonts. It holds the single-level look that the current record leaves
// out.
TEST(GanttSettings, Version0Record)
{
    const TGanttSet source = Filled();
    const std::string record = Bytes("00 00 00 00 01 00 00 00 01 00 00 00"
                                     " 05 00 00 00 15 00 00 00 16 00 00 00 17 00 00 00 18 00 00 00 19 00 00 00"
                                     " 04 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 40"
                                     " 00 00 00 00 00 00 08 40 00 00 00 00 00 00 10 40") +
                               WriteBytes([&](int h) {
                                   // The order of these calls is the layout. The title font comes
                                   // before the text font, and swapped fonts would show in the two
                                   // font comparisons below.
                                   source.CriticalStyle.SaveToFile(h);
                                   source.NormalStyle.SaveToFile(h);
                                   source.MilestoneStyle.SaveToFile(h);
                                   source.TitleFont.SaveToFile(h);
                                   source.TextFont.SaveToFile(h);
                               });
    TGanttSet s;
    // Starts at -1, so 0 shows both that ReadBytes filled it in and that the record was used to
    // its last byte.
    std::int64_t left = -1;
    EXPECT_FALSE(ReadBytes(
        record, [&](int h) { s.LoadFromFile(h); }, &left));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(s.ShowLinkLines, 1);
    EXPECT_EQ((std::vector<TColor>{s.BackColor, s.TitleColor, s.TitlePrintColor, s.TextColor, s.TextPrintColor}),
              (std::vector<TColor>{0x15, 0x16, 0x17, 0x18, 0x19}));
    EXPECT_EQ((std::vector<double>{s.Reserved1, s.Reserved2, s.Reserved3, s.Reserved4}),
              (std::vector<double>{1, 2, 3, 4}));
    EXPECT_TRUE(s.CriticalStyle.IsEqual(source.CriticalStyle));
    EXPECT_TRUE(s.NormalStyle.IsEqual(source.NormalStyle));
    EXPECT_TRUE(s.MilestoneStyle.IsEqual(source.MilestoneStyle));
    EXPECT_TRUE(s.TitleFont.IsEqual(source.TitleFont));
    EXPECT_TRUE(s.TextFont.IsEqual(source.TextFont));
    // No row styles in this layout: the nine defaults stay, as do the progress fields.
    EXPECT_TRUE(s.IsEqualRowStyles(TGanttSet().RowStyles));
    EXPECT_EQ(s.ProgressBarPlace, 1);
    EXPECT_EQ(s.ProgressLineWidth, 2.0);
}

TEST(GanttSettings, DamagedRowCount)
{
    const std::string head = kDefaultHead.substr(0, kDefaultHead.size() - 4);
    // As little-endian signed integers the counts are -1 and 16777216. ReadBytes has to report
    // both as failed reads, and the list ends empty instead of keeping the nine rows the set began
    // with.
    for (const char* count : {"FF FF FF FF", "00 00 00 01"}) {
        TGanttSet s;
        EXPECT_TRUE(ReadBytes(head + Bytes(count), [&](int h) { s.LoadFromFile(h); })) << count;
        EXPECT_TRUE(s.RowStyles.empty()) << count;
    }
}

// The print range counts as a difference although it is not stored, while the font charset is
// stored and does not count. Reserved1 starts at 50, and a change of 1e-7 is already too much.
TEST(GanttSettings, EqualityAndCopy)
{
    const TGanttSet base;
    const struct {
        const char* name;
        void (*change)(TGanttSet&);
        bool equal;
    } cases[] = {
        {"title font charset", [](TGanttSet& s) { s.TitleFont.GetFont().Charset = 134; }, true},
        {"title font style", [](TGanttSet& s) { s.TitleFont.GetFont().Style = fsBold; }, true},
        {"title font colour", [](TGanttSet& s) { s.TitleFont.GetFont().Color = 1; },
         false}, // fonts compare by name, size and colour
        {"reserved 1 by 1e-7", [](TGanttSet& s) { s.Reserved1 = 50.0000001; }, false},
        {"print range", [](TGanttSet& s) { s.SetPrintRange(0, 0, 1); }, false},
        {"row style", [](TGanttSet& s) { s.RowStyles.Edit()[8].BackColor = 1; }, false},
        {"row count", [](TGanttSet& s) { s.RowStyles.Edit().pop_back(); }, false},
        {"progress line shown", [](TGanttSet& s) { s.ShowProgressLine = true; }, false},
        {"milestone bar style", [](TGanttSet& s) { s.MilestoneStyle.Height = 1.0; }, false},
        {"text font size", [](TGanttSet& s) { s.TextFont.GetFont().SetSize(12); }, false},
    };
    for (const auto& c : cases) {
        TGanttSet other;
        c.change(other);
        EXPECT_EQ(base.IsEqual(other), c.equal) << c.name;
    }

    TGanttSet copy;
    copy.Assign(Filled());
    EXPECT_TRUE(copy.IsEqual(Filled()));
    // Assigning a set to itself must leave it whole, its rows included.
    copy.Assign(copy);
    EXPECT_TRUE(copy.IsEqual(Filled()));
    EXPECT_EQ(copy.RowStyles.size(), 2u);
}

// Sets that have not changed their rows refer to one common list. Edit() separates a set from it
// before giving write access; otherwise a change in one set would show in the others and in sets
// made later.
TEST(GanttSettings, DefaultRowStylesAreSharedUntilChanged)
{
    TGanttSet a;
    const TGanttSet b = a;
    ASSERT_TRUE(a.HasDefaultRowStyles() && b.HasDefaultRowStyles());
    // Equal addresses and not just equal contents: copying a set copies no rows.
    EXPECT_EQ(&a.RowStyles.Get(), &b.RowStyles.Get());

    // A change is the changed set's own.
    a.RowStyles.Edit()[2].BackColor = 5;
    EXPECT_FALSE(a.HasDefaultRowStyles());
    EXPECT_TRUE(b.HasDefaultRowStyles());
    EXPECT_EQ(b.RowStyles[2].BackColor, 0);
    EXPECT_EQ(TGanttSet().RowStyles[2].BackColor, 0);
    EXPECT_FALSE(a.IsEqual(b));

    // Appending to a list of one's own keeps it, then adds the nine.
    a.AddDefaultRowStyles();
    // Nine rows of its own and nine added. Index 11 is 9 + 2, the added default row 2, which lacks
    // the 5 given to the set's own row 2.
    ASSERT_EQ(a.RowStyles.size(), 18u);
    EXPECT_EQ(a.RowStyles[2].BackColor, 5);
    EXPECT_TRUE(a.RowStyles[11] == b.RowStyles[2]);

    // A list equal in every field to the default one is held as the default.
    TGanttRowStyleList list = b.RowStyles;
    a.SetRowStyles(list);
    EXPECT_TRUE(a.HasDefaultRowStyles());
    list[0].SuspendedStyle.Height = 2.0; // neither stored nor compared, but not the default either
    a.SetRowStyles(list);
    // HasDefaultRowStyles() is stricter than IsEqualRowStyles(). If the latter decided, the new
    // height would be lost to the shared list.
    EXPECT_FALSE(a.HasDefaultRowStyles());
    EXPECT_TRUE(a.IsEqualRowStyles(b.RowStyles));
}

// Reading a list that matches the default one leads back to the shared list. A row with another
// charset has to stay separate although IsEqual would call it the same, or the 134 would be
// missing from the next save.
TEST(GanttSettings, RowStylesReadFromAFile)
{
    TGanttSet changed;
    changed.RowStyles.Edit()[4].Font.GetFont().Charset = 134;
    const struct {
        const char* name;
        TGanttSet written;
        bool sharedAfterReading;
    } cases[] = {
        {"default list", TGanttSet(), true},
        {"a font charset differs", changed, false},
    };
    for (const auto& c : cases) {
        TGanttSet back;
        // Without this the set would start with the shared default rows, and finding them shared
        // after the read would prove nothing.
        back.RowStyles.Edit().clear();
        const std::string bytes = WriteBytes([&](int h) { c.written.SaveToFile(h); });
        EXPECT_FALSE(ReadBytes(bytes, [&](int h) { back.LoadFromFile(h); })) << c.name;
        EXPECT_EQ(back.HasDefaultRowStyles(), c.sharedAfterReading) << c.name;
        EXPECT_TRUE(back.RowStyles.Get() == c.written.RowStyles.Get()) << c.name;
        EXPECT_EQ(WriteBytes([&](int h) { back.SaveToFile(h); }), bytes) << c.name;
    }
}
