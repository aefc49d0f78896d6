// Editing single works and nodes in a plan: where each kind may stand, setting
// durations, starts and node times, the segment chain, child works, the plan's
// calendar fields and the finish flag.
#include "plan_builder.h"

#include "core/draw_mode.h"
#include "model/schedule_stamp.h"
#include "model/work_kinds.h"
#include "platform/messagebox.h"
#include "platform/recording_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Takes calendar days counted from the project start, fractions and negatives included, and skips
// no rest days: Day(-2) is kPlanStart - 2 * kDay. The cast drops part seconds.
TZkTime Day(double day) { return TZkTime(kPlanStart + static_cast<std::int32_t>(day * kDay)); }

// X(4) then Y(3) from n0 over n1 to n2, Z(10) from n0 to n2 beside them, and a
// work W alone from n3 to n4.
struct Diamond {
    // Stays declared ahead of b: members are initialised in declaration order, and the builder is
    // constructed from this plan.
    Tpertgra plan;
    PlanBuilder b{plan};
    // Plain pointers into the plan. Detaching a work hands out a unique_ptr, so whoever detaches
    // one of these decides how long its pointer stays valid.
    Tedge *x, *y, *z, *w;
    Diamond()
    {
        b.Calendar();
        b.Nodes(5);
        x = b.Named(b.Work(0, 1, 4), "X");
        y = b.Named(b.Work(1, 2, 3), "Y");
        z = b.Named(b.Work(0, 2, 10), "Z");
        w = b.Named(b.Work(3, 4, 2), "W");
        // Gives X 0 to 4, Y 4 to 7, Z 0 to 10 and W 0 to 2. Z sets n2 to day 10, so X and Y share
        // a float of 3 days; the expected numbers in the tests below rest on this.
        b.Schedule();
    }
};

} // namespace

// Needs neither calendar nor schedule, since these answers come from how the works are linked. One
// work stands alone on n0 and n1, three form a chain from n2 to n5.
TEST(KindRules, LinksPrecedenceAndMilestonePlaces)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Nodes(6);
    Tedge* alone = b.Work(0, 1, 1);
    Tedge* first = b.Work(2, 3, 1);
    Tedge* middle = b.Work(3, 4, 1);
    Tedge* last = b.Work(4, 5, 1);
    // A milestone is accepted where one end of the work touches no other work. The middle work
    // shares both its nodes, so it alone is refused.
    const struct {
        Tedge* work;
        bool links, milestone;
    } cases[] = {{alone, false, true}, {first, true, true}, {middle, true, false}, {last, true, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.work->HasLinks(), c.links);
        EXPECT_EQ(c.work->CanBeMilestone(), c.milestone);
    }
    EXPECT_TRUE(first->PrecedesWork(middle));
    // Precedence reaches through the chain: first and last share no node, but middle lies between
    // them.
    EXPECT_TRUE(first->PrecedesWork(last));
    EXPECT_FALSE(middle->PrecedesWork(first));
    EXPECT_FALSE(alone->PrecedesWork(first));
    // The links of this work stay as they were, so the child plan by itself takes away the right
    // to be a milestone.
    alone->SetSubNetwork(std::make_unique<Tpertgra>());
    EXPECT_FALSE(alone->CanBeMilestone());
}

