// Pushes through the network depend on their order: a later step reads the
// finishes and node times that earlier steps changed. These tests pin the
// results of node and work moves on a textbook network (worked out by hand),
// and compare long random edit sequences on generated networks with a plain
// reference: the pushes written as the nested calls they are, reading the
// finishes of entering works by walks over the whole plan.
#include "plain_walks.h"
#include "plan_builder.h"

#include "bench/plan_generator.h"
#include "calendar/project_calendar.h"
#include "core/number_format.h"
#include "core/zktime.h"
#include "model/work_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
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
        w = {b.Work(0, 1, 5), b.Work(0, 2, 3), b.Work(1, 2, 0, workkind::Dummy),
             b.Work(1, 3, 4), b.Work(2, 3, 6), b.Work(1, 4, 2),
             b.Work(3, 5, 3), b.Work(4, 5, 5)};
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
        {"node 1 later by 2",
         [](Textbook& t) {
             t.plan.MoveNodeTime(t.b.n[1], 7.0f);
             return true;
         },
         true,
         {0, 7, 7, 13, 9, 16},
         {0, 0, 7, 7, 7, 7, 13, 9},
         3},
        // Earlier: the leaving work keeps its distance, the end node falls back
        // to the latest finish entering it.
        {"node 3 earlier by 2",
         [](Textbook& t) {
             t.plan.MoveNodeTime(t.b.n[3], 9.0f);
             return true;
         },
         true,
         {0, 5, 5, 9, 7, 12},
         {0, 0, 5, 5, 5, 5, 9, 7},
         3},
        {"negative node time",
         [](Textbook& t) {
             t.plan.MoveNodeTime(t.b.n[4], -3.0f);
             return true;
         },
         true,
         {0, 5, 5, 11, 0, 14},
         {0, 0, 5, 5, 5, 5, 11, 0},
         3},
        {"longer B",
         [](Textbook& t) {
             t.plan.SetWorkTiming(t.w[B], 0.0f, 8.0f);
             return true;
         },
         true,
         {0, 5, 8, 14, 7, 17},
         {0, 0, 5, 5, 8, 5, 14, 7},
         8},
        {"B later",
         [](Textbook& t) {
             t.plan.SetWorkTiming(t.w[B], 4.0f, 3.0f);
             return true;
         },
         true,
         {0, 5, 7, 13, 7, 16},
         {0, 4, 5, 5, 7, 5, 13, 7},
         3},
        // Node times through the work dates: starts stay inside their float.
        {"set node 1 to 7",
         [](Textbook& t) { return t.b.n[1]->SetTime(7.0, &t.plan); },
         true,
         {0, 7, 5, 11, 9, 14},
         {0, 0, 5, 7, 5, 7, 11, 9},
         3},
        {"set node 0 to 1",
         [](Textbook& t) { return t.b.n[0]->SetTime(1.0, &t.plan); },
         true,
         {1, 5, 5, 11, 7, 14},
         {0, 1, 5, 5, 5, 5, 11, 7},
         3},
        {"set node 5 unchanged",
         [](Textbook& t) { return t.b.n[5]->SetTime(14.0, &t.plan); },
         false,
         {0, 5, 5, 11, 7, 14},
         {0, 0, 5, 5, 5, 5, 11, 7},
         3},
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
    // Not an edit: the plan's first node is a source with one work only, so
    // that moving that work moves the source and the start of the project.
    kLoneSource = 256,
};

// A dense random network: every later node may be joined from every earlier
// one, so one push reaches a node along several paths.
std::unique_ptr<Tpertgra> DensePlan(int nodeCount, unsigned seed, bool loneSource)
{
    auto plan = std::make_unique<Tpertgra>();
    PlanBuilder b(*plan);
    b.Calendar({{6, 7}});
    b.Nodes(nodeCount);
    std::mt19937 rng(seed);
    for (int i = 0; i + 1 < nodeCount; ++i) {
        b.Work(i, i + 1, rng() % 6);
        for (int j = i + 2; j < nodeCount && !(loneSource && i == 0); ++j)
            if (rng() % 3 == 0) b.Work(i, j, rng() % 9, rng() % 6 == 0 ? workkind::Dummy : nullptr);
    }
    b.Schedule();
    plan->UpdateNodeTimes();
    return plan;
}

// The pushes as nested calls, each step in the order the operations describe.
struct ReferencePushes {
    Tpertgra& plan;

