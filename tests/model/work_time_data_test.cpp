/*
 * Checks the time label of a work: its size, hit area, drawing, number captions, file record and
 * copies. The fixture measures captions on a recording canvas with the label's own font, and the
 * expected sizes are worked out from those widths and the two scale gaps. A drawing test sets the
 * flags, calls Draw and then reads back the recorded calls, clearing the canvas before the next
 * draw so that the counts start afresh. The other tests pass a label through FormatCaptions, its
 * record or a copy and compare the outcome with the original or a new label.
 */
#include "calendar/time_data_flags.h"
#include "core/draw_mode.h"
#include "model/work_time_data.h"
#include "platform/recording_canvas.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

struct LabelFixture : ::testing::Test {
    TRecordingCanvas canvas;
    TPertDrawMode dm;
    TWorkTimeData label;
    double wES = 0, wTF = 0, textHeight = 0;

    void SetUp() override
    {
        dm.Canvas = &canvas;
        dm.ScaleX = 2.0; // gap g
        dm.ScaleY = 3.0; // gap h
        // The span runs from 100 to 160, so a label centred in it has its middle at x = 130. The
        // box extends from bottom towards smaller y.
        label.spanLeft = 100;
        label.spanWidth = 60;
        label.bottom = 200;
        // The label's font must be on the canvas before anything is measured; with another font
        // the widths below need not match those the label works with.
        canvas.Font = label.GetFont().GetFont();
        wES = canvas.TextWidth(u"ES");
        wTF = canvas.TextWidth(u"TF");
        // Two rows of text, whichever captions are shown.
        textHeight = 2.0 * canvas.TextHeight(u"ES");
    }
    void Show(bool es, bool ef, bool ls, bool lf, bool tf, bool ff) { label.SetTimeParamFlags(es, ef, ls, lf, tf, ff); }
    std::vector<UnicodeString> Texts() const
    {
        std::vector<UnicodeString> t;
        for (const TCanvasCall* c : canvas.Find("TextOut")) t.push_back(c->Text);
        return t;
    }
};

TEST_F(LabelFixture, SizeOfTheBox)
{
    // Captions stand in up to three columns of two rows, so six of them are only three captions
    // wide. ES and LS lie in different columns: 2 * wES plus two gaps of 2. TF alone still takes
    // three gaps, and an empty label keeps one.
    const struct {
        const char* name;
        bool flags[6];
        double textWidth;
        int gaps;
    } cases[] = {
        {"all shown", {true, true, true, true, true, true}, 3 * wES, 3},
        {"none shown", {false, false, false, false, false, false}, 0, 1},
        {"only TF", {false, false, false, false, true, false}, wTF, 3},
        {"ES and LS", {true, false, true, false, false, false}, 2 * wES, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.flags[0], c.flags[1], c.flags[2], c.flags[3], c.flags[4], c.flags[5]);
        EXPECT_EQ(label.GetTextWidth(dm), c.textWidth);
        EXPECT_EQ(label.GetWidth(dm), c.textWidth + c.gaps * 2.0);
        EXPECT_EQ(label.GetTextHeight(dm), textHeight);
        // Two vertical gaps of 3, present even when no caption is shown.
        EXPECT_EQ(label.GetHeight(dm), textHeight + 6.0);
    }
}

TEST_F(LabelFixture, HitTestUsesTheTextBoxOnly)
{
    // The hit area is centred by the text width alone, without the gaps that GetWidth adds. Its
    // edges belong to it: the corner points give 1, one pixel further out gives -1.
    const double w = label.GetTextWidth(dm);
    const int left = static_cast<int>(100 + (60 - w) / 2);
    const int right = static_cast<int>(100 + (60 - w) / 2 + w);
    const int top = static_cast<int>(200 - textHeight);
    const struct {
        TPoint p;
        int result;
    } cases[] = {
        {{left, top}, 1},  {{right, 200}, 1},      {{left - 1, 150}, -1},
        {{left, 201}, -1}, {{right + 1, top}, -1}, {{left + 1, top - 1}, -1}, // in the gap above the text
    };
    for (const auto& c : cases) EXPECT_EQ(label.HitTest(c.p, dm), c.result) << c.p.x << "," << c.p.y;
    // Unlike the hit area, the centre is taken from the full height, gaps included.
    const TPoint center = label.GetCenter(dm);
    EXPECT_EQ(center.x, static_cast<int>(130));
    EXPECT_EQ(center.y, static_cast<int>(200 - label.GetHeight(dm) / 2));

    TWorkTimeData moved(label);
    moved.MoveByDrag(TPosition2D(3, 3), TPosition2D(3, 3));
    EXPECT_TRUE(moved.IsEqual(label));
    // A drag shifts the label by the difference of its two points: 100 + 5 = 105 and 200 - 2 =
    // 198.
    moved.MoveByDrag(TPosition2D(0, 0), TPosition2D(5, -2));
    EXPECT_EQ(moved.spanLeft, 105);
    EXPECT_EQ(moved.bottom, 198);
}