// Edits a copy of a work's data and hands it back through ApplyWorkdata. Accepted edits may still
// be adjusted: a milestone drops the 5 days asked for to 0 and, when unnamed, takes its kind as
// its name. An auxiliary work drops its 20 days for the span of the other path, X(4) plus Y(3),
// which is 7.
TEST(KindRules, ApplyingEditedData)
{
    const char* auxRefused = "辅助工作的前后节点间必须还有其它工作，该工作不能设为辅助工作！";
    const struct {
        const char* name;
        char which; // the work edited
        const char* type;
        const char* editedName;
        double duration;
        bool applied;
        const char* typeAfter;
        const char* nameAfter;
        double durationAfter;
        // Null means that no message box may appear. A refused auxiliary edit keeps name and
        // duration but leaves the work real, which for D, a dummy before, is a change of type.
        const char* message;
    } cases[] = {
        {"milestone where allowed, unnamed", 'w', workkind::Milestone, "", 5, true, workkind::Milestone,
         workkind::Milestone, 0, nullptr},
        {"milestone where allowed, named", 'w', workkind::Milestone, "M", 5, true, workkind::Milestone, "M", 0,
         nullptr},
        {"milestone inside the network", 'x', workkind::Milestone, "M", 5, false, workkind::Real, "X", 4,
         "此工作不能作为里程碑！"},
        {"auxiliary beside another path", 'z', workkind::Auxiliary, "A", 20, true, workkind::Auxiliary, "A", 7,
         nullptr},
        {"auxiliary on the only path", 'x', workkind::Auxiliary, "A", 20, false, workkind::Real, "X", 4, auxRefused},
        {"auxiliary replaces a dummy", 'd', workkind::Auxiliary, "A", 20, false, workkind::Real, "D", 0, auxRefused},
        {"other kind", 'y', workkind::Suspended, "S", 6, true, workkind::Suspended, "S", 6, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TScriptedMessageBoxes boxes;
        Diamond d;
        // D runs from n3 to n1 and is the sole work between those two nodes, so an auxiliary work
        // in its place has no path beside it. The fixture has already scheduled once, hence the
        // second Schedule after adding it.
        Tedge* dummy = d.b.Named(d.b.Work(3, 1, 0, workkind::Dummy), "D");
        d.b.Schedule();
        Tedge* work = c.which == 'w' ? d.w : c.which == 'x' ? d.x : c.which == 'y' ? d.y : c.which == 'z' ? d.z : dummy;
        // A copy, so that the plan sees none of the edits until ApplyWorkdata, and a refusal can
        // be checked against untouched data.
        Tworkdata edited(*work->GetWorkdata());
        edited.SetType(c.type);
        edited.SetName(c.editedName);
        edited.SetDuration(c.duration);
        EXPECT_EQ(work->ApplyWorkdata(edited, &d.plan), c.applied);
        EXPECT_EQ(work->GetType(), c.typeAfter);
        EXPECT_EQ(work->GetName(), c.nameAfter);
        EXPECT_NEAR(work->GetDuration(), c.durationAfter, 1e-6);
        if (c.message) {
            ASSERT_EQ(boxes.Texts().size(), 1u);
            EXPECT_EQ(boxes.Texts()[0], c.message);
        } else {
            EXPECT_TRUE(boxes.Texts().empty());
        }
    }
}

TEST(KindRules, AuxiliaryWorkWithoutItsOtherPathTurnsReal)
{
    TScriptedMessageBoxes boxes;
    Diamond d;
    // The answer is false here because the plan holds no auxiliary work yet; the same call answers
    // true once Z has become one.
    EXPECT_FALSE(d.plan.UpdateAuxiliaryWorks());
    Tworkdata edited(*d.z->GetWorkdata());
    edited.SetType(workkind::Auxiliary);
    ASSERT_TRUE(d.z->ApplyWorkdata(edited, &d.plan));
    EXPECT_TRUE(d.plan.UpdateAuxiliaryWorks());
    EXPECT_NEAR(d.z->GetDuration(), 7.0, 1e-6);

    // The other path goes: Y leaves the plan.
    std::unique_ptr<Tedge> gone = d.b.n[1]->DetachWork(d.y);
    // The degree counters are set by hand to match the links left after the detach: nothing leaves
    // n1, and Z alone enters n2.
    d.b.n[1]->SetOutDegree(0);
    d.b.n[2]->SetInDegree(1);
    // Unlike a refused edit, this changes the work: with no other path left it becomes real, keeps
    // its last span of 7 days as its own duration and reports the conversion with a different
    // text.
    EXPECT_FALSE(d.z->UpdateAuxiliaryWork(&d.plan));
    EXPECT_EQ(d.z->GetType(), workkind::Real);
    EXPECT_NEAR(d.z->GetDuration(), 7.0, 1e-6);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "辅助工作的前后节点间必须还有其它工作，自动转为实工作！");
}

