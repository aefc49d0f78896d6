// Split works, works added behind others, copies of works, child works and the
// resource demand of works with child plans.
#include "plan_builder.h"

#include "resources/dated_piece.h"
#include "resources/resource_use.h"
#include "resources/usage_profile.h"

#include <gtest/gtest.h>

namespace {

// A(10) then B(5); A is cut.
struct TwoWorks {
    // The plan must stay declared before the builder, which is constructed from it: members are
    // initialised in this order and destroyed in reverse.
    Tpertgra plan;
    PlanBuilder b{plan};
    Tedge* a = nullptr;
    Tedge* next = nullptr;
    TwoWorks()
    {
        b.Calendar();
        b.Nodes(3);
        a = b.Named(b.Work(0, 1, 10), "A");
        next = b.Work(1, 2, 5);
        // After this pass A runs from 0 to 10 and the next work from 10 to 15, the figures the
        // tests below start from.
        b.Schedule();
    }
};

std::vector<Tedge*> SegmentsFrom(Tedge* first)
{
    // The limit of 10 ends the walk if the segment links ever form a ring, so a broken chain fails
    // a size check instead of hanging the test.
    std::vector<Tedge*> list;
    for (Tedge* s = first; s && list.size() < 10; s = s->GetNextSegment()) list.push_back(s);
    return list;
}

} // namespace

TEST(SplitWork, CutsIntoTwoSegments)
{
    TwoWorks f;
    // Set before the cut, because the second segment is expected to take the value over from the
    // first.
    f.a->SetShowPerSegment(1);
    ASSERT_EQ(f.a->SplitAt(4.0, &f.plan), 1);
    Tedge* second = f.a->GetNextSegment();
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(f.a->GetDuration(), 4.0, 1e-9);
    EXPECT_NEAR(f.a->GetStart(), 0.0, 1e-9);
    // The first segment keeps the work's start node and gets a new end node, the joint. The second
    // runs from the joint to the old end node, so the node that the next work leaves from stays
    // the same.
    Tvertex* joint = f.a->GetEndNode();
    EXPECT_NE(joint, f.b.n[1]);
    EXPECT_TRUE(joint->IsSegmentJoint());
    EXPECT_NEAR(joint->GetTime(), 4.0, 1e-6);
    EXPECT_EQ(second->GetStartNode(), joint);
    EXPECT_EQ(second->GetEndNode(), f.b.n[1]);
    EXPECT_NEAR(second->GetDuration(), 6.0, 1e-9);
    EXPECT_NEAR(second->GetStart(), 4.0, 1e-6);
    // The name stays with the first segment alone; the later one is recognised by its links and
    // not by its name.
    EXPECT_EQ(second->GetName(), "");
    EXPECT_TRUE(second->IsLaterSegment());
    EXPECT_FALSE(f.a->IsLaterSegment());
    EXPECT_EQ(second->GetShowPerSegment(), 1);
    EXPECT_EQ(second->GetPreviousSegment(), f.a);
    // The network after the cut still finishes at day 15.
    EXPECT_NEAR(f.b.n[1]->GetTime(), 10.0, 1e-6);
    EXPECT_NEAR(f.next->GetEarliestStart(), 10.0, 1e-6);
    // The second segment replaces A as the work entering the old end node, so the in-degree stays
    // 1, and the joint is the only node added to the original three.
    EXPECT_EQ(f.b.n[1]->GetInDegree(), 1);
    EXPECT_EQ(f.plan.GetNodeCount(), 4);

    // Cutting the first part again puts the new piece in the middle of the chain.
    ASSERT_EQ(f.a->SplitAt(1.0, &f.plan), 1);
    const std::vector<Tedge*> chain = SegmentsFrom(f.a);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[2], second);
    // The cut position is measured within the segment being cut: 4 cut at 1 gives 1 and 3, while
    // the last segment keeps its 6.
    const double durations[] = {1, 3, 6};
    for (std::size_t i = 0; i < chain.size(); ++i) {
        EXPECT_NEAR(chain[i]->GetDuration(), durations[i], 1e-9) << i;
        EXPECT_EQ(chain[i]->IsLaterSegment(), i > 0) << i;
        if (i > 0) {
            EXPECT_EQ(chain[i]->GetStartNode(), chain[i - 1]->GetEndNode()) << i;
        }
    }
}

