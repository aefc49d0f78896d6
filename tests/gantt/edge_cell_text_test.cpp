/*
 * Checks the texts a Tedge puts into the chart's table cells and beside its bars, and the
 * indentation and expand box before its name. SetUpWork fills one standard work, each case alters
 * a fresh copy of that setup, and a calendar with a single rest day turns working-day numbers into
 * dates. GetCellText yields converted bytes, which are turned back to Unicode for comparison,
 * while GetBarListText is compared as Unicode directly. The last test holds the cell dates against
 * direct formatting over many days.
 */
#include "calendar/project_calendar.h"
#include "core/record_io.h"
#include "core/zktime.h"
#include "gantt/gantt_cell.h"
#include "model/cell_prefix.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "platform/recording_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

std::string Gbk(const char16_t* s) { return ConvertToStdString(s); }

constexpr int kDay = 86400;
// Monday 2024-03-04 00:00; Wednesday 03-06 is a rest day (working day 2 starts at its end).
const int kStart = DateToSeconds(EncodeDate(2024, 3, 4));

// The rest day runs from 03-06 00:00 to 03-07 00:00, so working days 0, 1, 2 and 3 are 03-04,
// 03-05, 03-07 and 03-08.
TPertTime_out RestDays()
{
    TPertTime_out rest;
    rest.Intervals.push_back(Ttimeintval(kStart + 2 * kDay, kStart + 3 * kDay));
    return rest;
}

Trecsource Use(const char* number, const char16_t* unit, const char16_t* category, int mode, float daily, double total)
{
    Trecsource u;
    u.Number = number;
    u.Unit = Gbk(unit);
    u.Category = Gbk(category);
    u.Mode = mode;
    u.DayAmount = daily;
    u.TotalAmount = total;
    return u;
}

// Work 3 of group 2 "土建", "挖土": working days 1 and 2 (03-05 and 03-07), latest start day 2.
void SetUpWork(Tedge& w)
{
    Tworkdata& d = *w.GetWorkdata();
    d.workNumber = 3;
    d.groupNumber = 2;
    d.groupName = Gbk(u"土建");
    d.name = Gbk(u"挖土");
    d.type = Gbk(u"实工作");
    d.start = 1.0;
    d.duration = 2.0;
    d.earliestStart = 1.0;
    d.latestStart = 2.0;
    // The arguments are index, then kind. Custom items are looked up by that index, and the two
    // texts of item 1 are shown joined as 张三.
    TGanttShowData owner(1, -1);
    owner.Texts = {Gbk(u"张"), Gbk(u"三")};
    d.customInfo = {TGanttShowData(4, -1), owner};
    // These cover a plain daily amount, labour, a fixed total and a value of 0. Labour is rounded
    // up only at the end: 1.2 a day shows 2, and two days make 2.4, shown as 3 and not as 4.
    d.resourceUses = {
        Use("7", u"m3", u"材料", 1, 2.5f, 0.0),
        Use("8", u"工日", u"人力资源", 1, 1.2f, 0.0),
        Use("9", u"t", u"材料", 0, 0.0f, 1234567.0),
        Use("10", u"台班", u"机具资源", 1, 0.0f, 0.0),
    };
}

} // namespace

