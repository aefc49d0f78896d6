// Painting the Gantt chart on the recording canvas: bars, progress bars,
// summary bars, milestones and rest-day gaps of plain, split and child works,
// relation lines, the drawn rows of each print mode with the annotations moved
// along, the table frame, the selection feedback, and painting only the rows
// a canvas can show. Expected geometry comes from the chart's rules written out
// here: a bar of days t1..t2 lies at left + t × (units per day) on a one-piece
// scale without rest days, its top centred in its row.
#include "bench/gantt_plan_generator.h"
#include "calendar/chart_frame.h"
#include "calendar/rest_days.h"
#include "gantt/gantt.h"
#include "gantt/gantt_bar_tops.h"
#include "model/work_kinds.h"
#include "plan/biaozhu.h"
#include "platform/recording_canvas.h"
#include "tests/gantt/gantt_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

using filetest::kDay;
using filetest::kStart;
using gantttest::GanttPlan;

namespace {

// Horizontal and vertical device pixels per chart unit. The list below holds one equal pair, one
// with the larger vertical scale and one with the larger horizontal scale, so a coordinate that
// takes the wrong scale shows up in at least one of them.
struct Scales {
    double sx, sy;
};
constexpr Scales kScales[] = {{1.0, 1.0}, {1.5, 2.5}, {3.0, 2.0}};
constexpr int kKinds[] = {kOutputScreen, kOutputPicture};
// Bar times in these tests are counted in days, so one second is this fraction of a day. Child
// works' bars end that much before the full day.
constexpr double kSecond = 1.0 / 86400;

// Truncates toward zero, as the expected device coordinates must match to the pixel: x = 10.5 at
// scale 1.5 gives 15.75 and so 15, where rounding would give 16.
int Dx(double x, const TPertDrawMode& m) { return static_cast<int>(std::trunc(x * m.ScaleX)); }
int Dy(double y, const TPertDrawMode& m) { return static_cast<int>(std::trunc(y * m.ScaleY)); }

// Sets four fields and leaves the others at their defaults. The mode keeps a pointer to the
// canvas, so the canvas has to outlive it, which is why the tests declare the canvas first.
TPertDrawMode Mode(TCanvas& canvas, int kind, Scales s)
{
    TPertDrawMode m;
    m.Canvas = &canvas;
    m.OutputKind = kind;
    m.ScaleX = s.sx;
    m.ScaleY = s.sy;
    return m;
}

// The bar of a work in chart units, from its days and the rules of the chart.
struct Bar {
    double x1, x2, top, bottom;
};

// Works out a bar without calling the chart's own bar geometry. The bar is centred in the row,
// then moved by a quarter of its height for a segment (k is -1, 0 or 1) and by half the difference
// of the text lines. With a row at y 100 of height 40, h0 = 16, k = -1 and no texts, the top is
// 100 + 20 - 4 - 8 = 108 and the bottom 124. The days must be calendar days.
Bar ExpectedBar(const Tpertgra& plan, const TGanttEdgeRow& row, const Tedge& work, double t1, double t2, int k,
                const TPertDrawMode& mode)
{
    const Tgantt& g = *plan.GetGantt();
    const TPertgraSet settings = plan.GetPertgraSet();
    // One scale value serves the whole bar, which holds only while the time axis has a single
    // scale from end to end. The first test of the fixture checks that.
    const double s = g.GetScaleAt(0.0);
    // The height comes from the style of level 0 even for a child row, while the texts above and
    // below come from the style of the row's own level.
    const double h0 = settings.GanttSet.GetRowStyle(0).NormalStyle.Height;
    const TGanttgraStyle& style = work.GetBarStyle(settings, row.GetLevel());
    // One text line above and below, in the row's font: the recording canvas's
    // line height is the font's pixel height, turned back into chart units.
    const double line = std::abs(row.GetCells().front().Font.GetFont().Height()) / mode.ScaleY;
    const double above = style.AboveTexts.empty() ? 0.0 : line;
    const double below = style.BelowTexts.empty() ? 0.0 : line;
    // Text above pushes the bar down and text below pushes it up, each by half a line, so that bar
    // and texts together stay centred. With a line on both sides the two cancel out.
    const double top = row.GetPosition().y + row.GetHeight() / 2 + h0 * k / 4 - h0 / 2 + (above - below) / 2;
    return {g.GetChartLeft() + t1 * s, g.GetChartLeft() + t2 * s, top, top + h0};
}

// Scales each edge on its own instead of scaling a width or height. A bar from y 1 to 2 at scale
// 2.5 runs from 2 to 5, three pixels, although 2.5 truncated would give two. Callers must
// therefore take the height as d[3] - d[1].
std::vector<int> DeviceRect(const Bar& b, const TPertDrawMode& m)
{
    return {Dx(b.x1, m), Dy(b.top, m), Dx(b.x2, m), Dy(b.bottom, m)};
}

// The earliest recorded call wins, whatever the order of the names in the list. The pointer refers
// into the canvas's list of calls, so it must not be used after the canvas has recorded more or is
// gone.
const TCanvasCall* FirstOf(const TRecordingCanvas& c, std::initializer_list<const char*> ops)
{
    for (const TCanvasCall& call : c.Calls)
        for (const char* op : ops)
            if (call.Op == op) return &call;
    return nullptr;
}

// The four arguments of a recorded line are its start and its end, so the direction counts: a line
// drawn the other way round does not match. When nothing matches, the caller's pointer is left as
// it was.
bool HasLine(const TRecordingCanvas& c, std::vector<int> args, TColor color, const TCanvasCall** found = nullptr)
{
    for (const TCanvasCall& call : c.Calls)
        if (call.Op == "LineTo" && call.Args == args && call.Pen.Color == color) {
            if (found) *found = &call;
            return true;
        }
    return false;
}

// Shared fixture: a scheduled plan with an expanded parent and a split work, its chart laid out
// again after the styles change. Tests that alter durations or work types must rebuild the rows
// themselves before they draw.
class GanttPaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        // Print colours unlike the screen ones, so that a test tells them apart.
        TGanttRowStyleList styles = g.Gantt().ganttSet.RowStyles.Get();
        // The colour goes up by one per style, so the critical style of the first level gets
        // 0x102030 and its normal style 0x102031. A bar painted with the print colour of the wrong
        // style fails as well as one painted with a screen colour.
        TColor print = 0x102030;
        for (TGanttRowStyle& r : styles)
            for (TGanttgraStyle* st :
                 {&r.CriticalStyle, &r.NormalStyle, &r.MilestoneStyle, &r.SuspendedStyle, &r.GapStyle})
                st->PrintColor = print++;
        g.Gantt().ganttSet.SetRowStyles(styles);
        g.plan->RebuildGanttRowsAndHeader(0);
        g.plan->UpdateTimeAxis();
        // Read last, once rows, header and time axis stand with the new styles, because the tests
        // hand this edge to the drawing methods as the place of day 0.
        left = g.Gantt().GetChartLeft();
    }
    // Dereferences the search result at once, so the work must be shown in a row. A later segment
    // of a split work finds the row it shares with the first one.
    const TGanttEdgeRow& RowOf(const Tedge* w) const { return *g.Rows().FindRowOfWork(w); }

    GanttPlan g;
    double left = 0.0;
};

} // namespace

// The day numbers written into the other tests of this fixture come from this schedule. If this
// test fails, look here first, since failures of the geometry tests then say little about the
// painting.
TEST_F(GanttPaint, TheFixtureIsScheduledAsTheOracleAssumes)
{
    // A 0..3, B 3..5, C 5..9 (C1 5..6, C2 6..9), D 9..11 and its segment 11..15.
    EXPECT_DOUBLE_EQ(g.c->GetStart(), 5.0);
    EXPECT_DOUBLE_EQ(g.d->GetStart(), 9.0);
    EXPECT_DOUBLE_EQ(g.d->GetDuration(), 2.0);
    EXPECT_DOUBLE_EQ(g.d2->GetStart(), 11.0);
    EXPECT_DOUBLE_EQ(g.d2->GetDuration(), 4.0);
    EXPECT_DOUBLE_EQ(g.Gantt().GetScaleAt(0.0), g.Gantt().GetScaleAt(40.0)) << "a one-piece scale";
    // Seven works give six rows, because the two segments of the split work stand in one row.
    EXPECT_EQ(g.Rows().GetCount(), 6);
}