    bool SetTime(Tvertex* node, double t)
    {
        if (IsSameValue(t, node->GetTime(), 8)) return false;
        const double old = node->GetTime();
        node->SetTimeValue(t);
        const TZkTime date(plan.GetCalendar().OffsetToDate(t, 1));
        bool moved = false;
        for (Tedge* w = node->GetFirstWork(); w; w = w->GetNextWork()) {
            if (w->GetStart() < t || IsSameValue(w->GetStart(), old, 8)) {
                SetStartTime(w, date);
                moved = true;
            }
        }
        return moved;
    }

    void UpdateEndNodeTime(Tedge* w)
    {
        const double target =
            w->IsCritical() ? w->GetEarliestFinish() : WalkIncomingFinish(plan, w->GetEndNode(), nullptr);
        SetTime(w->GetEndNode(), target);
    }

    bool SetStartTime(Tedge* w, const TZkTime& date)
    {
        const TPrjCalendar calendar = plan.GetCalendar();
        double s = calendar.DateToOffset(date.ToDateTime(), false);
        Tvertex* startNode = w->GetStartNode();
        if (startNode->GetInDegree() == 0 && startNode->GetOutDegree() == 1) {
            // A plan without a parent work always lets its source move.
            startNode->SetTimeValue(s);
            plan.UpdateTimes();
            plan.MoveSourceNodeToDate(w, &date);
            return true;
        }
        if (s < startNode->GetTime()) s = startNode->GetTime();
        if (IsSameValue(s, w->GetStart(), 8)) return false;
        const double oldFinish = w->GetFinish();
        const double endTime = w->GetEndNode()->GetTime();
        w->SetStartWithinFloat(s);
        const double newFinish = w->GetFinish();
        if (IsSameValue(newFinish, endTime, 8)) return true;
        if (endTime <= oldFinish || endTime <= newFinish) UpdateEndNodeTime(w);
        return true;
    }

    bool SetStartOffset(Tedge* w, double start)
    {
        return SetStartTime(w, TZkTime(plan.GetCalendar().OffsetToDate(start, 0)));
    }

    bool ChangeDuration(Tedge* w, double d)
    {
        if (IsSameValue(d, w->GetDuration(), 8) || d < 0) return false;
        const double oldFinish = w->GetFinish();
        const double endTime = w->GetEndNode()->GetTime();
        w->SetDuration(d);
        plan.CalculateTimesAllParts();
        w->ClampStartToFloat();
        const double newFinish = w->GetFinish();
        if (!IsSameValue(newFinish, endTime, 8)) {
            if (endTime <= oldFinish || endTime <= newFinish) UpdateEndNodeTime(w);
            plan.UpdateNodeTimes();
        }
        return true;
    }

    float LatestIncomingFinish(const Tvertex* node) const
    {
        return static_cast<float>(WalkLatestIncomingFinish(plan, node, nullptr));
    }

    void SetWorkTiming(Tedge* w, float s, float d)
    {
        if (s < 0) s = 0;
        if (d < 0) d = 0;
        Tvertex* end = w->GetEndNode();
        if (w->GetStart() <= s) {
            if (w->GetDuration() + s > end->GetTime() && !w->IsAuxiliary())
                MoveNodeTime(end, static_cast<float>(w->GetDuration() + s));
            w->SetStart(s);
        } else {
            w->SetStart(std::max<double>(s, w->GetStartNode()->GetTime()));
            if (!w->IsAuxiliary()) MoveNodeTime(end, LatestIncomingFinish(end));
        }
        if (w->GetDuration() == static_cast<double>(d)) return;
        w->SetDuration(w->IsDummy() || w->IsMilestone() ? 0.0 : static_cast<double>(d));
        MoveNodeTime(end, LatestIncomingFinish(end));
    }

    void MoveNodeTime(Tvertex* node, float t)
    {
        if (plan.nodes.empty()) return;
        if (t < 0) t = 0;
        const double old = node->GetTime();
        node->SetTimeValue(t);
        if (old <= t) {
            for (Tedge* w = node->GetFirstWork(); w; w = w->GetNextWork())
                if (w->GetStart() <= t) SetWorkTiming(w, t, static_cast<float>(w->GetDuration()));
        } else {
            const double delta = old - t;
            for (Tedge* w = node->GetFirstWork(); w; w = w->GetNextWork())
                SetWorkTiming(w, static_cast<float>(w->GetStart() - delta), static_cast<float>(w->GetDuration()));
        }
    }

