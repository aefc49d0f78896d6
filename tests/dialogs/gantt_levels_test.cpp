// The Gantt page of the property dialog without a screen: the outline levels'
// bar styles shown, switched, stored and written back on OK.
#include "dialogs/settings/pert_set_pages.h"

#include "core/messages.h"
#include "gantt/gantt.h"
#include "plan/pertgra.h"
#include "plan/settings_records.h"
#include "platform/messagebox.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A row style unlike the defaults in every field the page leaves alone too.
TGanttRowStyle OddLevel(int seed)
{
    TGanttRowStyle r;
    r.BackColor = MakeColor(0x010101 * seed);
    r.TextColor = MakeColor(0x020202 * seed);
    r.CriticalStyle.Height = 6.5 + seed; // a fraction the edits cannot show
    r.NormalStyle.FillStyle = seed % 8;
    r.MilestoneStyle.PrintColor = MakeColor(0x030303 * seed);
    r.CriticalStyle.TextColor = MakeColor(0x040404 * seed);
    r.NormalStyle.Flag = 0;
    r.SuspendedStyle.Color = MakeColor(0x050505 * seed);
    r.GapStyle.Height = 3.0 + seed;
    r.CriticalStyle.Font.GetFont().SetSize(9 + seed);
    return r;
}

void SetLevels(Tpertgra& plan, TGanttRowStyleList levels)
{
    TGanttSet set = plan.GetGanttSet();
    set.SetRowStyles(std::move(levels));
    plan.SetGanttSet(set);
}

TGanttRowStyleList Levels(const Tpertgra& plan) { return plan.GetGanttSet().RowStyles.Get(); }

struct Dialog {
    explicit Dialog(TGanttRowStyleList levels = {}, bool setLevels = false)
    {
        if (setLevels) SetLevels(plan, std::move(levels));
        pages = std::make_unique<TPertSetPages>('h', &plan);
        pages->FormCreate();
    }
    TPertSetState& s() { return pages->State(); }
    TPertSetfmCtr& ctr() { return pages->Ctr(); }
    Tpertgra plan;
    std::unique_ptr<TPertSetPages> pages;
};

TEST(GanttLevels, NineDefaultLevelsOpenOnTheFirst)
{
    Dialog d;
    ASSERT_EQ(d.s().ganttLevels.size(), 9u);
    EXPECT_EQ(d.s().ganttLevels[0], u"第1层");
    EXPECT_EQ(d.s().ganttLevels[8], u"第9层");
    EXPECT_EQ(d.s().ganttLevelItem, 0);
    EXPECT_EQ(d.ctr().selectedLevel, 0);
    const TGanttRowStyle first = d.plan.GetGanttSet().GetRowStyle(0);
    EXPECT_EQ(d.s().numbers[nfCriticalBarHeight], "6");
    EXPECT_EQ(d.s().barScreenColors[0], first.CriticalStyle.Color);
    EXPECT_EQ(d.s().barFillStyles[2], first.MilestoneStyle.FillStyle);
    EXPECT_EQ(d.s().ganttBackColor, first.BackColor);
    EXPECT_TRUE(d.ctr().barStyle == first.CriticalStyle);
}

// OK without an edit writes every level back as the file gave it, the fields
// the page does not show and the heights' fractions included.
TEST(GanttLevels, AnUntouchedOkKeepsEveryLevel)
{
    const TGanttRowStyleList cases[] = {
        {OddLevel(1), OddLevel(2), OddLevel(3)},
        {OddLevel(4)},
        {}, // only a damaged or foreign file has no row style: nothing to show, nothing lost
    };
    for (const TGanttRowStyleList& levels : cases) {
        Dialog d(levels, true);
        EXPECT_EQ(d.s().ganttLevels.size(), levels.size());
        if (!levels.empty()) {
            EXPECT_EQ(d.s().numbers[nfCriticalBarHeight],
                      std::to_string(static_cast<int>(levels[0].CriticalStyle.Height)));
            // Picking the level shown again stores and shows it again.
            d.pages->cbbSelganttlevelSelect(0);
        }
        ASSERT_TRUE(d.pages->Ok());
        EXPECT_TRUE(Levels(d.plan) == levels) << levels.size();
    }
}

TEST(GanttLevels, EditsStayWithTheirLevelAcrossSwitchesAndReachThePlanOnOk)
{
    for (const bool ok : {true, false}) {
        const TGanttRowStyleList levels = {OddLevel(1), OddLevel(2), OddLevel(3), OddLevel(4), OddLevel(5)};
        Dialog d(levels, true);
        d.pages->cbbSelganttlevelSelect(1);
        d.s().numbers[nfGeneralBarHeight] = "12";
        d.s().barFillStyles[0] = 6;
        d.s().barPrintColors[2] = clRed;
        d.s().ganttBackColor = clBlue;
        d.s().ganttWorkFont.GetFont().SetSize(20);
        d.pages->cbbSelganttlevelSelect(4);
        EXPECT_EQ(d.s().ganttBackColor, levels[4].BackColor);
        d.pages->cbbSelganttlevelSelect(1);
        EXPECT_EQ(d.s().numbers[nfGeneralBarHeight], "12");
        EXPECT_EQ(d.s().barFillStyles[0], 6);
        EXPECT_EQ(d.s().ganttBackColor, clBlue);
        if (!ok) {
            EXPECT_TRUE(Levels(d.plan) == levels); // nothing before OK; a cancel drops the copy
            continue;
        }
        ASSERT_TRUE(d.pages->Ok());
        const TGanttRowStyleList after = Levels(d.plan);
        ASSERT_EQ(after.size(), levels.size());
        TGanttRowStyle expected = levels[1];
        expected.NormalStyle.Height = 12.0;
        expected.CriticalStyle.FillStyle = 6;
        expected.MilestoneStyle.PrintColor = clRed;
        expected.BackColor = clBlue;
        expected.Font.GetFont().SetSize(20);
        EXPECT_TRUE(after[1] == expected);
        for (const std::size_t other : {0u, 2u, 3u, 4u}) EXPECT_TRUE(after[other] == levels[other]) << other;
    }
}