// Draws one work at a time straight through its own drawing method, so that the first shape on a
// fresh canvas is that work's bar and no other row can supply it. Seven works, two outputs and
// three scales make 42 paintings.
TEST_F(GanttPaint, BarShapesOfPlainSplitChildAndParentWorksInEachOutputAndScale)
{
    enum Shape { Rounded, Square, Summary };
    const struct {
        const char* name;
        Tedge* GanttPlan::*work;
        double t1, t2;
        int k;
        Shape shape;
    } cases[] = {
        {"plain", &GanttPlan::a, 0, 3, 0, Rounded},
        {"plain after", &GanttPlan::b, 3, 5, 0, Rounded},
        {"expanded parent", &GanttPlan::c, 5, 9, 0, Summary},
        // A child work's bar ends at its finish moment, a second before the day's end.
        {"child", &GanttPlan::c1, 5, 6 - kSecond, 0, Rounded},
        {"second child", &GanttPlan::c2, 6, 9 - kSecond, 0, Rounded},
        {"first segment", &GanttPlan::d, 9, 11, -1, Square},
        {"second segment", &GanttPlan::d2, 11, 15, 1, Square},
    };
    for (const auto& c : cases)
        for (int kind : kKinds)
            for (Scales s : kScales) {
                SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(kind) + " scales " + std::to_string(s.sx) +
                             "/" + std::to_string(s.sy));
                const Tedge* w = g.*c.work;
                const TGanttEdgeRow& row = RowOf(w);
                // The sign passed to the drawing call below is the test's own. This makes sure the
                // row would give the same one: 0 for an unsplit work, -1 for the first segment and
                // 1 for the second.
                ASSERT_EQ(row.GetSegmentSign(w), c.k);
                TRecordingCanvas canvas;
                const TPertDrawMode m = Mode(canvas, kind, s);
                w->DrawGanttBar(*g.plan, row, c.k, left, m);
                const std::vector<int> d = DeviceRect(ExpectedBar(*g.plan, row, *w, c.t1, c.t2, c.k, m), m);
                const TCanvasCall* shape = FirstOf(canvas, {"RoundRect", "Rectangle", "Polygon"});
                ASSERT_NE(shape, nullptr);
                const int h = d[3] - d[1];
                switch (c.shape) {
                case Rounded: {
                    // The corner size follows the bar's height in device pixels and is the same in
                    // both directions, even when the scales differ. A bar 20 pixels high gets
                    // 12.5, cut to 12.
                    const int r = static_cast<int>(0.625 * h);
                    EXPECT_EQ(shape->Op, "RoundRect");
                    EXPECT_EQ(shape->Args, (std::vector<int>{d[0], d[1], d[2], d[3], r, r}));
                    break;
                }
                case Square:
                    EXPECT_EQ(shape->Op, "Rectangle");
                    EXPECT_EQ(shape->Args, d);
                    break;
                case Summary:
                    EXPECT_EQ(shape->Op, "Polygon");
                    // A bar with a hanging triangle at each end: along the top, down to the lower
                    // right corner, in and up by half the height, across, and down to the lower
                    // left corner. From (100, 50) to (200, 66), h is 16 and the points are
                    // (100,50), (200,50), (200,66), (192,58), (108,58), (100,66).
                    EXPECT_EQ(shape->Args, (std::vector<int>{d[0], d[1], d[2], d[1], d[2], d[3], d[2] - h / 2,
                                                             d[3] - h / 2, d[0] + h / 2, d[3] - h / 2, d[0], d[3]}));
                    break;
                }
                const TGanttgraStyle& style = w->GetBarStyle(g.plan->GetPertgraSet(), row.GetLevel());
                const TColor color = kind == kOutputScreen ? style.Color : style.PrintColor;
                EXPECT_EQ(shape->Pen.Color, color);
                EXPECT_EQ(shape->Brush.Color, color);
                EXPECT_EQ(shape->Brush.Style, static_cast<TBrushStyle>(style.FillStyle));
                // A solid outline grows with the horizontal scale, truncated: 1.5 gives one pixel
                // and 3 gives three. Other pen styles keep a width of one pixel at each scale.
                EXPECT_EQ(shape->Pen.Width, style.PenStyle == psSolid ? static_cast<int>(s.sx) : 1);
                EXPECT_EQ(shape->BkColor, g.plan->GetBackgroundColor(kind));
            }
}

TEST_F(GanttPaint, ScreenAndPrintColoursDiffer)
{
    // The bar tests above compare with the style's colours; they mean something
    // only while the two sets differ.
    const TGanttgraStyle& style = g.a->GetBarStyle(g.plan->GetPertgraSet(), 0);
    EXPECT_NE(style.Color, style.PrintColor);
    EXPECT_NE(g.plan->GetBackgroundColor(kOutputScreen), g.plan->GetBackgroundColor(kOutputPicture));
}

TEST_F(GanttPaint, MilestoneDrawsItsDiamondAndABodyOfNoWidth)
{
    g.b->SetDuration(0);
    g.b->GetWorkdata()->SetType(workkind::Milestone);
    // Dates first, then rows: the rows are laid out from the schedule, so rebuilding them before
    // the recalculation would leave B drawn with its former duration. B still starts on day 3,
    // hence the equal times 3 and 3 below.
    g.plan->RenumberAndRecalculate();
    g.plan->RebuildGanttRows();
    for (Scales s : kScales) {
        TRecordingCanvas canvas;
        const TPertDrawMode m = Mode(canvas, kOutputScreen, s);
        const TGanttEdgeRow& row = RowOf(g.b);
        g.b->DrawGanttBar(*g.plan, row, 0, left, m);
        const std::vector<int> d = DeviceRect(ExpectedBar(*g.plan, row, *g.b, 3, 3, 0, m), m);
        const int h = d[3] - d[1];
        // The bar has no width, so the diamond reaches half the bar's height to each side of its
        // moment. At x 150 with the bar from 40 to 60, h is 20, the corners lie at 140 and 160,
        // and the centre is (150, 50). The points run top, right, bottom, left.
        const int l = d[0] - h / 2, r = d[2] + h / 2, c = (l + r) / 2, mid = (d[1] + d[3]) / 2;
        const auto polygons = canvas.Find("Polygon");
        ASSERT_EQ(polygons.size(), 1u);
        EXPECT_EQ(polygons[0]->Args, (std::vector<int>{c, d[1], r, mid, c, d[3], l, mid}));
        const TGanttgraStyle& style = g.plan->GetPertgraSet().GanttSet.GetRowStyle(0).MilestoneStyle;
        EXPECT_EQ(polygons[0]->Pen.Color, style.Color) << "the milestone style, critical or not";
        const auto bodies = canvas.Find("RoundRect");
        ASSERT_EQ(bodies.size(), 1u);
        // The ordinary bar is still recorded under the diamond, with its left and right edges on
        // the same pixel.
        EXPECT_EQ(bodies[0]->Args[0], bodies[0]->Args[2]);
    }
}

// Half of A's three days is done, so the completed part runs from day 0 to day 1.5. The place
// decides the line's height: 0 is above the bar, 1 on it, 2 below it. For a bar from y 50 to 70
// the line lies at 40, 60 or 80.
TEST_F(GanttPaint, ProgressBarByPlaceAndScale)
{
    g.Gantt().ganttSet.ShowProgressLine = true;
    g.Gantt().ganttSet.ProgressLineWidth = 2.0;
    g.a->GetWorkdata()->completionRatio = 0.5;
    const TGanttEdgeRow& row = RowOf(g.a);
    for (int place : {0, 1, 2})
        for (int kind : kKinds)
            for (Scales s : kScales) {
                SCOPED_TRACE("place " + std::to_string(place) + " kind " + std::to_string(kind));
                g.Gantt().ganttSet.ProgressBarPlace = place;
                TRecordingCanvas canvas;
                const TPertDrawMode m = Mode(canvas, kind, s);
                g.a->DrawGanttBar(*g.plan, row, 0, left, m);
                const Bar bar = ExpectedBar(*g.plan, row, *g.a, 0, 3, 0, m);
                const Bar done = ExpectedBar(*g.plan, row, *g.a, 0, 1.5, 0, m);
                const std::vector<int> d = DeviceRect(done, m);
                // Kept as a double so that half of an odd height is not cut too early: with the
                // top at 51 and a height of 15, the line above lies at 43.5 and becomes 43 only
                // when the expected arguments are built.
                const double h = d[3] - d[1];
                double x1 = d[0], x2 = d[2], y = 0;
                if (place == 0) y = d[1] - h / 2;
                if (place == 2) y = d[3] + h / 2;
                if (place == 1) {
                    y = d[1] + h / 2;
                    // On the bar the line stops short of both ends by the vertical scale, which
                    // also sets its thickness. At 1.5/2.5 a part from 100 to 145 gives 102.5 to
                    // 142.5, drawn from 102 to 142.
                    x1 += s.sy;
                    x2 -= s.sy;
                    // The completed part shows hollow over the bar.
                    const auto rects = canvas.Find("Rectangle");
                    ASSERT_FALSE(rects.empty());
                    // Only a line on the bar needs this box, as it would otherwise lie on the
                    // bar's own fill. It covers just the completed part and takes the background
                    // colour of the output in use.
                    EXPECT_EQ(rects[0]->Args, d);
                    EXPECT_EQ(rects[0]->Brush.Style, bsSolid);
                    EXPECT_EQ(rects[0]->Brush.Color, g.plan->GetBackgroundColor(kind));
                }
                const TColor colour = kind == kOutputScreen ? g.Gantt().ganttSet.ProgressLineColor
                                                            : g.Gantt().ganttSet.ProgressLinePrintColor;
                const TCanvasCall* line = nullptr;
                ASSERT_TRUE(HasLine(
                    canvas, {static_cast<int>(x1), static_cast<int>(y), static_cast<int>(x2), static_cast<int>(y)},
                    colour, &line));
                EXPECT_EQ(line->Pen.Width, static_cast<int>(s.sy * 2.0));
                (void)bar;
            }
    // No ratio (the default -0.01), or the flag off: no progress bar.
    g.a->GetWorkdata()->completionRatio = -0.01;
    TRecordingCanvas canvas;
    g.a->DrawGanttBar(*g.plan, row, 0, left, Mode(canvas, kOutputScreen, {1, 1}));
    // The bar itself is a rounded rectangle and makes no line calls, so a single recorded line
    // here would be a progress bar.
    EXPECT_TRUE(canvas.Find("LineTo").empty());
}