// The result tells whether the duration changed. Asking for 4.000000001 when it is 4 counts as no
// change, -1 is refused, and 0 is a valid duration. An accepted change moves n1 and with it the
// start of Y.
TEST(StartAndDuration, ChangingTheDuration)
{
    const struct {
        double duration;
        bool changed;
        double durationAfter, endNode;
    } cases[] = {{6, true, 6, 6}, {4, false, 4, 4}, {4.000000001, false, 4, 4}, {-1, false, 4, 4}, {0, true, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        Diamond d;
        EXPECT_EQ(d.x->ChangeDuration(c.duration, &d.plan, true), c.changed);
        EXPECT_NEAR(d.x->GetDuration(), c.durationAfter, 1e-9);
        EXPECT_NEAR(d.b.n[1]->GetTime(), c.endNode, 1e-6);
        EXPECT_NEAR(d.y->GetStart(), c.endNode, 1e-6);
    }
    // A work with a child plan takes the child plan's end, whatever is asked.
    Diamond d;
    Tpertgra* child = d.x->GetOrCreateSubNetwork(&d.plan);
    PlanBuilder cb(*child);
    cb.Nodes(2);
    // The child plan's end is set directly, without works or a schedule; 7 is what X must take
    // instead of the 2 asked for below.
    cb.n[1]->SetTimeValue(7);
    EXPECT_TRUE(d.x->ChangeDuration(2, &d.plan, true));
    EXPECT_NEAR(d.x->GetDuration(), 7.0, 1e-9);
    // X now takes 7 days and Y 3 more, which just meets the 10 days of Z, so the end of the plan
    // does not move.
    EXPECT_NEAR(d.b.n[2]->GetTime(), 10.0, 1e-6);
}

// A wish outside the float is moved to the nearer bound, and the result tells whether the start
// moved, not whether the wish was met. Day 2 becomes 4, where Y already stands, so the answer is
// false; day 9 becomes 7 and the answer is true.
TEST(StartAndDuration, StartStaysInsideTheFloat)
{
    const struct {
        double wanted;
        bool changed;
        double start;
    } cases[] = {{2, false, 4}, {6, true, 6}, {9, true, 7}, {7, true, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wanted);
        Diamond d; // Y: earliest start 4, latest start 7
        EXPECT_EQ(d.y->SetStartTime(Day(c.wanted), &d.plan), c.changed);
        EXPECT_NEAR(d.y->GetStart(), c.start, 1e-6);
    }
}

// Moving the node from 5 to 8 pushes up the works that would start before it, so 5 and 7 become 8
// while 9 stays. Moving it back to 3 takes along just the work that started exactly at the node. A
// difference of 1e-9 is no move.
TEST(StartAndDuration, NodeTimeCarriesItsLeavingWorks)
{
    const struct {
        double time;
        bool moved;
        double starts[3]; // of works that started at 5, 7 and 9
    } cases[] = {{8, true, {8, 8, 9}}, {3, true, {3, 7, 9}}, {5.000000001, false, {5, 7, 9}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        Tpertgra plan;
        PlanBuilder b(plan);
        b.Calendar();
        b.Nodes(2, 5.0f);
        b.n[1]->SetTimeValue(100);
        std::vector<Tedge*> works;
        for (double start : {5.0, 7.0, 9.0}) {
            Tedge* w = b.Work(0, 1, 1);
            w->SetStart(start);
            // This plan is not scheduled, so the start window is written by hand, wide enough to
            // hold all the starts in the table.
            w->GetWorkdata()->earliestStart = 0;
            w->GetWorkdata()->latestStart = 99;
            works.push_back(w);
        }
        EXPECT_EQ(b.n[0]->SetTime(c.time, &plan), c.moved);
        for (std::size_t i = 0; i < works.size(); ++i) EXPECT_NEAR(works[i]->GetStart(), c.starts[i], 1e-6) << i;
    }
}

// MoveNodeTime differs from SetTime above when a node goes back: here the later works are shifted
// too, not just those that stood at the node.
TEST(NodeTiming, MovingNodesAndTheirWorks)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Nodes(3, 5.0f);
    b.n[1]->SetTimeValue(100);
    b.n[2]->SetTimeValue(20);
    std::vector<Tedge*> works;
    for (double start : {5.0, 7.0, 9.0}) {
        works.push_back(b.Work(0, 1, 1));
        works.back()->SetStart(start);
    }
    // Later: only the works that started by then follow.
    plan.MoveNodeTime(b.n[0], 8.0f);
    EXPECT_NEAR(works[0]->GetStart(), 8, 1e-6);
    EXPECT_NEAR(works[1]->GetStart(), 8, 1e-6);
    EXPECT_NEAR(works[2]->GetStart(), 9, 1e-6);
    // Earlier: every work keeps its distance; the end node comes back to the
    // latest finish of its works.
    plan.MoveNodeTime(b.n[0], 5.0f);
    EXPECT_NEAR(works[0]->GetStart(), 5, 1e-6);
    EXPECT_NEAR(works[2]->GetStart(), 6, 1e-6);
    // The works now start at 5, 5 and 6 and last one day, so the latest finish is 7 and the end
    // node drops from 100 to it.
    EXPECT_NEAR(b.n[1]->GetTime(), 7, 1e-6);
    plan.MoveNodeTime(b.n[0], -3.0f);
    // Node times do not go below zero: a request for -3 ends at 0.
    EXPECT_NEAR(b.n[0]->GetTime(), 0, 1e-6);

    // An auxiliary work moved later leaves its end node where it is.
    Tedge* aux = b.Work(2, 1, 2, workkind::Auxiliary);
    aux->SetStart(20);
    const double endBefore = b.n[1]->GetTime();
    // The work would now finish at 32, far behind n1; a real work's finish would count for the
    // node, an auxiliary one's does not.
    plan.SetWorkTiming(aux, 30.0f, 2.0f);
    EXPECT_NEAR(aux->GetStart(), 30, 1e-6);
    EXPECT_NEAR(b.n[1]->GetTime(), endBefore, 1e-6);

    // Latest incoming finish: auxiliary works do not count; a node without
    // incoming works answers its own time.
    Tpertgra other;
    PlanBuilder ob(other);
    ob.Nodes(3, 4.0f);
    ob.Work(0, 1, 3, workkind::Auxiliary);
    // This node does have an incoming work, so it does not fall back on its own time of 4; with
    // the auxiliary work skipped the answer is 0.
    EXPECT_EQ(ob.n[1]->GetLatestIncomingFinish(&other, nullptr), 0.0);
    EXPECT_EQ(ob.n[2]->GetLatestIncomingFinish(&other, nullptr), 4.0);
}

TEST(NodeTiming, AWalkThatWritesBackWhatIsThereMovesNoStamp)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Nodes(2, 0.0f);
    b.n[1]->SetTimeValue(3);
    Tedge* w = b.Work(0, 1, 3);
    w->SetStart(0);
    // The stamp moves when a schedule value is written. Node 0, the work's start at 0 and its
    // finish at the end node's 3 already agree, so the walk has nothing to write.
    const std::uint64_t before = schedulestamp::Current();
    plan.MoveNodeTime(b.n[0], 0.0f);
    EXPECT_EQ(schedulestamp::Current(), before);
    // A zero of the other sign is another value: it is written.
    plan.MoveNodeTime(b.n[0], -0.0f);
    // The sign bit is tested because 0.0 and -0.0 compare equal, so an ordinary comparison could
    // not tell that the new value arrived.
    EXPECT_TRUE(std::signbit(b.n[0]->GetTime()));
    EXPECT_TRUE(std::signbit(w->GetStart()));
    EXPECT_NE(schedulestamp::Current(), before);
}

