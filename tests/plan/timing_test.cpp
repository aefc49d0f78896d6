// Work timing against the calendar and across child plans: rest days in the
// schedule, the parent work's start window, exchanging two works, and a child
// plan's start and span carried to the work that holds it.
#include "plan_builder.h"

#include "model/work_kinds.h"
#include "platform/messagebox.h"

#include <gtest/gtest.h>

namespace {

double DaysFromStart(TDateTime date) { return date - TZkTime(kPlanStart).ToDateTime(); }
std::int32_t SecondsOfDay(double day) { return kPlanStart + static_cast<std::int32_t>(day * kDay); }

} // namespace

// A textbook network with a dummy, scheduled over a calendar that rests on
// calendar days 5 and 6: the times stay in working days, their dates skip the rest.
TEST(RestDays, TextbookTimesAndTheirDates)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar({{5, 6}});
    b.Nodes(6);
    std::vector<Tedge*> w{b.Work(0, 1, 5), b.Work(0, 2, 3), b.Work(1, 2, 0, workkind::Dummy),
                          b.Work(1, 3, 4), b.Work(2, 3, 6), b.Work(1, 4, 2),
                          b.Work(3, 5, 3), b.Work(4, 5, 5)};
    b.Schedule();
    const struct {
        double es, ef, ls, lf, tf, ff;
        bool critical;
        double esDay, efDay; // calendar days of the first and of the last working day
    } expected[] = {
        {0, 5, 0, 5, 0, 0, true, 0, 4},       {0, 3, 2, 5, 2, 2, false, 0, 2},    {5, 5, 5, 5, 0, 0, true, 7, 4},
        {5, 9, 7, 11, 2, 2, false, 7, 10},    {5, 11, 5, 11, 0, 0, true, 7, 12},  {5, 7, 7, 9, 2, 0, false, 7, 8},
        {11, 14, 11, 14, 0, 0, true, 13, 15}, {7, 12, 9, 14, 2, 2, false, 9, 13},
    };
    const TPrjCalendar calendar = plan.GetCalendar();
    for (std::size_t i = 0; i < w.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& e = expected[i];
        EXPECT_NEAR(w[i]->GetEarliestStart(), e.es, 1e-6);
        EXPECT_NEAR(w[i]->GetEarliestFinish(), e.ef, 1e-6);
        EXPECT_NEAR(w[i]->GetLatestStart(), e.ls, 1e-6);
        EXPECT_NEAR(w[i]->GetLatestFinish(), e.lf, 1e-6);
        EXPECT_NEAR(w[i]->GetTotalFloat(), e.tf, 1e-6);
        EXPECT_NEAR(w[i]->GetFreeFloat(), e.ff, 1e-6);
        EXPECT_EQ(w[i]->IsCritical(), e.critical);
        EXPECT_NEAR(DaysFromStart(w[i]->GetEarliestStartDate(calendar)), e.esDay, 1e-6);
        if (e.ef > e.es) {
            EXPECT_NEAR(DaysFromStart(w[i]->GetEarliestFinishDate(calendar)), e.efDay, 1e-6);
        }
    }
    EXPECT_NEAR(plan.GetProjectEnd(false), 14.0, 1e-6);
    EXPECT_NEAR(plan.GetProjectEnd(true), 16.0, 1e-6);

    // A start given in calendar days loses the rest days before it.
    EXPECT_TRUE(w[7]->SetStartOffset(10.0, &plan));
    EXPECT_NEAR(w[7]->GetStart(), 8.0, 1e-6);
}

