// The property dialog's rules without a screen: the grid-line mode, the date
// formats, the number edits, the colour variant, the time page and the OK
// sequence over the dialog's state.
#include "dialogs/settings/pert_set_pages.h"

#include "calendar/chart_frame.h"
#include "calendar/frame_snapshots.h"
#include "core/messages.h"
#include "core/record_io.h"
#include "core/zktime.h"
#include "explain/explanation_panel.h"
#include "gantt/gantt.h"
#include "model/edge.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "plan/settings_records.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "resources/resource_use.h"
#include "tests/plan/plan_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

// The plan and its dialog rules without widgets. FormCreate() fills the state from the plan, the
// tests then change the state where a user would change a control, and Ok() writes it back.
struct Dialog {
    explicit Dialog(char letter = 'n') : pages(letter, &plan) { pages.FormCreate(); }
    // Declared before the pages, which take its address in their constructor and use it until they
    // are destroyed.
    Tpertgra plan;
    TPertSetPages pages;
    TPertSetState& s() { return pages.State(); }
};

TEST(GridLineMode, EveryItemRoundTripsAndRulersFiveAndSixStay)
{
    // The index is the item in the list, the value the row of scalerows it switches on; -1 for
    // item 0 means that no row is set. Item 4, for example, belongs to row 7.
    const int rulerOf[kGridLineModeCount] = {-1, 0, 4, 3, 7, 2, 1};
    for (int item = 0; item < kGridLineModeCount; ++item) {
        Dialog d;
        gridstruct g;
        // All rows start switched on, so storing an item has to clear the others as well as set
        // its own.
        for (projectscale& row : g.scalerows) row.drawgridline = true;
        d.s().gridLineMode = item;
        d.pages.Ctr().StoreGridLineMode(d.pages, g);
        for (int r = 0; r < 8; ++r) {
            // Rows 5 and 6 belong to no item. They keep the value they had, which is on at this
            // point.
            const bool expected = r == 5 || r == 6 || r == rulerOf[item];
            EXPECT_EQ(g.scalerows[static_cast<std::size_t>(r)].drawgridline, expected) << item << " ruler " << r;
        }
        g.scalerows[5].drawgridline = g.scalerows[6].drawgridline = false;
        // An impossible item, so the check below passes only if loading really sets the mode.
        d.s().gridLineMode = -5;
        d.pages.Ctr().LoadGridLineMode(d.pages, g);
        EXPECT_EQ(d.s().gridLineMode, item);
    }
}

TEST(GridLineMode, LoadTakesTheFirstRulerOfItsOrder)
{
    // With several rows set, the lower item wins in these cases: rows 7 and 1 are items 4 and 6
    // and give 4, rows 4 and 7 are items 2 and 4 and give 2. Rows 5 and 6 alone count as no grid
    // line.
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
    // Three leftover entries show that loading replaces the list; had it appended, there would be
    // eleven formats.
    d.s().dateFormats.assign(3, u"x");
    d.pages.Ctr().LoadDateFormats(d.pages);
    const std::u16string expected[] = {
        u"yyyy-mm-dd",         u"yy-mm-dd",        u"mm'月'dd'日'",         u"mm-dd",
        u"mm'月'dd'日'HH'时'", u"mm-dd'日'HH'时'", u"yyyy-mm-dd'日'HH'时'", u"yy-mm-dd'日'HH'时'"};
    ASSERT_EQ(d.s().dateFormats.size(), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(d.s().dateFormats[static_cast<std::size_t>(i)], expected[i]);

    // The valid kinds are 0 to 7, so -1 and 8 lie just outside each end and fall back to 0, while
    // 3 is kept.
    for (const int stored : {-1, 8, 3}) {
        Dialog e;
        e.plan.dateMode = stored;
        // The constructor has already loaded the settings once, so the changed mode needs a second
        // load to reach the state.
        e.pages.LoadGeneralSettings();
        EXPECT_EQ(e.s().dateFormat, stored == 3 ? 3 : 0) << stored;
    }
    d.s().dateFormat = 6;
    ASSERT_TRUE(d.pages.Ok());
    EXPECT_EQ(d.plan.dateMode, 6);
}

TEST(NumberFields, KeyFilterPassesDigitsAndBackspaceOnly)
{
    // The range goes well past ASCII, so accented letters and control characters are covered too.
    for (char16_t key = 0; key < 0x200; ++key) {
        // The filter takes the key by reference and sets a refused one to 0, so it gets a copy and
        // the loop counter stays intact.
        char16_t k = key;
        // Key 8 is Backspace. It has to pass, or a typed digit could not be deleted.
        const bool passes = key == 8 || (key >= u'0' && key <= u'9');
        EXPECT_EQ(TPertSetPages::FilterDigitKey(k), passes) << int(key);
        EXPECT_EQ(k, passes ? key : 0);
    }
    // Unicode counts this character as a digit, but it is not one of the ten ASCII digits that the
    // number texts are made of.
    char16_t fullWidth = u'１';
    EXPECT_FALSE(TPertSetPages::FilterDigitKey(fullWidth));
}

// One table of the 42 edits: page, length limit and OK rule, and what each
// rule refuses.
TEST(NumberFields, RulesTable)
{
    // Samples of each rule on different pages. A limit of 0 means that the length is not limited.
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
    // Of the 42 edits 28 have a check, which leaves 14 that may be empty on OK. Changing the rule
    // of one edit shows up here even when it is not among the samples.
    EXPECT_EQ(checked, 28);

    // The two groups differ for the empty text only. Everything else is judged alike: 2147483647
    // is the largest signed 32-bit number and passes, one more is refused, and so is a letter,
    // even in an edit without a rule.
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
            // A new dialog for each text, so the field under test is the only one that can be bad,
            // and the index returned has to be its own.
            Dialog d('w');
            d.s().numbers[field] = t.text;
            const bool refused = checkedField ? t.refusedWhenChecked : t.refusedUnchecked;
            // The result is the index of the refused field, or -1 when every field is good.
            EXPECT_EQ(d.pages.FindBadNumberField(), refused ? i : -1)
                << NumberFieldRule(field).name << " '" << t.text << "'";
        }
    }
}