TEST(GanttPaintChild, ProgressOfAChildWorkStaysOnItsBarAcrossRestDays)
{
    testsupport::EnsureQtApp();
    // Weekends from the start; the parent starts after the first one.
    GanttPlan g;
    TPertTime_out rest;
    // Rest periods of two days begin at days 5, 12, 19 and so on up to 54. A ends on day 3, before
    // the first of them, and the two child works lie behind it, so a progress point that forgot
    // the rest days would miss their bars.
    for (int d = 5; d < 60; d += 7) rest.Intervals.push_back(Ttimeintval(kStart + d * kDay, kStart + (d + 2) * kDay));
    g.plan->SetRestDays(rest);
    g.plan->RenumberAndRecalculate();
    g.plan->RebuildGanttRows();
    const double left = g.Gantt().GetChartLeft();
    for (Tedge* w : {g.c1, g.c2, g.a}) {
        const TGanttEdgeRow& row = *g.Rows().FindRowOfWork(w);
        double x1 = 0, x2 = 0;
        w->GetBarXRange(*g.plan, row, left, x1, x2);
        w->GetWorkdata()->completionRatio = 1.0;
        // Within the second by which a child bar's finish moment falls short of the day.
        const double tolerance = 2 * g.Gantt().GetScaleAt(0.0) / 86400;
        EXPECT_NEAR(w->GetProgressX(*g.plan, row, left), x2, tolerance) << "done: the progress point is the bar's end";
        w->GetWorkdata()->completionRatio = 0.0;
        // With nothing done the point need only lie somewhere on the bar; its exact place is not
        // fixed here. A point left of the bar would mean that rest days were lost on the way from
        // time to x.
        const double p0 = w->GetProgressX(*g.plan, row, left);
        EXPECT_GE(p0, x1 - tolerance);
        EXPECT_LE(p0, x2 + tolerance);
    }
}

// A's six working days take in one rest day and so cover days 0 to 7, B follows on 7 to 9, and C
// begins on day 11. The rest period from 9 to 11 touches the end of B and the start of C but lies
// inside neither, so it must not be cut out of any bar.
TEST(GanttPaintRestDays, RestPeriodsStrictlyInsideABarAreCutOut)
{
    testsupport::EnsureQtApp();
    auto plan = std::make_unique<Tpertgra>();
    plan->SetProjectStartSeconds(kStart);
    plan->SetViewKind(0);
    filetest::Net net(*plan, 4);
    Tedge* a = net.Work(0, 1, 6, "A");
    Tedge* b = net.Work(1, 2, 2, "B");
    Tedge* c = net.Work(2, 3, 3, "C");
    a->SetWorkNumber(1);
    b->SetWorkNumber(2);
    c->SetWorkNumber(3);
    // Day 2 inside A; days 8..9 right where C starts (B ends at working day 8,
    // drawn up to the rest period; C starts behind it).
    TPertTime_out rest;
    rest.Intervals = {Ttimeintval(kStart + 2 * kDay, kStart + 3 * kDay),
                      Ttimeintval(kStart + 9 * kDay, kStart + 11 * kDay)};
    plan->SetRestDays(rest);
    plan->RenumberAndRecalculate();
    plan->RebuildGanttRows();
    plan->UpdateTimeAxis();
    const Tgantt& g = *plan->GetGantt();
    const double left = g.GetChartLeft(), s = g.GetScaleAt(0.0);
    for (Scales sc : kScales)
        for (int kind : kKinds) {
            TRecordingCanvas canvas;
            const TPertDrawMode m = Mode(canvas, kind, sc);
            // The bars of all three rows go to one canvas, so that a wrong gap at the end of B or
            // the start of C would add to the rectangles counted below.
            for (int i = 0; i < 3; ++i) g.DrawRowBars(*plan, *g.rows.GetItem(i), left, m);
            // A covers calendar days 0..7: one gap, filled, then dotted.
            std::vector<const TCanvasCall*> gaps;
            for (const TCanvasCall* r : canvas.Find("Rectangle")) gaps.push_back(r);
            // One gap makes two rectangles, and their order matters: the fill in the background
            // colour comes first, since it would cover a dotted outline drawn before it.
            ASSERT_EQ(gaps.size(), 2u);
            const TGanttEdgeRow& rowA = *g.rows.GetItem(0);
            const Bar bar = ExpectedBar(*plan, rowA, *a, 0, 7, 0, m);
            // The axis shows rest days at full width, so the gap runs from 2 to 3 days right of
            // the chart's edge. It takes the whole height of the bar.
            const std::vector<int> box = {Dx(left + 2 * s, m), Dy(bar.top, m), Dx(left + 3 * s, m), Dy(bar.bottom, m)};
            EXPECT_EQ(gaps[0]->Args, box);
            EXPECT_EQ(gaps[0]->Brush.Color, plan->GetBackgroundColor(kind));
            EXPECT_EQ(gaps[0]->Brush.Style, bsSolid);
            EXPECT_EQ(gaps[1]->Args, box);
            EXPECT_EQ(gaps[1]->Pen.Style, psDot);
            EXPECT_EQ(gaps[1]->Brush.Style, bsClear);
            EXPECT_EQ(gaps[1]->Pen.Width, 1);
        }
}

namespace {

// X 0..2, then Y 2..5 and Z 2..3; W 5..7 after Y and, through a dummy, after
// Z. Numbers put W above Z, so the line from Z to W rises.
struct LinkPlan {
    // Y needs three days and Z one, and W waits for both. Z therefore ends on day 3 with two days
    // to spare and is the one work here that is not critical.
    std::unique_ptr<Tpertgra> plan = std::make_unique<Tpertgra>();
    Tedge *x, *y, *z, *w, *dummy;
    LinkPlan()
    {
        plan->SetProjectStartSeconds(kStart);
        plan->SetViewKind(0);
        filetest::Net net(*plan, 5);
        x = net.Work(0, 1, 2, "X");
        y = net.Work(1, 2, 3, "Y");
        z = net.Work(1, 3, 1, "Z");
        // Leads from the end of Z to the start of W and takes no time. The relation from Z to W
        // exists through it alone, so the chart has to follow a dummy to find W as a successor.
        dummy = net.Work(3, 2, 0, "", workkind::Dummy);
        w = net.Work(2, 4, 2, "W");
        int n = 1;
        // The order of this list is the order of the rows: X, Y, W, Z. The dummy is numbered too
        // but gets no row, so five works make four rows.
        for (Tedge* e : {x, y, w, z, dummy}) e->SetWorkNumber(n++);
        plan->RenumberAndRecalculate();
        plan->GetGantt()->ganttSet.ShowLinkLines = 1;
        plan->RebuildGanttRowsAndHeader(0);
    }
};

} // namespace