    void FitIncomingWorksToNode(Tvertex* node)
    {
        std::vector<Tedge*> works;
        plan.GetWorks(works);
        for (Tedge* w : works) {
            if (w->GetEndNode() != node) continue;
            const double ls = w->GetLatestStart();
            if (w->GetStart() > ls) SetWorkTiming(w, static_cast<float>(ls), static_cast<float>(w->GetDuration()));
            if (IsSameValue(w->GetStart(), ls, 8)) MoveNodeTime(node, static_cast<float>(w->GetFinish()));
        }
    }

    void LimitStartsToLatest()
    {
        plan.SortTopologically();
        plan.CalculateTimes();
        std::vector<Tedge*> works;
        plan.GetWorks(works);
        for (Tedge* w : works)
            if (w->GetStart() > w->GetLatestStart())
                SetWorkTiming(w, static_cast<float>(w->GetLatestStart()), static_cast<float>(w->GetDuration()));
    }
};

// One plan as a random edit sequence meets it, with its nodes and works in a
// fixed order. Plans of zero or fewer works are dense plans of that many nodes,
// negated.
struct EditedPlan {
    std::unique_ptr<Tpertgra> plan;
    std::vector<Tvertex*> nodes;
    std::vector<Tedge*> works;

    EditedPlan(int workCount, unsigned seed, unsigned kinds)
        : plan(workCount > 0 ? GenerateLayeredPlan(workCount, seed)
                             : DensePlan(-workCount, seed, (kinds & kLoneSource) != 0))
    {
        for (const auto& v : plan->nodes) nodes.push_back(v.get());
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
    }
};

