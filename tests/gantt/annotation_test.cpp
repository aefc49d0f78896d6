/*
 * Checks how a TBiaoZhu gets its defaults, compares, copies and passes through its two record
 * layouts. Records are put together by hand or written by SaveToFile inside WriteBytes, then read
 * through ReadBytes, which also reports the bytes left over. Sample supplies the shared starting
 * value against which a lost or altered field shows up. Two comparisons are kept apart: IsEqual
 * passes over the font's style and charset, while operator== notices them.
 */
#include "plan/biaozhu.h"

#include "core/record_io.h"
#include "tests/gantt/record_bytes.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using testsupport::Bytes;
using testsupport::Hex;
using testsupport::ReadBytes;
using testsupport::WriteBytes;
using namespace gantttest;

namespace {

// The left margin 6, frame width 2, red print colour and hidden frame differ from the defaults 5,
// 1, black and shown, so a reset or a skipped load is visible. The other three margins stay at
// 5.0, which the record bytes below rely on.
TBiaoZhu Sample()
{
    TBiaoZhu a;
    a.anchorTime = 3.5;
    a.xOffset = 1.0;
    a.rowPosition = 2.25;
    a.width = 120.0;
    a.height = 40.0;
    a.leftMargin = 6.0;
    a.frameWidth = 2.0;
    a.text = "ab";
    a.textPrintColor = clRed;
    a.frameShown = false;
    a.frameDisplayColor = clBlue;
    return a;
}

} // namespace

TEST(Annotation, DefaultsOfAReadAnnotation)
{
    TBiaoZhu a;
    // The text field holds converted bytes, so the literal goes through the same conversion; the
    // font name is compared as wide text.
    EXPECT_EQ(a.text, ConvertToStdString(u"网络计划标注"));
    EXPECT_EQ(a.font.GetFont().Name, u"宋体");
    EXPECT_EQ(a.font.GetFont().Size(), 9);
    EXPECT_EQ(a.font.GetFont().Color, clYellow);
    EXPECT_EQ(a.textPrintColor, clBlack);
    EXPECT_EQ(a.textDisplayColor, clYellow);
    EXPECT_EQ(a.framePrintColor, clBlack);
    EXPECT_EQ(a.frameDisplayColor, clOlive);
    EXPECT_TRUE(a.frameShown);
    EXPECT_EQ(a.frameWidth, 1.0);
    EXPECT_EQ(a.topMargin, 5.0);

    // SetDefaults keeps the geometry.
    TBiaoZhu s = Sample();
    // Margins do not count as geometry here: the left margin goes from 6.0 back to 5.0 and the
    // frame is shown again, while anchor time and width stay.
    s.SetDefaults();
    EXPECT_EQ(s.anchorTime, 3.5);
    EXPECT_EQ(s.width, 120.0);
    EXPECT_EQ(s.leftMargin, 5.0);
    EXPECT_TRUE(s.frameShown);
}

// Spells the layout out by hand, because a round trip would not notice the writer and the reader
// changing together. Each list is preceded by its count: 10 doubles, 4 colours, 1 flag; the font,
// the text and 16 zero bytes follow.
TEST(Annotation, RecordBytes)
{
    TBiaoZhu a = Sample();
    a.text.clear();
    std::string expected = I32(2) + I32(10);
    // The order is anchor time, x offset, row position, width, height, the four margins, then
    // frame width.
    for (double d : {3.5, 1.0, 2.25, 120.0, 40.0, 6.0, 5.0, 5.0, 5.0, 2.0}) expected += F64(d);
    expected += Bytes("04 00 00 00") + I32(clRed) + I32(clYellow) + I32(clBlack) + I32(clBlue);
    expected += Bytes("01 00 00 00 00");
    expected += WriteBytes([&](int h) { a.font.SaveToFile(h); });
    expected += Bytes("00 00 00 00") + std::string(16, '\0');
    EXPECT_EQ(Hex(WriteBytes([&](int h) { a.SaveToFile(h); })), Hex(expected));
}