// Since node times start at zero, an earlier date is reached by shifting the project start two
// days back. The nodes stay at 0 and 5, and the work's date comes out exactly as asked.
TEST(NodeTiming, FirstNodeBeforeDayZeroMovesTheProjectStart)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar();
    b.Nodes(2);
    Tedge* a = b.Work(0, 1, 5);
    b.Schedule();
    const TZkTime date = Day(-2);
    plan.MoveSourceNodeToDate(a, &date);
    EXPECT_EQ(plan.GetProjectStart(), kPlanStart - 2 * kDay);
    EXPECT_NEAR(b.n[0]->GetTime(), 0, 1e-6);
    EXPECT_NEAR(b.n[1]->GetTime(), 5, 1e-6);
    EXPECT_EQ(TZkTime(a->GetStartDate(plan.GetCalendar())).GetSeconds(), date.GetSeconds());
}

TEST(Segments, ChainFlagsAndTakingSegmentsOut)
{
    Diamond d;
    // The 10 days of Z become 4 and 6, and the next split cuts the 6 into 3 and 3, giving a chain
    // of three segments. SplitAt answers 1 when it has split.
    ASSERT_EQ(d.z->SplitAt(4, &d.plan), 1);
    Tedge* second = d.z->GetNextSegment();
    ASSERT_EQ(second->SplitAt(3, &d.plan), 1);
    Tedge* third = second->GetNextSegment();
    ASSERT_NE(third, nullptr);

    // The flag runs from the segment it is set on to the end of the chain; the first segment,
    // which comes before it, keeps its 0.
    second->SetShowPerSegment(1);
    EXPECT_EQ(d.z->GetShowPerSegment(), 0);
    EXPECT_EQ(second->GetShowPerSegment(), 1);
    EXPECT_EQ(third->GetShowPerSegment(), 1);
    EXPECT_EQ(d.z->GetPreviousSegment(), nullptr);
    EXPECT_EQ(third->GetPreviousSegment(), second);
    EXPECT_EQ(d.z->GetChainEndNode(), d.b.n[2]);

    // X has no next segment, so this checks that unlinking is harmless on a work without a chain.
    d.x->UnlinkNextSegment();
    EXPECT_EQ(d.x->GetNextSegment(), nullptr);

    // The middle one goes: the first and the third join.
    second->RemoveFromSegmentChain(&d.plan);
    EXPECT_EQ(d.z->GetNextSegment(), third);
    EXPECT_TRUE(third->IsLaterSegment());
    // The last one goes: the first is a plain work again.
    third->RemoveFromSegmentChain(&d.plan);
    EXPECT_EQ(d.z->GetNextSegment(), nullptr);
    EXPECT_FALSE(third->IsLaterSegment());
    EXPECT_FALSE(third->GetStartNode()->IsSegmentJoint());

    // A later segment whose start node lost its joint flag has no previous segment.
    Diamond e;
    ASSERT_EQ(e.z->SplitAt(4, &e.plan), 1);
    Tedge* cut = e.z->GetNextSegment();
    // The link from the first segment stays in place; clearing the flag on the node is enough for
    // the backward search to find nothing.
    cut->GetStartNode()->SetSegmentJoint(0);
    EXPECT_EQ(cut->GetPreviousSegment(), nullptr);
}

