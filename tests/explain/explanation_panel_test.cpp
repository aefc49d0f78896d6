/*
 * These tests fix what a panel starts with, how it is compared and copied, and which bytes its
 * records hold. Most start from FilledPanel, change a field or a byte, and check the result with
 * IsEqual, operator== or the count of bytes left unread. Records pass through WriteBytes and
 * ReadBytes, which hand a file handle to the saving or loading code. The older layout is written
 * field by field by WriteOldHead and then WriteOldTitleBar, so their write order must match the
 * order in which LoadFromOldFile reads.
 */
#include "core/record_io.h"
#include "explain/explanation_panel.h"
#include "platform/text.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using testsupport::Bytes;
using testsupport::Hex;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

// The panel's own texts are held in GBK while the literals here are UTF-8, so expected values are
// converted before they are compared.
std::string Gbk(const char* utf8) { return platform::Utf8ToGbk(utf8); }

// A panel with something in every group of fields.
Tpertexplain FilledPanel()
{
    Tpertexplain p;
    // The values set here differ from the defaults, for example a width of 250 against 300. Panel
    // height and both note margins stay at 160, 20 and 20, and the byte check in
    // RecordRoundTripAndLayout relies on that.
    p.ShowMode = 2;
    p.PanelWidth = 250;
    // The empty second line must survive as a line of its own: the record stores the count 2, then
    // "n1", then a string of length 0.
    p.NoteLines = {"n1", ""};
    p.TitleBlockLines = {"m"};
    p.NoteFont.SetFont("Arial", 12, clRed);
    p.NotePrintColor = clNavy;
    p.Cell2 = Gbk("张三");
    p.StartTimeText = "2024-01-01";
    // The field cases further down switch this flag to true and the title style to 0. A value
    // changed here to match one of those cases would turn that case into no change, and its
    // inequality check would fail.
    p.AutoDuration = false;
    p.TitleStyle = 1;
    p.LeftTitleBar.Texts = {"t"};
    p.Tuli.TuliWidth = 80.0;
    return p;
}

// The older layout up to and including the 17 texts.
void WriteOldHead(int h)
{
    // Show mode, width, height, left margin and right margin. No version number precedes them,
    // because LoadFromOldFile is given the program version as an argument.
    for (int v : {1, 310, 170, 21, 22}) WriteInt32(h, v);
    // The first pass is the note block and the second the title block, both of the same shape: a
    // list holding one line, a font, the colour and the print colour.
    for (int list = 0; list < 2; ++list) {
        WriteInt32(h, 1);
        WriteCountedString(h, "old");
        // version-2 font body: colour, name, size
        WriteInt32(h, clRed);
        WriteCountedString(h, "Arial");
        WriteInt32(h, 11);
        // The screen colour comes before the print colour; the test expects blue in
        // TitleBlockColor and green in TitleBlockPrintColor.
        WriteInt32(h, clBlue);
        WriteInt32(h, clGreen);
    }
    // Numbered texts show a shift by one place at once: "t0" must arrive in Danwei and "t16" in
    // EndTimeCaption. The two time texts that complete the 19 are written separately, for the
    // versions that have them.
    for (int i = 0; i < 17; ++i) WriteCountedString(h, "t" + std::to_string(i));
}

void WriteOldTitleBar(int h, const char* caption)
{
    // Left 1 and Top 2, then a list with one caption and an empty list of texts, followed by the
    // font as colour, name and size.
    WriteInt32(h, 1);
    WriteInt32(h, 2);
    WriteInt32(h, 1);
    WriteCountedString(h, caption);
    WriteInt32(h, 0);
    WriteInt32(h, clBlack);
    WriteCountedString(h, "Arial");
    WriteInt32(h, 9);
    WriteFlag(h, true);
    // Caption width, text width and height, in that order after the one flag for Visible.
    for (double d : {10.0, 20.0, 30.0}) WriteDouble(h, d);
}

} // namespace

