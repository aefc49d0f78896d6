// The replace tool and the paste: a double-click on a work replaces it by a
// copy of the copied network after a question, a paste inserts a copy at a
// point or in place of the work there; one copy serves any number of times,
// and whatever inserts nothing reports no change.
#include "commands/import_cmd.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "platform/messagebox.h"
#include "tests/gantt/gantt_fixture.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t L = kMouseLeft;

// p (3 days) -> q (4 days) -> r (5 days) in row 0 of the time-scaled view.
struct TargetPlan {
    Tpertgra plan;
    PlanBuilder b{plan};
    Tedge* p = nullptr;
    Tedge* q = nullptr;
    Tedge* r = nullptr;

    TargetPlan()
    {
        testsupport::EnsureQtApp();
        b.Calendar();
        plan.SetViewKind(1);
        b.Nodes(4);
        p = b.Named(b.Work(0, 1, 3.0), "p");
        q = b.Named(b.Work(1, 2, 4.0), "q");
        r = b.Named(b.Work(2, 3, 5.0), "r");
        plan.RenumberAndRecalculate();
        plan.Refresh(TPertDrawMode());
    }
    TPosition2D At(int node) const { return b.n[static_cast<std::size_t>(node)]->GetPosition(); }
    TPosition2D Middle(int from) const { return (At(from) + At(from + 1)) * 0.5; }
    TPosition2D Beside() const { return {At(1).x, At(1).y + 4 * plan.GetRowHeight()}; }
    std::vector<std::string> NamesByStart() const
    {
        std::vector<std::string> names;
        for (const Tedge* w : plan.GetWorksByStart()) names.push_back(w->GetName());
        return names;
    }
};

// The copy: a (1 day) -> b (2 days), made as the copy action makes it, from
// the selected works of another plan.
std::unique_ptr<Tpertgra> CopyOfTwoWorks()
{
    Tpertgra source;
    PlanBuilder b(source);
    b.Calendar();
    b.Nodes(3);
    std::vector<Tedge*> works{b.Named(b.Work(0, 1, 1.0), "a"), b.Named(b.Work(1, 2, 2.0), "b")};
    source.RenumberAndRecalculate();
    return std::make_unique<Tpertgra>(works);
}

std::int32_t DoubleClick(TimportCmd& cmd, Tpertgra& plan, const TPosition2D& at)
{
    cmd.MouseDown(&plan, L, at, TPertDrawMode());
    cmd.MouseUp(&plan, L, at, TPertDrawMode());
    return cmd.DblClick(&plan, TPertDrawMode());
}

using Names = std::vector<std::string>;

} // namespace

TEST(ReplaceTool, DoubleClickReplacesTheWorkAfterTheQuestion)
{
    enum Buffer { Copy, NoCopy, EmptyCopy, NoSource };
    const struct {
        const char* name;
        Buffer buffer;
        bool onWork;
        int answer;
        std::int32_t result;
        int questions;
        Names names;
    } cases[] = {
        {"Yes", Copy, true, IDYES, 1, 1, {"p", "a", "b", "r"}},
        {"No", Copy, true, IDNO, 0, 1, {"p", "q", "r"}},
        {"beside every work", Copy, false, IDYES, 0, 0, {"p", "q", "r"}},
        {"nothing copied", NoCopy, true, IDYES, 0, 0, {"p", "q", "r"}},
        {"a copy without works", EmptyCopy, true, IDYES, 0, 0, {"p", "q", "r"}},
        {"no copy buffer at all", NoSource, true, IDYES, 0, 0, {"p", "q", "r"}},
    };
    for (const auto& c : cases) {
        TargetPlan t;
        std::unique_ptr<Tpertgra> buffer = c.buffer == EmptyCopy ? std::make_unique<Tpertgra>() : CopyOfTwoWorks();
        TimportCmd cmd = c.buffer == NoSource ? TimportCmd()
                                              : TimportCmd([&] { return c.buffer == NoCopy ? nullptr : buffer.get(); });
        TScriptedMessageBoxes boxes;
        boxes.Answer(c.answer);
        EXPECT_EQ(cmd.GetKind(), 28);
        EXPECT_EQ(DoubleClick(cmd, t.plan, c.onWork ? t.Middle(1) : t.Beside()), c.result) << c.name;
        ASSERT_EQ(boxes.Messages().size(), static_cast<std::size_t>(c.questions)) << c.name;
        if (c.questions) {
            EXPECT_EQ(boxes.Texts()[0], "真的要替换“q”吗?") << c.name;
            EXPECT_EQ(boxes.Messages()[0].Caption, u"警告") << c.name;
        }
        EXPECT_EQ(t.NamesByStart(), c.names) << c.name;
        EXPECT_EQ(t.plan.IsModified(), c.result == 1) << c.name;
        // The gesture holds no work that a replace may have destroyed.
        EXPECT_EQ(cmd.GetPressWork(), nullptr) << c.name;
        EXPECT_TRUE(cmd.IsFinished()) << c.name;
    }
}

