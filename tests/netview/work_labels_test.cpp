// The name above a work line and the duration below it, drawn on the recording
// canvas: across by the horizontal scale, down (the block's bottom, its height
// and the gap between its lines) by the vertical one, so that on a printer with
// unequal resolutions the texts stay on their lines; and their numbers written
// with a point under a locale whose own numbers have a decimal comma.
#include "calendar/time_data_flags.h"
#include "core/draw_mode.h"
#include "core/record_io.h"
#include "core/text_layout.h"
#include "platform/recording_canvas.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// 1 -> 2 of 20 days with a short name, 2 -> 3 of 3 days whose name wraps into
// lines of a few characters, and 1 -> 4 of 2.5 days on the next row.
struct WorkLabels : ::testing::Test {
    Tpertgra plan;
    PlanBuilder b{plan};
    Tedge* wide = nullptr;
    Tedge* narrow = nullptr;
    Tedge* partial = nullptr;
    TRecordingCanvas canvas;

    void SetUp() override
    {
        testsupport::EnsureQtApp();
        b.Calendar();
        plan.SetViewKind(1);
        plan.showGrid = false;
        plan.SetOrigin(0.0, 0.0);
        b.Nodes(4);
        wide = b.Named(b.Work(0, 1, 20.0), "AB");
        // 钢筋绑扎钢筋绑扎 in GBK.
        narrow = b.Named(b.Work(1, 2, 3.0), "\xb8\xd6\xbd\xee\xb0\xf3\xd4\xfa\xb8\xd6\xbd\xee\xb0\xf3\xd4\xfa");
        partial = b.Named(b.Work(0, 3, 2.5), "C");
        plan.RenumberAndRecalculate();
        partial->SetRow(1);
        b.n[3]->SetRow(1);
        plan.Refresh(TPertDrawMode());
    }
    TPertDrawMode Mode(double sx, double sy)
    {
        TPertDrawMode mode;
        mode.Canvas = &canvas;
        mode.OutputKind = kOutputPrintPreview;
        mode.ScaleX = sx;
        mode.ScaleY = sy;
        return mode;
    }
    // Height and width of a text in the work's name font, measured as the screen does.
    double ScreenHeight(const Tedge* w, const std::string& text) const
    {
        auto screen = CreateScreenCanvas();
        w->SelectNameFont(*screen, plan);
        return screen->TextHeight(ConvertToUnicodeString(text));
    }
    double ScreenWidth(const Tedge* w, const std::string& text) const
    {
        auto screen = CreateScreenCanvas();
        w->SelectNameFont(*screen, plan);
        return screen->TextWidth(ConvertToUnicodeString(text));
    }
    // Left, top, right and bottom of every text drawn, in order.
    std::vector<std::vector<int>> DrawnRects() const
    {
        std::vector<std::vector<int>> out;
        for (const TCanvasCall* c : canvas.Find("DrawText")) out.push_back(c->Args);
        return out;
    }
};

struct Scales {
    double sx, sy;
};
const Scales kScales[] = {{1, 1}, {1, 3}, {3, 1}, {2, 3}};

TEST_F(WorkLabels, NameSitsOnItsLineAtUnequalScales)
{
    for (const Scales& s : kScales) {
        SCOPED_TRACE(testing::Message() << s.sx << " across, " << s.sy << " down");
        canvas.Clear();
        const double h = wide->DrawName(Mode(s.sx, s.sy), plan);
        EXPECT_DOUBLE_EQ(h, ScreenHeight(wide, wide->GetName()));
        double x1 = 0, x2 = 0;
        wide->GetLabelExtent(plan, wide->GetNamePosition(), true, x1, x2);
        const int bottom = static_cast<int>((wide->GetRowY(plan) - wide->GetLineWidth(plan)) * s.sy);
        const auto drawn = DrawnRects();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0], (std::vector<int>{static_cast<int>(x1 * s.sx), static_cast<int>(bottom - h * s.sy),
                                              static_cast<int>(x2 * s.sx), bottom}));
    }
}

