/*
 * Checks how a plan orders, renumbers, compares and clones its works, mostly by running the plan's
 * method beside a plain and slow version of the same rule. The order tests build a Parallel plan,
 * set starts, numbers or flags directly and compare the result by work number or by pointer. The
 * clone tests build a plan, recalculate it where the case asks for it, clone it and then change
 * the copy to show that the source stays as it was. ScheduleOf turns a plan into a list of
 * numbers, so that the schedules of two plans can be compared although their pointers differ.
 * Random cases are seeded by the loop counter, so a reported seed repeats the failure.
 */
#include "plan_builder.h"

#include "bench/plan_generator.h"

#include "model/work_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>

namespace {

// The plain insertion order of all works by start, critical first: one pass over
// the whole list after every append.
std::vector<Tedge*> ByStartOnePassPerAppend(const std::vector<Tedge*>& works)
{
    std::vector<Tedge*> list;
    for (Tedge* w : works) {
        list.push_back(w);
        // The pass runs to the front without stopping at the first pair in order, and the result
        // depends on it. With starts 1, 1, 2 and the first two critical, the second append gives
        // 2, 1. The third work stays last, but the same pass then swaps the two equal critical
        // works back to 1, 2.
        for (std::size_t i = list.size() - 1; i >= 1; --i) {
            const int c = list[i]->CompareStart(*list[i - 1]);
            // An equal start swaps only when the later entry is critical, so among equal critical
            // works the last one appended moves in front.
            if (c == -1 || (c == 0 && list[i]->IsCritical())) std::swap(list[i], list[i - 1]);
        }
    }
    return list;
}

// Lists are compared by number, which also makes a failed check print readable values instead of
// pointers.
std::vector<int> Numbers(const std::vector<Tedge*>& list)
{
    std::vector<int> out;
    for (Tedge* w : list) out.push_back(w->GetWorkNumber());
    return out;
}

// A plan of parallel works between two nodes with given starts, critical flags
// and group numbers; work number i + 1 marks the i-th work.
struct Parallel {
    Tpertgra plan;
    PlanBuilder b{plan};
    std::vector<Tedge*> works;
    // The flag and group lists may be shorter than starts; works beyond their end keep what the
    // builder gave them.
    Parallel(const std::vector<double>& starts, const std::vector<bool>& critical = {},
             const std::vector<int>& groups = {})
    {
        b.Nodes(2);
        for (std::size_t i = 0; i < starts.size(); ++i) {
            Tedge* w = b.Work(0, 1, 1);
            // Written after the work is built and with no recalculation following in the
            // constructor, so the given starts stand even though all the works leave the same
            // node.
            w->SetStart(starts[i]);
            w->SetWorkNumber(static_cast<int>(i + 1));
            if (i < critical.size()) w->GetWorkdata()->critical = critical[i];
            if (i < groups.size()) w->GetWorkdata()->groupNumber = groups[i];
            works.push_back(w);
        }
    }
};

} // namespace

TEST(WorkOrder, ByStartKeepsInputOrderWithinTolerance)
{
    // Work 1 starts 5e-9 after work 3, which is within the tolerance, so the two count as equal
    // and work 1 stays in front.
    Parallel p({5.000000005, 2.0, 5.0, 1.0});
    EXPECT_EQ(Numbers(Tpertgra::SortWorksByStart(p.works)), (std::vector<int>{4, 2, 1, 3}));
}

TEST(WorkOrder, ByGroupNumberThenInputOrder)
{
    Parallel p({0, 0, 0, 0}, {}, {3, 1, 3, 2});
    EXPECT_EQ(Numbers(Tpertgra::SortWorksByNumber(p.works)), (std::vector<int>{2, 4, 1, 3}));
    // The distinct group numbers come in the order of first appearance, 3, 1, 2, and not sorted.
    EXPECT_EQ(Tpertgra::GetGroupNumbers(p.works), (std::vector<int>{3, 1, 2}));
}