TEST(ExplanationPanel, Defaults)
{
    const Tpertexplain p;
    // Comparing the five numbers as one vector prints them all together when one of them is wrong.
    EXPECT_EQ((std::vector<int>{p.ShowMode, p.PanelWidth, p.PanelHeight, p.NoteLeftMargin, p.NoteRightMargin}),
              (std::vector<int>{0, 300, 160, 20, 20}));
    // Position matters as much as wording, since GetTexts and SetTexts address the texts by index.
    // Entries 15 and 16 are the start and end captions, and the last two are the generated times,
    // empty until filled.
    const std::vector<std::string> texts = {Gbk("施工单位"),
                                            Gbk("总工程师"),
                                            "",
                                            Gbk("绘图人"),
                                            "",
                                            Gbk("审核人"),
                                            "",
                                            Gbk("校对人"),
                                            "",
                                            Gbk("vu软件制作"),
                                            "",
                                            Gbk("文件名"),
                                            "",
                                            Gbk("总工期"),
                                            "",
                                            Gbk("起始时间"),
                                            Gbk("结束时间"),
                                            "",
                                            ""};
    EXPECT_EQ(p.GetTexts(), texts);
    EXPECT_TRUE(p.AutoStartTime && p.AutoEndTime && p.AutoDuration);
    // Font names are Unicode strings, unlike the GBK texts of the panel, so this literal needs no
    // conversion.
    EXPECT_EQ(p.NoteFont.GetFont().Name, u"宋体");
    EXPECT_EQ(p.TitleBlockFont.GetFont().Size(), 10);
    EXPECT_EQ(p.TitleBlockFont.GetFont().Color, clYellow);
    EXPECT_EQ((std::vector<TColor>{p.NoteColor, p.NotePrintColor, p.TitleBlockColor, p.TitleBlockPrintColor}),
              (std::vector<TColor>{clYellow, clBlack, clYellow, clBlack}));
    EXPECT_EQ(p.RightTitleBar.Captions,
              (std::vector<std::string>{Gbk("项目名称"), Gbk("施工单位"), Gbk("绘图人"), Gbk("文件名")}));
    EXPECT_TRUE(p.RightTitleBar.Visible);
    // The panel sets its own widths: 220 here and 70 for the left captions, where a bare TTitleBar
    // starts with 200 and 100.
    EXPECT_EQ(p.RightTitleBar.TextWidth, 220.0);
    EXPECT_EQ(p.LeftTitleBar.Captions,
              (std::vector<std::string>{Gbk("开工时间"), Gbk("结束时间"), Gbk("总工期"), Gbk("时间单位")}));
    // The left bar has four captions from the start but stays hidden until Visible is set.
    EXPECT_FALSE(p.LeftTitleBar.Visible);
    EXPECT_EQ(p.LeftTitleBar.CaptionWidth, 70.0);
    EXPECT_EQ(p.Tuli.TuliWidth, 0.0);
    EXPECT_EQ(p.Tuli.TuliHeight, 0.0);
}

TEST(ExplanationPanel, CopyAndCompare)
{
    const Tpertexplain filled = FilledPanel();
    Tpertexplain copy;
    copy.Assign(filled);
    EXPECT_TRUE(copy.IsEqual(&filled));
    // Assigning a panel to itself must keep its contents; an Assign that cleared its lists before
    // copying would lose them here.
    copy.Assign(copy);
    EXPECT_TRUE(copy.IsEqual(&filled));
    // A null argument counts as unequal and must not be dereferenced.
    EXPECT_FALSE(copy.IsEqual(nullptr));

    const struct {
        const char* name;
        // A plain function pointer is enough because none of these lambdas captures anything. The
        // next test needs std::function, since its text cases capture an index.
        void (*change)(Tpertexplain&);
        bool equal;
    } cases[] = {
        {"trailing blank in a text", [](Tpertexplain& p) { p.Cell12 += " "; }, false},
        {"extra empty note line", [](Tpertexplain& p) { p.NoteLines.push_back(""); }, false},
        {"memo line", [](Tpertexplain& p) { p.TitleBlockLines = {"x"}; }, false},
        {"generated start date", [](Tpertexplain& p) { p.StartTimeText = "2024-01-02"; }, false},
        {"print colour", [](Tpertexplain& p) { p.TitleBlockPrintColor = clRed; }, false},
        {"title bar", [](Tpertexplain& p) { p.RightTitleBar.Left = 5; }, false},
        {"legend", [](Tpertexplain& p) { p.Tuli.ShowDummy = 1; }, false},
        {"font style only", [](Tpertexplain& p) { p.NoteFont.GetFont().Style = 1; }, true},
        {"font charset only", [](Tpertexplain& p) { p.TitleBlockFont.GetFont().Charset = 134; }, true},
    };
    // Each case starts from a fresh panel, so a change cannot carry over and hide the result of a
    // later one.
    for (const auto& c : cases) {
        Tpertexplain p = FilledPanel();
        c.change(p);
        EXPECT_EQ(p.IsEqual(&filled), c.equal) << c.name;
    }
}

