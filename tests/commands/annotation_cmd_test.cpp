// The annotation commands on a plan in the time-scaled network and in the
// Gantt chart: a drag creates an annotation through the dialog, a drag of its
// body moves it, a drag of its grip resizes it, a double-click edits it, and
// the hover choice keeps, replaces or drops the hover command.
#include "commands/annotation_cmd.h"
#include "commands/command_dialogs.h"
#include "commands/command_factory.h"
#include "commands/select_cmd.h"
#include "plan/biaozhu.h"
#include "tests/gantt/gantt_fixture.h"
#include "tests/plan/plan_builder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One run of the suite: kind 0 takes the Gantt branch of the fixture and any other value the
// time-scaled one. The name becomes part of the test name, so it may hold only letters, digits and
// underscores and must be unique.
struct View {
    const char* name;
    int kind;
};

// Tests that loop over cases call SetUp again for each case. That replaces the plan, so an
// annotation pointer taken earlier must not be used after it.
class AnnotationCommands : public ::testing::TestWithParam<View> {
protected:
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        if (GetParam().kind == 0) {
            // The plan is moved out of the temporary fixture object, so it outlives that object.
            plan = std::move(gantttest::GanttPlan().plan);
            plan->Refresh(TPertDrawMode());
            // The origin is read after the refresh and lies 40 right of and 30 below the chart's
            // corner, so the drags start inside the chart.
            origin = {plan->GetGantt()->GetChartLeft() + 40, plan->GetGantt()->GetChartTop() + 30};
        } else {
            plan = TimeScaledChain({3.0, 4.0});
            origin = {150, 120};
        }
        // A case may have left another zoom behind, and SetUp also runs between cases.
        screen.Zoom = 100;
    }

    // The list of the view, and the one the view does not show.
    TBiaoZhuList& Shown() { return GetParam().kind == 0 ? plan->GetGantt()->annotations : plan->annotations; }
    // The same test as in Shown with the branches swapped, so the two never name the same list.
    TBiaoZhuList& Other() { return GetParam().kind == 0 ? plan->annotations : plan->GetGantt()->annotations; }

    // Press, move and release with the left button, as the window hands them on.
    std::int32_t Drag(CPertCommand& command, const TPosition2D& from, const TPosition2D& to,
                      std::int32_t button = kMouseLeft)
    {
        command.MouseDown(plan.get(), button, from, screen);
        // The mask keeps only the left-button bits, so a right-button drag moves as if no left
        // button were held.
        command.MouseMove(plan.get(), button & kMouseLeft, to, screen);
        // Only the answer of the release is returned; those of the press and the move are dropped.
        return command.MouseUp(plan.get(), button, to, screen);
    }

    // An annotation of 100 by 60 at the origin, made by the create tool.
    TBiaoZhu* Place()
    {
        TScriptedCommandDialogs dialogs;
        dialogs.AnnotationDialog = [](TBiaoZhu&) { return true; };
        CCreateBiaozhu tool;
        EXPECT_EQ(Drag(tool, origin, origin + TPosition2D(100, 60)), 1);
        // The list keeps ownership; callers get a borrowed pointer, or null when the drag created
        // nothing.
        return Shown().empty() ? nullptr : Shown().back().get();
    }

    std::unique_ptr<Tpertgra> plan;
    TPosition2D origin;
    TPertDrawMode screen;
};

TEST_P(AnnotationCommands, DragCreatesThroughTheDialog)
{
    const struct {
        double dx, dy, zoom;
        bool ok;
        // The dialog count tells the two failures apart: a drag that is too short never opens the
        // dialog (0), a cancelled one does (1).
        int dialogs;
        bool created;
    } cases[] = {
        {4, 100, 100, true, 0, false},  // too narrow at 100 %
        {100, 4, 100, true, 0, false},  // too low
        {-50, 50, 100, true, 0, false}, // leftward
        {50, -50, 100, true, 0, false}, // upward
        {5, 5, 100, true, 1, true},     // just far enough
        {3, 3, 200, true, 1, true},     // 5 pixels are 2.5 units at 200 %
        {3, 3, 50, true, 0, false},     // and 10 units at 50 %
        {80, 40, 100, false, 1, false}, // cancelled
    };
    for (const auto& c : cases) {
        // A fresh plan gives each case an empty list, which the size check below counts on. It has
        // to come before the zoom is set, because SetUp puts it back to 100.
        SetUp();
        screen.Zoom = c.zoom;
        TScriptedCommandDialogs dialogs;
        // The text is caught while the dialog is open, since a cancelled annotation is not in the
        // list afterwards.
        std::string textShown;
        dialogs.AnnotationDialog = [&](TBiaoZhu& a) {
            textShown = a.GetText();
            return c.ok;
        };
        CCreateBiaozhu tool;
        const TPosition2D end = origin + TPosition2D(c.dx, c.dy);
        EXPECT_EQ(Drag(tool, origin, end), c.created ? 1 : 0) << c.dx << "," << c.dy << " at " << c.zoom;
        EXPECT_EQ(dialogs.AnnotationDialogCount, c.dialogs) << c.dx << "," << c.dy << " at " << c.zoom;
        EXPECT_EQ(Shown().size(), c.created ? 1u : 0u) << c.dx << "," << c.dy << " at " << c.zoom;
        EXPECT_TRUE(Other().empty());
        // The tool is done after one drag, whether or not an annotation came of it.
        EXPECT_TRUE(tool.IsFinished());
        if (c.dialogs) {
            EXPECT_EQ(textShown, "\xB1\xEA\xD7\xA2"); // "标注"
        }
        // Nothing was added in these cases, and back() on an empty list is undefined.
        if (!c.created) continue;
        const TBiaoZhu& a = *Shown().back();
        EXPECT_NEAR(a.GetTopLeft(*plan).x, origin.x, 1e-6);
        EXPECT_NEAR(a.GetTopLeft(*plan).y, origin.y, 1e-6);
        EXPECT_NEAR(a.GetBottomRight(*plan).x, end.x, 1e-6);
        EXPECT_NEAR(a.GetBottomRight(*plan).y, end.y, 1e-6);
    }
}

