// The plan's display settings as values and the two snapshot records: what a
// fill reads, that a fill and apply change nothing, and that each field of a
// record lands in its own plan member and nowhere else.

#include "calendar/chart_frame.h"
#include "plan/gantt_state.h"
#include "plan/pertgra.h"
#include "plan/settings_records.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Gives a reference into the plan, so a test that assigns through it changes the plan's first
// chart state directly, without going through a setter. It is good only as long as the plan lives.
TGanttState& First(Tpertgra& plan) { return GanttState(*plan.ganttChart); }

// A fill gathers its values from several places: the radii from metrics, the font from workFont,
// the Gantt settings from the first chart state and the margins from pertgraSet. The second half
// gives pertgraSet values that differ from those sources, to show which side wins.
TEST(PertgraSet, NewPlanTakesMetricsFontsAndMarginsFromTheirOwnPlaces)
{
    Tpertgra plan;
    const TPertgraSet set = plan.GetPertgraSet();
    EXPECT_EQ(set.NodeRadiusX, 9.0);
    EXPECT_EQ(set.NodeRadiusY, 9.0);
    EXPECT_EQ(set.TextGap, 3.0);
    EXPECT_TRUE(set.ShowDurations);
    EXPECT_EQ(set.LeftMargin + set.TopMargin + set.RightMargin + set.BottomMargin, 0.0);
    EXPECT_TRUE(set.Font == *plan.workFont);
    EXPECT_TRUE(set.GanttSet.IsEqual(plan.GetGanttSet()));
    EXPECT_FALSE(plan.GetShowLinkLines());

    // Only the margins of the plan's own record are read.
    plan.pertgraSet.NodeRadiusX = 40;
    plan.pertgraSet.Font.GetFont().SetSize(30);
    plan.pertgraSet.GanttSet.BackColor = 0x123456;
    plan.pertgraSet.LeftMargin = 12.5;
    // The record's own radius was set to 40 above and the metrics now say 14, so the fill must
    // give 14, while the margin of 12.5 comes through from the record.
    plan.metrics.nodeHalfWidth = 14;
    const TPertgraSet after = plan.GetPertgraSet();
    EXPECT_EQ(after.NodeRadiusX, 14.0);
    EXPECT_EQ(after.LeftMargin, 12.5);
    EXPECT_TRUE(after.Font == *plan.workFont);
    EXPECT_NE(after.GanttSet.BackColor, 0x123456);
}

TEST(PertgraSet, GanttSettingsComeFromTheFirstStateOnly)
{
    Tpertgra plan;
    // The other two states get values unlike the first one's, so a fill that read either of them
    // would fail the comparison below. The link lines value is 1 because that is the one value
    // reported as shown.
    GanttState(*plan.ganttSecond).ganttSet.BackColor = 0x0000FF;
    GanttState(*plan.ganttScreen).ganttSet.ShowLinkLines = 1;
    EXPECT_TRUE(plan.GetPertgraSet().GanttSet.IsEqual(First(plan).ganttSet));
    EXPECT_FALSE(plan.GetShowLinkLines());
}

