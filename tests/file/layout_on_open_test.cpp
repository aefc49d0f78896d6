// Layout through the document wrapper: a file older than the version text "2"
// opens with its rows spaced, a current one keeps what it stored; the
// time-scale presets switch the scale and the upper rulers of the current view.
#include "calendar/chart_frame.h"
#include "calendar/frame_snapshots.h"
#include "file/plan_file.h"
#include "gantt/gantt.h"
#include "plan_fixture.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace filetest;

// Two works leaving node 1 end at nodes sharing time 5 on colliding rows.
std::unique_ptr<Tpertgra> CrowdedPlan()
{
    auto plan = std::make_unique<Tpertgra>();
    PlanBuilder b(*plan);
    b.Calendar();
    b.Nodes(4);
    b.Work(0, 1, 5.0);
    b.Work(0, 2, 5.0);
    b.Work(1, 3, 5.0);
    b.Work(2, 3, 5.0);
    plan->RenumberAndRecalculate();
    plan->SetViewKind(1);
    return plan;
}

TEST(LayoutOnOpen, OldestEnvelopeSpacesTheRowsCurrentKeepsThem)
{
    testsupport::TempDir dir;
    const std::string path = dir.File("plan.prt");
    auto plan = CrowdedPlan();
    ASSERT_TRUE(Save(*plan, path));
    const std::string current = FileBytes(path);
    auto kept = Open(path);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->displacements.empty());

    const std::string section = current.substr(5, current.size() - 9);
    const std::string olderPath = dir.File("older.prt");
    testsupport::WriteAll(olderPath, Envelope("1.55", section));
    auto spaced = Open(olderPath);
    ASSERT_NE(spaced, nullptr);
    ASSERT_EQ(spaced->displacements.size(), 1u);
    EXPECT_EQ(spaced->displacements[0]->time, 5.0);
    EXPECT_EQ(spaced->displacements[0]->width, 28.0);
}

TEST(ScalePresets, ScaleAndRulersOfTheCurrentView)
{
    struct Case {
        int kind;
        int days;
        bool dayShown;
        bool yearBefore, monthBefore;
        double scale;
        bool year, month;
    };
    const Case cases[] = {
        {1, 10, true, true, false, 1.4, false, true}, {1, 1, true, true, false, 14.5, false, true},
        {1, 15, true, false, false, 0.9, true, true}, {1, 15, false, false, false, 0.9, false, false},
        {1, 30, true, false, true, 0.4, true, false}, {1, 30, false, false, true, 0.4, false, false},
        {1, 30, false, true, true, 0.4, true, false}, {1, 20, true, true, true, 14.0, true, true},
        {3, 5, true, true, false, 3.25, false, true}, {0, 1, true, true, false, 14.5, false, true},
    };
    for (const Case& c : cases) {
        Tpertgra plan;
        plan.SetViewKind(c.kind);
        Tpertgrid* frame = c.kind == 0 ? plan.GetGanttGrid() : plan.GetGrid();
        Tpertgrid* other = c.kind == 0 ? plan.GetGrid() : plan.GetGanttGrid();
        gridstruct r = frame->GetSettings();
        r.topscale[4] = c.dayShown;
        r.topscale[0] = c.yearBefore;
        r.topscale[1] = c.monthBefore;
        frame->SetSettings(r);
        const gridstruct otherBefore = other->GetSettings();
        plan.SetGanttRangeScale(10.0, 12.0, 3.0); // an interval the preset keeps
        TPertHeader(&plan).SetScalePreset(-1.0, -1.0, c.days);
        const Tlistdurinterval_x& scale = c.kind == 0 ? plan.GetGantt()->rulerScale : plan.scaleIntervals;
        const Tlistdurinterval_x& untouched = c.kind == 0 ? plan.scaleIntervals : plan.GetGantt()->rulerScale;
        EXPECT_DOUBLE_EQ(scale.defaultScale, c.scale) << c.kind << " " << c.days;
        EXPECT_DOUBLE_EQ(untouched.defaultScale, 14.5);
        EXPECT_DOUBLE_EQ(plan.GetGantt()->rulerScale.GetScaleAt(11.0), 3.0);
        const gridstruct after = frame->GetSettings();
        EXPECT_EQ(after.topscale[0], c.year) << c.kind << " " << c.days << " " << c.dayShown;
        EXPECT_EQ(after.topscale[1], c.month) << c.kind << " " << c.days << " " << c.dayShown;
        EXPECT_EQ(after.topscale[4], c.dayShown);
        EXPECT_EQ(other->GetSettings().topscale, otherBefore.topscale);
    }
}

TEST(StandaloneWork, LandsOnAFreeRow)
{
    testsupport::EnsureQtApp(); // the refresh rebuilds the Gantt rows, which measure their texts
    auto plan = CrowdedPlan();
    plan->showGrid = false;
    plan->SetOrigin(0.0, 0.0);
    plan->Refresh(TPertDrawMode());
    for (Tvertex* v : plan->GetNodes()) ASSERT_EQ(v->GetRow(), 0);
    Tworkdata data;
    data.SetStart(0.0);
    data.SetDuration(3.0);
    // At the y of row 0, which the works take over the span: the next row.
    Tedge* w = plan->AddStandaloneWork(TPosition2D(10.0, 2.0), &data);
    EXPECT_EQ(w->GetRow(), 1);
    EXPECT_EQ(w->GetStartNode()->GetRow(), 1);
    // Far below: the row at the point.
    Tworkdata later;
    later.SetStart(0.0);
    later.SetDuration(3.0);
    Tedge* low = plan->AddStandaloneWork(TPosition2D(10.0, 50.0 * 6 + 10.0), &later);
    EXPECT_EQ(low->GetRow(), 6);
}

} // namespace