// Runs on each change of an edit, before OK. An empty text becomes "0" without a message, because
// it occurs while a user retypes a number. Any text with a non-digit becomes "1" with a message,
// and the minus sign and the decimal point count as such. The return value tells whether the text
// was replaced.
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
    // Copied after the dialog was filled and before the first edit, so it is the state to which a
    // refused OK has to be held.
    std::unique_ptr<Tpertgra> before(d.plan.Clone());
    d.s().projectName = u"新标题";
    // A valid change next to the bad one. It must not be stored while the other field is refused,
    // so the check has to run over all fields before the first is written.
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
    // The print field is good now, so the next refusal is about this one: an empty text is not
    // allowed here, and the page shown changes with the field.
    d.s().numbers[nfTitleGap] = "";
    EXPECT_FALSE(d.pages.Ok());
    EXPECT_EQ(d.s().focusedField, nfTitleGap);
    EXPECT_EQ(d.s().activePage, kPageNetwork);
    d.s().numbers[nfTitleGap] = "30";
    // The third attempt finds no bad field and stores the edits that have waited in the state
    // since the start, the pen width of 5 among them.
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
        // The edit shows the whole part, "12". Had OK written that text back, the width would have
        // dropped to 12.0.
        plan.SetGroupColumnWidth(12.75);
        gridstruct g = plan.GetGrid()->GetSettings();
        g.minstep = step;
        // Both frames get the same settings, because OK writes the rulers of the view showing to
        // both. If they differed here, the comparison below would find a change that is not the
        // subject of this test.
        plan.GetGrid()->SetSettings(g);
        plan.GetGanttGrid()->SetSettings(g);
        std::unique_ptr<Tpertgra> before(plan.Clone());
        TPertSetPages pages('n', &plan);
        pages.FormCreate();
        EXPECT_EQ(pages.State().numbers[nfGroupColumnWidth], "12");
        ASSERT_TRUE(pages.Ok());
        EXPECT_EQ(plan.GetGroupColumnWidthSetting(), 12.75);
        // The list has no entry for 8, 30 or 2.5, so the item shown stands for another step.
        // Untouched, the loaded step is kept all the same.
        EXPECT_EQ(plan.GetGrid()->GetSettings().minstep, step);
        EXPECT_TRUE(plan.IsEqual(before.get())) << step;
    }
}

