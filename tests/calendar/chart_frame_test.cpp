/*
 * Checks the chart frame's stored state rather than its drawing: default values, the heights and
 * colours that follow from flags and output kind, copying and comparing, and the round trip
 * through binary records and the settings struct. The helpers at the top write a record in the old
 * layout field by field, so that its loader can be run at several program versions. A test
 * typically starts from a default frame, changes a few fields and reads the result back. In the
 * record tests the count of unread bytes matters as much as the values, since one field too many
 * or too few shifts what comes after it.
 */
#include "calendar/chart_frame.h"
#include "calendar/frame_snapshots.h"
#include "core/draw_mode.h"
#include "core/record_io.h"
#include "platform/read_context.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <vector>

using testsupport::Bytes;
using testsupport::Hex;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

// Sets just the output kind and the horizontal scale; the other members keep what TPertDrawMode
// starts with, which is enough for getters that do not draw.
TPertDrawMode Mode(int kind, double scaleX = 1.0)
{
    TPertDrawMode m;
    m.OutputKind = kind;
    m.ScaleX = scaleX;
    return m;
}

// An explanation panel in the old layout; showMode tells the panels apart.
void WriteOldPanel(int h, int showMode, double version)
{
    for (int v : {showMode, 300, 160, 20, 20}) WriteInt32(h, v);
    // Two blocks of the same shape: a line count of 0, so no strings follow it, then a font and
    // two colours.
    for (int part = 0; part < 2; ++part) {
        WriteInt32(h, 0);     // lines
        WriteInt32(h, clRed); // font body: colour, name, size
        WriteCountedString(h, "Arial");
        WriteInt32(h, 9);
        WriteInt32(h, clYellow);
        WriteInt32(h, clBlack);
    }
    // With the two strings added from version 1.2 on this makes 19, as many as GetExplainTexts
    // returns. An empty string still has to be written to hold its place.
    for (int i = 0; i < 17; ++i) WriteCountedString(h, "");
    if (version >= 1.2) {
        WriteCountedString(h, "");
        WriteCountedString(h, "");
        for (int i = 0; i < 3; ++i) WriteFlag(h, true);
    }
    // Strictly above the limit: a panel of version 1.529 ends before this block, one of 1.53
    // contains it.
    if (version > 1.529) {
        WriteInt32(h, 0);
        for (int bar = 0; bar < 2; ++bar) {
            for (int v : {0, 0, 0, 0, clBlack}) WriteInt32(h, v);
            WriteCountedString(h, "Arial");
            WriteInt32(h, 9);
            WriteFlag(h, true);
            for (double d : {70.0, 100.0, 0.0}) WriteDouble(h, d);
        }
        for (int v : {0, 0}) WriteInt32(h, v);
        for (double d : {0.0, 0.0}) WriteDouble(h, d);
        for (int i = 0; i < 3; ++i) WriteFlag(h, false);
    }
}

// The height comes last, and the test looks for its 30 in Rulers[7]. A field of the wrong size in
// any of the eight rulers would shift the bytes and show up there.
void WriteOldRuler(int h)
{
    WriteCountedString(h, "r");
    WriteCountedString(h, "Arial");
    WriteInt32(h, 9);
    WriteField<std::uint8_t>(h, 0);
    WriteInt32(h, clLime);
    for (int v : {50, 1}) WriteInt32(h, v);
    WriteCountedString(h, "Arial");
    WriteInt32(h, 8);
    WriteInt32(h, clLime);
    for (int v : {0, 1, 60, 5, clTeal, 1}) WriteInt32(h, v);
    WriteFlag(h, false);
    WriteInt32(h, 30);
}

