// The delete tool and the delete dialog's rules: one work through the dialog,
// several after the question, the Gantt outline repaired after a child plan's
// work goes (its parent follows, an emptied child plan is dropped), and the
// answers that tell the window whether to record an undo step.
#include "bench/gantt_plan_generator.h"
#include "commands/command_dialogs.h"
#include "commands/command_factory.h"
#include "commands/delete_cmd.h"
#include "core/cursors.h"
#include "core/messages.h"
#include "core/text_layout.h"
#include "dialogs/work/delete_ctr.h"
#include "file/plan_file.h"
#include "model/work_kinds.h"
#include "platform/cursor.h"
#include "platform/messagebox.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/gantt/gantt_fixture.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

bool Holds(const Tpertgra& plan, const Tedge* work)
{
    const std::vector<Tedge*> works = plan.GetWorksByStart();
    return std::find(works.begin(), works.end(), work) != works.end();
}

// 0 -> 1 -> 2 -> 3 in the time-scaled network, numbered 1, 2, 3.
struct Chain {
    Tpertgra plan;
    Tedge* w[3] = {};
    Chain()
    {
        testsupport::EnsureQtApp();
        PlanBuilder b(plan);
        b.Calendar();
        plan.SetViewKind(1);
        b.Nodes(4);
        w[0] = b.Named(b.Work(0, 1, 3.0), "A");
        w[1] = b.Named(b.Work(1, 2, 4.0), "B");
        w[2] = b.Named(b.Work(2, 3, 2.0), "C");
        for (int i = 0; i < 3; ++i) w[i]->SetWorkNumber(i + 1);
        plan.RenumberAndRecalculate();
        plan.Refresh(TPertDrawMode());
    }
};

class DeleteNetwork : public ::testing::Test {
protected:
    TPosition2D Middle(const Tedge* work) const
    {
        return (work->GetStartNode()->GetPosition() + work->GetEndNode()->GetPosition()) * 0.5;
    }
    std::int32_t DoubleClickAt(const TPosition2D& p)
    {
        del->SetCurPoint(p.x, p.y);
        return del->DblClick(&plan, TPertDrawMode());
    }

    Chain chain;
    Tpertgra& plan = chain.plan;
    Tedge* const* w = chain.w;
    std::unique_ptr<CPertCommand> del = TSetpertCommand::CreateDeleteCommand(&plan);
    TScriptedCommandDialogs dialogs;
};

TEST_F(DeleteNetwork, DoubleClickOpensTheDialogForTheWork)
{
    ASSERT_EQ(del->GetKind(), 25);
    UnicodeString caption;
    for (const bool ok : {false, true}) {
        dialogs.DeleteDialog = [&caption, ok](TDeletefmCtr& ctr) {
            caption = ctr.GetWorkCaption();
            return ok && ctr.Ok();
        };
        EXPECT_EQ(DoubleClickAt(Middle(w[1])), ok ? 1 : 0);
        EXPECT_EQ(caption, u"B");
        EXPECT_EQ(Holds(plan, w[1]), !ok);
    }
    // Away from every work: no dialog, no change.
    dialogs.DeleteDialogCount = 0;
    EXPECT_EQ(DoubleClickAt(Middle(w[0]) + TPosition2D(0, 6 * plan.GetRowHeight())), 0);
    EXPECT_EQ(dialogs.DeleteDialogCount, 0);
}

TEST_F(DeleteNetwork, SeveralWorksAfterTheQuestionKeepTheOtherNumbers)
{
    for (const int answer : {IDNO, IDYES}) {
        TScriptedMessageBoxes boxes;
        boxes.Answer(answer);
        plan.SelectWorksInRect(Middle(w[0]), Middle(w[0]));
        TDeleteCmd command;
        EXPECT_EQ(command.DeleteWorks(&plan, {w[0], w[1]}), answer == IDYES ? 1 : 0);
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Messages()[0].Text, UnicodeString(msg::AskDelete));
        EXPECT_EQ(boxes.Messages()[0].Caption, msg::CaptionWarning);
        EXPECT_EQ(boxes.Messages()[0].Flags, MB_YESNO | MB_ICONQUESTION);
        EXPECT_TRUE(plan.GetSelectedWorks().empty());
        EXPECT_EQ(Holds(plan, w[0]), answer == IDNO);
    }
    EXPECT_EQ(dialogs.DeleteDialogCount, 0);
    EXPECT_EQ(w[2]->GetWorkNumber(), 3);
}