// The copy runs between the replaced work's nodes: its first work starts
// where the work started and its last ends where the work ended.
TEST(ReplaceTool, TheCopyTakesTheWorksPlaceInTheNetwork)
{
    TargetPlan t;
    std::unique_ptr<Tpertgra> buffer = CopyOfTwoWorks();
    TimportCmd cmd([&] { return buffer.get(); });
    TScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);
    Tvertex* start = t.q->GetStartNode();
    Tvertex* end = t.q->GetEndNode();
    ASSERT_EQ(DoubleClick(cmd, t.plan, t.Middle(1)), 1);
    const std::vector<Tedge*> works = t.plan.GetWorksByStart();
    ASSERT_EQ(works.size(), 4u);
    EXPECT_EQ(works[1]->GetStartNode(), start);
    EXPECT_EQ(works[1]->GetEndNode(), works[2]->GetStartNode());
    EXPECT_EQ(works[2]->GetEndNode(), end);
    EXPECT_EQ(t.r->GetStartNode(), end);
    // q took 4 days, its replacement 1 + 2.
    EXPECT_DOUBLE_EQ(t.plan.GetProjectEnd(false), 11.0);
}

// One copy inserted twice by the replace tool and twice by the paste gives
// four independent copies, and the copy buffer stays as it was.
TEST(ReplaceTool, OneCopyInsertedTwiceByReplaceAndByPaste)
{
    TargetPlan t;
    std::unique_ptr<Tpertgra> buffer = CopyOfTwoWorks();
    TimportCmd cmd([&] { return buffer.get(); });
    TScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);
    boxes.Answer(IDYES);
    ASSERT_EQ(DoubleClick(cmd, t.plan, t.Middle(0)), 1);
    ASSERT_EQ(DoubleClick(cmd, t.plan, t.Middle(2)), 1);
    EXPECT_EQ(t.NamesByStart(), (Names{"a", "b", "q", "a", "b"}));
    for (int i = 0; i < 2; ++i) {
        const TPosition2D below{t.At(0).x, t.At(0).y + (3 + 2 * i) * t.plan.GetRowHeight()};
        ASSERT_EQ(TimportCmd::Paste(&t.plan, nullptr, below, &t.plan, buffer.get()), 1) << i;
        EXPECT_EQ(t.plan.GetSelectedWorks().size(), 2u) << i;
    }
    const std::vector<Tedge*> works = t.plan.GetWorksByStart();
    EXPECT_EQ(works.size(), 9u);
    EXPECT_EQ(std::set<Tedge*>(works.begin(), works.end()).size(), 9u);
    std::vector<Tedge*> kept;
    buffer->GetWorks(kept);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(buffer->GetNodeCount(), 3);
    for (Tedge* w : kept) EXPECT_EQ(works.end(), std::find(works.begin(), works.end(), w));
}

TEST(PasteCopiedWorks, AtAPointOrInPlaceOfTheWorkThere)
{
    enum Place { Empty, OnWork };
    enum Buffer { Copy, NoCopy, EmptyCopy };
    const struct {
        const char* name;
        int view;
        Place place;
        Buffer buffer;
        int answer;
        std::int32_t result;
        int questions;
        std::size_t works;
    } cases[] = {
        {"empty space", 1, Empty, Copy, IDYES, 1, 0, 5},
        {"on a work, Yes", 1, OnWork, Copy, IDYES, 1, 1, 4},
        {"on a work, No", 1, OnWork, Copy, IDNO, 0, 1, 3},
        {"logical view", 2, Empty, Copy, IDYES, 0, 0, 3},
        {"nothing copied", 1, Empty, NoCopy, IDYES, 0, 0, 3},
        {"a copy without works", 1, OnWork, EmptyCopy, IDYES, 0, 0, 3},
    };
    for (const auto& c : cases) {
        TargetPlan t;
        const TPosition2D at = c.place == OnWork ? t.Middle(1) : t.Beside();
        Tedge* work = c.place == OnWork ? t.q : nullptr;
        t.plan.SetViewKind(c.view);
        std::unique_ptr<Tpertgra> buffer = c.buffer == Copy        ? CopyOfTwoWorks()
                                           : c.buffer == EmptyCopy ? std::make_unique<Tpertgra>()
                                                                   : nullptr;
        TScriptedMessageBoxes boxes;
        boxes.Answer(c.answer);
        EXPECT_EQ(TimportCmd::Paste(&t.plan, work, at, &t.plan, buffer.get()), c.result) << c.name;
        EXPECT_EQ(boxes.Messages().size(), static_cast<std::size_t>(c.questions)) << c.name;
        EXPECT_EQ(t.plan.GetWorksByStart().size(), c.works) << c.name;
        EXPECT_EQ(t.plan.IsModified(), c.result == 1) << c.name;
    }
}