// The layout depends on the version in three places besides the panel itself. Up to 1.529 a panel
// follows each colour set, above 1.519 two brushes follow the last panel, and above 1.529 ten
// lower flags close the record. So 1.52 gives three panels and brushes but no lower flags, while
// 1.53 gives one panel, brushes and flags.
std::string OldFrame(double version)
{
    return WriteBytes([&](int h) {
        for (int i = 0; i < 10; ++i) WriteFlag(h, i == 0);
        WriteField(h, 2.0f);
        // 1 to 3 are the reserved values, 11 to 14 the left, right, bottom and top margins, and 7
        // the frame line width. The 99 must land in none of them, so a loader that is off by one
        // value is noticed.
        for (int v : {1, 2, 3, 11, 12, 13, 14, 99, 7}) WriteInt32(h, v);
        for (int set = 0; set < 2; ++set) {
            // Five values for four colours: the third belongs to no colour. It is 0 between reds,
            // so a loader that did not skip it would leave PrintColors[2] at 0 instead of clRed.
            for (int v : {clRed, clRed, 0, clRed, clRed}) WriteInt32(h, v);
            if (version <= 1.529) WriteOldPanel(h, 1 + set, version);
        }
        for (int r = 0; r < 8; ++r) WriteOldRuler(h);
        WriteOldPanel(h, 3, version);
        if (version > 1.519)
            for (int v : {0, clRed, 1, clBlue}) WriteInt32(h, v);
        // Flag 3 is off and flag 9 is on in a default frame, and this set reverses both. The test
        // can therefore tell loaded flags from untouched defaults.
        if (version > 1.529)
            for (int i = 0; i < 10; ++i) WriteFlag(h, i == 3);
    });
}

} // namespace

TEST(ChartFrame, Defaults)
{
    const Tpertgrid g;
    EXPECT_EQ(g.UpperFlags, (std::array<bool, 10>{false, true, false, false, true, false, false, true, false, false}));
    // Three lower flags are on, but flag 0 has no ruler, so only 8 and 9 add height: 2 * 20 = 40.
    // Above, flags 1, 4 and 7 each show one: 3 * 20 = 60.
    EXPECT_EQ(g.LowerFlags, (std::array<bool, 10>{true, false, false, false, false, false, false, false, true, true}));
    EXPECT_EQ((std::vector<int>{g.LeftMargin, g.RightMargin, g.BottomMargin, g.TopMargin, g.FrameLineWidth}),
              (std::vector<int>{200, 50, 60, 60, 5}));
    EXPECT_EQ(g.DayStep, 1.0f);
    // The colours are plain arrays, which EXPECT_EQ would compare by address; the vectors make it
    // compare the values.
    EXPECT_EQ((std::vector<TColor>(g.ScreenColors, g.ScreenColors + 4)),
              (std::vector<TColor>{0xB4B400, 0x00FF00, 0xB4B400, 0x008080}));
    EXPECT_EQ((std::vector<TColor>(g.PrintColors, g.PrintColors + 4)), (std::vector<TColor>{0, 0, 0, 0}));
    for (const TZkBrush* b : {&g.ScreenShadeBrush, &g.PrintShadeBrush}) {
        EXPECT_EQ(b->Style, 5);
        EXPECT_EQ(b->Color, 0x808080);
    }
    // Titles are stored in GBK, hence the conversion. This is the order of Rulers, not of the
    // flags: the year is ruler 1 but upper flag 0.
    const char* titles[] = {"工程标尺", "年", "月", "工程月", "工程周", "周", "星期", "日"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(g.Rulers[i].Title, platform::Utf8ToGbk(titles[i])) << i;
        EXPECT_EQ(g.Rulers[i].GridLine, i == Tpertgrid::DayRuler) << i;
    }
    EXPECT_EQ(g.GetUpperRulersHeight(), 60.0);
    EXPECT_EQ(g.GetLowerRulersHeight(), 40.0);
    EXPECT_EQ(g.GetRulerTitleWidth(), 50.0);
    EXPECT_EQ(g.GetChartTopFrom(10.0), 70.0);
    // 5 + 60 + 200 + 40: the starting y, the upper rulers, the chart and the lower rulers.
    EXPECT_EQ(g.GetRulersAndChartHeightFrom(5.0, 200.0), 305.0);
}

