// Linking Gantt bars: each case builds a small plan level, links one work to
// another and compares which works then precede which, how many dummy works
// the plan holds and what was said. A refused link leaves the plan equal to
// its clone.
#include "commands/bar_link_cmd.h"
#include "core/messages.h"
#include "file/plan_file.h"
#include "model/work_kinds.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Works named by one letter, built from node pairs.
struct LinkPlan {
    std::unique_ptr<Tpertgra> plan = std::make_unique<Tpertgra>();
    PlanBuilder b{*plan};
    std::map<char, Tedge*> w;

    LinkPlan(int nodes, const std::vector<std::tuple<char, int, int, const char*>>& works)
    {
        b.Calendar();
        plan->SetViewKind(0);
        b.Nodes(nodes);
        for (const auto& [name, from, to, kind] : works) {
            Tedge* e = b.Work(from, to, kind == workkind::Milestone ? 0.0 : 2.0, kind);
            e->SetName(std::string(1, name));
            w[name] = e;
        }
        plan->RenumberAndRecalculate();
        plan->Refresh(TPertDrawMode());
    }
    int Dummies() const
    {
        std::vector<Tedge*> all;
        plan->GetWorks(all);
        int n = 0;
        for (const Tedge* e : all) n += e->IsDummy() ? 1 : 0;
        return n;
    }
};

using Works = std::vector<std::tuple<char, int, int, const char*>>;

struct Case {
    const char* name;
    int nodes;
    Works works;
    char from, to;
    bool linked;
    int dummiesAfter;
    std::vector<std::string> messages;
    // Pairs (p, s) with p preceding s afterwards, and pairs that must not.
    std::vector<std::pair<char, char>> precede;
    std::vector<std::pair<char, char>> notPrecede;
    std::function<void(LinkPlan&)> check;
};

const char* const kReal = nullptr;

} // namespace

