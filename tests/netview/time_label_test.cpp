// The time-parameter label of works: its place on top of the name, its
// captions, the connector back to the work line, its hit test and show flags,
// and the work's own line style; drawn on the recording canvas.
#include "calendar/chart_frame.h"
#include "calendar/project_calendar.h"
#include "calendar/time_data_flags.h"
#include "core/draw_mode.h"
#include "core/record_io.h"
#include "core/text_layout.h"
#include "model/workdata.h"
#include "platform/recording_canvas.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// Each test starts from a three-work plan built by the fixture, changes one input at a time and
// has a work draw its label. It then reads the result from two places: the label object, which
// keeps the position, captions, colours and flags, and the recording canvas, which keeps every
// call made. Expected values are worked out separately from node positions, row, font height and
// scale. The canvas accumulates calls, so it is cleared before each draw whose calls are counted.
// The four colours differ from one another, so a recorded colour tells which setting it came from.
constexpr TColor kSpare = 0x123456;
constexpr TColor kTimeText = 0x00AB00;
constexpr TColor kNetworkFrameLine = 0x0000C1;
constexpr TColor kGanttFrameLine = 0x0000C2;

// 1 -> 2 of 10 days (critical); 1 -> 3 of 4 days and 3 -> 2 of 2 days (total float 4).
struct LabelPlan : ::testing::Test {
    Tpertgra plan;
    // The builder is bound to the plan when it is constructed, so the plan has to be declared
    // before it.
    PlanBuilder b{plan};
    // These three are borrowed pointers filled in by SetUp; the fixture never deletes them.
    Tedge* critical = nullptr;
    Tedge* first = nullptr;
    Tedge* second = nullptr;
    TRecordingCanvas canvas;
    TPertDrawMode mode;

    void SetUp() override
    {
        // Qt needs its application object before any font is measured, so this comes before the
        // plan is built.
        testsupport::EnsureQtApp();
        b.Calendar();
        plan.SetViewKind(1);
        plan.showGrid = false;
        plan.SetOrigin(0.0, 0.0);
        b.Nodes(3);
        critical = b.Named(b.Work(0, 1, 10.0), "A");
        first = b.Named(b.Work(0, 2, 4.0), "B");
        second = b.Named(b.Work(2, 1, 2.0), "C");
        // The times are worked out with the longest path 1 -> 2 taking 10 days. The path through
        // node 3 takes 4 + 2 = 6 days, which leaves both of its works 10 - 6 = 4 days of total
        // float.
        plan.RenumberAndRecalculate();
        first->SetRow(1);
        second->SetRow(1);
        // Node 3 ends one of these works and starts the other, so it is put on the same row as
        // both.
        b.n[2]->SetRow(1);
        for (Tedge* w : {critical, first, second}) w->GetWorkdata()->namePosition = 4; // the node band
        plan.metrics.reservedColorA = kSpare;
        plan.metrics.reservedColorB = kTimeText;
        // Every entry gets the same colour, so a test can tell which grid a colour was taken from
        // without depending on which entry was chosen.
        for (TColor& c : plan.GetGrid()->ScreenColors) c = kNetworkFrameLine;
        for (TColor& c : plan.GetGrid()->PrintColors) c = kNetworkFrameLine;
        for (TColor& c : plan.GetGanttGrid()->ScreenColors) c = kGanttFrameLine;
        plan.Refresh(TPertDrawMode());
        plan.showWorkTimeData = 1;
        mode.Canvas = &canvas;
    }
    // The height of a name drawn as one parallel line, measured independently.
    double NameHeight(const Tedge* w) const
    {
        // Measuring on a separate canvas leaves the recording canvas's calls and current font
        // untouched, which the tests inspect afterwards.
        auto screen = CreateScreenCanvas();
        w->SelectNameFont(*screen, plan);
        return screen->TextHeight(ConvertToUnicodeString(w->GetName()));
    }
    // Lines drawn in the connector's colour.
    std::vector<const TCanvasCall*> Connectors() const
    {
        // WhatIsDrawn compares these pointers with addresses inside the recorded calls, so use
        // them before the canvas is cleared or drawn on again.
        std::vector<const TCanvasCall*> out;
        for (const TCanvasCall* c : canvas.Find("LineTo"))
            if (c->Pen.Color == kSpare) out.push_back(c);
        return out;
    }
};

