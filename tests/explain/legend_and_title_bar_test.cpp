/*
 * These tests cover the legend settings and the title bar apart from the panel that holds them:
 * their defaults, comparison, record bytes, refusal of damaged lists, and the measures used for
 * placing. Expected records are spelled out in hex, so a change in field order or width fails even
 * when saving and loading still agree with each other. The last two tests use a recording canvas,
 * which keeps the drawing calls and the state set on it.
 */
#include "core/draw_mode.h"
#include "core/record_io.h"
#include "explain/legend_sample.h"
#include "explain/title_bar.h"
#include "platform/recording_canvas.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::Hex;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

// Version-3 font record of the platform's default font, name "Tahoma", 8 points.
const char* kTahomaRecord = "03 00 00 00 06 00 00 00 54 61 68 6F 6D 61 08 00 00 80 08 00 00 00 01 "
                            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

} // namespace

TEST(Legend, RecordsAndVersions)
{
    TPertTuli t;
    // A new legend takes 31 bytes: the version 2, two reserved integers, two doubles and three
    // flags of one byte each.
    EXPECT_EQ(Hex(WriteBytes([&](int h) { t.SaveToFile(h); })),
              Hex(Bytes("02 00 00 00 00 00 00 00 00 00 00 00 "
                        "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00")));

    // The 27 bytes after the version: 5 and 6 as integers, 1.0 and 2.0 as doubles, then the flags
    // 1, 0 and 2. The older layout is this body alone.
    const std::string body = "05 00 00 00 06 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 40 01 00 02";
    const struct {
        const char* name;
        std::string bytes;
        bool old;
        bool read;
        std::int64_t left;
    } cases[] = {
        {"version 2", "02 00 00 00 " + body, false, true, 0},
        {"later version", "07 00 00 00 " + body, false, true, 0},
        {"negative version reads as unsigned", "FF FF FF FF " + body, false, true, 0},
        {"version 1", "01 00 00 00 " + body, false, false, 27},
        {"version 0", "00 00 00 00 " + body, false, false, 27},
        {"older layout", body, true, true, 0},
    };
    for (const auto& c : cases) {
        TPertTuli r;
        std::int64_t left = -1;
        ReadBytes(
            Bytes(c.bytes), [&](int h) { c.old ? r.LoadFromOldFile(h) : r.LoadFromFile(h); }, &left);
        EXPECT_EQ(left, c.left) << c.name;
        if (!c.read) {
            // A version below 2 consumes its 4 bytes and leaves the 27 of the body, and the legend
            // stays at its defaults.
            EXPECT_TRUE(r.IsEqual(TPertTuli())) << c.name;
            continue;
        }
        EXPECT_EQ(r.Reserved1, 5) << c.name;
        EXPECT_EQ(r.Reserved2, 6) << c.name;
        EXPECT_EQ(r.TuliWidth, 1.0) << c.name;
        EXPECT_EQ(r.TuliHeight, 2.0) << c.name;
        EXPECT_EQ(r.ShowSuspended, 1) << c.name;
        EXPECT_EQ(r.ShowAuxiliary, 0) << c.name;
        // The flag byte is kept as the number it is, not reduced to 0 or 1; otherwise the
        // rewritten record below would differ.
        EXPECT_EQ(r.ShowDummy, 2) << c.name;
        TPertTuli copy;
        copy.Assign(r);
        EXPECT_TRUE(copy.IsEqual(r));
        // Saving writes version 2 whatever was read, so a record of version 7 or of the older
        // layout comes out with the same header.
        EXPECT_EQ(Hex(WriteBytes([&](int h) { copy.SaveToFile(h); })), Hex(Bytes("02 00 00 00 " + body)));
    }

    TPertTuli a, b;
    b.Reserved2 = 1;
    EXPECT_FALSE(a.IsEqual(b));
}

TEST(TitleBar, DefaultsRowsAndCompare)
{
    TTitleBar bar;
    EXPECT_TRUE(bar.Visible);
    EXPECT_EQ(bar.CaptionWidth, 100.0);
    EXPECT_EQ(bar.TextWidth, 200.0);
    // Being visible is not enough: a bar without rows is not shown. Further down, a bar with rows
    // but Visible off is not shown either.
    EXPECT_FALSE(bar.IsShown());
    EXPECT_EQ(bar.GetColumnCount(), 2);

    bar.SetItems({"a", "b"}, {"1", "2", "3", "4", "5"});
    // The longer list decides the number of rows, here five texts against two captions.
    EXPECT_EQ(bar.GetRowCount(), 5);
    EXPECT_TRUE(bar.IsShown());
    bar.Visible = false;
    EXPECT_FALSE(bar.IsShown());

    TTitleBar copy;
    copy.Assign(bar);
    EXPECT_TRUE(copy.IsEqual(bar));
    copy.Assign(copy);
    EXPECT_TRUE(copy.IsEqual(bar));
    copy.Top = 1; // last drawn elsewhere
    EXPECT_FALSE(copy.IsEqual(bar));
}