TEST_P(AnnotationCommands, DragMovesOrResizes)
{
    // Offsets from the top-left corner of the 100 by 60 annotation.
    const struct {
        const char* name;
        TPosition2D press, release;
        std::int32_t button;
        std::int32_t result;
        // The expected corner is an offset from the origin, the size is absolute. A body drag
        // shifts by release minus press: (80, 55) - (50, 30) = (30, 25). A grip drag takes the
        // release point itself as the size, so a press at (99, 59) released at (140, 80) gives 140
        // by 80, not 141 by 81. A release at (150, 8) is too low and sets both sides to 10, the
        // wide one too.
        TPosition2D topLeft, size;
    } cases[] = {
        {"body", {50, 30}, {80, 55}, kMouseLeft, 1, {30, 25}, {100, 60}},
        {"grip", {99, 59}, {140, 80}, kMouseLeft, 1, {0, 0}, {140, 80}},
        {"grip to a sliver", {101, 61}, {150, 8}, kMouseLeft, 1, {0, 0}, {10, 10}},
        {"near but off the grip", {97, 57}, {107, 67}, kMouseLeft, 1, {10, 10}, {100, 60}},
        {"click", {50, 30}, {50, 30}, kMouseLeft, 0, {0, 0}, {100, 60}},
        {"right button", {50, 30}, {80, 55}, kMouseRight, 0, {0, 0}, {100, 60}},
        {"outside", {150, 30}, {180, 55}, kMouseLeft, 0, {0, 0}, {100, 60}},
    };
    for (const auto& c : cases) {
        SetUp();
        TBiaoZhu* a = Place();
        ASSERT_NE(a, nullptr);
        CMoveBiaoZhu hover;
        // A move without a button comes first, as in the window: it lets the command find the
        // annotation under the pointer before the press.
        hover.MouseMove(plan.get(), 0, origin + c.press, screen);
        EXPECT_EQ(Drag(hover, origin + c.press, origin + c.release, c.button), c.result) << c.name;
        const TPosition2D topLeft = a->GetTopLeft(*plan);
        EXPECT_NEAR(topLeft.x, origin.x + c.topLeft.x, 1e-6) << c.name;
        EXPECT_NEAR(topLeft.y, origin.y + c.topLeft.y, 1e-6) << c.name;
        // Width and height are compared as stored fields; the corner is worked out through the
        // plan and so gets a tolerance.
        EXPECT_DOUBLE_EQ(a->width, c.size.x) << c.name;
        EXPECT_DOUBLE_EQ(a->height, c.size.y) << c.name;
        // Each press must be matched by its release, even where the drag had no effect.
        EXPECT_EQ(hover.GetPressCount(), 0) << c.name;
    }
}

