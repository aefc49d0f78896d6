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

#include <random>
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
        EXPECT_EQ((*g)->GetRecSource().NameSpec, (*w)->GetRecSource().NameSpec) << what;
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

// A piece over [start, end) of its own record, amount and kind.
TRecSource_dt Piece(std::int32_t start, std::int32_t end, double amount, int tag)
{
    TRecSource_dt piece(start, end);
    TRecSource r;
    r.Number = "n" + std::to_string(tag);
    r.NameSpec = "piece " + std::to_string(tag);
    r.Amount = amount;
    piece.SetRecSource(r);
    piece.Kind = tag % 3;
    return piece;
}

TUsageProfile Copied(const std::vector<TRecSource_dt>& pieces)
{
    TUsageProfile profile;
    for (const TRecSource_dt& p : pieces) profile.push_back(std::make_unique<TRecSource_dt>(p));
    return profile;
}

// Pieces added at once give what adding them one by one gives, on profiles
// with gaps and overlaps, pieces of no length, pieces that end before they
// start (as works of no duration are dated) and amounts whose sums depend on
// their order.
TEST(ProfileBuild, PiecesAtOnceMatchPiecesOneByOne)
{
    struct Case {
        const char* what;
        std::vector<TRecSource_dt> start;
        std::vector<TRecSource_dt> pieces;
    };
    std::vector<Case> cases;
    // A reversed piece cuts the piece after a gap so that a part overlaps the
    // piece before; a second one then leaves a part ending before its neighbour.
    cases.push_back({"reversed pieces after a gap",
                     {Piece(0, 8, 0.0, 0), Piece(10, 20, 1.0, 1)},
                     {Piece(12, 5, 2.0, 2), Piece(9, 2, 3.0, 3), Piece(6, 30, 0.1, 4), Piece(1, 15, 0.2, 5),
                      Piece(3, 3, 0.3, 6), Piece(25, 40, 0.7, 7)}});
    cases.push_back({"empty profile", {}, {Piece(5, 9, 1.5, 1), Piece(2, 6, 0.5, 2), Piece(9, 9, 1.0, 3)}});
    std::mt19937 rng(20);
    for (int round = 0; round < 400; ++round) {
        Case c{"random", {Piece(0, 30 + static_cast<int>(rng() % 10), 0.0, 0)}, {}};
        const int count = 1 + static_cast<int>(rng() % 40);
        for (int k = 0; k < count; ++k) {
            const int a = static_cast<int>(rng() % 50) - 5;
            const int kind = static_cast<int>(rng() % 10);
            // Mostly ordinary pieces, some of no length, some reversed.
            const int b = kind < 7   ? a + 1 + static_cast<int>(rng() % 15)
                          : kind < 9 ? a
                                     : a - 1 - static_cast<int>(rng() % 6);
            const double amount = std::uniform_real_distribution<double>(-1.0, 3.0)(rng) / 3.0;
            c.pieces.push_back(Piece(a, b, amount, k + 1));
        }
        cases.push_back(c);
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        TUsageProfile want = Copied(c.start);
        for (const TRecSource_dt& p : c.pieces) AddToUsageProfile(&p, &want);
        TUsageProfile got = Copied(c.start);
        AddPiecesToUsageProfile(c.pieces, &got);
        ExpectSame(got, want, std::string(c.what) + " " + std::to_string(i));
    }
}

// Every band's profile from one walk of the plan equals the band's profile from
// a walk of its own: seeded with the record of the first work of the plan that
// uses the number, then every work's use added with AddWorkResourceUses. Works
// use up to three resources (one of them sometimes twice), some works have
// child plans whose works use the same resources, and works of no duration are
// dated backwards.
TEST(ProfileBuild, BandProfilesFromOneWalkMatchAWalkPerNumber)
{
    const struct {
        int works;
        unsigned seed;
        int resources;
    } cases[] = {{30, 2, 2}, {400, 5, 6}, {1500, 9, 12}};
    for (const auto& c : cases) {
        std::mt19937 rng(c.seed);
        auto use = [&](int resource) {
            Trecsource u;
            u.Number = std::to_string(100 + resource);
            u.NameSpec = "resource " + std::to_string(resource) + " of work " + std::to_string(rng() % 1000);
            u.Unit = "t";
            u.DayAmount = 0.1f + static_cast<float>(rng() % 97) / 7.0f;
            u.DrawKind = static_cast<std::int32_t>(rng() % 2);
            return u;
        };
        auto giveUses = [&](Tpertgra& plan) {
            std::vector<Tedge*> works;
            plan.GetWorks(works);
            for (Tedge* w : works) {
                std::vector<Trecsource>& uses = w->GetWorkdata()->resourceUses;
                const int count = static_cast<int>(rng() % 4);
                for (int k = 0; k < count; ++k) uses.push_back(use(static_cast<int>(rng() % c.resources)));
            }
            return works;
        };
        auto plan = GenerateLayeredPlan(c.works, c.seed);
        std::vector<Tedge*> works = giveUses(*plan);
        for (std::size_t i = 3; i < works.size(); i += 17) {
            auto child = GenerateLayeredPlan(12, c.seed + static_cast<unsigned>(i));
            giveUses(*child);
            works[i]->SetSubNetwork(std::move(child));
        }
        std::vector<std::string> numbers;
        for (int r = c.resources - 1; r >= 0; --r) numbers.push_back(std::to_string(100 + r));
        numbers.push_back("not used");
        numbers.push_back(numbers.front()); // shown twice

        std::vector<TUsageProfile> got;
        plan->BuildWorkResourceProfiles(numbers, got);
        ASSERT_EQ(got.size(), numbers.size());
        const TPrjCalendar calendar = plan->GetCalendar();
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            TRecSource record;
            plan->GetWorkResourceRecord(numbers[i], record);
            TUsageProfile want = plan->SeedUsageProfile(record);
            plan->AddWorkResourceUses(calendar, want, numbers[i], 1.0);
            ExpectSame(got[i], want, std::to_string(c.works) + " works, band " + numbers[i]);
        }
    }
}