TEST(WorkOrder, CriticalFirstAmongEqualStarts)
{
    struct Case {
        // Expected values are work numbers. In the third case the equal critical works first
        // become 2, 1, and then work 3 with start 0 passes both, giving 3, 2, 1.
        std::vector<double> starts;
        std::vector<bool> critical;
        std::vector<int> expected;
    } cases[] = {
        {{1, 1}, {false, true}, {2, 1}},
        {{1, 1}, {true, false}, {1, 2}},
        {{1, 1, 0}, {true, true, false}, {3, 2, 1}},
        {{1, 1, 2}, {true, true, false}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        Parallel p(c.starts, c.critical);
        EXPECT_EQ(Numbers(p.plan.GetWorksByStart()), c.expected);
        // The plain version has to meet the hand-written cases too, since the random tests below
        // rely on it.
        EXPECT_EQ(Numbers(p.plan.GetWorksByStart()), Numbers(ByStartOnePassPerAppend(p.works)));
    }
}

TEST(WorkOrder, CriticalFirstMatchesOnePassPerAppendOnRandomLists)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        const int n = 1 + static_cast<int>(rng() % 30);
        std::vector<double> starts;
        std::vector<bool> critical;
        for (int i = 0; i < n; ++i) {
            // Four possible starts for up to 30 works make ties frequent, and only in ties do the
            // critical flags matter.
            starts.push_back(static_cast<double>(rng() % 4));
            critical.push_back(rng() % 2 == 0);
        }
        Parallel p(starts, critical);
        EXPECT_EQ(Numbers(p.plan.GetWorksByStart()), Numbers(ByStartOnePassPerAppend(p.works))) << "seed " << seed;
    }
}

// By work number, works of one number in list order: a plain stable sort
// comparing the works is the oracle, on lists in order, in reverse, with many
// equal numbers, shuffled, and shuffled over numbers far wider than the list.
TEST(WorkOrder, ByOrderNumberMatchesAStableSortOfTheWorks)
{
    for (unsigned seed = 1; seed <= 50; ++seed) {
        std::mt19937 rng(seed);
        // n can be 0, so the empty list is covered as well.
        const int n = static_cast<int>(rng() % 40);
        Parallel p(std::vector<double>(static_cast<std::size_t>(n), 0.0));
        for (int i = 0; i < n; ++i) {
            // The seed picks one shape for the whole list. In the widest shape the remainder stays
            // below 2000000000 and fits an int before the subtraction, which gives -1000000000 to
            // 999999999.
            const int shape = static_cast<int>(seed % 5);
            const int number = shape == 0   ? i
                               : shape == 1 ? n - i
                               : shape == 2 ? static_cast<int>(rng() % 3) - 1
                               : shape == 3 ? static_cast<int>(rng() % 50)
                                            : static_cast<int>(rng() % 2000000000) - 1000000000;
            p.works[static_cast<std::size_t>(i)]->SetWorkNumber(number);
        }
        std::vector<Tedge*> expected = p.works;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const Tedge* a, const Tedge* b) { return a->GetWorkNumber() < b->GetWorkNumber(); });
        // Pointers are compared here, because equal numbers would hide a wrong order among works
        // that share one.
        EXPECT_EQ(Tpertgra::SortWorksByOrderNumber(p.works), expected) << "seed " << seed;
    }
}