TEST(ChartFrame, HeightsFollowTheFlagsThatShowRulers)
{
    // The two flag arrays are numbered differently: the year is upper flag 0 but lower flag 1, and
    // index 8 is the weekday above and the project day below. The first six cases set flags that
    // show no ruler and so must add no height.
    const struct {
        const char* name;
        // -1 leaves that side without a flag.
        int upper;
        int lower;
        double upperHeight;
        double lowerHeight;
    } cases[] = {
        {"upper 2 switches nothing", 2, -1, 0, 0},
        {"upper 3", 3, -1, 0, 0},
        {"upper 9", 9, -1, 0, 0},
        {"lower 0", -1, 0, 0, 0},
        {"lower 3", -1, 3, 0, 0},
        {"lower 4", -1, 4, 0, 0},
        {"upper year", 0, -1, 25, 0},
        {"lower year", -1, 1, 0, 25},
        {"upper weekday, lower project day", 8, 8, 25, 25},
    };
    for (const auto& c : cases) {
        Tpertgrid g;
        g.UpperFlags = {};
        g.LowerFlags = {};
        // Not the default 20, so the expected heights can only come from the rulers themselves.
        for (Tprojectscale& r : g.Rulers) r.Height = 25;
        if (c.upper >= 0) g.UpperFlags[c.upper] = true;
        if (c.lower >= 0) g.LowerFlags[c.lower] = true;
        EXPECT_EQ(g.GetUpperRulersHeight(), c.upperHeight) << c.name;
        EXPECT_EQ(g.GetLowerRulersHeight(), c.lowerHeight) << c.name;
    }

    // The panel takes width in mode 1 and height in mode 2, never both at once; the other modes
    // tried, -1 included, take no room. Only the width is scaled here: 300 * 2.5 = 750.
    const struct {
        int showMode;
        double width;
        double height;
    } panels[] = {{0, 0, 0}, {1, 300, 0}, {2, 0, 160}, {3, 0, 0}, {-1, 0, 0}};
    for (const auto& p : panels) {
        Tpertgrid g;
        g.Explain.ShowMode = p.showMode;
        EXPECT_EQ(g.GetExplainWidth(), p.width) << p.showMode;
        EXPECT_EQ(g.GetExplainHeight(), p.height) << p.showMode;
        EXPECT_EQ(g.GetScaledExplainWidth(Mode(0, 2.5)), p.width * 2.5) << p.showMode;
    }
}