// The window of a parent work: a wanted start between the start node's time and
// the latest start passes; outside it the date is corrected to the bound it
// broke, with a message, and the trial duration is taken back.
TEST(StartWindow, ComparesWorkingDaysOnBothSides)
{
    const struct {
        const char* name;
        double wantedDay; // calendar days from the project start
        double trialDuration;
        bool passes;
        const char* message;
        double correctedDay;
        double durationAfter;
    } cases[] = {
        {"at the latest start", 17, 5, true, nullptr, 17, 5},
        {"one day late", 18, 5, false, "\u201cP\u201d的开始时间不能大于", 17, 5},
        {"at the start node", 12, 5, true, nullptr, 12, 5},
        {"before the start node", 11, 5, false, "\u201cP\u201d的开始时间不能小于", 12, 5},
        {"longer trial kept", 12, 8, true, nullptr, 12, 8},
        {"longer trial too late", 17, 8, false, "\u201cP\u201d的开始时间不能大于", 14, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TScriptedMessageBoxes boxes;
        Tpertgra plan;
        PlanBuilder b(plan);
        b.Calendar({{5, 6}}); // working day 10 is calendar day 12, 15 is 17
        b.Nodes(3);
        b.Work(0, 1, 10);
        Tedge* p = b.Named(b.Work(1, 2, 5), "P");
        b.Work(0, 2, 20);
        b.Schedule();
        TZkTime wanted(SecondsOfDay(c.wantedDay));
        EXPECT_EQ(p->CheckStartWindow(wanted, c.trialDuration, &plan), c.passes);
        EXPECT_EQ(wanted.GetSeconds(), SecondsOfDay(c.correctedDay));
        EXPECT_NEAR(p->GetDuration(), c.durationAfter, 1e-9);
        if (c.message) {
            ASSERT_EQ(boxes.Texts().size(), 1u);
            EXPECT_EQ(boxes.Texts()[0].rfind(c.message, 0), 0u) << boxes.Texts()[0];
            EXPECT_EQ(boxes.Messages()[0].Caption, u"提示");
        } else {
            EXPECT_TRUE(boxes.Texts().empty());
        }
    }
}

TEST(StartWindow, LoneSourceWorkIsNotChecked)
{
    TScriptedMessageBoxes boxes;
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar();
    b.Nodes(2);
    Tedge* w = b.Work(0, 1, 5);
    b.Schedule();
    TZkTime wanted(SecondsOfDay(-20));
    EXPECT_TRUE(w->CheckStartWindow(wanted, 9, &plan));
    EXPECT_EQ(wanted.GetSeconds(), SecondsOfDay(-20));
    EXPECT_NEAR(w->GetDuration(), 5.0, 1e-9);
    EXPECT_TRUE(boxes.Texts().empty());
}

// Two works exchange their data; each keeps its own start, also across rest days.
TEST(SwapWorks, ExchangeDataKeepStarts)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar({{5, 6}});
    b.Nodes(3);
    b.Work(0, 1, 10);
    Tedge* x = b.Named(b.Work(1, 2, 3), "X");
    Tedge* y = b.Named(b.Work(1, 2, 4), "Y");
    b.Work(0, 2, 20);
    b.Schedule();
    x->SetStart(12.0);
    // X's child plan of 3 days goes with X's data.
    Tpertgra* childOfX = x->GetOrCreateSubNetwork(&plan);
    Tworkdata childData;
    childData.SetDuration(3.0);
    ASSERT_NE(x->AddStandaloneChildWork(&childData, &plan), nullptr);

    EXPECT_TRUE(x->SwapWith(y, &plan));
    EXPECT_EQ(x->GetName(), "Y");
    EXPECT_NEAR(x->GetDuration(), 4.0, 1e-9);
    EXPECT_NEAR(x->GetStart(), 12.0, 1e-6);
    EXPECT_EQ(y->GetName(), "X");
    EXPECT_NEAR(y->GetDuration(), 3.0, 1e-9);
    EXPECT_NEAR(y->GetStart(), 10.0, 1e-6);
    EXPECT_EQ(x->GetSubNetwork(), nullptr);
    EXPECT_EQ(y->GetSubNetwork(), childOfX);
}

// When the kind rules refuse either side, the exchange is undone entirely.
TEST(SwapWorks, RefusedSideUndoesTheExchange)
{
    for (bool milestoneFirst : {false, true}) {
        SCOPED_TRACE(milestoneFirst);
        TScriptedMessageBoxes boxes;
        Tpertgra plan;
        PlanBuilder b(plan);
        b.Calendar();
        b.Nodes(4);
        b.Work(0, 1, 10);
        Tedge* x = b.Named(b.Work(1, 2, 3), "X");
        b.Work(0, 2, 20);
        Tedge* m = b.Named(b.Work(3, 1, 0, workkind::Milestone), "M");
        b.Schedule();
        x->SetSubNetwork(std::make_unique<Tpertgra>());
        Tpertgra* childOfX = x->GetSubNetwork();
        const std::vector<double> times{b.n[0]->GetTime(), b.n[1]->GetTime(), b.n[2]->GetTime(), b.n[3]->GetTime()};

        Tedge* first = milestoneFirst ? m : x;
        Tedge* second = milestoneFirst ? x : m;
        EXPECT_FALSE(first->SwapWith(second, &plan));
        EXPECT_EQ(x->GetName(), "X");
        EXPECT_EQ(x->GetType(), workkind::Real);
        EXPECT_NEAR(x->GetDuration(), 3.0, 1e-9);
        EXPECT_EQ(m->GetName(), "M");
        EXPECT_EQ(m->GetType(), workkind::Milestone);
        EXPECT_EQ(x->GetSubNetwork(), childOfX);
        EXPECT_EQ(m->GetSubNetwork(), nullptr);
        for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(b.n[i]->GetTime(), times[i], 1e-6);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0], "此工作不能作为里程碑！");
    }
}