// Compacting numbers the listed works 1, 2, ... in their sorted order and
// leaves the others alone: the plain renumbering of that order is the oracle,
// on distinct shuffled numbers with gaps (as a deletion leaves them), numbers
// already compact, many equal numbers and distinct numbers far wider apart
// than the list is long.
TEST(WorkOrder, CompactingRenumbersTheListedOrder)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 rng(seed);
        const int n = static_cast<int>(rng() % 40);
        Parallel p(std::vector<double>(static_cast<std::size_t>(n), 0.0));
        // Holds 3n distinct values from -n to 2n - 1, of which the first n are used after
        // shuffling. With n = 10 that is ten of the numbers -10 to 19, distinct and with gaps.
        std::vector<int> spread(static_cast<std::size_t>(3 * n));
        std::iota(spread.begin(), spread.end(), -n);
        std::shuffle(spread.begin(), spread.end(), rng);
        for (int i = 0; i < n; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            const int shape = static_cast<int>(seed % 4);
            const int number = shape == 0   ? spread[k]
                               : shape == 1 ? n - i
                               : shape == 2 ? static_cast<int>(rng() % 5)
                                            : spread[k] * 100000;
            p.works[k]->SetWorkNumber(number);
            // Dummies and later segments do not appear in the listed order, so they must come out
            // of the compaction with their old numbers.
            if (rng() % 6 == 0) p.works[k]->GetWorkdata()->SetType(workkind::Dummy);
            if (rng() % 7 == 0) p.works[k]->SetIsSegment(1);
        }
        // Taken before compacting, since compacting overwrites the numbers that define this order.
        const std::vector<Tedge*> order = p.plan.GetWorksInOrder();
        std::map<const Tedge*, int> expected;
        // Each work is first expected to keep its number; the next loop replaces that for the
        // listed ones by their place plus one. Listed numbers 4, 9, 9 would become 1, 2, 3.
        for (const Tedge* w : p.works) expected[w] = w->GetWorkNumber();
        for (std::size_t k = 0; k < order.size(); ++k) expected[order[k]] = static_cast<int>(k + 1);
        p.plan.CompactOrderNumbers();
        for (const Tedge* w : p.works) EXPECT_EQ(w->GetWorkNumber(), expected[w]) << "seed " << seed;
    }
}

// The work before each work without a sort: the neighbour in the sorted,
// filtered list, with equal numbers, works left out of the list (dummies and
// later segments, before and as the asked work) and works of another plan.
TEST(WorkOrder, TheWorkBeforeIsTheNeighbourInTheListedOrder)
{
    Tpertgra other;
    PlanBuilder ob{other};
    ob.Nodes(2);
    // A work of another plan, which the asked plan must answer with null just as it does a null
    // pointer.
    const Tedge* stranger = ob.Work(0, 1, 1);
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::mt19937 rng(seed);
        const int n = 1 + static_cast<int>(rng() % 30);
        Parallel p(std::vector<double>(static_cast<std::size_t>(n), 0.0));
        for (Tedge* w : p.works) {
            // Odd seeds draw from six numbers and so give many ties, even seeds from sixty.
            w->SetWorkNumber(static_cast<int>(rng() % (seed % 2 ? 6 : 60)));
            if (rng() % 5 == 0) w->GetWorkdata()->SetType(workkind::Dummy);
            if (rng() % 7 == 0) w->SetIsSegment(1);
        }
        const std::vector<Tedge*> order = p.plan.GetWorksInOrder();
        for (const Tedge* w : p.works) {
            const auto at = std::find(order.begin(), order.end(), w);
            // Both the first listed work and a work left out of the list have nothing before them.
            // Testing for begin also keeps at - 1 inside the list.
            const Tedge* expected = at == order.end() || at == order.begin() ? nullptr : *(at - 1);
            EXPECT_EQ(p.plan.GetWorkBeforeInOrder(w), expected) << "seed " << seed;
        }
        EXPECT_EQ(p.plan.GetWorkBeforeInOrder(stranger), nullptr);
        EXPECT_EQ(p.plan.GetWorkBeforeInOrder(nullptr), nullptr);
    }
}