// One OK with one field changed on each page this dialog stores, each checked after.
TEST(OkSequence, OneFieldPerPageAllStoredInOrder)
{
    Dialog d('n');
    TPertSetState& s = d.s();
    // Keeps the address of the font object, to check below that OK changes this font and does not
    // put another in its place.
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
    // Differs from the X scale on purpose. With equal scales switched on this 60 is ignored, and
    // 80 is stored for both directions.
    s.numbers[nfPrintScaleY] = "60";
    // print page margins and range
    s.numbers[nfPageLeft] = "15";
    s.printRangeMode = 1;
    s.numbers[nfPrintStartRow] = "3";
    // time page
    s.inTimeout = true;
    s.dateFormat = 2;
    s.gridSwitch = false;
    // Item 3 belongs to row 3 of scalerows, which is the row the frames are checked for below.
    s.gridLineMode = 3;
    s.upperRulers[3] = true; // year
    s.lowerRulers[6] = true; // day
    s.step = 7;              // "10"
    s.numbers[nfRulerTitleWidth] = "64";
    s.startDate = 45000.0;
    // The minutes are there to be dropped: storing cuts the start to the full hour, so 06:45
    // becomes 06:00, or 45000.25 as a date value.
    s.startTime = 0.25 + 45.0 / 1440.0; // 06:45
    // Gantt page
    s.ganttName = u"横道/图";
    s.numbers[nfGanttRightFrame] = "33";
    s.resourcesInGantt = true;
    s.showChildFrames = true;
    s.barScreenColors[1] = clRed;
    ASSERT_TRUE(d.pages.Ok());

    const Tpertgra& p = d.plan;
    EXPECT_EQ(p.title, ConvertToStdString(u"工程/二期"));
    // The same object as before, so others that refer to the plan's font see the new size.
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
    double left = 0, top = 0, right = 0, bottom = 0;
    p.GetPageMargins(left, top, right, bottom);
    EXPECT_EQ(left, 15.0);
    // GetPrintRange() and GetPageMargins() return all their values through references; only those
    // changed above are checked.
    int mode = 0, first = 0, last = 0;
    p.GetGanttSet().GetPrintRange(mode, first, last);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(first, 3);
    EXPECT_TRUE(p.calendarDays);
    EXPECT_EQ(p.dateMode, 2);
    EXPECT_FALSE(p.showGrid);
    EXPECT_EQ(p.GetProjectStart(), DateTimeToTimeValue(45000.25));
    gantt chart;
    p.GetGanttRecord(chart);
    EXPECT_EQ(chart.ganttname, ConvertToStdString(u"横道/图"));
    EXPECT_EQ(chart.grid.rightmargin, 33);
    EXPECT_TRUE(chart.resgantt);
    EXPECT_TRUE(p.GetGantt()->showChildRowLines);
    EXPECT_EQ(p.GetGanttSet().GetRowStyle(0).NormalStyle.Color, clRed);
    // The time page is stored in both frames, whichever view is showing, so both are held to the
    // same values.
    for (const Tpertgrid* frame : {p.GetGrid(), p.GetGanttGrid()}) {
        const gridstruct g = frame->GetSettings();
        EXPECT_TRUE(g.scalerows[3].drawgridline);
        EXPECT_FALSE(g.scalerows[7].drawgridline);
        // upperRulers[3] of the state is topscale[0] in the record: the two are numbered
        // differently.
        EXPECT_TRUE(g.topscale[0]);
        // The state holds a position in the step list, the frame the number itself: item 7 reads
        // "10" and is stored as 10.0.
        EXPECT_EQ(g.minstep, 10.0f);
        // The one title width typed goes into every ruler row, not only into the visible ones.
        for (const projectscale& row : g.scalerows) EXPECT_EQ(row.namewidth, 64);
        bool lower[Tpertgrid::kFlagCount];
        frame->GetLowerRulerFlags(lower);
        EXPECT_TRUE(lower[0]);
        EXPECT_TRUE(lower[5]);
        EXPECT_FALSE(lower[3] || lower[4]);
    }
}

// One set of colour panels serves two variants. Switching therefore has to save what the panels
// show into the variant being left before it loads the other; skipping the save would lose the
// colour picked last.
TEST(ColourVariant, SwitchingKeepsWhatEachVariantShowed)
{
    Dialog d;
    TPertSetState& s = d.s();
    const TDrawMetrics screen = s.screenMetrics, print = s.printMetrics;
    // There and back without an edit: the saving and loading must not alter either set.
    d.pages.SelectPrintVariant();
    d.pages.SelectScreenVariant();
    EXPECT_TRUE(s.screenMetrics == screen && s.printMetrics == print);

    s.panels[vpCritical] = 0x0000AA; // picked under "显示设置"
    d.pages.SelectPrintVariant();
    EXPECT_FALSE(s.backgroundPanelShown);
    // The panel now has the print colour, not the one picked a moment ago, which was saved with
    // the screen variant.
    EXPECT_EQ(s.panels[vpCritical], print.criticalColor);
    d.pages.SelectPrintVariant();           // a second click on the shown variant changes nothing
    // Returns a reference to the colour of the variant showing, so this assignment goes to the
    // print colour of the title.
    d.pages.FontVariantColor(0) = 0x00BB00; // the title colour picked under "打印设置"
    ASSERT_TRUE(d.pages.Ok());
    EXPECT_EQ(d.plan.screenMetrics.criticalColor, 0x0000AAu);
    EXPECT_EQ(d.plan.printMetrics.criticalColor, print.criticalColor);
    EXPECT_EQ(d.plan.titlePrintColor, 0x00BB00u);
    // The variant showing at OK becomes the one the plan uses, here the print colours.
    EXPECT_EQ(d.plan.metrics.useScreenColors, 0);
    // The print variant has no background panel, so the background stays that of the screen
    // variant.
    EXPECT_EQ(d.plan.metrics.backgroundColor, screen.backgroundColor);

    Dialog printed;
    printed.plan.metrics.useScreenColors = 0;
    // The fixture filled the state before the flag was changed, so the form is filled a second
    // time to take the print variant from the plan.
    printed.pages.FormCreate();
    EXPECT_FALSE(printed.s().screenVariant);
    EXPECT_FALSE(printed.s().backgroundPanelShown);
    EXPECT_EQ(printed.s().panels[vpGeneral], printed.plan.printMetrics.workLineColor);
}