TEST(GanttSet, CopiesAreIndependentAndStoringKeepsTheFontObjects)
{
    Tpertgra plan;
    // The addresses are taken before the store, to show that SetGanttSet writes new values into
    // the existing font objects and that a pointer to one of them stays good.
    const TZkFont* titleFont = &First(plan).ganttSet.TitleFont;
    const TZkFont* textFont = &First(plan).ganttSet.TextFont;
    TGanttSet copy = plan.GetGanttSet();
    copy.TitleFont.GetFont().SetSize(31);
    copy.RowStyles.Edit().resize(3);
    // Size 31 was set on the copy only. It must not reach the plan until the copy is stored.
    EXPECT_NE(First(plan).ganttSet.TitleFont.GetFont().Size(), 31);

    // Storing settings leaves the modified flag as it was, so a caller that wants the plan marked
    // as changed has to do that itself.
    const bool modified = plan.IsModified();
    plan.SetGanttSet(copy);
    EXPECT_EQ(&First(plan).ganttSet.TitleFont, titleFont);
    EXPECT_EQ(&First(plan).ganttSet.TextFont, textFont);
    EXPECT_EQ(First(plan).ganttSet.TitleFont.GetFont().Size(), 31);
    EXPECT_EQ(First(plan).ganttSet.RowStyles.Get().size(), 3u);
    EXPECT_EQ(plan.IsModified(), modified);

    // The plan holds three row styles from the store above. Storing an empty list must leave none
    // of them, so the list is replaced and not merged.
    copy.RowStyles.Edit().clear();
    plan.SetGanttSet(copy);
    EXPECT_TRUE(First(plan).ganttSet.RowStyles.Get().empty());

    // The plan's own settings stored into themselves change nothing.
    const TGanttSet before = plan.GetGanttSet();
    // The argument is the very object being written to, so a store that cleared its target before
    // copying would lose the settings. The separate copy in before would reveal that.
    plan.SetGanttSet(First(plan).ganttSet);
    EXPECT_TRUE(plan.GetGanttSet().IsEqual(before));
}

TEST(GanttSet, LinkLinesFlagIsOneOnlyAndTheRestStays)
{
    struct Case {
        std::int32_t stored;
        bool shown;
    };
    // The flag is stored as an integer and only exactly 1 counts as shown. The value 2 must read
    // as false, which a plain test for non-zero would get wrong.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        Tpertgra plan;
        First(plan).ganttSet.ShowLinkLines = c.stored;
        EXPECT_EQ(plan.GetShowLinkLines(), c.shown) << c.stored;
    }
    Tpertgra plan;
    First(plan).ganttSet.BackColor = 0x00AA00;
    // Passing true twice shows that the setter stores the value and does not toggle it: the stored
    // flag goes 1, 1, 0. The background colour set above must survive all three calls.
    for (const bool show : {true, true, false}) {
        plan.SetShowLinkLines(show);
        EXPECT_EQ(First(plan).ganttSet.ShowLinkLines, show ? 1 : 0);
    }
    EXPECT_EQ(First(plan).ganttSet.BackColor, 0x00AA00u);
}

TEST(PertgraRecord, NewPlanFill)
{
    Tpertgra plan;
    const pertgra r = plan.GetPertgraRecord();
    EXPECT_EQ(r.projectname, plan.title);
    // The record carries pointers to the plan's own font objects, not copies, so they must not be
    // used after the plan is gone.
    EXPECT_EQ(r.projectnamefont, plan.titleFont.get());
    EXPECT_EQ(r.projectnameshowcl, 0xFF00FFu);
    EXPECT_EQ(r.projectnameprintcl, 0u);
    EXPECT_EQ(r.nametoscaleinv, 20);
    EXPECT_FALSE(r.blprojectname);
    EXPECT_EQ(r.workfont, plan.workFont.get());
    EXPECT_EQ(r.workshowcl, 0x00FFFFu);
    EXPECT_EQ(r.workprintcl, 0u);
    EXPECT_EQ(r.vertexfont, plan.nodeFont.get());
    EXPECT_EQ(r.starttime, plan.GetProjectStart());
    EXPECT_TRUE(r.respert);
    EXPECT_FALSE(r.intimeout);
    EXPECT_EQ(r.dateshowmode, 0);
    EXPECT_FALSE(r.crdbline);
}

// One field changed in the record, and where it must show in the plan.
struct PertgraCase {
    const char* name;
    std::function<void(pertgra&)> change;
    // Looks at the plan itself and not at a second record, so a field mixed up in the same way by
    // both fill and apply is still caught.
    std::function<bool(const Tpertgra&)> landed;
};

