// A clone that takes the schedule as it stands (undo snapshots) must give the
// very copy that the plain clone, which numbers and recalculates afresh, gives
// of the same snapshot: compared here on the plan and on every field the
// schedule writes, on plans with rest days, parts of their own, dummies,
// auxiliary and split works, child plans and displacement records.
#include "schedule_cases.h"

#include "bench/gantt_plan_generator.h"
#include "bench/plan_generator.h"

#include "model/work_kinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using schedulecases::MixedPlan;
using schedulecases::ScheduleOf;
using schedulecases::UnscheduledPlan;

struct TCloneCase {
    const char* name;
    std::function<std::unique_ptr<Tpertgra>()> make;
};

TEST(ScheduledClone, OfASnapshotEqualsThePlainClone)
{
    const TCloneCase cases[] = {
        {"mixed plan", MixedPlan},
        {"unscheduled plan", UnscheduledPlan},
        {"layered plan", [] { return GenerateLayeredPlan(600, 7); }},
        {"split Gantt plan", [] { return GenerateGanttPlan(300, 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Tpertgra> live = c.make();
        // A snapshot is what the history keeps: a plain clone, never changed.
        const std::unique_ptr<Tpertgra> snapshot(live->Clone());
        const std::unique_ptr<Tpertgra> plain(snapshot->Clone());
        const std::unique_ptr<Tpertgra> fast(snapshot->CloneScheduled());
        EXPECT_TRUE(fast->IsEqual(plain.get()));
        EXPECT_TRUE(fast->IsEqual(snapshot.get()));
        EXPECT_EQ(ScheduleOf(*fast), ScheduleOf(*plain));
        // The copy stands on its own: the next pass over it changes nothing.
        fast->RenumberAndRecalculate();
        EXPECT_EQ(ScheduleOf(*fast), ScheduleOf(*plain));
    }
}

} // namespace