// The paste at a point in the time-scaled view against the plain way (the
// copy inserted, then a whole renumbering and recalculation and the
// recalculating refresh), on plans whose times the passes read in their own
// ways: rest days, a child plan, starts held off their earliest, a milestone
// and an auxiliary work, with a copy that brings a free milestone.
TEST(PasteCopiedWorks, AtAPointAsThePlainWay)
{
    testsupport::EnsureQtApp();
    enum Variant { RestDays, ChildPlan, HeldStarts, Milestone, Auxiliary };
    const struct {
        const char* name;
        Variant variant;
    } cases[] = {
        {"rest days", RestDays},       {"a child plan", ChildPlan}, {"starts held off their earliest", HeldStarts},
        {"a milestone", Milestone}, {"an auxiliary work", Auxiliary},
    };
    Tpertgra withMilestone;
    PlanBuilder mb(withMilestone);
    mb.Calendar();
    mb.Nodes(5);
    mb.Named(mb.Work(0, 1, 1.0), "a");
    mb.Named(mb.Work(1, 2, 2.0), "b");
    mb.Named(mb.Work(3, 4, 0.0, workkind::Milestone), "m");
    withMilestone.RenumberAndRecalculate();
    for (const auto& c : cases) {
        for (const Tpertgra* copy : std::vector<const Tpertgra*>{nullptr, &withMilestone}) {
            std::unique_ptr<Tpertgra> two = CopyOfTwoWorks();
            const Tpertgra* source = copy ? copy : two.get();
            std::unique_ptr<Tpertgra> after[2];
            for (const bool plain : {false, true}) {
                auto plan = std::make_unique<Tpertgra>();
                PlanBuilder b(*plan);
                b.Calendar(c.variant == RestDays ? std::vector<std::pair<int, int>>{{2, 3}, {9, 10}}
                                                 : std::vector<std::pair<int, int>>{});
                plan->SetViewKind(1);
                b.Nodes(6);
                b.Work(0, 1, 3.0);
                Tedge* q = b.Work(1, 2, 4.0);
                b.Work(2, 3, 5.0);
                Tedge* side = b.Work(0, 2, 2.0, c.variant == Auxiliary ? workkind::Auxiliary : nullptr);
                if (c.variant == Milestone) b.Work(3, 4, 0.0, workkind::Milestone);
                else b.Work(3, 4, 1.0);
                b.Work(4, 5, 2.0);
                if (c.variant == ChildPlan) {
                    PlanBuilder inner(*q->GetOrCreateSubNetwork(plan.get()));
                    inner.Nodes(3);
                    inner.Work(0, 1, 2.0);
                    inner.Work(1, 2, 4.0);
                }
                plan->RenumberAndRecalculate();
                plan->Refresh(TPertDrawMode());
                // One start within its float, one past its latest start.
                if (c.variant == HeldStarts) {
                    side->SetStart(side->GetStart() + 3.0);
                    q->SetStart(q->GetStart() + 2.0);
                }
                const TPosition2D at{b.n[1]->GetPosition().x, b.n[1]->GetPosition().y + 4 * plan->GetRowHeight()};
                if (plain) {
                    ASSERT_EQ(plan->InsertPlanAtPoint(at, source), 1);
                    plan->RenumberAndRecalculate();
                    plan->RecalculateAndRefresh(TPertDrawMode());
                } else {
                    ASSERT_EQ(TimportCmd::Paste(plan.get(), nullptr, at, plan.get(), source), 1) << c.name;
                }
                after[plain] = std::move(plan);
            }
            EXPECT_TRUE(after[0]->IsEqual(after[1].get())) << c.name << (copy ? ", milestone copied" : "");
            ASSERT_EQ(after[0]->nodes.size(), after[1]->nodes.size());
            for (std::size_t i = 0; i < after[0]->nodes.size(); ++i) {
                const Tvertex& x = *after[0]->nodes[i];
                const Tvertex& y = *after[1]->nodes[i];
                EXPECT_EQ(x.GetTime(), y.GetTime()) << c.name << " node " << i;
                EXPECT_EQ(x.GetNumber(), y.GetNumber()) << c.name << " node " << i;
                for (const Tedge *v = x.GetFirstWork(), *w = y.GetFirstWork(); v && w;
                     v = v->GetNextWork(), w = w->GetNextWork())
                    EXPECT_EQ(v->GetStart(), w->GetStart()) << c.name << " node " << i;
            }
        }
    }
}