// X is moved three days inside its float, which pushes Y behind it. A split of
// another work, even of the work that sets the plan's end, leaves them there.
TEST(Segments, SplittingKeepsTheDelaysOfOtherWorks)
{
    const struct {
        char split;
        double at;
    } cases[] = {{'z', 4.0}, {'z', 9.0}, {'w', 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.split) + " at " + std::to_string(c.at));
        Diamond d;
        // Day 3 is the latest start of X, so its whole float is used: n1 and Y move to 7, and Y
        // ends on day 10 together with Z.
        ASSERT_TRUE(d.x->SetStartTime(Day(3), &d.plan));
        // Recalculating before the split shows that the delay survives by itself, so a change seen
        // after the split would come from the split.
        d.plan.RenumberAndRecalculate();
        ASSERT_EQ(d.x->GetStart(), 3.0);
        ASSERT_EQ(d.y->GetStart(), 7.0);
        Tedge* split = c.split == 'z' ? d.z : d.w;
        const double duration = split->GetDuration();
        ASSERT_EQ(split->SplitAt(c.at, &d.plan), 1);
        d.plan.RenumberAndRecalculate();
        EXPECT_EQ(split->GetDuration(), c.at);
        EXPECT_EQ(split->GetNextSegment()->GetDuration(), duration - c.at);
        EXPECT_EQ(d.x->GetStart(), 3.0);
        EXPECT_EQ(d.b.n[1]->GetTime(), 7.0f);
        EXPECT_EQ(d.y->GetStart(), 7.0);
        EXPECT_EQ(d.plan.GetProjectEnd(false), 10.0);
    }

    // The first work of a chain alone leaves its node: putting it at its start
    // node recalculates the whole plan on the spot.
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar();
    b.Nodes(3);
    Tedge* first = b.Work(0, 1, 10);
    b.Work(1, 2, 5);
    Tedge* delayed = b.Work(1, 2, 2);
    b.Schedule();
    // The node before this work lies at 10 and the plan ends at 15, so its window is 10 to 13 and
    // day 12 is a delay inside it.
    ASSERT_TRUE(delayed->SetStartTime(Day(12), &plan));
    plan.RenumberAndRecalculate();
    ASSERT_EQ(delayed->GetStart(), 12.0);
    ASSERT_EQ(first->SplitAt(4.0, &plan), 1);
    plan.RenumberAndRecalculate();
    EXPECT_EQ(delayed->GetStart(), 12.0);
    EXPECT_EQ(plan.GetProjectEnd(false), 15.0);
}

