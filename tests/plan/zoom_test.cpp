// Zooming the time axis and removing custom information items through the
// whole tree of child plans.
#include "plan_builder.h"

#include "calendar/ruler_scale.h"
#include "gantt/gantt.h"
#include "styles/show_data.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A plan of one work from day 0 to its length.
struct Zoom {
    Tpertgra plan;
    // The builder works on the plan above it, so plan has to be declared first: members are
    // initialised in declaration order.
    PlanBuilder b{plan};
    explicit Zoom(double length, int viewKind)
    {
        b.Nodes(2);
        // The node's time is set directly and no recalculation follows, so the plan's length comes
        // from this value. With length 0 both nodes stand at day 0 and no work is added.
        b.n[1]->SetTimeValue(length);
        if (length > 0) b.Work(0, 1, length);
        plan.SetViewKind(viewKind);
    }
    // The two views keep separate scales, one in the plan and one in its Gantt chart. The cases
    // reach the Gantt one with view kind 0 and this one with kinds 1 and 3.
    Tlistdurinterval_x& Network() { return plan.scaleIntervals; }
    Tlistdurinterval_x& Gantt() { return plan.GetGantt()->rulerScale; }
};

} // namespace

// The expected values follow from 14.5 per day and a plan of 10 days. A change of 50 spreads over
// the plan's whole length, 50 / 10 = 5 a day, giving 19.5 or 9.5. The range 2 to 5 also gains 5,
// not 50 / 3. Where subtracting would pass zero, as with 200 / 10 = 20, the scale is divided by
// 1.05 instead.
TEST(Zoom, StretchAndCompressTheScaleOfTheView)
{
    const struct {
        const char* name;
        int viewKind;
        double length;
        std::function<void(Zoom&)> prepare;
        std::function<void(Tpertgra&)> act;
        double networkDefault, ganttDefault; // afterwards
        // Day 3 lies inside the range 2 to 5, so this value shows a change to the range that
        // leaves the default alone.
        double at3;                          // scale of the view at day 3
    } cases[] = {
        {"stretch the whole axis", 1, 10, nullptr, [](Tpertgra& p) { p.IncreaseRangeScale(-1, -1, 50); }, 19.5, 14.5,
         19.5},
        {"stretch a range", 1, 10, nullptr, [](Tpertgra& p) { p.IncreaseRangeScale(2, 5, 50); }, 14.5, 14.5, 19.5},
        {"stretch in the resource view", 3, 10, nullptr, [](Tpertgra& p) { p.IncreaseRangeScale(-1, -1, 50); }, 19.5,
         14.5, 19.5},
        {"stretch in the Gantt chart", 0, 10, nullptr, [](Tpertgra& p) { p.IncreaseRangeScale(-1, -1, 50); }, 14.5,
         19.5, 19.5},
        {"stretch a plan without length", 1, 0, nullptr, [](Tpertgra& p) { p.IncreaseRangeScale(-1, -1, 50); }, 14.5,
         14.5, 14.5},
        {"compress by the step", 1, 10, nullptr, [](Tpertgra& p) { p.DecreaseRangeScale(-1, -1, 50); }, 9.5, 14.5, 9.5},
        {"compress a narrow plan", 1, 3, nullptr, [](Tpertgra& p) { p.DecreaseRangeScale(-1, -1, 50); }, 14.5, 14.5,
         14.5},
        {"compress past zero", 1, 10, nullptr, [](Tpertgra& p) { p.DecreaseRangeScale(-1, -1, 200); }, 14.5 / 1.05,
         14.5, 14.5 / 1.05},
        {"compress a small default", 1, 10, [](Zoom& z) { z.Network().defaultScale = 0.8; },
         [](Tpertgra& p) { p.DecreaseRangeScale(-1, -1, 50); }, 0.8 / 1.05, 14.5, 0.8 / 1.05},
        {"network tests the default scale", 1, 10,
         [](Zoom& z) {
             // The small default decides here: the range is divided, 8 / 1.05, although 8 - 5
             // would stay above zero.
             z.Network().defaultScale = 0.9;
             z.Network().SetScale(2, 5, 8.0);
         },
         [](Tpertgra& p) { p.DecreaseRangeScale(2, 5, 50); }, 0.9, 14.5, 8.0 / 1.05},
        {"Gantt tests its scale at the end", 0, 10,
         [](Zoom& z) {
             // The same numbers as in the network case, but the Gantt chart subtracts: 8 - 5 = 3,
             // whatever its default.
             z.Gantt().defaultScale = 0.9;
             z.Gantt().SetScale(2, 5, 8.0);
         },
         [](Tpertgra& p) { p.DecreaseRangeScale(2, 5, 50); }, 14.5, 0.9, 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Zoom z(c.length, c.viewKind);
        if (c.prepare) c.prepare(z);
        c.act(z.plan);
        // Both defaults are checked in each case, so a zoom that leaks into the other view's scale
        // fails.
        EXPECT_NEAR(z.Network().defaultScale, c.networkDefault, 1e-9);
        EXPECT_NEAR(z.Gantt().defaultScale, c.ganttDefault, 1e-9);
        EXPECT_NEAR(z.plan.GetScaleAt(3.0), c.at3, 1e-9);
    }
}

TEST(Zoom, PresetScalesByDaysPerStep)
{
    const struct {
        int days;
        // A step of 7 days gets 14.0, which differs from the untouched default of 14.5.
        double scale;
    } presets[] = {{1, 14.5}, {2, 7.5}, {3, 5.5}, {4, 4.25}, {5, 3.25}, {10, 1.4}, {15, 0.9}, {30, 0.4}, {7, 14.0}};
    for (int viewKind : {0, 1}) {
        for (const auto& p : presets) {
            SCOPED_TRACE(p.days);
            Zoom z(10, viewKind);
            z.plan.SetRangeScaleByStep(-1, -1, p.days);
            Tlistdurinterval_x& chosen = viewKind == 0 ? z.Gantt() : z.Network();
            Tlistdurinterval_x& other = viewKind == 0 ? z.Network() : z.Gantt();
            // Compared exactly, since a preset is expected as the very number in the table, not as
            // a computed result.
            EXPECT_EQ(chosen.defaultScale, p.scale);
            EXPECT_EQ(other.defaultScale, kDefaultDayScale);
        }
    }
}

TEST(Zoom, CalendarLengthCountsRestDays)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar({{3, 4}});
    b.Nodes(2);
    b.n[1]->SetTimeValue(6);
    // Six working days plus the two rest days they run across make 8; the project end below stays
    // in working days.
    EXPECT_NEAR(plan.GetCalendarLength(), 8.0, 1e-9);
    EXPECT_NEAR(plan.GetProjectEnd(false), 6.0, 1e-9);
}