TEST(WorkOrder, ListedWorksAndMaximumNumber)
{
    Parallel p({0, 0, 0});
    p.works[1]->GetWorkdata()->SetType(workkind::Dummy);
    p.works[2]->SetIsSegment(1);
    EXPECT_EQ(Numbers(Tpertgra::FilterListedWorks(p.works)), (std::vector<int>{1}));
    // The maximum counts unlisted works as well: number 3 belongs to the later segment that the
    // filter has just dropped.
    EXPECT_EQ(Tpertgra::GetMaxWorkNumber(p.works), 3);
    p.works[0]->SetWorkNumber(-5);
    p.works[1]->SetWorkNumber(-2);
    p.works[2]->SetWorkNumber(-1);
    // The maximum does not fall below 0, neither for negative numbers only nor for an empty list.
    EXPECT_EQ(Tpertgra::GetMaxWorkNumber(p.works), 0);
    EXPECT_EQ(Tpertgra::GetMaxWorkNumber({}), 0);
}

TEST(PlanCopy, CloneEqualsAndIsIndependent)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Nodes(4);
    b.Work(0, 1, 3);
    Tedge* first = b.Work(1, 2, 2);
    Tedge* second = b.Work(2, 3, 4);
    // A split work takes three settings that belong together: the link to the next part, the mark
    // on the later part and the mark on the node joining them.
    first->SetNextSegment(second);
    second->SetIsSegment(1);
    b.n[2]->SetSegmentJoint(1);
    plan.titleScreenColor = RGBColor(1, 2, 3);
    plan.SetDisplayRange(100, 200);
    // The clone holds recalculated values, so the source is brought up to date first; otherwise
    // the two could differ in the comparison below.
    plan.RenumberAndRecalculate();

    std::unique_ptr<Tpertgra> copy(plan.Clone());
    // Asked in both directions, so that a comparison which looks at one side only would be
    // noticed.
    EXPECT_TRUE(copy->IsEqual(&plan));
    EXPECT_TRUE(plan.IsEqual(copy.get()));
    EXPECT_EQ(copy->titleScreenColor, RGBColor(1, 2, 3));
    // The copy's segment link points into the copy.
    Tedge* copiedFirst = copy->GetNode(1)->GetFirstWork();
    ASSERT_NE(copiedFirst->GetNextSegment(), nullptr);
    EXPECT_EQ(copiedFirst->GetNextSegment(), copy->GetNode(2)->GetFirstWork());

    // Changing the copy has to break the equality and leave the duration of 3 in the source.
    copy->GetNode(0)->GetFirstWork()->SetDuration(9);
    EXPECT_FALSE(copy->IsEqual(&plan));
    EXPECT_NEAR(plan.GetNode(0)->GetFirstWork()->GetDuration(), 3.0, 1e-9);
}

namespace {

// Everything a recalculation writes, with nodes and works named by their place
// in node-list and chain order.
std::vector<double> ScheduleOf(const Tpertgra& plan)
{
    const std::vector<Tvertex*> nodes = plan.GetNodes();
    std::map<const Tvertex*, double> nodeAt;
    std::map<const Tedge*, double> workAt;
    // A first pass numbers all nodes and works, because a work may end at a node that stands later
    // in the list.
    for (Tvertex* v : nodes) {
        // The size is read before the insertion takes place, so the first node gets place 0.
        nodeAt.emplace(v, static_cast<double>(nodeAt.size()));
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
            workAt.emplace(w, static_cast<double>(workAt.size()));
    }
    std::vector<double> out;
    for (Tvertex* v : nodes) {
        out.insert(out.end(), {static_cast<double>(v->GetNumber()), static_cast<double>(v->GetDisplayNumber()),
                               v->GetTime(), v->GetEarliestTime(), v->GetLatestTime(), v->IsCritical() ? 1.0 : 0.0});
        // The count goes in front of the incoming works, so that lists of different length cannot
        // run into each other unnoticed.
        out.push_back(static_cast<double>(v->IncomingWorks().size()));
        // Checked with count first, since operator[] would insert a missing work with place 0 and
        // make it look like the first one. Anything not in the plan is written as -1.
        for (Tedge* w : v->IncomingWorks()) out.push_back(workAt.count(w) ? workAt[w] : -1.0);
        for (Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork())
            out.insert(out.end(), {nodeAt.count(w->GetEndNode()) ? nodeAt[w->GetEndNode()] : -1.0, w->GetStart(),
                                   w->GetDuration(), w->GetEarliestStart(), w->GetLatestStart(),
                                   w->IsCritical() ? 1.0 : 0.0, w->IsAuxiliary() ? 1.0 : 0.0});
    }
    // Separates the values per node from the ordered node list that follows.
    out.push_back(-2.0);
    for (Tvertex* v : plan.GetOrderedNodes()) out.push_back(nodeAt.count(v) ? nodeAt[v] : -1.0);
    return out;
}

} // namespace