TEST(EdgeCellText, EveryDataKind)
{
    // The works point to this segment and the end node by address, so both are declared ahead of
    // the loop and outlive each work. With 3 more days the split work lasts 5 and ends on working
    // day 5, 03-10.
    Tedge segment;
    segment.GetWorkdata()->duration = 3.0;
    Tvertex endNode;
    // The free float is the node's time less the work's finish: 5 - (1 + 2) = 2.
    endNode.SetTimeValue(5.0);
    // Clipping to the range counts calendar days: half of 03-05, the rest day 03-06 and all of
    // 03-07 make 2.50. The range's end on 03-14 lies beyond the work and cuts nothing.
    const int rangeStart = kStart + kDay + kDay / 2; // 03-05 12:00
    const int rangeEnd = kStart + 10 * kDay;

    // The same working time gives different dates as a start and as a finish. The value 2.0 is
    // 03-07 as a start, past the rest day, but 03-05 as a finish, the day just completed. Finish
    // (kind 7) shows the last second of that day, 23时, whereas earliest finish (kind 10) shows the
    // last working day at 00时.
    const struct {
        const char* name;
        int kind;
        int index;
        int dateKind;
        std::function<void(Tedge&)> change;
        const char16_t* expected;
        std::vector<std::string> parentLines = {}; // the parent row's cell, wrapped; none when empty
        bool displayRange = false;
    } cases[] = {
        {"group number", 0, 0, 0, nullptr, u"2"},
        {"group number 0", 0, 0, 0, [](Tedge& w) { w.GetWorkdata()->groupNumber = 0; }, u"0"},
        {"group name", 1, 0, 0, nullptr, u"土建"},
        {"number", 2, 0, 0, nullptr, u"3"},
        {"number of a child work", 2, 0, 0, [](Tedge& w) { w.SetWorkNumber(2); }, u"4.1.2", {"4.", "1"}},
        {"name", 3, 0, 0, nullptr, u"挖土"},
        {"quantity 0 with a unit", 4, 0, 0, [](Tedge& w) { w.GetWorkdata()->quantityUnit = "m3"; }, u""},
        {"whole quantity", 4, 0, 0, [](Tedge& w) { w.GetWorkdata()->quantity = 120.0; }, u"120"},
        {"quantity with unit", 4, 0, 0,
         [](Tedge& w) {
             // A quantity with a fraction gets two decimals, and the unit follows in brackets; the
             // whole 120 above is shown without decimals.
             w.GetWorkdata()->quantity = 2.5;
             w.GetWorkdata()->quantityUnit = Gbk(u"立方米");
         },
         u"2.50(立方米)"},
        {"duration", 5, 0, 0, nullptr, u"2"},
        {"duration 10.5", 5, 0, 0, [](Tedge& w) { w.SetDuration(10.5); }, u"10.50"},
        {"duration 0", 5, 0, 0, [](Tedge& w) { w.SetDuration(0.0); }, u"0"},
        {"duration with the next segment", 5, 0, 0, [&](Tedge& w) { w.SetNextSegment(&segment); }, u"5"},
        // From 03-05 12:00 to the last second of 03-07.
        {"duration inside the display range", 5, 0, 0, nullptr, u"2.50", {}, true},
        {"start", 6, 0, 0, nullptr, u"2024-03-05"},
        {"start on a rest day's start moves past it", 6, 0, 3, [](Tedge& w) { w.SetStart(2.0); }, u"03-07"},
        {"start in hours", 6, 0, 4, nullptr, u"03月05日00时"},
        {"finish skips the rest day", 7, 0, 0, nullptr, u"2024-03-07"},
        {"finish one second before the day's end", 7, 0, 4, nullptr, u"03月07日23时"},
        {"finish on the eve of a rest day", 7, 0, 2, [](Tedge& w) { w.SetDuration(1.0); }, u"03月05日"},
        {"finish of a split work", 7, 0, 1, [&](Tedge& w) { w.SetNextSegment(&segment); }, u"24-03-10"},
        {"finish of a milestone is its start", 7, 0, 7,
         [](Tedge& w) {
             // With the milestone type and no duration the finish is 03-05 at 00时, the start
             // itself, and not the last second of a day.
             w.GetWorkdata()->type = Gbk(u"里程碑");
             w.SetDuration(0.0);
         },
         u"24-03-05日00时"},
        {"earliest start", 8, 0, 0, nullptr, u"2024-03-05"},
        {"latest start on a rest day's start", 9, 0, 5, nullptr, u"03-07日00时"},
        {"earliest finish: the last working day", 10, 0, 6, nullptr, u"2024-03-07日00时"},
        {"latest finish", 11, 0, 0, nullptr, u"2024-03-08"},
        {"date kind outside 0 to 7", 11, 0, 8, nullptr, u"2024-03-08"},
        {"total float", 12, 0, 0, [](Tedge& w) { w.GetWorkdata()->latestStart = 3.5; }, u"2.50"},
        {"total float below the precision", 12, 0, 0, [](Tedge& w) { w.GetWorkdata()->latestStart = 1.00004; }, u"0"},
        {"free float to the end node", 13, 0, 0, [&](Tedge& w) { w.SetEndNode(&endNode); }, u"2"},
        {"custom item", -1, 1, 0, nullptr, u"张三"},
        {"custom item without texts", -1, 4, 0, nullptr, u""},
        {"missing custom item", -1, 6, 0, nullptr, u""},
        {"resource total", -2, 7, 0, nullptr, u"5"},
        {"resource daily", -3, 7, 0, nullptr, u"2.5"},
        {"labour daily rounded up", -3, 8, 0, nullptr, u"2"},
        {"labour total rounded up", -2, 8, 0, nullptr, u"3"},
        {"large total in scientific form", -2, 9, 0, nullptr, u"1.23457e+06"},
        {"resource of value 0", -2, 10, 0, nullptr, u""},
        {"unknown resource", -3, 99, 0, nullptr, u""},
        {"unknown kind", 14, 0, 0, nullptr, u""},
    };
    for (const auto& c : cases) {
        Tedge work;
        SetUpWork(work);
        if (c.change) c.change(work);
        // Zero for both ends means no display range. The date kind selects the format, and 8,
        // outside the range, gives the same form as 0.
        const TPrjCalendar calendar(kStart, RestDays(), c.displayRange ? rangeStart : 0, c.displayRange ? rangeEnd : 0,
                                    c.dateKind);
        TGanttCell parent;
        // The parent's number may be wrapped over several lines; they are joined without a
        // separator before the child's own number is added: "4." and "1", then 2, give "4.1.2".
        parent.Lines = c.parentLines;
        // The index comes before the kind in this call, the reverse of their order in the case
        // table.
        const std::string text = work.GetCellText(c.index, c.kind, c.parentLines.empty() ? nullptr : &parent, calendar);
        EXPECT_EQ(ConvertToUnicodeString(text), UnicodeString(c.expected)) << c.name;
    }
}