TEST(TimePage, StartIsCutToTheHourAndKeptInsideTheSecondsRange)
{
    Dialog d;
    // 8.75 hours is 08:45, and storing keeps 08:00.
    d.pages.SetStartPickers(45000.0 + 8.75 / 24.0);
    // A copy of the plan's settings. StoreStartTime() writes into this record, so the plan itself
    // stays unchanged in this test.
    pertgra r = d.plan.GetPertgraRecord();
    d.pages.StoreStartTime(r);
    EXPECT_EQ(r.starttime, DateTimeToTimeValue(45000.0 + 8.0 / 24.0));
    // Far beyond what a start kept in seconds can hold. The date is set to the latest or earliest
    // one allowed, where a plain conversion would overflow.
    d.s().startDate = 1e7;
    d.pages.StoreStartTime(r);
    // The time of day is stripped by floor(), since only the date is limited to that day.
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
    // The total shown comes from the calculated plan, so the calculation has to precede the
    // dialog.
    plan.RenumberAndRecalculate();
    TPertSetPages pages('t', &plan);
    pages.FormCreate();
    EXPECT_EQ(pages.State().totalDuration, u"3");
    // A full day, ten days after the plan's own start, so an end worked out from the old start
    // would be noticed.
    const TDateTime start = std::floor(TZkTime::SecondsToDateTime(plan.GetProjectStart())) + 10.0;
    for (const bool inTimeout : {false, true}) {
        pages.State().inTimeout = inTimeout;
        pages.SetStartPickers(start);
        // The end has to be asked for after the pickers and the flag are set, as it is worked out
        // from both. With three days it is the start plus 3 less one second; the tolerance of 1e-7
        // days is under a hundredth of a second.
        pages.UpdateEndTime();
        // One second before the end of the third working day.
        EXPECT_NEAR(pages.State().endTime, start + 3.0 - 1.0 / 86400.0, 1e-7) << inTimeout;
    }

    // Without any work there is no length to show, and the text is "0", not empty.
    Tpertgra empty;
    TPertSetPages none('t', &empty);
    none.FormCreate();
    EXPECT_EQ(none.State().totalDuration, u"0");
}

TEST(TimePage, StepItemsAndTheGanttViewFrame)
{
    // The list holds whole steps only. A stored 2.5 is shown as "2", and both 8 and 30, which the
    // list lacks, are shown as "15".
    const struct {
        float stored;
        const char* shown;
    } steps[] = {{1.0f, "1"}, {2.5f, "2"}, {8.0f, "15"}, {30.0f, "15"}, {10.0f, "10"}};
    for (const auto& c : steps) {
        Tpertgra plan;
        // View kind 0 is the Gantt view. The dialog then fills the shared edits from the Gantt
        // frame, which is why the right margin of 33 set below appears in nfRightFrame.
        plan.SetViewKind(0);
        gridstruct g = plan.GetGanttGrid()->GetSettings();
        g.minstep = c.stored;
        g.rightmargin = 33;
        plan.GetGanttGrid()->SetSettings(g);
        TPertSetPages pages('x', &plan);
        // The page follows from the letter and the view alone and is known before the form is
        // filled.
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
    // Only 'x' is listed with both views, and it follows the view: the Gantt page or the network
    // page. The other letters name their page directly, as 'w' does by opening the network page
    // even in the Gantt view.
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
        // The constructor alone decides the page, so FormCreate() is not needed here.
        EXPECT_EQ(TPertSetPages(c.letter, &plan).State().activePage, c.page) << c.letter;
    }
}

TEST(TitleOptions, NewPlanUnderlineOnFrameOff)
{
    Dialog d;
    EXPECT_TRUE(d.s().titleUnderline);
    EXPECT_FALSE(d.s().titleFrame);
}