TEST(PlanCopy, CloneHoldsTheScheduleARecalculationGives)
{
    struct Case {
        const char* what;
        // Null stands for a generated plan; the lambdas capture nothing and so convert to this
        // plain function pointer.
        void (*build)(Tpertgra&);
        bool recalculate; // the source is recalculated after its last change
        bool fixed;       // and a further recalculation would change nothing
    } cases[] = {
        {"layered plan with dummies", nullptr, true, true},
        {"separate networks, one starting late",
         [](Tpertgra& p) {
             PlanBuilder b(p);
             b.Nodes(6);
             // Gives the second network its own start time, so its schedule cannot be derived from
             // the first one.
             b.n[3]->SetTimeValue(4);
             b.Work(0, 1, 2);
             b.Work(1, 2, 3);
             b.Work(3, 4, 5);
             b.Work(4, 5, 1, workkind::Milestone);
         },
         true, true},
        {"split work",
         [](Tpertgra& p) {
             PlanBuilder b(p);
             b.Nodes(4);
             b.Work(0, 1, 3);
             Tedge* first = b.Work(1, 2, 2);
             Tedge* second = b.Work(2, 3, 4);
             first->SetNextSegment(second);
             second->SetIsSegment(1);
             b.n[2]->SetSegmentJoint(1);
         },
         true, true},
        {"child plan on a work to a node listed before its start",
         [](Tpertgra& p) {
             PlanBuilder b(p);
             b.Nodes(3);
             // The work runs from the last node to the first, so the end node comes before the
             // start node in the list.
             Tedge* holder = b.Work(2, 0, 4);
             b.Work(1, 2, 1);
             PlanBuilder cb(*holder->GetOrCreateSubNetwork(&p));
             cb.Nodes(2);
             cb.Work(0, 1, 2);
             // The child plan is calculated before the outer plan that holds it.
             holder->GetSubNetwork()->RenumberAndRecalculate();
         },
         true, true},
        {"more works than the out-degrees count",
         [](Tpertgra& p) {
             PlanBuilder b(p);
             b.Nodes(3);
             for (int i = 0; i < 40; ++i) b.Work(i % 2, 2, 1 + i % 5);
             b.Work(0, 1, 2);
             // The chains now hold 21 works from the first node and 20 from the second while both
             // counts say 0, so a clone has to follow the chains and not trust the counts.
             b.n[0]->SetOutDegree(0);
             b.n[1]->SetOutDegree(0);
         },
         true, true},
        {"auxiliary work",
         [](Tpertgra& p) {
             PlanBuilder b(p);
             b.Nodes(4);
             b.Work(0, 1, 3);
             b.Work(1, 2, 2);
             b.Work(0, 2, 1, workkind::Auxiliary);
             b.Work(2, 3, 1);
         },
         true, false},
        {"node added after the last recalculation",
         [](Tpertgra& p) {
             PlanBuilder b(p);
             b.Nodes(3);
             b.Work(0, 1, 3);
             b.Work(1, 2, 2);
             p.RenumberAndRecalculate();
             // The node and its work come after the recalculation, so the source still holds an
             // out-of-date schedule when it is cloned.
             b.Nodes(1);
             b.Work(2, 3, 4);
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Tpertgra> made = c.build ? std::make_unique<Tpertgra>() : GenerateLayeredPlan(400, 7);
        Tpertgra& source = *made;
        if (c.build) c.build(source);
        if (c.recalculate) source.RenumberAndRecalculate();
        std::unique_ptr<Tpertgra> copy(source.Clone());
        // Kept before the copy is recalculated, because the last check compares the clone as it
        // was made with what a recalculation gives.
        const std::vector<double> cloned = ScheduleOf(*copy);
        // Where another recalculation would still change the source, the clone is expected to
        // differ from it; an equal clone would be a failure there.
        EXPECT_EQ(cloned == ScheduleOf(source), c.fixed);
        EXPECT_EQ(copy->IsEqual(&source), c.fixed);
        copy->RenumberAndRecalculate();
        // Holds for both kinds of case: recalculating the copy finds nothing left to change.
        EXPECT_EQ(cloned, ScheduleOf(*copy));
    }
}

TEST(PlanCopy, FieldsThatCountInTheComparison)
{
    struct Case {
        // The last member says whether the two plans still count as equal after the change. The
        // reserved float and the modified flag are left out of the comparison, the others take
        // part in it.
        const char* what;
        void (*change)(Tpertgra&);
        bool equal;
    } cases[] = {
        {"print node gap", [](Tpertgra& p) { p.printMetrics.nodeGap = 99; }, false},
        {"reserved float", [](Tpertgra& p) { p.metrics.reservedFloat = 1.0f; }, true},
        {"file name", [](Tpertgra& p) { p.fileName = "x.prt"; }, false},
        {"modified flag", [](Tpertgra& p) { p.modified = true; }, true},
        {"title colour", [](Tpertgra& p) { p.titlePrintColor = 5; }, false},
        {"display range", [](Tpertgra& p) { p.displayRangeEnd += 86400; }, false},
    };
    for (const Case& c : cases) {
        Tpertgra a, b;
        // The two plans are created separately, so their dates are aligned first. What remains
        // between them is the one change made by the case.
        b.projectStart = a.projectStart;
        b.displayRangeStart = a.displayRangeStart;
        b.displayRangeEnd = a.displayRangeEnd;
        b.progressDate = a.progressDate;
        c.change(b);
        EXPECT_EQ(a.IsEqual(&b), c.equal) << c.what;
    }
}

TEST(PlanCopy, ChildPlansAreClonedAtEveryDepth)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Nodes(2);
    Tedge* parent = b.Work(0, 1, 5);
    Tpertgra* child = parent->GetOrCreateSubNetwork(&plan);
    PlanBuilder cb(*child);
    cb.Nodes(2);
    Tedge* inner = cb.Work(0, 1, 2);
    Tpertgra* grandchild = inner->GetOrCreateSubNetwork(child);
    PlanBuilder gb(*grandchild);
    gb.Nodes(2);
    gb.Work(0, 1, 1);
    EXPECT_EQ(child->GetParentWork(), parent);
    EXPECT_EQ(grandchild->GetParentPlan(), child);
    // Recalculated from the innermost plan outwards, so each plan is calculated after the one it
    // contains.
    grandchild->RenumberAndRecalculate();
    child->RenumberAndRecalculate();
    plan.RenumberAndRecalculate();

    std::unique_ptr<Tpertgra> copy(plan.Clone());
    ASSERT_TRUE(copy->IsEqual(&plan));
    // Walks down two levels through the copy; the result must exist and must not be the grandchild
    // of the source.
    Tpertgra* copiedGrandchild =
        copy->GetNode(0)->GetFirstWork()->GetSubNetwork()->GetNode(0)->GetFirstWork()->GetSubNetwork();
    ASSERT_NE(copiedGrandchild, nullptr);
    EXPECT_NE(copiedGrandchild, grandchild);
    copiedGrandchild->GetNode(0)->GetFirstWork()->SetDuration(7);
    EXPECT_NEAR(grandchild->GetNode(0)->GetFirstWork()->GetDuration(), 1.0, 1e-9);
    // A change two levels down has to make the outermost plans unequal, so the comparison must
    // descend as well.
    EXPECT_FALSE(copy->IsEqual(&plan));
}

TEST(PlanCopy, FromListedWorksKeepsChainOrderAndSkipsOthers)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Nodes(3);
    Tedge* w1 = b.Work(0, 1, 1);
    b.Work(0, 1, 2);
    Tedge* w3 = b.Work(0, 2, 3);
    w1->SetWorkNumber(1);
    w3->SetWorkNumber(3);
    // The list names the later work first, but the copy follows the chain of the source and gives
    // 1, 3. The second work between the first two nodes is not listed and must be missing.
    Tpertgra copy({w3, w1});
    ASSERT_EQ(copy.GetNodeCount(), 3);
    std::vector<Tedge*> works;
    copy.GetWorks(works);
    EXPECT_EQ(Numbers(works), (std::vector<int>{1, 3}));
    // Counts the copied works only; in the source three works leave this node.
    EXPECT_EQ(copy.GetNode(0)->GetOutDegree(), 2);
    Tpertgra none(std::vector<Tedge*>{});
    EXPECT_TRUE(none.IsEmpty());
}