TEST(CustomInfo, RemovedFromColumnsAndEveryLevel)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Nodes(2);
    Tedge* top = b.Work(0, 1, 5);
    Tpertgra* child = top->GetOrCreateSubNetwork(&plan);
    PlanBuilder cb(*child);
    cb.Nodes(2);
    Tedge* middle = cb.Work(0, 1, 5);
    Tpertgra* grand = middle->GetOrCreateSubNetwork(child);
    PlanBuilder gb(*grand);
    gb.Nodes(2);
    Tedge* deepest = gb.Work(0, 1, 5);
    // Two items on each work of all three levels, so that removing one leaves another to identify.
    for (Tedge* w : {top, middle, deepest}) {
        AddNewCustomInfoItem(w->GetWorkdata()->customInfo);
        AddNewCustomInfoItem(w->GetWorkdata()->customInfo);
    }
    for (Tpertgra* p : {&plan, child}) AddNewCustomInfoItem(p->GetGantt()->columns.Edit());
    // Taken from the top plan only, yet it serves for the child too: both get one added column and
    // are expected to hold equally many.
    const std::size_t columns = plan.GetGantt()->columns.size();

    plan.RemoveCustomInfo(1);
    EXPECT_EQ(plan.GetGantt()->columns.size(), columns - 1);
    for (Tedge* w : {top, middle, deepest}) {
        const TShowDataList& info = w->GetWorkdata()->customInfo;
        ASSERT_EQ(info.size(), 1u);
        // The remaining item keeps its index 2 and is not renumbered to 1.
        EXPECT_EQ(info[0].Index, 2);
    }
    EXPECT_EQ(child->GetGantt()->columns.size(), columns - 1);
}

TEST(Displacements, RecordsOfTheLayoutsAndTheirRemoval)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Nodes(3, 4.0f);
    // The other two nodes stay together at time 4 and so share one record below.
    b.n[2]->SetTimeValue(6);
    // Removing at a time without a record does nothing.
    plan.RemoveDisplacementAt(4.0);
    EXPECT_EQ(plan.FindDisplacementAt(4.0), nullptr);

    // The logical layout records even an offset of 0; the width stays the largest.
    plan.RecordNodeDisplacement(b.n[2]);
    ASSERT_NE(plan.FindDisplacementAt(6.0), nullptr);
    EXPECT_EQ(plan.FindDisplacementAt(6.0)->width, 0.0);

    // A smaller offset at a time with a record lowers only its smallest offset.
    plan.SetNodeDisplacement(b.n[0], 28.0);
    plan.SetNodeDisplacement(b.n[1], 10.0);
    const Tdisplace* at4 = plan.FindDisplacementAt(4.0);
    ASSERT_NE(at4, nullptr);
    EXPECT_EQ(at4->width, 28.0);
    EXPECT_EQ(at4->smallestOffset, 10.0);
    // The offset is set first because recording reads it from the node: 40 exceeds the width of 28
    // and replaces it, while the smallest offset stays 10.
    b.n[1]->SetXOffset(40.0);
    plan.RecordNodeDisplacement(b.n[1]);
    EXPECT_EQ(at4->width, 40.0);
    EXPECT_EQ(at4->smallestOffset, 10.0);

    // One node at each time is enough to drop the records at 4 and 6, even though n[1] also stands
    // at 4.
    plan.ClearNodeDisplacements({b.n[0], b.n[2]});
    EXPECT_EQ(b.n[0]->GetXOffset(), 0.0);
    EXPECT_EQ(plan.GetDisplacements().size(), 0u);
    // Setting offsets this way moves the nodes without creating a record.
    Tpertgra::SetNodeOffsets({b.n[0], b.n[1]}, 5.0);
    EXPECT_EQ(b.n[1]->GetXOffset(), 5.0);
    EXPECT_TRUE(plan.GetDisplacements().empty());
}
