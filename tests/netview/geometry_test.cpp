// Geometry of the views: time to x and back with displacement records and
// scale ranges, rows to y, the free-row searches, the node and date under a
// point, origins, chart edges and drawing sizes, the Gantt chart's axis.
#include "calendar/chart_frame.h"
#include "calendar/project_calendar.h"
#include "core/draw_mode.h"
#include "core/zktime.h"
#include "gantt/gantt.h"
#include "model/work_kinds.h"
#include "plan/time_axis.h"
#include "tests/plan/plan_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// The time-scaled view without chart frame: the chart's left edge is the
// origin's x and row 0 lies at the origin's y.
void PlainNetworkView(Tpertgra& plan, double originX = 0.0, double originY = 0.0)
{
    plan.SetViewKind(1);
    plan.showGrid = false;
    plan.SetOrigin(originX, originY);
}

// The definitions walked as written: every record in list order, its time
// shifted into calendar days on the plan's calendar.
struct PlainAxis {
    const Tpertgra& plan;
    std::vector<Tdisplace> Records() const
    {
        std::vector<Tdisplace> list;
        const TPrjCalendar c = plan.GetCalendar();
        for (const auto& d : plan.displacements)
            list.push_back({c.ShiftOverRestDays(d->time), d->width, d->smallestOffset});
        return list;
    }
    double S(double t) const { return plan.scaleIntervals.TimeToX(t); }
    double ToX(double o, double t) const
    {
        double x = o + S(t);
        for (const Tdisplace& d : Records())
            if (d.time < t) x += d.width;
        return x;
    }
    double InDisplace(double o, double t) const
    {
        double x = o + S(t);
        for (const Tdisplace& d : Records()) {
            if (t > d.time) x += d.width;
            else if (std::fabs(t - d.time) < 1e-8) x += d.smallestOffset;
        }
        return x;
    }
    double After(double o, double t) const
    {
        double x = o + S(t);
        for (const Tdisplace& d : Records())
            if (d.time < t || std::fabs(d.time - t) < 1e-8) x += d.width;
        return x;
    }
};

TEST(TimeAxis, OneRecordOnAUniformScale)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar();
    PlainNetworkView(plan);
    const double k = 14.5;
    const double T = 6.0;
    plan.AddDisplacement(T, 10.0, 28.0);
    EXPECT_DOUBLE_EQ(plan.TimeToX(0.0, T), k * T);
    EXPECT_DOUBLE_EQ(plan.TimeToXInDisplace(0.0, T), k * T + 10.0);
    EXPECT_DOUBLE_EQ(plan.TimeToXAfter(0.0, T), k * T + 28.0);
    for (double t : {T + 1e-6, T + 1.0, 40.0}) {
        EXPECT_DOUBLE_EQ(plan.TimeToX(0.0, t), k * t + 28.0) << t;
        EXPECT_DOUBLE_EQ(plan.TimeToXInDisplace(0.0, t), k * t + 28.0) << t;
        EXPECT_DOUBLE_EQ(plan.TimeToXAfter(0.0, t), k * t + 28.0) << t;
    }
    EXPECT_DOUBLE_EQ(plan.TimeToXWithOffset(3.0, 5.0, 40.0), 3.0 + k * 40.0 + 5.0);
}

TEST(TimeAxis, XToTimeAroundARecord)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar();
    PlainNetworkView(plan, 50.0, 100.0);
    const double k = 14.5;
    const double T = 6.0;
    plan.AddDisplacement(T, 10.0, 28.0);
    const double xd = 50.0 + k * T;
    struct Case {
        double dx;
        double time;
        double offset;
    };
    const Case cases[] = {
        {5.0, T - 1.1574074074074074e-6, 0.0}, {10.0, T, 10.0},       {20.0, T, 20.0}, {28.0 + 1e-10, T, 28.0 + 1e-10},
        {28.0 + 14.5, T + 1.0, 0.0},           {-14.5, T - 1.0, 0.0},
    };
    for (const Case& c : cases) {
        double offset = -1.0;
        EXPECT_NEAR(plan.XToTime(TPosition2D(xd + c.dx, 0.0), offset), c.time, 1e-9) << c.dx;
        EXPECT_NEAR(offset, c.offset, 1e-9) << c.dx;
    }
}