TEST(PertgraRecord, EachFieldLandsInItsMemberAndNothingElseChanges)
{
    const PertgraCase cases[] = {
        {"title", [](pertgra& r) { r.projectname = "A/B"; }, [](const Tpertgra& p) { return p.title == "A/B"; }},
        {"title screen colour", [](pertgra& r) { r.projectnameshowcl = 0x010203; },
         [](const Tpertgra& p) { return p.titleScreenColor == 0x010203; }},
        {"title print colour", [](pertgra& r) { r.projectnameprintcl = 0x0A0B0C; },
         [](const Tpertgra& p) { return p.titlePrintColor == 0x0A0B0C; }},
        {"title gap", [](pertgra& r) { r.nametoscaleinv = 55; }, [](const Tpertgra& p) { return p.titleGap == 55; }},
        {"always shown", [](pertgra& r) { r.blprojectname = true; },
         [](const Tpertgra& p) { return p.showTitleWithoutGrid; }},
        {"work screen colour", [](pertgra& r) { r.workshowcl = 0x111111; },
         [](const Tpertgra& p) { return p.workTextScreenColor == 0x111111; }},
        {"work print colour", [](pertgra& r) { r.workprintcl = 0x222222; },
         [](const Tpertgra& p) { return p.workTextPrintColor == 0x222222; }},
        {"start", [](pertgra& r) { r.starttime = 1000000800; },
         [](const Tpertgra& p) { return p.GetProjectStart() == 1000000800; }},
        {"active block", [](pertgra& r) { r.activemetrics.criticalLineWidth = 7; },
         [](const Tpertgra& p) { return p.metrics.criticalLineWidth == 7; }},
        {"screen block", [](pertgra& r) { r.showmetrics.backgroundColor = 0x333333; },
         [](const Tpertgra& p) { return p.screenMetrics.backgroundColor == 0x333333; }},
        {"print block", [](pertgra& r) { r.printmetrics.criticalColor = 0x444444; },
         [](const Tpertgra& p) { return p.printMetrics.criticalColor == 0x444444; }},
        {"resource graph", [](pertgra& r) { r.respert = false; },
         [](const Tpertgra& p) { return !p.showResourceCurves; }},
        {"calendar days", [](pertgra& r) { r.intimeout = true; }, [](const Tpertgra& p) { return p.calendarDays; }},
        {"date kind", [](pertgra& r) { r.dateshowmode = -1; }, [](const Tpertgra& p) { return p.dateMode == -1; }},
        {"double line", [](pertgra& r) { r.crdbline = true; }, [](const Tpertgra& p) { return p.criticalDoubleLine; }},
    };
    for (const PertgraCase& c : cases) {
        Tpertgra plan;
        // The clone is taken before any change and serves both as the reference for the
        // comparisons and as the source of the old values.
        std::unique_ptr<Tpertgra> before(plan.Clone());
        pertgra r = plan.GetPertgraRecord();
        c.change(r);
        plan.SetPertgraRecord(r);
        EXPECT_TRUE(c.landed(plan)) << c.name;
        // Setting the changed member back makes the plan equal again: nothing else moved.
        pertgra back = before->GetPertgraRecord();
        // These pointers lead to the clone's fonts. Applying a record takes no fonts from it, so
        // they can be null here and the plan still compares equal afterwards.
        back.projectnamefont = back.workfont = back.vertexfont = nullptr;
        plan.SetPertgraRecord(back);
        EXPECT_TRUE(plan.IsEqual(before.get())) << c.name;
        // The three metrics blocks are compared directly as well, so this check does not depend on
        // what IsEqual covers.
        EXPECT_TRUE(plan.metrics == before->metrics && plan.screenMetrics == before->screenMetrics &&
                    plan.printMetrics == before->printMetrics)
            << c.name;
    }
}

