// The rulers drawn along a plan's time axis, asserted on the recording canvas:
// cells (separators), labels, ticks and grid lines as tables.
#include "calendar/time_ruler.h"
#include "core/draw_mode.h"
#include "core/record_io.h"
#include "gantt/gantt.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/plan/plan_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>

namespace {

struct Label {
    UnicodeString text;
    int x;
    friend bool operator==(const Label&, const Label&) = default;
};

std::ostream& operator<<(std::ostream& os, const Label& l)
{
    return os << platform::GbkToUtf8(ConvertToStdString(l.text)) << "@" << l.x;
}

struct Fixture {
    Tpertgra plan;
    Tprojectscale ruler;
    TRecordingCanvas canvas;
    TPertDrawMode mode;

    // A plan starting on the given date (2024-01-01 by default) in the
    // time-scaled network, at the given scale in chart units per day.
    explicit Fixture(double lastDay, double scale = 14.5, std::int32_t start = kPlanStart)
    {
        plan.SetProjectStart(TZkTime(start));
        plan.SetViewKind(1);
        plan.showGrid = false;
        plan.scaleIntervals.SetScale(-1, -1, scale);
        ruler.RestoreDefaults(platform::Utf8ToGbk("日"));
        ruler.LastDay = lastDay;
        ruler.GridLineLength = -1; // no grid lines unless a test asks
        mode.Canvas = &canvas;
    }
    void Scales(double sx, double sy)
    {
        mode.ScaleX = sx;
        mode.ScaleY = sy;
    }
    std::vector<Label> Labels() const
    {
        std::vector<Label> out;
        for (const TCanvasCall& c : canvas.Calls)
            if (c.Op == "TextOut" || c.Op == "TextRect") out.push_back({c.Text, c.Args[c.Op == "TextOut" ? 0 : 4]});
        return out;
    }
    // Vertical lines from the strip's top to its bottom in the line colour: the
    // separators and the two end lines.
    std::vector<int> Separators(int top, int bottom) const
    {
        std::vector<int> out;
        for (const TCanvasCall* c : canvas.Find("LineTo"))
            if (c->Args[0] == c->Args[2] && c->Args[1] == top && c->Args[3] == bottom &&
                c->Pen.Color == ruler.LineColor)
                out.push_back(c->Args[0]);
        return out;
    }
};

UnicodeString Number16(long n) { return ConvertToUnicodeString(std::to_string(n)); }

std::vector<UnicodeString> Texts(const std::vector<Label>& labels)
{
    std::vector<UnicodeString> out;
    for (const Label& l : labels) out.push_back(l.text);
    return out;
}

std::vector<Label> WithoutTitle(std::vector<Label> labels)
{
    if (!labels.empty()) labels.pop_back(); // the title cell writes last
    return labels;
}

} // namespace

// One cell per day, labelled with its day of the month; x by the horizontal
// and y by the vertical scale.
TEST(RulerDrawing, DayCellsAtEqualAndUnequalScales)
{
    for (auto [sx, sy] : {std::pair{1.0, 1.0}, std::pair{2.0, 3.0}}) {
        Fixture f(4);
        f.Scales(sx, sy);
        f.ruler.DrawDayScale({100, 50}, &f.plan, 1.0f, platform::Utf8ToGbk("日"), 2, f.mode);
        std::vector<int> xs;
        for (int u = 1; u <= 4; ++u) xs.push_back(static_cast<int>((100 + 14.5 * u) * sx));
        std::vector<int> expected = xs;
        expected.push_back(static_cast<int>(100 * sx)); // the end lines of the edges
        expected.push_back(xs.back());
        EXPECT_EQ(f.Separators(static_cast<int>(50 * sy), static_cast<int>(70 * sy)), expected) << sx;
        // "1" is 5 wide in the 8-point scale font of the recording canvas; penW = sx.
        std::vector<Label> labels;
        for (int u = 1; u <= 4; ++u) {
            const double xl = (100 + 14.5 * (u - 1)) * sx, xr = (100 + 14.5 * u) * sx;
            labels.push_back({Number16(u), static_cast<int>((xr + xl) / 2 - 5 / 2 + sx)});
        }
        EXPECT_EQ(WithoutTitle(f.Labels()), labels) << sx;
        EXPECT_EQ(f.Labels().back().text, u"日");
    }
}