TEST_F(LabelPlan, StandsOnTopOfTheNameMovedByTheOffset)
{
    const double w0 = plan.GetDrawMetrics().nodeHalfWidth;
    // Across by the horizontal scale, down by the vertical one.
    struct Case {
        int dx, dy;
        double sx, sy;
    } cases[] = {{0, 0, 1.0, 1.0}, {5, -7, 1.0, 1.0}, {-12, 30, 1.0, 1.0}, {0, 0, 2.0, 2.0},
                 {3, 4, 1.5, 1.5}, {0, 0, 1.0, 3.0},  {5, -7, 3.0, 1.0},   {3, 4, 2.0, 3.0}};
    for (Tedge* w : {critical, first}) {
        w->GetWorkdata()->placement = 1;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << w->GetName() << " offset " << c.dx << "," << c.dy << " scales " << c.sx << " by " << c.sy);
            // The offset is added in unscaled units and the sum is cut to a whole number before
            // scaling. With offset 5, -7 and scales 3 by 1 the left edge is trunc(x1 + 5) * 3, so
            // it always falls on a multiple of 3. Scaling first and cutting afterwards would give
            // other positions.
            w->SetLabelOffset(c.dx, c.dy);
            mode.ScaleX = c.sx;
            mode.ScaleY = c.sy;
            canvas.Clear();
            const double hn = w->DrawNameAndTimeData(mode, plan);
            // The returned height is compared with an unscaled measure at every scale, so callers
            // get it in plan units and must scale it themselves.
            EXPECT_DOUBLE_EQ(hn, NameHeight(w));
            // The node band, from the drawn node positions.
            const double x1 = w->GetStartNode()->GetPosition().x + w0;
            const double x2 = w->GetEndNode()->GetPosition().x - w0;
            const TWorkTimeData& label = w->GetTimeData();
            EXPECT_DOUBLE_EQ(label.spanLeft, std::trunc(x1 + c.dx) * c.sx);
            // Unlike the left edge and the bottom, the width is not cut to a whole number and does
            // not depend on the offset.
            EXPECT_DOUBLE_EQ(label.spanWidth, (x2 - x1) * c.sx);
            EXPECT_DOUBLE_EQ(label.bottom, std::trunc(c.dy + w->GetRowY(plan) - w->GetLineWidth(plan) - hn) * c.sy);
            // The label's font is the name font just drawn, in the time-text colour.
            EXPECT_EQ(label.GetFont().GetFont().Color, kTimeText);
            EXPECT_EQ(label.GetFont().GetFont().Name, canvas.Font.Name);
            EXPECT_FALSE(canvas.Find("TextOut").empty());
        }
    }
}

