// Pasting another plan: at a node, unconnected at a point, and in place of a
// work. The source never changes, the moved works become the selection, and
// their child plans belong to the plan they were pasted into.
#include "plan_builder.h"
#include "plan_invariants.h"

#include "core/draw_mode.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

namespace {

using planinvariants::AllWorks;

// n0 -> n1 -> n2 -> n3, five days each, in the time-scaled view.
struct Target {
    // The plan stands before the builder because members are built in the order they are declared,
    // and b is bound to plan.
    Tpertgra plan;
    PlanBuilder b{plan};
    std::vector<Tedge*> w;
    Target()
    {
        testsupport::EnsureQtApp();
        b.Calendar();
        plan.SetViewKind(1);
        b.Nodes(4);
        w = {b.Work(0, 1, 5), b.Work(1, 2, 5), b.Work(2, 3, 5)};
        // With five days per work the nodes fall on days 0, 5, 10 and 15, so the works start at 0,
        // 5 and 10. The start times expected in the tests below rest on these numbers.
        plan.RenumberAndRecalculate();
        plan.Refresh(TPertDrawMode());
    }
    // Only compares the address with those of the plan's works and never reads through it, so it
    // can be asked about a work that a replacement has taken out of the plan.
    bool Holds(const Tedge* work) const
    {
        const std::vector<Tedge*> all = AllWorks(plan);
        return std::find(all.begin(), all.end(), work) != all.end();
    }
};

// The source plans pasted in.
enum class Source { Empty, OneNode, Chain, Forked, WithChild };

// Builds a fresh plan that the caller owns, already numbered and scheduled. An Empty source has a
// calendar but no nodes or works.
std::unique_ptr<Tpertgra> MakeSource(Source kind)
{
    auto p = std::make_unique<Tpertgra>();
    PlanBuilder b(*p);
    b.Calendar();
    switch (kind) {
    case Source::Empty: break;
    case Source::OneNode: b.Nodes(1); break;
    case Source::Chain: // a -> b -> c
        b.Nodes(3);
        b.Named(b.Work(0, 1, 2), "first");
        b.Named(b.Work(1, 2, 3), "second");
        break;
    // Works of 3 and 4 days meet in c, so c waits for the longer one and its own work runs from
    // day 4 to day 6.
    case Source::Forked: // a -> c, b -> c, c -> d: two source nodes
        b.Nodes(4);
        b.Work(0, 2, 3);
        b.Work(1, 2, 4);
        b.Work(2, 3, 2);
        break;
    case Source::WithChild: {
        b.Nodes(2);
        Tedge* holder = b.Named(b.Work(0, 1, 6), "holder");
        // The child plan belongs to its holder work, and this builder fills it in place. It is
        // calculated by itself before the outer plan is, and its single work lasts the same six
        // days as the holder.
        PlanBuilder cb(*holder->GetOrCreateSubNetwork(p.get()));
        cb.Nodes(2);
        cb.Work(0, 1, 6);
        cb.plan.RenumberAndRecalculate();
        break;
    }
    }
    p->RenumberAndRecalculate();
    return p;
}

// A set drops order and repeats, so two lists compare equal whatever order they come in. The size
// check in ExpectMovedSelected is what shows a work selected twice.
std::set<const Tedge*> AsSet(const std::vector<Tedge*>& list) { return {list.begin(), list.end()}; }

// The moved works: those the selection holds, which must be all that is new.
void ExpectMovedSelected(const Target& t, std::size_t count, const std::string& where)
{
    EXPECT_EQ(t.plan.selection.size(), count) << where;
    for (const Tedge* s : t.plan.selection)
        EXPECT_TRUE(std::find(t.w.begin(), t.w.end(), s) == t.w.end()) << where << ": an old work is selected";
}

// The child plan of every moved work that has one points at its new plan and work.
void ExpectChildPlansLinked(const Target& t, const std::string& where)
{
    // Works without a child plan are skipped, so a test that needs one to exist must assert that
    // itself, as the at-node case does.
    for (Tedge* w : t.plan.selection) {
        const Tpertgra* child = w->GetSubNetwork();
        if (!child) continue;
        EXPECT_EQ(child->GetParentPlan(), &t.plan) << where;
        EXPECT_EQ(child->GetParentWork(), w) << where;
        // The works inside the child plan point back at the holder too, so a paste has to relink
        // each of them and not just the child plan.
        for (const Tedge* c : AllWorks(*child)) EXPECT_EQ(c->GetParentWork(), w) << where;
    }
}

struct AtNodeCase {
    const char* name;
    Source source;
    int node;
    // Runs after the checks shared by all cases and gets the works in the order InsertPlanAtNode
    // returned them.
    std::function<void(const Target&, const std::vector<Tedge*>&)> check;
};

TEST(InsertPlanAtNode, SourceNodesMergeIntoTheNode)
{
    const AtNodeCase cases[] = {
        {"two source nodes merge into the node", Source::Forked, 1,
         [](const Target& t, const std::vector<Tedge*>& moved) {
             // A failed ASSERT leaves only this lambda; the loop still checks the invariants and
             // goes on to the next case.
             ASSERT_EQ(moved.size(), 3u);
             // Four target nodes and four source nodes make eight; a and b both become n1, which
             // leaves six.
             EXPECT_EQ(t.plan.GetNodeCount(), 6);
             // The node's own work to n2, plus the two works that left a and b.
             EXPECT_EQ(t.b.n[1]->GetOutDegree(), 3);
             for (const Tedge* w : moved) EXPECT_GE(w->GetStart(), t.b.n[1]->GetTime());
             // The list is ordered by start, which is why the cases below can take moved[0] as the
             // earliest work.
             EXPECT_TRUE(std::is_sorted(moved.begin(), moved.end(),
                                        [](const Tedge* a, const Tedge* b) { return a->GetStart() < b->GetStart(); }));
         }},
        {"the works leaving the node start when its incoming works finish", Source::Chain, 2,
         [](const Target& t, const std::vector<Tedge*>& moved) {
             ASSERT_EQ(moved.size(), 2u);
             EXPECT_DOUBLE_EQ(t.b.n[2]->GetTime(), 10.0);
             EXPECT_EQ(moved[0]->GetStartNode(), t.b.n[2]);
             EXPECT_DOUBLE_EQ(moved[0]->GetStart(), 10.0);
             // The first pasted work starts on day 10 and takes 2 days, so the second follows on
             // day 12.
             EXPECT_DOUBLE_EQ(moved[1]->GetStart(), 12.0);
             EXPECT_DOUBLE_EQ(t.w[2]->GetStart(), 10.0) << "the node's own work stays";
         }},
        {"at the last node", Source::Chain, 3,
         [](const Target& t, const std::vector<Tedge*>& moved) {
             ASSERT_EQ(moved.size(), 2u);
             EXPECT_DOUBLE_EQ(moved[0]->GetStart(), 15.0);
             EXPECT_EQ(moved[0]->GetStartNode(), t.b.n[3]);
         }},
        {"a work's child plan comes along, linked to this plan", Source::WithChild, 1,
         [](const Target& t, const std::vector<Tedge*>& moved) {
             ASSERT_EQ(moved.size(), 1u);
             ASSERT_NE(moved[0]->GetSubNetwork(), nullptr);
             ExpectChildPlansLinked(t, "at node");
         }},
    };
    for (const AtNodeCase& c : cases) {
        Target t;
        const std::unique_ptr<Tpertgra> source = MakeSource(c.source);
        const std::unique_ptr<Tpertgra> sourceBefore(source->Clone());
        const std::vector<Tedge*> moved =
            t.plan.InsertPlanAtNode(t.b.n[static_cast<std::size_t>(c.node)], 2, source.get());
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AsSet(t.plan.selection), AsSet(moved));
        ExpectMovedSelected(t, moved.size(), c.name);
        // An empty list has no least row to ask for; a case that expects works reports the missing
        // ones in its own check.
        if (!moved.empty()) {
            EXPECT_EQ(Tpertgra::GetMinRowOfWorks(moved), 2) << "the works are placed from the row on";
        }
        EXPECT_TRUE(source->IsEqual(sourceBefore.get())) << "the source is unchanged";
        c.check(t, moved);
        ExpectPlanInvariants(t.plan, c.name);
    }
}