TEST(Displacements, OneRecordPerTime)
{
    Tpertgra plan;
    PlanBuilder b(plan);
    b.Nodes(2, 4.0f);
    // An offset of zero leaves no record behind.
    plan.SetNodeDisplacement(b.n[0], 0.0);
    EXPECT_TRUE(plan.GetDisplacements().empty());
    plan.SetNodeDisplacement(b.n[0], 10.0);
    plan.SetNodeDisplacement(b.n[1], 28.0);
    // Both nodes lie at time 4, so their offsets share one record, with 28 as its width and 10 as
    // its smallest offset. The size is asserted because the next lines dereference what they find.
    ASSERT_EQ(plan.GetDisplacements().size(), 1u);
    EXPECT_EQ(plan.FindDisplacementAt(4.0 + 5e-9)->width, 28.0);
    EXPECT_EQ(plan.FindDisplacementAt(4.0)->smallestOffset, 10.0);
    // Times match within a tolerance: 5e-9 away still finds the record, 2e-8 away does not.
    EXPECT_EQ(plan.FindDisplacementAt(4.0 + 2e-8), nullptr);
    plan.RemoveDisplacementAt(4.0);
    EXPECT_TRUE(plan.GetDisplacements().empty());
}

TEST(PlanDocument, DefaultsViewKindsAndColours)
{
    Tpertgra plan;
    EXPECT_TRUE(plan.IsEmpty());
    EXPECT_EQ(plan.GetViewKind(), 1);
    EXPECT_EQ(plan.metrics.nodeSpacing, 28);
    EXPECT_TRUE(IsEqualDrawMetrics(plan.metrics, plan.metrics));
    plan.printMetrics.backgroundColor = RGBColor(1, 1, 1);
    plan.UsePrintColors();
    // The print background comes out white although the print metrics were just given another
    // colour.
    EXPECT_EQ(plan.metrics.backgroundColor, RGBColor(255, 255, 255));
    plan.metrics.useScreenColors = 0;
    plan.UseScreenColors();
    EXPECT_EQ(plan.metrics.workLineColor, RGBColor(0, 0, 0));
    EXPECT_EQ(plan.GetAuxiliaryWorkColor(0), RGBColor(0, 128, 128));
    plan.SetViewKind(3);
    plan.SetViewKind(1);
    // Passing through view kind 3 and back must leave the grid switched on.
    EXPECT_TRUE(plan.showGrid);
    plan.SetViewKind(0);
    EXPECT_EQ(plan.networkKind, 0);
    EXPECT_EQ(plan.GetViewKind(), 0);

    plan.SetViewKind(1); // the network's row height; the Gantt view zooms its own
    struct RowCase {
        int from, to;
        // True asks for an increase, false for a decrease. 300 is the upper end and 10 the lower
        // one, where a further step changes nothing, and a height of 900 drops to 400 in a single
        // step.
        bool grow;
    } rows[] = {{300, 300, true}, {299, 300, true}, {10, 10, false}, {900, 400, false}};
    for (const RowCase& r : rows) {
        plan.metrics.rowHeight = r.from;
        r.grow ? plan.IncreaseRowHeight() : plan.DecreaseRowHeight();
        EXPECT_EQ(plan.metrics.rowHeight, r.to) << r.from;
    }
}