// The custom uses' profiles of every band at once equal those built band by
// band with AddCustomResourceUses over the days of the project.
TEST(ProfileBuild, CustomProfilesAtOnceMatchOneNumberAtATime)
{
    auto plan = GenerateLayeredPlan(200, 4);
    const std::int32_t days = (plan->GetProjectFinishSeconds() - plan->GetProjectStart()) / 86400 + 6;
    plan->ResizeCustomResourceDays(0, days);
    std::mt19937 rng(3);
    std::vector<std::unique_ptr<Trecsource>> table = plan->CloneCustomResources();
    for (auto& head : table) {
        for (int k = static_cast<int>(rng() % 3); k > 0; --k) {
            auto u = std::make_unique<Trecsource>();
            u->Number = std::to_string(rng() % 4);
            u->NameSpec = "custom " + u->Number;
            u->DayAmount = static_cast<float>(rng() % 50) / 3.0f;
            u->SetNext(std::move(head));
            head = std::move(u);
        }
    }
    plan->SetCustomResources(std::move(table));
    const std::vector<std::string> numbers = {"2", "0", "9", "3", "1"};
    std::vector<TUsageProfile> got;
    plan->BuildCustomResourceProfiles(numbers, got);
    ASSERT_EQ(got.size(), numbers.size());
    std::vector<std::unique_ptr<TRecSource_dt>> pieces;
    plan->GetCustomResourcePieces(pieces);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        TRecSource record;
        plan->GetCustomResourceRecord(numbers[i], record);
        TUsageProfile want = plan->SeedUsageProfile(record);
        for (const auto& piece : pieces)
            if (piece->GetRecSource().Number == numbers[i] &&
                piece->GetStartSeconds() < plan->GetProjectFinishSeconds())
                AddToUsageProfile(piece.get(), &want);
        ExpectSame(got[i], want, "custom band " + numbers[i]);
    }
}

} // namespace

namespace {

// The points of a band's curve are each piece's two points as GetPiecePoints
// gives them, in order, whatever the band's origin and with rest days shifting
// the axis.
TEST(ProfileBuild, CurvePointsArePiecePointsInOrder)
{
    auto plan = GenerateLayeredPlan(300, 6);
    TPertTime_out rest;
    for (int k = 0; k < 20; ++k) {
        const int start = plan->GetProjectStart() + (3 + 7 * k) * 86400;
        rest.Intervals.push_back(Ttimeintval(start, start + 86400 - 1));
    }
    plan->SetRestDays(rest);
    plan->SetViewKind(1);
    std::mt19937 rng(8);
    std::vector<Tedge*> works;
    plan->GetWorks(works);
    for (Tedge* w : works) {
        Trecsource u;
        u.Number = std::to_string(rng() % 2);
        u.NameSpec = "r";
        u.DayAmount = 1.0f + static_cast<float>(rng() % 5);
        w->GetWorkdata()->resourceUses.push_back(u);
    }
    std::vector<TUsageProfile> profiles;
    plan->BuildWorkResourceProfiles({"0", "1"}, profiles);
    for (const TPosition2D band : {TPosition2D(0, 0), TPosition2D(137.5, 900)}) {
        for (const TUsageProfile& profile : profiles) {
            ASSERT_GT(profile.size(), 3u);
            std::vector<TPosition2D> points;
            plan->GetCurvePoints(band, 1.0, profile, points);
            ASSERT_EQ(points.size(), 2 * profile.size());
            std::size_t i = 0;
            for (const auto& piece : profile) {
                TPosition2D a, b;
                plan->GetPiecePoints(*piece, band, a, b);
                EXPECT_EQ(points[i].x, a.x);
                EXPECT_EQ(points[i].y, a.y);
                EXPECT_EQ(points[i + 1].x, b.x);
                EXPECT_EQ(points[i + 1].y, b.y);
                i += 2;
            }
        }
    }
}

} // namespace