// Rebuilds each relation line from the two bars it joins: right from the middle of the
// predecessor's end, then up or down to the successor's bar, with an arrowhead at the tip.
// Searching by exact coordinates and colour lets bars, grid and texts share the canvas without
// disturbing the check.
TEST(GanttPaintLinks, LinesRunRightThenOntoTheSuccessorsBar)
{
    testsupport::EnsureQtApp();
    LinkPlan lp;
    Tpertgra& plan = *lp.plan;
    Tgantt& g = *plan.GetGantt();
    ASSERT_EQ(g.rows.GetCount(), 4);
    ASSERT_TRUE(lp.y->IsCritical() && lp.w->IsCritical() && lp.x->IsCritical());
    ASSERT_FALSE(lp.z->IsCritical());
    const double s = g.GetScaleAt(0.0);
    ASSERT_GT(2 * s, 4.0) << "Z's successor starts further right than 4 units";
    const struct {
        const char* name;
        Tedge* LinkPlan::*from;
        double fromT1, fromT2;
        Tedge* LinkPlan::*to;
        double toT1, toT2;
        bool critical;
    } cases[] = {
        {"X to Y, starting where X ends", &LinkPlan::x, 0, 2, &LinkPlan::y, 2, 5, true},
        {"X to Z, non-critical", &LinkPlan::x, 0, 2, &LinkPlan::z, 2, 3, false},
        {"Y to W", &LinkPlan::y, 2, 5, &LinkPlan::w, 5, 7, true},
        {"Z through the dummy to W, rising", &LinkPlan::z, 2, 3, &LinkPlan::w, 5, 7, false},
    };
    for (int kind : kKinds)
        for (Scales sc : kScales) {
            TRecordingCanvas canvas;
            TPertDrawMode m = Mode(canvas, kind, sc);
            g.Draw(m, plan);
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(kind));
                const Tedge* from = lp.*c.from;
                const Tedge* to = lp.*c.to;
                const TGanttEdgeRow& fr = *g.rows.FindRowOfWork(from);
                const TGanttEdgeRow& tr = *g.rows.FindRowOfWork(to);
                const Bar a = ExpectedBar(plan, fr, *from, c.fromT1, c.fromT2, 0, m);
                const Bar b = ExpectedBar(plan, tr, *to, c.toT1, c.toT2, 0, m);
                // Cut to whole chart units before the scaling cuts it again, so the two steps
                // cannot be merged. An end at 100.7 with scale 1.5 gives 100 and then 150, while a
                // single cut would give 151.
                const TPosition2D p(std::trunc(a.x2), std::trunc((a.top + a.bottom) / 2));
                // A line coming from above lands on the top edge of the successor's bar, and one
                // coming from below lands on its bottom edge, so that it does not cross the bar.
                const bool rises = a.top > b.top;
                const TPosition2D t(std::trunc(b.x1), std::trunc(rises ? b.bottom : b.top));
                // Y starts where X ends, so the target lies straight below the start and the
                // corner moves 4 units to the right, onto Y's bar. From Z to W the target is two
                // days further right, and the line drops exactly at W's start.
                const double cx = std::max(p.x + 4, t.x);
                // In these four relations a line has the critical colour just when both of its
                // works are critical. Z at either end makes it an ordinary one.
                const TColor colour = c.critical ? plan.GetCriticalWorkColor(m) : plan.GetWorkLineColor(m);
                EXPECT_TRUE(HasLine(canvas, {Dx(p.x, m), Dy(p.y, m), Dx(cx, m), Dy(p.y, m)}, colour));
                const TCanvasCall* drop = nullptr;
                EXPECT_TRUE(HasLine(canvas, {Dx(cx, m), Dy(p.y, m), Dx(cx, m), Dy(t.y, m)}, colour, &drop));
                if (drop) {
                    EXPECT_EQ(drop->Pen.Width, static_cast<int>(sc.sy));
                }
                // The arrowhead's base lies behind its tip, against the direction of travel: 4
                // units above the tip when the line falls and 4 below when it rises. Its points
                // are scaled like the line, so it grows with the scale.
                const double d = rises ? -4 : 4;
                const std::vector<int> arrow = {Dx(cx - 4, m),  Dy(t.y - d, m), Dx(cx + 4, m),
                                                Dy(t.y - d, m), Dx(cx, m),      Dy(t.y, m)};
                bool found = false;
                for (const TCanvasCall* poly : canvas.Find("Polygon"))
                    found = found || (poly->Args == arrow && poly->Brush.Color == colour);
                EXPECT_TRUE(found) << "the arrowhead";
            }
            EXPECT_NE(plan.GetCriticalWorkColor(m), plan.GetWorkLineColor(m));
        }
    // Switched off: no relation lines at all.
    g.ganttSet.ShowLinkLines = 0;
    TRecordingCanvas canvas;
    TPertDrawMode m = Mode(canvas, kOutputScreen, {1, 1});
    g.Draw(m, plan);
    // An arrowhead has three points and so six arguments. Other polygons, such as a summary bar
    // with twelve, may still be there.
    for (const TCanvasCall* poly : canvas.Find("Polygon")) EXPECT_NE(poly->Args.size(), 6u) << "an arrowhead";
}

TEST(GanttPaintLinks, LinkLineCorners)
{
    // The corner lies 4 units right of the start, or under the target when that is further right.
    Tgantt g;
    // The expected list strings together the four arguments of each of the two lines and the six
    // of the arrowhead. In the second case the target at 102 is nearer than 104, so the line comes
    // down at 104 and the tip is (104, 80), not (102, 80). The last case rises, which puts the
    // arrowhead's base at 24, below its tip at 20.
    const struct {
        TPosition2D p, t;
        std::vector<int> lines; // two segments, then the arrow
    } cases[] = {
        {{100, 50}, {110, 80}, {100, 50, 110, 50, 110, 50, 110, 80, 106, 76, 114, 76, 110, 80}},
        {{100, 50}, {102, 80}, {100, 50, 104, 50, 104, 50, 104, 80, 100, 76, 108, 76, 104, 80}},
        {{100, 50}, {60, 80}, {100, 50, 104, 50, 104, 50, 104, 80, 100, 76, 108, 76, 104, 80}},
        {{100, 50}, {130, 20}, {100, 50, 130, 50, 130, 50, 130, 20, 126, 24, 134, 24, 130, 20}},
    };
    for (const auto& c : cases) {
        TRecordingCanvas canvas;
        TPertDrawMode m = Mode(canvas, kOutputScreen, {1, 1});
        g.DrawLinkLine(c.p, c.t, m);
        const auto lines = canvas.Find("LineTo");
        const auto polygons = canvas.Find("Polygon");
        ASSERT_EQ(lines.size(), 2u);
        ASSERT_EQ(polygons.size(), 1u);
        std::vector<int> got = lines[0]->Args;
        got.insert(got.end(), lines[1]->Args.begin(), lines[1]->Args.end());
        got.insert(got.end(), polygons[0]->Args.begin(), polygons[0]->Args.end());
        EXPECT_EQ(got, c.lines) << c.t.x << "," << c.t.y;
    }
}

TEST_F(GanttPaint, SegmentsOfASplitWorkAreNeverLinked)
{
    g.Gantt().ganttSet.ShowLinkLines = 1;
    TRecordingCanvas canvas;
    TPertDrawMode m = Mode(canvas, kOutputScreen, {1, 1});
    const TGanttEdgeRow& row = RowOf(g.d);
    // The second segment begins on the day the first one ends, just like a successor, yet it must
    // not count as a target.
    EXPECT_TRUE(g.Gantt().GetLinkTargets(*g.plan, g.d, row, left, m).empty());
    // C links to D's first segment, in its row at the segment's place.
    const auto targets = g.Gantt().GetLinkTargets(*g.plan, g.c, RowOf(g.c), left, m);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].work, g.d);
    const Bar d = ExpectedBar(*g.plan, row, *g.d, 9, 11, -1, m);
    // The target point is in chart units, cut to whole ones but not yet scaled. The top is that of
    // the raised first segment, k = -1, and not of a bar centred in the row.
    EXPECT_EQ(targets[0].point.x, std::trunc(d.x1));
    EXPECT_EQ(targets[0].point.y, std::trunc(d.top));
}