TEST(TimeAxis, RecordsActInCalendarDays)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar({{2, 3}}); // days 2 and 3 rest
    PlainNetworkView(plan);
    plan.AddDisplacement(5.0, 28.0, 28.0); // working day 5 is calendar day 7
    EXPECT_EQ(plan.GetCalendarDisplacements().at(0).time, 7.0);
    EXPECT_DOUBLE_EQ(plan.TimeToX(0.0, 6.5), 14.5 * 6.5);
    EXPECT_DOUBLE_EQ(plan.TimeToX(0.0, 7.5), 14.5 * 7.5 + 28.0);
    EXPECT_DOUBLE_EQ(plan.WorkdayToViewX(5.0), 14.5 * 7.0);
}

// Generated records, rest days and scale ranges at several zooms, against the
// definitions walked as written; the plan's cached axis must follow every change.
TEST(TimeAxis, MatchesThePlainWalkAtEveryZoom)
{
    std::mt19937 rng(7);
    for (double zoom : {0.4, 1.4, 14.5, 30.0}) {
        Tpertgra plan;
        PlanBuilder b(plan);
        b.Calendar({{3, 4}, {10, 11}, {17, 18}, {40, 40}});
        PlainNetworkView(plan, 20.0, 0.0);
        plan.SetRangeScale(-1.0, -1.0, zoom);
        plan.SetRangeScale(12.0, 20.0, zoom * 2.0);
        plan.SetRangeScale(30.0, 31.0, 0.0);
        PlainAxis plain{plan};
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 8; ++i)
                plan.AddDisplacement(static_cast<double>(rng() % 50), 3.0 * (rng() % 4), 28.0 + 2.0 * (rng() % 5));
            for (int i = 0; i < 200; ++i) {
                const double t = (rng() % 6000) / 100.0;
                EXPECT_NEAR(plan.TimeToX(20.0, t), plain.ToX(20.0, t), 1e-9) << zoom << " " << t;
                EXPECT_NEAR(plan.TimeToXInDisplace(20.0, t), plain.InDisplace(20.0, t), 1e-9);
                EXPECT_NEAR(plan.TimeToXAfter(20.0, t), plain.After(20.0, t), 1e-9);
            }
            for (const Tdisplace& d : plain.Records()) {
                EXPECT_NEAR(plan.TimeToXInDisplace(20.0, d.time), plain.InDisplace(20.0, d.time), 1e-9);
                EXPECT_NEAR(plan.TimeToXAfter(20.0, d.time), plain.After(20.0, d.time), 1e-9);
            }
            // Changing a record in place is seen too.
            plan.displacements.front()->width += 5.0;
            EXPECT_NEAR(plan.TimeToX(20.0, 59.0), plain.ToX(20.0, 59.0), 1e-9);
        }
    }
}

TEST(TimeAxis, RowsAndRowLines)
{
    Tpertgra plan;
    PlainNetworkView(plan, 50.0, 100.0);
    EXPECT_DOUBLE_EQ(plan.GetChartTop(), 100.0);
    EXPECT_DOUBLE_EQ(plan.RowToY(3), 250.0);
    EXPECT_DOUBLE_EQ(plan.YToRow(275.0), 3.5);
    struct Case {
        double y;
        bool near;
    };
    const Case cases[] = {{150.0 + 7.9, true},  {150.0 + 8.0, false}, {150.0 - 7.9, true}, {100.0 - 7.9, true},
                          {100.0 - 8.1, false}, {5000.0 + 3.0, true}, {125.0, false}};
    for (const Case& c : cases) EXPECT_EQ(plan.IsNearRowLine(c.y, 8.0), c.near) << c.y;
    // A row height of 0 from a file divides as 1.
    plan.metrics.rowHeight = 0;
    EXPECT_DOUBLE_EQ(plan.YToRow(103.0), 3.0);
    EXPECT_TRUE(std::isfinite(plan.YToRow(103.0)));
}

