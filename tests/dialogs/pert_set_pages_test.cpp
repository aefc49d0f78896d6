// The property dialog's rules without a screen: the grid-line mode, the date
// formats, the number edits, the colour variant, the time page and the OK
// sequence over the dialog's state.
#include "dialogs/settings/pert_set_pages.h"

#include "calendar/chart_frame.h"
#include "calendar/frame_snapshots.h"
#include "core/messages.h"
#include "core/record_io.h"
#include "core/zktime.h"
#include "plan/pertgra.h"
#include "plan/settings_records.h"
#include "platform/messagebox.h"
#include "tests/plan/plan_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

struct Dialog {
    explicit Dialog(char letter = 'n') : pages(letter, &plan) { pages.FormCreate(); }
    Tpertgra plan;
    TPertSetPages pages;
    TPertSetState& s() { return pages.State(); }
};

TEST(GridLineMode, EveryItemRoundTripsAndRulersFiveAndSixStay)
{
    const int rulerOf[kGridLineModeCount] = {-1, 0, 4, 3, 7, 2, 1};
    for (int item = 0; item < kGridLineModeCount; ++item) {
        Dialog d;
        gridstruct g;
        for (projectscale& row : g.scalerows) row.drawgridline = true;
        d.s().gridLineMode = item;
        d.pages.Ctr().StoreGridLineMode(d.pages, g);
        for (int r = 0; r < 8; ++r) {
            const bool expected = r == 5 || r == 6 || r == rulerOf[item];
            EXPECT_EQ(g.scalerows[static_cast<std::size_t>(r)].drawgridline, expected) << item << " ruler " << r;
        }
        g.scalerows[5].drawgridline = g.scalerows[6].drawgridline = false;
        d.s().gridLineMode = -5;
        d.pages.Ctr().LoadGridLineMode(d.pages, g);
        EXPECT_EQ(d.s().gridLineMode, item);
    }
}

TEST(GridLineMode, LoadTakesTheFirstRulerOfItsOrder)
{
    const struct {
        std::vector<int> rulersSet;
        int item;
    } cases[] = {{{7, 1}, 4}, {{5}, 0}, {{6}, 0}, {{4, 7}, 2}, {{2, 3}, 3}, {{}, 0}};
    for (const auto& c : cases) {
        Dialog d;
        gridstruct g;
        for (const int r : c.rulersSet) g.scalerows[static_cast<std::size_t>(r)].drawgridline = true;
        d.pages.Ctr().LoadGridLineMode(d.pages, g);
        EXPECT_EQ(d.s().gridLineMode, c.item);
    }
}