TEST_F(DeleteNetwork, ReleaseOfAnotherButtonChangesNothing)
{
    const TPosition2D from = Middle(w[0]) + TPosition2D(-40, -30);
    const TPosition2D to = Middle(w[2]) + TPosition2D(40, 30);
    del->MouseDown(&plan, kMouseLeft, from, TPertDrawMode());
    del->MouseMove(&plan, kMouseLeft, to, TPertDrawMode());
    TScriptedMessageBoxes boxes;
    EXPECT_EQ(del->MouseUp(&plan, kMouseRight, to, TPertDrawMode()), 0);
    EXPECT_TRUE(boxes.Messages().empty());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Holds(plan, w[i]));
}

// A network view's refresh leaves the Gantt rows stale, and the deletion then
// tells from the works themselves whether the plan is renumbered after it;
// with the rows built it asks them. Both must leave the same plan, also where
// no work deleted has a row: a dummy, a later segment, a work outside the
// display range.
TEST(DeleteNetworkRows, StaleRowsDeleteAsBuiltRowsDo)
{
    testsupport::EnsureQtApp();
    // 0 -W-> 1 -C(10)-> 2 -E(4)-> 3, E split after a day. Deleting W deletes
    // node 0, and only the renumbering that follows a work with a row brings
    // the plan's start back to day 0.
    struct Built {
        Tpertgra plan;
        std::vector<Tedge*> works; // W, C, E's later segment
    };
    const auto build = [](Built& b, double first, const char* type, bool range) {
        PlanBuilder pb(b.plan);
        pb.Calendar();
        b.plan.SetViewKind(1);
        pb.Nodes(4);
        Tedge* w = pb.Named(pb.Work(0, 1, first, type), "W");
        Tedge* c = pb.Named(pb.Work(1, 2, 10.0), "C");
        Tedge* e = pb.Named(pb.Work(2, 3, 4.0), "E");
        int number = 0;
        for (Tedge* x : {w, c, e}) x->SetWorkNumber(++number);
        b.plan.RenumberAndRecalculate();
        e->SplitAt(1.0, &b.plan);
        b.plan.RenumberAndRecalculate();
        if (range) b.plan.SetDisplayRange(kPlanStart + 4 * kDay, kPlanStart + 30 * kDay);
        b.plan.Refresh(TPertDrawMode());
        b.works = {w, c, e->GetNextSegment()};
    };
    const struct {
        const char* what;
        double first;             // W's duration
        const char* type;         // W's kind
        bool range;               // days 4 to 30 shown
        std::vector<int> deleted; // indices into Built::works
    } cases[] = {
        {"a listed work", 5.0, nullptr, false, {0}},
        {"a work of the other kind", 5.0, workkind::Other, false, {0}},
        {"a later segment", 5.0, nullptr, false, {2}},
        {"a work before the display range", 2.0, nullptr, true, {0}},
        {"a work reaching into the display range", 5.0, nullptr, true, {0}},
        {"a work of the other kind and a later segment", 5.0, workkind::Other, false, {0, 2}},
        {"a listed work and a later segment", 5.0, nullptr, false, {2, 0}},
    };
    for (const auto& c : cases) {
        Built stale, built;
        build(stale, c.first, c.type, c.range);
        build(built, c.first, c.type, c.range);
        ASSERT_TRUE(stale.plan.AreGanttRowsStale()) << c.what;
        (void)built.plan.GetGantt();
        ASSERT_FALSE(built.plan.AreGanttRowsStale()) << c.what;
        for (Built* b : {&stale, &built}) {
            TScriptedCommandDialogs dialogs;
            dialogs.DeleteDialog = [](TDeletefmCtr& ctr) { return ctr.Ok(); };
            TScriptedMessageBoxes boxes;
            boxes.Answer(IDYES);
            std::vector<Tedge*> works;
            for (const int i : c.deleted) works.push_back(b->works[static_cast<std::size_t>(i)]);
            ASSERT_EQ(TDeleteCmd().DeleteWorks(&b->plan, works), 1) << c.what;
            b->plan.RecalculateAndRefresh(TPertDrawMode());
        }
        EXPECT_TRUE(stale.plan.IsEqual(&built.plan)) << c.what;
        ASSERT_EQ(stale.plan.nodes.size(), built.plan.nodes.size()) << c.what;
        for (std::size_t i = 0; i < stale.plan.nodes.size(); ++i) {
            EXPECT_EQ(stale.plan.nodes[i]->GetNumber(), built.plan.nodes[i]->GetNumber()) << c.what << " node " << i;
            EXPECT_EQ(stale.plan.nodes[i]->GetTime(), built.plan.nodes[i]->GetTime()) << c.what << " node " << i;
        }
    }
}