// The bar tops a painting places through its memo of text-line heights are
// those of the plain measuring, on rows of several looks: each level in a font
// size of its own with texts above or below the bar, a work whose own bar
// style has its own font and texts on both sides, one whose own style has none,
// and the segments of a split work; the rows visited in an order that switches
// looks, twice over, so that the second pass reads only remembered heights.
TEST(GanttBarTops, TopsThroughThePaintingsMemoAreThePlainOnesOnRowsOfSeveralLooks)
{
    testsupport::EnsureQtApp();
    GanttPlan g;
    TGanttRowStyleList styles = g.Gantt().ganttSet.RowStyles.Get();
    // Makes sure there are exactly two levels, the second a copy of the first when it was absent,
    // so that parent and child rows can be given different looks.
    styles.resize(2, styles.front());
    const struct {
        int size;
        bool above, below;
    } levels[] = {{9, true, false}, {15, false, true}};
    for (std::size_t level = 0; level < 2; ++level) {
        styles[level].Font.GetFont().SetSize(levels[level].size);
        for (TGanttgraStyle* st :
             {&styles[level].CriticalStyle, &styles[level].NormalStyle, &styles[level].MilestoneStyle,
              &styles[level].SuspendedStyle, &styles[level].GapStyle}) {
            st->AboveTexts = levels[level].above ? TShowDataList{MakeWorkNameItem()} : TShowDataList{};
            st->BelowTexts = levels[level].below ? TShowDataList{MakeWorkNameItem()} : TShowDataList{};
        }
    }
    g.Gantt().ganttSet.SetRowStyles(styles);
    TGanttgraStyle& both = g.b->GetWorkdata()->ownBarStyle.Edit();
    both.Font.GetFont().SetSize(22);
    // Texts on both sides in the same font shift the bar by (line - line) / 2 = 0. B must
    // therefore stand where A stands with no texts at all, though the heights are measured on the
    // way.
    both.AboveTexts = both.BelowTexts = {MakeWorkNameItem()};
    g.b->GetWorkdata()->ownBarStyleFlag = 1;
    TGanttgraStyle& none = g.a->GetWorkdata()->ownBarStyle.Edit();
    none.AboveTexts.clear();
    none.BelowTexts.clear();
    g.a->GetWorkdata()->ownBarStyleFlag = 1;
    g.plan->RebuildGanttRowsAndHeader(0);
    const TGanttSet& settings = g.Gantt().ganttSet;
    const int n = g.Rows().GetCount();
    std::vector<int> order;
    // Even rows go down and odd rows come back up: with six rows the order is 0, 2, 4, 5, 3, 1.
    // That gives the works A, C, C2, D, C1, B, whose levels are 0, 0, 1, 0, 1, 0, so a memo that
    // just kept the last height would be caught.
    for (int i = 0; i < n; i += 2) order.push_back(i);
    for (int i = n - 1; i >= 0; --i)
        if (i % 2) order.push_back(i);
    for (int kind : kKinds)
        for (Scales sc : kScales) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " scales " + std::to_string(sc.sx) + "/" +
                         std::to_string(sc.sy));
            TRecordingCanvas canvas;
            const TPertDrawMode m = Mode(canvas, kind, sc);
            // A fresh memo for each output and scale, because a line's height in chart units
            // depends on the vertical scale. Heights remembered under one scale would be wrong
            // under another.
            TGanttBarTops tops;
            std::set<long long> moves; // how far the texts move the bars from their rows' middles, in millionths
            for (int pass = 0; pass < 2; ++pass)
                for (int i : order) {
                    const TGanttEdgeRow& row = *g.Rows().GetItem(i);
                    for (const Tedge* s = row.GetWork(); s; s = s->GetNextSegment()) {
                        const int k = row.GetSegmentSign(s);
                        const double plain = s->GetBarTop(settings, row, k, m);
                        // Compared for exact equality, not within a tolerance. A remembered height
                        // has to be the very value that measuring gives, or a bar could fall on
                        // another pixel after truncation.
                        EXPECT_EQ(s->GetBarTop(settings, row, k, m, &tops), plain) << "row " << i << " k " << k;
                        TPosition2D a, b;
                        s->GetBarRect(*g.plan, row, g.Gantt().GetChartLeft(), k, m, a, b, nullptr, &tops);
                        EXPECT_EQ(a.y, plain) << "row " << i << " k " << k;
                        const double h0 = s->GetBarStyle(settings, 0).Height;
                        // Where the bar's top would be with no texts around it. The difference
                        // from the real top is the shift caused by the texts alone.
                        const double middle = row.GetPosition().y + row.GetHeight() / 2 + h0 * k / 4 - h0 / 2;
                        // Rounded to whole millionths so that tiny floating-point differences
                        // between rows do not count as separate shifts.
                        moves.insert(std::llround((plain - middle) * 1e6));
                    }
                }
            // None, down by a 9-point line, up by a 15-point one, and not at all for both.
            EXPECT_EQ(moves.size(), 3u) << "the looks move the bars differently";
        }
}

namespace {

// A chain of ten works, rows 1 to 10, and an annotation.
struct TenRows {
    std::unique_ptr<Tpertgra> plan = std::make_unique<Tpertgra>();
    TenRows()
    {
        plan->SetProjectStartSeconds(kStart);
        plan->SetViewKind(0);
        filetest::Net net(*plan, 11);
        // Each work takes two days and follows the one before, so the work in row i, counted from
        // 0, runs from day 2i to day 2i + 2. Work numbers count from 1.
        for (int i = 0; i < 10; ++i) net.Work(i, i + 1, 2, "W" + std::to_string(i))->SetWorkNumber(i + 1);
        plan->RenumberAndRecalculate();
        auto note = std::make_unique<TBiaoZhu>();
        note->anchorTime = 3;
        note->rowPosition = 4;
        note->width = 80;
        note->height = 30;
        plan->GetGantt()->annotations.push_back(std::move(note));
        plan->RebuildGanttRowsAndHeader(0);
    }
};

} // namespace

TEST(GanttPaintPrintRange, DrawnRowsForEachPrintModeAndTheAnnotationsMoveWithThem)
{
    testsupport::EnsureQtApp();
    // The range asked for counts rows from 1 and includes both ends, while the drawn rows count
    // from 0: rows 3 to 5 become 2 to 4. Screen outputs and mode 0 ignore the range. It is cut to
    // the rows there are, so 0 to 4 gives 0 to 3, and 8 to 20 gives 7 to 9. A range past the end
    // or turned round leaves nothing.
    const struct {
        int kind, mode, first, last;
        int drawnFirst, drawnLast; // last < first: nothing drawn
    } cases[] = {
        {kOutputScreen, 1, 3, 5, 0, 9},   {kOutputScreenPrintColors, 1, 3, 5, 0, 9},
        {kOutputPicture, 1, 3, 5, 2, 4},  {kOutputPrintPreview, 1, 3, 5, 2, 4},
        {kOutputPrinter, 1, 3, 5, 2, 4},  {kOutputPicture, 0, 3, 5, 0, 9},
        {kOutputPrinter, 1, 0, 4, 0, 3},  {kOutputPrinter, 1, 8, 20, 7, 9},
        {kOutputPicture, 1, 1, 0, 0, -1}, {kOutputPicture, 1, 11, 12, 0, -1},
        {kOutputPicture, 1, 5, 3, 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " mode " + std::to_string(c.mode) + " rows " +
                     std::to_string(c.first) + ".." + std::to_string(c.last));
        // A new plan for each case, since drawing with a print range moves the rows and would
        // spoil the positions for the next case.
        TenRows t;
        Tpertgra& plan = *t.plan;
        Tgantt& g = *plan.GetGantt();
        g.SetPrintRange(c.mode, c.first, c.last);
        int first = 0, last = 0;
        g.GetDrawnRowRange(c.kind, g.ganttSet, first, last);
        EXPECT_EQ(first, c.drawnFirst);
        EXPECT_EQ(last, c.drawnLast);
        const double rowHeight = g.rowHeight;
        // Taken before drawing, while the rows still stand as on the screen. Afterwards the first
        // printed row must be found at this height.
        const double topOnScreen = g.rows.GetItem(0)->GetPosition().y;

        TRecordingCanvas canvas;
        TPertDrawMode m = Mode(canvas, c.kind, {1, 1});
        g.Draw(m, plan);
        const auto bars = canvas.Find("RoundRect");
        // The plain difference can be negative for an empty range: from 4 to 2 it is -1, which
        // counts as no bars.
        const int drawn = std::max(0, c.drawnLast - c.drawnFirst + 1);
        EXPECT_EQ(static_cast<int>(bars.size()), drawn);
        if (drawn == 0) {
            EXPECT_TRUE(canvas.Calls.empty()) << "nothing at all, not even the frame";
            continue;
        }
        // The first drawn row stands at the chart top, the others below it.
        const TGanttEdgeRow& firstRow = *g.rows.GetItem(c.drawnFirst);
        EXPECT_DOUBLE_EQ(firstRow.GetPosition().y, topOnScreen);
        const Tedge* w = firstRow.GetWork();
        // Row 2 starts on day 4, for instance. The time axis does not move with the print range,
        // so the bar keeps its days while its row moves up.
        const int t1 = 2 * c.drawnFirst;
        const Bar bar = ExpectedBar(plan, firstRow, *w, t1, t1 + 2, 0, m);
        EXPECT_EQ(bars[0]->Args[1], Dy(bar.top, m));

        // The annotation moves up by the rows left out above the printed ones.
        const TBiaoZhu& note = *g.annotations.front();
        const double screenY = note.GetTopLeft(plan).y;
        // With rows 3 to 5 printed, two rows are left out above and the note rises by two row
        // heights. The comparison relies on the picture, preview and printer kinds having values
        // from kOutputPicture upwards.
        const double expected = screenY - (c.kind >= kOutputPicture ? c.drawnFirst * rowHeight : 0.0);
        TRecordingCanvas notes;
        TPertDrawMode nm = Mode(notes, c.kind, {1, 1});
        g.DrawAnnotations(plan, nm);
        const auto frame = notes.Find("Polygon");
        ASSERT_EQ(frame.size(), 1u);
        // The second argument is the y of the frame's first corner, compared here at scale 1, so
        // it is the chart position cut to a whole pixel.
        EXPECT_EQ(frame[0]->Args[1], static_cast<int>(std::trunc(expected)));
    }
}