// A work handed to a plan that does not hold it (a child plan's work given to
// the parent plan, say) cannot be cut there: that plan would link a node of its
// own to the work's nodes. Nothing is split, and the work keeps its duration
// and start.
TEST(SplitWork, RefusedCutRestoresTheWork)
{
    TwoWorks f;
    Tpertgra other;
    ASSERT_EQ(f.a->SplitAt(4.0, &other), 0);
    EXPECT_NEAR(f.a->GetDuration(), 10.0, 1e-9);
    EXPECT_NEAR(f.a->GetStart(), 0.0, 1e-9);
    EXPECT_EQ(f.a->GetEndNode(), f.b.n[1]);
    EXPECT_EQ(f.a->GetNextSegment(), nullptr);
    EXPECT_EQ(f.plan.GetNodeCount(), 3);
    // The refusal must also leave no joint behind in the plan that was asked to make the cut.
    EXPECT_EQ(other.GetNodeCount(), 0);
    EXPECT_NEAR(f.b.n[1]->GetTime(), 10.0, 1e-6);
}

TEST(AddWorks, AfterAWorkRemovesItsDelayAndJoinsItsChain)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar();
    b.Nodes(2);
    Tedge* w = b.Work(0, 1, 5);
    // This parallel work of 10 keeps the end node at day 10, which leaves room behind the work of
    // 5 for the new one of 3.
    b.Work(0, 1, 10);
    b.Schedule();
    // A delay of 2 within the float. Adding the work behind must take it back to 0, so that the
    // new node between the two lies at 5 and not at 7.
    w->SetStart(2.0);
    w->SetRow(3);
    w->SetWorkNumber(7);
    Tworkdata data;
    data.SetDuration(3.0);
    Tedge* added = plan.AddWorkAfter(w, &data);
    ASSERT_NE(added, nullptr);
    EXPECT_NEAR(w->GetStart(), 0.0, 1e-9);
    Tvertex* q = w->GetEndNode();
    EXPECT_NEAR(q->GetTime(), 5.0, 1e-6);
    EXPECT_EQ(q->GetInDegree(), 1);
    EXPECT_EQ(q->GetOutDegree(), 1);
    // The end node still has two works entering it: the added one in place of w, and the parallel
    // one.
    EXPECT_EQ(b.n[1]->GetInDegree(), 2);
    EXPECT_EQ(added->GetStartNode(), q);
    EXPECT_EQ(added->GetEndNode(), b.n[1]);
    EXPECT_GE(added->GetStart(), 5.0 - 1e-9);
    EXPECT_EQ(added->GetRow(), 3);
    EXPECT_EQ(added->GetWorkNumber(), 8);
    // The work in front was never cut, so its follower is an ordinary work; the second half of the
    // test shows the other outcome.
    EXPECT_EQ(added->GetNextSegment(), nullptr);

    // Behind the first segment of a split work the new work becomes a segment.
    TwoWorks f;
    ASSERT_EQ(f.a->SplitAt(4.0, &f.plan), 1);
    Tedge* second = f.a->GetNextSegment();
    Tworkdata more;
    more.SetDuration(1.0);
    // The new work goes in directly behind the given segment, not at the end of the chain, so the
    // old second segment becomes the third.
    Tedge* middle = f.plan.AddWorkAfter(f.a, &more);
    const std::vector<Tedge*> chain = SegmentsFrom(f.a);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[1], middle);
    EXPECT_EQ(chain[2], second);
    EXPECT_TRUE(middle->IsLaterSegment());
    EXPECT_TRUE(middle->GetStartNode()->IsSegmentJoint());
}

