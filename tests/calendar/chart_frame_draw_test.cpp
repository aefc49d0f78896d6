// The chart frame drawn around a plan, asserted on the recording canvas: which
// rulers are drawn where and with which edges, the shading, the date and
// progress lines, the border, and the order of the layers.
#include "calendar/chart_frame.h"
#include "calendar/rest_days.h"
#include "core/draw_mode.h"
#include "core/record_io.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/plan/plan_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

struct Frame {
    Tpertgra plan;
    PlanBuilder b{plan};
    TRecordingCanvas canvas;
    TPertDrawMode mode;
    Tpertgrid& grid() { return *plan.GetGrid(); }

    // A 30-day plan in the time-scaled network, rest days 5 and 6.
    explicit Frame(int viewKind = 1, std::vector<std::pair<int, int>> rest = {{5, 6}})
    {
        b.Nodes(3);
        b.Work(0, 1, 10);
        b.Work(1, 2, 20);
        b.Calendar(rest);
        b.Schedule();
        plan.SetViewKind(viewKind);
        plan.SetOrigin(100, 20);
        plan.UpdateTimeAxis();
        mode.Canvas = &canvas;
    }
    void Draw(double chartHeight = 200) { grid().Draw(chartHeight, plan.GetOrigin(), &plan, &mode); }
    // Titles of the rulers in drawing order with their y.
    std::vector<std::pair<std::string, int>> Titles() const
    {
        std::vector<std::pair<std::string, int>> out;
        for (const TCanvasCall* c : canvas.Find("TextRect")) {
            if (c->Args[0] != c->Args[2] - 50) continue; // the title column is 50 wide
            out.push_back({platform::GbkToUtf8(ConvertToStdString(c->Text)), c->Args[1]});
        }
        return out;
    }
    std::size_t IndexOf(const std::function<bool(const TCanvasCall&)>& pred, bool last = false) const
    {
        std::size_t found = canvas.Calls.size();
        for (std::size_t i = 0; i < canvas.Calls.size(); ++i)
            if (pred(canvas.Calls[i])) {
                found = i;
                if (!last) break;
            }
        return found;
    }
};

bool IsRedVertical(const TCanvasCall& c)
{
    return c.Op == "LineTo" && c.Pen.Color == clRed && c.Args[0] == c.Args[2] && c.Args[1] != c.Args[3];
}

} // namespace

// Default: project-day, month and day rulers above; weekday and project-day below.
TEST(ChartFrameDrawing, DefaultRulersAboveAndBelow)
{
    Frame f;
    f.Draw(200);
    // Upper rulers from y 20 down by 20 each; the lower ones below the chart (20 + 60 + 200).
    const std::vector<std::pair<std::string, int>> expected = {
        {"工程标尺", 20}, {"月", 40}, {"日", 60}, {"星期", 280}, {"工程标尺", 300}};
    EXPECT_EQ(f.Titles(), expected);
}

// The topmost upper ruler draws its top and bottom edges, the others only the
// bottom one; below the chart every ruler draws its top edge (not in the Gantt chart).
TEST(ChartFrameDrawing, EdgesOfStackedRulers)
{
    Frame f;
    f.Draw(200);
    const int axisEnd = static_cast<int>(f.plan.TimeToXAfter(100, f.plan.GetCalendarLength()));
    std::set<int> edgeRows;
    for (const TCanvasCall* c : f.canvas.Find("LineTo"))
        if (c->Args[1] == c->Args[3] && c->Args[0] == 100 && c->Args[2] == axisEnd) edgeRows.insert(c->Args[1]);
    EXPECT_EQ(edgeRows, (std::set<int>{20, 40, 60, 80, 280, 300}));
}

TEST(ChartFrameDrawing, GridLinesOnlyFromTheDayRulerAboveTheChart)
{
    Frame f;
    f.Draw(200);
    const TColor grid = f.grid().Rulers[Tpertgrid::DayRuler].GridLineColor;
    std::set<int> columns;
    for (const TCanvasCall* c : f.canvas.Find("LineTo"))
        if (c->Pen.Color == grid && c->Pen.Style == psDot) {
            EXPECT_GE(c->Args[1], 80);  // from the chart top
            EXPECT_LE(c->Args[3], 281); // to the chart's bottom
            columns.insert(c->Args[0]);
        }
    EXPECT_EQ(columns.size(), static_cast<std::size_t>(f.plan.GetCalendarLength())); // every day but the last
}

// Each rest-day box is shaded from the chart top to the bottom of the resource
// bands, its hatch on the plan's background; none without rest days.
TEST(ChartFrameDrawing, RestDayShading)
{
    for (bool withRest : {true, false}) {
        Frame f(1, withRest ? std::vector<std::pair<int, int>>{{5, 6}} : std::vector<std::pair<int, int>>{});
        f.plan.metrics.backgroundColor = clNavy;
        f.Draw(200);
        const auto shades = f.canvas.Find("Rectangle");
        if (!withRest) {
            EXPECT_TRUE(shades.empty());
            continue;
        }
        ASSERT_EQ(shades.size(), 1u);
        const auto boxes = f.plan.GetRestDayBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(shades[0]->Args,
                  (std::vector<int>{static_cast<int>(boxes[0].p1.x), 80, static_cast<int>(boxes[0].p2.x), 280}));
        EXPECT_EQ(shades[0]->Brush.Style, bsBDiagonal);
        EXPECT_EQ(shades[0]->Pen.Color, clGray);
        EXPECT_EQ(shades[0]->BkMode, OPAQUE);
        EXPECT_EQ(shades[0]->BkColor, clNavy);
        EXPECT_EQ(f.canvas.GetBkMode(), TRANSPARENT); // given back as it was
    }
}