// The print page: the range is stored as given in either mode (a reversed
// range included), the origins and margins as whole numbers typed.
TEST(PrintPage, RangeOriginsAndMarginsRoundTrip)
{
    // The third case runs backwards, 10 to 3, and is neither swapped nor refused. In the last one
    // the rows are empty, which these two edits allow, and 0 is stored for each.
    const struct {
        int mode;
        const char* first;
        const char* last;
        bool rowsEnabled;
    } cases[] = {{0, "3", "10", false}, {1, "3", "10", true}, {1, "10", "3", true}, {1, "", "", true}};
    for (const auto& c : cases) {
        Dialog d('p');
        EXPECT_EQ(d.s().activePage, kPagePrint);
        // Goes through the method the radio group uses, since the mode also decides whether the
        // row edits are enabled. In mode 0 they are disabled, yet their numbers are still stored.
        d.pages.SelectPrintRange(c.mode);
        EXPECT_EQ(d.pages.PrintRowsEnabled(), c.rowsEnabled);
        d.s().numbers[nfPrintStartRow] = c.first;
        d.s().numbers[nfPrintEndRow] = c.last;
        d.s().numbers[nfLeftInterval] = "60";
        d.s().numbers[nfTopInterval] = "120";
        d.s().numbers[nfGanttLeftInterval] = "70";
        d.s().numbers[nfGanttTopInterval] = "90";
        d.s().numbers[nfPageLeft] = "10";
        d.s().numbers[nfPageTop] = "20";
        d.s().numbers[nfPageRight] = "30";
        d.s().numbers[nfPageBottom] = "40";
        ASSERT_TRUE(d.pages.Ok());

        // None of the values typed is -1, so a variable that was not filled fails the checks.
        int mode = -1, first = -1, last = -1;
        d.plan.GetGanttSet().GetPrintRange(mode, first, last);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(first, std::atoi(c.first));
        EXPECT_EQ(last, std::atoi(c.last));
        // The network view and the Gantt chart keep separate origins: 60 and 120 are read from
        // view 1 here, 70 and 90 from the Gantt record below. Different numbers everywhere reveal
        // a mix-up of fields.
        EXPECT_EQ(d.plan.GetViewOrigin(1).x, 60.0);
        EXPECT_EQ(d.plan.GetViewOrigin(1).y, 120.0);
        gantt record;
        d.plan.GetGanttRecord(record);
        EXPECT_EQ(record.leftinterval, 70);
        EXPECT_EQ(record.topinterval, 90);
        double left = 0, top = 0, right = 0, bottom = 0;
        d.plan.GetPageMargins(left, top, right, bottom);
        EXPECT_EQ(left, 10.0);
        EXPECT_EQ(top, 20.0);
        EXPECT_EQ(right, 30.0);
        EXPECT_EQ(bottom, 40.0);

        // Loaded again, the page shows what was stored.
        TPertSetPages again('p', &d.plan);
        again.FormCreate();
        EXPECT_EQ(again.State().printRangeMode, c.mode);
        // An empty row number comes back as "0", the number it was stored as.
        EXPECT_EQ(again.State().numbers[nfPrintStartRow], std::to_string(std::atoi(c.first)));
        EXPECT_EQ(again.State().numbers[nfPrintEndRow], std::to_string(std::atoi(c.last)));
        EXPECT_EQ(again.State().numbers[nfTopInterval], "120");
        EXPECT_EQ(again.State().numbers[nfPageBottom], "40");
    }
}

// Fractional origins and margins show their whole part and go back unchanged
// while their edits are untouched; a retyped edit takes the typed number.
TEST(PrintPage, FractionalValuesSurviveAnUntouchedOk)
{
    Tpertgra plan;
    plan.SetOrigin(50.5, 99.25);
    // Left, top, right and bottom, as GetPageMargins() returns them.
    plan.SetPrintSettings(12.5, 7.75, 0.5, 3.0);
    TPertSetPages pages('p', &plan);
    pages.FormCreate();
    EXPECT_EQ(pages.State().numbers[nfLeftInterval], "50");
    EXPECT_EQ(pages.State().numbers[nfPageLeft], "12");
    // The only edit retyped. The top margin goes from 7.75 to 8, while the other three keep their
    // fractions, so the choice is made for each field and not for the whole group.
    pages.State().numbers[nfPageTop] = "8";
    ASSERT_TRUE(pages.Ok());
    EXPECT_EQ(plan.GetViewOrigin(1).x, 50.5);
    EXPECT_EQ(plan.GetViewOrigin(1).y, 99.25);
    double left = 0, top = 0, right = 0, bottom = 0;
    plan.GetPageMargins(left, top, right, bottom);
    EXPECT_EQ(left, 12.5);
    EXPECT_EQ(top, 8.0);
    EXPECT_EQ(right, 0.5);
    EXPECT_EQ(bottom, 3.0);
}