TEST_F(GanttPaint, TableFrameHeightsTakeTheVerticalScale)
{
    Tgantt& gantt = g.Gantt();
    gantt.chartFrame.FrameLineWidth = 4;
    gantt.lineWidthFactor = 1;
    for (Scales s : kScales) {
        TRecordingCanvas canvas;
        const TPertDrawMode m = Mode(canvas, kOutputScreen, s);
        const TPosition2D p(gantt.originX, gantt.originY);
        const double content = g.plan->GetContentHeight(kOutputScreen);
        // Asked for with a default mode, and so in chart units. The expected line end below
        // applies the horizontal scale to it.
        const double endX = gantt.GetProjectEndX(*g.plan, TPertDrawMode());
        gantt.DrawTableFrame(p, content, endX, *g.plan, m);
        const auto lines = canvas.Find("LineTo");
        ASSERT_EQ(lines.size(), 5u);
        // The frame's thickness follows the horizontal scale on all sides, whereas heights follow
        // the vertical one. At 1.5/2.5 it is 6 pixels, so the top edge lies 3 pixels above the
        // scaled origin.
        const double w = 4 * s.sx;
        const int left = static_cast<int>(p.x * s.sx - w / 2 + s.sx);
        const int top = static_cast<int>(p.y * s.sy - w / 2);
        // The right edge is not moved by half the line width, while top and bottom move outwards
        // by it. The left edge moves out by half the width and back in by one scaled unit.
        const int right = static_cast<int>((g.plan->GetDrawingWidth() + p.x) * s.sx);
        const int bottom = static_cast<int>((g.plan->GetTotalHeight(content) + p.y) * s.sy + w / 2);
        const int underRows = static_cast<int>((g.plan->GetRulerHeight() + p.y + content) * s.sy);
        // The calls come in a fixed order: the thin line under the last row first, then the
        // frame's top, right, left and bottom. The thin line ends with the project, not at the
        // frame's right edge.
        EXPECT_EQ(lines[0]->Args, (std::vector<int>{left, underRows, static_cast<int>(endX * s.sx), underRows}));
        EXPECT_EQ(lines[0]->Pen.Width, static_cast<int>(s.sx));
        EXPECT_EQ(lines[1]->Args, (std::vector<int>{left, top, right, top}));
        EXPECT_EQ(lines[2]->Args, (std::vector<int>{right, top, right, bottom}));
        EXPECT_EQ(lines[3]->Args, (std::vector<int>{left, top, left, bottom}));
        EXPECT_EQ(lines[4]->Args, (std::vector<int>{right, bottom, left, bottom}));
        EXPECT_EQ(lines[4]->Pen.Width, static_cast<int>(w));
        EXPECT_EQ(lines[4]->Pen.Color, gantt.chartFrame.GetBorderColor(m));
        EXPECT_DOUBLE_EQ(gantt.GetFrameWidth(m), w);
    }
}

TEST_F(GanttPaint, SelectionFeedbackAndTheCurrentWorksFrame)
{
    Tgantt& gantt = g.Gantt();
    const double xe = gantt.TimeToX(left, g.plan->GetCalendarLength());
    auto draw = [&](TRecordingCanvas& canvas) {
        TPertDrawMode m = Mode(canvas, kOutputScreen, {1, 1});
        gantt.DrawSelection(*g.plan, m);
    };
    // Two rows: two yellow XOR rectangles, no focus frame.
    gantt.SelectRows({0, 3}, g.c1);
    TRecordingCanvas two;
    draw(two);
    const auto rects = two.Find("Rectangle");
    ASSERT_EQ(rects.size(), 2u);
    for (int i : {0, 1}) {
        const TGanttEdgeRow& row = *g.Rows().GetItem(i == 0 ? 0 : 3);
        const TPosition2D p = row.GetPosition();
        // The rectangle is one unit inside the row at the left, top and right, and reaches the
        // row's lower edge at the bottom. With an XOR pen, drawing the same rectangle a second
        // time takes it away again.
        EXPECT_EQ(rects[static_cast<std::size_t>(i)]->Args,
                  (std::vector<int>{static_cast<int>(p.x + 1), static_cast<int>(p.y + 1), static_cast<int>(xe - 1),
                                    static_cast<int>(p.y + row.GetHeight())}));
        EXPECT_EQ(rects[static_cast<std::size_t>(i)]->Pen.Mode, pmXor);
        EXPECT_EQ(rects[static_cast<std::size_t>(i)]->Pen.Color, clYellow);
        EXPECT_EQ(rects[static_cast<std::size_t>(i)]->Brush.Style, bsClear);
    }
    EXPECT_TRUE(two.Find("DrawFocusRect").empty());

    // One row of the split work with its second segment current: the frame
    // spans that segment's bar and the row's height.
    gantt.SelectRows({5}, g.d2);
    TRecordingCanvas one;
    draw(one);
    EXPECT_EQ(one.Find("Rectangle").size(), 1u);
    const auto focus = one.Find("DrawFocusRect");
    ASSERT_EQ(focus.size(), 1u);
    const TGanttEdgeRow& row = RowOf(g.d);
    double x1 = 0, x2 = 0;
    g.d2->GetBarXRange(*g.plan, row, left, x1, x2);
    EXPECT_EQ(focus[0]->Args,
              (std::vector<int>{static_cast<int>(x1), static_cast<int>(row.GetPosition().y), static_cast<int>(x2),
                                static_cast<int>(row.GetPosition().y + row.GetHeight())}));

    // Nothing selected: nothing drawn.
    gantt.ClearSelection();
    TRecordingCanvas none;
    draw(none);
    EXPECT_TRUE(none.Calls.empty());
}

TEST_F(GanttPaint, ColumnsAlignmentShownKindsAndDropTargets)
{
    Tgantt& gantt = g.Gantt();
    gantt.SetColumnsAlignment(2);
    for (const TGanttShowData& c : gantt.columns.Get()) EXPECT_EQ(c.Alignment, 2) << "hidden columns too";
    EXPECT_FALSE(gantt.IsShowDataKindShown(1)) << "the group-name column is hidden by default";
    EXPECT_TRUE(gantt.IsShowDataKindShown(3));
    EXPECT_FALSE(gantt.IsShowDataKindShown(99));

    // Rows: A, B, C (expanded: C1, C2), D.
    const struct {
        int target;
        int row; // -1: none
        bool before;
    } cases[] = {{-1, 0, true}, {0, 0, false}, {2, 3, true}, {3, 3, false}, {5, 5, false}, {6, -1, false}};
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so a call that never sets the flag fails,
        // the one with no target row included. A drop on the expanded parent in row 2 goes before
        // its first child in row 3; a drop on a plain row goes after it; -1 means before the first
        // row.
        bool before = !c.before;
        const TGanttEdgeRow* row = gantt.GetDropTargetRow(c.target, before);
        EXPECT_EQ(row, c.row < 0 ? nullptr : g.Rows().GetItem(c.row)) << c.target;
        EXPECT_EQ(before, c.before) << c.target;
    }
    EXPECT_EQ(gantt.GetGridLineColor(TPertDrawMode()), gantt.chartFrame.GetLineColor(TPertDrawMode()));
}