TEST(Annotation, ReadingByVersion)
{
    const TBiaoZhu source = Sample();
    const std::string record = WriteBytes([&](int h) { source.SaveToFile(h); });
    // Dropping the four version bytes lets the same body be put behind another version number.
    const std::string body = record.substr(4);

    const struct {
        const char* name;
        std::string bytes;
        bool read;
    } cases[] = {
        {"version 2", record, true},
        {"version 3 as 2", I32(3) + body, true},
        {"version 1 keeps the defaults", I32(1), false},
        {"version 0 keeps the defaults", I32(0), false},
    };
    for (const auto& c : cases) {
        TBiaoZhu a;
        std::int64_t left = -1;
        // The extra integer 77 is a sentinel: 4 bytes left means the reader stopped exactly at the
        // record's end. For versions 0 and 1 that means it took only the version number and left
        // the object at its defaults.
        EXPECT_FALSE(ReadBytes(
            c.bytes + I32(77), [&](int h) { a.LoadFromFile(h); }, &left))
            << c.name;
        EXPECT_EQ(left, 4) << c.name;
        EXPECT_EQ(a.IsEqual(source), c.read) << c.name;
        if (!c.read) {
            EXPECT_TRUE(a.IsEqual(TBiaoZhu())) << c.name;
        }
    }

    // A shorter list keeps the fields it lacks.
    TBiaoZhu a;
    // One double, no colours and no flags: 8.0 goes to the first field, the anchor time, and the
    // frame width and frame flag keep their defaults of 1.0 and shown.
    ReadBytes(I32(2) + I32(1) + F64(8.0) + I32(0) + I32(0) + WriteBytes([&](int h) { a.font.SaveToFile(h); }) + I32(0) +
                  std::string(16, '\0'),
              [&](int h) { a.LoadFromFile(h); });
    EXPECT_EQ(a.anchorTime, 8.0);
    EXPECT_EQ(a.frameWidth, 1.0);
    EXPECT_TRUE(a.frameShown);
}

TEST(Annotation, OldRecord)
{
    // The old layout starts with the version as a double, not an integer, followed by the same
    // counted lists.
    std::string old = F64(1.0) + I32(10);
    for (double d : {3.5, 1.0, 2.25, 120.0, 40.0, 6.0, 5.0, 5.0, 5.0, 2.0}) old += F64(d);
    old += I32(4) + I32(clRed) + I32(clYellow) + I32(clBlack) + I32(clBlue) + Bytes("01 00 00 00 00");
    // legacy label: string, 7 ints, 4 points, the text, a font body, an int, a byte
    old += I32(1) + "x" + std::string(7 * 4 + 4 * 16, '\0') + I32(2) + "ab" + I32(0) + I32(3) + "abc" + I32(12) +
           I32(0) + Bytes("00");
    TBiaoZhu a;
    std::int64_t left = -1;
    EXPECT_FALSE(ReadBytes(
        old, [&](int h) { a.LoadFromFileOld(h); }, &left));
    EXPECT_EQ(left, 0);
    TBiaoZhu expected = Sample();
    // The text "ab" and the font name and size come out of the legacy label, so only the font has
    // to be changed in the sample.
    expected.font.SetFont("abc", 12, clBlack);
    EXPECT_TRUE(a.IsEqual(expected));

    TBiaoZhu low;
    // A version of 0.5 ends the reading after its 8 bytes: the integer 9 stays unread and the
    // defaults remain.
    EXPECT_FALSE(ReadBytes(
        F64(0.5) + I32(9), [&](int h) { low.LoadFromFileOld(h); }, &left));
    EXPECT_EQ(left, 4);
    EXPECT_TRUE(low.IsEqual(TBiaoZhu()));
}

// Doubles are compared exactly, without a tolerance: moving the anchor time to the next
// representable value already makes the annotations unequal. A change of font style alone does
// not.
TEST(Annotation, CompareAndClone)
{
    const TBiaoZhu base = Sample();
    auto clone = base.Clone();
    EXPECT_TRUE(clone->IsEqual(base));

    const struct {
        const char* name;
        std::function<void(TBiaoZhu&)> change;
        bool equal;
    } cases[] = {
        {"anchor time in the last bit", [](TBiaoZhu& a) { a.anchorTime = std::nextafter(a.anchorTime, 10.0); }, false},
        {"row position", [](TBiaoZhu& a) { a.rowPosition = 0; }, false},
        {"bottom margin", [](TBiaoZhu& a) { a.bottomMargin = 1; }, false},
        {"frame width", [](TBiaoZhu& a) { a.frameWidth = 1; }, false},
        {"text", [](TBiaoZhu& a) { a.text = "abc"; }, false},
        {"font size", [](TBiaoZhu& a) { a.font.GetFont().SetSize(20); }, false},
        {"font style only", [](TBiaoZhu& a) { a.font.GetFont().Style = fsBold; }, true},
        {"text display colour", [](TBiaoZhu& a) { a.textDisplayColor = clRed; }, false},
        {"frame print colour", [](TBiaoZhu& a) { a.framePrintColor = clRed; }, false},
        {"frame shown", [](TBiaoZhu& a) { a.frameShown = true; }, false},
    };
    for (const auto& c : cases) {
        TBiaoZhu changed = base;
        c.change(changed);
        EXPECT_EQ(changed.IsEqual(base), c.equal) << c.name;
        TBiaoZhu copy;
        // The target starts from the defaults, so Assign has to bring over the sample's values as
        // well as the changed one.
        copy.Assign(changed);
        EXPECT_TRUE(copy.IsEqual(changed)) << c.name;
    }
}