// Works on rows 3 and 4 over x 0..100, one on row 5 elsewhere.
struct RowFixture {
    Tpertgra plan;
    PlanBuilder b{plan};
    RowFixture()
    {
        b.Calendar();
        PlainNetworkView(plan, 0.0, 100.0);
        b.Nodes(6);
        for (int i = 0; i < 6; ++i) b.n[i]->SetTimeValue(i % 2 == 0 ? 0.0 : 5.0);
        b.Work(0, 1, 5.0)->SetRow(3);
        b.Work(2, 3, 5.0)->SetRow(4);
        Tedge* far = b.Work(4, 5, 5.0);
        far->SetRow(5);
        b.n[4]->SetTimeValue(20.0);
        b.n[5]->SetTimeValue(25.0);
    }
};

TEST(FreeRows, AtY)
{
    struct Case {
        double fraction; // of a row below row 3
        int row;
        bool shifted;
    };
    // Row 3 and 4 are taken over the span: y at .4 tries 3, then 4, then makes
    // room at 4; at .5 tries 4, then 3, then makes room at 4.
    const Case cases[] = {{0.4, 4, true}, {0.5, 4, true}};
    for (const Case& c : cases) {
        RowFixture f;
        const double y = f.plan.RowToY(3 + c.fraction);
        EXPECT_EQ(f.plan.FindFreeRowAtY(10.0, 20.0, y, 0, nullptr), c.row);
        EXPECT_EQ(f.b.n[2]->GetFirstWork()->GetRow() == 5, c.shifted);
    }
    {
        RowFixture f; // row 3 free when its work is ignored
        const Tedge* row3 = f.b.n[0]->GetFirstWork();
        EXPECT_EQ(f.plan.FindFreeRowAtY(10.0, 20.0, f.plan.RowToY(3.4), 0, row3), 3);
        EXPECT_EQ(f.plan.FindFreeRowAtY(10.0, 20.0, f.plan.RowToY(3.6), 0, row3), 3);
    }
    {
        RowFixture f; // y exactly on the chart top takes row 0; above it the first-row setting
        f.plan.metrics.firstRow = 4;
        EXPECT_EQ(f.plan.FindFreeRowAtY(10.0, 20.0, 100.0, 0, nullptr), 0);
        EXPECT_EQ(f.plan.FindFreeRowAtY(10.0, 20.0, 99.0, 0, nullptr), 4);
        EXPECT_EQ(f.b.n[2]->GetFirstWork()->GetRow(), 5); // row 4 was taken: rows from 4 moved down
    }
    {
        RowFixture f;
        EXPECT_EQ(f.plan.FindFreeRow(10.0, 20.0, 0, nullptr), 0);
        f.plan.metrics.firstRow = 3;
        EXPECT_EQ(f.plan.FindFreeRow(10.0, 20.0, 0, nullptr), 5);
        EXPECT_EQ(f.plan.FindFreeRow(400.0, 500.0, 0, nullptr), 3);
        // Touching spans meet in mode 0 and pass in mode 1 (x 72.5 is time 5).
        EXPECT_EQ(f.plan.FindFreeRow(72.5, 80.0, 0, nullptr), 5);
        EXPECT_EQ(f.plan.FindFreeRow(72.5, 80.0, 1, nullptr), 3);
    }
}