// Every field, listed here on its own: each counts in operator== and in the
// comparison (fonts, the title bars' included, only as TZkFont::IsEqual has
// it), each is carried by a copy, and each comes back from the record.
TEST(ExplanationPanel, EveryFieldIsComparedCopiedAndStored)
{
    struct Case {
        std::string name;
        std::function<void(Tpertexplain&)> change;
        // True just for the font style and charset cases, which IsEqual ignores. The stricter
        // operator== must still see those changes.
        bool equalByRule;
    };
    std::vector<Case> cases = {
        {"show mode", [](Tpertexplain& p) { p.ShowMode = 1; }, false},
        {"panel width", [](Tpertexplain& p) { p.PanelWidth = 1; }, false},
        {"panel height", [](Tpertexplain& p) { p.PanelHeight = 1; }, false},
        {"note left margin", [](Tpertexplain& p) { p.NoteLeftMargin = 1; }, false},
        {"note right margin", [](Tpertexplain& p) { p.NoteRightMargin = 1; }, false},
        {"note lines", [](Tpertexplain& p) { p.NoteLines = {"x"}; }, false},
        {"note font size", [](Tpertexplain& p) { p.NoteFont.GetFont().SetSize(30); }, false},
        {"note font style only", [](Tpertexplain& p) { p.NoteFont.GetFont().Style = fsBold; }, true},
        {"note colour", [](Tpertexplain& p) { p.NoteColor = clGreen; }, false},
        {"note print colour", [](Tpertexplain& p) { p.NotePrintColor = clGreen; }, false},
        {"title-block lines",
         [](Tpertexplain& p) {
             p.TitleBlockLines = {"x", "y"};
         },
         false},
        {"title-block font name", [](Tpertexplain& p) { p.TitleBlockFont.GetFont().Name = u"Arial"; }, false},
        {"title-block font charset only", [](Tpertexplain& p) { p.TitleBlockFont.GetFont().Charset = 2; }, true},
        {"title-block colour", [](Tpertexplain& p) { p.TitleBlockColor = clGreen; }, false},
        {"title-block print colour", [](Tpertexplain& p) { p.TitleBlockPrintColor = clGreen; }, false},
        {"auto start time", [](Tpertexplain& p) { p.AutoStartTime = false; }, false},
        {"auto end time", [](Tpertexplain& p) { p.AutoEndTime = false; }, false},
        {"auto duration", [](Tpertexplain& p) { p.AutoDuration = true; }, false},
        {"title style", [](Tpertexplain& p) { p.TitleStyle = 0; }, false},
        {"right bar left", [](Tpertexplain& p) { p.RightTitleBar.Left = 7; }, false},
        {"right bar top", [](Tpertexplain& p) { p.RightTitleBar.Top = 7; }, false},
        {"right bar captions", [](Tpertexplain& p) { p.RightTitleBar.Captions = {"c"}; }, false},
        {"right bar font size", [](Tpertexplain& p) { p.RightTitleBar.Font.GetFont().SetSize(30); }, false},
        {"right bar font style only", [](Tpertexplain& p) { p.RightTitleBar.Font.GetFont().Style = fsBold; }, true},
        {"left bar texts",
         [](Tpertexplain& p) {
             p.LeftTitleBar.Texts = {"u", "v"};
         },
         false},
        {"left bar shown", [](Tpertexplain& p) { p.LeftTitleBar.Visible = true; }, false},
        {"left bar caption width", [](Tpertexplain& p) { p.LeftTitleBar.CaptionWidth = 1.0; }, false},
        {"left bar text width", [](Tpertexplain& p) { p.LeftTitleBar.TextWidth = 1.0; }, false},
        {"left bar height", [](Tpertexplain& p) { p.LeftTitleBar.Height = 1.0; }, false},
        {"left bar font charset only", [](Tpertexplain& p) { p.LeftTitleBar.Font.GetFont().Charset = 2; }, true},
        {"legend reserved value", [](Tpertexplain& p) { p.Tuli.Reserved2 = 1; }, false},
        {"legend width", [](Tpertexplain& p) { p.Tuli.TuliWidth = 1.0; }, false},
        {"legend height", [](Tpertexplain& p) { p.Tuli.TuliHeight = 1.0; }, false},
        {"legend suspended sample", [](Tpertexplain& p) { p.Tuli.ShowSuspended = 1; }, false},
        {"legend auxiliary sample", [](Tpertexplain& p) { p.Tuli.ShowAuxiliary = 1; }, false},
    };
    // The loop follows kTextCount, so a text added to the panel is covered without a new entry in
    // the table.
    for (int i = 0; i < Tpertexplain::kTextCount; ++i) {
        cases.push_back({"text " + std::to_string(i),
                         [i](Tpertexplain& p) {
                             std::vector<std::string> texts = p.GetTexts();
                             // Appending changes an empty text as well as a filled one, so no case
                             // depends on what FilledPanel put there.
                             texts[static_cast<std::size_t>(i)] += "!";
                             p.SetTexts(texts);
                         },
                         false});
    }
    const Tpertexplain base = FilledPanel();
    for (const Case& c : cases) {
        Tpertexplain changed = base;
        c.change(changed);
        // This also proves that the change took effect; without it the copy and record checks
        // below could pass on two untouched panels.
        EXPECT_FALSE(changed == base) << c.name;
        EXPECT_EQ(changed.IsEqual(&base), c.equalByRule) << c.name;
        // The comparison is tried in both directions so that it cannot depend on which panel is
        // the receiver.
        EXPECT_EQ(base.IsEqual(&changed), c.equalByRule) << c.name;

        Tpertexplain assigned = base;
        // The target starts as the unchanged base, so a field that Assign forgets keeps its old
        // value. The check uses operator== because IsEqual would miss a lost font style or
        // charset.
        assigned.Assign(changed);
        EXPECT_TRUE(assigned == changed) << c.name;

        // The receiver holds defaults, so a field missing from the record shows up wherever the
        // changed panel differs from them.
        Tpertexplain read;
        ReadBytes(WriteBytes([&](int h) { changed.SaveToFile(h); }), [&](int h) { read.LoadFromFile(h); });
        EXPECT_TRUE(read == changed) << c.name;
    }
}