// The delete tool lays the plan out once, after the deletion: what it leaves
// is what it left when the dialog laid the plan out as well. The plans have
// rest days, child plans, split works and works on many rows.
TEST(DeleteNetworkRows, OneLayoutAfterTheToolLeavesWhatTheDialogsLayoutLeft)
{
    testsupport::EnsureQtApp();
    for (const int view : {1, 2}) {
        std::unique_ptr<Tpertgra> pristine = GenerateGanttPlan(400, 3);
        unsigned r = 7919;
        for (Tedge* w : pristine->GetWorksByStart()) {
            r = r * 1103515245u + 12345u;
            w->SetRow(static_cast<double>((r >> 16) % 40));
        }
        pristine->SetViewKind(view);
        pristine->Refresh(TPertDrawMode());
        const std::size_t count = pristine->GetWorksByStart().size();
        for (std::size_t i = 0; i < count; i += 9) {
            std::unique_ptr<Tpertgra> once(pristine->Clone()), twice(pristine->Clone());
            for (const bool dialogLaysOut : {false, true}) {
                Tpertgra& plan = dialogLaysOut ? *twice : *once;
                plan.SetViewKind(view);
                plan.Refresh(TPertDrawMode());
                TScriptedCommandDialogs dialogs;
                dialogs.DeleteDialog = [dialogLaysOut](TDeletefmCtr& ctr) {
                    if (dialogLaysOut) ctr.LayoutFollows = false;
                    return ctr.Ok();
                };
                ASSERT_EQ(TDeleteCmd().DeleteWorks(&plan, {plan.GetWorksByStart()[i]}), 1) << i;
                plan.RecalculateAndRefresh(TPertDrawMode());
            }
            ASSERT_TRUE(once->IsEqual(twice.get())) << "view " << view << " work " << i;
            for (std::size_t k = 0; k < once->nodes.size(); ++k) {
                ASSERT_EQ(once->nodes[k]->GetPosition(), twice->nodes[k]->GetPosition()) << view << " " << i;
                const Tedge* a = once->nodes[k]->GetFirstWork();
                const Tedge* b = twice->nodes[k]->GetFirstWork();
                for (; a && b; a = a->GetNextWork(), b = b->GetNextWork())
                    for (int p = 0; p < 4; ++p) {
                        ASSERT_EQ(a->GetDrawnPoints()[p].x, b->GetDrawnPoints()[p].x) << view << " " << i;
                        ASSERT_EQ(a->GetDrawnPoints()[p].y, b->GetDrawnPoints()[p].y) << view << " " << i;
                    }
            }
        }
    }
}

