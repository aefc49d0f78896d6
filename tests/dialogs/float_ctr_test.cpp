// The float dialog without a window: where the scroll bar starts and how far
// it reaches, the moves it applies (whole days from the start node, the latest
// start at the end of the bar), and Cancel or closing, which put the plan back
// as it was at opening, node times and project start included.
#include "dialogs/work/float_ctr.h"

#include "bench/plan_generator.h"
#include "plan/schedule_memo.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/plan/plan_builder.h"
#include "tests/plan/schedule_cases.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string U8(const UnicodeString& text) { return platform::Utf16ToUtf8(text); }

// 0 -A2-> 1 -B10-> 3 on the critical path; 1 -C3.5-> 2 -D2-> 3 with 4.5 days
// of float; 1 -E1-> 4, a loose end; 5 -F1-> 2, a work alone on a source node.
struct Floats {
    Tpertgra plan;
    PlanBuilder b{plan};
    Tedge* a = nullptr;
    Tedge* c = nullptr;
    Tedge* e = nullptr;
    Tedge* f = nullptr;
    std::unique_ptr<Tpertgra> before;

    Floats()
    {
        testsupport::EnsureQtApp();
        b.Calendar();
        plan.SetViewKind(1);
        b.Nodes(6);
        a = b.Work(0, 1, 2.0);
        b.Work(1, 3, 10.0);
        c = b.Named(b.Work(1, 2, 3.5), "Pour");
        b.Work(2, 3, 2.0);
        e = b.Work(1, 4, 1.0);
        f = b.Work(5, 2, 1.0);
        b.Schedule();
        plan.Refresh(TPertDrawMode());
    }
    // The plan as the dialog finds it, to compare with after a Cancel.
    void Keep() { before.reset(plan.Clone()); }
    double Delay(const Tedge* w) const { return w->GetStart() - w->GetStartNode()->GetTime(); }
};

} // namespace

TEST(FloatCtr, OpeningSetsTheBarFromTheDelayAndTheFloat)
{
    const struct {
        const char* what;
        char work;
        double delay; // set before opening (-1: the work stays where it is)
        int max, position;
        const char *left, *right;
        double start; // after opening
    } cases[] = {
        {"a critical work", 'a', -1, 0, 0, "0", "0", 0.0},
        {"at its node", 'c', -1, 4, 0, "0", "4.5", 2.0},
        {"half a day after its node stays", 'c', 0.5, 4, 0, "0.5", "4", 2.5},
        {"two and a half days after: put on the second day", 'c', 2.5, 4, 2, "2", "2", 4.0},
    };
    for (const auto& k : cases) {
        Floats p;
        Tedge* w = k.work == 'a' ? p.a : p.c;
        if (k.delay >= 0) w->SetStartOffset(w->GetStartNode()->GetTime() + k.delay, &p.plan);
        TtimedicfmCtr ctr(&p.plan, &p.plan, w);
        ctr.Activate();
        EXPECT_EQ(ctr.ScrollMax, k.max) << k.what;
        EXPECT_EQ(ctr.UpDownMax, k.max) << k.what;
        EXPECT_EQ(ctr.ScrollPosition, k.position) << k.what;
        EXPECT_EQ(ctr.UpDownPosition, k.position) << k.what;
        EXPECT_EQ(U8(ctr.LeftText), k.left) << k.what;
        EXPECT_EQ(U8(ctr.RightText), k.right) << k.what;
        EXPECT_DOUBLE_EQ(w->GetStart(), k.start) << k.what;
    }
}

TEST(FloatCtr, MovesAreWholeDaysAndTheEndOfTheBarIsTheLatestStart)
{
    Floats p;
    TtimedicfmCtr ctr(&p.plan, &p.plan, p.c);
    int changes = 0;
    ctr.PlanChanged = [&changes] { ++changes; };
    ctr.Activate();
    EXPECT_EQ(U8(ctr.WorkName), "Pour");
    EXPECT_EQ(U8(ctr.DurationText), "3.50");

    ctr.ScrollBarChanged(3);
    EXPECT_DOUBLE_EQ(p.c->GetStart(), 5.0);
    EXPECT_EQ(U8(ctr.LeftText), "3");
    EXPECT_EQ(U8(ctr.RightText), "1");
    EXPECT_EQ(ctr.UpDownPosition, 3);
    const TDateTime day0 = SecondsToDateTime(kPlanStart);
    EXPECT_DOUBLE_EQ(ctr.WorkStart, day0 + 5.0);
    EXPECT_DOUBLE_EQ(std::floor(ctr.LatestStart), day0 + 6.0);

    ctr.ScrollBarChanged(4);
    EXPECT_DOUBLE_EQ(p.c->GetStart(), 6.5) << "the latest start, not a whole day";
    EXPECT_EQ(changes, 2);

    // The up-down's arrows only show their position; the release applies it.
    ctr.UpDownChanged(1);
    EXPECT_EQ(U8(ctr.LeftText), "1");
    EXPECT_DOUBLE_EQ(p.c->GetStart(), 6.5);
    ctr.UpDownReleased();
    EXPECT_EQ(ctr.ScrollPosition, 1);
    EXPECT_DOUBLE_EQ(p.c->GetStart(), 3.0);
}