namespace {

// The Gantt rows as "name" at the top level and "  name" one level deeper.
std::string Outline(Tpertgra& plan)
{
    plan.RebuildGanttRows();
    const TListGanttEdgeRow& rows = plan.GetGantt()->rows;
    std::string text;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const TGanttEdgeRow* row = rows.GetItem(i);
        if (!text.empty()) text += ",";
        for (int level = 0; level < row->GetLevel(); ++level) text += "  ";
        text += row->GetWork()->GetWorkdata()->name;
    }
    return text;
}

// A point in the work-name column of the chart's row.
TPosition2D GanttRowPoint(const gantttest::GanttPlan& g, int row)
{
    const Tgantt& gantt = g.Gantt();
    const double x = gantt.originX + 5;
    return {x, gantt.GetChartTop() + (row + 0.5) * gantt.rowHeight};
}

} // namespace

// In the Gantt chart the copy lands unconnected after the row under the
// point, in the child plan when that row belongs to one; the document's
// chart and numbers follow.
TEST(PasteCopiedWorks, InTheGanttChartAfterTheRowAtThePoint)
{
    testsupport::EnsureQtApp();
    Tpertgra copy;
    copy.SetProjectStartSeconds(gantttest::kStart);
    filetest::Net net(copy, 3);
    net.Work(0, 1, 2, "X")->SetWorkNumber(1);
    net.Work(1, 2, 3, "Y")->SetWorkNumber(2);
    copy.RenumberAndRecalculate();
    const std::unique_ptr<Tpertgra> before(copy.Clone());
    const struct {
        const char* what;
        std::vector<int> rows; // one paste per row, each on the rows as they then are
        bool empty;
        std::int32_t result;
        const char* outline;
        std::size_t childWorks;
    } cases[] = {
        {"one copy pasted twice", {0, 0}, false, 1, "A,X,Y,X,Y,B,C,  C1,  C2,D", 2},
        {"into a child plan's row", {3}, false, 1, "A,B,C,  C1,  X,  Y,  C2,D", 4},
        {"a copy without works", {0}, true, 0, "A,B,C,  C1,  C2,D", 2},
    };
    for (const auto& c : cases) {
        gantttest::GanttPlan g;
        g.plan->Refresh(TPertDrawMode());
        Tpertgra empty;
        for (const int row : c.rows) {
            const TPosition2D at = GanttRowPoint(g, row);
            Tpertgra* target = g.plan->PlanAtPoint(at);
            EXPECT_EQ(TimportCmd::Paste(target, g.plan->WorkAtPoint(at), at, g.plan.get(), c.empty ? &empty : &copy),
                      c.result)
                << c.what;
        }
        EXPECT_EQ(Outline(*g.plan), c.outline) << c.what;
        EXPECT_EQ(g.plan->IsModified(), c.result == 1) << c.what;
        std::vector<Tedge*> childWorks;
        g.c->GetSubNetwork()->GetWorks(childWorks);
        EXPECT_EQ(childWorks.size(), c.childWorks) << c.what;
        // Every paste is a copy of its own, and the copy buffer is untouched.
        std::vector<Tedge*> works;
        g.plan->GetWorks(works);
        EXPECT_EQ(std::set<Tedge*>(works.begin(), works.end()).size(), works.size()) << c.what;
        EXPECT_TRUE(copy.IsEqual(before.get())) << c.what;
    }
}

namespace {

// The paste in the Gantt chart the plain way: the copy inserted, every row
// rebuilt, the inserted works' rows moved after the row that was under the
// point, then a whole renumbering, recalculation and refresh of the plan at
// the point and then of the document.
void PlainGanttPaste(Tpertgra& target, const TPosition2D& point, const Tpertgra& source, Tpertgra& shown)
{
    Tgantt* gantt = shown.GetGantt();
    Tedge* under = shown.WorkAtPoint(point);
    int row = gantt->RowAtPoint(shown, point);
    ASSERT_EQ(target.InsertPlanAtPoint(point, &source), 1);
    shown.RebuildGanttRows();
    const std::vector<int> inserted = gantt->GetRowIndices(target.selection);
    if (row != -1 && row != -3) row = gantt->IndexOfWork(under);
    else if (row == -3 && gantt->rows.GetCount() > 0) row = gantt->rows.GetCount() - 1;
    std::vector<Tedge*> moved;
    if (!gantt->MoveRowsTo(&shown, inserted, row, moved) && moved.empty()) {
        std::vector<Tedge*> works;
        target.GetWorks(works);
        for (std::size_t i = 0; i < works.size(); ++i) works[i]->SetWorkNumber(static_cast<std::int32_t>(i + 1));
    }
    for (Tpertgra* pass : {&target, &shown}) {
        pass->RenumberAndRecalculate();
        pass->RecalculateAndRefresh(TPertDrawMode());
    }
}

} // namespace