TEST(RulerDrawing, WeekdayCellsNameTheirDay)
{
    Fixture f(7);
    f.ruler.DrawWeekdayScale({0, 0}, &f.plan, 1.0f, 2, f.mode);
    // 2024-01-01 was a Monday.
    EXPECT_EQ(Texts(WithoutTitle(f.Labels())),
              (std::vector<UnicodeString>{u"一", u"二", u"三", u"四", u"五", u"六", u"日"}));
}

TEST(RulerDrawing, DayStepThreeGivesThreeDayCellsLabelledByTheirThirdDay)
{
    Fixture f(9);
    f.ruler.DrawDayScale({0, 0}, &f.plan, 3.0f, platform::Utf8ToGbk("日"), 2, f.mode);
    EXPECT_EQ(Texts(WithoutTitle(f.Labels())), (std::vector<UnicodeString>{u"3", u"6", u"9"}));
    EXPECT_EQ(f.Separators(0, 20), (std::vector<int>{43, 87, 130, 0, 130}));
}

// The month ruler labels with or without the year; a leap February has 29 days.
TEST(RulerDrawing, MonthCells)
{
    for (bool yearShown : {false, true}) {
        Fixture f(100);
        f.ruler.DrawMonthScale({0, 0}, &f.plan, 1.0f, yearShown, 2, f.mode);
        const std::vector<UnicodeString> expected =
            yearShown ? std::vector<UnicodeString>{u"1", u"2", u"3", u"4"}
                      : std::vector<UnicodeString>{u"2024.1", u"2024.2", u"2024.3", u"2024.4"};
        EXPECT_EQ(Texts(WithoutTitle(f.Labels())), expected);
        const std::vector<int> cells = {static_cast<int>(31 * 14.5), static_cast<int>(60 * 14.5),
                                        static_cast<int>(91 * 14.5), static_cast<int>(100 * 14.5)};
        std::vector<int> separators = f.Separators(0, 20);
        separators.resize(4);
        EXPECT_EQ(separators, cells);
    }
}

// A project starting on 31 December gets a one-day first year cell.
TEST(RulerDrawing, YearCells)
{
    Fixture f(400, 1.0, kPlanStart - kDay);
    f.ruler.DrawYearScale({0, 0}, &f.plan, 1.0f, 2, f.mode);
    EXPECT_EQ(Texts(WithoutTitle(f.Labels())), (std::vector<UnicodeString>{u"2023", u"2024", u"2025"}));
    std::vector<int> separators = f.Separators(0, 20);
    separators.resize(3);
    EXPECT_EQ(separators, (std::vector<int>{1, 367, 400}));
}

// Periods of 7 days counted from the start; a 20-day project has a project-month
// ruler with one separator at day 0 and no label.
TEST(RulerDrawing, PeriodCells)
{
    Fixture week(20);
    week.ruler.DrawPeriodScale({0, 0}, &week.plan, 7.0f, 2, week.mode);
    EXPECT_EQ(Texts(WithoutTitle(week.Labels())), (std::vector<UnicodeString>{u"1", u"2", u"3"}));
    std::vector<int> separators = week.Separators(0, 20);
    separators.resize(3);
    EXPECT_EQ(separators, (std::vector<int>{0, 101, 203}));

    Fixture month(20);
    month.ruler.DrawPeriodScale({0, 0}, &month.plan, 30.0f, 2, month.mode);
    EXPECT_EQ(WithoutTitle(month.Labels()).size(), 0u);
    EXPECT_EQ(month.Separators(0, 20), (std::vector<int>{0, 0, 290}));
}

