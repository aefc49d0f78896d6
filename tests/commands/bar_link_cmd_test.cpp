// Linking Gantt bars: each case builds a small plan level, links one work to
// another and compares which works then precede which, how many dummy works
// the plan holds and what was said. A refused link leaves the plan equal to
// its clone.
#include "bench/gantt_plan_generator.h"
#include "commands/bar_link_cmd.h"
#include "core/messages.h"
#include "file/plan_file.h"
#include "gantt/gantt.h"
#include "model/work_kinds.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "tests/plan/plan_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <random>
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

// What the time-scaled layout leaves in a plan level: the node offsets and
// rows, the work rows and the spacing records, in list order.
struct Layout {
    std::vector<double> offsets, nodeRows, workRows;
    std::vector<std::tuple<double, double, double>> records;
    bool operator==(const Layout&) const = default;
};

Layout LayoutOf(const Tpertgra& plan)
{
    Layout l;
    for (const Tvertex* v : plan.GetNodes()) {
        l.offsets.push_back(v->GetXOffset());
        l.nodeRows.push_back(v->GetRow());
        for (const Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) l.workRows.push_back(w->GetRow());
    }
    for (const auto& d : plan.GetDisplacements()) l.records.emplace_back(d->time, d->width, d->smallestOffset);
    return l;
}

// The plan level the link is made in (the plan itself or the child plan of
// its work at index parent of the work order), and the two works by index.
struct LinkAt {
    Tpertgra* level;
    Tedge* from;
    Tedge* to;
};

LinkAt Locate(Tpertgra& plan, int parent, int from, int to)
{
    Tpertgra* level = parent < 0 ? &plan : plan.GetWorksInOrder()[static_cast<std::size_t>(parent)]->GetSubNetwork();
    const std::vector<Tedge*> works = level->GetWorksInOrder();
    return {level, works[static_cast<std::size_t>(from)], works[static_cast<std::size_t>(to)]};
}

// What the Gantt chart's rows show: the work, where the row lies and the
// texts of its cells.
struct RowShown {
    const Tedge* work;
    TPosition2D position;
    double height;
    std::vector<std::string> texts;
    bool operator==(const RowShown&) const = default;
};

std::vector<RowShown> RowsShown(Tpertgra& plan)
{
    std::vector<RowShown> rows;
    const TListGanttEdgeRow& list = plan.GetGantt()->rows;
    for (int i = 0; i < list.GetCount(); ++i) {
        const TGanttEdgeRow* row = list.GetItem(i);
        RowShown shown{row->GetWork(), row->GetPosition(), row->GetHeight(), {}};
        for (int c = 0; c < row->GetCellCount(); ++c) shown.texts.push_back(row->GetFilledCell(c)->GetText());
        rows.push_back(shown);
    }
    return rows;
}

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