TEST(PointQueries, NodeAtPointAndTimeAtPoint)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar({{2, 3}});
    PlainNetworkView(plan, 0.0, 100.0);
    b.Nodes(4);
    b.Work(0, 1, 1.0);
    b.Work(2, 3, 1.0, workkind::Milestone);
    b.n[1]->SetTimeValue(4.0); // working day 4: calendar day 6
    for (Tvertex* v : b.n) v->UpdatePosition(plan);
    b.n[0]->SetPosition(TPosition2D(100.0, 150.0));
    b.n[1]->SetPosition(TPosition2D(105.0, 150.0));
    b.n[2]->SetPosition(TPosition2D(300.0, 150.0)); // loose milestone start: not drawn
    EXPECT_EQ(plan.NodeAtPoint(TPosition2D(102.0, 152.0)), b.n[1]);
    EXPECT_EQ(plan.NodeAtPoint(TPosition2D(95.0, 152.0)), b.n[0]);
    EXPECT_EQ(plan.NodeAtPoint(TPosition2D(300.0, 150.0)), nullptr);
    EXPECT_EQ(plan.NodeAtPoint(TPosition2D(102.0, 175.0)), nullptr); // between row lines
    EXPECT_TRUE(plan.IsMilestoneOnlyNode(b.n[2]));
    EXPECT_FALSE(plan.IsMilestoneOnlyNode(b.n[0]));
    const double start = SecondsToDateTime(kPlanStart);
    EXPECT_DOUBLE_EQ(plan.TimeAtPoint(TPosition2D(105.0, 150.0)), start + 6.0);
    // Off any node: the calendar-day time at the x.
    EXPECT_NEAR(plan.TimeAtPoint(TPosition2D(14.5 * 10.0, 400.0)), start + 10.0, 1e-9);
    EXPECT_NEAR(plan.DateToDayOffset(start + 0.5), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(plan.SecondsToDayOffset(kPlanStart + 3 * kDay), 3.0);
}

TEST(ViewGeometry, OriginsEdgesAndSizesByKind)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar();
    b.Nodes(2);
    b.Work(0, 1, 10.0)->SetRow(2);
    b.n[1]->SetTimeValue(10.0);
    b.n[1]->SetRow(2);
    Tpertgrid& frame = *plan.GetGrid();
    const double upper = frame.GetUpperRulersHeight();
    plan.SetGroupColumnWidth(80.0);
    plan.GetGantt()->originX = 7;
    plan.GetGantt()->originY = 9;

    // Time-scaled with frame.
    plan.SetViewKind(1);
    plan.showGrid = true;
    EXPECT_EQ(plan.GetOrigin(), TPosition2D(50.0, 100.0));
    EXPECT_DOUBLE_EQ(plan.GetChartLeft(), 50.0 + 80.0 + frame.GetRulerTitleWidth());
    EXPECT_DOUBLE_EQ(plan.GetChartTop(), 100.0 + upper + frame.TopMargin);
    EXPECT_DOUBLE_EQ(plan.GetRowsHeight(), 50.0 * 2 + frame.TopMargin + frame.BottomMargin);
    EXPECT_DOUBLE_EQ(plan.GetDrawingWidth(),
                     80.0 + frame.GetRulerTitleWidth() + 145.0 + frame.RightMargin + frame.GetExplainWidth());
    EXPECT_DOUBLE_EQ(plan.GetWorkLineY(0.0, plan.GetNode(0)->GetFirstWork()), 100.0 + upper + frame.TopMargin);
    // Without frame: the axis plus two side margins, rows without margins.
    plan.showGrid = false;
    EXPECT_DOUBLE_EQ(plan.GetChartLeft(), 50.0);
    EXPECT_DOUBLE_EQ(plan.GetChartTop(), 100.0);
    EXPECT_DOUBLE_EQ(plan.GetDrawingWidth(), 145.0 + 14.0);
    EXPECT_DOUBLE_EQ(plan.GetRowsHeight(), 100.0);
    EXPECT_DOUBLE_EQ(plan.GetRulerHeight(), 0.0);
    const double total = plan.GetTotalHeight(100.0);
    EXPECT_DOUBLE_EQ(total, 100.0 + frame.GetLowerRulersHeight() + frame.GetExplainHeight());
    EXPECT_DOUBLE_EQ(plan.GetBottomY(100.0), 100.0 + total);
    TPertDrawMode mode;
    mode.ScaleX = 2.0;
    mode.ScaleY = 3.0;
    EXPECT_DOUBLE_EQ(plan.GetImageWidth(mode), 2.0 * (50.0 + 159.0));
    EXPECT_DOUBLE_EQ(plan.GetImageHeight(mode), 3.0 * (100.0 + plan.GetTotalHeight(100.0)));
    // Resource bands follow the plan's curve flag in kind 1.
    plan.SetShownResources({"a", "b"});
    EXPECT_DOUBLE_EQ(plan.GetResourceBandsHeight(), 2.0 * plan.metrics.resourceRowHeight);
    plan.showResourceCurves = false;
    EXPECT_DOUBLE_EQ(plan.GetResourceBandsHeight(), 0.0);

    // Logical view: the origin, no rulers, the total height is the content.
    plan.SetViewKind(2);
    EXPECT_DOUBLE_EQ(plan.GetChartLeft(), 50.0);
    EXPECT_DOUBLE_EQ(plan.GetTotalHeight(123.0), 123.0);
    EXPECT_DOUBLE_EQ(plan.GetResourceBandsHeight(), 0.0);

    // Resource view: rulers always, the frame's left part, every band.
    plan.SetViewKind(3);
    EXPECT_DOUBLE_EQ(plan.GetChartTop(), 100.0 + upper + frame.TopMargin);
    EXPECT_DOUBLE_EQ(plan.GetChartLeft(), 50.0 + 80.0 + frame.GetRulerTitleWidth());
    EXPECT_DOUBLE_EQ(plan.GetResourceBandsHeight(), 2.0 * plan.metrics.resourceRowHeight);
    EXPECT_DOUBLE_EQ(plan.GetContentHeight(0), 0.0);

    // Gantt chart: its own origin and table.
    plan.SetViewKind(0);
    EXPECT_EQ(plan.GetOrigin(), TPosition2D(7.0, 9.0));
    EXPECT_DOUBLE_EQ(plan.GetChartLeft(), plan.GetGantt()->GetTableWidth() + 7.0);
    EXPECT_DOUBLE_EQ(plan.GetGroupColumnWidth(), 0.0);
    EXPECT_DOUBLE_EQ(plan.GetChartTop(), 9.0);
}

