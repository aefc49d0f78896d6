// The resource bands under the chart, asserted on the recording canvas.
#include "calendar/chart_frame.h"
#include "calendar/rest_days.h"
#include "core/draw_mode.h"
#include "core/record_io.h"
#include "platform/recording_canvas.h"
#include "resources/custom_resource_table.h"
#include "resources/resource_use.h"
#include "tests/file/plan_fixture.h"

#include <gtest/gtest.h>

using namespace filetest;

namespace {

struct Bands {
    Tpertgra plan;
    TRecordingCanvas canvas;
    TPertDrawMode mode;

    // A 30-day plan in the time-scaled network at the given scale; custom uses
    // of resource "7" per day as given (day index, amount).
    explicit Bands(std::vector<std::pair<int, float>> uses, double scale = 14.5, int kind = 0)
    {
        plan.SetProjectStartSeconds(kStart);
        Net net(plan, 2);
        net.Work(0, 1, 30.0, "work");
        plan.RenumberAndRecalculate();
        plan.SetViewKind(1);
        plan.SetOrigin(100, 20);
        plan.scaleIntervals.SetScale(-1, -1, scale);
        plan.resources.DrawKind = kind;
        plan.ResizeCustomResourceDays(0, 60);
        for (auto [day, amount] : uses) plan.customResources[static_cast<std::size_t>(day)] = CustomUse("7", amount);
        mode.Canvas = &canvas;
    }
    void Draw(std::vector<std::string> shown)
    {
        plan.SetShownResources(std::move(shown));
        plan.DrawResourceCurves(TPosition2D(100, 20), 200, mode);
    }
    // Left axes: vertical lines at the band's left from its top to its base.
    std::vector<int> AxisTops() const
    {
        std::vector<int> tops;
        for (const TCanvasCall* c : canvas.Find("LineTo"))
            if (c->Args[0] == 100 && c->Args[2] == 100 && c->Args[3] - c->Args[1] == 120) tops.push_back(c->Args[1]);
        return tops;
    }
    std::vector<std::pair<UnicodeString, int>> Texts() const
    {
        std::vector<std::pair<UnicodeString, int>> out;
        for (const TCanvasCall* c : canvas.Find("TextOut")) out.push_back({c->Text, c->Args[1]});
        return out;
    }
};

} // namespace

TEST(ResourceCurves, NoShownResourceDrawsNothing)
{
    Bands b({{2, 10}});
    b.Draw({});
    EXPECT_TRUE(b.canvas.Calls.empty());
}

// Bands start under the rulers and the chart, one per shown number, each at its
// place whether anything is drawn in it or not.
TEST(ResourceCurves, BandsKeepTheirPlaces)
{
    Bands b({{2, 10}});
    b.Draw({"7", "none", "7"});
    const int y0 = static_cast<int>(20 + b.plan.GetRulerHeight() + 200);
    EXPECT_EQ(b.AxisTops(), (std::vector<int>{y0, y0 + 240}));
}

// Defaults H 120, M 40, N 4 and a maximum of 10: ticks 20, 40, 60 and 80 above
// the base, labelled 2.5, 5, 7.5 and 10; the title above the highest level.
TEST(ResourceCurves, AxisTicksLabelsAndTitle)
{
    Bands b({{2, 10}});
    b.Draw({"7"});
    const int base = static_cast<int>(20 + b.plan.GetRulerHeight() + 200 + 120);
    std::vector<UnicodeString> labels;
    std::vector<int> tickRows;
    for (const TCanvasCall* c : b.canvas.Find("LineTo"))
        if (c->Args[1] == c->Args[3] && c->Args[0] == 100 && c->Args[2] == 95) tickRows.push_back(base - c->Args[1]);
    EXPECT_EQ(tickRows, (std::vector<int>{20, 40, 60, 80}));
    for (const auto& [text, y] : b.Texts()) labels.push_back(text);
    EXPECT_EQ(labels, (std::vector<UnicodeString>{u"2.5", u"5", u"7.5", u"10", u"custom 7()"}));
}

// A tick count below 1 (only a damaged file gives one) draws no ticks.
TEST(ResourceCurves, TickCountBelowOneDrawsNoTicks)
{
    for (int count : {0, -2}) {
        Bands b({{2, 10}});
        b.plan.metrics.resourceScaleCount = count;
        b.Draw({"7"});
        ASSERT_EQ(b.Texts().size(), 1u) << count; // the title alone
        EXPECT_FALSE(b.AxisTops().empty());
    }
}

// Custom uses lie on calendar day i of the table; a use beyond the project is
// not drawn, so a resource used only there draws nothing.
TEST(ResourceCurves, CustomUsesOnTheirDays)
{
    Bands b({{2, 10}, {50, 99}});
    b.Draw({"7"});
    const auto polygons = b.canvas.Find("Polygon");
    ASSERT_EQ(polygons.size(), 1u);
    const std::vector<int>& p = polygons[0]->Args;
    // The step of day 2: from x(2) to x(3) at the full height (base - 80).
    const int base = static_cast<int>(20 + b.plan.GetRulerHeight() + 200 + 120);
    bool step = false;
    for (std::size_t i = 0; i + 3 < p.size(); i += 2)
        if (p[i] == static_cast<int>(100 + 2 * 14.5) && p[i + 1] == base - 80 &&
            p[i + 2] == static_cast<int>(100 + 3 * 14.5))
            step = true;
    EXPECT_TRUE(step);
    EXPECT_EQ(b.Texts().back().first, u"custom 7()");
    EXPECT_EQ(b.Texts()[3].first, u"10"); // 99 beyond the project does not raise the maximum

    Bands beyond({{50, 5}});
    beyond.Draw({"7"});
    EXPECT_TRUE(beyond.Texts().empty());
}

