// The explanation panel drawn in its two strips, asserted on the recording canvas.
#include "calendar/chart_frame.h"
#include "core/draw_mode.h"
#include "core/record_io.h"
#include "core/zktime.h"
#include "explain/explanation_panel.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

std::string Gbk(const char* utf8) { return platform::Utf8ToGbk(utf8); }
UnicodeString U16(const char* utf8) { return ConvertToUnicodeString(Gbk(utf8)); }

struct Panel {
    Tpertgra plan;
    PlanBuilder b{plan};
    TRecordingCanvas canvas;
    TPertDrawMode mode;
    Tpertexplain& panel() { return *plan.GetGrid()->GetExplain(); }

    explicit Panel(int viewKind = 1, double duration = 30)
    {
        b.Nodes(2);
        b.Work(0, 1, duration);
        b.Calendar();
        b.Schedule();
        plan.SetViewKind(viewKind);
        plan.SetOrigin(100, 20);
        mode.Canvas = &canvas;
        panel().TitleBlockFont.SetFont(Gbk("宋体"), 9, clYellow); // 12 high on the recording canvas
        panel().NoteFont.SetFont(Gbk("宋体"), 9, clYellow);
    }
    const TCanvasCall* FindText(const UnicodeString& text) const
    {
        for (const TCanvasCall& c : canvas.Calls)
            if ((c.Op == "TextOut" || c.Op == "DrawText") && c.Text == text) return &c;
        return nullptr;
    }
};

} // namespace

// The table's eight rows end at the chart's bottom; a memo longer than its
// cell is cut at the cell's bottom, not at the panel's.
TEST(ExplanationPanelDrawing, RightStripTableAndMemoCell)
{
    Panel p;
    Tpertexplain& e = p.panel();
    e.ShowMode = Tpertexplain::RightPanel;
    e.TitleStyle = 0;
    e.TitleBlockLines = {Gbk("备注第一行"), Gbk("备注第二行"), Gbk("备注第三行"), Gbk("备注第四行"), Gbk("备注第五行")};
    e.Danwei = Gbk("单位");
    e.DrawAtTime(&p.plan, 500, 10, 200, &p.mode);
    const int bottom = static_cast<int>(p.plan.GetBottomY(200));
    const int row = 12 + 4;
    const int top = bottom - 8 * row;
    const TCanvasCall* danwei = p.FindText(U16("单位"));
    ASSERT_NE(danwei, nullptr);
    EXPECT_EQ(danwei->Args[1], top);
    const int memoTop = top + 3 * row;
    int drawn = 0;
    for (const std::string& line : e.TitleBlockLines) {
        const TCanvasCall* memo = p.FindText(ConvertToUnicodeString(line));
        if (!memo) continue; // lines below the first few may start past the cell
        ++drawn;
        EXPECT_EQ(memo->Args[3], memoTop + 4 * row) << platform::GbkToUtf8(line);
        EXPECT_EQ(memo->Flags & DT_NOCLIP, 0u);
    }
    EXPECT_GE(drawn, 1);
}

TEST(ExplanationPanelDrawing, AutomaticTextsAreRefreshedOnlyWhenAsked)
{
    for (bool automatic : {true, false}) {
        Panel p;
        Tpertexplain& e = p.panel();
        e.ShowMode = Tpertexplain::RightPanel;
        e.TitleStyle = 0;
        e.AutoStartTime = automatic;
        e.StartTimeText = "kept";
        e.DrawAtTime(&p.plan, 500, 10, 200, &p.mode);
        const std::string expected =
            automatic ? FormatDateTimeAsDate(TimeValueToDateTime(p.plan.GetProjectStart()), p.plan.dateMode) : "kept";
        EXPECT_EQ(e.StartTimeText, expected);
        EXPECT_NE(p.FindText(ConvertToUnicodeString(expected)), nullptr);
    }
}

// The project's length is written with a point, also under a locale whose own
// numbers have a decimal comma (Qt gives the C library the user's locale).
TEST(ExplanationPanelDrawing, AutomaticDurationKeepsItsPoint)
{
    const testsupport::ScopedLocale comma(testsupport::kDecimalCommaLocale);
    if (!comma.Usable()) GTEST_SKIP() << comma.Missing();
    Panel p(1, 2.5);
    Tpertexplain& e = p.panel();
    e.ShowMode = Tpertexplain::RightPanel;
    e.TitleStyle = 0;
    e.AutoDuration = true;
    e.DrawAtTime(&p.plan, 500, 10, 200, &p.mode);
    EXPECT_EQ(e.Cell14, "2.5");
    EXPECT_NE(p.FindText(u"2.5"), nullptr);
}

// The legend starts at the strip's left edge when the left title bar is hidden,
// right of the bar when it is shown; it is drawn only in the time-scaled network
// and only with a width above 1.
TEST(ExplanationPanelDrawing, BottomStripLegendPlacement)
{
    const struct {
        int viewKind;
        double legendWidth;
        bool leftBarShown;
        int legendX; // of the first sample's text; -1: no legend
    } cases[] = {
        {1, 100, false, 12},
        {1, 100, true, 312},
        {1, 0, false, -1},
        {3, 100, false, -1},
    };
    for (const auto& c : cases) {
        Panel p(c.viewKind);
        Tpertexplain& e = p.panel();
        e.ShowMode = Tpertexplain::BottomPanel;
        e.TitleStyle = 1;
        e.Tuli.TuliWidth = c.legendWidth;
        e.LeftTitleBar.SetItems({Gbk("工程")}, {Gbk("大楼")});
        e.LeftTitleBar.SetColumnWidths(100, 200);
        e.LeftTitleBar.Visible = c.leftBarShown;
        e.DrawBesideTable(&p.mode, &p.plan, TPosition2D(10, 400), 200);
        const TCanvasCall* critical = p.FindText(U16("关键工作"));
        if (c.legendX < 0) {
            EXPECT_EQ(critical, nullptr) << c.viewKind << " " << c.legendWidth;
            continue;
        }
        ASSERT_NE(critical, nullptr);
        EXPECT_EQ(critical->Args[0], c.legendX);
        EXPECT_EQ(critical->Args[1], 402);
        // The float sample is a wave.
        EXPECT_NE(p.FindText(U16("时差")), nullptr);
    }
}

// Only the entry point of the panel's own placement draws.
TEST(ExplanationPanelDrawing, EachEntryDrawsOnlyItsOwnStrip)
{
    for (int showMode : {0, 1, 2}) {
        Panel p;
        p.panel().ShowMode = showMode;
        p.panel().DrawAtTime(&p.plan, 500, 10, 200, &p.mode);
        EXPECT_EQ(p.canvas.Calls.empty(), showMode != 1) << showMode;
        p.canvas.Clear();
        p.panel().DrawBesideTable(&p.mode, &p.plan, TPosition2D(10, 400), 200);
        EXPECT_EQ(p.canvas.Calls.empty(), showMode != 2) << showMode;
    }
}
