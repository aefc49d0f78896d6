// Building a resource's usage profile from a whole plan must give the same
// pieces as the straightforward way: every work dated and added in plan order,
// each added piece walked against the profile from its first piece.
#include "bench/plan_generator.h"
#include "file/plan_file.h"
#include "model/edge.h"
#include "model/workdata.h"
#include "resources/usage_profile.h"
#include "resources/work_resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The walk as first written: every piece from the start, split wherever the added piece overlaps.
void ReferenceAdd(const TRecSource_dt& piece, TUsageProfile& profile)
{
    auto added = std::make_unique<TRecSource_dt>(piece);
    for (auto it = profile.begin(); it != profile.end();) {
        std::vector<std::unique_ptr<TRecSource_dt>> parts;
        std::unique_ptr<TRecSource_dt> beyond = SplitUsageOverlap(**it, *added, parts);
        if (parts.empty()) {
            ++it;
            continue;
        }
        it = profile.erase(it);
        for (auto& part : parts) profile.insert(it, std::move(part));
        if (!beyond) return;
        added = std::move(beyond);
    }
    profile.push_back(std::move(added));
}

TUsageProfile Seeded(const Tpertgra& plan)
{
    TUsageProfile profile;
    auto seed = std::make_unique<TRecSource_dt>();
    seed->SetInterval(plan.GetProjectStartDate(), plan.GetProjectFinishDate());
    profile.push_back(std::move(seed));
    return profile;
}

void ExpectSame(const TUsageProfile& got, const TUsageProfile& want, const std::string& what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    auto g = got.begin();
    for (auto w = want.begin(); w != want.end(); ++w, ++g) {
        EXPECT_EQ((*g)->GetStartSeconds(), (*w)->GetStartSeconds()) << what;
        EXPECT_EQ((*g)->GetEndSeconds(), (*w)->GetEndSeconds()) << what;
        EXPECT_EQ((*g)->GetPerDayAmount(), (*w)->GetPerDayAmount()) << what;
        EXPECT_EQ((*g)->GetRecSource().Number, (*w)->GetRecSource().Number) << what;
        EXPECT_EQ((*g)->Kind, (*w)->Kind) << what;
    }
}

TEST(ProfileBuild, WholePlanMatchesEveryWorkDatedAndWalkedFromTheStart)
{
    struct Case {
        int works;
        unsigned seed;
        int resources;
    };
    const Case cases[] = {{1, 1, 1}, {40, 3, 3}, {300, 7, 4}, {600, 11, 2}};
    for (const Case& c : cases) {
        auto plan = GenerateLayeredPlan(c.works, c.seed);
        std::vector<Tedge*> works;
        plan->GetWorks(works);
        std::vector<std::string> numbers;
        for (std::size_t i = 0; i < works.size(); ++i) {
            if (i % 5 == 4) continue; // some works use nothing
            TWorkRes row;
            row.GetRecSource().NameSpec = "r" + std::to_string(i % static_cast<std::size_t>(c.resources));
            row.GetRecSource().Unit = "t";
            row.GetRecSource().Amount = 0.5 + static_cast<double>(i % 7) * 1.25;
            row.SetMeasureMode(1);
            TWorkReslist list;
            list.SetItems({row});
            TPertHeader(plan.get()).SetWorkResources(works[i]->GetWorkdata(), list);
            const std::string number = works[i]->GetWorkdata()->resourceUses[0].Number;
            if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) numbers.push_back(number);
        }
        numbers.push_back("no such resource");
        const TPrjCalendar calendar = plan->GetCalendar();
        for (const std::string& number : numbers) {
            const std::string what = std::to_string(c.works) + " works, resource " + number;
            TUsageProfile got = Seeded(*plan);
            plan->AddWorkResourceUses(calendar, got, number, 1.0);
            TUsageProfile want = Seeded(*plan);
            for (Tedge* w : works) {
                TRecSource_dt piece;
                if (w->GetWorkdata()->GetDatedResourceUse(&piece, &calendar, number, 1.0)) ReferenceAdd(piece, want);
            }
            ExpectSame(got, want, what);
        }
    }
}

} // namespace
