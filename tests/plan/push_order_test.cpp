// Pushes through the network depend on their order: a later step reads the
// finishes and node times that earlier steps changed. These tests pin the
// results of node and work moves on a textbook network (worked out by hand) and
// of long random edit sequences on generated networks (a digest of every node
// time, start and duration after each edit).
#include "plan_builder.h"

#include "bench/plan_generator.h"
#include "model/work_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>

namespace {

// Textbook network without rest days: A 0-1 (5), B 0-2 (3), D 1-2 dummy,
// C 1-3 (4), E 2-3 (6), F 1-4 (2), G 3-5 (3), H 4-5 (5). After scheduling the
// node times are 0 5 5 11 7 14 and every work starts at its earliest start.
struct Textbook {
    Tpertgra plan;
    PlanBuilder b{plan};
    std::vector<Tedge*> w; // A B D C E F G H
    Textbook()
    {
        b.Calendar();
        b.Nodes(6);
        w = {b.Work(0, 1, 5), b.Work(0, 2, 3), b.Work(1, 2, 0, workkind::Dummy), b.Work(1, 3, 4),
             b.Work(2, 3, 6), b.Work(1, 4, 2),  b.Work(3, 5, 3),                  b.Work(4, 5, 5)};
        b.Schedule();
        plan.UpdateNodeTimes();
    }
};

enum { A, B, D, C, E, F, G, H };

} // namespace