TEST(PertgraRecord, FontsTravelByIdentityAndAreNeverApplied)
{
    Tpertgra plan;
    pertgra r = plan.GetPertgraRecord();
    // The change goes through the record's pointer and shows in the plan at once, with no apply.
    r.projectnamefont->GetFont().SetSize(40);
    EXPECT_EQ(plan.titleFont->GetFont().Size(), 40);

    // Copies by value, made after the size change above, so the title font is expected to stay at
    // size 40.
    const TZkFont title = *plan.titleFont, work = *plan.workFont, node = *plan.nodeFont;
    TZkFont other;
    other.GetFont().SetSize(5);
    r.projectnamefont = &other;
    // One null pointer between two foreign ones covers both cases: the apply must neither take
    // over the local font nor fail on null.
    r.workfont = nullptr;
    r.vertexfont = &other;
    plan.SetPertgraRecord(r);
    EXPECT_TRUE(*plan.titleFont == title);
    EXPECT_TRUE(*plan.workFont == work);
    EXPECT_TRUE(*plan.nodeFont == node);
}

TEST(GanttRecord, NewPlanFillAndDefaults)
{
    Tpertgra plan;
    gantt r;
    plan.GetGanttRecord(r);
    EXPECT_EQ(r.ganttname, First(plan).title);
    EXPECT_EQ(r.nametoscaleinv, 20);
    EXPECT_EQ(r.rowheight, 28);
    EXPECT_EQ(r.linewidthfactor, 1);
    EXPECT_EQ(r.leftinterval, 50);
    EXPECT_EQ(r.topinterval, 100);
    EXPECT_TRUE(r.resgantt);

    // A new plan and the restored defaults differ in row height, 28 against 25. The same record is
    // filled again, so the fill must overwrite the old 28.
    plan.RestoreDefaultSettings();
    plan.GetGanttRecord(r);
    EXPECT_EQ(r.rowheight, 25);
}

struct GanttCase {
    const char* name;
    std::function<void(gantt&)> change;
    std::function<bool(const TGanttState&)> landed;
};

TEST(GanttRecord, EachFieldLandsInTheFirstStateAndNothingElseChanges)
{
    const GanttCase cases[] = {
        {"title", [](gantt& r) { r.ganttname.clear(); }, [](const TGanttState& s) { return s.title.empty(); }},
        {"title gap", [](gantt& r) { r.nametoscaleinv = 33; },
         [](const TGanttState& s) { return s.titleDistance == 33; }},
        {"row height", [](gantt& r) { r.rowheight = 40; }, [](const TGanttState& s) { return s.rowHeight == 40; }},
        {"line factor", [](gantt& r) { r.linewidthfactor = 3; },
         [](const TGanttState& s) { return s.lineWidthFactor == 3; }},
        {"left", [](gantt& r) { r.leftinterval = 7; }, [](const TGanttState& s) { return s.originX == 7; }},
        {"top", [](gantt& r) { r.topinterval = 8; }, [](const TGanttState& s) { return s.originY == 8; }},
        {"frame margin", [](gantt& r) { r.grid.rightmargin = 99; },
         [](const TGanttState& s) { return s.chartFrame.GetSettings().rightmargin == 99; }},
        {"resource graph", [](gantt& r) { r.resgantt = false; },
         [](const TGanttState& s) { return !s.showResourceGraph; }},
    };
    for (const GanttCase& c : cases) {
        Tpertgra plan;
        std::unique_ptr<Tpertgra> before(plan.Clone());
        gantt r;
        plan.GetGanttRecord(r);
        c.change(r);
        plan.SetGanttRecord(r);
        EXPECT_TRUE(c.landed(First(plan))) << c.name;
        // The second state and the Gantt settings are checked while the changed field is still in
        // place, before the old values are put back, so a stray write cannot be hidden by the
        // restore.
        EXPECT_TRUE(GanttState(*plan.ganttSecond).IsEqual(GanttState(*before->ganttSecond))) << c.name;
        EXPECT_TRUE(First(plan).ganttSet.IsEqual(First(*before).ganttSet)) << c.name;
        gantt back;
        before->GetGanttRecord(back);
        plan.SetGanttRecord(back);
        EXPECT_TRUE(plan.IsEqual(before.get())) << c.name;
    }
}

} // namespace