TEST(ChartFrame, ColoursByOutputKind)
{
    Tpertgrid g;
    g.PrintColors[0] = clRed;
    g.PrintColors[2] = clNavy;
    g.PrintShadeBrush.Style = 1;
    g.PrintShadeBrush.Color = clBlue;
    // The border takes colour 0 of a set and the line colour 2. Kind 0 uses the screen set and
    // kinds 6 to 9 the print set. Kind 3 gives 0 for both and selects no shade brush, so its last
    // two values are not used.
    const struct {
        int kind;
        TColor border;
        TColor line;
        bool shades;
        TColor shade;
        int shadeStyle;
    } cases[] = {
        {0, 0xB4B400, 0xB4B400, true, 0x808080, 5}, {3, 0, 0, false, 0, 0},
        {6, clRed, clNavy, true, clBlue, 1},        {7, clRed, clNavy, true, clBlue, 1},
        {8, clRed, clNavy, true, clBlue, 1},        {9, clRed, clNavy, true, clBlue, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(g.GetBorderColor(Mode(c.kind)), c.border) << c.kind;
        EXPECT_EQ(g.GetLineColor(Mode(c.kind)), c.line) << c.kind;
        TRecordingCanvas canvas;
        // Values that no shade brush here has: if they are still there afterwards, as kind 3
        // requires, the canvas was left alone. The pen width has to survive for every kind.
        canvas.Pen.Color = clAqua;
        canvas.Pen.Width = 3;
        canvas.Brush.Color = clAqua;
        canvas.Brush.Style = bsCross;
        g.SelectShadeBrush(&canvas, c.kind);
        EXPECT_EQ(canvas.Pen.Color, c.shades ? c.shade : clAqua) << c.kind;
        EXPECT_EQ(canvas.Brush.Color, c.shades ? c.shade : clAqua) << c.kind;
        EXPECT_EQ(canvas.Brush.Style, c.shades ? c.shadeStyle : bsCross) << c.kind;
        EXPECT_EQ(canvas.Pen.Width, 3);
    }

    // The rulers take over entries 1, 2 and 3 of a set for fonts, lines and grid lines.
    // PrintColors[1] was left at 0, hence the title font's 0; the screen set gives 0x00FF00
    // (clLime), 0xB4B400 and 0x008080 (clOlive).
    g.ApplyPrintColors();
    for (const Tprojectscale& r : g.Rulers) {
        EXPECT_EQ(r.TitleFont.GetFont().Color, 0);
        EXPECT_EQ(r.LineColor, clNavy);
    }
    g.ApplyScreenColors();
    for (const Tprojectscale& r : g.Rulers) {
        EXPECT_EQ(r.ScaleFont.GetFont().Color, clLime);
        EXPECT_EQ(r.LineColor, 0xB4B400);
        EXPECT_EQ(r.GridLineColor, clOlive);
    }
}

TEST(ChartFrame, CopyAndCompare)
{
    Tpertgrid a;
    a.Reserved[1] = 4;
    a.Explain.Cell2 = "x";
    a.Rulers[3].TickSpacing = 9;
    Tpertgrid b;
    // Reserved is neither copied nor compared: b keeps its 0 at index 1 and still counts as equal.
    b.Assign(a);
    EXPECT_TRUE(b.IsEqual(&a));
    EXPECT_EQ(b.Reserved[1], 0);
    EXPECT_FALSE(a.IsEqual(nullptr));

    const struct {
        const char* name;
        void (*change)(Tpertgrid&);
        bool equal;
    } cases[] = {
        {"month ruler upper flag", [](Tpertgrid& g) { g.UpperFlags[1] = false; }, false},
        {"lower flag without a ruler", [](Tpertgrid& g) { g.LowerFlags[3] = true; }, false},
        {"day step", [](Tpertgrid& g) { g.DayStep = 1.5f; }, false},
        {"ruler", [](Tpertgrid& g) { g.Rulers[5].Height = 1; }, false},
        {"panel", [](Tpertgrid& g) { g.Explain.NoteLines = {"n"}; }, false},
        {"brush", [](Tpertgrid& g) { g.PrintShadeBrush.Style = 0; }, false},
        {"colour", [](Tpertgrid& g) { g.ScreenColors[3] = 1; }, false},
        {"left margin", [](Tpertgrid& g) { g.SetFirstMargin(100); }, false},
        {"reserved value", [](Tpertgrid& g) { g.Reserved[2] = 1; }, true},
    };
    const Tpertgrid plain;
    // Each change is made to a new frame, so a failure points to one field. Lower flag 3 counts as
    // a difference although it shows no ruler.
    for (const auto& c : cases) {
        Tpertgrid g;
        c.change(g);
        EXPECT_EQ(g.IsEqual(&plain), c.equal) << c.name;
    }

    // Run-time ranges reach every ruler and make no difference to a comparison.
    Tpertgrid drawn;
    drawn.SetGridLineRange(80.0, -1.0);
    drawn.SetRulerTimeRange(0.0, 42.5);
    for (const Tprojectscale& r : drawn.Rulers) {
        EXPECT_EQ(r.GridLineTop, 80.0);
        EXPECT_EQ(r.GridLineLength, -1.0);
        EXPECT_EQ(r.LastDay, 42.5);
    }
    EXPECT_TRUE(drawn.IsEqual(&plain));

    // Resetting keeps the panel.
    a.RestoreDefaults();
    EXPECT_EQ(a.Explain.Cell2, "x");
    // The 9 set at the start is back at 5: the rulers are reset although the panel is kept.
    EXPECT_EQ(a.Rulers[3].TickSpacing, 5);
}

TEST(ChartFrame, Records)
{
    Tpertgrid g;
    g.Reserved[0] = 7;
    g.Reserved[2] = -1;
    g.DayStep = 1.5f;
    g.Explain.ShowMode = 1;
    // Makes the screen brush differ from the gray print brush, so the last 24 bytes also show that
    // the screen brush is written first.
    g.ScreenShadeBrush.Color = clRed;
    const std::string bytes = WriteBytes([&](int h) { g.SaveToFile(h); });
    // In order: a leading 2, ten upper flags, the day step (1.5f is 00 00 C0 3F), three reserved
    // values, four margins, a 0, the frame line width, ten lower flags, then five values each for
    // the print and the screen colours, the third of each being 0. That is 4 + 10 + 4 + 12 + 16 +
    // 4 + 4 + 10 + 20 + 20 = 104 bytes.
    EXPECT_EQ(Hex(bytes.substr(0, 104)),
              Hex(Bytes("02 00 00 00 00 01 00 00 01 00 00 01 00 00 00 00 C0 3F 07 00 00 00 00 00 00 00 FF FF FF FF "
                        "C8 00 00 00 32 00 00 00 3C 00 00 00 3C 00 00 00 00 00 00 00 05 00 00 00 "
                        "01 00 00 00 00 00 00 00 01 01 "
                        "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                        "00 B4 B4 00 00 FF 00 00 00 00 00 00 00 B4 B4 00 80 80 00 00")));
    // The two brushes close the record.
    EXPECT_EQ(Hex(bytes.substr(bytes.size() - 24)),
              Hex(Bytes("02 00 00 00 05 00 00 00 FF 00 00 00 02 00 00 00 05 00 00 00 80 80 80 00")));

    Tpertgrid back;
    // Starts at a value that no check accepts, so a count that is never filled in fails the test.
    std::int64_t left = -1;
    EXPECT_FALSE(ReadBytes(
        bytes, [&](int h) { back.LoadFromFile(h); }, &left));
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(back.IsEqual(&g));
    EXPECT_EQ((std::vector<int>(back.Reserved, back.Reserved + 3)), (std::vector<int>{7, 0, -1}));

    // Changing the first byte turns the leading 2 into 1. The loader then stops after those four
    // bytes, and the day step stays 3 although the record holds 1.5.
    Tpertgrid old;
    old.DayStep = 3.0f;
    ReadBytes(
        "\x01" + bytes.substr(1), [&](int h) { old.LoadFromFile(h); }, &left);
    EXPECT_EQ(left, static_cast<std::int64_t>(bytes.size()) - 4);
    EXPECT_EQ(old.DayStep, 3.0f);
}

TEST(ChartFrame, OldRecordByProgramVersion)
{
    // 1.519 and 1.529 lie exactly on the limits and belong to the older side; 1.52 and 1.53 are
    // just past them. OldFrame compares with the same literals, so the doubles are equal and > is
    // false.
    const struct {
        double version;
        bool brushes;
        bool lowerFlags;
    } cases[] = {{1.519, false, false}, {1.52, true, false}, {1.529, true, false}, {1.53, true, true}};
    for (const auto& c : cases) {
        Tpertgrid g;
        std::int64_t left = -1;
        EXPECT_FALSE(ReadBytes(
            OldFrame(c.version), [&](int h) { g.LoadFromFileOld(h, c.version); }, &left));
        EXPECT_EQ(left, 0) << c.version;
        EXPECT_TRUE(g.UpperFlags[0]);
        EXPECT_EQ(g.DayStep, 2.0f);
        EXPECT_EQ((std::vector<int>{g.Reserved[0], g.Reserved[1], g.Reserved[2], g.LeftMargin, g.RightMargin,
                                    g.BottomMargin, g.TopMargin, g.FrameLineWidth}),
                  (std::vector<int>{1, 2, 3, 11, 12, 13, 14, 7}));
        EXPECT_EQ(g.PrintColors[2], clRed);
        EXPECT_EQ(g.Rulers[7].Height, 30);
        EXPECT_EQ(g.Explain.ShowMode, 3) << c.version; // the last panel read is kept
        // Without brushes in the record the defaults remain, style 5 and gray; otherwise the
        // written style 0 and blue arrive.
        EXPECT_EQ(g.ScreenShadeBrush.Style, c.brushes ? 0 : 5) << c.version;
        EXPECT_EQ(g.PrintShadeBrush.Color, c.brushes ? clBlue : clGray) << c.version;
        EXPECT_EQ(g.LowerFlags[3], c.lowerFlags) << c.version;
        EXPECT_EQ(g.LowerFlags[9], !c.lowerFlags) << c.version;
    }
}

TEST(ChartFrame, SettingsSnapshot)
{
    const gridstruct fresh = Tpertgrid().GetSettings();
    EXPECT_EQ(fresh.topscale,
              (std::array<bool, 10>{false, true, false, false, true, false, false, true, false, false}));
    EXPECT_EQ(fresh.minstep, 1.0f);
    // The last three agree with ruler 0: height 20 and both line widths 1.
    EXPECT_EQ(
        (std::vector<int>{fresh.firstmargin, fresh.rightmargin, fresh.bottommargin, fresh.topmargin, fresh.framewidth,
                          fresh.firstscaleheight, fresh.firstscalelinewidth, fresh.firstgridlinewidth}),
        (std::vector<int>{200, 50, 60, 60, 5, 20, 1, 1}));
    EXPECT_EQ(fresh.showcl, (std::array<TColor, 4>{0xB4B400, 0x00FF00, 0xB4B400, 0x008080}));
    EXPECT_EQ(fresh.printcl, (std::array<TColor, 4>{0, 0, 0, 0}));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(fresh.scalerows[i].drawgridline, i == 7) << i;
    EXPECT_EQ(fresh.scalerows[0].scalename, platform::Utf8ToGbk("工程标尺"));

    // Filled and given back at once, nothing changes.
    Tpertgrid g;
    g.DayStep = 1.5f;
    g.Rulers[2].LabelSpacing = 33;
    // Built in a lambda so that the copy can be const. Assign leaves out Reserved, which does not
    // matter because IsEqual ignores it.
    const Tpertgrid before = [&] {
        Tpertgrid c;
        c.Assign(g);
        return c;
    }();
    g.SetSettings(g.GetSettings());
    EXPECT_TRUE(g.IsEqual(&before));
    EXPECT_EQ(g.GetSettings().minstep, 1.5f);

    // The one-way fields change nothing; the rows decide. Lower flags, fonts,
    // brushes and the panel are not in the record.
    gridstruct rec = g.GetSettings();
    rec.firstscaleheight = 99;
    rec.firstscalelinewidth = 7;
    rec.firstgridlinewidth = 7;
    rec.scalerows[3].drawgridline = true;
    rec.topscale[0] = true;
    rec.printcl[1] = clRed;
    // Changed after rec was taken: if SetSettings wrote any of these, the checks below would find
    // the earlier values.
    g.LowerFlags[4] = true;
    g.Rulers[1].ScaleFont.SetFont("Arial", 20, clRed);
    g.PrintShadeBrush.Style = 2;
    g.Explain.Cell4 = "kept";
    g.SetSettings(rec);
    EXPECT_EQ(g.Rulers[0].Height, 20);
    EXPECT_EQ(g.Rulers[0].ScaleLineWidth, 1);
    EXPECT_EQ(g.Rulers[0].GridLineWidth, 1);
    // Row 3 was switched on in the record, and row 7, the day ruler, was on from the start.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(g.Rulers[i].GridLine, i == 3 || i == 7) << i;
    EXPECT_TRUE(g.UpperFlags[0]);
    EXPECT_EQ(g.PrintColors[1], clRed);
    EXPECT_TRUE(g.LowerFlags[4]);
    EXPECT_EQ(g.Rulers[1].ScaleFont.GetFont().Size(), 20);
    EXPECT_EQ(g.PrintShadeBrush.Style, 2);
    EXPECT_EQ(g.Explain.Cell4, "kept");

    TColor print[4], screen[4];
    g.GetPrintColors(print);
    g.GetScreenColors(screen);
    EXPECT_EQ(print[1], clRed);
    EXPECT_EQ(screen[0], 0xB4B400);
}

TEST(ChartFrame, ExplanationLists)
{
    Tpertgrid g;
    // On a new frame an empty list still leaves four usable colours, the default yellow and black
    // pairs.
    g.SetExplainColors({});
    EXPECT_EQ(g.GetExplainColors(), (std::vector<TColor>{clYellow, clBlack, clYellow, clBlack}));
    g.SetExplainColors({1, 2, 3, 4});
    EXPECT_EQ(g.GetExplainColors(), (std::vector<TColor>{1, 2, 3, 4}));

    // Four flags go in and three come out; the surplus one is dropped.
    g.SetExplainFlags({false, true, false, false});
    EXPECT_EQ(g.GetExplainFlags(), (std::vector<bool>{false, true, false}));

    // The list starts with the show mode. Mode 2 makes the height count, so GetExplainHeight
    // returns the third value, 20.
    g.SetExplainLayout({2, 10, 20, 30, 40});
    EXPECT_EQ(g.GetExplainLayout(), (std::vector<std::int32_t>{2, 10, 20, 30, 40}));
    EXPECT_EQ(g.GetExplainHeight(), 20.0);

    std::vector<std::string> texts = g.GetExplainTexts();
    ASSERT_EQ(texts.size(), 19u);
    texts[18] = "end";
    g.SetExplainTexts(texts);
    EXPECT_EQ(g.Explain.EndTimeText, "end");

    g.SetExplainNotes({"a", "b"});
    g.SetExplainTitleLines({"c"});
    EXPECT_EQ(g.GetExplainNotes(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(g.GetExplainTitleLines(), (std::vector<std::string>{"c"}));
    // An empty list removes the notes set before; it does not mean "no change".
    g.SetExplainNotes({});
    EXPECT_TRUE(g.GetExplainNotes().empty());

    // The fonts are the panel's own: a change shows at once.
    std::vector<TFont*> fonts = g.GetExplainFonts();
    ASSERT_EQ(fonts.size(), 2u);
    // The pointers lead into g, which keeps the fonts, so they must not be deleted or used after g
    // is gone. Entry 1 is the title block's font.
    fonts[1]->SetSize(14);
    EXPECT_EQ(g.Explain.TitleBlockFont.GetFont().Size(), 14);
}

TEST(ChartFrame, ARecordReadAgainGivesWhatReadingItAfreshGives)
{
    const std::string padding(16, '\0'); // keeps each record clear of the end of the file
    Tpertgrid changed;
    changed.Rulers[2].Title = "m";
    changed.Explain.NoteLines = {"a", "b"};
    const std::string plain = WriteBytes([](int h) { Tpertgrid().SaveToFile(h); });
    const std::string other = WriteBytes([&](int h) { changed.SaveToFile(h); });
    // Fields the record does not hold stay as they were.
    Tpertgrid runTime;
    runTime.Rulers[7].GridLineColor = clRed;
    runTime.Rulers[0].GridLineTop = 12.0;
    // The third and fourth reads meet bytes already read through the same handle. The last two
    // start from frames that are not new, where fields outside the record must survive and old
    // titles and notes must give way to the record's.
    const struct {
        const char* name;
        // Refers to plain or other without copying, so both must outlive this table.
        const std::string& bytes;
        Tpertgrid before;
    } reads[] = {
        {"plain into new", plain, Tpertgrid()},
        {"other into new", other, Tpertgrid()},
        {"plain into new again", plain, Tpertgrid()},
        {"other into new again", other, Tpertgrid()},
        {"plain into a frame with run-time values", plain, runTime},
        {"other into a changed frame", other, changed},
    };
    // One after the other in one open that remembers them, as a plan file is
    // read, and each alone, field by field: the same frames.
    std::string file;
    for (const auto& r : reads) file += r.bytes;
    std::vector<Tpertgrid> remembered;
    ReadBytes(file + padding, [&](int h) {
        TFileReadContext memory(h);
        // Loads through the returned reference at once, because the next emplace_back may move the
        // frames already stored.
        for (const auto& r : reads) remembered.emplace_back(r.before).LoadFromFile(h);
        // Just the padding is left, so remembered records were stepped over in full, not only the
        // ones read field by field.
        EXPECT_EQ(FileBytesLeft(h), 16);
    });
    ASSERT_EQ(remembered.size(), std::size(reads));
    for (std::size_t i = 0; i < std::size(reads); ++i) {
        Tpertgrid alone = reads[i].before;
        ReadBytes(reads[i].bytes + padding, [&](int h) {
            // Confirms that this handle has no read context, so the frame really is read field by
            // field. A failing ASSERT leaves only the lambda; the comparison below still runs.
            ASSERT_EQ(FileReadContext(h), nullptr);
            alone.LoadFromFile(h);
            EXPECT_EQ(FileBytesLeft(h), 16) << reads[i].name;
        });
        EXPECT_TRUE(remembered[i] == alone) << reads[i].name;
    }
    // A frame built after all the reads still has the olive default, so the red of runTime has not
    // leaked into new frames.
    EXPECT_EQ(Tpertgrid().Rulers[7].GridLineColor, clOlive);
}