TEST(TitleBar, RecordLayoutAndReaders)
{
    TTitleBar bar;
    bar.Left = 3;
    bar.Top = -1;
    bar.SetItems({"ab"}, {});
    bar.Height = 0.5;
    // Version 2, Left 3, Top -1 as FF FF FF FF, one caption of length 2 ("ab"), and a text count
    // of 0.
    std::string hex = "02 00 00 00 03 00 00 00 FF FF FF FF 01 00 00 00 02 00 00 00 61 62 00 00 00 00 ";
    hex += kTahomaRecord;
    // One byte for Visible, then 100.0, 200.0 and 0.5 as doubles: caption width, text width and
    // height.
    hex += " 01 00 00 00 00 00 00 59 40 00 00 00 00 00 00 69 40 00 00 00 00 00 00 E0 3F";
    const std::string record = Bytes(hex);
    EXPECT_EQ(Hex(WriteBytes([&](int h) { bar.SaveToFile(h); })), Hex(record));

    // Reading replaces both lists whole.
    TTitleBar back;
    back.SetItems({"x", "y", "z", "w"}, {"1", "2", "3", "4"});
    EXPECT_FALSE(ReadBytes(record, [&](int h) { back.LoadFromFile(h); }));
    EXPECT_TRUE(back.IsEqual(bar));

    // Versions 0 and 1 consume only the version; later versions read the same body.
    std::int64_t left = 0;
    TTitleBar old;
    ReadBytes(
        "\x01" + record.substr(1), [&](int h) { old.LoadFromFile(h); }, &left);
    EXPECT_EQ(left, static_cast<std::int64_t>(record.size()) - 4);
    EXPECT_TRUE(old.IsEqual(TTitleBar()));
    ReadBytes(
        "\x05" + record.substr(1), [&](int h) { old.LoadFromFile(h); }, &left);
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(old.IsEqual(bar));

    // The older layout: no version, the version-2 font body (colour, name, size).
    const std::string oldRecord = Bytes("03 00 00 00 FF FF FF FF 01 00 00 00 02 00 00 00 61 62 00 00 00 00 "
                                        "08 00 00 80 06 00 00 00 54 61 68 6F 6D 61 08 00 00 00 "
                                        "01 00 00 00 00 00 00 59 40 00 00 00 00 00 00 69 40 00 00 00 00 00 00 E0 3F");
    TTitleBar fromOld;
    EXPECT_FALSE(ReadBytes(
        oldRecord, [&](int h) { fromOld.LoadFromOldFile(h, 1.6); }, &left));
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(fromOld.IsEqual(bar));
}

TEST(TitleBar, DamagedListsAreRefused)
{
    // In the second case the caption count is 0 and the text count 1048576, so both lists are
    // checked. The third announces a string of 64 bytes but holds one.
    const char* cases[] = {
        "02 00 00 00 00 00 00 00 00 00 00 00 FF FF FF FF",                // negative caption count
        "02 00 00 00 00 00 00 00 00 00 00 00 00 00 10 00 00 00 00",       // count beyond the file
        "02 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 40 00 00 00 61", // string beyond the file
    };
    for (const char* c : cases) {
        TTitleBar bar;
        EXPECT_TRUE(ReadBytes(Bytes(c), [&](int h) { bar.LoadFromFile(h); })) << c;
    }
}

TEST(Legend, ColumnRuleOnlyInTheBottomStrip)
{
    const struct {
        int showMode;
        std::size_t lines;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}};
    for (const auto& c : cases) {
        TRecordingCanvas canvas;
        // Values the rule has to deal with: it is drawn solid in spite of the dotted pen, yet
        // keeps the width of 3.
        canvas.Pen.Style = psDot;
        canvas.Pen.Width = 3;
        TPertDrawMode mode;
        mode.Canvas = &canvas;
        TPertTuli().DrawColumnLine(c.showMode, 10, 20, mode, 30.7, 40.9);
        const auto lines = canvas.Find("LineTo");
        ASSERT_EQ(lines.size(), c.lines) << c.showMode;
        if (c.lines == 0) continue;
        // The offsets are added first and the sums cut to whole pixels: 10 + 30.7 gives 40, and 20
        // + 40.9 gives 60.
        EXPECT_EQ(lines[0]->Args, (std::vector<int>{40, 20, 40, 60}));
        EXPECT_EQ(lines[0]->Pen.Style, psSolid);
        EXPECT_EQ(lines[0]->Pen.Width, 3);
    }
}

TEST(TitleBar, SizesForPlacing)
{
    TRecordingCanvas canvas;
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    mode.ScaleX = 2.0;
    mode.ScaleY = 3.0;
    TTitleBar bar;
    bar.SetItems({"a", "b", "c"}, {});
    bar.Font.GetFont().SetHeight(-16);
    // The recording canvas measures a line as the font's pixel height.
    EXPECT_EQ(bar.GetRowHeight(mode), 16 + 18.0);
    EXPECT_EQ(bar.GetDrawHeight(mode), 3 * 34.0);
    // Both columns at the x scale of 2: (100 + 200) * 2.
    EXPECT_EQ(bar.GetDrawWidth(mode), 600.0);
    // Measuring needs the bar's font on the canvas and leaves it selected there.
    EXPECT_EQ(canvas.Font.Height(), -16);
    // Hiding the bar takes away its width but not its height, which still counts three rows of 34.
    bar.Visible = false;
    EXPECT_EQ(bar.GetDrawWidth(mode), 0.0);
    EXPECT_EQ(bar.GetDrawHeight(mode), 3 * 34.0);
}