TEST_F(LabelPlan, CaptionsAsProjectDays)
{
    plan.timeDataShowMode.Set(TTimeDataShowMode::ProjectDays, true);
    struct Case {
        Tedge* work;
        const char16_t* es;
        const char16_t* ls;
        const char16_t* ef;
        const char16_t* lf;
        const char16_t* tf;
        const char16_t* ff;
    } cases[] = {
        {critical, u"0", u"0", u"10", u"10", u"0", u"0"},
        {first, u"0", u"4", u"4", u"8", u"4", u"0"},
        {second, u"4", u"8", u"6", u"10", u"4", u"4"},
    };
    // The middle row traced: work B may start on day 0 or as late as day 4, and so finishes on day
    // 4 or day 8. Its total float is 8 - 4 = 4, but its free float is 0 because work C starts on
    // day 4. C has free float 4, as it finishes on day 6 and node 2 is reached on day 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.work->GetName());
        c.work->DrawNameAndTimeData(mode, plan);
        const TWorkTimeData& label = c.work->GetTimeData();
        EXPECT_EQ(label.GetCaption(TTimeLabelTexts::ES), c.es);
        EXPECT_EQ(label.GetCaption(TTimeLabelTexts::LS), c.ls);
        EXPECT_EQ(label.GetCaption(TTimeLabelTexts::EF), c.ef);
        EXPECT_EQ(label.GetCaption(TTimeLabelTexts::LF), c.lf);
        EXPECT_EQ(label.GetCaption(TTimeLabelTexts::TF), c.tf);
        EXPECT_EQ(label.GetCaption(TTimeLabelTexts::FF), c.ff);
    }
    // As dates, the captions are the calendar's dates of the same days.
    plan.timeDataShowMode.Set(TTimeDataShowMode::ProjectDays, false);
    // The work is drawn again after the mode changes, because the captions are read from the label
    // as the last draw left it.
    second->DrawNameAndTimeData(mode, plan);
    TWorkTimeData oracle;
    const TPrjCalendar calendar = plan.GetCalendar();
    // The arguments run both starts, then both finishes, then total and free float. The two 4.0
    // values are the floats of work C from the table above.
    oracle.FormatCaptions(second->GetEarliestStartDate(calendar), second->GetLatestStartDate(calendar),
                          second->GetEarliestFinishDate(calendar), second->GetLatestFinishDate(calendar), 4.0, 4.0,
                          plan.timeDataShowMode);
    for (int k = 0; k < TTimeLabelTexts::Count; ++k) {
        const auto which = static_cast<TTimeLabelTexts::Caption>(k);
        EXPECT_EQ(second->GetTimeData().GetCaption(which), oracle.GetCaption(which)) << k;
    }
    // Day numbers would show 4 here, so this proves that switching the mode really changed the
    // text.
    EXPECT_NE(second->GetTimeData().GetCaption(TTimeLabelTexts::ES), u"4");
}

TEST_F(LabelPlan, WhatIsDrawn)
{
    struct Case {
        const char* name;
        bool shown;
        bool nonCriticalOnly;
        bool connector;
        Tedge* work;
        int dx, dy;
        bool labelDrawn;
        bool connectorDrawn;
    } cases[] = {
        {"parameters hidden", false, false, true, first, 20, 20, false, false},
        {"shown, not moved", true, false, true, first, 0, 0, true, false},
        {"moved by 10 both ways", true, false, true, first, 10, -10, true, false},
        {"moved by 11 across", true, false, true, first, 11, 0, true, true},
        {"moved by 11 up", true, false, true, first, 0, -11, true, true},
        {"connector off", true, false, false, first, 30, 30, true, false},
        {"critical, all works", true, false, true, critical, 0, 20, true, true},
        {"critical, non-critical only", true, true, true, critical, 0, 20, false, false},
        {"non-critical, non-critical only", true, true, true, first, 0, 20, true, true},
    };
    // At scale 1 the connector appears once the label has moved more than 10 in either direction:
    // 10 and -10 together draw none, while 11 across or 11 up is enough. Hiding the parameters, or
    // limiting them to non-critical works when the work is critical, removes both label and
    // connector however far the label was moved.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plan.showWorkTimeData = c.shown;
        plan.timeDataShowMode.SetLineOptions(c.connector, c.nonCriticalOnly);
        plan.timeDataShowMode.Set(TTimeDataShowMode::ProjectDays, true);
        c.work->SetLabelOffset(c.dx, c.dy);
        canvas.Clear();
        c.work->DrawNameAndTimeData(mode, plan);
        // The name is drawn in every case; the label's captions only when it is drawn.
        bool captions = false;
        // The latest finish serves as the marker: it is 8 for work B, unlike any of its other
        // captions, and 10 for work A. Neither can be mistaken for the work's name.
        for (const TCanvasCall* t : canvas.Find("TextOut"))
            if (t->Text == c.work->GetTimeData().GetCaption(TTimeLabelTexts::LF)) captions = true;
        EXPECT_EQ(captions, c.labelDrawn);
        const auto lines = Connectors();
        // The count has to be asserted, since the block below reads the first element and the list
        // may be empty.
        ASSERT_EQ(lines.size(), c.connectorDrawn ? 1u : 0u);
        if (c.connectorDrawn) {
            TPertDrawMode dm(mode);
            const TPoint from = c.work->GetTimeData().GetCenter(dm);
            // The connector runs from the centre of the label text to the middle of the work's
            // line, in that order, so swapping the ends would fail the comparison.
            const TPoint to = c.work->GetLineMidPoint();
            EXPECT_EQ(lines[0]->Args, (std::vector<int>{from.x, from.y, to.x, to.y}));
            EXPECT_EQ(lines[0]->Pen.Width, 1);
            EXPECT_EQ(lines[0]->Pen.Style, psSolid);
            // The connector is drawn first, under the label.
            EXPECT_EQ(&canvas.Calls.front() <= lines[0], true);
            EXPECT_LT(lines[0], canvas.Find("TextOut").back());
        }
        if (c.labelDrawn) {
            // The label takes its line colour from the network grid because the plan is in view 1;
            // the Gantt grid holds another colour.
            EXPECT_EQ(c.work->GetTimeData().lineColor, kNetworkFrameLine);
            EXPECT_EQ(c.work->GetTimeData().backColor, plan.GetBackgroundColor(mode.OutputKind));
        }
    }
}

