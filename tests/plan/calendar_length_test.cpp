// The plan's length in calendar days follows its end through every edit: a
// work made longer and then shorter again gives the plan back its old length,
// in the plan itself and, through the work that holds it, in the plan above a
// child plan.
#include "plan_builder.h"

#include "model/work_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct TPlanCase {
    const char* name;
    std::vector<std::pair<int, int>> restDays; // first and last day of each rest period
    int nodes;
    struct Work {
        int from, to;
        double duration;
        bool dummy;
    };
    std::vector<Work> works;
};

const TPlanCase kPlans[] = {
    {"chain", {}, 4, {{0, 1, 3, false}, {1, 2, 2, false}, {2, 3, 4, false}}},
    {"diamond with float", {}, 4, {{0, 1, 3, false}, {0, 2, 1, false}, {1, 3, 2, false}, {2, 3, 2, false}}},
    // The end, day 9, lands on the first day of a rest period, which counts.
    {"chain over rest days", {{5, 6}, {11, 12}}, 4, {{0, 1, 3, false}, {1, 2, 2, false}, {2, 3, 4, false}}},
    {"branches with a dummy",
     {{5, 6}},
     6,
     {{0, 1, 4, false}, {1, 2, 3, false}, {1, 3, 6, false}, {2, 4, 2.5, false}, {3, 5, 5, false}, {4, 3, 0, true}}},
};

// The plan's end by the plain longest path: every work relaxes its end node
// once per node, which settles any acyclic plan.
double LongestPath(const TPlanCase& c, const std::vector<double>& durations)
{
    std::vector<double> t(static_cast<std::size_t>(c.nodes), 0.0);
    for (int pass = 0; pass < c.nodes; ++pass)
        for (std::size_t i = 0; i < c.works.size(); ++i) {
            const auto& w = c.works[i];
            t[static_cast<std::size_t>(w.to)] =
                std::max(t[static_cast<std::size_t>(w.to)], t[static_cast<std::size_t>(w.from)] + durations[i]);
        }
    return *std::max_element(t.begin(), t.end());
}

// Working days to calendar days: each rest period that begins before the
// running day, or on it, is passed over.
double ToCalendarDays(const TPlanCase& c, double x)
{
    for (auto [first, last] : c.restDays)
        if (x > first || std::abs(x - first) < 1e-10) x += last + 1 - first;
    return x;
}

struct TBuilt {
    Tpertgra plan;
    std::vector<Tedge*> works;
    std::vector<double> durations;
};

void Build(const TPlanCase& c, TBuilt& built)
{
    PlanBuilder b(built.plan);
    b.Calendar(c.restDays);
    b.Nodes(c.nodes);
    for (const auto& w : c.works) {
        built.works.push_back(b.Work(w.from, w.to, w.duration, w.dummy ? workkind::Dummy : nullptr));
        built.durations.push_back(w.duration);
    }
    built.plan.RenumberAndRecalculate();
    built.plan.UpdateNodeTimes();
}

struct TEdit {
    const char* name;
    std::function<void(Tpertgra&, Tedge*, double)> setDuration;
};

const TEdit kEdits[] = {
    {"work dialog", [](Tpertgra& p, Tedge* w, double d) { w->ChangeDurationAndStart(w->GetStart(), d, &p); }},
    {"duration alone", [](Tpertgra& p, Tedge* w, double d) { w->ChangeDuration(d, &p, false); }},
    {"bar drag", [](Tpertgra& p, Tedge* w, double d) { p.SetWorkTiming(w, float(w->GetStart()), float(d)); }},
};

TEST(CalendarLength, FollowsTheEndWhenAWorkGrowsAndShrinksBack)
{
    for (const TPlanCase& c : kPlans) {
        for (const TEdit& e : kEdits) {
            for (std::size_t i = 0; i < c.works.size(); ++i) {
                if (c.works[i].dummy) continue; // a dummy keeps no duration
                SCOPED_TRACE(std::string(c.name) + ", " + e.name + ", work " + std::to_string(i));
                TBuilt built;
                Build(c, built);
                const double before = ToCalendarDays(c, LongestPath(c, built.durations));
                ASSERT_NEAR(built.plan.GetCalendarLength(), before, 1e-6);

                std::vector<double> longer = built.durations;
                longer[i] += 4.0;
                e.setDuration(built.plan, built.works[i], longer[i]);
                EXPECT_NEAR(built.plan.GetCalendarLength(), ToCalendarDays(c, LongestPath(c, longer)), 1e-6);

                e.setDuration(built.plan, built.works[i], built.durations[i]);
                EXPECT_NEAR(built.plan.GetCalendarLength(), before, 1e-6);
            }
        }
    }
}

// A top plan holds a child plan in work H, followed by a work of two days;
// the child plan runs A(3) from its start to its end beside B(2) then C(3).
// The parent work's duration is the child plan's end after every edit, and
// the top plan's length follows it.
TEST(CalendarLength, ParentWorkFollowsTheChildPlanThroughEveryEdit)
{
    Tpertgra top;
    PlanBuilder tb(top);
    tb.Calendar();
    tb.Nodes(3);
    Tedge* holder = tb.Work(0, 1, 5);
    tb.Work(1, 2, 2);
    tb.Schedule();
    top.UpdateNodeTimes();
    Tpertgra* child = holder->GetOrCreateSubNetwork(&top);
    PlanBuilder b(*child);
    b.Nodes(3);
    Tedge* works[] = {b.Work(0, 2, 3), b.Work(0, 1, 2), b.Work(1, 2, 3)};
    b.Schedule();
    child->UpdateNodeTimes();
    double durations[] = {3, 2, 3};
    auto childEnd = [&] { return std::max(durations[0], durations[1] + durations[2]); };
    ASSERT_NEAR(holder->GetDuration(), childEnd(), 1e-9);

    const struct {
        const char* name;
        int work; // 0 A, 1 B, 2 C
        double duration;
    } steps[] = {
        {"A past its float", 0, 8}, {"A back: B and C lead again", 0, 3},     {"C shorter: A and C tie", 2, 1},
        {"C back", 2, 3},           {"A longer inside its float", 0, 4},      {"B longer", 1, 6},
        {"B back", 1, 2},           {"C far shorter: A alone leads", 2, 0.5}, {"A shorter still", 0, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        durations[s.work] = s.duration;
        EXPECT_TRUE(works[s.work]->ChangeDuration(s.duration, child, false));
        EXPECT_NEAR(child->GetProjectEnd(false), childEnd(), 1e-6);
        EXPECT_NEAR(holder->GetDuration(), childEnd(), 1e-6);
        EXPECT_NEAR(top.GetCalendarLength(), childEnd() + 2.0, 1e-6);
    }
}

} // namespace