// Label spacing 60: every 5th day at 14.5 units a day, every 20th at 4, every
// day at 100; "0" one unit right of the axis start, two-digit numbers one digit
// left of their tick, the last day always.
TEST(RulerDrawing, ProjectDayNumbers)
{
    const struct {
        double scale;
        int lastDay;
        std::vector<Label> labels;
    } cases[] = {
        {14.5, 12, {{u"0", 1}, {u"5", 72}, {u"10", 140}, {u"12", 169}}},
        {4, 45, {{u"0", 1}, {u"20", 75}, {u"45", 175}}}, // 40 would crowd the end
        {100, 3, {{u"0", 1}, {u"1", 100}, {u"2", 200}, {u"3", 300}}},
    };
    for (const auto& c : cases) {
        Fixture f(c.lastDay, c.scale);
        f.ruler.DrawProjectDayScale({0, 0}, &f.plan, 2, f.mode);
        EXPECT_EQ(WithoutTitle(f.Labels()), c.labels) << c.scale;
    }
}

TEST(RulerDrawing, LabelStepTable)
{
    const struct {
        double scale;
        int lastDay;
        int step;
    } cases[] = {{14.5, 100, 5}, {4, 100, 20}, {100, 100, 1}, {40, 100, 2}, {4, 10, 0}, {1, 100, 70}, {1, 60, 0}};
    for (const auto& c : cases) {
        Fixture f(c.lastDay, c.scale);
        EXPECT_EQ(f.ruler.ChooseLabelStep(f.plan, 1), c.step) << c.scale << " " << c.lastDay;
    }
}

// Day marks: at 12 units a day with tick spacing 5 each day is halved (ticks
// at its start, middle and end); a tick spacing of 0 or less from a damaged
// file divides nothing, so every tick stands on a day boundary.
TEST(RulerDrawing, DayMarksAndAZeroTickSpacing)
{
    for (int tickSpacing : {5, 0, -3}) {
        Fixture f(3, 12);
        f.ruler.TickSpacing = tickSpacing;
        f.ruler.DrawProjectDayScale({0, 0}, &f.plan, 2, f.mode);
        std::set<int> tickColumns;
        for (const TCanvasCall* l : f.canvas.Find("LineTo"))
            if (l->Args[0] == l->Args[2] && l->Args[1] != 0 && l->Args[1] != 20) tickColumns.insert(l->Args[0]);
        const std::set<int> halves = {0, 6, 12, 18, 24, 30, 36};
        const std::set<int> expected = tickSpacing > 0 ? halves : std::set<int>{0, 12, 24, 36};
        EXPECT_EQ(tickColumns, expected) << tickSpacing;
    }
}

// Grid lines hang from the ruler through the chart only while the flag is on
// and the length is not negative; dotted, three pen widths apart.
TEST(RulerDrawing, GridLines)
{
    const struct {
        bool flag;
        double length;
        std::size_t lines;
    } cases[] = {{true, 100, 4}, {false, 100, 0}, {true, -1, 0}, {true, 0, 4}};
    for (const auto& c : cases) {
        Fixture f(4);
        f.Scales(1, 2);
        f.ruler.GridLine = c.flag;
        f.ruler.GridLineTop = 20;
        f.ruler.GridLineLength = c.length;
        f.ruler.DrawDayScale({0, 0}, &f.plan, 1.0f, platform::Utf8ToGbk("日"), 2, f.mode);
        std::set<int> columns;
        for (const TCanvasCall* l : f.canvas.Find("LineTo"))
            if (l->Pen.Color == f.ruler.GridLineColor && l->Args[1] >= 40) {
                columns.insert(l->Args[0]);
                EXPECT_LE(l->Args[3], static_cast<int>((20 + c.length) * 2) + 1);
            }
        EXPECT_EQ(columns.size(), c.lines) << c.flag << " " << c.length;
    }
}