TEST(EdgeCellText, NamePrefixIndentsChildRowsAndShowsTheExpandBox)
{
    TRecordingCanvas canvas;
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    // Integer division gives 5, so the four blanks of level 2 put the box at 10 + 4 * 5 = 30.
    const int blank = 11 / 2; // width of a blank in the default 8-point font

    const struct {
        const char* name;
        int kind;
        int level;     // 0: no parent cell
        int childPlan; // -1 none, else the expanded flag
        const char* text;
        int box;
        bool shown;
        int signLines; // lines of the plus or minus sign
    } cases[] = {
        {"top level, no child plan", 3, 0, -1, "", TCellPrefix::kNoChildren, true, 0},
        {"collapsed child plan", 3, 0, 0, "", TCellPrefix::kCollapsed, true, 2},
        {"expanded child plan at level 1", 3, 1, 1, "  ", TCellPrefix::kExpanded, true, 1},
        {"flag other than 1 is collapsed", 3, 1, 2, "  ", TCellPrefix::kCollapsed, true, 2},
        {"level 2", 3, 2, -1, "    ", TCellPrefix::kNoChildren, true, 0},
        {"other columns keep the default prefix", 2, 2, 1, "", TCellPrefix::kNoChildren, false, 0},
    };
    for (const auto& c : cases) {
        Tedge work;
        if (c.childPlan >= 0) {
            // The edge takes ownership of the child plan. The expanded flag counts as expanded
            // only when it is 1; a 2 still draws the plus sign.
            work.SetSubNetwork(std::make_unique<Tpertgra>());
            work.SetExpanded(c.childPlan);
        }
        // The parent's name cell carries the prefix of the level above.
        TGanttCell parent;
        // Each level adds two blanks to its parent's prefix, so a parent at level 1 has two and
        // its child gets four.
        parent.Prefix.Text = std::string(2 * std::max(c.level - 1, 0), ' ');
        TCellPrefix prefix;
        work.BuildNameCellPrefix(c.kind, prefix, c.level > 0 ? &parent : nullptr);
        EXPECT_EQ(prefix.Text, c.text) << c.name;
        EXPECT_EQ(prefix.Kind, c.box) << c.name;
        EXPECT_EQ(prefix.Shown, c.shown) << c.name;

        // The canvas is shared by the cases, and without clearing it the shapes of earlier ones
        // would be counted again.
        canvas.Clear();
        prefix.Position = TPosition2D(10, 20);
        prefix.Height = 20;
        prefix.Draw(mode);
        const auto ellipses = canvas.Find("Ellipse");
        // An assertion and not an expectation, because the first ellipse is read below and must
        // exist. The box is drawn even without a child plan, only with no sign in it.
        ASSERT_EQ(ellipses.size(), c.shown ? 1u : 0u) << c.name;
        EXPECT_EQ(canvas.Find("LineTo").size(), static_cast<std::size_t>(c.signLines)) << c.name;
        // The box stands after the indentation.
        if (c.shown) {
            EXPECT_EQ(ellipses[0]->Args[0], 10 + blank * static_cast<int>(prefix.Text.size())) << c.name;
        }
    }
}