TEST(GanttLevels, BarTextsReachTheThreeBarsOfTheLevelShownOnly)
{
    Dialog d;
    const TGanttRowStyleList levels = Levels(d.plan);
    d.pages->cbbSelganttlevelSelect(2);
    TGanttShowData item = MakeWorkNameItem();
    d.ctr().barStyle.BelowTexts = {item};
    d.ctr().barStyle.Height = 40.0; // only the texts of the bar-text dialog's style count
    ASSERT_TRUE(d.pages->Ok());
    const TGanttRowStyleList after = Levels(d.plan);
    for (const TGanttgraStyle* bar : {&after[2].CriticalStyle, &after[2].NormalStyle, &after[2].MilestoneStyle}) {
        EXPECT_EQ(bar->BelowTexts.size(), 1u);
        EXPECT_EQ(bar->AboveTexts, levels[2].CriticalStyle.AboveTexts);
    }
    EXPECT_EQ(after[2].CriticalStyle.Height, levels[2].CriticalStyle.Height);
    EXPECT_TRUE(after[3] == levels[3]);
}

// A height typed beyond 32 bits cannot be stored: the switch says why and
// stays on the level shown.
TEST(GanttLevels, AFailedStoreKeepsTheLevelShown)
{
    Dialog d;
    const TGanttRowStyleList levels = Levels(d.plan);
    d.pages->cbbSelganttlevelSelect(1);
    d.s().barScreenColors[0] = clRed;
    d.s().numbers[nfMilestoneBarHeight] = "99999999999";
    TScriptedMessageBoxes boxes;
    EXPECT_FALSE(d.pages->cbbSelganttlevelSelect(3));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{platform::Utf16ToUtf8(msg::EnterOneNumber)});
    EXPECT_EQ(d.s().focusedField, nfMilestoneBarHeight);
    EXPECT_EQ(d.s().ganttLevelItem, 1);
    EXPECT_EQ(d.ctr().selectedLevel, 1);
    EXPECT_EQ(d.s().barScreenColors[0], clRed);
    EXPECT_FALSE(d.pages->Ok());
    EXPECT_TRUE(Levels(d.plan) == levels);
    d.s().numbers[nfMilestoneBarHeight] = "9";
    d.pages->cbbSelganttlevelSelect(3);
    ASSERT_TRUE(d.pages->Ok());
    const TGanttRowStyleList after = Levels(d.plan);
    EXPECT_EQ(after[1].CriticalStyle.Color, clRed);
    EXPECT_EQ(after[1].MilestoneStyle.Height, 9.0);
    EXPECT_TRUE(after[3] == levels[3]);
}

// A height from a file beyond 32 bits, left as shown, goes back as loaded at
// a level switch and on OK.
TEST(GanttLevels, AnUntouchedHeightBeyond32BitsIsKept)
{
    TGanttRowStyleList levels = Levels(Tpertgra());
    levels[0].NormalStyle.Height = 1e10;
    levels[1].MilestoneStyle.Height = 3e10;
    Dialog d(levels, true);
    TScriptedMessageBoxes boxes;
    EXPECT_TRUE(d.pages->cbbSelganttlevelSelect(1));
    EXPECT_TRUE(d.pages->Ok());
    EXPECT_TRUE(boxes.Messages().empty());
    const TGanttRowStyleList after = Levels(d.plan);
    EXPECT_EQ(after[0].NormalStyle.Height, 1e10);
    EXPECT_EQ(after[1].MilestoneStyle.Height, 3e10);
}

TEST(GanttPage, TitleAndFlagsAreWrittenOnOkWhicheverLevelShows)
{
    Dialog d;
    d.pages->cbbSelganttlevelSelect(4);
    d.s().ganttTitleFont.GetFont().SetSize(22);
    d.s().ganttTitleScreen = clRed;
    d.s().ganttTitlePrint = clBlue;
    d.s().ganttTitleUnderline = true;
    d.s().ganttTitleFrame = true;
    d.s().numbers[nfGanttTitleGap] = "17";
    ASSERT_TRUE(d.pages->Ok());
    const TGanttSet set = d.plan.GetGanttSet();
    EXPECT_EQ(set.TitleFont.GetFont().Size(), 22);
    EXPECT_EQ(set.TitleColor, clRed);
    EXPECT_EQ(set.TitlePrintColor, clBlue);
    EXPECT_TRUE(d.plan.GetGantt()->titleUnderline);
    EXPECT_TRUE(d.plan.GetGantt()->titleFrame);
    gantt record;
    d.plan.GetGanttRecord(record);
    EXPECT_EQ(record.nametoscaleinv, 17);
}

} // namespace