// Values kept as doubles that no 32-bit number holds (from a file) go back
// unchanged on an untouched OK; retyped, they are refused as any such text.
TEST(OkSequence, UntouchedValuesBeyond32BitsGoBackAsLoaded)
{
    // Each case has its own way into the plan and out of it, because the four values are kept in
    // different places. All are larger than 2147483647, the most the number check lets through.
    const struct {
        const char* name;
        TNumberField field;
        std::function<void(Tpertgra&)> store;
        std::function<double(Tpertgra&)> stored;
    } cases[] = {
        {"page margin", nfPageLeft, [](Tpertgra& p) { p.SetPrintSettings(1e10, 1, 2, 3); },
         [](Tpertgra& p) {
             double l = 0, t = 0, r = 0, b = 0;
             p.GetPageMargins(l, t, r, b);
             return l;
         }},
        {"origin", nfTopInterval, [](Tpertgra& p) { p.SetOrigin(5, 3e10); },
         [](Tpertgra& p) { return p.GetViewOrigin(1).y; }},
        {"legend width", nfLegendWidth,
         [](Tpertgra& p) {
             for (Tpertgrid* frame : {p.GetGrid(), p.GetGanttGrid()}) frame->GetExplain()->Tuli.TuliWidth = 5e9;
         },
         [](Tpertgra& p) { return p.GetGrid()->GetExplain()->Tuli.TuliWidth; }},
        {"notes column", nfGroupColumnWidth, [](Tpertgra& p) { p.SetGroupColumnWidth(4e9); },
         [](Tpertgra& p) { return p.GetGroupColumnWidthSetting(); }},
    };
    for (const auto& c : cases) {
        for (const bool retyped : {false, true}) {
            Tpertgra plan;
            c.store(plan);
            // Read back through the same function as after OK, so both comparisons below see the
            // value in the same form.
            const double loaded = c.stored(plan);
            TPertSetPages pages('p', &plan);
            pages.FormCreate();
            const std::string shown = pages.State().numbers[c.field];
            // One more digit makes the text differ from the loaded one. It then counts as typed
            // and is checked like any other, and the check refuses it.
            if (retyped) pages.State().numbers[c.field] = shown + "1";
            TScriptedMessageBoxes boxes;
            // Untouched means accepted without a message, retyped means refused with one. The plan
            // keeps its value in both cases, for different reasons.
            EXPECT_EQ(pages.Ok(), !retyped) << c.name;
            EXPECT_EQ(boxes.Messages().size(), retyped ? 1u : 0u) << c.name;
            EXPECT_EQ(c.stored(plan), loaded) << c.name;
        }
    }
}

// The legend page reads the frame of the view showing and writes both frames:
// texts, automatic items, layout, memo lines, the legend sample and the title
// bars, the shorter list of a bar padded with blank cells.
TEST(LegendPage, LoadsOneFrameAndStoresBoth)
{
    for (const int style : {0, 1}) {
        Tpertgra plan;
        // Only the network frame's panel is prepared. The Gantt frame gets these values through OK
        // alone, so finding them there later proves that both frames were written.
        Tpertexplain& panel = *plan.GetGrid()->GetExplain();
        std::vector<std::string> texts(Tpertexplain::kTextCount);
        texts[0] = ConvertToStdString(u"某建设公司");
        texts[18] = "2026-12-31";
        panel.SetTexts(texts);
        panel.AutoEndTime = false;
        panel.ShowMode = Tpertexplain::BottomPanel;
        panel.NoteLines = {"one", "", "three"};
        panel.TitleBlockLines = {"block"};
        panel.Tuli.TuliWidth = 12.7;
        panel.Tuli.TuliHeight = 8.25;
        panel.TitleStyle = 0;
        // Four captions but two texts. The page shows rows, so the texts are filled up to four
        // with blanks, and OK stores them that way.
        panel.RightTitleBar.SetItems({"a", "b", "c", "d"}, {"1", "2"});
        // The first width is shown as 70. It is not touched, so OK has to bring back the 70.9.
        panel.RightTitleBar.SetColumnWidths(70.9, 150.0);
        panel.LeftTitleBar.Visible = false;
        panel.NoteColor = clRed;

        TPertSetPages pages('n', &plan);
        pages.FormCreate();
        TPertSetState& s = pages.State();
        EXPECT_EQ(s.titleTexts[0], u"某建设公司");
        // Item 1 of the automatic items is the end time and item 2, switched off below, the
        // duration.
        EXPECT_EQ(s.autoItems[1], false);
        EXPECT_EQ(s.explainShowMode, Tpertexplain::BottomPanel);
        EXPECT_EQ(s.explainNotes.size(), 3u);
        EXPECT_EQ(s.numbers[nfLegendWidth], "12");
        ASSERT_EQ(s.titleBars[0].captions.size(), 4u);
        EXPECT_EQ(s.titleBars[0].texts, (std::vector<UnicodeString>{u"1", u"2", u"", u""}));
        EXPECT_EQ(s.titleBars[0].captionWidth, 70);
        EXPECT_FALSE(s.titleBars[1].shown);
        ASSERT_EQ(s.legendColors.size(), 4u);
        EXPECT_EQ(s.legendColors[0], clRed);

        // Both styles are tried, as the title texts and the title bars have to be stored whichever
        // of the two is chosen.
        s.titleBarStyle = style;
        s.titleTexts[14] = u"120天";
        s.autoItems[2] = false;
        s.explainNotes.push_back(u"说明四");
        s.numbers[nfExplainWidth] = "420";
        s.numbers[nfLegendHeight] = "30";
        // Entry 3 of the legend colours is the print colour of the title block, entry 0 the colour
        // of the notes.
        s.legendColors[3] = clBlue;
        s.titleBars[0].captions[3] = u"d2";
        // One OK stores the untouched values and the edited ones together; the loop below checks a
        // mixture of both.
        ASSERT_TRUE(pages.Ok());

        for (const Tpertgrid* frame : {plan.GetGrid(), plan.GetGanttGrid()}) {
            const Tpertexplain& p = *const_cast<Tpertgrid*>(frame)->GetExplain();
            EXPECT_EQ(p.TitleStyle, style);
            EXPECT_EQ(p.GetTexts()[0], texts[0]);
            EXPECT_EQ(p.GetTexts()[14], ConvertToStdString(u"120天"));
            EXPECT_EQ(p.GetTexts()[18], "2026-12-31");
            EXPECT_TRUE(p.AutoStartTime);
            EXPECT_FALSE(p.AutoEndTime);
            EXPECT_FALSE(p.AutoDuration);
            EXPECT_EQ(p.ShowMode, Tpertexplain::BottomPanel);
            EXPECT_EQ(p.PanelWidth, 420);
            EXPECT_EQ(p.NoteLines, (std::vector<std::string>{"one", "", "three", ConvertToStdString(u"说明四")}));
            EXPECT_EQ(p.TitleBlockLines, (std::vector<std::string>{"block"}));
            // Untouched, the legend sample's width keeps its fraction, as the title bars' do.
            EXPECT_EQ(p.Tuli.TuliWidth, 12.7);
            EXPECT_EQ(p.Tuli.TuliHeight, 30.0);
            EXPECT_EQ(p.RightTitleBar.Captions, (std::vector<std::string>{"a", "b", "c", "d2"}));
            EXPECT_EQ(p.RightTitleBar.Texts, (std::vector<std::string>{"1", "2", "", ""}));
            // Untouched, the width keeps its fraction; the text width was set to a whole number.
            EXPECT_EQ(p.RightTitleBar.CaptionWidth, 70.9);
            EXPECT_EQ(p.RightTitleBar.TextWidth, 150.0);
            EXPECT_FALSE(p.LeftTitleBar.Visible);
            EXPECT_EQ(p.NoteColor, clRed);
            EXPECT_EQ(p.TitleBlockPrintColor, clBlue);
        }
    }
}