TEST(DeleteDialog, NetworkChoicesAndHonestResults)
{
    // Milestone links are not cut in a network view; no box changes nothing.
    const struct {
        const char* what;
        bool work, successors, predecessors, milestone;
        bool changed;
    } cases[] = {
        {"no box", false, false, false, false, false},
        {"milestone links", false, true, true, true, false},
        {"successor links", false, true, false, false, true},
        {"the work", true, false, false, false, true},
    };
    for (const auto& c : cases) {
        Chain chain;
        Tpertgra& plan = chain.plan;
        if (c.milestone) chain.w[1]->GetWorkdata()->SetType(workkind::Milestone);
        plan.SetModified(false);
        TDeletefmCtr ctr(&plan, chain.w[1]);
        ctr.DeleteWorkChecked = c.work;
        ctr.CutSuccessorsChecked = c.successors;
        ctr.CutPredecessorsChecked = c.predecessors;
        const int nodes = plan.GetNodeCount();
        EXPECT_EQ(ctr.Ok(), c.changed) << c.what;
        EXPECT_EQ(plan.IsModified(), c.changed) << c.what;
        if (!c.work) {
            EXPECT_EQ(plan.GetNodeCount(), nodes + (c.changed ? 1 : 0)) << c.what;
        }
        EXPECT_EQ(Holds(plan, chain.w[1]), !c.work) << c.what;
    }
}

TEST(DeleteDialogRules, PressesExcludeDeletingAndCutting)
{
    TDeletefmCtr ctr(static_cast<Tpertgra*>(nullptr), nullptr);
    EXPECT_TRUE(ctr.DeleteWorkChecked);
    EXPECT_FALSE(ctr.CutSuccessorsChecked || ctr.CutPredecessorsChecked);
    EXPECT_EQ(ctr.GetWorkCaption(), u"工作名称");
    ctr.PressLinkBox();
    EXPECT_FALSE(ctr.DeleteWorkChecked);
    ctr.CutSuccessorsChecked = ctr.CutPredecessorsChecked = true;
    ctr.DeleteWorkChecked = true;
    ctr.PressWorkBox();
    EXPECT_FALSE(ctr.CutSuccessorsChecked || ctr.CutPredecessorsChecked);
    EXPECT_FALSE(ctr.Ok()) << "without a plan and a work nothing changes";
}

class DeleteGantt : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        g.plan->RebuildGanttRows();
        header = std::make_unique<TPertHeader>(g.plan.get());
    }
    gantttest::GanttPlan g;
    std::unique_ptr<TPertHeader> header;
    TScriptedCommandDialogs dialogs;
};

TEST_F(DeleteGantt, AChildWorkGoesAndTheParentFollowsItsChildPlan)
{
    Tpertgra* child = g.c->GetSubNetwork();
    TDelGanttCmd().DeleteRowWork(header.get(), g.Rows().IndexOfWork(g.c2), nullptr);
    ASSERT_EQ(g.c->GetSubNetwork(), child);
    EXPECT_FALSE(Holds(*child, g.c2));
    EXPECT_DOUBLE_EQ(g.c->GetDuration(), child->GetProjectEnd(false));
    EXPECT_DOUBLE_EQ(g.c->GetDuration(), 1.0);
    // The last work of the child plan takes the child plan with it.
    TDelGanttCmd().DeleteRowWork(header.get(), g.Rows().IndexOfWork(g.c1), nullptr);
    EXPECT_EQ(g.c->GetSubNetwork(), nullptr);
    EXPECT_TRUE(Holds(*g.plan, g.c));
}

TEST_F(DeleteGantt, SeveralRowsTakeTheirSegmentsAndSubTrees)
{
    TScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);
    // The selection of a split work's row gives the work and its later segment.
    TDeleteCmd command;
    EXPECT_EQ(command.DeleteWorks(g.plan.get(), {g.c, g.d, g.d2}), 1);
    EXPECT_EQ(boxes.Messages().size(), 1u);
    for (const Tedge* gone : {g.c, g.d, g.d2}) EXPECT_FALSE(Holds(*g.plan, gone));
    EXPECT_TRUE(Holds(*g.plan, g.a));
    EXPECT_TRUE(Holds(*g.plan, g.b));
}

