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

// The band of a work's labels by its name position, with the name's width tw
// against the room between the nodes (each less the node half width 9) and
// the room of the work's own line; rows of the automatic position are tried
// from the top.
TEST_F(WorkLabels, BandByNamePositionAndRoom)
{
    const double tw = ScreenWidth(wide, wide->GetName());
    ASSERT_GT(tw, 4.0);
    const double L = 9.0; // the start node stands at 0
    const struct {
        const char* what;
        int position;
        double endNode, lineL, lineR;
        double x1, x2;
    } cases[] = {
        {"wider than the nodes' room", 0, 18 + tw - 1, L, L + 5, L, 9 + tw - 1},
        {"narrower than the line", 0, 18 + 3 * tw, L + tw, L + 2 * tw + 1, L + tw, L + 2 * tw + 1},
        {"line near the end node", 0, 18 + 3 * tw, L + 3 * tw - 3, L + 3 * tw, L + 2 * tw, L + 3 * tw},
        {"line near the start node", 0, 18 + 3 * tw, L, L + 3, L, L + tw},
        {"exactly as wide as the line", 0, 18 + 3 * tw, L + tw, L + 2 * tw, L, L + 3 * tw},
        {"centred on the line", 0, 18 + 3 * tw, L + tw, L + 2 * tw - 2, L + tw - 1, L + 2 * tw - 1},
        {"line beyond the nodes is cut", 2, 18 + 3 * tw, -50, 1000, L, L + 3 * tw},
        {"by the line", 1, 18 + 3 * tw, L + 3, L + 4, L + 3, L + 4},
        {"by the nodes", 5, 18 + 3 * tw, L + 3, L + 4, L, L + 3 * tw},
        {"outside 0..6: by the nodes", 7, 18 + 3 * tw, L + 3, L + 4, L, L + 3 * tw},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        b.n[0]->SetPosition(TPosition2D(0.0, 0.0));
        b.n[1]->SetPosition(TPosition2D(c.endNode, 0.0));
        wide->SetLineStartX(c.lineL, 1.0);
        wide->SetLineEndX(c.lineR, 1.0);
        double x1 = 0, x2 = 0;
        wide->GetLabelExtent(plan, c.position, true, x1, x2);
        EXPECT_DOUBLE_EQ(x1, c.x1);
        EXPECT_DOUBLE_EQ(x2, c.x2);
    }
}

// A band narrower than one "工" is widened to it about its middle; a band of
// no width gives an automatically wrapped name no line and no height; the
// alignment follows the name position.
TEST_F(WorkLabels, NarrowBandsAndAlignment)
{
    b.n[0]->SetPosition(TPosition2D(0.0, 0.0));
    b.n[1]->SetPosition(TPosition2D(18 + 4, 0.0)); // a band of 4
    wide->SetLineStartX(0.0, 1.0);
    wide->SetLineEndX(22.0, 1.0);
    wide->GetWorkdata()->namePosition = 4;
    wide->GetWorkdata()->placement = 1;
    TPertDrawMode mode = Mode(2, 1);
    wide->DrawName(mode, plan);
    const int cw = canvas.TextWidth(u"\u5de5");
    ASSERT_GT(cw, 8);
    auto drawn = DrawnRects();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0][0], static_cast<int>(2 * 11.0 - cw / 2.0)); // the middle of 9..13 at scale 2
    EXPECT_EQ(drawn[0][2], static_cast<int>(2 * 11.0 + cw / 2.0));

    b.n[1]->SetPosition(TPosition2D(18, 0.0)); // no band
    wide->GetWorkdata()->placement = 0;
    canvas.Clear();
    EXPECT_EQ(wide->DrawName(mode, plan), 0.0);
    EXPECT_TRUE(canvas.Find("DrawText").empty());

    b.n[1]->SetPosition(TPosition2D(300, 0.0));
    wide->SetLineEndX(300.0, 1.0);
    wide->GetWorkdata()->placement = 1;
    const struct {
        int position;
        unsigned flag;
    } alignments[] = {{0, DT_CENTER}, {1, DT_CENTER}, {2, DT_LEFT},  {3, DT_RIGHT},
                      {4, DT_CENTER}, {5, DT_LEFT},   {6, DT_RIGHT}, {7, DT_LEFT}};
    for (const auto& a : alignments) {
        wide->GetWorkdata()->namePosition = a.position;
        canvas.Clear();
        wide->DrawName(mode, plan);
        const auto calls = canvas.Find("DrawText");
        ASSERT_EQ(calls.size(), 1u) << a.position;
        EXPECT_EQ(calls[0]->Flags & (DT_CENTER | DT_RIGHT), a.flag) << a.position;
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