// Red start and end lines only in the time-scaled network; the border in the
// time-scaled network and the resource view.
TEST(ChartFrameDrawing, StartEndLinesAndBorderByView)
{
    const struct {
        int kind;
        std::size_t redLines;
        bool border;
    } cases[] = {{1, 14, true}, {2, 0, false}, {3, 0, true}};
    for (const auto& c : cases) {
        Frame f(c.kind);
        f.Draw(200);
        // Each date line: its stroke and two arrowheads of three strokes.
        std::size_t red = 0;
        for (const TCanvasCall& call : f.canvas.Calls)
            if (call.Op == "LineTo" && call.Pen.Color == clRed) ++red;
        EXPECT_EQ(red, c.redLines) << c.kind;
        const TColor border = f.grid().GetBorderColor(f.mode);
        std::size_t borderStrokes = 0;
        for (const TCanvasCall* call : f.canvas.Find("LineTo"))
            if (call->Pen.Color == border && call->Pen.Width == 5) ++borderStrokes;
        EXPECT_EQ(borderStrokes, c.border ? 4u : 0u) << c.kind;
    }
}

// Layers: upper rulers, shading, lower rulers, red lines, border.
TEST(ChartFrameDrawing, OrderOfTheLayers)
{
    Frame f;
    f.Draw(200);
    const std::size_t firstRuler = f.IndexOf([](const TCanvasCall& c) { return c.Op == "TextRect"; });
    const std::size_t shading = f.IndexOf([](const TCanvasCall& c) { return c.Op == "Rectangle"; });
    const std::size_t lowerRuler =
        f.IndexOf([](const TCanvasCall& c) { return c.Op == "TextRect" && c.Args[1] >= 280; });
    const std::size_t red = f.IndexOf(IsRedVertical);
    const std::size_t border = f.IndexOf([](const TCanvasCall& c) { return c.Op == "LineTo" && c.Pen.Width == 5; });
    EXPECT_LT(firstRuler, shading);
    EXPECT_LT(shading, lowerRuler);
    EXPECT_LT(lowerRuler, red);
    EXPECT_LT(red, border);
    EXPECT_LT(border, f.canvas.Calls.size());
}

// The date line: x by the horizontal scale, top and bottom by the vertical one.
TEST(ChartFrameDrawing, DateLineAtUnequalScales)
{
    Frame f;
    f.plan.metrics.arrowLength = 8;
    f.mode.ScaleX = 2;
    f.mode.ScaleY = 3;
    f.grid().DrawProgressDateLine({100, 20}, 200, 150, &f.plan, clBlue, &f.mode);
    std::vector<std::vector<int>> lines;
    for (const TCanvasCall* c : f.canvas.Find("LineTo")) lines.push_back(c->Args);
    // top = (20 + 60) * 3 = 240, bottom = 280 * 3 = 840, x = 300; arrows 16 wide, 24 high.
    const std::vector<std::vector<int>> expected = {{300, 240, 300, 840}, {300, 240, 308, 264}, {308, 264, 292, 264},
                                                    {292, 264, 300, 240}, {300, 840, 308, 816}, {308, 816, 292, 816},
                                                    {292, 816, 300, 840}};
    EXPECT_EQ(lines, expected);
}

// The progress line joins the check date at the top, the works in progress in
// the order the plan gives them, and the check date at the bottom.
TEST(ChartFrameDrawing, ProgressLine)
{
    for (bool inProgress : {false, true}) {
        Frame f;
        std::vector<Tedge*> works;
        f.plan.GetWorks(works);
        for (Tedge* w : works) f.plan.SetWorkProgress(w, inProgress ? 0.5 : 1.0);
        f.grid().DrawProgressLine({100, 20}, 200, 12, &f.plan, &f.mode);
        const double xc = f.plan.TimeToX(100, 12);
        std::vector<std::vector<int>> path;
        for (const TCanvasCall* c : f.canvas.Find("LineTo"))
            if (c->Pen.Color == f.plan.pertgraSet.GetProgressLineColor(f.mode)) path.push_back(c->Args);
        // The check-date line comes first (7 strokes), then the path.
        ASSERT_GE(path.size(), 8u);
        path.erase(path.begin(), path.begin() + 7);
        EXPECT_EQ(path.front()[0], static_cast<int>(xc));
        EXPECT_EQ(path.front()[1], 80);
        EXPECT_EQ(path.back()[2], static_cast<int>(xc));
        EXPECT_EQ(path.back()[3], 280);
        const auto progressing = f.plan.GetWorksInProgress();
        EXPECT_EQ(path.size(), progressing.size() + 1);
        for (std::size_t i = 0; i < progressing.size(); ++i) {
            const double t = f.plan.StartToCalendarDays(progressing[i]->GetWorkdata()->GetProgressPoint());
            EXPECT_EQ(path[i][2], static_cast<int>(f.plan.TimeToX(100, t)));
            EXPECT_EQ(path[i][3], static_cast<int>(f.plan.GetWorkLineY(20, progressing[i])));
        }
    }
}

TEST(ChartFrameDrawing, ChartTopAndHeights)
{
    Frame f;
    EXPECT_EQ(f.grid().GetChartTop(&f.plan), 20 + 60);
    EXPECT_EQ(f.grid().GetRulersAndChartHeight(&f.plan, 200), 200 + 60 + 40 + f.plan.GetResourceBandsHeight());
}
