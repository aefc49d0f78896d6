// The uses of one resource number across a plan with a child plan and custom
// uses, and the removal of custom uses from the custom-resource table.
#include "model/edge.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "resources/resource_use.h"
#include "tests/plan/plan_builder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Sets just the number and the per-day amount; the rest keeps the defaults of Trecsource.
Trecsource Use(const char* number, double amount)
{
    Trecsource u;
    u.Number = number;
    u.DayAmount = amount;
    return u;
}

// Links one use per number, each with a per-day amount of 1.0, and returns the owner of the head.
// An empty list gives null, the same as a table slot without uses.
std::unique_ptr<Trecsource> Chain(std::initializer_list<const char*> numbers)
{
    std::unique_ptr<Trecsource> head;
    Trecsource* last = nullptr;
    for (const char* n : numbers) {
        auto u = std::make_unique<Trecsource>(Use(n, 1.0));
        // The raw pointer is taken before the move, because u is null afterwards and the next
        // round still has to append behind this link.
        Trecsource* raw = u.get();
        if (last) last->SetNext(std::move(u));
        else head = std::move(u);
        last = raw;
    }
    return head;
}

// Lists the numbers from the given link to the end of its chain; null gives an empty vector, so an
// emptied slot can be compared too.
std::vector<std::string> Numbers(const Trecsource* head)
{
    std::vector<std::string> out;
    for (; head; head = head->GetNext()) out.push_back(head->Number);
    return out;
}

// Work a uses B, its child plan's works use A and B; work b uses B again; a
// custom day holds B.
struct PlanWithChild {
    PlanWithChild()
    {
        PlanBuilder b(plan);
        b.Nodes(3);
        Tedge* a = b.Work(0, 1, 2.0);
        Tedge* second = b.Work(1, 2, 3.0);
        a->GetWorkdata()->resourceUses = {Use("B", 1.0)};
        second->GetWorkdata()->resourceUses = {Use("B", 2.0)};
        auto child = std::make_unique<Tpertgra>();
        PlanBuilder c(*child);
        c.Nodes(2);
        c.Work(0, 1, 1.0)->GetWorkdata()->resourceUses = {Use("A", 3.0), Use("B", 4.0)};
        a->SetSubNetwork(std::move(child));
        std::vector<std::unique_ptr<Trecsource>> table;
        // Slot 0 stays null, so lookups and removals must step over a slot without uses.
        table.push_back(nullptr);
        table.push_back(Chain({"B", "C"}));
        plan.SetCustomResources(std::move(table));
    }
    Tpertgra plan;
};

TEST(ResourceLookup, WorkAndCustomUsesOfANumber)
{
    PlanWithChild p;
    std::vector<Trecsource*> list;
    p.plan.GetWorkResourceList(list);
    // The four uses B, A, B and B shrink to one entry per number: B from the first work, then A
    // from the child plan.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->Number, "B");
    EXPECT_EQ(list[0]->DayAmount, 1.0); // the first work's own use
    EXPECT_EQ(list[1]->Number, "A");

    const std::vector<Trecsource*> works = p.plan.SelectWorkResources("B");
    ASSERT_EQ(works.size(), 1u);
    // The same pointer, not an equal copy: both calls pick the same use to stand for B.
    EXPECT_EQ(works[0], list[0]);

    const std::vector<Trecsource*> all = p.plan.FindResourceUses("B");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], p.plan.GetCustomResources()[1]); // custom uses first
    EXPECT_EQ(all[1], list[0]);
    EXPECT_TRUE(p.plan.FindResourceUses("Z").empty());
    // C exists only in the custom table, so a search through the works must not find it.
    EXPECT_TRUE(p.plan.SelectWorkResources("C").empty());
}

// The chains put the removed number at the head, at the tail, between others and alone. "1" must
// leave "12" and "21" in place, since only whole numbers match.
TEST(ResourceLookup, RemovingCustomUsesKeepsTheRestAndTheTableSize)
{
    const struct {
        std::initializer_list<const char*> chain;
        const char* removed;
        std::vector<std::string> left;
    } cases[] = {
        {{"5", "5", "7"}, "5", {"7"}},
        {{"7", "5", "5"}, "5", {"7"}},
        {{"5", "7", "5", "8"}, "5", {"7", "8"}},
        {{"12", "21"}, "1", {"12", "21"}},
        {{"5"}, "5", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::unique_ptr<Trecsource>> table;
        table.push_back(nullptr);
        table.push_back(Chain(c.chain));
        Tpertgra::RemoveResourceFromCustomTable(table, c.removed);
        // An emptied chain leaves a null slot behind; erasing the slot would shift the ones after
        // it.
        ASSERT_EQ(table.size(), 2u);
        EXPECT_EQ(table[0], nullptr);
        EXPECT_EQ(Numbers(table[1].get()), c.left) << c.removed;
    }

    PlanWithChild p;
    p.plan.RemoveCustomResources("B");
    EXPECT_EQ(Numbers(p.plan.GetCustomResources()[1]), std::vector<std::string>{"C"});
    EXPECT_EQ(p.plan.SelectWorkResources("B").size(), 1u); // the works keep theirs
}

} // namespace