TEST(ExplanationPanel, RecordRoundTripAndLayout)
{
    const Tpertexplain filled = FilledPanel();
    // The first 46 bytes are 4 for the version, 20 for the five numbers, 4 for the note count, 4 +
    // 2 for "n1" and 4 for the empty line. The last 8 begin the font record: its version 3 and the
    // name length 5 of "Arial". FA is the width 250, A0 the height 160.
    const std::string bytes = WriteBytes([&](int h) { filled.SaveToFile(h); });
    // Version, the five layout numbers, then the note lines "n1" and "".
    EXPECT_EQ(Hex(bytes.substr(0, 46)),
              Hex(Bytes("02 00 00 00 02 00 00 00 FA 00 00 00 A0 00 00 00 14 00 00 00 14 00 00 00 "
                        "02 00 00 00 02 00 00 00 6E 31 00 00 00 00 03 00 00 00 05 00 00 00")));

    // Reading replaces the lists whatever the receiver held.
    Tpertexplain back;
    back.NoteLines = {"a", "b", "c"};
    back.TitleBlockLines = {"x", "y"};
    // Starting at -1 makes sure that the 0 expected below was really reported by ReadBytes.
    std::int64_t left = -1;
    EXPECT_FALSE(ReadBytes(
        bytes, [&](int h) { back.LoadFromFile(h); }, &left));
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(back.IsEqual(&filled));

    // A stored count of 0 must empty the list too, not leave the receiver's line in place.
    Tpertexplain empty;
    empty.NoteLines = {"a"};
    ReadBytes(WriteBytes([](int h) { Tpertexplain().SaveToFile(h); }), [&](int h) { empty.LoadFromFile(h); });
    EXPECT_TRUE(empty.NoteLines.empty());

    // Versions 0 and 1 consume the version only; 3 and a top-bit version read version 2's body.
    const struct {
        unsigned char version;
        bool read;
    } versions[] = {{0, false}, {1, false}, {3, true}, {0xFF, true}};
    for (const auto& v : versions) {
        std::string b = bytes;
        b[0] = static_cast<char>(v.version);
        // Setting the highest byte as well gives 0xFF0000FF, which is negative as a signed number.
        // It is still read as a later version, so the version is compared as unsigned.
        if (v.version == 0xFF) b[3] = static_cast<char>(0xFF);
        Tpertexplain p;
        ReadBytes(
            b, [&](int h) { p.LoadFromFile(h); }, &left);
        // When the body is not read, everything after the 4 version bytes is left over, and the
        // panel keeps its defaults and so differs from the filled one.
        EXPECT_EQ(left, v.read ? 0 : static_cast<std::int64_t>(bytes.size()) - 4) << int(v.version);
        EXPECT_EQ(p.IsEqual(&filled), v.read) << int(v.version);
    }
}