TEST(InsertPlanAtNode, TwiceGivesTwoIndependentCopies)
{
    Target t;
    const std::unique_ptr<Tpertgra> source = MakeSource(Source::Chain);
    const std::vector<Tedge*> first = t.plan.InsertPlanAtNode(t.b.n[1], 1, source.get());
    const std::vector<Tedge*> second = t.plan.InsertPlanAtNode(t.b.n[1], 1, source.get());
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    // Three works of the target and two from each paste.
    EXPECT_EQ(AllWorks(t.plan).size(), 7u);
    for (const Tedge* w : second) EXPECT_TRUE(std::find(first.begin(), first.end(), w) == first.end());
    EXPECT_EQ(AsSet(t.plan.selection), AsSet(second)) << "only the last copy is selected";
    // Renaming a work of the first copy would show in the second if the two shared their data.
    first[0]->SetName("changed");
    EXPECT_EQ(second[0]->GetName(), "first");
    ExpectPlanInvariants(t.plan);
}

TEST(InsertPlanAtNode, NothingFromAnEmptySourceOrAtAForeignNode)
{
    Target t;
    // A selection made beforehand gives the refused pastes something they could wrongly clear.
    t.plan.SelectOnlyWork(t.w[0]);
    const std::unique_ptr<Tpertgra> before(t.plan.Clone());
    const std::unique_ptr<Tpertgra> empty = MakeSource(Source::Empty);
    EXPECT_TRUE(t.plan.InsertPlanAtNode(t.b.n[1], 0, empty.get()).empty());
    EXPECT_TRUE(t.plan.InsertPlanAtNode(t.b.n[1], 0, nullptr).empty());
    const std::unique_ptr<Tpertgra> chain = MakeSource(Source::Chain);
    // This source does have works, but the node belongs to the source and not to the target, so
    // the paste is refused.
    EXPECT_TRUE(t.plan.InsertPlanAtNode(chain->GetNode(0), 0, chain.get()).empty());
    EXPECT_TRUE(t.plan.IsEqual(before.get()));
    EXPECT_EQ(t.plan.selection, std::vector<Tedge*>{t.w[0]}) << "the selection stays";
}