// An auxiliary work's data refused on the second side, after the first side's
// longer duration moved the end of the plan: every node time and work start
// goes back.
TEST(SwapWorks, RefusedAuxiliarySideUndoesTheMovedTimes)
{
    TScriptedMessageBoxes boxes;
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar({{5, 6}});
    b.Nodes(4);
    b.Work(0, 1, 2);
    b.Work(1, 3, 3);
    Tedge* a = b.Named(b.Work(0, 3, 0, workkind::Auxiliary), "A");
    Tedge* x = b.Named(b.Work(1, 2, 9), "X");
    b.Schedule();
    ASSERT_TRUE(a->UpdateAuxiliaryWork(&plan));
    std::vector<double> times, starts;
    for (Tvertex* v : b.n) times.push_back(v->GetTime());
    std::vector<Tedge*> works;
    plan.GetWorks(works);
    for (Tedge* w : works) starts.push_back(w->GetStart());

    EXPECT_FALSE(a->SwapWith(x, &plan));
    EXPECT_EQ(a->GetType(), workkind::Auxiliary);
    EXPECT_EQ(x->GetType(), workkind::Real);
    EXPECT_NEAR(x->GetDuration(), 9.0, 1e-9);
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(b.n[i]->GetTime(), times[i], 1e-6) << i;
    for (std::size_t i = 0; i < works.size(); ++i) EXPECT_NEAR(works[i]->GetStart(), starts[i], 1e-6) << i;
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "辅助工作的前后节点间必须还有其它工作，该工作不能设为辅助工作！");
}

// Refused inside a child plan, the exchange also gives the parent work back the
// span it had.
TEST(SwapWorks, RefusalInAChildPlanRestoresTheParentSpan)
{
    TScriptedMessageBoxes boxes;
    Tpertgra top;
    PlanBuilder tb(top);
    tb.Calendar();
    tb.Nodes(2);
    Tedge* holder = tb.Work(0, 1, 5);
    tb.Schedule();
    Tpertgra* child = holder->GetOrCreateSubNetwork(&top);
    PlanBuilder b(*child);
    b.Nodes(4);
    b.Work(0, 1, 2);
    Tedge* x = b.Named(b.Work(1, 2, 3), "X");
    b.Work(0, 2, 4);
    Tedge* m = b.Named(b.Work(3, 1, 0, workkind::Milestone), "M");
    b.Schedule();
    ASSERT_NEAR(child->GetProjectEnd(false), 5.0, 1e-6);

    EXPECT_FALSE(m->SwapWith(x, child));
    EXPECT_EQ(m->GetType(), workkind::Milestone);
    EXPECT_NEAR(x->GetDuration(), 3.0, 1e-9);
    EXPECT_NEAR(child->GetProjectEnd(false), 5.0, 1e-6);
    EXPECT_NEAR(holder->GetDuration(), 5.0, 1e-9);
    EXPECT_EQ(child->GetProjectStart(), kPlanStart);
}

namespace {

// A top plan A(10) then P(5), with C(30) beside them so that P has float; P
// holds a child plan with one work of 8 days from day 0.
struct ParentAndChild {
    Tpertgra top;
    PlanBuilder b{top};
    Tedge* p = nullptr;
    Tpertgra* child = nullptr;
    Tedge* childWork = nullptr;

    ParentAndChild()
    {
        b.Calendar();
        b.Nodes(3);
        b.Work(0, 1, 10);
        p = b.Named(b.Work(1, 2, 5), "P");
        b.Work(0, 2, 30);
        b.Schedule();
        child = p->GetOrCreateSubNetwork(&top);
        Tworkdata data;
        data.SetDuration(8.0);
        childWork = p->AddStandaloneChildWork(&data, &top);
    }
    bool MoveChildWorkTo(double childDay)
    {
        const TPrjCalendar calendar = child->GetCalendar();
        return childWork->SetStartTime(TZkTime(calendar.OffsetToDate(childDay, 0)), child);
    }
};

} // namespace