TEST_F(LabelPlan, ConnectorThresholdGrowsWithTheScale)
{
    plan.timeDataShowMode.SetLineOptions(true, false);
    // A move across is measured against the horizontal scale, a move down
    // against the vertical one; the pen follows the horizontal scale.
    struct Case {
        double sx, sy;
        int dx, dy;
        bool drawn;
        int penWidth;
    } cases[] = {{2.0, 2.0, 20, 0, false, 2}, {2.0, 2.0, 21, 0, true, 2},  {1.5, 1.5, 15, 0, false, 1},
                 {1.5, 1.5, 16, 0, true, 1},  {3.0, 3.0, -31, 0, true, 3}, {1.0, 3.0, 0, -25, false, 1},
                 {1.0, 3.0, 0, 31, true, 1},  {1.0, 3.0, 11, 0, true, 1},  {3.0, 1.0, 25, 0, false, 3},
                 {3.0, 1.0, 0, 11, true, 3}};
    // The limit is 10 times the scale of the same axis, and reaching it exactly is not enough: at
    // 1.5 a move of 15 draws nothing and 16 does. At 3 by 1 a move of 25 across stays under 30,
    // while 11 down already passes 10. The sign does not matter, as -31 shows. The pen width drops
    // the fraction, so 1.5 gives 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << " by " << c.sy << ", moved " << c.dx << "," << c.dy);
        mode.ScaleX = c.sx;
        mode.ScaleY = c.sy;
        first->SetLabelOffset(c.dx, c.dy);
        canvas.Clear();
        // The connector is drawn on its own here, without the name or label, and only the number
        // of lines and the pen width are checked, not where the line ends.
        first->DrawTimeDataConnector(mode, plan);
        const auto lines = Connectors();
        ASSERT_EQ(lines.size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            EXPECT_EQ(lines[0]->Pen.Width, c.penWidth);
        }
    }
}

TEST_F(LabelPlan, HitTest)
{
    first->SetLabelOffset(40, -30);
    // Drawing comes first because it places the label; the box below is computed from what the
    // draw stored.
    first->DrawNameAndTimeData(mode, plan);
    TPertDrawMode dm(mode);
    const TWorkTimeData& label = first->GetTimeData();
    const TPoint centre = label.GetCenter(dm);
    const double textWidth = label.GetTextWidth(dm);
    // The sensitive area is as wide as the text, not as the whole span, and the text is centred in
    // the span. A span of 100 with text 40 wide, for example, starts 30 in from the left.
    const double left = label.spanLeft + (label.spanWidth - textWidth) / 2;
    const double right = std::trunc(left + textWidth);
    struct Case {
        const char* name;
        bool shown;
        double x, y;
        int expected;
    } cases[] = {
        {"centre", true, double(centre.x), double(centre.y), 1},
        {"centre, parameters hidden", false, double(centre.x), double(centre.y), -1},
        {"right edge plus a fraction", true, right + 0.9, double(centre.y), 1},
        {"one past the right edge", true, right + 1.0, double(centre.y), -1},
        {"bottom edge", true, double(centre.x), label.bottom, 1},
        {"below the label", true, double(centre.x), label.bottom + 1.0, -1},
        {"far away", true, -500.0, -500.0, -1},
    };
    // The right edge counts as inside for the whole pixel: adding 0.9 still hits and adding 1.0
    // misses. The bottom edge is inside too. A hit answers 1 and a miss -1, and a hidden label
    // answers -1 even though its position from the earlier draw is still stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plan.showWorkTimeData = c.shown;
        EXPECT_EQ(first->TimeDataLabelHitTest(c.x, c.y, plan, mode), c.expected);
    }
    // Without a canvas the screen measures stand in and the answer is the same
    // for a point well inside.
    plan.showWorkTimeData = 1;
    EXPECT_EQ(first->TimeDataLabelHitTest(centre.x, centre.y, plan, TPertDrawMode()), 1);
}