TEST(InsertPlanAtPoint, UnconnectedInTheRowsAtThePoint)
{
    Target t;
    const std::unique_ptr<Tpertgra> source = MakeSource(Source::WithChild);
    // Three and a half rows below the top is the middle of row 3, well away from the row lines on
    // either side.
    const double y = t.plan.GetChartTop() + 3.5 * t.plan.GetRowHeight();
    ASSERT_EQ(t.plan.InsertPlanAtPoint(TPosition2D(40.0, y), source.get()), 1);
    ExpectMovedSelected(t, 1, "at point");
    ExpectChildPlansLinked(t, "at point");
    // InsertPlanAtPoint returns a number and not the works, so the pasted work is taken from the
    // selection.
    Tedge* moved = t.plan.selection.front();
    EXPECT_EQ(static_cast<int>(moved->GetRow()), 3);
    for (int i = 0; i < 4; ++i) {
        const Tvertex* v = t.b.n[static_cast<std::size_t>(i)];
        EXPECT_NE(moved->GetStartNode(), v);
        EXPECT_NE(moved->GetEndNode(), v);
    }
    // Four nodes and the two pasted ones: nothing merges here, unlike a paste at a node.
    EXPECT_EQ(t.plan.GetNodeCount(), 6);
    t.plan.RenumberAndRecalculate();
    ExpectPlanInvariants(t.plan, "at point");

    // Taken after the successful paste, so the comparison shows only what the empty source does.
    const std::unique_ptr<Tpertgra> before(t.plan.Clone());
    const std::unique_ptr<Tpertgra> empty = MakeSource(Source::Empty);
    EXPECT_EQ(t.plan.InsertPlanAtPoint(TPosition2D(40.0, y), empty.get()), 0);
    EXPECT_TRUE(t.plan.IsEqual(before.get()));
}

struct ReplaceCase {
    const char* name;
    Source source;
    std::int32_t result;
    std::function<void(const Target&)> check;
};