// Custom uses of 10, 9 and 7 (7 also used by a work, drawn as a histogram),
// work uses of 7 and 5, and the graphs 7 and an unknown 42.
struct ResourcePlan {
    ResourcePlan()
    {
        PlanBuilder b(plan);
        b.Nodes(2);
        Tedge* work = b.Work(0, 1, 2.0);
        work->GetWorkdata()->resourceUses = {Use("7", "work seven"), Use("5", "work five")};
        std::vector<std::unique_ptr<Trecsource>> table;
        // A slot of the table may be empty, and the lists have to pass over it.
        table.push_back(nullptr);
        auto first = std::make_unique<Trecsource>(Use("9", "nine"));
        // This use hangs behind "9" in the same slot, so it is found only by following the chain
        // and not by looking at the slots alone. Its kind 1 is the histogram.
        first->SetNext(std::make_unique<Trecsource>(Use("7", "seven", 1)));
        table.push_back(std::move(first));
        table.push_back(std::make_unique<Trecsource>(Use("10", "ten")));
        // A second use with the number 9. The list has one row for each number, named by the first
        // use found.
        table.push_back(std::make_unique<Trecsource>(Use("9", "nine again")));
        plan.SetCustomResources(std::move(table));
        plan.SetShownResources({"7", "42"});
        plan.showResourceValues = 1;
    }
    // Static, so the constructor can call it while the plan is still being put together.
    static Trecsource Use(const char* number, const char* name, int kind = 0)
    {
        Trecsource u;
        u.Number = number;
        u.NameSpec = name;
        u.DrawKind = kind;
        return u;
    }
    static std::vector<std::string> Numbers(const std::vector<TResourceRow>& rows)
    {
        std::vector<std::string> out;
        for (const TResourceRow& r : rows) out.push_back(r.number);
        return out;
    }
    Tpertgra plan;
};