// Starts within 1e-8 of each other count as equal, so runs of them can reach
// wider than the tolerance; the orders are still those of the insertion sorts.
TEST(WorkOrder, NearlyEqualStartsFollowTheInsertionSorts)
{
    // Equality is not transitive here: 5.0 and 5.000000012 both equal 5.000000006 but lie 1.2e-8
    // apart and so differ from each other. A sort that assumes a consistent order may arrange such
    // a run differently from the insertion sort.
    const double nearly[] = {5.0, 5.000000006, 5.000000012, 4.999999994, 3.0};
    // With 2 only the first two values are drawn, which all count as equal; with 5 the runs wider
    // than the tolerance come in.
    for (int widest : {2, 5}) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            std::mt19937 rng(seed);
            const int n = 1 + static_cast<int>(rng() % 20);
            std::vector<double> starts;
            std::vector<bool> critical;
            for (int i = 0; i < n; ++i) {
                starts.push_back(nearly[rng() % static_cast<unsigned>(widest)]);
                critical.push_back(rng() % 2 == 0);
            }
            Parallel p(starts, critical);
            std::vector<Tedge*> plain;
            for (Tedge* w : p.works) {
                plain.push_back(w);
                // Stops at the first neighbour that is not later, unlike the critical-first
                // version, which runs on to the front. For runs of nearly equal starts that stop
                // decides where the work ends up.
                for (std::size_t i = plain.size() - 1; i > 0 && plain[i]->CompareStart(*plain[i - 1]) == -1; --i)
                    std::swap(plain[i], plain[i - 1]);
            }
            EXPECT_EQ(Numbers(Tpertgra::SortWorksByStart(p.works)), Numbers(plain)) << widest << " seed " << seed;
            EXPECT_EQ(Numbers(p.plan.GetWorksByStart()), Numbers(ByStartOnePassPerAppend(p.works)))
                << widest << " seed " << seed;
        }
    }
}