TEST(AddWorks, CopyKeepsSegmentsAndChildPlans)
{
    TwoWorks f;
    ASSERT_EQ(f.a->SplitAt(4.0, &f.plan), 1);
    // Cuts the second segment, which lasts 6, at 2, so the chain to be copied has durations 4, 2
    // and 4.
    ASSERT_EQ(f.a->GetNextSegment()->SplitAt(2.0, &f.plan), 1);
    const std::vector<Tedge*> source = SegmentsFrom(f.a);
    ASSERT_EQ(source.size(), 3u);
    Tpertgra child;
    PlanBuilder cb(child);
    cb.Nodes(2);
    cb.Work(0, 1, 1);
    for (Tedge* s : source) s->SetSubNetworkCopy(&child);

    Tpertgra target;
    PlanBuilder tb(target);
    tb.Nodes(2);
    // The target already uses work number 4, so the copy is expected to get 5 there.
    tb.Work(0, 1, 2)->SetWorkNumber(4);
    tb.Schedule();
    Tedge* copy = target.CopyWorkAsNew(f.a);
    ASSERT_NE(copy, nullptr);
    const std::vector<Tedge*> chain = SegmentsFrom(copy);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_NEAR(copy->GetStart(), 0.0, 1e-9);
    EXPECT_EQ(copy->GetName(), "A");
    EXPECT_EQ(copy->GetWorkNumber(), 5);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(chain[i]->GetDuration(), source[i]->GetDuration(), 1e-9);
        ASSERT_NE(chain[i]->GetSubNetwork(), nullptr);
        // The copied segment must have a child plan of its own. If it shared the source's, a
        // change made in one plan would show up in the other.
        EXPECT_NE(chain[i]->GetSubNetwork(), source[i]->GetSubNetwork());
        EXPECT_EQ(chain[i]->GetSubNetwork()->GetNodeCount(), 2);
        EXPECT_EQ(chain[i]->IsLaterSegment(), i > 0);
        if (i > 0) {
            EXPECT_TRUE(chain[i]->GetStartNode()->IsSegmentJoint());
        }
    }
    // The source is untouched.
    EXPECT_NEAR(source[1]->GetStart(), 4.0, 1e-6);
    EXPECT_EQ(target.CopyWorkAsNew(nullptr), nullptr);
}

TEST(ChildWorks, CreatedAddedAndLinked)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar();
    b.Nodes(3);
    b.Work(0, 1, 4);
    Tedge* holder = b.Work(1, 2, 6);
    b.Schedule();

    Tworkdata data;
    data.SetDuration(2.0);
    // A standalone child work needs a child plan that already exists. Without one the call returns
    // null and doesn't create any, unlike AddChildWork further down.
    EXPECT_EQ(holder->AddStandaloneChildWork(&data, &plan), nullptr);
    EXPECT_EQ(holder->GetSubNetwork(), nullptr);

    // A source work that has a child plan of its own.
    Tpertgra other;
    PlanBuilder ob(other);
    ob.Calendar();
    ob.Nodes(2);
    Tedge* source = ob.Named(ob.Work(0, 1, 3), "S");
    ob.Schedule();
    Tpertgra grand;
    PlanBuilder gb(grand);
    gb.Nodes(2);
    gb.Work(0, 1, 3);
    // Gives the source a level below it, so that adding it as a child work has to bring a nested
    // plan along too.
    source->SetSubNetworkCopy(&grand);

    Tedge* added = holder->AddChildWork(&plan, source);
    ASSERT_NE(added, nullptr);
    Tpertgra* child = holder->GetSubNetwork();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetViewKind(), 0);
    // The child plan begins when its holder starts: the work before the holder lasts 4 days, so
    // that is day 4.
    EXPECT_EQ(child->GetProjectStart(), kPlanStart + 4 * kDay);
    EXPECT_EQ(child->GetParentWork(), holder);
    EXPECT_EQ(child->GetParentPlan(), &plan);
    EXPECT_EQ(added->GetParentWork(), holder);
    EXPECT_EQ(added->GetName(), "S");
    ASSERT_NE(added->GetSubNetwork(), nullptr);
    // The nested plan has to be tied to its new surroundings, with the added work as its parent
    // work and the new child plan as its parent plan. Links left pointing at the source would lead
    // into another plan.
    EXPECT_EQ(added->GetSubNetwork()->GetParentWork(), added);
    EXPECT_EQ(added->GetSubNetwork()->GetParentPlan(), child);
    EXPECT_EQ(holder->GetOrCreateSubNetwork(&plan), child);

    Tedge* more = holder->AddStandaloneChildWork(&data, &plan);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->GetParentWork(), holder);
    // Two nodes for the added work and two for this one: a standalone work shares no node with the
    // works already there.
    EXPECT_EQ(child->GetNodeCount(), 4);
    EXPECT_EQ(holder->AddChildWork(&plan, nullptr), nullptr);
}