TEST_P(AnnotationCommands, DoubleClickEditsAndReportsOnlyOk)
{
    for (const bool ok : {false, true}) {
        SetUp();
        TBiaoZhu* a = Place();
        ASSERT_NE(a, nullptr);
        // A copy by value, so the old text is still there to compare with after the dialog has
        // worked on the annotation.
        const TBiaoZhu before = *a;
        TScriptedCommandDialogs dialogs;
        dialogs.AnnotationDialog = [&](TBiaoZhu& edited) {
            // The dialog edits the annotation in the list itself, not a copy.
            EXPECT_EQ(&edited, a);
            if (ok) edited.SetText("new");
            return ok;
        };
        const TPosition2D p = origin + TPosition2D(20, 20);
        CMoveBiaoZhu hover;
        hover.MouseMove(plan.get(), 0, p, screen);
        EXPECT_EQ(hover.GetAnnotation(), a);
        // The order of a double-click: down, up, double-click, down, up.
        hover.MouseDown(plan.get(), kMouseLeft, p, screen);
        EXPECT_EQ(hover.MouseUp(plan.get(), kMouseLeft, p, screen), 0);
        EXPECT_EQ(hover.DblClick(plan.get(), screen), ok ? 1 : 0);
        // The second press lies 30 to the right of the first. A command still measuring from the
        // first press would shift the annotation by 30 here.
        hover.MouseDown(plan.get(), kMouseLeft, p + TPosition2D(30, 0), screen);
        EXPECT_EQ(hover.MouseUp(plan.get(), kMouseLeft, p + TPosition2D(30, 0), screen), 0);
        EXPECT_EQ(dialogs.AnnotationDialogCount, 1);
        EXPECT_EQ(a->GetText(), ok ? "new" : before.GetText());
        EXPECT_NEAR(a->GetTopLeft(*plan).x, origin.x, 1e-6) << "the release after a double-click moves nothing";
    }
}

TEST_P(AnnotationCommands, EditAtAPointWithoutAnnotation)
{
    Place();
    TScriptedCommandDialogs dialogs;
    CMoveBiaoZhu hover;
    // The annotation is 100 wide, so 300 to the right misses it: the answer is -1 and no dialog
    // opens. A hit whose dialog is not confirmed answers 0.
    hover.SetCurPoint(origin.x + 300, origin.y);
    EXPECT_EQ(hover.EditBiaoZhuAt(plan.get()), -1);
    EXPECT_EQ(dialogs.AnnotationDialogCount, 0);
    hover.SetCurPoint(origin.x + 10, origin.y + 10);
    EXPECT_EQ(hover.EditBiaoZhuAt(plan.get()), 0);
    EXPECT_EQ(dialogs.AnnotationDialogCount, 1);
}

// The hover choice as a table: where the pointer is, what the slot held, and
// what it holds afterwards.
TEST_P(AnnotationCommands, HoverChoiceKeepsReplacesOrDrops)
{
    ASSERT_NE(Place(), nullptr);
    const TPosition2D on = origin + TPosition2D(10, 10);
    const TPosition2D off = origin + TPosition2D(300, 10);
    // Running is a press without its release, Finished a press and release on the spot. Inside
    // this test the enumerator Other hides the fixture's method of that name.
    enum Held { Empty, Other, Running, Finished };
    enum After { New, Same, None };
    const struct {
        const char* name;
        bool over;
        Held held;
        // 21 is the kind of the annotation command, and -1 goes with a slot left empty.
        std::int32_t answer;
        After after;
    } cases[] = {
        {"over, empty slot", true, Empty, 21, New},
        {"over, another hover command", true, Other, 21, New},
        {"over, its own command", true, Running, 21, Same},
        {"off, a gesture running", false, Running, 21, Same},
        {"off, finished", false, Finished, -1, None},
        {"off, another command stays for the next test", false, Other, 35, Same},
        {"off, empty slot", false, Empty, -1, None},
    };
    // All rows share one annotation, as none of them moves it; only the slot is built anew.
    for (const auto& c : cases) {
        std::unique_ptr<CPertCommand> slot;
        if (c.held == Other) slot = std::make_unique<TSelectGanttCmd>();
        if (c.held == Running || c.held == Finished) {
            slot = std::make_unique<CMoveBiaoZhu>();
            slot->MouseDown(plan.get(), kMouseLeft, on, screen);
            if (c.held == Finished) slot->MouseUp(plan.get(), kMouseLeft, on, screen);
        }
        // Kept for comparing addresses only: the choice may destroy the command it points to, so
        // it must not be dereferenced.
        const CPertCommand* before = slot.get();
        EXPECT_EQ(TSetpertCommand::ChooseAnnotationCommand(plan.get(), slot, c.over ? on : off), c.answer) << c.name;
        switch (c.after) {
        case New:
            // This has to stop the test on null, because the kind is read through the slot below.
            ASSERT_NE(slot, nullptr) << c.name;
            EXPECT_NE(slot.get(), before) << c.name;
            EXPECT_EQ(slot->GetKind(), 21) << c.name;
            break;
        case Same: EXPECT_EQ(slot.get(), before) << c.name; break;
        case None: EXPECT_EQ(slot, nullptr) << c.name; break;
        }
    }
}

// Every test above runs once for each view, under names ending in /TimeScaled and /Gantt.
INSTANTIATE_TEST_SUITE_P(Views, AnnotationCommands, ::testing::Values(View{"TimeScaled", 1}, View{"Gantt", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