// Makes the same random edits on two copies of a plan, one through the plan's
// own operations and one through the reference, and compares every node time,
// start and duration after each edit.
void CompareEdits(int workCount, unsigned seed, unsigned kinds, int edits)
{
    EditedPlan ours(workCount, seed, kinds);
    EditedPlan theirs(workCount, seed, kinds);
    ReferencePushes reference{*theirs.plan};
    std::map<const Tedge*, std::size_t> workIndex;
    std::map<const Tedge*, std::size_t> theirWorkIndex;
    for (std::size_t k = 0; k < ours.works.size(); ++k) {
        workIndex[ours.works[k]] = k;
        theirWorkIndex[theirs.works[k]] = k;
    }
    std::mt19937 rng(seed * 7919u + kinds);
    auto shift = [&] { return (static_cast<int>(rng() % 37) - 12) / 4.0; };
    std::vector<unsigned> allowed;
    for (unsigned k = 1; k <= kRecalculate; k <<= 1)
        if (kinds & k) allowed.push_back(k);
    for (int i = 0; i < edits; ++i) {
        const unsigned kind = allowed[rng() % allowed.size()];
        const std::size_t node = rng() % ours.nodes.size();
        const std::size_t work = rng() % ours.works.size();
        Tvertex* v = ours.nodes[node];
        Tvertex* rv = theirs.nodes[node];
        Tedge* w = ours.works[work];
        Tedge* rw = theirs.works[work];
        switch (kind) {
        case kWorkTiming: {
            const float start = static_cast<float>(w->GetStart() + shift());
            const float duration = static_cast<float>(rng() % 3 == 0 ? w->GetDuration() : (rng() % 33) / 4.0);
            ours.plan->SetWorkTiming(w, start, duration);
            reference.SetWorkTiming(rw, start, duration);
            break;
        }
        case kNodeTime: {
            const float time = static_cast<float>(v->GetTime() + shift());
            ours.plan->MoveNodeTime(v, time);
            reference.MoveNodeTime(rv, time);
            break;
        }
        case kSetTime: {
            const double time = v->GetTime() + shift();
            ASSERT_EQ(v->SetTime(time, ours.plan.get()), reference.SetTime(rv, time)) << i;
            break;
        }
        case kStartOffset: {
            const double start = w->GetStart() + shift();
            ASSERT_EQ(w->SetStartOffset(start, ours.plan.get()), reference.SetStartOffset(rw, start)) << i;
            break;
        }
        case kDuration: {
            const double duration = (rng() % 33) / 4.0;
            ASSERT_EQ(w->ChangeDuration(duration, ours.plan.get(), false), reference.ChangeDuration(rw, duration)) << i;
            break;
        }
        case kFitIncoming:
            ours.plan->FitIncomingWorksToNode(v);
            reference.FitIncomingWorksToNode(rv);
            break;
        case kLimitStarts:
            ours.plan->LimitStartsToLatest();
            reference.LimitStartsToLatest();
            break;
        default:
            for (Tpertgra* p : {ours.plan.get(), theirs.plan.get()}) {
                p->SortTopologically();
                p->CalculateTimes();
            }
            break;
        }
        ASSERT_EQ(ours.plan->GetProjectStart(), theirs.plan->GetProjectStart()) << "edit " << i << ", kind " << kind;
        for (std::size_t k = 0; k < ours.nodes.size(); ++k) {
            const Tvertex* a = ours.nodes[k];
            const Tvertex* b = theirs.nodes[k];
            ASSERT_EQ(a->GetTime(), b->GetTime()) << "edit " << i << ", kind " << kind << ", node " << k;
            // What the passes leave beside the times: numbers, event times
            // and marks, and the order of the works entering the node.
            ASSERT_EQ(a->GetNumber(), b->GetNumber()) << "edit " << i << ", kind " << kind << ", node " << k;
            ASSERT_EQ(a->GetDisplayNumber(), b->GetDisplayNumber())
                << "edit " << i << ", kind " << kind << ", node " << k;
            ASSERT_EQ(a->GetEarliestTime(), b->GetEarliestTime())
                << "edit " << i << ", kind " << kind << ", node " << k;
            ASSERT_EQ(a->GetLatestTime(), b->GetLatestTime()) << "edit " << i << ", kind " << kind << ", node " << k;
            ASSERT_EQ(a->IsCritical(), b->IsCritical()) << "edit " << i << ", kind " << kind << ", node " << k;
            ASSERT_EQ(a->IncomingWorks().size(), b->IncomingWorks().size()) << "edit " << i << ", node " << k;
            for (std::size_t j = 0; j < a->IncomingWorks().size(); ++j)
                ASSERT_EQ(workIndex.at(a->IncomingWorks()[j]), theirWorkIndex.at(b->IncomingWorks()[j]))
                    << "edit " << i << ", kind " << kind << ", node " << k << ", entering work " << j;
        }
        for (std::size_t k = 0; k < ours.works.size(); ++k) {
            const Tedge* a = ours.works[k];
            const Tedge* b = theirs.works[k];
            ASSERT_EQ(a->GetStart(), b->GetStart()) << "edit " << i << ", kind " << kind << ", work " << k;
            ASSERT_EQ(a->GetDuration(), b->GetDuration()) << "edit " << i << ", kind " << kind << ", work " << k;
            ASSERT_EQ(a->GetEarliestStart(), b->GetEarliestStart())
                << "edit " << i << ", kind " << kind << ", work " << k;
            ASSERT_EQ(a->GetLatestStart(), b->GetLatestStart()) << "edit " << i << ", kind " << kind << ", work " << k;
            ASSERT_EQ(a->IsCritical(), b->IsCritical()) << "edit " << i << ", kind " << kind << ", work " << k;
        }
    }
}

} // namespace

TEST(PushOrder, RandomEditSequencesMatchTheReference)
{
    const struct {
        int works;
        unsigned seed;
        unsigned kinds;
    } cases[] = {
        {12, 1, kAll},
        {12, 1, kWorkTiming | kNodeTime},
        {12, 1, kSetTime | kStartOffset | kDuration},
        {60, 2, kAll},
        {60, 2, kWorkTiming | kNodeTime | kFitIncoming | kLimitStarts},
        {60, 2, kSetTime | kStartOffset | kDuration | kRecalculate},
        {250, 3, kAll},
        {250, 3, kWorkTiming | kNodeTime | kRecalculate},
        {250, 3, kSetTime | kStartOffset | kRecalculate},
        {-8, 4, kAll},
        {-8, 4, kWorkTiming | kNodeTime},
        {-8, 4, kSetTime | kStartOffset | kDuration},
        {-14, 5, kAll},
        {-14, 5, kWorkTiming | kNodeTime | kFitIncoming | kLimitStarts},
        {-14, 5, kSetTime | kStartOffset | kDuration | kRecalculate},
        {-6, 6, kAll | kLoneSource},
        {-9, 7, kStartOffset | kDuration | kLoneSource},
        {-12, 8, kStartOffset | kSetTime | kWorkTiming | kLoneSource},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.works << " works, seed " << c.seed << ", kinds " << c.kinds);
        CompareEdits(c.works, c.seed, c.kinds, 200);
    }
}