// A short work's name wraps into lines of equal counts; the last stands on the
// block's bottom and each line above it one text height and the gap higher.
TEST_F(WorkLabels, WrappedNameLinesStepUpByTheVerticalScale)
{
    double x1 = 0, x2 = 0;
    narrow->GetLabelExtent(plan, narrow->GetNamePosition(), true, x1, x2);
    const double width = ScreenWidth(narrow, narrow->GetName());
    ASSERT_GT(width, 2 * (x2 - x1)) << "the name should wrap into several lines";
    // Eight characters in slices of equal counts, as many slices as the band
    // fits into the name's width; empty slices give no line.
    const int slices = static_cast<int>(std::ceil(width / (x2 - x1)));
    const int per = (8 + slices - 1) / slices;
    const int lines = (8 + per - 1) / per;
    for (const Scales& s : kScales) {
        SCOPED_TRACE(testing::Message() << s.sx << " across, " << s.sy << " down");
        canvas.Clear();
        const double h = narrow->DrawName(Mode(s.sx, s.sy), plan);
        EXPECT_DOUBLE_EQ(h, (lines - 1) * 1.0 + lines * ScreenHeight(narrow, narrow->GetName()));
        const auto drawn = DrawnRects();
        ASSERT_EQ(drawn.size(), static_cast<std::size_t>(lines));
        // Drawn from the last line up, on the output canvas's text height.
        const int lineHeight = canvas.TextHeight(u"\u5de5");
        int bottom = static_cast<int>((narrow->GetRowY(plan) - narrow->GetLineWidth(plan)) * s.sy);
        const int top = static_cast<int>(bottom - h * s.sy);
        for (const std::vector<int>& r : drawn) {
            EXPECT_EQ(r[3], bottom);
            EXPECT_EQ(r[1], top);
            bottom = static_cast<int>(bottom - lineHeight - 1.0 * s.sy);
        }
    }
}

TEST_F(WorkLabels, DurationHangsBelowItsLineAtUnequalScales)
{
    for (const Scales& s : kScales) {
        SCOPED_TRACE(testing::Message() << s.sx << " across, " << s.sy << " down");
        canvas.Clear();
        wide->DrawDuration(Mode(s.sx, s.sy), plan);
        const double h = ScreenHeight(wide, "20");
        double x1 = 0, x2 = 0;
        wide->GetLabelExtent(plan, wide->GetNamePosition(), true, x1, x2);
        const int bottom = static_cast<int>((wide->GetRowY(plan) + wide->GetLineWidth(plan) + h) * s.sy);
        const auto calls = canvas.Find("DrawText");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0]->Text, u"20");
        EXPECT_EQ(calls[0]->Args, (std::vector<int>{static_cast<int>(x1 * s.sx), static_cast<int>(bottom - h * s.sy),
                                                     static_cast<int>(x2 * s.sx), bottom}));
    }
}

// Qt gives the C library the user's locale; the duration and the time
// parameters are still written with a point.
TEST_F(WorkLabels, NumbersKeepTheirPointUnderADecimalCommaLocale)
{
    const testsupport::ScopedLocale comma(testsupport::kDecimalCommaLocale);
    if (!comma.Usable()) GTEST_SKIP() << comma.Missing();
    plan.showWorkTimeData = 1;
    plan.timeDataShowMode.Set(TTimeDataShowMode::ProjectDays, true);
    const TPertDrawMode mode = Mode(1, 1);
    partial->DrawDuration(mode, plan);
    partial->DrawNameAndTimeData(mode, plan);
    std::vector<UnicodeString> texts;
    for (const TCanvasCall& c : canvas.Calls)
        if (!c.Text.empty()) texts.push_back(c.Text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"2.5"), texts.end()) << "no duration 2.5 drawn";
    const TWorkTimeData& label = partial->GetTimeData();
    EXPECT_EQ(label.GetCaption(TTimeLabelTexts::EF), u"2.5");
    EXPECT_EQ(label.GetCaption(TTimeLabelTexts::TF), u"20.5"); // the plan ends at 23
    for (const UnicodeString& t : texts) EXPECT_EQ(t.find(u','), UnicodeString::npos) << ConvertToStdString(t);
}

} // namespace