TEST_F(LabelPlan, ShowFlagsReachTheLabel)
{
    const bool cases[][6] = {{true, true, true, true, true, true},
                             {false, false, false, false, false, false},
                             {true, false, false, true, false, true},
                             {false, true, true, false, true, false}};
    for (const auto& f : cases) {
        TTimeDataShowMode flags;
        // The flags run start, finish, start, finish: ES, EF, LS, LF, then TF and FF. This differs
        // from the order of FormatCaptions, which takes both starts first.
        flags.SetTimeParamFlags(f[0], f[1], f[2], f[3], f[4], f[5]);
        first->SetTimeDataShowFlags(flags);
        const TWorkTimeData& label = first->GetTimeData();
        // Converting to bool makes any non-zero field count as shown. Nothing is drawn here, so
        // the flags must reach the label straight from the setter.
        const bool got[6] = {bool(label.showES), bool(label.showEF), bool(label.showLS),
                             bool(label.showLF), bool(label.showTF), bool(label.showFF)};
        for (int k = 0; k < 6; ++k) EXPECT_EQ(got[k], f[k]) << k;
    }
}

TEST_F(LabelPlan, WorkStyleCopiesTheWorkData)
{
    TPertWorkStyle fresh;
    // This work's milestone width is left as built, and the style then reports -100.
    critical->GetWorkStyle(fresh);
    EXPECT_DOUBLE_EQ(fresh.milestoneWidth, -100.0);
    EXPECT_EQ(fresh.lineWidth, critical->GetWorkdata()->lineWidth);
    Tworkdata* d = first->GetWorkdata();
    d->lineWidth = 7;
    d->lineColor = 0x010203;
    d->lineStyle = "\xd0\xe9\xcf\xdf"; // dashed
    d->milestoneWidth = 2.5;
    TPertWorkStyle style;
    first->GetWorkStyle(style);
    EXPECT_EQ(style.lineWidth, 7);
    EXPECT_EQ(style.lineColor, 0x010203);
    // The style name is compared byte for byte, so it has to be copied without any change of
    // encoding.
    EXPECT_EQ(style.lineStyle, "\xd0\xe9\xcf\xdf");
    EXPECT_DOUBLE_EQ(style.milestoneWidth, 2.5);
}

TEST_F(LabelPlan, RowLineColourByViewAndOutput)
{
    struct Case {
        int viewKind;
        int outputKind;
        TColor expected;
    } cases[] = {{1, 0, kNetworkFrameLine}, {2, 0, kNetworkFrameLine}, {0, 0, kGanttFrameLine}, {1, 99, clBlack}};
    // Views 1 and 2 use the network grid and view 0 the Gantt grid, while output kind 99 gives
    // black although the view is 1. Screen and print lists hold the same colour in each grid, so
    // this shows which grid was used but not which list.
    for (const Case& c : cases) {
        plan.SetViewKind(c.viewKind);
        // The mode has no canvas, so the colour must be found from the view and output kind alone.
        TPertDrawMode m;
        m.OutputKind = c.outputKind;
        EXPECT_EQ(plan.GetRowLineColor(m), c.expected) << c.viewKind << " " << c.outputKind;
    }
}

} // namespace