TEST(DateFormats, EightPatternsAndAnOutsideKindShowsTheFirst)
{
    Dialog d;
    d.s().dateFormats.assign(3, u"x");
    d.pages.Ctr().LoadDateFormats(d.pages);
    const std::u16string expected[] = {
        u"yyyy-mm-dd",         u"yy-mm-dd",        u"mm'月'dd'日'",         u"mm-dd",
        u"mm'月'dd'日'HH'时'", u"mm-dd'日'HH'时'", u"yyyy-mm-dd'日'HH'时'", u"yy-mm-dd'日'HH'时'"};
    ASSERT_EQ(d.s().dateFormats.size(), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(d.s().dateFormats[static_cast<std::size_t>(i)], expected[i]);

    for (const int stored : {-1, 8, 3}) {
        Dialog e;
        e.plan.dateMode = stored;
        e.pages.LoadGeneralSettings();
        EXPECT_EQ(e.s().dateFormat, stored == 3 ? 3 : 0) << stored;
    }
    d.s().dateFormat = 6;
    ASSERT_TRUE(d.pages.Ok());
    EXPECT_EQ(d.plan.dateMode, 6);
}

TEST(NumberFields, KeyFilterPassesDigitsAndBackspaceOnly)
{
    for (char16_t key = 0; key < 0x200; ++key) {
        char16_t k = key;
        const bool passes = key == 8 || (key >= u'0' && key <= u'9');
        EXPECT_EQ(TPertSetPages::FilterDigitKey(k), passes) << int(key);
        EXPECT_EQ(k, passes ? key : 0);
    }
    char16_t fullWidth = u'１';
    EXPECT_FALSE(TPertSetPages::FilterDigitKey(fullWidth));
}

// One table of the 42 edits: page, length limit and OK rule, and what each
// rule refuses.
TEST(NumberFields, RulesTable)
{
    const struct {
        TNumberField field;
        TPertSetPage page;
        int maxLength;
        TNumberCheck check;
    } spot[] = {
        {nfGroupColumnWidth, kPageNetwork, 0, TNumberCheck::NotEmpty},
        {nfFrameLine, kPageTime, 1, TNumberCheck::NotEmpty},
        {nfTopInterval, kPagePrint, 3, TNumberCheck::NotEmpty},
        {nfExplainHeight, kPageLegend, 0, TNumberCheck::NotEmpty},
        {nfNodeRadiusX, kPageNetwork, 2, TNumberCheck::Digits},
        {nfRulerTitleWidth, kPageNetwork, 3, TNumberCheck::Digits},
        {nfRulerHeight, kPageTime, 2, TNumberCheck::None},
        {nfPageBottom, kPagePrint, 0, TNumberCheck::None},
    };
    for (const auto& c : spot) {
        const TNumberFieldRule& r = NumberFieldRule(c.field);
        EXPECT_EQ(r.page, c.page) << r.name;
        EXPECT_EQ(r.maxLength, c.maxLength) << r.name;
        EXPECT_EQ(r.check, c.check) << r.name;
    }
    int checked = 0;
    for (int i = 0; i < kNumberFieldCount; ++i)
        if (NumberFieldRule(static_cast<TNumberField>(i)).check != TNumberCheck::None) ++checked;
    EXPECT_EQ(checked, 28);

    const struct {
        const char* text;
        bool refusedWhenChecked; // rules NotEmpty and Digits
        bool refusedUnchecked;   // rule None
    } texts[] = {
        {"", true, false},          {"0", false, false},
        {"007", false, false},      {"2147483647", false, false},
        {"2147483648", true, true}, {"99999999999999999999", true, true},
        {"12a", true, true},
    };
    for (int i = 0; i < kNumberFieldCount; ++i) {
        const TNumberField field = static_cast<TNumberField>(i);
        const bool checkedField = NumberFieldRule(field).check != TNumberCheck::None;
        for (const auto& t : texts) {
            Dialog d('w');
            d.s().numbers[field] = t.text;
            const bool refused = checkedField ? t.refusedWhenChecked : t.refusedUnchecked;
            EXPECT_EQ(d.pages.FindBadNumberField(), refused ? i : -1)
                << NumberFieldRule(field).name << " '" << t.text << "'";
        }
    }
}

TEST(NumberFields, ChangeCheckReplacesEmptyAndNonDigitTexts)
{
    const struct {
        const char* text;
        const char* after;
        bool replaced;
        bool message;
    } cases[] = {{"", "0", true, false},   {"12", "12", false, false}, {"-3", "1", true, true},
                 {"2.5", "1", true, true}, {"abc", "1", true, true},   {"0042", "0042", false, false}};
    for (const auto& c : cases) {
        Dialog d;
        TScriptedMessageBoxes boxes;
        d.s().numbers[nfPenCritical] = c.text;
        EXPECT_EQ(d.pages.CheckIntegerText(nfPenCritical), c.replaced) << c.text;
        EXPECT_EQ(d.s().numbers[nfPenCritical], c.after) << c.text;
        ASSERT_EQ(boxes.Messages().size(), c.message ? 1u : 0u) << c.text;
        if (c.message) {
            EXPECT_EQ(boxes.Messages()[0].Text, msg::EnterOneInteger);
        }
    }
}

TEST(OkSequence, ARefusedFieldStoresNothingAndShowsItsPage)
{
    Dialog d('w');
    std::unique_ptr<Tpertgra> before(d.plan.Clone());
    d.s().projectName = u"新标题";
    d.s().numbers[nfPenCritical] = "5";
    d.s().numbers[nfPrintEndRow] = "4294967296"; // beyond 32 bits, on the print page
    TScriptedMessageBoxes boxes;
    EXPECT_FALSE(d.pages.Ok());
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].Text, msg::EnterOneNumber);
    EXPECT_EQ(d.s().focusedField, nfPrintEndRow);
    EXPECT_EQ(d.s().activePage, kPagePrint);
    EXPECT_TRUE(d.plan.IsEqual(before.get()));
    EXPECT_EQ(d.plan.metrics.criticalLineWidth, before->metrics.criticalLineWidth);

    d.s().numbers[nfPrintEndRow] = "3";
    d.s().numbers[nfTitleGap] = "";
    EXPECT_FALSE(d.pages.Ok());
    EXPECT_EQ(d.s().focusedField, nfTitleGap);
    EXPECT_EQ(d.s().activePage, kPageNetwork);
    d.s().numbers[nfTitleGap] = "30";
    EXPECT_TRUE(d.pages.Ok());
    EXPECT_EQ(d.plan.metrics.criticalLineWidth, 5);
    EXPECT_EQ(d.plan.titleGap, 30);
}