TEST(GanttAxis, TableWidthAndTimeRoundTrip)
{
    Tgantt gantt;
    double shown = 0.0;
    for (const TGanttShowData& c : gantt.columns.Get())
        if (c.Shown) shown += c.Width;
    EXPECT_DOUBLE_EQ(gantt.GetTableWidth(), shown);
    TShowDataList& columns = gantt.columns.Edit();
    ASSERT_FALSE(columns.empty());
    const double hiddenWidth = columns.front().Shown ? columns.front().Width : 0.0;
    columns.front().Shown = false;
    EXPECT_DOUBLE_EQ(gantt.GetTableWidth(), shown - hiddenWidth);
    gantt.originX = 30;
    EXPECT_DOUBLE_EQ(gantt.GetChartLeft(), gantt.GetTableWidth() + 30.0);
    gantt.rulerScale.SetScale(5.0, 10.0, 40.0);
    gantt.rulerScale.SetScale(20.0, 25.0, 0.5);
    for (double t : {0.0, 3.0, 5.0, 7.5, 10.0, 21.0, 60.0})
        EXPECT_NEAR(gantt.XToTime(gantt.TimeToX(gantt.GetChartLeft(), t)), t, 1e-9) << t;
    EXPECT_DOUBLE_EQ(gantt.GetScaleAt(6.0), 40.0);
    EXPECT_DOUBLE_EQ(gantt.GetLengthAt(6.0, 2.0), 80.0);
    EXPECT_DOUBLE_EQ(gantt.GetLengthAt(-1.0, 1.0), 14.5);
    EXPECT_FALSE(gantt.IsSpanVisible(3.0, 0.0));
    EXPECT_TRUE(gantt.IsSpanVisible(3.0, 1.0));
}