TEST(ReplaceWorkWithPlan, TheCopyTakesTheWorksPlace)
{
    const ReplaceCase cases[] = {
        {"one start and one end node", Source::Chain, 1,
         [](const Target& t) {
             EXPECT_FALSE(t.Holds(t.w[1]));
             ASSERT_EQ(t.plan.selection.size(), 2u);
             // The order of the selection is not relied on; the works are told apart by the names
             // MakeSource gave them.
             const Tedge* first = t.plan.selection[0]->GetName() == "first" ? t.plan.selection[0] : t.plan.selection[1];
             const Tedge* second = first == t.plan.selection[0] ? t.plan.selection[1] : t.plan.selection[0];
             EXPECT_EQ(first->GetStartNode(), t.b.n[1]);
             EXPECT_EQ(second->GetEndNode(), t.b.n[2]);
             EXPECT_EQ(first->GetEndNode(), second->GetStartNode());
             // Four nodes and three copied ones, less the two ends that merge into n1 and n2.
             EXPECT_EQ(t.plan.GetNodeCount(), 5);
             // The chain takes 2 + 3 days, as long as the five-day work it replaces, so the
             // following work keeps its start.
             EXPECT_DOUBLE_EQ(t.w[2]->GetStart(), 10.0);
         }},
        {"the second source node stays unconnected", Source::Forked, 1,
         [](const Target& t) {
             EXPECT_FALSE(t.Holds(t.w[1]));
             EXPECT_EQ(t.plan.selection.size(), 3u);
             int fromStart = 0;
             // Two works leave source nodes in the copy, but only one of those nodes may take the
             // place of n1.
             for (const Tedge* w : t.plan.selection) fromStart += w->GetStartNode() == t.b.n[1] ? 1 : 0;
             EXPECT_EQ(fromStart, 1);
             EXPECT_EQ(t.plan.GetNodeCount(), 6);
         }},
        {"a copy of one node joins the ends once", Source::OneNode, 1,
         [](const Target& t) {
             EXPECT_FALSE(t.Holds(t.w[1]));
             EXPECT_TRUE(t.plan.selection.empty());
             EXPECT_EQ(AllWorks(t.plan).size(), 2u);
             // Four nodes and one copied one, less two: the single node is both start and end of
             // the copy, so n1 and n2 become one. The next check therefore goes through the
             // remaining works and not through t.b.n.
             EXPECT_EQ(t.plan.GetNodeCount(), 3);
             EXPECT_EQ(t.w[0]->GetEndNode(), t.w[2]->GetStartNode());
         }},
        {"a child plan comes along, linked to this plan", Source::WithChild, 1,
         [](const Target& t) {
             ASSERT_EQ(t.plan.selection.size(), 1u);
             EXPECT_EQ(t.plan.selection[0]->GetStartNode(), t.b.n[1]);
             EXPECT_EQ(t.plan.selection[0]->GetEndNode(), t.b.n[2]);
             ExpectChildPlansLinked(t, "replace");
         }},
    };
    for (const ReplaceCase& c : cases) {
        Target t;
        const std::unique_ptr<Tpertgra> source = MakeSource(c.source);
        const std::unique_ptr<Tpertgra> sourceBefore(source->Clone());
        SCOPED_TRACE(c.name);
        EXPECT_EQ(t.plan.ReplaceWorkWithPlan(t.w[1], source.get()), c.result);
        EXPECT_TRUE(source->IsEqual(sourceBefore.get())) << "the source is unchanged";
        c.check(t);
        ExpectPlanInvariants(t.plan, c.name);
    }
}

TEST(ReplaceWorkWithPlan, NoWorkOrAnEmptySourceChangesNothing)
{
    Target t;
    const std::unique_ptr<Tpertgra> before(t.plan.Clone());
    const std::unique_ptr<Tpertgra> chain = MakeSource(Source::Chain);
    const std::unique_ptr<Tpertgra> empty = MakeSource(Source::Empty);
    EXPECT_EQ(t.plan.ReplaceWorkWithPlan(nullptr, chain.get()), 0);
    EXPECT_EQ(t.plan.ReplaceWorkWithPlan(t.w[1], empty.get()), 0);
    EXPECT_EQ(t.plan.ReplaceWorkWithPlan(t.w[1], nullptr), 0);
    // IsEqual also accepts a clone, so it cannot tell whether the work is still the same object;
    // this check can.
    EXPECT_TRUE(t.Holds(t.w[1]));
    EXPECT_TRUE(t.plan.IsEqual(before.get()));
}

} // namespace