TEST(OkSequence, AnUntouchedDialogLeavesThePlanAsItWas)
{
    Dialog d;
    // Values the edits cannot show: a fractional notes width and day steps the list lacks.
    for (const float step : {8.0f, 30.0f, 2.5f, 1.0f}) {
        Tpertgra plan;
        plan.SetGroupColumnWidth(12.75);
        gridstruct g = plan.GetGrid()->GetSettings();
        g.minstep = step;
        plan.GetGrid()->SetSettings(g);
        plan.GetGanttGrid()->SetSettings(g);
        std::unique_ptr<Tpertgra> before(plan.Clone());
        TPertSetPages pages('n', &plan);
        pages.FormCreate();
        EXPECT_EQ(pages.State().numbers[nfGroupColumnWidth], "12");
        ASSERT_TRUE(pages.Ok());
        EXPECT_EQ(plan.GetGroupColumnWidthSetting(), 12.75);
        EXPECT_EQ(plan.GetGrid()->GetSettings().minstep, step);
        EXPECT_TRUE(plan.IsEqual(before.get())) << step;
    }
}

// One OK with one field changed on each page this dialog stores, each checked after.
TEST(OkSequence, OneFieldPerPageAllStoredInOrder)
{
    Dialog d('n');
    TPertSetState& s = d.s();
    const TZkFont* titleFont = d.plan.titleFont.get();
    // network page
    s.projectName = u"工程/二期";
    s.titleFont.GetFont().SetSize(30);
    s.numbers[nfNodeRadiusX] = "12";
    s.numbers[nfRightFrame] = "77";
    s.titleFrame = true;
    s.titleUnderline = false;
    s.criticalDoubleLine = true;
    // resource page values of the general transfer
    s.numbers[nfResourceHeight] = "150";
    // print page scales
    s.equalPrintScales = true;
    s.numbers[nfPrintScaleX] = "80";
    s.numbers[nfPrintScaleY] = "60";
    // time page
    s.inTimeout = true;
    s.dateFormat = 2;
    s.gridSwitch = false;
    s.gridLineMode = 3;
    s.upperRulers[3] = true; // year
    s.lowerRulers[6] = true; // day
    s.step = 7;              // "10"
    s.numbers[nfRulerTitleWidth] = "64";
    s.startDate = 45000.0;
    s.startTime = 0.25 + 45.0 / 1440.0; // 06:45
    ASSERT_TRUE(d.pages.Ok());

    const Tpertgra& p = d.plan;
    EXPECT_EQ(p.title, ConvertToStdString(u"工程/二期"));
    EXPECT_EQ(p.titleFont.get(), titleFont);
    EXPECT_EQ(p.titleFont->GetFont().Size(), 30);
    EXPECT_EQ(p.metrics.nodeHalfWidth, 12);
    EXPECT_EQ(p.GetGrid()->GetSettings().rightmargin, 77);
    EXPECT_TRUE(p.showTitleFrame);
    EXPECT_FALSE(p.showTitleLine);
    EXPECT_TRUE(p.criticalDoubleLine);
    EXPECT_EQ(p.metrics.resourceRowHeight, 150);
    EXPECT_EQ(p.metrics.printZoomX, 80);
    EXPECT_EQ(p.metrics.printZoomY, 80);
    EXPECT_TRUE(p.calendarDays);
    EXPECT_EQ(p.dateMode, 2);
    EXPECT_FALSE(p.showGrid);
    EXPECT_EQ(p.GetProjectStart(), DateTimeToTimeValue(45000.25));
    for (const Tpertgrid* frame : {p.GetGrid(), p.GetGanttGrid()}) {
        const gridstruct g = frame->GetSettings();
        EXPECT_TRUE(g.scalerows[3].drawgridline);
        EXPECT_FALSE(g.scalerows[7].drawgridline);
        EXPECT_TRUE(g.topscale[0]);
        EXPECT_EQ(g.minstep, 10.0f);
        for (const projectscale& row : g.scalerows) EXPECT_EQ(row.namewidth, 64);
        bool lower[Tpertgrid::kFlagCount];
        frame->GetLowerRulerFlags(lower);
        EXPECT_TRUE(lower[0]);
        EXPECT_TRUE(lower[5]);
        EXPECT_FALSE(lower[3] || lower[4]);
    }
}

