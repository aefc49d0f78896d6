/*
 * Checks how the uses of a resource are summed into a profile, a sequence of pieces sorted by time
 * that do not overlap. AddToUsageProfile takes one piece after another, cuts the existing pieces
 * at its ends and adds its per-day amount where they overlap. SplitUsageOverlap does this for a
 * single pair and hands back what reaches beyond the existing piece. Results and expectations are
 * both turned into text, so one comparison covers intervals, amounts, records and kinds.
 */
#include "resources/usage_profile.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Seconds in a day, as the times of the pieces are whole seconds.
constexpr std::int32_t d = 86400;

// A piece as the tables write it; the tag marks its record (through the
// number) and its kind, to show whose record every part carries.
struct P {
    std::int32_t start, end;
    double amount;
    int tag;
};

// The amount must be set after the record, because SetRecSource brings in the whole record,
// including its amount of 0.
std::unique_ptr<TRecSource_dt> MakePiece(const P& p)
{
    auto piece = std::make_unique<TRecSource_dt>(p.start, p.end);
    TRecSource record;
    record.Number = "r" + std::to_string(p.tag);
    record.Id = p.tag;
    piece->SetRecSource(record);
    piece->SetPerDayAmount(p.amount);
    piece->Kind = p.tag;
    return piece;
}

// Writes intervals as half-open: a piece ending at 100 and one starting at 100 touch without
// overlapping.
std::string Describe(const TUsageProfile& profile)
{
    std::ostringstream out;
    for (const auto& piece : profile) {
        const TRecSource& r = piece->GetRecSource();
        out << "[" << piece->GetStartSeconds() << "," << piece->GetEndSeconds() << ") " << piece->GetPerDayAmount()
            << " " << r.Number << "/" << r.Id << "/" << piece->Kind << "; ";
    }
    return out.str();
}

// Builds the expected pieces the same way as the real ones, so both texts have the same form.
std::string Describe(const std::vector<P>& pieces)
{
    TUsageProfile profile;
    for (const P& p : pieces) profile.push_back(MakePiece(p));
    return Describe(profile);
}

} // namespace

// An overlap keeps the record and kind of the existing piece. Adding [50, 300) with 10 to [0, 100)
// with 1 and [100, 200) with 2 gives 1, 11, 12 and then 10 for [200, 300), which carries the
// record of the last piece passed. A part in front of a piece or in a gap takes the record of the
// piece after it. If the added piece ends before the first one starts, the gap is filled with
// amount 0; behind the last piece a gap stays open and the added record is kept.
TEST(UsageProfile, AddsOverlappingUsesIntoDisjointPieces)
{
    const struct {
        const char* name;
        std::vector<P> profile;
        std::vector<P> added; // added one after the other
        std::vector<P> expected;
    } cases[] = {
        {"empty profile", {}, {{0, 100, 2, 1}}, {{0, 100, 2, 1}}},
        {"inside a seed, then overlapping the cut",
         {{0, 10 * d, 0, 1}},
         {{1 * d, 2 * d, 5, 2}, {1 * d, 3 * d, 3, 3}},
         {{0, 1 * d, 0, 1}, {1 * d, 2 * d, 8, 1}, {2 * d, 3 * d, 3, 1}, {3 * d, 10 * d, 0, 1}}},
        {"across two pieces and beyond",
         {{0, 100, 1, 1}, {100, 200, 2, 2}},
         {{50, 300, 10, 3}},
         {{0, 50, 1, 1}, {50, 100, 11, 1}, {100, 200, 12, 2}, {200, 300, 10, 2}}},
        {"touching after", {{0, 100, 1, 1}}, {{100, 200, 2, 2}}, {{0, 100, 1, 1}, {100, 200, 2, 2}}},
        {"after with a gap", {{0, 100, 1, 1}}, {{500, 600, 2, 2}}, {{0, 100, 1, 1}, {500, 600, 2, 2}}},
        {"before with a gap",
         {{1000, 2000, 1, 1}},
         {{0, 500, 4, 2}},
         {{0, 500, 4, 1}, {500, 1000, 0, 1}, {1000, 2000, 1, 1}}},
        {"before and touching", {{1000, 2000, 1, 1}}, {{0, 1000, 4, 2}}, {{0, 1000, 4, 1}, {1000, 2000, 1, 1}}},
        {"same interval", {{0, 100, 1, 1}}, {{0, 100, 2, 2}}, {{0, 100, 3, 1}}},
        {"starts before, ends inside",
         {{100, 200, 1, 1}},
         {{50, 150, 2, 2}},
         {{50, 100, 2, 1}, {100, 150, 3, 1}, {150, 200, 1, 1}}},
        {"covers", {{100, 200, 1, 1}}, {{50, 250, 2, 2}}, {{50, 100, 2, 1}, {100, 200, 3, 1}, {200, 250, 2, 1}}},
        {"zero length inside", {{0, 100, 1, 1}}, {{50, 50, 9, 2}}, {{0, 50, 1, 1}, {50, 100, 1, 1}}},
        {"zero length into empty", {}, {{50, 50, 9, 2}}, {{50, 50, 9, 2}}},
        {"end before start", {{0, 100, 1, 1}}, {{60, 40, 7, 2}}, {{0, 40, 1, 1}, {40, 60, 1, 1}, {60, 100, 1, 1}}},
        {"seed kind wins",
         {{0, 1000, 0, 1}},
         {{500, 1500, 1, 0}},
         {{0, 500, 0, 1}, {500, 1000, 1, 1}, {1000, 1500, 1, 1}}},
        {"beyond several pieces with gaps",
         {{0, 10, 1, 1}, {20, 30, 2, 2}, {40, 50, 3, 3}},
         {{5, 60, 10, 4}},
         {{0, 5, 1, 1},
          {5, 10, 11, 1},
          {10, 20, 10, 2},
          {20, 30, 12, 2},
          {30, 40, 10, 3},
          {40, 50, 13, 3},
          {50, 60, 10, 3}}},
    };
    for (const auto& c : cases) {
        TUsageProfile profile;
        for (const P& p : c.profile) profile.push_back(MakePiece(p));
        // Each piece meets the cuts left by the one before, as when the second use overlaps the
        // middle part of the seed.
        for (const P& p : c.added) {
            auto piece = MakePiece(p);
            AddToUsageProfile(piece.get(), &profile);
            EXPECT_EQ(piece->GetPerDayAmount(), p.amount) << c.name; // the caller's piece is not touched
        }
        EXPECT_EQ(Describe(profile), Describe(c.expected)) << c.name;
    }
}