// Every field, listed here on its own: each counts in operator== and in the
// comparison (the font's attributes only as TZkFont::IsEqual has it), each is
// carried by a copy and a clone, and each comes back from the record.
TEST(Annotation, EveryFieldIsComparedCopiedAndStored)
{
    // A new field needs a row here, with a value that differs from the sample's; otherwise the
    // operator== check below fails for that row.
    const struct {
        const char* name;
        std::function<void(TBiaoZhu&)> change;
        bool equalByRule;
    } cases[] = {
        {"anchor time", [](TBiaoZhu& a) { a.anchorTime = 9.0; }, false},
        {"x offset", [](TBiaoZhu& a) { a.xOffset = 9.0; }, false},
        {"width", [](TBiaoZhu& a) { a.width = 9.0; }, false},
        {"height", [](TBiaoZhu& a) { a.height = 9.0; }, false},
        {"row position", [](TBiaoZhu& a) { a.rowPosition = 9.0; }, false},
        {"left margin", [](TBiaoZhu& a) { a.leftMargin = 9.0; }, false},
        {"top margin", [](TBiaoZhu& a) { a.topMargin = 9.0; }, false},
        {"right margin", [](TBiaoZhu& a) { a.rightMargin = 9.0; }, false},
        {"bottom margin", [](TBiaoZhu& a) { a.bottomMargin = 9.0; }, false},
        {"text", [](TBiaoZhu& a) { a.text = "zz"; }, false},
        {"font name", [](TBiaoZhu& a) { a.font.GetFont().Name = u"Arial"; }, false},
        {"font size", [](TBiaoZhu& a) { a.font.GetFont().SetSize(30); }, false},
        {"font style only", [](TBiaoZhu& a) { a.font.GetFont().Style = fsItalic; }, true},
        {"font charset only", [](TBiaoZhu& a) { a.font.GetFont().Charset = 134; }, true},
        {"text print colour", [](TBiaoZhu& a) { a.textPrintColor = clGreen; }, false},
        {"text display colour", [](TBiaoZhu& a) { a.textDisplayColor = clGreen; }, false},
        {"frame shown", [](TBiaoZhu& a) { a.frameShown = true; }, false},
        {"frame print colour", [](TBiaoZhu& a) { a.framePrintColor = clGreen; }, false},
        {"frame display colour", [](TBiaoZhu& a) { a.frameDisplayColor = clGreen; }, false},
        {"frame width", [](TBiaoZhu& a) { a.frameWidth = 9.0; }, false},
    };
    const TBiaoZhu base = Sample();
    for (const auto& c : cases) {
        TBiaoZhu changed = base;
        c.change(changed);
        EXPECT_FALSE(changed == base) << c.name;
        EXPECT_EQ(changed.IsEqual(base), c.equalByRule) << c.name;
        // Asked in both directions, since the rule must not depend on which side holds the change.
        EXPECT_EQ(base.IsEqual(changed), c.equalByRule) << c.name;

        EXPECT_TRUE(*changed.Clone() == changed) << c.name;
        // Starting from the base leaves the changed field as the only difference, so a field
        // missing from Assign is caught by its own row.
        TBiaoZhu assigned = base;
        assigned.Assign(changed);
        EXPECT_TRUE(assigned == changed) << c.name;

        TBiaoZhu read;
        // Compared with operator==, so the font style and charset must come back from the record
        // too, although IsEqual ignores them.
        ReadBytes(WriteBytes([&](int h) { changed.SaveToFile(h); }), [&](int h) { read.LoadFromFile(h); });
        EXPECT_TRUE(read == changed) << c.name;
    }
}