TEST(ColourVariant, SwitchingKeepsWhatEachVariantShowed)
{
    Dialog d;
    TPertSetState& s = d.s();
    const TDrawMetrics screen = s.screenMetrics, print = s.printMetrics;
    d.pages.SelectPrintVariant();
    d.pages.SelectScreenVariant();
    EXPECT_TRUE(s.screenMetrics == screen && s.printMetrics == print);

    s.panels[vpCritical] = 0x0000AA; // picked under "显示设置"
    d.pages.SelectPrintVariant();
    EXPECT_FALSE(s.backgroundPanelShown);
    EXPECT_EQ(s.panels[vpCritical], print.criticalColor);
    d.pages.SelectPrintVariant();           // a second click on the shown variant changes nothing
    d.pages.FontVariantColor(0) = 0x00BB00; // the title colour picked under "打印设置"
    ASSERT_TRUE(d.pages.Ok());
    EXPECT_EQ(d.plan.screenMetrics.criticalColor, 0x0000AAu);
    EXPECT_EQ(d.plan.printMetrics.criticalColor, print.criticalColor);
    EXPECT_EQ(d.plan.titlePrintColor, 0x00BB00u);
    EXPECT_EQ(d.plan.metrics.useScreenColors, 0);
    EXPECT_EQ(d.plan.metrics.backgroundColor, screen.backgroundColor);

    Dialog printed;
    printed.plan.metrics.useScreenColors = 0;
    printed.pages.FormCreate();
    EXPECT_FALSE(printed.s().screenVariant);
    EXPECT_FALSE(printed.s().backgroundPanelShown);
    EXPECT_EQ(printed.s().panels[vpGeneral], printed.plan.printMetrics.workLineColor);
}

TEST(TimePage, StartIsCutToTheHourAndKeptInsideTheSecondsRange)
{
    Dialog d;
    d.pages.SetStartPickers(45000.0 + 8.75 / 24.0);
    pertgra r = d.plan.GetPertgraRecord();
    d.pages.StoreStartTime(r);
    EXPECT_EQ(r.starttime, DateTimeToTimeValue(45000.0 + 8.0 / 24.0));
    d.s().startDate = 1e7;
    d.pages.StoreStartTime(r);
    EXPECT_EQ(std::floor(TZkTime::SecondsToDateTime(r.starttime)), LatestStartDate());
    d.s().startDate = -1e7;
    d.pages.StoreStartTime(r);
    EXPECT_EQ(std::floor(TZkTime::SecondsToDateTime(r.starttime)), EarliestStartDate());
}

TEST(TimePage, EndTimeAndTotalFollowTheWorkingLength)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Nodes(2);
    b.Work(0, 1, 3.0);
    plan.RenumberAndRecalculate();
    TPertSetPages pages('t', &plan);
    pages.FormCreate();
    EXPECT_EQ(pages.State().totalDuration, u"3");
    const TDateTime start = std::floor(TZkTime::SecondsToDateTime(plan.GetProjectStart())) + 10.0;
    for (const bool inTimeout : {false, true}) {
        pages.State().inTimeout = inTimeout;
        pages.SetStartPickers(start);
        pages.UpdateEndTime();
        // One second before the end of the third working day.
        EXPECT_NEAR(pages.State().endTime, start + 3.0 - 1.0 / 86400.0, 1e-7) << inTimeout;
    }

    Tpertgra empty;
    TPertSetPages none('t', &empty);
    none.FormCreate();
    EXPECT_EQ(none.State().totalDuration, u"0");
}

TEST(TimePage, StepItemsAndTheGanttViewFrame)
{
    const struct {
        float stored;
        const char* shown;
    } steps[] = {{1.0f, "1"}, {2.5f, "2"}, {8.0f, "15"}, {30.0f, "15"}, {10.0f, "10"}};
    for (const auto& c : steps) {
        Tpertgra plan;
        plan.SetViewKind(0);
        gridstruct g = plan.GetGanttGrid()->GetSettings();
        g.minstep = c.stored;
        g.rightmargin = 33;
        plan.GetGanttGrid()->SetSettings(g);
        TPertSetPages pages('x', &plan);
        EXPECT_EQ(pages.State().activePage, kPageGantt);
        pages.FormCreate();
        EXPECT_EQ(StepItems()[static_cast<std::size_t>(pages.State().step)], c.shown) << c.stored;
        EXPECT_EQ(pages.State().numbers[nfRightFrame], "33");
        ASSERT_TRUE(pages.Ok());
        // The Gantt view's rulers reach the network frame too.
        EXPECT_EQ(plan.GetGrid()->GetSettings().minstep, c.stored);
    }
}

TEST(Frame, PageLetters)
{
    const struct {
        char letter;
        bool gantt;
        TPertSetPage page;
    } cases[] = {{'w', true, kPageNetwork},  {'x', true, kPageGantt},  {'x', false, kPageNetwork},
                 {'c', false, kPageColumns}, {'p', false, kPagePrint}, {'r', false, kPageResources},
                 {'t', true, kPageTime},     {'h', false, kPageGantt}};
    for (const auto& c : cases) {
        Tpertgra plan;
        if (c.gantt) plan.SetViewKind(0);
        EXPECT_EQ(TPertSetPages(c.letter, &plan).State().activePage, c.page) << c.letter;
    }
}

TEST(TitleOptions, NewPlanUnderlineOnFrameOff)
{
    Dialog d;
    EXPECT_TRUE(d.s().titleUnderline);
    EXPECT_FALSE(d.s().titleFrame);
}

} // namespace