// A histogram step 32 wide gets the blocks 0 to 12 and 15 to 27 from its start.
TEST(ResourceCurves, HistogramBlocks)
{
    Bands b({{2, 10}}, 32.0, 1);
    b.Draw({"7"});
    const int base = static_cast<int>(20 + b.plan.GetRulerHeight() + 200 + 120);
    std::vector<std::vector<int>> blocks;
    for (const TCanvasCall* c : b.canvas.Find("Rectangle"))
        if (c->Args[1] < base && c->Brush.Style != bsSolid) blocks.push_back(c->Args);
    const int x = 100 + 64;
    EXPECT_EQ(blocks, (std::vector<std::vector<int>>{{x, base - 80, x + 12, base}, {x + 15, base - 80, x + 27, base}}));
}

// x by the horizontal scale, y by the vertical one.
TEST(ResourceCurves, UnequalScales)
{
    Bands b({{2, 10}});
    b.mode.ScaleX = 2;
    b.mode.ScaleY = 3;
    b.Draw({"7"});
    const double top = 20 + b.plan.GetRulerHeight() + 200;
    bool axis = false;
    for (const TCanvasCall* c : b.canvas.Find("LineTo"))
        if (c->Args[0] == 200 && c->Args[2] == 200 && c->Args[1] == static_cast<int>(top * 3) &&
            c->Args[3] == static_cast<int>((top + 120) * 3))
            axis = true;
    EXPECT_TRUE(axis);
}

// Show values: one label over a run of equal amounts; 0 gets none.
TEST(ResourceCurves, ValuesOverRuns)
{
    Bands b({{2, 4}, {3, 4}, {5, 6}});
    b.plan.showResourceValues = 1;
    b.Draw({"7"});
    std::vector<UnicodeString> values;
    for (const auto& [text, y] : b.Texts())
        if (text == u"4" || text == u"6") values.push_back(text);
    // "6" is also the top tick's label.
    EXPECT_EQ(values, (std::vector<UnicodeString>{u"6", u"4", u"6"}));
}

namespace {

// Rest calendar days from..to-1 counted from the project start.
Ttimeintval RestDays(int from, int to) { return Ttimeintval(kStart + from * kDay, kStart + to * kDay); }

// The hatching under a curve: the rectangles drawn in the rest-day brush of the
// frame with a dotted pen, each right after a rectangle of the same place
// cleared to the background.
std::vector<std::vector<int>> HatchUnderCurve(const TRecordingCanvas& canvas, const TZkBrush& shade, TColor background)
{
    std::vector<std::vector<int>> hatches;
    for (std::size_t i = 1; i < canvas.Calls.size(); ++i) {
        const TCanvasCall& c = canvas.Calls[i];
        if (c.Op != "Rectangle" || c.Pen.Style != psDot || c.Brush.Style != shade.Style) continue;
        EXPECT_EQ(c.Brush.Color, shade.Color);
        const TCanvasCall& cleared = canvas.Calls[i - 1];
        EXPECT_EQ(cleared.Op, "Rectangle");
        EXPECT_EQ(cleared.Args, c.Args);
        EXPECT_EQ(cleared.Brush.Style, bsSolid);
        EXPECT_EQ(cleared.Brush.Color, background);
        hatches.push_back(c.Args);
    }
    return hatches;
}

} // namespace

// Rest days under a curve are cleared and hatched in the frame's rest-day brush
// from the level of the step above them down to the base line; a rest-day box
// across the boundary of two steps (here of the custom uses of days 7 and 8) is
// left as the curve has it.
TEST(ResourceCurves, RestDaysHatchedUnderTheSteps)
{
    std::vector<std::pair<int, float>> uses;
    for (int day = 2; day < 8; ++day) uses.push_back({day, 10.0f});
    for (int day = 8; day < 13; ++day) uses.push_back({day, 5.0f});
    Bands b(uses);
    TPertTime_out rest;
    rest.Intervals = {RestDays(4, 5), RestDays(7, 9), RestDays(10, 11)};
    b.plan.SetRestDays(rest);
    b.plan.UpdateTimeAxis();
    const auto boxes = b.plan.GetRestDayBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    // Drawn where the painters draw it: the boxes lie on the axis from the chart's left.
    b.plan.SetShownResources({"7"});
    b.plan.DrawResourceCurves(TPosition2D(b.plan.GetChartLeft(), 20), 200, b.mode);
    const int base = static_cast<int>(20 + b.plan.GetRulerHeight() + 200 + 120);
    auto x = [](double v) { return static_cast<int>(v); };
    // Heights 80 and 40 above the base: the maximum 10 reaches the margin.
    const std::vector<std::vector<int>> expected = {{x(boxes[0].p1.x), base - 80, x(boxes[0].p2.x), base},
                                                    {x(boxes[2].p1.x), base - 40, x(boxes[2].p2.x), base}};
    EXPECT_EQ(HatchUnderCurve(b.canvas, b.plan.GetGrid()->ScreenShadeBrush, b.plan.GetBackgroundColor(kOutputScreen)),
              expected);
}