TEST(FloatCtr, TheEndOfTheBarMovesNothingWhereTheChainEndsOffTheCriticalPath)
{
    Floats p;
    ASSERT_FALSE(p.e->GetChainEndNode()->IsCritical());
    TtimedicfmCtr ctr(&p.plan, &p.plan, p.e);
    ctr.Activate();
    ASSERT_GT(ctr.ScrollMax, 2);
    ctr.ScrollBarChanged(2);
    ctr.ScrollBarChanged(ctr.ScrollMax);
    EXPECT_DOUBLE_EQ(p.Delay(p.e), 2.0);
}

TEST(FloatCtr, CancelOrClosingPutsThePlanBackAndOkKeepsTheLastMove)
{
    const struct {
        const char* what;
        char work;
        std::vector<int> moves;
        bool ok;
        bool moved; // the plan differs from the one at opening
    } cases[] = {
        {"cancel after moves", 'c', {3, 4, 1}, false, false},
        {"a work alone on its source node: cancel moves the node back", 'f', {2, 5}, false, false},
        {"ok keeps the last move", 'c', {3, 1}, true, true},
        {"ok after moving there and back", 'c', {3, 0}, true, false},
        {"ok without a move", 'c', {}, true, false},
    };
    for (const auto& k : cases) {
        Floats p;
        p.Keep();
        std::vector<TPosition2D> places;
        for (const Tvertex* v : p.plan.GetNodes()) places.push_back(v->GetPosition());
        Tedge* w = k.work == 'c' ? p.c : p.f;
        TtimedicfmCtr ctr(&p.plan, &p.plan, w);
        int changes = 0;
        ctr.PlanChanged = [&changes] { ++changes; };
        ctr.Activate();
        for (int m : k.moves) ctr.ScrollBarChanged(m);
        const int moves = changes;
        if (k.ok) ctr.Ok();
        else ctr.Cancel();
        ctr.Close();
        EXPECT_EQ(ctr.HasMovedPlan(), k.moved) << k.what;
        EXPECT_EQ(p.plan.IsEqual(p.before.get()), !k.moved) << k.what;
        if (!k.moved) {
            for (std::size_t i = 0; i < places.size(); ++i)
                EXPECT_EQ(p.plan.GetNodes()[i]->GetPosition(), places[i]) << k.what << " node " << i;
        }
        if (k.moved) {
            EXPECT_DOUBLE_EQ(p.Delay(w), k.moves.back()) << k.what;
        }
        // A restoring close draws the plan again; nothing to draw when nothing moved.
        EXPECT_EQ(changes, moves + (!k.moved && moves > 0 ? 1 : 0)) << k.what;
    }
}

// A work alone on its source node moves the node: the days count from where
// the node was at opening, not from where the last move left it.
TEST(FloatCtr, PositionsCountFromTheNodeTimeAtOpening)
{
    Floats p;
    const double node = p.f->GetStartNode()->GetTime();
    TtimedicfmCtr ctr(&p.plan, &p.plan, p.f);
    ctr.Activate();
    ctr.ScrollBarChanged(2);
    EXPECT_DOUBLE_EQ(p.f->GetStartNode()->GetTime(), node + 2.0);
    ctr.ScrollBarChanged(3);
    EXPECT_DOUBLE_EQ(p.f->GetStart(), node + 3.0);
    EXPECT_DOUBLE_EQ(p.f->GetStartNode()->GetTime(), node + 3.0);
}

// The earliest source node alone moved: the project start follows it, and
// Cancel puts the project start back with the nodes.
TEST(FloatCtr, CancelPutsTheProjectStartBack)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar();
    plan.SetViewKind(1);
    b.Nodes(3);
    Tedge* shortWork = b.Work(0, 2, 2.0);
    b.Work(1, 2, 5.0);
    plan.RenumberAndRecalculate();
    // The long work starts a day later: the short one alone holds the project start.
    b.n[1]->GetFirstWork()->SetStartOffset(1.0, &plan);
    plan.Refresh(TPertDrawMode());
    ASSERT_EQ(plan.GetProjectStart(), kPlanStart);
    std::unique_ptr<Tpertgra> before(plan.Clone());
    const TDateTime day0 = SecondsToDateTime(kPlanStart);

    TtimedicfmCtr ctr(&plan, &plan, shortWork);
    ctr.Activate();
    ASSERT_GE(ctr.ScrollMax, 3);
    ctr.ScrollBarChanged(2);
    EXPECT_NE(plan.GetProjectStart(), kPlanStart);
    ctr.ScrollBarChanged(3);
    EXPECT_DOUBLE_EQ(ctr.WorkStart, day0 + 3.0) << "three days after the node's day at opening";
    ctr.Cancel();
    ctr.Close();
    EXPECT_EQ(plan.GetProjectStart(), kPlanStart);
    EXPECT_TRUE(plan.IsEqual(before.get()));
}