TEST(PushOrder, TextbookMoves)
{
    const struct {
        const char* name;
        std::function<bool(Textbook&)> edit; // the edit and its answer (true for none)
        bool answer;
        std::vector<double> times;  // nodes 0..5
        std::vector<double> starts; // A B D C E F G H
        double durationB;
    } cases[] = {
        // Later: each leaving work that starts by the new time is pushed, and
        // its finish pushes the next node in turn.
        {"node 1 later by 2", [](Textbook& t) { t.plan.MoveNodeTime(t.b.n[1], 7.0f); return true; }, true,
         {0, 7, 7, 13, 9, 16}, {0, 0, 7, 7, 7, 7, 13, 9}, 3},
        // Earlier: the leaving work keeps its distance, the end node falls back
        // to the latest finish entering it.
        {"node 3 earlier by 2", [](Textbook& t) { t.plan.MoveNodeTime(t.b.n[3], 9.0f); return true; }, true,
         {0, 5, 5, 9, 7, 12}, {0, 0, 5, 5, 5, 5, 9, 7}, 3},
        {"negative node time", [](Textbook& t) { t.plan.MoveNodeTime(t.b.n[4], -3.0f); return true; }, true,
         {0, 5, 5, 11, 0, 14}, {0, 0, 5, 5, 5, 5, 11, 0}, 3},
        {"longer B", [](Textbook& t) { t.plan.SetWorkTiming(t.w[B], 0.0f, 8.0f); return true; }, true,
         {0, 5, 8, 14, 7, 17}, {0, 0, 5, 5, 8, 5, 14, 7}, 8},
        {"B later", [](Textbook& t) { t.plan.SetWorkTiming(t.w[B], 4.0f, 3.0f); return true; }, true,
         {0, 5, 7, 13, 7, 16}, {0, 4, 5, 5, 7, 5, 13, 7}, 3},
        // Node times through the work dates: starts stay inside their float.
        {"set node 1 to 7", [](Textbook& t) { return t.b.n[1]->SetTime(7.0, &t.plan); }, true,
         {0, 7, 5, 11, 9, 14}, {0, 0, 5, 7, 5, 7, 11, 9}, 3},
        {"set node 0 to 1", [](Textbook& t) { return t.b.n[0]->SetTime(1.0, &t.plan); }, true,
         {1, 5, 5, 11, 7, 14}, {0, 1, 5, 5, 5, 5, 11, 7}, 3},
        {"set node 5 unchanged", [](Textbook& t) { return t.b.n[5]->SetTime(14.0, &t.plan); }, false,
         {0, 5, 5, 11, 7, 14}, {0, 0, 5, 5, 5, 5, 11, 7}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Textbook t;
        EXPECT_EQ(c.edit(t), c.answer);
        for (std::size_t i = 0; i < c.times.size(); ++i) EXPECT_DOUBLE_EQ(t.b.n[i]->GetTime(), c.times[i]) << i;
        for (std::size_t i = 0; i < c.starts.size(); ++i) EXPECT_DOUBLE_EQ(t.w[i]->GetStart(), c.starts[i]) << i;
        EXPECT_DOUBLE_EQ(t.w[B]->GetDuration(), c.durationB);
    }
}

namespace {

// Digest of the plan's timing: project start, node times, work starts and
// durations, rounded to a millionth of a day.
struct Digest {
    std::uint64_t h = 1469598103934665603ull;
    void Add(double v)
    {
        const auto x = static_cast<std::uint64_t>(std::llround(v * 1e6));
        for (int i = 0; i < 8; ++i) {
            h ^= (x >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    }
};

enum EditKind : unsigned {
    kWorkTiming = 1,
    kNodeTime = 2,
    kSetTime = 4,
    kStartOffset = 8,
    kDuration = 16,
    kFitIncoming = 32,
    kLimitStarts = 64,
    kRecalculate = 128,
    kAll = 255,
};

// A dense random network: every later node may be joined from every earlier
// one, so one push reaches a node along several paths.
std::unique_ptr<Tpertgra> DensePlan(int nodeCount, unsigned seed)
{
    auto plan = std::make_unique<Tpertgra>();
    PlanBuilder b(*plan);
    b.Calendar({{6, 7}});
    b.Nodes(nodeCount);
    std::mt19937 rng(seed);
    for (int i = 0; i + 1 < nodeCount; ++i) {
        b.Work(i, i + 1, rng() % 6);
        for (int j = i + 2; j < nodeCount; ++j)
            if (rng() % 3 == 0) b.Work(i, j, rng() % 9, rng() % 6 == 0 ? workkind::Dummy : nullptr);
    }
    b.Schedule();
    plan->UpdateNodeTimes();
    return plan;
}

// Plans of zero or fewer works are dense plans of that many nodes, negated.
std::uint64_t ReplayEdits(int workCount, unsigned seed, unsigned kinds, int edits)
{
    std::unique_ptr<Tpertgra> plan = workCount > 0 ? GenerateLayeredPlan(workCount, seed) : DensePlan(-workCount, seed);
    std::vector<Tvertex*> nodes;
    for (const auto& v : plan->nodes) nodes.push_back(v.get());
    std::vector<Tedge*> works;
    plan->GetWorks(works);
    std::mt19937 rng(seed * 7919u + kinds);
    // A few auxiliary works and milestones, so that their rules are walked too.
    for (Tedge* w : works) {
        const unsigned r = rng() % 20;
        if (r == 0) w->GetWorkdata()->SetType(workkind::Auxiliary);
        if (r == 1) w->GetWorkdata()->SetType(workkind::Milestone);
    }
    plan->SortTopologically();
    plan->CalculateTimes();
    plan->UpdateNodeTimes();
    // Some works start inside their float, not at their start node.
    for (Tedge* w : works)
        if (rng() % 3 == 0) w->SetStart(w->GetStart() + rng() % 4);

    Digest d;
    auto record = [&] {
        d.Add(plan->GetProjectStart());
        for (Tvertex* v : nodes) d.Add(v->GetTime());
        for (Tedge* w : works) {
            d.Add(w->GetStart());
            d.Add(w->GetDuration());
        }
    };
    auto shift = [&] { return (static_cast<int>(rng() % 37) - 12) / 4.0; };
    std::vector<unsigned> allowed;
    for (unsigned k = 1; k <= kRecalculate; k <<= 1)
        if (kinds & k) allowed.push_back(k);
    for (int i = 0; i < edits; ++i) {
        const unsigned kind = allowed[rng() % allowed.size()];
        Tvertex* v = nodes[rng() % nodes.size()];
        Tedge* w = works[rng() % works.size()];
        switch (kind) {
        case kWorkTiming: {
            const double start = w->GetStart() + shift();
            const double duration = rng() % 3 == 0 ? w->GetDuration() : (rng() % 33) / 4.0;
            plan->SetWorkTiming(w, static_cast<float>(start), static_cast<float>(duration));
            break;
        }
        case kNodeTime: plan->MoveNodeTime(v, static_cast<float>(v->GetTime() + shift())); break;
        case kSetTime: d.Add(v->SetTime(v->GetTime() + shift(), plan.get())); break;
        case kStartOffset: d.Add(w->SetStartOffset(w->GetStart() + shift(), plan.get())); break;
        case kDuration: d.Add(w->ChangeDuration((rng() % 33) / 4.0, plan.get(), false)); break;
        case kFitIncoming: plan->FitIncomingWorksToNode(v); break;
        case kLimitStarts: plan->LimitStartsToLatest(); break;
        default:
            plan->SortTopologically();
            plan->CalculateTimes();
            break;
        }
        record();
    }
    return d.h;
}

} // namespace

TEST(PushOrder, RandomEditSequencesKeepTheirResults)
{
    const struct {
        int works;
        unsigned seed;
        unsigned kinds;
        std::uint64_t digest;
    } cases[] = {
        {12, 1, kAll, 15230649915698136894ull},
        {12, 1, kWorkTiming | kNodeTime, 5695136333006000938ull},
        {12, 1, kSetTime | kStartOffset | kDuration, 734087143181454848ull},
        {60, 2, kAll, 16776595097949742226ull},
        {60, 2, kWorkTiming | kNodeTime | kFitIncoming | kLimitStarts, 7860960983362543120ull},
        {60, 2, kSetTime | kStartOffset | kDuration | kRecalculate, 2502406704228900284ull},
        {250, 3, kAll, 12086985990777811506ull},
        {250, 3, kWorkTiming | kNodeTime | kRecalculate, 4837019270326335060ull},
        {250, 3, kSetTime | kStartOffset | kRecalculate, 17624263385955399251ull},
        {-8, 4, kAll, 12033586895673793995ull},
        {-8, 4, kWorkTiming | kNodeTime, 11787802531971144753ull},
        {-8, 4, kSetTime | kStartOffset | kDuration, 11219401970139025875ull},
        {-14, 5, kAll, 13046807260534317919ull},
        {-14, 5, kWorkTiming | kNodeTime | kFitIncoming | kLimitStarts, 12147871184735101478ull},
        {-14, 5, kSetTime | kStartOffset | kDuration | kRecalculate, 8174989108844199300ull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.works << " works, seed " << c.seed << ", kinds " << c.kinds);
        EXPECT_EQ(ReplayEdits(c.works, c.seed, c.kinds, 200), c.digest);
    }
}