TEST(ChildWorks, ResourceDemandReachesEveryLevel)
{
    auto use = [](const char* number, float perDay) {
        Trecsource u;
        u.Number = number;
        u.DayAmount = perDay;
        return u;
    };
    // The top work starts on day 4; a child work at 3 in its plan; a grandchild
    // work at 2 in the child's. No rest days.
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Calendar();
    b.Nodes(3);
    b.Work(0, 1, 4);
    Tedge* top = b.Work(1, 2, 10);
    b.Schedule();
    // Neighbouring levels overlap by one resource: 1 and 2 here, 2 and 3 in the child, 3 and 4 in
    // the grandchild. That makes both merging and descending visible in the results.
    top->GetWorkdata()->resourceUses = {use("1", 1.0f), use("2", 1.0f)};
    Tpertgra* child = top->GetOrCreateSubNetwork(&plan);
    PlanBuilder cb(*child);
    cb.Nodes(2, 3.0f);
    Tedge* childWork = cb.Work(0, 1, 1);
    // The child plans are not scheduled in this test, so the starts are set by hand to give known
    // offsets.
    childWork->SetStart(3.0);
    childWork->GetWorkdata()->resourceUses = {use("2", 1.0f), use("3", 1.0f)};
    Tpertgra* grand = childWork->GetOrCreateSubNetwork(child);
    PlanBuilder gb(*grand);
    gb.Nodes(2, 2.0f);
    Tedge* grandWork = gb.Work(0, 1, 1);
    grandWork->SetStart(2.0);
    grandWork->GetWorkdata()->resourceUses = {use("3", 2.0f), use("4", 1.0f)};

    std::vector<Trecsource*> uses;
    top->CollectResourceUses(uses);
    std::vector<std::string> numbers;
    for (const Trecsource* u : uses) numbers.push_back(u->GetNumber());
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3", "4"}));
    // Resource 3 is used at two levels but listed once, through the entry of the upper level. The
    // pointer leads into that work's own list, so it is valid only while that list isn't changed.
    EXPECT_EQ(uses[2], &childWork->GetWorkdata()->resourceUses[1]);

    const TPrjCalendar calendar = plan.GetCalendar();
    // Starts add up down the levels. Resource 4 is used only by the grandchild work, on day 4 + 3
    // + 2 = 9. Resource 3 gives two pieces, the child's on day 7 first and then the grandchild's.
    // Nothing uses resource 9, so its profile stays empty.
    const struct {
        const char* number;
        std::size_t pieces;
        double firstDay;
    } cases[] = {{"4", 1, 4 + 3 + 2}, {"3", 2, 4 + 3}, {"9", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        TUsageProfile profile;
        top->CollectDatedResourceUses(calendar, profile, c.number, 1.0);
        ASSERT_EQ(profile.size(), c.pieces);
        // An empty profile has no front element to look at.
        if (c.pieces) {
            EXPECT_EQ(profile.front()->GetStartSeconds(), kPlanStart + static_cast<int>(c.firstDay) * kDay);
        }
    }
}