// Activated again (after another window had the focus), the dialog keeps what
// it loaded: the moved work is not taken for the one it opened with.
TEST(FloatCtr, LoadsOncePerShowing)
{
    Floats p;
    p.Keep();
    TtimedicfmCtr ctr(&p.plan, &p.plan, p.c);
    ctr.Activate();
    ctr.ScrollBarChanged(3);
    ctr.Activate();
    EXPECT_EQ(ctr.ScrollPosition, 3);
    EXPECT_EQ(U8(ctr.RightText), "1");
    ctr.Cancel();
    ctr.Close();
    EXPECT_TRUE(p.plan.IsEqual(p.before.get()));
    // A new showing loads again.
    ctr.Activate();
    EXPECT_EQ(ctr.ScrollPosition, 0);
    EXPECT_EQ(U8(ctr.RightText), "4.5");
}

// Each step recalculates only what the move can change: after every step the
// plan is the one a twin gets whose steps each take the whole pass, also
// after a work was lengthened while the dialog was open. On plans
// with rest days, parts of their own, dummies, auxiliary and split works, a
// work alone on its source node, and a child plan holding the moved work.
TEST(FloatCtr, EveryStepIsTheWholePass)
{
    testsupport::EnsureQtApp();
    const struct {
        const char* name;
        std::function<std::unique_ptr<Tpertgra>()> make;
        bool inChild; // the moved works are those of the first child plan
    } plans[] = {
        {"mixed plan", schedulecases::MixedPlan, false},
        {"a child plan of the mixed plan", schedulecases::MixedPlan, true},
        {"layered plan", [] { return GenerateLayeredPlan(600, 7); }, false},
        {"a work alone on its source node",
         [] {
             Floats p;
             return std::unique_ptr<Tpertgra>(p.plan.Clone());
         },
         false},
    };
    // The plan as a planner meets it: its last pass kept; and the holder of
    // the works to move.
    const auto prepare = [](const std::unique_ptr<Tpertgra>& plan, bool inChild) {
        plan->RenumberAndRecalculate();
        plan->CalculateTimesAllParts();
        plan->SetViewKind(1);
        plan->Refresh(TPertDrawMode());
        std::vector<Tedge*> works;
        plan->GetWorks(works);
        for (Tedge* w : works)
            if (inChild && w->GetSubNetwork()) return w->GetSubNetwork();
        return inChild ? nullptr : plan.get();
    };
    // The works moved, by their place in the holder's works.
    const auto movedWorks = [](Tpertgra& holder) {
        std::vector<Tedge*> works;
        holder.GetWorks(works);
        std::vector<std::size_t> moved;
        for (std::size_t i = 0; i < works.size() && moved.size() < 4; ++i)
            if (!works[i]->IsDummy() && works[i]->GetTotalFloat() >= 2.0) moved.push_back(i);
        return moved;
    };
    for (const auto& p : plans) {
        SCOPED_TRACE(p.name);
        // Every step of one showing per work, one after the other as the
        // planner makes them; then the same steps on the twin, its schedule
        // memory forgotten before each.
        std::vector<std::string> made;
        for (bool whole : {false, true}) {
            const std::unique_ptr<Tpertgra> plan = p.make();
            Tpertgra* holder = prepare(plan, p.inChild);
            ASSERT_NE(holder, nullptr);
            const std::vector<std::size_t> moved = movedWorks(*holder);
            EXPECT_FALSE(moved.empty());
            std::size_t step = 0;
            for (std::size_t index : moved) {
                std::vector<Tedge*> works;
                holder->GetWorks(works);
                TtimedicfmCtr ctr(plan.get(), holder, works[index]);
                // The window draws the plan after every step.
                Tpertgra* drawn = plan.get();
                ctr.PlanChanged = [drawn] {
                    TRecordingCanvas canvas;
                    TPertDrawMode mode;
                    mode.Canvas = &canvas;
                    drawn->Draw(mode);
                };
                ctr.Activate();
                Tedge* other = works[index == 0 ? 1 : 0];
                for (int position : {1, 2, 0, ctr.ScrollMax, 1}) {
                    // Another window lengthens a work while the dialog is
                    // open: the next step cannot lean on the last pass.
                    if (position == 0) other->SetDuration(other->GetDuration() + 1.0);
                    if (whole) holder->GetScheduleMemo().Forget();
                    ctr.ScrollBarChanged(position);
                    if (!whole) made.push_back(schedulecases::ScheduleOf(*plan));
                    else
                        ASSERT_EQ(schedulecases::ScheduleOf(*plan), made[step])
                            << "work " << index << ", position " << position;
                    ++step;
                }
                ctr.Ok();
                ctr.Close();
            }
        }
    }
}