// An empty parts list means that the two do not overlap, and then there is no rest either, even if
// the added piece lies wholly beyond. With an overlap the parts cover the existing piece
// completely, and the rest keeps the added amount but the existing record: [50, 150) on [0, 100)
// leaves [100, 150) with 2 and tag 1.
TEST(UsageProfile, SplitReturnsThePartBeyondTheExistingPiece)
{
    const struct {
        P existing, added;
        std::vector<P> parts;
        bool beyond;
        P rest;
    } cases[] = {
        {{0, 100, 1, 1}, {100, 200, 2, 2}, {}, false, {}},
        {{0, 100, 1, 1}, {50, 150, 2, 2}, {{0, 50, 1, 1}, {50, 100, 3, 1}}, true, {100, 150, 2, 1}},
        {{0, 100, 1, 1}, {20, 30, 2, 2}, {{0, 20, 1, 1}, {20, 30, 3, 1}, {30, 100, 1, 1}}, false, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::unique_ptr<TRecSource_dt>> parts;
        auto rest = SplitUsageOverlap(*MakePiece(c.existing), *MakePiece(c.added), parts);
        TUsageProfile got;
        for (auto& p : parts) got.push_back(std::move(p));
        EXPECT_EQ(Describe(got), Describe(c.parts));
        // Stops the test on a mismatch before the rest is looked at.
        ASSERT_EQ(rest != nullptr, c.beyond);
        if (rest) {
            TUsageProfile r;
            r.push_back(std::move(rest));
            EXPECT_EQ(Describe(r), Describe(std::vector<P>{c.rest}));
        }
    }
    // Equal bounds count as covered; starting one second earlier does not.
    EXPECT_TRUE(UsagePieceCovers(*MakePiece({0, 100, 0, 0}), *MakePiece({0, 100, 0, 0})));
    EXPECT_FALSE(UsagePieceCovers(*MakePiece({0, 100, 0, 0}), *MakePiece({-1, 100, 0, 0})));
}

// The work runs from 50 to 2000050 over pieces of 100 seconds each. Only the first is cut in two,
// and one piece is added behind the last, hence days + 2.
TEST(UsageProfile, OneUseOverManyDaysSumsIntoEveryDay)
{
    // Custom uses file one piece per day; a work spanning all of them cuts every one.
    const int days = 20000;
    TUsageProfile profile;
    for (int i = 0; i < days; ++i) profile.push_back(MakePiece({i * 100, i * 100 + 100, 1, 1}));
    auto work = MakePiece({50, days * 100 + 50, 2, 2});
    AddToUsageProfile(work.get(), &profile);
    // [0, 50) 1; [50, 100) 3; every further day 3; [end of the days, + 50) 2.
    ASSERT_EQ(profile.size(), static_cast<std::size_t>(days + 2));
    EXPECT_EQ(profile.front()->GetPerDayAmount(), 1);
    double total = 0;
    for (const auto& piece : profile)
        total += piece->GetPerDayAmount() * (piece->GetEndSeconds() - piece->GetStartSeconds());
    // Amount times seconds is preserved: 20000 * 100 * 1 from the days and 20000 * 100 * 2 from
    // the work, 6000000 in all.
    EXPECT_EQ(total, days * 100.0 + days * 100.0 * 2);
    EXPECT_EQ((*std::next(profile.begin(), days / 2))->GetPerDayAmount(), 3);
    EXPECT_EQ(profile.back()->GetStartSeconds(), days * 100);
    EXPECT_EQ(profile.back()->GetPerDayAmount(), 2);
}