TEST(BarLinks, LinksBecomeSharedNodesOrDummyWorks)
{
    testsupport::EnsureQtApp();
    const std::string exists = platform::Utf16ToUtf8(msg::LinkExists);
    const Case cases[] = {
        {"free ends: the nodes merge",
         4,
         Works{{'A', 0, 1, kReal}, {'B', 2, 3, kReal}},
         'A',
         'B',
         true,
         0,
         {},
         {{'A', 'B'}},
         {},
         [](LinkPlan& p) { EXPECT_EQ(p.w['A']->GetEndNode(), p.w['B']->GetStartNode()); }},
        {"end node shared: a dummy behind the predecessor first",
         5,
         Works{{'A', 0, 1, kReal}, {'C', 2, 1, kReal}, {'B', 3, 4, kReal}},
         'A',
         'B',
         true,
         1,
         {},
         {{'A', 'B'}},
         {{'C', 'B'}},
         nullptr},
        {"start node shared: a dummy before the successor first",
         5,
         Works{{'A', 0, 1, kReal}, {'B', 2, 3, kReal}, {'D', 2, 4, kReal}},
         'A',
         'B',
         true,
         1,
         {},
         {{'A', 'B'}},
         {{'A', 'D'}},
         nullptr},
        {"both linked elsewhere: a dummy between them",
         7,
         Works{{'A', 0, 1, kReal}, {'E', 1, 5, kReal}, {'F', 6, 2, kReal}, {'B', 2, 3, kReal}},
         'A',
         'B',
         true,
         1,
         {},
         {{'A', 'B'}, {'A', 'E'}, {'F', 'B'}},
         {{'F', 'E'}},
         [](LinkPlan& p) {
             const Tvertex* a = p.w['A']->GetEndNode();
             const Tvertex* b = p.w['B']->GetStartNode();
             EXPECT_NE(a, b);
             EXPECT_TRUE(a->HasWorkTo(b));
         }},
        {"a node standing for both: merged into it, its dummy then redundant",
         9,
         Works{{'A', 0, 1, kReal},
               {'F', 6, 7, kReal},
               {'X', 7, 2, workkind::Dummy},
               {'G', 8, 2, kReal},
               {'B', 2, 3, kReal}},
         'A',
         'B',
         true,
         0,
         {},
         {{'A', 'B'}, {'F', 'B'}, {'G', 'B'}},
         {},
         [](LinkPlan& p) { EXPECT_EQ(p.w['A']->GetEndNode(), p.w['F']->GetEndNode()); }},
        // Node 5 lies two dummies (Y, S) back from B's start node and through Z
        // also feeds F's old end node: its successors are those of node 4 (G,
        // B) and of F's end together, not those of B's start and F's end.
        // Merging F's end into node 5 would put F before G, a work it was
        // never linked to; the link becomes a dummy instead.
        {"a node two dummies back that also feeds another work is no join node",
         8,
         Works{{'F', 0, 1, kReal},
               {'E', 1, 6, kReal},
               {'B', 2, 3, kReal},
               {'G', 4, 7, kReal},
               {'S', 4, 2, workkind::Dummy},
               {'Y', 5, 4, workkind::Dummy},
               {'Z', 5, 1, workkind::Dummy}},
         'F',
         'B',
         true,
         5,
         {},
         {{'F', 'B'}, {'F', 'E'}},
         {{'F', 'G'}},
         nullptr},
        {"already linked directly",
         3,
         Works{{'A', 0, 1, kReal}, {'B', 1, 2, kReal}},
         'A',
         'B',
         false,
         0,
         {exists},
         {{'A', 'B'}},
         {},
         nullptr},
        {"already linked the other way, through another work",
         4,
         Works{{'B', 0, 1, kReal}, {'M', 1, 2, kReal}, {'A', 2, 3, kReal}},
         'A',
         'B',
         false,
         0,
         {exists},
         {},
         {},
         nullptr},
        {"the same work", 2, Works{{'A', 0, 1, kReal}}, 'A', 'A', false, 0, {}, {}, {}, nullptr},
        // A milestone's lone start node is never merged: the link fails, and
        // the dummy its predecessor would have needed is never left behind.
        {"a link that cannot be made",
         5,
         Works{{'A', 0, 1, kReal}, {'C', 2, 1, kReal}, {'T', 3, 4, workkind::Milestone}},
         'A',
         'T',
         false,
         0,
         {},
         {},
         {{'A', 'T'}},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkPlan p(c.nodes, c.works);
        const std::unique_ptr<Tpertgra> before(p.plan->Clone());
        TPertHeader header(p.plan.get());
        TScriptedMessageBoxes boxes;
        const bool linked = CAdjGanttbarCmd::LinkBars(header, p.plan.get(), p.w[c.from], p.plan.get(), p.w[c.to]);
        EXPECT_EQ(linked, c.linked);
        EXPECT_EQ(boxes.Texts(), c.messages);
        EXPECT_EQ(p.Dummies(), c.dummiesAfter);
        for (auto [a, s] : c.precede) EXPECT_TRUE(p.w[a]->PrecedesWork(p.w[s])) << a << " before " << s;
        for (auto [a, s] : c.notPrecede) EXPECT_FALSE(p.w[a]->PrecedesWork(p.w[s])) << a << " not before " << s;
        if (!c.linked) {
            EXPECT_TRUE(p.plan->IsEqual(before.get())) << "a refused link changes nothing";
        }
        if (c.check) c.check(p);
    }
}

// A start node whose out-degree counts its successor alone (set so by the
// test: no operation leaves a node like that) passes the checks; the last step
// then finds the way back through the other work leaving it and refuses the
// link after the dummy behind the predecessor went in. The plan is as it was,
// node order and chains included.
TEST(BarLinks, AFailureAfterADummyWentInLeavesThePlanAsItWas)
{
    testsupport::EnsureQtApp();
    LinkPlan p(
        6, Works{{'F', 0, 1, kReal}, {'Y', 5, 1, kReal}, {'W', 2, 3, kReal}, {'T', 3, 4, kReal}, {'X', 3, 0, kReal}});
    p.b.n[3]->SetOutDegree(1);
    p.plan->RebuildGanttRows();
    const std::unique_ptr<Tpertgra> before(p.plan->Clone());
    ASSERT_TRUE(p.plan->IsEqual(before.get()));
    TPertHeader header(p.plan.get());
    TScriptedMessageBoxes boxes;
    EXPECT_FALSE(CAdjGanttbarCmd::LinkBars(header, p.plan.get(), p.w['F'], p.plan.get(), p.w['T']));
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(p.Dummies(), 0);
    EXPECT_TRUE(p.plan->IsEqual(before.get()));
}

TEST(BarLinks, WorksOfDifferentPlanLevelsAreNotLinked)
{
    testsupport::EnsureQtApp();
    LinkPlan p(4, Works{{'A', 0, 1, kReal}, {'B', 2, 3, kReal}});
    Tpertgra* child = p.w['B']->GetOrCreateSubNetwork(p.plan.get());
    PlanBuilder cb(*child);
    cb.Nodes(2);
    Tedge* inner = cb.Work(0, 1, 1.0);
    child->RenumberAndRecalculate();
    const std::unique_ptr<Tpertgra> before(p.plan->Clone());
    TPertHeader header(p.plan.get());
    TScriptedMessageBoxes boxes;
    EXPECT_FALSE(CAdjGanttbarCmd::LinkBars(header, p.plan.get(), p.w['A'], child, inner));
    EXPECT_FALSE(CAdjGanttbarCmd::LinkBars(header, p.plan.get(), p.w['A'], p.plan.get(), nullptr));
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_TRUE(p.plan->IsEqual(before.get()));
}