TEST_F(GanttPaint, AnnotationsFoundAndDeleted)
{
    Tgantt& gantt = g.Gantt();
    for (double t : {1.0, 8.0}) {
        auto note = std::make_unique<TBiaoZhu>();
        note->anchorTime = t;
        note->width = 40;
        note->height = 20;
        gantt.annotations.push_back(std::move(note));
    }
    // The chart's list owns the notes and these are plain pointers into it. Once the first note is
    // deleted its pointer must not be followed any more, so the last check compares the second.
    TBiaoZhu* first = gantt.annotations[0].get();
    TBiaoZhu* second = gantt.annotations[1].get();
    const TPosition2D inSecond = second->GetTopLeft(*g.plan) + TPosition2D(5, 5);
    EXPECT_EQ(gantt.FindAnnotationAt(inSecond, *g.plan), second);
    // The note is 40 units wide, so a point 200 units further right lies outside both notes, the
    // first being further left.
    EXPECT_EQ(gantt.FindAnnotationAt(inSecond + TPosition2D(200, 0), *g.plan), nullptr);
    // This note belongs to the stack, not to the chart. It must be refused because it is not in
    // the list; destroying it through the list would free memory the chart does not own.
    TBiaoZhu stranger;
    EXPECT_FALSE(gantt.DeleteAnnotation(&stranger));
    EXPECT_TRUE(gantt.DeleteAnnotation(first));
    ASSERT_EQ(gantt.annotations.size(), 1u);
    EXPECT_EQ(gantt.annotations[0].get(), second);
}

TEST(GanttPaintEmpty, APlanWithoutRowsDrawsNothing)
{
    testsupport::EnsureQtApp();
    Tpertgra plan;
    plan.SetViewKind(0);
    plan.RebuildGanttRowsAndHeader(0);
    TRecordingCanvas canvas;
    TPertDrawMode m = Mode(canvas, kOutputScreen, {1, 1});
    plan.GetGantt()->Draw(m, plan);
    EXPECT_TRUE(canvas.Calls.empty());
}

// ---- painting only what the canvas shows ----

namespace {

// A recording canvas that shows only a band of its surface.
class TBandCanvas : public TRecordingCanvas {
public:
    TRect band;
    // Reports the band but does not clip: calls outside it are still recorded. The tests can thus
    // see what the painting left out by itself and count the calls it saved.
    bool GetVisibleBounds(TRect& bounds) const override
    {
        bounds = band;
        return true;
    }
};

// Turns a call into a text by which two paintings can be matched. Pen, brush or font settings that
// a call does not use are left out, because a painting that skips rows may carry other leftovers
// from the calls before.
std::string Key(const TCanvasCall& c)
{
    std::ostringstream s;
    s << c.Op;
    for (int a : c.Args) s << ' ' << a;
    // What the call uses: text its font and background, a line its pen, a shape both pen and brush.
    const bool text = c.Op == "DrawText" || c.Op == "TextOut" || c.Op == "TextRect";
    const bool line = c.Op == "LineTo" || c.Op == "Polyline";
    if (text) s << " font " << c.Font.Color << '/' << c.Font.Height() << '/' << c.Flags;
    else s << " pen " << c.Pen.Color << '/' << c.Pen.Width << '/' << c.Pen.Style << '/' << c.Pen.Mode;
    if (!line) s << " brush " << c.Brush.Color << '/' << c.Brush.Style;
    // Texts go in by length alone, so two texts of equal length at the same place with the same
    // font count as the same call.
    if (!c.Text.empty()) s << " text " << c.Text.size();
    return s.str();
}

// The vertical extent of a call's coordinates; false for calls without any.
bool Extent(const TCanvasCall& c, int& lo, int& hi)
{
    std::vector<int> ys;
    if (c.Op == "LineTo" || c.Op == "Rectangle" || c.Op == "RoundRect" || c.Op == "DrawText" || c.Op == "SetClipRect")
        ys = {c.Args[1], c.Args[3]};
    else if (c.Op == "Polygon" || c.Op == "Polyline")
        for (std::size_t i = 1; i < c.Args.size(); i += 2) ys.push_back(c.Args[i]);
    else if (c.Op == "TextOut") ys = {c.Args[1], c.Args[1] + std::abs(c.Font.Height())};
    if (ys.empty()) return false;
    lo = *std::min_element(ys.begin(), ys.end());
    hi = *std::max_element(ys.begin(), ys.end());
    return true;
}

} // namespace

// Paints all rows twice, once on a plain canvas and once on one that shows a band, and demands
// that each call of the first that touches the band turns up in the second. Extra calls in the
// band are allowed, but their total is limited at the end.
TEST(GanttPaintVisible, ABandOfALargeChartDrawsWhatTheWholeChartDrawsThere)
{
    testsupport::EnsureQtApp();
    std::unique_ptr<Tpertgra> plan = GenerateGanttPlan(600);
    Tgantt& g = *plan->GetGantt();
    g.ganttSet.ShowLinkLines = 1;
    // Group columns shown and merged, so that body cells span several rows.
    TShowDataList columns = g.columns.Get();
    for (TGanttShowData& c : columns)
        if (c.GetKind() == 0 || c.GetKind() == 1) c.Shown = true;
    g.SetColumnList(columns);
    plan->RebuildGanttRowsAndHeader(0);
    plan->UpdateTimeAxis();
    const int n = g.rows.GetCount();
    ASSERT_GT(n, 500);
    const double content = plan->GetContentHeight(kOutputScreen);
    const double endX = g.GetProjectEndX(*plan, TPertDrawMode());

    for (Scales s : kScales) {
        TRecordingCanvas whole;
        TPertDrawMode wm = Mode(whole, kOutputScreen, s);
        g.DrawRows(0, n - 1, content, endX, *plan, wm);
        const double top = g.GetChartTop();
        for (double from : {0.1, 0.45, 0.93}) {
            SCOPED_TRACE("band from " + std::to_string(from) + " scales " + std::to_string(s.sx) + "/" +
                         std::to_string(s.sy));
            TBandCanvas band;
            // The band is in device pixels, so its start is scaled first, and it is 1080 pixels
            // high at each scale. At a larger scale it therefore covers fewer rows.
            band.band = TRect(0, Dy(top + from * content, wm), 4000, Dy(top + from * content, wm) + 1080);
            TPertDrawMode bm = Mode(band, kOutputScreen, s);
            g.DrawRows(0, n - 1, content, endX, *plan, bm);
            // Holds several entries for equal keys, and each match is taken out below. If the
            // whole chart makes two identical calls in the band, the band's painting has to make
            // two as well.
            std::multimap<std::string, int> drawn;
            for (const TCanvasCall& c : band.Calls) drawn.emplace(Key(c), 0);
            int inBand = 0, missing = 0;
            for (const TCanvasCall& c : whole.Calls) {
                int lo = 0, hi = 0;
                // A call that just touches the band's edge counts as being in it, so a painting
                // that leaves out such border calls fails.
                if (!Extent(c, lo, hi) || hi < band.band.Top || lo > band.band.Bottom) continue;
                ++inBand;
                const auto it = drawn.find(Key(c));
                if (it == drawn.end()) {
                    // Just the first four missing calls are printed, to keep the output readable;
                    // the full number is checked after the loop.
                    if (++missing < 5) ADD_FAILURE() << "not drawn: " << Key(c);
                    continue;
                }
                drawn.erase(it);
            }
            EXPECT_EQ(missing, 0);
            // Guards against a band that lies beside the content: with hardly any calls to
            // compare, the check for missing ones would pass without proving anything.
            EXPECT_GT(inBand, 100);
            EXPECT_LT(band.Calls.size() * 5, whole.Calls.size()) << "the band costs a fraction of the whole";
        }
    }
}