TEST(WorkOrder, ByStartThroughEveryChildPlan)
{
    Parallel p({4, 1});
    Tpertgra* child = p.works[0]->GetOrCreateSubNetwork(&p.plan);
    PlanBuilder cb(*child);
    cb.Nodes(2);
    std::vector<Tedge*> childWorks{cb.Work(0, 1, 1), cb.Work(0, 1, 1)};
    childWorks[0]->SetStart(3);
    childWorks[0]->SetWorkNumber(7);
    childWorks[1]->SetWorkNumber(8);

    // With 1 the numbers stay as they are, in the plan and in its child.
    p.plan.SortByStartTime(1);
    EXPECT_EQ(Numbers(p.works), (std::vector<int>{1, 2}));
    EXPECT_EQ(Numbers(childWorks), (std::vector<int>{7, 8}));
    // With 0 the works are numbered by start. The starts 4 and 1 give 2 and 1, and the child plan
    // counts from 1 again by itself, turning 7 and 8 into 2 and 1.
    p.plan.SortByStartTime(0);
    EXPECT_EQ(Numbers(p.works), (std::vector<int>{2, 1}));
    EXPECT_EQ(Numbers(childWorks), (std::vector<int>{2, 1}));

    std::vector<Tedge*> list{childWorks[0]};
    p.plan.GetWorks(list);
    // GetWorks appends to what the list already holds: one entry from before plus the two works of
    // this plan. The works of the child plan are not collected.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], childWorks[0]);
}