// Only a plan whose links and counts disagree refuses a link after a dummy
// work went in: a start node whose out-degree counts its successor alone
// (set so by the test: no operation leaves a node like that), or node times
// that hide from the first check the way from the successor back to the
// predecessor. The dummy between the two ends would then close a loop, and
// the link is refused. The plan is as it was, node order and chains included,
// at the top level and in a child plan, with rest days or without.
TEST(BarLinks, AFailureAfterADummyWentInLeavesThePlanAsItWas)
{
    testsupport::EnsureQtApp();
    using Spoil = std::function<void(PlanBuilder&)>;
    const Spoil startCountedOwn = [](PlanBuilder& b) { b.n[3]->SetOutDegree(1); };
    // Node 3 lies after node 0 now: the way back from it is not looked for.
    const Spoil staleTimes = [](PlanBuilder& b) { b.n[3]->SetTimeValue(100.0f); };
    // The successor T leaves node 3 first; X leads from there back to F.
    const Works countedOwn{
        {'F', 0, 1, kReal}, {'Y', 5, 1, kReal}, {'W', 2, 3, kReal}, {'T', 3, 4, kReal}, {'X', 3, 0, kReal}};
    const std::vector<std::pair<int, int>> rest{{3, 4}, {10, 11}};
    struct Case {
        const char* name;
        bool inChild;
        std::vector<std::pair<int, int>> restDays;
        int nodes;
        Works works;
        Spoil spoil;
    };
    const Case cases[] = {
        {"a dummy behind the predecessor, the start counted own", false, {}, 6, countedOwn, startCountedOwn},
        {"the same with rest days", false, rest, 6, countedOwn, startCountedOwn},
        {"the same in a child plan", true, rest, 6, countedOwn, startCountedOwn},
        {"dummies on both sides, stale times", false, rest, 7,
         Works{{'F', 0, 1, kReal}, {'Y', 5, 1, kReal}, {'T', 2, 3, kReal}, {'D', 2, 6, kReal}, {'X', 3, 0, kReal}},
         staleTimes},
        {"a dummy before the successor only, stale times, in a child plan", true, rest, 7,
         Works{{'F', 0, 1, kReal}, {'E', 1, 5, kReal}, {'T', 2, 3, kReal}, {'D', 2, 6, kReal}, {'X', 3, 0, kReal}},
         staleTimes},
        // Both ends are the works' own nodes: the refused dummy between them
        // was the only change, and it never went in.
        {"no dummy went in",
         false,
         {},
         7,
         Works{{'F', 0, 1, kReal}, {'E', 1, 6, kReal}, {'W', 2, 3, kReal}, {'T', 3, 4, kReal}, {'X', 3, 0, kReal}},
         startCountedOwn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkPlan p(2, Works{{'P', 0, 1, kReal}});
        Tpertgra* level = c.inChild ? p.w['P']->GetOrCreateSubNetwork(p.plan.get()) : p.plan.get();
        PlanBuilder b(*level);
        b.Calendar(c.restDays);
        b.Nodes(c.nodes);
        std::map<char, Tedge*> w;
        for (const auto& [name, from, to, kind] : c.works) w[name] = b.Work(from, to, 2.0, kind);
        level->RenumberAndRecalculate();
        p.plan->RenumberAndRecalculate();
        p.plan->Refresh(TPertDrawMode());
        ASSERT_FALSE(w['F']->PrecedesWork(w['T']));
        c.spoil(b);
        ASSERT_FALSE(w['T']->PrecedesWork(w['F']));
        p.plan->RebuildGanttRows();
        // The plan level as it stands, its stale times included.
        const std::unique_ptr<Tpertgra> before(level->CloneScheduled());
        ASSERT_TRUE(level->IsEqual(before.get()));
        TPertHeader header(p.plan.get());
        TScriptedMessageBoxes boxes;
        EXPECT_FALSE(CAdjGanttbarCmd::LinkBars(header, level, w['F'], level, w['T']));
        EXPECT_TRUE(boxes.Texts().empty());
        EXPECT_TRUE(level->IsEqual(before.get()));
    }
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

// The link's last step lays out the time-scaled rows, which only that view
// draws, whatever view the link is made in: made in the Gantt chart it leaves
// the offsets, spacing records and rows of the same link made in the
// time-scaled view, and the offsets and records that view's own refresh
// gives. A plan with rest days and split works; a child plan whose works start
// together.
TEST(BarLinks, TheTimeScaledRowsAreLaidOutInTheirOwnGeometryInEveryView)
{
    testsupport::EnsureQtApp();
    // Each plan level laid out once in the time-scaled view, then shown in
    // the Gantt chart: the place a planner links bars in.
    auto shownInTimeScaledView = [](Tpertgra& level) {
        level.SetViewKind(1);
        level.Refresh(TPertDrawMode());
        level.SetViewKind(0);
    };
    // The generated plan with its works spread over rows at random.
    auto generatedPlan = [&](int works, unsigned rows) {
        std::unique_ptr<Tpertgra> plan = GenerateGanttPlan(works);
        std::mt19937 rng(3);
        for (Tedge* w : plan->GetWorksInOrder()) w->SetRow(static_cast<std::int32_t>(rng() % rows));
        shownInTimeScaledView(*plan);
        plan->Refresh(TPertDrawMode());
        return plan;
    };
    const std::unique_ptr<Tpertgra> generated = generatedPlan(240, 8);
    const std::unique_ptr<Tpertgra> larger = generatedPlan(3000, 12);
    LinkPlan parallel(2, Works{{'P', 0, 1, kReal}});
    Tpertgra* child = parallel.w['P']->GetOrCreateSubNetwork(parallel.plan.get());
    PlanBuilder cb(*child);
    cb.Calendar({{3, 4}});
    cb.Nodes(12);
    for (int i = 0; i < 4; ++i) {
        cb.Work(i, 4 + i, 1.0 + i);
        cb.Work(4 + i, 8 + i, 2.0)->SetRow(i);
    }
    child->RenumberAndRecalculate();
    shownInTimeScaledView(*child);
    parallel.plan->RenumberAndRecalculate();
    parallel.plan->Refresh(TPertDrawMode());

    struct LinkCase {
        const char* name;
        const Tpertgra* plan;
        int parent, from, to;
    };
    const LinkCase cases[] = {
        {"top level, into the predecessor's row", generated.get(), -1, 7, 22},
        {"top level, the predecessor's row taken", generated.get(), -1, 7, 0},
        {"top level, far apart", generated.get(), -1, 42, 33},
        // The Gantt chart's geometry found the predecessor's row free here.
        {"top level, the predecessor's row taken over the successor's span", larger.get(), -1, 594, 2645},
        {"inside a child plan", parallel.plan.get(), 0, 1, 2},
        {"inside a child plan, into a row it starts in", parallel.plan.get(), 0, 0, 6},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Tpertgra> inGantt(c.plan->Clone());
        std::unique_ptr<Tpertgra> timeScaled(c.plan->Clone());
        const LinkAt g = Locate(*inGantt, c.parent, c.from, c.to);
        const LinkAt t = Locate(*timeScaled, c.parent, c.from, c.to);
        ASSERT_EQ(g.level->GetViewKind(), 0);
        ASSERT_FALSE(g.from->PrecedesWork(g.to) || g.to->PrecedesWork(g.from));
        t.level->SetViewKind(1);
        const double fromRowBefore = g.from->GetRow();
        const double toRowBefore = g.to->GetRow();
        TPertHeader gh(inGantt.get());
        TPertHeader th(timeScaled.get());
        ASSERT_TRUE(CAdjGanttbarCmd::LinkBars(gh, g.level, g.from, g.level, g.to));
        ASSERT_TRUE(CAdjGanttbarCmd::LinkBars(th, t.level, t.from, t.level, t.to));
        EXPECT_EQ(g.level->GetViewKind(), 0);
        EXPECT_TRUE(LayoutOf(*g.level) == LayoutOf(*t.level)) << "as the link made in the time-scaled view";

        std::unique_ptr<Tpertgra> refreshed(g.level->Clone());
        refreshed->SetViewKind(1);
        refreshed->Refresh(TPertDrawMode());
        const Layout linked = LayoutOf(*g.level);
        const Layout fresh = LayoutOf(*refreshed);
        EXPECT_EQ(linked.offsets, fresh.offsets);
        EXPECT_EQ(linked.records, fresh.records);

        // A successor moved into its predecessor's row finds no other work
        // there over its span in the time-scaled view.
        g.level->SetViewKind(1);
        if (toRowBefore != fromRowBefore && g.to->GetRow() == g.from->GetRow()) {
            EXPECT_FALSE(g.level->FindWorkInRow(g.to->GetStartNodeX(*g.level), g.to->GetEndNodeX(*g.level),
                                                static_cast<std::int32_t>(g.to->GetRow()), 1, g.to));
        }
    }
}

// A link made in the Gantt chart leaves the document's rows as a rebuild of
// the linked plan makes them: through a dummy work between the two ends, with
// a dummy then found redundant and deleted or without, through merged nodes,
// and inside a child plan.
TEST(BarLinks, TheRowsAfterALinkAreThoseOfARebuild)
{
    testsupport::EnsureQtApp();
    struct RowsCase {
        const char* name;
        int nodes;
        Works works;
        bool inChild;
    };
    // F's end and T's start are shared: dummies on both sides and one between.
    const Works between{{'F', 0, 1, kReal}, {'Y', 5, 1, kReal}, {'T', 2, 3, kReal}, {'D', 2, 6, kReal}};
    // Z leads from T on to F's old end: the dummy behind F is redundant then.
    const Works redundant{
        {'F', 0, 1, kReal}, {'Y', 5, 1, kReal}, {'T', 2, 3, kReal}, {'D', 2, 6, kReal}, {'Z', 3, 1, kReal}};
    const RowsCase cases[] = {
        {"a dummy between", 7, between, false},
        {"a dummy between, the one behind the predecessor deleted", 7, redundant, false},
        {"merged nodes", 4, Works{{'F', 0, 1, kReal}, {'T', 2, 3, kReal}}, false},
        {"a dummy between, inside a child plan", 7, between, true},
    };
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(c.name);
        LinkPlan p(2, Works{{'P', 0, 1, kReal}});
        Tpertgra* level = c.inChild ? p.w['P']->GetOrCreateSubNetwork(p.plan.get()) : p.plan.get();
        if (c.inChild) p.w['P']->SetExpanded(1);
        PlanBuilder b(*level);
        b.Nodes(c.nodes);
        std::map<char, Tedge*> w;
        for (const auto& [name, from, to, kind] : c.works) w[name] = b.Work(from, to, 2.0, kind);
        level->RenumberAndRecalculate();
        p.plan->RenumberAndRecalculate();
        p.plan->Refresh(TPertDrawMode());
        // Shown once before the link, as the window shows them: a row keeps
        // the texts it made.
        const std::vector<RowShown> shownBefore = RowsShown(*p.plan);
        TPertHeader header(p.plan.get());
        ASSERT_TRUE(CAdjGanttbarCmd::LinkBars(header, level, w['F'], level, w['T']));
        const std::vector<RowShown> linked = RowsShown(*p.plan);
        p.plan->RebuildGanttRows();
        EXPECT_TRUE(linked == RowsShown(*p.plan));
        EXPECT_FALSE(linked == shownBefore) << "the successor starts later";
    }
}

// A link with a dummy on each side recalculates the plan once, after the
// dummy before the successor; one with a dummy behind the predecessor alone
// recalculates after it. The plan is the one a recalculation after each
// dummy leaves, and the one the whole pass makes of it. With rest days,
// works started late within their float (the predecessor's start is moved by
// the dummy behind it), a milestone after the successor and in a child plan.
TEST(BarLinks, DummiesOnBothSidesLeaveThePlanOfARecalculationAfterEach)
{
    testsupport::EnsureQtApp();
    using Timed = std::vector<std::tuple<char, int, int, double, const char*>>;
    // F's end and T's start are shared; Y and D leave F and T some float.
    const Timed between{{'F', 0, 1, 2.0, kReal}, {'Y', 5, 1, 4.0, kReal}, {'T', 2, 3, 2.0, kReal},
                        {'D', 2, 6, 5.0, kReal}};
    Timed milestone = between;
    milestone.emplace_back('M', 3, 4, 0.0, workkind::Milestone);
    // T alone leaves its start: the dummy behind F is the only one, and a
    // merge, which adds no work, follows it.
    const Timed ownStart{{'F', 0, 1, 2.0, kReal}, {'Y', 5, 1, 4.0, kReal}, {'T', 2, 3, 2.0, kReal}};
    const std::vector<std::pair<int, int>> rest{{1, 2}, {6, 7}};
    struct Case {
        const char* name;
        Timed works;
        std::vector<std::pair<int, int>> restDays;
        bool inChild;
        double late;
    };
    const Case cases[] = {
        {"plain", between, {}, false, 0.0},
        {"rest days", between, rest, false, 0.0},
        {"works started late within their float", between, rest, false, 1.0},
        {"a milestone after the successor", milestone, rest, false, 1.0},
        {"inside a child plan", milestone, rest, true, 1.0},
        {"a dummy behind the predecessor alone", ownStart, rest, false, 1.0},
        {"a dummy behind the predecessor alone, in a child plan", ownStart, rest, true, 1.0},
    };
    struct Built {
        std::unique_ptr<LinkPlan> p;
        Tpertgra* level;
        std::map<char, Tedge*> w;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto build = [&] {
            Built built{std::make_unique<LinkPlan>(2, Works{{'P', 0, 1, kReal}}), nullptr, {}};
            Tpertgra* plan = built.p->plan.get();
            built.level = c.inChild ? built.p->w['P']->GetOrCreateSubNetwork(plan) : plan;
            PlanBuilder b(*built.level);
            b.Calendar(c.restDays);
            b.Nodes(7);
            for (const auto& [name, from, to, duration, kind] : c.works)
                built.w[name] = b.Work(from, to, duration, kind);
            built.level->RenumberAndRecalculate();
            plan->RenumberAndRecalculate();
            for (const char name : {'F', 'T'})
                built.w[name]->SetStartOffset(built.w[name]->GetStart() + c.late, built.level);
            plan->Refresh(TPertDrawMode());
            return built;
        };
        Built once = build();
        Built each = build();
        TPertHeader onceHeader(once.p->plan.get());
        TPertHeader eachHeader(each.p->plan.get());
        ASSERT_TRUE(CAdjGanttbarCmd::LinkBars(onceHeader, once.level, once.w['F'], once.level, once.w['T']));
        Tedge* dummy = nullptr;
        ASSERT_TRUE(CAdjGanttbarCmd::GetOwnEndNode(each.level, each.w['F'], dummy, true));
        ASSERT_TRUE(CAdjGanttbarCmd::LinkBars(eachHeader, each.level, each.w['F'], each.level, each.w['T']));
        EXPECT_TRUE(once.p->plan->IsEqual(each.p->plan.get())) << "as with a recalculation after each dummy";
        std::unique_ptr<Tpertgra> whole(once.p->plan->Clone());
        whole->Refresh(TPertDrawMode());
        EXPECT_TRUE(once.p->plan->IsEqual(whole.get())) << "as the whole pass";
    }
}