TEST(ExplanationPanel, OlderLayoutByProgramVersion)
{
    // The cases sit on both sides of the two limits: 1.2 adds the time texts with their flags, and
    // 1.53 adds the title bars and the legend. 1.529 must still be read without bars.
    const struct {
        double version;
        bool times;
        bool bars;
    } cases[] = {{1.19, false, false}, {1.2, true, false}, {1.529, true, false}, {1.53, true, true}};
    for (const auto& c : cases) {
        const std::string bytes = WriteBytes([&](int h) {
            WriteOldHead(h);
            if (c.times) {
                WriteCountedString(h, "s");
                WriteCountedString(h, "e");
                // Flags for start, end and duration. Start is false where the default is true, so
                // the test can tell a flag that was read from one left alone.
                for (bool f : {false, true, false}) WriteFlag(h, f);
            }
            if (c.bars) {
                // The title style comes first, then the right bar before the left one, then the
                // legend without a version number.
                WriteInt32(h, 1);
                WriteOldTitleBar(h, "R");
                WriteOldTitleBar(h, "L");
                for (int v : {0, 0}) WriteInt32(h, v);
                for (double d : {5.0, 6.0}) WriteDouble(h, d);
                for (int f = 0; f < 3; ++f) WriteFlag(h, true);
            }
        });
        Tpertexplain p;
        // A marker line: the older record carries the note line "old", and the loader has to read
        // past it without storing it.
        p.NoteLines = {"kept"};
        std::int64_t left = -1;
        EXPECT_FALSE(ReadBytes(
            bytes, [&](int h) { p.LoadFromOldFile(h, c.version); }, &left))
            << c.version;
        EXPECT_EQ(left, 0) << c.version;
        EXPECT_EQ((std::vector<int>{p.ShowMode, p.PanelWidth, p.PanelHeight, p.NoteLeftMargin, p.NoteRightMargin}),
                  (std::vector<int>{1, 310, 170, 21, 22}));
        EXPECT_EQ(p.NoteLines, (std::vector<std::string>{"kept"})) << c.version;
        // The title block's "old" line is likewise read past and not stored, so the list stays
        // empty as in a new panel.
        EXPECT_TRUE(p.TitleBlockLines.empty());
        EXPECT_EQ(p.NoteFont.GetFont().Name, u"Arial");
        EXPECT_EQ(p.NoteFont.GetFont().Size(), 11);
        EXPECT_EQ(p.TitleBlockColor, clBlue);
        EXPECT_EQ(p.TitleBlockPrintColor, clGreen);
        EXPECT_EQ(p.Danwei, "t0");
        EXPECT_EQ(p.EndTimeCaption, "t16");
        EXPECT_EQ(p.StartTimeText, c.times ? "s" : "") << c.version;
        // True in each case: by default below 1.2, and from the record's second flag from 1.2 on.
        EXPECT_EQ(p.AutoEndTime, true) << c.version;
        EXPECT_EQ(p.AutoStartTime, !c.times) << c.version;
        EXPECT_EQ(p.TitleStyle, c.bars ? 1 : 0) << c.version;
        // Below 1.53 the four default captions remain; from 1.53 the single caption "R" replaces
        // them.
        EXPECT_EQ(p.RightTitleBar.Captions.size(), c.bars ? 1u : 4u) << c.version;
        EXPECT_EQ(p.Tuli.TuliWidth, c.bars ? 5.0 : 0.0) << c.version;
    }
}

TEST(ExplanationPanel, DamagedListsAreRefused)
{
    std::string bytes = WriteBytes([](int h) { FilledPanel().SaveToFile(h); });
    const struct {
        const char* name;
        // Offset 24 is the note count, after the version and five numbers of 4 bytes each; offset
        // 28 is the length of the first note. A new field ahead of the notes would move both.
        std::size_t at;
        const char* value;
    } cases[] = {
        {"negative note count", 24, "FF FF FF FF"},
        {"note count beyond the file", 24, "00 00 00 40"},
        {"note length beyond the file", 28, "00 00 00 40"},
    };
    for (const auto& c : cases) {
        std::string b = bytes;
        // Four bytes replace four, so the record keeps its length and just the chosen number is
        // wrong. 00 00 00 40 reads as 1073741824, far more than the bytes that follow.
        b.replace(c.at, 4, Bytes(c.value));
        Tpertexplain p;
        // ReadBytes returns true when the loader refused the data, the opposite of the successful
        // reads above.
        EXPECT_TRUE(ReadBytes(b, [&](int h) { p.LoadFromFile(h); })) << c.name;
    }
}