// A rebuild leaves the cells' texts unwrapped; painting a band wraps those it
// draws. The band must draw the very calls it draws once every cell has been
// read (and so wrapped), after each kind of rebuild, and the rows far from the
// band must not have been wrapped.
TEST(GanttPaintVisible, CellsWrapWhenFirstPaintedAsWhenReadBeforehand)
{
    testsupport::EnsureQtApp();
    const struct {
        const char* rebuild;
        // A plain function without captures, or null for the case that paints straight after the
        // first build. It changes the plan and leaves the rebuild to the test.
        void (*change)(Tpertgra&);
    } cases[] = {
        {"the first rebuild", nullptr},
        {"names changed after a painting",
         [](Tpertgra& plan) {
             int k = 0;
             // Picks the second work and then every fourth one, so long names that wrap stand
             // between names left as they were.
             for (Tedge* w : plan.GetWorksInOrder())
                 if (k++ % 4 == 1) w->SetName("Renamed " + std::to_string(k) + " with a name long enough to wrap");
         }},
        {"works renumbered after a painting",
         [](Tpertgra& plan) {
             const std::vector<Tedge*> works = plan.GetWorksInOrder();
             // Numbers the works backwards, the first getting the highest number and the last
             // getting 1, so that rows change places while their texts stay the same.
             for (std::size_t k = 0; k < works.size(); ++k)
                 works[k]->SetWorkNumber(static_cast<std::int32_t>(works.size() - k));
         }},
        {"child plans collapsed after a painting",
         [](Tpertgra& plan) {
             for (Tedge* w : plan.GetWorksInOrder())
                 if (w->GetSubNetwork()) w->SetExpanded(0);
         }},
        {"a narrower name column after a painting",
         [](Tpertgra& plan) {
             TShowDataList columns = plan.GetGantt()->columns.Get();
             // Narrower than the 70 units set at the start, so names must break at other places
             // and wrapping kept from before would be wrong.
             columns[3].Width = 48;
             plan.GetGantt()->SetColumnList(columns);
         }},
    };
    constexpr int kNameColumn = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rebuild);
        std::unique_ptr<Tpertgra> plan = GenerateGanttPlan(600);
        Tgantt& g = *plan->GetGantt();
        TShowDataList columns = g.columns.Get();
        columns[kNameColumn].Width = 70; // long names wrap
        for (TGanttShowData& column : columns)
            if (column.GetKind() == 0 || column.GetKind() == 1) column.Shown = column.Merge = true;
        g.SetColumnList(columns);
        plan->RebuildGanttRowsAndHeader(0);
        plan->UpdateTimeAxis();
        const double content = plan->GetContentHeight(kOutputScreen);
        const double endX = g.GetProjectEndX(*plan, TPertDrawMode());
        auto paintBand = [&](double from) {
            TBandCanvas band;
            const double top = g.GetChartTop() + from * content;
            band.band = TRect(0, static_cast<int>(top), 4000, static_cast<int>(top) + 600);
            TPertDrawMode m = Mode(band, kOutputScreen, {1.0, 1.0});
            g.DrawRows(0, g.rows.GetCount() - 1, content, endX, *plan, m);
            return band.Calls;
        };
        if (c.change) {
            // Leaves some cells wrapped before the change. The rebuild must put all of them back
            // to waiting, or the later painting would show old line breaks.
            paintBand(0.3);
            c.change(*plan);
            plan->RebuildGanttRowsAndHeader(0);
        }
        const std::vector<TCanvasCall> lazily = paintBand(0.5);
        const int n = g.rows.GetCount();
        // The two rows at each end lie far from a band in the middle. They are looked at through
        // GetFilledCell, and before the loop below, since reading cells with GetCell does the
        // wrapping this check wants to find undone.
        for (int i : {0, 1, n - 2, n - 1})
            EXPECT_TRUE(g.rows.GetItem(i)->GetFilledCell(kNameColumn)->IsWrapPending()) << "row " << i;
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < g.rows.GetItem(i)->GetCellCount(); ++k) g.rows.GetItem(i)->GetCell(k);
        const std::vector<TCanvasCall> readFirst = paintBand(0.5);
        // Here the calls must agree one by one and in the same order, unlike the comparison of a
        // band with the whole chart. The sizes are asserted first, as the loop uses one index for
        // both lists.
        ASSERT_EQ(lazily.size(), readFirst.size());
        int texts = 0;
        for (std::size_t k = 0; k < lazily.size(); ++k) {
            EXPECT_EQ(lazily[k].Op, readFirst[k].Op) << k;
            EXPECT_EQ(lazily[k].Args, readFirst[k].Args) << k;
            EXPECT_EQ(lazily[k].Text, readFirst[k].Text) << k;
            texts += !lazily[k].Text.empty();
        }
        EXPECT_GT(texts, 50);
    }
}

TEST(GanttPaintVisible, BodyCellsInABandAreThoseAPlainWalkFinds)
{
    testsupport::EnsureQtApp();
    std::unique_ptr<Tpertgra> plan = GenerateGanttPlan(400);
    Tgantt& g = *plan->GetGantt();
    TShowDataList columns = g.columns.Get();
    for (TGanttShowData& c : columns)
        if (c.GetKind() == 0 || c.GetKind() == 1 || c.GetKind() == 5) c.Shown = c.Merge = true;
    g.SetColumnList(columns);
    plan->RebuildGanttRowsAndHeader(0);
    const double top = g.GetChartTop();
    const double height = g.GetRowsHeight(0, g.rows.GetCount() - 1);
    // Shares of the table's height, with bands far above it, at its top, inside, at its last rows
    // and below its end. The ones outside must give an empty list, just as the walk does.
    for (double a : {-50.0, 0.0, 0.2, 0.5, 0.999, 1.5})
        for (double span : {1.0, 30.0, 700.0}) {
            const double bandTop = top + a * height, bandBottom = bandTop + span;
            std::vector<std::size_t> plain;
            for (std::size_t k = 0; k < g.mergedCells.size(); ++k) {
                const TGanttCell c = g.mergedCells[k];
                // Both comparisons are strict, so a cell that merely touches the band is left out:
                // one from y 100 to 120 is not in a band that starts at 120. The indices come in
                // rising order, and the answer has to keep that order.
                if (c.Position.y + c.Height > bandTop && c.Position.y < bandBottom) plain.push_back(k);
            }
            EXPECT_EQ(g.GetBodyCellsInBand(bandTop, bandBottom), plain) << a << " " << span;
        }
    // One group over every row: the group cells span the whole table.
    std::vector<Tedge*> works = plan->GetWorksInOrder();
    // With one group number for all works, the merged cell begins at the first row and reaches the
    // last. A band in the middle must still find it, so a search that looks just at cells starting
    // near the band would fail.
    for (Tedge* w : works) w->GetWorkdata()->groupNumber = 3;
    plan->RebuildGanttRowsAndHeader(0);
    const double mid = top + height / 2;
    auto plainWalk = [&](double bandTop, double bandBottom) {
        std::vector<std::size_t> found;
        for (std::size_t k = 0; k < g.mergedCells.size(); ++k) {
            const TGanttCell c = g.mergedCells[k];
            if (c.Position.y + c.Height > bandTop && c.Position.y < bandBottom) found.push_back(k);
        }
        return found;
    };
    EXPECT_EQ(g.GetBodyCellsInBand(mid, mid + 40), plainWalk(mid, mid + 40));
    // Cells placed out of order (a print range restacks rows): the walk still
    // decides, without being asked for a new index (the body's cells are the
    // rows' own, so they move with them).
    TGanttEdgeRow& firstRow = *g.rows.GetItem(0);
    TGanttEdgeRow& lastRow = *g.rows.GetItem(g.rows.GetCount() - 1);
    const double firstY = firstRow.GetPosition().y, lastY = lastRow.GetPosition().y;
    firstRow.SetY(lastY);
    lastRow.SetY(firstY);
    EXPECT_EQ(g.GetBodyCellsInBand(mid, mid + 40), plainWalk(mid, mid + 40));
    // The first row now stands at the bottom, so this thin band must return cells whose indices
    // come from the start of the list.
    EXPECT_EQ(g.GetBodyCellsInBand(lastY, lastY + 1), plainWalk(lastY, lastY + 1));
    // Rows moved back: the index is ordered again.
    firstRow.SetY(firstY);
    lastRow.SetY(lastY);
    for (double a : {0.0, 0.5, 0.999})
        EXPECT_EQ(g.GetBodyCellsInBand(top + a * height, top + a * height + 40),
                  plainWalk(top + a * height, top + a * height + 40))
            << a;
}

TEST(GanttPaintCells, TableTextTakesTheVerticalScale)
{
    testsupport::EnsureQtApp();
    TGanttCell cell;
    TGanttTextLayout layout;
    cell.SetBorder(0, 1.0, psSolid);
    cell.Set(TCellPrefix(), "ab", TPosition2D(10, 20), 100, 30, 0, &layout);
    for (Scales s : kScales) {
        TRecordingCanvas canvas;
        cell.DrawText(Mode(canvas, kOutputScreen, s));
        const auto texts = canvas.Find("DrawText");
        ASSERT_EQ(texts.size(), 1u);
        // Inside the cell's band on the device, whatever the horizontal scale.
        EXPECT_GE(texts[0]->Args[1], static_cast<int>((20 + 1) * s.sy)) << s.sx << "/" << s.sy;
        EXPECT_LE(texts[0]->Args[3], static_cast<int>((20 + 30 - 1) * s.sy)) << s.sx << "/" << s.sy;
        // The text starts one scaled unit right of the prefix's end, even when the prefix is
        // empty. This side takes the horizontal scale.
        EXPECT_EQ(texts[0]->Args[0], static_cast<int>(cell.Prefix.GetRightX(Mode(canvas, kOutputScreen, s)) + s.sx));
    }
}