// Ten-day and half-month periods end after the 10th, 20th and the month's last
// day (half months after the 15th); breaking seconds down on the model's clock,
// the labels are the same whatever the machine's time zone.
TEST(RulerDrawing, TenDayAndHalfMonthCellsInAnyZone)
{
    const char* saved = std::getenv("TZ");
    const std::string savedZone = saved ? saved : "";
    for (const char* zone : {"UTC", "America/New_York", "Asia/Shanghai"}) {
        setenv("TZ", zone, 1);
        tzset();
        const struct {
            double scale;
            const char* title;
            std::vector<UnicodeString> labels;
            std::vector<int> days;
        } cases[] = {
            {2.0, "旬", {u"上", u"中", u"下", u"上", u"中"}, {10, 20, 31, 41, 45}},
            {1.0, "半月", {u"上", u"下", u"上", u"下"}, {15, 31, 46, 50}},
        };
        for (const auto& c : cases) {
            Fixture f(c.days.back(), c.scale);
            TZkFont big;
            big.SetFont(platform::Utf8ToGbk("宋体"), 15, clLime); // "30" is 20 wide
            f.ruler.SetScaleFont(&big);
            f.ruler.DrawDayScale({0, 0}, &f.plan, 1.0f, platform::Utf8ToGbk("日"), 2, f.mode);
            EXPECT_EQ(Texts(WithoutTitle(f.Labels())), c.labels) << zone << " " << c.title;
            EXPECT_EQ(f.ruler.Title, platform::Utf8ToGbk(c.title));
            std::vector<int> separators = f.Separators(0, 20);
            separators.resize(c.days.size());
            std::vector<int> expected;
            for (int d : c.days) expected.push_back(static_cast<int>(d * c.scale));
            EXPECT_EQ(separators, expected) << zone;
        }
        // Month and year ends of a few seconds values near midnight of the model's clock.
        const std::int32_t lastOfFeb = kPlanStart + 59 * kDay + 86399; // 2024-02-29 23:59:59
        EXPECT_EQ(Tprojectscale::GetMonthEndDay(lastOfFeb), 29) << zone;
        EXPECT_EQ(Tprojectscale::GetMonthEndDay(lastOfFeb + 1), 31) << zone;
        EXPECT_EQ(Tprojectscale::GetYearEndDay(kPlanStart), 365) << zone;
        EXPECT_EQ(Tprojectscale::GetYearEndDay(kPlanStart - 1), 364) << zone;
    }
    if (saved) setenv("TZ", savedZone.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST(RulerDrawing, EdgesByLineModeAndTitleCell)
{
    const struct {
        int lineMode;
        int viewKind;
        std::vector<std::vector<int>> lines; // edges, then title-cell lines
        bool title;
    } cases[] = {
        {0, 1, {{50, 10, 108, 10}, {50, 10, 50, 30}, {108, 10, 108, 30}, {0, 10, 50, 10}}, true},
        {1, 1, {{50, 30, 108, 30}, {50, 10, 50, 30}, {108, 10, 108, 30}, {0, 30, 50, 30}}, true},
        {2,
         1,
         {{50, 10, 108, 10}, {50, 30, 108, 30}, {50, 10, 50, 30}, {108, 10, 108, 30}, {0, 10, 50, 10}, {0, 30, 50, 30}},
         true},
        {2, 0, {}, false}, // the title cell alone: no title column in the Gantt chart
    };
    for (const auto& c : cases) {
        Fixture f(4);
        f.plan.SetViewKind(c.viewKind);
        f.canvas.Clear();
        if (c.viewKind != 0) f.ruler.DrawEdges({50, 10}, &f.plan, c.lineMode, f.mode);
        f.ruler.DrawTitleCell({50, 10}, &f.plan, c.lineMode, f.mode);
        std::vector<std::vector<int>> lines;
        for (const TCanvasCall* l : f.canvas.Find("LineTo")) lines.push_back(l->Args);
        EXPECT_EQ(lines, c.lines) << c.lineMode << " " << c.viewKind;
        EXPECT_EQ(f.canvas.Find("TextRect").size(), c.title ? 1u : 0u);
    }
}