TEST(TimeAxisOps, RestDayBoxes)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    PlainNetworkView(plan, 0.0, 0.0);
    b.Nodes(2);
    b.Work(0, 1, 20.0);
    b.n[1]->SetTimeValue(20.0);
    b.Calendar();
    plan.UpdateTimeAxis();
    EXPECT_TRUE(plan.GetRestDayBoxes().empty());

    b.Calendar({{4, 5}, {60, 61}}); // the second lies after the project's finish
    plan.UpdateTimeAxis();
    auto boxes = plan.GetRestDayBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_DOUBLE_EQ(boxes[0].p1.x, 14.5 * 4);
    EXPECT_DOUBLE_EQ(boxes[0].p2.x, 14.5 * 6);
    // Records at the two ends: the start adds its smallest offset, the end its width.
    plan.AddDisplacement(4.0, 10.0, 28.0); // working day 4 is the rest interval's first day
    plan.UpdateTimeAxis();
    boxes = plan.GetRestDayBoxes();
    EXPECT_DOUBLE_EQ(boxes[0].p1.x, 14.5 * 4 + 10.0);
    EXPECT_DOUBLE_EQ(boxes[0].p2.x, 14.5 * 6 + 28.0);
}

TEST(TimeAxisOps, CalendarDaysOfStartsAndFinishes)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar({{3, 4}});
    EXPECT_DOUBLE_EQ(plan.StartToCalendarDays(3.0), 5.0);
    EXPECT_DOUBLE_EQ(plan.EndToCalendarDays(3.0), 3.0);
    EXPECT_DOUBLE_EQ(plan.EndToCalendarDays(3.5), 5.5);
}

TEST(TimeAxisOps, ScaleChoiceByKindAndFlag)
{
    Tpertgra plan;
    plan.SetRangeScale(-1.0, -1.0, 20.0);
    plan.SetGanttRangeScale(-1.0, -1.0, 7.0);
    plan.SetViewKind(1);
    EXPECT_DOUBLE_EQ(plan.GetScaleAt(-1.0), 20.0);
    EXPECT_DOUBLE_EQ(plan.GetSpanWidth(-1.0, 1.0), 20.0);
    plan.SetViewKind(0);
    plan.SetViewKind(3); // entered from the Gantt chart
    EXPECT_DOUBLE_EQ(plan.GetScaleAt(-1.0), 20.0);
    EXPECT_DOUBLE_EQ(plan.GetSpanWidth(-1.0, 1.0), 7.0);
    EXPECT_DOUBLE_EQ(plan.GetScaleIntervals().defaultScale, 7.0);
    EXPECT_TRUE(plan.IsSpanVisible(0.0, 0.0));
    plan.SetViewKind(1);
    EXPECT_FALSE(plan.IsSpanVisible(0.0, 0.0));
    EXPECT_TRUE(plan.IsSpanVisible(0.0, 1.0));
    Tpertgra empty;
    empty.grid.reset();
    EXPECT_EQ(empty.GetFrameLineColor(TPertDrawMode()), 0);
}

} // namespace

namespace {

TEST(TimeAxis, GanttViewAsksTheGanttScale)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar({{1, 1}});
    plan.SetGanttRangeScale(-1.0, -1.0, 10.0);
    plan.AddDisplacement(0.5, 28.0, 28.0);
    plan.SetViewKind(0);
    // No record counts and times are not moved over rest days.
    EXPECT_DOUBLE_EQ(plan.TimeToX(5.0, 3.0), 35.0);
    EXPECT_DOUBLE_EQ(plan.TimeToXAfter(5.0, 3.0), 35.0);
    EXPECT_DOUBLE_EQ(plan.TimeToXWithOffset(5.0, 7.0, 3.0), 35.0);
    double offset = 1.0;
    const double left = plan.GetChartLeft();
    EXPECT_NEAR(plan.XToTime(TPosition2D(left + 40.0, 0.0), offset), 4.0, 1e-9);
    EXPECT_EQ(offset, 0.0);
    plan.SetViewKind(1);
    EXPECT_DOUBLE_EQ(plan.TimeToX(0.0, 3.0), 14.5 * 3.0 + 28.0);
}

} // namespace