// The plan supplies the project start, rest days and date format that the cell test passes in a
// calendar. Durations gain 天 and resources their unit.
TEST(EdgeCellText, BarListTextJoinsTheItemTexts)
{
    Tpertgra plan;
    plan.projectStart = kStart;
    plan.restDays->Intervals = RestDays().Intervals;
    plan.dateMode = 3;
    // The plan's count of rest days in its length changes no date shown.
    plan.calendarDays = true;

    const TGanttShowData duration(0, 5), groupName(0, 1), name(0, 3), start(0, 6), finish(0, 7);
    // An item with no text adds no comma either. A known resource of value 0 still shows its unit,
    // 台班, though its table cell is empty, while an unknown one is left out altogether.
    const struct {
        const char* name;
        std::vector<TGanttShowData> items;
        std::function<void(Tedge&)> change;
        const char16_t* expected;
    } cases[] = {
        {"empty group name adds no comma",
         {duration, groupName, name},
         [](Tedge& w) { w.GetWorkdata()->groupName.clear(); },
         u"2天,挖土"},
        {"duration 0", {duration}, [](Tedge& w) { w.SetDuration(0.0); }, u"0天"},
        {"dates", {start, finish}, nullptr, u"03-05,03-07"},
        {"resource with its use text", {TGanttShowData(7, -2), TGanttShowData(7, -3)}, nullptr, u"5m3,2.5m3"},
        {"resource of value 0 keeps its use text", {name, TGanttShowData(10, -3)}, nullptr, u"挖土,台班"},
        {"unknown resource adds nothing", {TGanttShowData(99, -2), name}, nullptr, u"挖土"},
        {"no items", {}, nullptr, u""},
    };
    for (const auto& c : cases) {
        Tedge work;
        SetUpWork(work);
        if (c.change) c.change(work);
        EXPECT_EQ(work.GetBarListText(c.items, nullptr, plan), UnicodeString(c.expected)) << c.name;
    }
}

TEST(EdgeCellText, BarTextHeightIsOneLineInChartUnits)
{
    Tedge work;
    TRecordingCanvas canvas;
    // The font height of 16 units divided by the vertical scale of 2 gives the expected 8.0.
    canvas.Font.SetHeight(-16);
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    mode.ScaleY = 2.0;
    const std::vector<TGanttShowData> items{TGanttShowData(0, 3)};
    EXPECT_DOUBLE_EQ(work.GetBarTextHeight(items, mode), 8.0);
    EXPECT_DOUBLE_EQ(work.GetBarTextHeight({}, mode), 0.0);
    // A context built without a canvas (the refresh of a command) measures nothing.
    EXPECT_DOUBLE_EQ(work.GetBarTextHeight(items, TPertDrawMode()), 0.0);
}

// Date texts are kept per day and format: over more days and formats than are
// kept at once, read in two orders, every text is the one formatting gives anew.
TEST(EdgeCellText, DateTextsOfManyDaysAgreeWithFormattingAnew)
{
    Tedge work;
    SetUpWork(work);
    std::vector<std::pair<int, int>> reads; // start day, date kind
    // As 7 and 1500 share no factor, day * 7 % 1500 visits each day once, in jumps of 7, with all
    // eight formats: 12000 reads a pass.
    for (int day = 0; day < 1500; ++day)
        for (int dateKind = 0; dateKind < 8; ++dateKind) reads.emplace_back(day * 7 % 1500, dateKind);
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass begins with the dates read last, so texts still kept from the first pass
        // meet a different order of requests.
        if (pass == 1) std::reverse(reads.begin(), reads.end());
        int failures = 0;
        for (auto [day, dateKind] : reads) {
            // Odd days start at noon, so texts are also asked for at times that do not fall on the
            // start of a day.
            work.SetStart(day + 0.5 * (day % 2));
            work.GetWorkdata()->earliestStart = day;
            work.GetWorkdata()->latestStart = day + 3;
            const TPrjCalendar calendar(kStart, RestDays(), 0, 0, dateKind);
            const struct {
                int kind;
                std::string expected;
            } cells[] = {
                {6, FormatSecondsAsDate(work.GetStartSeconds(calendar, TPrjCalendar::ModeStart), dateKind)},
                {7, FormatSecondsAsDate(work.GetFinishSeconds(calendar, true, TPrjCalendar::ModeFinish), dateKind)},
                {8, FormatDateTimeAsDate(work.GetEarliestStartDate(calendar), dateKind)},
                {11, FormatDateTimeAsDate(work.GetLatestFinishDate(calendar), dateKind)},
            };
            for (const auto& c : cells) {
                const std::string text = work.GetCellText(0, c.kind, nullptr, calendar);
                // The counter rises only on a mismatch, and just the first five of a pass are
                // printed; the check after the loop still reports the full number.
                if (text != c.expected && ++failures <= 5)
                    ADD_FAILURE() << "day " << day << " format " << dateKind << " kind " << c.kind << ": " << text
                                  << " instead of " << c.expected;
            }
        }
        EXPECT_EQ(failures, 0) << "pass " << pass;
    }
}