// A rubber band over a child work and the expanded row of its own child plan
// deletes the work with that child plan; the outline forgets the inner row
// before its work goes, and the parent follows what is left of its child plan.
TEST_F(DeleteGantt, ARubberBandOverAChildWorkAndItsInnerRowDeletesBoth)
{
    Tpertgra* child = g.c->GetSubNetwork();
    Tpertgra* inner = g.c2->GetOrCreateSubNetwork(child);
    filetest::Net net(*inner, 2);
    net.Work(0, 1, 2, "C2a");
    inner->RenumberAndRecalculate();
    g.c2->SetExpanded(1);
    g.plan->RenumberAndRecalculate();
    g.plan->RebuildGanttRows();
    g.plan->Refresh(TPertDrawMode());
    const int at = g.Rows().IndexOfWork(g.c2);
    ASSERT_GE(at, 0);
    ASSERT_LT(at + 1, g.Rows().GetCount());
    const TGanttEdgeRow* rowC2 = g.Rows().GetItem(at);
    const TGanttEdgeRow* rowC2a = g.Rows().GetItem(at + 1);
    ASSERT_EQ(rowC2a->GetParentWork(), g.c2);
    const double x = g.Gantt().originX + 5.0;
    const TPosition2D from(x, rowC2->GetPosition().y + rowC2->GetHeight() / 2);
    const TPosition2D to(x, rowC2a->GetPosition().y + rowC2a->GetHeight() / 2);

    TScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);
    TDelGanttCmd cmd;
    const TPertDrawMode mode;
    cmd.MouseDown(g.plan.get(), kMouseLeft, from, mode);
    cmd.MouseMove(g.plan.get(), kMouseLeft, to, mode);
    EXPECT_EQ(cmd.MouseUp(g.plan.get(), kMouseLeft, to, mode), 1);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].Text, UnicodeString(msg::AskDelete));
    ASSERT_EQ(g.c->GetSubNetwork(), child);
    EXPECT_FALSE(Holds(*child, g.c2));
    EXPECT_TRUE(Holds(*child, g.c1));
    EXPECT_DOUBLE_EQ(g.c->GetDuration(), 1.0);
}

TEST_F(DeleteGantt, CuttingLinksOfAChildWorkHappensInTheChildPlan)
{
    Tpertgra* child = g.c->GetSubNetwork();
    const int childNodes = child->GetNodeCount();
    const int nodes = g.plan->GetNodeCount();
    TDeletefmCtr ctr(header.get(), g.c1, g.Rows().IndexOfWork(g.c1));
    ctr.DeleteWorkChecked = false;
    ctr.CutSuccessorsChecked = true;
    EXPECT_TRUE(ctr.Ok());
    EXPECT_EQ(child->GetNodeCount(), childNodes + 1);
    EXPECT_EQ(g.plan->GetNodeCount(), nodes);
    EXPECT_TRUE(Holds(*child, g.c1));
}

// A work whose holding plan is not found among the rows (the dummy has no row
// of its own) is not deleted: the dialog's OK then answers no change, after
// the look-up's message, and leaves the plan and its modified mark alone.
TEST_F(DeleteGantt, NoHoldingPlanFoundIsNoChange)
{
    TScriptedMessageBoxes boxes;
    g.plan->SetModified(false);
    const std::unique_ptr<Tpertgra> before(g.plan->Clone());
    TDeletefmCtr ctr(header.get(), g.dummy, g.Rows().IndexOfWork(g.a));
    EXPECT_FALSE(ctr.Ok());
    EXPECT_EQ(boxes.Messages().size(), 1u);
    EXPECT_TRUE(Holds(*g.plan, g.dummy));
    EXPECT_FALSE(g.plan->IsModified());
    EXPECT_TRUE(g.plan->IsEqual(before.get()));
}

