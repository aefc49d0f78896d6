/*
 * Checks the time ruler's default values, its stored byte record, an older headerless layout, and
 * how rulers are copied, compared and snapshotted. Each test starts from rulers reset to defaults,
 * and a target usually gets a different title first, so equality afterwards can only come from the
 * load or copy under test. Stored data runs through the byte helpers: a save is captured as a
 * string, and a load is fed from one, with the count of unread bytes showing how far the reader
 * went.
 */
#include "calendar/frame_snapshots.h"
#include "calendar/time_ruler.h"
#include "core/record_io.h"
#include "platform/text.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::Hex;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

// The title is written as UTF-8 here and converted, because the ruler holds it in GBK. Passing 年
// instead of 日 gives a ruler that differs from the default one in its title alone.
Tprojectscale Ruler(const char* title = "日")
{
    Tprojectscale r;
    r.RestoreDefaults(platform::Utf8ToGbk(title));
    return r;
}

// 宋体 in GBK, and the version-3 font records of the ruler defaults.
const std::string kSongTi = "04 00 00 00 CB CE CC E5 ";
const std::string kFontFlags = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ";

} // namespace

TEST(TimeRuler, Defaults)
{
    const Tprojectscale r = Ruler();
    EXPECT_EQ(r.Title, platform::Utf8ToGbk("日"));
    EXPECT_EQ(r.Height, 20);
    EXPECT_EQ(r.TitleWidth, 50);
    EXPECT_EQ(r.LabelSpacing, 60);
    EXPECT_EQ(r.TickSpacing, 5);
    EXPECT_EQ(r.ScaleLineWidth, 1);
    EXPECT_EQ(r.EdgeLineWidth, 1);
    EXPECT_EQ(r.GridLineWidth, 1);
    EXPECT_EQ(r.LineColor, clTeal);
    EXPECT_EQ(r.GridLineColor, clOlive);
    EXPECT_FALSE(r.GridLine);
    EXPECT_EQ(r.Reserved1, 1);
    EXPECT_EQ(r.Reserved2, 0);
    EXPECT_EQ(r.TitleFont.GetFont().Name, u"宋体");
    EXPECT_EQ(r.TitleFont.GetFont().Size(), 9);
    EXPECT_EQ(r.ScaleFont.GetFont().Size(), 8);
    EXPECT_EQ(r.ScaleFont.GetFont().Color, clLime);
    EXPECT_EQ(r.GetHeight(), 20.0);
}

TEST(TimeRuler, RecordBytesAndReading)
{
    const Tprojectscale r = Ruler();
    // Numbers are little-endian: 14 00 00 00 is the height 20 and 3C 00 00 00 the label spacing
    // 60. The leading 2 is what the reader checks before it takes the rest.
    const std::string bytes = Bytes("02 00 00 00 02 00 00 00 C8 D5 14 00 00 00 32 00 00 00 01 00 00 00 "
                                    "03 00 00 00 " +
                                    kSongTi + "00 FF 00 00 09 00 00 00 01 " + kFontFlags + "03 00 00 00 " + kSongTi +
                                    "00 FF 00 00 08 00 00 00 01 " + kFontFlags +
                                    "00 00 00 00 01 00 00 00 3C 00 00 00 05 00 00 00 00 80 80 00 01 00 00 00 00");
    EXPECT_EQ(Hex(WriteBytes([&](int h) { r.SaveToFile(h); })), Hex(bytes));

    Tprojectscale back = Ruler("年");
    // Title and tick spacing both start out wrong, so the comparison below holds only if the load
    // overwrites them.
    back.TickSpacing = 9;
    EXPECT_FALSE(ReadBytes(bytes, [&](int h) { back.LoadFromFile(h); }));
    EXPECT_TRUE(back.IsEqual(&r));

    // The grid-line width is not stored: a ruler with another width reads back different.
    Tprojectscale wide = Ruler();
    wide.GridLineWidth = 3;
    // This ruler keeps its default width 1 after the load while the saved one has 3, which also
    // shows that IsEqual compares the width.
    Tprojectscale fresh = Ruler("年");
    ReadBytes(WriteBytes([&](int h) { wide.SaveToFile(h); }), [&](int h) { fresh.LoadFromFile(h); });
    EXPECT_FALSE(fresh.IsEqual(&wide));

    std::int64_t left = 0;
    Tprojectscale untouched = Ruler("年");
    // Only the low byte of the leading number changes, from 2 to 1. The reader takes those four
    // bytes, stops, and leaves the ruler as it was.
    ReadBytes(
        "\x01" + bytes.substr(1), [&](int h) { untouched.LoadFromFile(h); }, &left);
    EXPECT_EQ(left, static_cast<std::int64_t>(bytes.size()) - 4);
    const Tprojectscale year = Ruler("年");
    EXPECT_TRUE(untouched.IsEqual(&year));
}