TEST_F(LabelFixture, Drawing)
{
    // Nothing shown: the screen box is filled and crossed, nothing else.
    Show(false, false, false, false, false, false);
    label.Draw(dm);
    EXPECT_EQ(canvas.Find("Rectangle").size(), 1u);
    // This one line is the stroke across the box. It counts in the cases below too, so a second
    // LineTo there means a column separator.
    EXPECT_EQ(canvas.Find("LineTo").size(), 1u);
    EXPECT_TRUE(Texts().empty());

    // Only TF: two gaps after the left edge, no separator.
    canvas.Clear();
    Show(false, false, false, false, true, false);
    label.Draw(dm);
    // Drawing starts from the full width with its gaps, not from the text width used for the hit
    // test.
    const double left = 100 + (60 - label.GetWidth(dm)) / 2;
    auto texts = canvas.Find("TextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Args[0], static_cast<int>(left + 4));
    EXPECT_EQ(canvas.Find("LineTo").size(), 1u);

    // ES and LF: the first separator, LF one gap after it on the lower row.
    canvas.Clear();
    Show(true, false, false, true, false, false);
    label.Draw(dm);
    EXPECT_EQ(Texts(), (std::vector<UnicodeString>{u"ES", u"LF"}));
    EXPECT_EQ(canvas.Find("LineTo").size(), 2u);
    const double l2 = 100 + (60 - label.GetWidth(dm)) / 2;
    EXPECT_EQ(canvas.Find("TextOut")[1]->Args[0], static_cast<int>(l2 + wES + 2));

    // Print kinds draw no background.
    canvas.Clear();
    dm.OutputKind = kOutputPrinter;
    // ES and LF are still switched on, so the missing rectangle is due to the output kind alone.
    label.Draw(dm);
    EXPECT_TRUE(canvas.Find("Rectangle").empty());
}

TEST(TimeLabel, CaptionsOfFloats)
{
    TTimeDataShowMode mode;
    TWorkTimeData label;
    const struct {
        double value;
        const char16_t* text;
    } cases[] = {{2.99996, u"3"}, {2.5, u"2.50"}, {0.00004, u"0"}, {-1.0, u"-1"}};
    // A value 0.00004 away from a whole number is written as that number without decimals, so
    // 2.99996 gives 3 and not 3.00, while 2.5 gets two decimals.
    for (const auto& c : cases) {
        label.FormatCaptions(0, 0, 0, 0, c.value, c.value, mode);
        EXPECT_EQ(label.GetCaption(TTimeLabelTexts::TF), c.text);
        EXPECT_EQ(label.GetCaption(TTimeLabelTexts::FF), c.text);
    }
}

TEST(TimeLabel, Record)
{
    TWorkTimeData label;
    label.showEF = 0;
    label.reserved = 1.5;
    // A literal here trips a false GCC 12 overflow warning.
    label.SetCaptions(UnicodeString(1, u'甲'), u"LS", u"EF", u"LF", u"TF", u"FF");
    const std::string bytes = WriteBytes([&](int h) { label.SaveToFile(h); });
    // The record ends with the six show flags, one byte each. The hidden EF is the third byte,
    // though it is the second argument of SetTimeParamFlags.
    EXPECT_EQ(Hex(bytes.substr(bytes.size() - 6)), "01 01 00 01 01 01");
    EXPECT_EQ(Hex(bytes.substr(0, 4)), "03 00 00 00");
    TWorkTimeData back;
    EXPECT_FALSE(ReadBytes(bytes, [&](int h) { back.LoadFromFile(h); }));
    EXPECT_TRUE(back.IsEqual(label));
    EXPECT_EQ(back.showEF, 0);
    EXPECT_EQ(back.GetCaption(TTimeLabelTexts::ES), u"甲");

    // Labels differing in font style only are equal; in the reserved value not.
    back.EditFont().GetFont().Style = fsBold;
    EXPECT_TRUE(back.IsEqual(label));
    back.reserved = 2;
    EXPECT_FALSE(back.IsEqual(label));

    for (const char* version : {"01 00 00 00", "04 00 00 00"}) {
        TWorkTimeData other;
        std::int64_t left = -1;
        ReadBytes(
            Bytes(version) + bytes.substr(4), [&](int h) { other.LoadFromFile(h); }, &left);
        // An unsupported version costs its own four bytes and nothing more: the body stays unread
        // and the label keeps its defaults.
        EXPECT_EQ(left, static_cast<std::int64_t>(bytes.size() - 4));
        EXPECT_TRUE(other.IsEqual(TWorkTimeData()));
    }
}

TEST(TimeLabel, CopiesKeepTheirOwnTexts)
{
    TWorkTimeData label;
    TFont bold;
    bold.Style = fsBold;
    label.SetFont(&bold);
    label.SetCaptions(u"1", u"2", u"3", u"4", u"5", u"6");
    TWorkTimeData assigned;
    assigned.Assign(label);
    const std::unique_ptr<TWorkTimeData> cloned = label.Clone();
    for (TWorkTimeData* copy : {&assigned, cloned.get()}) {
        EXPECT_TRUE(copy->IsEqual(label));
        // IsEqual passes over the font style, so the bold style needs a check of its own.
        EXPECT_EQ(copy->GetFont().GetFont().Style, fsBold);
        copy->SetCaptions(u"a", u"b", u"c", u"d", u"e", u"f");
        copy->EditFont().GetFont().SetSize(30);
        // The copy has just been changed; a text or font shared with the source would show up
        // here.
        EXPECT_EQ(label.GetCaption(TTimeLabelTexts::ES), u"1");
        EXPECT_EQ(label.GetFont().GetFont().Size(), 8);
        copy->SetDefaults();
        EXPECT_TRUE(copy->IsEqual(TWorkTimeData()));
        EXPECT_EQ(copy->GetCaption(TTimeLabelTexts::FF), u"FF");
    }
    // Assigning a new label's texts over changed ones brings the defaults back.
    label.Assign(TWorkTimeData());
    EXPECT_EQ(label.GetFont().GetFont(), TFont());
    EXPECT_EQ(label.GetCaption(TTimeLabelTexts::LS), u"LS");
}

} // namespace