// Over a work's bar the tool shows the bar cursor, elsewhere the default one;
// a drag with the left button draws the rubber band of the rows to delete.
TEST(DeleteGanttMove, CursorOverBarsAndTheRubberBand)
{
    testsupport::EnsureQtApp();
    gantttest::GanttPlan g;
    g.plan->Refresh(TPertDrawMode());
    TRecordingCanvas canvas;
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    const Tgantt& gantt = g.Gantt();
    const TGanttEdgeRow* rowB = g.Rows().FindRowOfWork(g.b);
    const double midB = rowB->GetPosition().y + rowB->GetHeight() / 2;
    TPosition2D p1, p2;
    {
        std::unique_ptr<TCanvas> screen = CreateScreenCanvas();
        TPertDrawMode screenMode;
        screenMode.Canvas = screen.get();
        g.b->GetBarRect(*g.plan, *rowB, gantt.GetChartLeft(), rowB->GetSegmentSign(g.b), screenMode, p1, p2);
    }
    const struct {
        const char* what;
        TPosition2D at;
        int cursor;
    } cases[] = {
        {"a bar", (p1 + p2) * 0.5, crGanttBar},
        {"the table of the row", {gantt.originX + 5.0, midB}, crDefault},
        {"beside the bar", {p2.x + 40, midB}, crDefault},
        {"below the rows", {p1.x, midB + 40 * gantt.rowHeight}, crDefault},
    };
    TDelGanttCmd cmd;
    for (const auto& k : cases) {
        platform::SetScreenCursor(crHandPoint);
        EXPECT_EQ(cmd.MouseMove(g.plan.get(), 0, k.at, mode), 0) << k.what;
        EXPECT_EQ(platform::GetScreenCursor(), k.cursor) << k.what;
    }
    EXPECT_TRUE(canvas.Find("DrawFocusRect").empty());
    const TPosition2D start(gantt.originX + 5.0, midB);
    cmd.MouseDown(g.plan.get(), kMouseLeft, start, mode);
    EXPECT_EQ(cmd.MouseMove(g.plan.get(), kMouseLeft, start + TPosition2D(30, 20), mode), 0);
    EXPECT_EQ(cmd.MouseMove(g.plan.get(), kMouseLeft, start + TPosition2D(40, 30), mode), 0);
    // The first move erases the empty frame at the press and draws its own;
    // the second erases that one and draws the next.
    EXPECT_EQ(canvas.Find("DrawFocusRect").size(), 4u);
    platform::SetScreenCursor(crDefault);
}

} // namespace

// A delete from the chart leaves building the rows to the refresh after it:
// the plan and the rows come out as when the rows are rebuilt at once.
TEST(DeleteGanttRows, TheRefreshAfterADeleteShowsWhatAnImmediateRebuildWould)
{
    testsupport::EnsureQtApp();
    using Pick = Tedge* (*)(gantttest::GanttPlan&);
    const struct {
        const char* what;
        Pick work;
        bool collapse;
        bool onlyChild;
    } cases[] = {
        {"a top-level work", [](gantttest::GanttPlan& g) { return g.a; }, false, false},
        {"a child work", [](gantttest::GanttPlan& g) { return g.c2; }, false, false},
        {"the only work of a child plan", [](gantttest::GanttPlan& g) { return g.c1; }, false, true},
        {"a split work", [](gantttest::GanttPlan& g) { return g.d; }, false, false},
        {"a work with its child plan expanded", [](gantttest::GanttPlan& g) { return g.c; }, false, false},
        {"a work with its child plan collapsed", [](gantttest::GanttPlan& g) { return g.c; }, true, false},
        {"the row after a collapsed child plan", [](gantttest::GanttPlan& g) { return g.d; }, true, false},
    };
    TScriptedCommandDialogs dialogs;
    for (const auto& c : cases) {
        std::unique_ptr<Tpertgra> after[2];
        std::string shown[2];
        for (const bool atOnce : {false, true}) {
            gantttest::GanttPlan g;
            if (c.onlyChild) g.c->GetSubNetwork()->DeleteWork(g.c2);
            if (c.collapse) g.c->SetExpanded(0);
            g.plan->RenumberRecalculateAndRefresh(TPertDrawMode());
            TPertHeader header(g.plan.get());
            const int row = g.Rows().IndexOfWork(c.work(g));
            ASSERT_GE(row, 0) << c.what;
            ASSERT_TRUE(TDelGanttCmd().DeleteRowWork(&header, row, nullptr)) << c.what;
            if (atOnce) header.RebuildGanttRows();
            g.plan->RenumberRecalculateAndRefresh(TPertDrawMode());
            shown[atOnce] = gantttest::RowsShown(*g.plan);
            after[atOnce].reset(g.plan->Clone());
        }
        EXPECT_EQ(shown[0], shown[1]) << c.what;
        EXPECT_TRUE(after[0]->IsEqual(after[1].get())) << c.what;
    }
}