TEST(ResourcePage, ListsSortAsTextAndTheShownListNamesFromCustomFirst)
{
    ResourcePlan r;
    TPertSetPages pages('r', &r.plan);
    pages.FormCreate();
    const TPertSetState& s = pages.State();
    EXPECT_EQ(s.activePage, kPageResources);
    EXPECT_TRUE(s.drawResourceValues);
    // The numbers are compared as text, so "10" comes before "7" and "9".
    EXPECT_EQ(ResourcePlan::Numbers(s.customResources), (std::vector<std::string>{"10", "7", "9"}));
    EXPECT_EQ(s.customResources[2].name, "nine"); // the first use names the row
    EXPECT_EQ(ResourcePlan::Numbers(s.workResources), (std::vector<std::string>{"5", "7"}));
    ASSERT_EQ(s.shownResources.size(), 2u);
    // Number 7 has a custom use and a work use with different names; the custom one gives the name
    // and the drawing kind.
    EXPECT_EQ(s.shownResources[0].name, "seven");
    EXPECT_EQ(s.shownResources[0].kind, ConvertToStdString(u"直方图"));
    // No use has the number 42. The graph keeps its place in the list, with an empty name.
    EXPECT_EQ(s.shownResources[1].name, "");
}

TEST(ResourcePage, AddRemoveDeleteAndDrawingKindReachThePlanOnOkOnly)
{
    for (const bool ok : {true, false}) {
        ResourcePlan r;
        TPertSetPages pages('r', &r.plan);
        pages.FormCreate();
        TPertSetState& s = pages.State();
        TScriptedMessageBoxes boxes;

        // With nothing selected in either list the click only asks for a resource, the first
        // message expected below.
        s.selectedCustom = s.selectedWork = -1;
        pages.addresbutClick();
        // Already among the graphs, so this click gives the second message and adds nothing.
        pages.SelectWorkResource(1); // 7, already a graph
        pages.addresbutClick();
        pages.SelectWorkResource(0);   // 5
        pages.SelectCustomResource(0); // 10 wins: the work selection is cleared
        EXPECT_EQ(s.selectedWork, -1);
        // Adds 10, and the next click adds 5, so the graphs are now 7, 42, 10 and 5.
        pages.addresbutClick();
        pages.SelectWorkResource(0);
        pages.addresbutClick();
        s.selectedShown = 1; // 42
        // Takes out 42 and leaves 7, 10 and 5. Position 1, selected again below, is now 10, which
        // is the graph whose kind changes.
        pages.delselectresbutClick();
        s.selectedShown = 1; // 10
        pages.DrawresmodecobChange(1);

        s.selectedCustom = -1;
        // With no custom resource selected, the click asks for one and does not get as far as the
        // question whether to delete.
        pages.delresbutClick();
        pages.SelectCustomResource(1); // 7
        boxes.Answer(IDNO);
        pages.delresbutClick();
        EXPECT_EQ(s.customResources.size(), 3u);
        boxes.Answer(IDYES);
        // Deleting 7 also removes its graph, so the graphs shrink from 7, 10 and 5 to 10 and 5.
        // The "no" before it changed neither list.
        pages.delresbutClick();
        EXPECT_EQ(ResourcePlan::Numbers(s.customResources), (std::vector<std::string>{"10", "9"}));
        EXPECT_EQ(ResourcePlan::Numbers(s.shownResources), (std::vector<std::string>{"10", "5"}));
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{platform::Utf16ToUtf8(msg::ChooseResourceToDraw),
                                                           platform::Utf16ToUtf8(msg::ResourceAlreadyAdded),
                                                           platform::Utf16ToUtf8(msg::ChooseResourceToDelete),
                                                           platform::Utf16ToUtf8(msg::AskDelete),
                                                           platform::Utf16ToUtf8(msg::AskDelete)}));
        // Nothing reached the plan yet.
        std::vector<Trecsource*> uses;
        // The custom use of 7 is still in the plan, although the state's lists have lost it: the
        // clicks change the state only.
        r.plan.FindCustomResourceUses(uses, "7");
        EXPECT_EQ(uses.size(), 1u);
        // The other run ends here without OK, just as a cancelled dialog would.
        if (!ok) continue;

        ASSERT_TRUE(pages.Ok());
        EXPECT_EQ(r.plan.GetShownResources(), (std::vector<std::string>{"10", "5"}));
        EXPECT_EQ(r.plan.resources.DrawKind, 1);
        // Emptied before each lookup, so the count belongs to that lookup alone.
        uses.clear();
        r.plan.FindCustomResourceUses(uses, "7");
        EXPECT_TRUE(uses.empty());
        // Deleting on this page concerns the custom table; the use belonging to the work has the
        // same number and stays.
        EXPECT_EQ(r.plan.SelectWorkResources("7").size(), 1u); // the works keep theirs
        uses.clear();
        r.plan.FindCustomResourceUses(uses, "10");
        ASSERT_EQ(uses.size(), 1u);
        // The kind chosen for the graph of 10 is also stored in its custom use, which was created
        // with kind 0.
        EXPECT_EQ(uses[0]->DrawKind, 1);
    }
}

} // namespace