TEST(ChildPlanTiming, ChildSpanAndStartDriveTheParentWork)
{
    TScriptedMessageBoxes boxes;
    ParentAndChild f;
    EXPECT_EQ(f.child->GetProjectStart(), SecondsOfDay(10));
    EXPECT_EQ(f.childWork->GetParentWork(), f.p);
    EXPECT_NEAR(f.p->GetDuration(), 8.0, 1e-9);
    EXPECT_NEAR(f.b.n[2]->GetTime(), 30.0, 1e-6);
    EXPECT_NEAR(f.p->GetLatestStart(), 22.0, 1e-6);

    // Two days later in the child: the parent work starts two days later and
    // the child plan is re-based on the parent's new start.
    EXPECT_TRUE(f.MoveChildWorkTo(2.0));
    EXPECT_NEAR(f.p->GetStart(), 12.0, 1e-6);
    EXPECT_EQ(f.child->GetProjectStart(), SecondsOfDay(12));
    EXPECT_NEAR(f.childWork->GetStartNode()->GetTime(), 0.0, 1e-6);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST(ChildPlanTiming, StartOutsideTheParentWindowIsRefused)
{
    const struct {
        double childDay;
        const char* message;
    } cases[] = {{13.0, "\u201cP\u201d的开始时间不能大于"}, {-3.0, "\u201cP\u201d的开始时间不能小于"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.childDay);
        TScriptedMessageBoxes boxes;
        ParentAndChild f;
        EXPECT_FALSE(f.MoveChildWorkTo(c.childDay));
        EXPECT_NEAR(f.p->GetStart(), 10.0, 1e-6);
        EXPECT_NEAR(f.p->GetDuration(), 8.0, 1e-9);
        EXPECT_EQ(f.child->GetProjectStart(), SecondsOfDay(10));
        EXPECT_NEAR(f.childWork->GetStartNode()->GetTime(), 0.0, 1e-6);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0].rfind(c.message, 0), 0u) << boxes.Texts()[0];
    }
}

// A second source of a child plan moves freely while the plan's first day, and
// so the parent work's start, stays.
TEST(ChildPlanTiming, UnchangedParentStartIsNoRefusal)
{
    TScriptedMessageBoxes boxes;
    ParentAndChild f;
    Tworkdata data;
    data.SetDuration(3.0);
    Tedge* second = f.p->AddStandaloneChildWork(&data, &f.top);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->SetStartTime(TZkTime(f.child->GetCalendar().OffsetToDate(2.0, 0)), f.child));
    EXPECT_NEAR(second->GetStartNode()->GetTime(), 2.0, 1e-6);
    EXPECT_NEAR(f.p->GetStart(), 10.0, 1e-6);
    EXPECT_NEAR(f.p->GetDuration(), 8.0, 1e-9);
    EXPECT_TRUE(boxes.Texts().empty());
}

// Three levels: the middle work alone leaves its plan's source, so its move goes
// on up, and the top plan refuses it. Nothing moves at any level.
TEST(ChildPlanTiming, RefusalHigherUpFailsTheWholeMove)
{
    TScriptedMessageBoxes boxes;
    ParentAndChild f;
    Tpertgra* grandchild = f.childWork->GetOrCreateSubNetwork(f.child);
    Tworkdata data;
    data.SetDuration(8.0);
    Tedge* deepest = f.childWork->AddStandaloneChildWork(&data, f.child);
    ASSERT_NE(deepest, nullptr);
    const std::size_t before = boxes.Texts().size();

    EXPECT_FALSE(deepest->SetStartTime(TZkTime(grandchild->GetCalendar().OffsetToDate(30.0, 0)), grandchild));
    EXPECT_NEAR(deepest->GetStartNode()->GetTime(), 0.0, 1e-6);
    EXPECT_EQ(grandchild->GetProjectStart(), f.child->GetProjectStart());
    EXPECT_NEAR(f.childWork->GetStartNode()->GetTime(), 0.0, 1e-6);
    EXPECT_NEAR(f.p->GetStart(), 10.0, 1e-6);
    EXPECT_NEAR(f.childWork->GetDuration(), 8.0, 1e-9);
    ASSERT_EQ(boxes.Texts().size(), before + 1);
    EXPECT_EQ(boxes.Texts().back().rfind("\u201cP\u201d的开始时间不能大于", 0), 0u);
}

TEST(ChildPlanTiming, TopPlanHasNoParentToMove)
{
    Tpertgra plan;
    TZkTime t(kPlanStart);
    EXPECT_TRUE(plan.MoveParentWorkStart(&t, 5.0));
    EXPECT_FALSE(plan.PropagateStartToParent(5.0));
}