TEST(ChildWorks, WhichWorksMayHaveThem)
{
    Diamond d;
    ASSERT_EQ(d.z->SplitAt(4, &d.plan), 1);
    const struct {
        const char* type;
        std::int32_t allowed;
    } kinds[] = {{workkind::Real, 1},
                 {workkind::Auxiliary, 1},
                 {workkind::Suspended, 1},
                 {workkind::Milestone, 0},
                 {workkind::Dummy, 0}};
    for (const auto& k : kinds) {
        // The type is written straight into the data, past the rules of ApplyWorkdata, which would
        // refuse a milestone in X's place. That leaves the kind as the one thing that varies.
        d.x->GetWorkdata()->SetType(k.type);
        EXPECT_EQ(d.x->CanAddChildWork(), k.allowed) << k.type;
    }
    // Z is still a real work, a kind that passed above; being part of a segment chain is what
    // rules it out, for the first segment as for the later one.
    EXPECT_EQ(d.z->CanAddChildWork(), 0);
    EXPECT_EQ(d.z->GetNextSegment()->CanAddChildWork(), 0);
    EXPECT_EQ(d.y->GetSubNetworkEnd(), 0.0);

    // Sorting by start reaches the child plan only with flag 0.
    Tworkdata data;
    data.SetDuration(1);
    d.y->GetOrCreateSubNetwork(&d.plan);
    Tedge* child = d.y->AddStandaloneChildWork(&data, &d.plan);
    // 9 is a marker: sorting renumbers from 1, so a number still at 9 shows that the sort did not
    // reach the child plan.
    child->SetWorkNumber(9);
    d.y->SortSubNetworkByStart(1);
    EXPECT_EQ(child->GetWorkNumber(), 9);
    d.y->SortSubNetworkByStart(0);
    EXPECT_EQ(child->GetWorkNumber(), 1);
}