// The paste in the Gantt chart against its plain way: the plan and the rows
// come out the same wherever the copy lands, also where the first pass drops
// a free milestone of the copy, where a copied work brings its expanded child
// plan and where the works land with the numbers they had.
TEST(PasteCopiedWorks, InTheGanttChartAsThePlainWay)
{
    testsupport::EnsureQtApp();
    Tpertgra chain;
    chain.SetProjectStartSeconds(gantttest::kStart);
    filetest::Net net(chain, 3);
    net.Work(0, 1, 2, "X")->SetWorkNumber(1);
    net.Work(1, 2, 3, "Y")->SetWorkNumber(2);
    chain.RenumberAndRecalculate();
    Tpertgra numbered;
    numbered.SetProjectStartSeconds(gantttest::kStart);
    filetest::Net nnet(numbered, 3);
    nnet.Work(0, 1, 2, "X")->SetWorkNumber(5);
    nnet.Work(1, 2, 3, "Y")->SetWorkNumber(6);
    numbered.RenumberAndRecalculate();
    Tpertgra milestone;
    milestone.SetProjectStartSeconds(gantttest::kStart);
    filetest::Net mnet(milestone, 5);
    mnet.Work(0, 1, 2, "X")->SetWorkNumber(1);
    mnet.Work(1, 2, 3, "Y")->SetWorkNumber(2);
    mnet.Work(3, 4, 0, "M", workkind::Milestone)->SetWorkNumber(3);
    milestone.RenumberAndRecalculate();
    Tpertgra parent;
    parent.SetProjectStartSeconds(gantttest::kStart);
    filetest::Net pnet(parent, 2);
    Tedge* p = pnet.Work(0, 1, 5, "P");
    p->SetWorkNumber(1);
    filetest::Net inner(*p->GetOrCreateSubNetwork(&parent), 3);
    inner.Work(0, 1, 2, "P1")->SetWorkNumber(2);
    inner.Work(1, 2, 2, "P2")->SetWorkNumber(1);
    p->GetSubNetwork()->RenumberAndRecalculate();
    p->SetExpanded(1);
    parent.RenumberAndRecalculate();
    // Rows of the fixture: 0 A, 1 B, 2 C (expanded: 3 C1, 4 C2), 5 D.
    const struct {
        const char* what;
        const Tpertgra* copy;
        int row;
        bool collapseC;
    } cases[] = {
        {"after the first row", &chain, 0, false},
        {"after a row in the middle", &chain, 1, false},
        {"after the last row", &chain, 5, false},
        {"on a row with its child plan open", &chain, 2, false},
        {"on a row with its child plan closed", &chain, 2, true},
        {"after a collapsed child plan's row", &chain, 3, true},
        {"into a child plan's row", &chain, 3, false},
        {"above the rows", &chain, -1, false},
        {"below the rows", &chain, 8, false},
        {"works keeping the numbers they had", &numbered, 5, false},
        {"works numbered among the rows", &numbered, 1, false},
        {"a free milestone of the copy", &milestone, 1, false},
        {"a copied child plan", &parent, 5, false},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Tpertgra> after[2];
        std::string shown[2];
        for (const bool plain : {false, true}) {
            gantttest::GanttPlan g;
            if (c.collapseC) g.c->SetExpanded(0);
            g.plan->Refresh(TPertDrawMode());
            const TPosition2D at = GanttRowPoint(g, c.row);
            Tpertgra* target = g.plan->PlanAtPoint(at);
            if (plain) PlainGanttPaste(*target, at, *c.copy, *g.plan);
            else ASSERT_EQ(TimportCmd::Paste(target, g.plan->WorkAtPoint(at), at, g.plan.get(), c.copy), 1) << c.what;
            shown[plain] = gantttest::RowsShown(*g.plan);
            after[plain].reset(g.plan->Clone());
        }
        EXPECT_EQ(shown[0], shown[1]) << c.what;
        EXPECT_TRUE(after[0]->IsEqual(after[1].get())) << c.what;
    }
}