TEST(TimeRuler, OldBlock)
{
    // The older layout has no leading number, puts the height last, and writes each font as name,
    // size, one byte and colour. The write order is the format: 40 and 3 become TitleWidth and
    // Reserved1, then 4 and 2 become Reserved2 and ScaleLineWidth.
    const std::string bytes = WriteBytes([](int h) {
        WriteCountedString(h, "ab");
        WriteCountedString(h, "Arial");
        WriteInt32(h, 12);
        WriteField<std::uint8_t>(h, 0x77); // no meaning
        WriteInt32(h, clRed);
        for (int v : {40, 3}) WriteInt32(h, v);
        WriteCountedString(h, "");
        WriteInt32(h, 7);
        WriteInt32(h, clBlue);
        for (int v : {4, 2, 70, 6, clNavy, 3}) WriteInt32(h, v);
        WriteFlag(h, true);
        WriteInt32(h, 25);
    });
    Tprojectscale r = Ruler();
    // Starts at -1 so that the 0 expected below must come from the reader having used up the whole
    // block.
    std::int64_t left = -1;
    EXPECT_FALSE(ReadBytes(
        bytes, [&](int h) { r.LoadFromFileOld(h); }, &left));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(r.Title, "ab");
    EXPECT_EQ(r.TitleFont.GetFont().Name, u"Arial");
    EXPECT_EQ(r.TitleFont.GetFont().Size(), 12);
    EXPECT_EQ(r.TitleFont.GetFont().Color, clRed);
    EXPECT_EQ(r.ScaleFont.GetFont().Name, u"");
    EXPECT_EQ(r.ScaleFont.GetFont().Size(), 7);
    EXPECT_EQ(r.ScaleFont.GetFont().Color, clBlue);
    EXPECT_EQ((std::vector<int>{r.TitleWidth, r.Reserved1, r.Reserved2, r.ScaleLineWidth, r.LabelSpacing, r.TickSpacing,
                                r.LineColor, r.EdgeLineWidth, r.Height}),
              (std::vector<int>{40, 3, 4, 2, 70, 6, clNavy, 3, 25}));
    EXPECT_TRUE(r.GridLine);
}

TEST(TimeRuler, CopyCompareAndSnapshot)
{
    Tprojectscale a = Ruler();
    a.TickSpacing = 8;
    a.Reserved2 = 5;
    Tprojectscale b = Ruler("年");
    b.Assign(a);
    // Holds although Reserved2 is 5 in one ruler and 0 in the other, since comparing skips the
    // reserved values just as copying does.
    EXPECT_TRUE(b.IsEqual(&a));
    EXPECT_EQ(b.Reserved2, 0); // reserved values are not copied
    EXPECT_FALSE(a.IsEqual(nullptr));

    const struct {
        const char* name;
        void (*change)(Tprojectscale&);
        // Whether the ruler must still equal an unchanged default one after the change.
        bool equal;
    } cases[] = {
        {"tick spacing", [](Tprojectscale& r) { r.TickSpacing = 6; }, false},
        {"grid-line colour", [](Tprojectscale& r) { r.GridLineColor = clRed; }, false},
        {"title", [](Tprojectscale& r) { r.Title += " "; }, false},
        {"reserved value", [](Tprojectscale& r) { r.Reserved1 = 9; }, true},
        {"run-time field",
         [](Tprojectscale& r) {
             r.GridLineLength = -1;
             r.LastDay = 30;
         },
         true},
        {"font charset", [](Tprojectscale& r) { r.TitleFont.GetFont().Charset = 134; }, true},
    };
    const Tprojectscale day = Ruler();
    for (const auto& c : cases) {
        // A fresh ruler for each case keeps one change from leaking into the next.
        Tprojectscale r = Ruler();
        c.change(r);
        EXPECT_EQ(r.IsEqual(&day), c.equal) << c.name;
    }

    // A snapshot taken and given back changes nothing; it carries no font.
    Tprojectscale s = Ruler();
    s.GridLine = true;
    s.GridLineWidth = 2;
    const projectscale rec = s.GetSettings();
    EXPECT_EQ(rec.scalename, s.Title);
    EXPECT_EQ(rec.scaleheight, 20);
    EXPECT_EQ(rec.gridlinewidth, 2);
    EXPECT_TRUE(rec.drawgridline);
    Tprojectscale t = Ruler("年");
    // A font unlike the default shows that SetSettings leaves fonts alone; the title font must be
    // assigned separately before the two rulers compare equal.
    t.TitleFont.SetFont("x", 3, clRed);
    t.SetSettings(rec);
    EXPECT_EQ(t.TitleFont.GetFont().Name, u"x");
    t.TitleFont.Assign(s.TitleFont);
    EXPECT_TRUE(t.IsEqual(&s));
}