TEST(PlanCalendar, RestDaysAndCalendarRoundTrip)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    // Two rest intervals, the second a single day, make three rest days: 3, 4 and 10. The sizes
    // checked below are 2 for the intervals and 3 for the day values.
    b.Calendar({{3, 4}, {10, 10}});
    plan.SetDisplayRange(kPlanStart + kDay, kPlanStart + 9 * kDay);
    plan.dateMode = 3;
    TPertTime_out withBoxes = plan.GetRestDayList();
    withBoxes.RestDayBoxes = {_box2d{}, _box2d{}};
    plan.SetRestDays(withBoxes);
    // Gives the plan its own list back; the boxes and day values must neither double nor vanish.
    plan.SetRestDays(plan.GetRestDayList());
    EXPECT_EQ(plan.GetRestDayBoxes().size(), 2u);
    EXPECT_EQ(plan.GetRestDayValues().size(), 3u);

    // A calendar taken and given back changes nothing.
    plan.SetCalendar(plan.GetCalendar());
    EXPECT_EQ(plan.GetProjectStart(), kPlanStart);
    std::int32_t start = 0, end = 0;
    plan.GetDisplayRange(start, end);
    EXPECT_EQ(start, kPlanStart + kDay);
    EXPECT_EQ(end, kPlanStart + 9 * kDay);
    EXPECT_EQ(plan.dateMode, 3);
    EXPECT_EQ(plan.GetRestDays().size(), 2u);
    EXPECT_EQ(plan.GetRestDayBoxes().size(), 2u);

    // Copying the rest intervals of another plan keeps this plan's boxes.
    Tpertgra other;
    // The other plan has no rest days, so the intervals and the day values derived from them are
    // both emptied.
    plan.CopyRestIntervals(other);
    EXPECT_TRUE(plan.GetRestDays().empty());
    EXPECT_TRUE(plan.GetRestDayValues().empty());
    EXPECT_EQ(plan.GetRestDayBoxes().size(), 2u);
}

TEST(FinishFlag, PennantBesideTheLastNode)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Nodes(2);
    b.Work(0, 1, 5);
    b.Schedule();
    b.n[1]->SetPosition(TPosition2D(10, 20));
    TRecordingCanvas canvas;
    TPertDrawMode mode;
    mode.Canvas = &canvas;
    mode.ScaleX = mode.ScaleY = 2.0;
    // The flag is drawn without being switched on first, so a new plan shows it by default.
    plan.DrawFinishFlag(mode);
    const auto lines = canvas.Find("LineTo");
    ASSERT_EQ(lines.size(), 2u);
    // The node at (10, 20) lies at pixel (20, 40) at scale 2. The pole starts 18 pixels to its
    // right, runs 8 level, then climbs 16 at a slant. Each recorded line holds its start point and
    // its end point.
    EXPECT_EQ(lines[0]->Args, (std::vector<int>{38, 40, 46, 40}));
    EXPECT_EQ(lines[1]->Args, (std::vector<int>{46, 40, 62, 24}));
    EXPECT_EQ(lines[0]->Pen.Width, 2);
    EXPECT_EQ(lines[0]->Pen.Color, plan.metrics.workLineColor);
    const auto pennant = canvas.Find("Polygon");
    ASSERT_EQ(pennant.size(), 1u);
    // A slanted four-sided shape, 28 pixels wide and 16 high, whose first corner (62, 24) is the
    // end of the pole.
    EXPECT_EQ(pennant[0]->Args, (std::vector<int>{62, 24, 78, 8, 106, 8, 90, 24}));
    EXPECT_EQ(pennant[0]->Brush.Color, plan.metrics.criticalColor);

    // Nothing when the flag is off, or when the last node is a milestone's loose end.
    const struct {
        bool shown;
        const char* lastType;
    } silent[] = {{false, workkind::Real}, {true, workkind::Milestone}};
    for (const auto& s : silent) {
        // Drops the calls of the previous drawing, so that an empty list proves this one drew
        // nothing.
        canvas.Clear();
        // The second case switches the flag back on, so there the milestone type alone keeps the
        // canvas empty.
        plan.SetShowFinishFlag(s.shown);
        plan.GetNode(0)->GetFirstWork()->GetWorkdata()->SetType(s.lastType);
        plan.DrawFinishFlag(mode);
        EXPECT_TRUE(canvas.Calls.empty()) << s.shown;
    }
}
