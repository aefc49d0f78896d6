// The dated pieces a work's resource uses and the plan's custom uses give the
// usage profiles: intervals from the calendar, amounts by mode and factor.
#include "calendar/project_calendar.h"
#include "calendar/rest_days.h"
#include "core/zktime.h"
#include "model/workdata.h"
#include "plan/pertgra.h"
#include "resources/dated_piece.h"
#include "resources/resource_use.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t kDay = 86400;
// 2024-03-04 00:00, a Monday, on the plan's clock.
constexpr std::int32_t kStart = 1709481600;

// Start and end are the use's own span in days, apart from the start and duration of the work. For
// a work's uses, mode 0 spreads the total over that span and mode 1 takes the amount per day as
// given.
Trecsource Use(const std::string& number, std::int32_t mode, float perDay, double total, float start, float end,
               std::int32_t kind = 0)
{
    Trecsource u;
    u.Number = number;
    u.NameSpec = "name of " + number;
    u.Mode = mode;
    u.DayAmount = perDay;
    u.TotalAmount = total;
    u.Start = start;
    u.End = end;
    u.DrawKind = kind;
    return u;
}

// Days count from the project start, each lasting from one midnight to the next. As kStart is a
// Monday, day 5 is the Saturday, from kStart + 432000 to kStart + 518400.
TPertTime_out RestDays(std::initializer_list<int> days)
{
    TPertTime_out list;
    for (int d : days) list.Intervals.emplace_back(kStart + d * kDay, kStart + (d + 1) * kDay);
    return list;
}

} // namespace

// GetDatedResourceUse compares numbers exactly and takes the first match. In mode 0 the amount per
// day is total / (end - start) * factor, so 12 over 4 days at factor 0.5 gives 1.5; an empty span
// gives 0 instead of a division by zero. In mode 1 the factor has no effect.
TEST(DatedResourceUse, FirstUseOfTheNumberFillsThePiece)
{
    const TPrjCalendar calendar(kStart, RestDays({5, 6}), 0, 0, 0);
    struct Case {
        const char* what;
        std::vector<Trecsource> uses;
        std::string number;
        double factor;
        bool found;
        double perDay;
        std::int32_t kind;
    };
    const Case cases[] = {
        {"no uses", {}, "1", 1.0, false, 0, 0},
        {"total spread over the use's own span", {Use("1", 0, 0.0f, 12.0, 0.0f, 4.0f, 1)}, "1", 1.0, true, 3.0, 1},
        {"the factor scales a total", {Use("1", 0, 0.0f, 12.0, 0.0f, 4.0f)}, "1", 0.5, true, 1.5, 0},
        {"factor 0 gives nothing", {Use("1", 0, 0.0f, 12.0, 0.0f, 4.0f)}, "1", 0.0, true, 0.0, 0},
        {"a use without span gives nothing", {Use("1", 0, 0.0f, 12.0, 2.0f, 2.0f)}, "1", 1.0, true, 0.0, 0},
        {"per day whatever the factor", {Use("1", 1, 2.5f, 0.0, 0.0f, 4.0f)}, "1", 0.25, true, 2.5, 0},
        {"the first of two equal numbers",
         {Use("2", 1, 7.0f, 0, 0, 1), Use("2", 1, 9.0f, 0, 0, 1, 1)},
         "2",
         1.0,
         true,
         7.0,
         0},
        {"a trailing blank is another number", {Use("1 ", 1, 7.0f, 0, 0, 1)}, "1", 1.0, false, 0, 0},
        {"a leading zero is another number", {Use("01", 1, 7.0f, 0, 0, 1)}, "1", 1.0, false, 0, 0},
    };
    for (const Case& c : cases) {
        Tworkdata data;
        data.SetStart(3.0);
        data.SetDuration(4.0);
        data.resourceUses = c.uses;
        // The odd interval and kind are marks: when no use matches, they must still be there, as
        // the piece is left untouched.
        TRecSource_dt piece(11, 22);
        piece.Kind = 9;
        ASSERT_EQ(data.GetDatedResourceUse(&piece, &calendar, c.number, c.factor), c.found) << c.what;
        if (!c.found) {
            EXPECT_EQ(piece.GetStartSeconds(), 11) << c.what;
            EXPECT_EQ(piece.GetEndSeconds(), 22) << c.what;
            EXPECT_EQ(piece.Kind, 9) << c.what;
            continue;
        }
        EXPECT_DOUBLE_EQ(piece.GetPerDayAmount(), c.perDay) << c.what;
        EXPECT_EQ(piece.GetRecSource().Number, c.number) << c.what;
        EXPECT_EQ(piece.Kind, c.kind) << c.what;
        // The interval is the calendar's: start in mode 1, start plus duration in mode 2.
        TRecSource_dt expected;
        // The work starts at 3 and lasts 4 days, hence 7 for the end. The expected ends pass
        // through SetInterval too, so whatever it does to them applies to both sides.
        expected.SetInterval(calendar.OffsetToDate(3.0, 1), calendar.OffsetToDate(7.0, 2));
        EXPECT_EQ(piece.GetStartSeconds(), expected.GetStartSeconds()) << c.what;
        EXPECT_EQ(piece.GetEndSeconds(), expected.GetEndSeconds()) << c.what;
    }
}

TEST(DatedResourceUse, IntervalsFollowTheCalendarAroundRestDays)
{
    // Rest days 5 and 6 (Saturday and Sunday): a work of days 3 to 5 in working
    // days ends after the weekend; a work of duration 0 at day 5 starts after it.
    const TPrjCalendar calendar(kStart, RestDays({5, 6}), 0, 0, 0);
    // The seconds are written out besides the calendar's own answer, since a calendar error would
    // shift the piece and the expected interval alike. Three days from day 3 use days 3, 4 and 7
    // and so end at 8. Offset 5 as an end stays at the Friday midnight, but as a start it moves to
    // day 7; a work of duration 0 there ends before it starts, so start <= end can't be taken for
    // granted.
    const struct {
        double start, duration;
        std::int32_t from, to; // seconds from the project start
    } cases[] = {
        {0.0, 2.0, 0, 2 * kDay},
        {3.0, 2.0, 3 * kDay, 5 * kDay},
        {3.0, 3.0, 3 * kDay, 8 * kDay},
        {5.0, 0.0, 7 * kDay, 5 * kDay},
    };
    for (const auto& c : cases) {
        Tworkdata data;
        data.SetStart(c.start);
        data.SetDuration(c.duration);
        data.resourceUses = {Use("1", 1, 1.0f, 0, 0, 1)};
        TRecSource_dt piece;
        ASSERT_TRUE(data.GetDatedResourceUse(&piece, &calendar, "1", 1.0));
        TRecSource_dt expected;
        expected.SetInterval(calendar.OffsetToDate(c.start, 1), calendar.OffsetToDate(c.start + c.duration, 2));
        EXPECT_EQ(piece.GetStartSeconds(), expected.GetStartSeconds()) << c.start << "+" << c.duration;
        EXPECT_EQ(piece.GetEndSeconds(), expected.GetEndSeconds()) << c.start << "+" << c.duration;
        EXPECT_EQ(piece.GetStartSeconds() - kStart, c.from) << c.start << "+" << c.duration;
        EXPECT_EQ(piece.GetEndSeconds() - kStart, c.to) << c.start << "+" << c.duration;
    }
}

// The position in customResources is the calendar day counted from the project start, and each
// entry heads a chain of that day's uses. An empty entry adds no piece but still counts as a day.
TEST(CustomResourcePieces, OnePiecePerUseOfEveryDayInChainOrder)
{
    Tpertgra plan;
    plan.SetProjectStartSeconds(kStart);
    // Built from the last use back to the first, because each one takes ownership of the chain
    // behind it; the finished chain has the order of the list.
    auto chain = [](std::vector<Trecsource> uses) {
        std::unique_ptr<Trecsource> head;
        for (auto it = uses.rbegin(); it != uses.rend(); ++it) {
            auto u = std::make_unique<Trecsource>(*it);
            u->SetNext(std::move(head));
            head = std::move(u);
        }
        return head;
    };
    // Holds day 0 free, so that the first chain falls on day 1.
    plan.customResources.push_back(nullptr);
    // A total-fixed use: its stored per-day amount stands, not the one its mode gives.
    plan.customResources.push_back(
        chain({Use("Z1", 0, 1.5f, 100.0, 0.0f, 2.0f, 1), Use("Z2", 1, 4.0f, 0, 9.0f, 10.0f)}));
    plan.customResources.push_back(nullptr);
    // The number Z1 appears again on day 3 and gets a piece of its own; equal numbers are not
    // merged across days.
    plan.customResources.push_back(chain({Use("Z1", 1, 2.5f, 0, 30.0f, 31.0f)}));

    std::vector<std::unique_ptr<TRecSource_dt>> pieces;
    pieces.push_back(std::make_unique<TRecSource_dt>(1, 2)); // appended to, not emptied
    plan.GetCustomResourcePieces(pieces);
    // Z1 on day 1 keeps its stored 1.5; its total of 100 over a span of 2 days would have given
    // 50.
    const struct {
        const char* number;
        int day;
        double perDay;
        std::int32_t kind;
    } expected[] = {{"Z1", 1, 1.5, 1}, {"Z2", 1, 4.0, 0}, {"Z1", 3, 2.5, 0}};
    // One piece was there before and three are added; the loop skips the old one with i + 1.
    ASSERT_EQ(pieces.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        const TRecSource_dt& p = *pieces[i + 1];
        EXPECT_EQ(p.GetRecSource().Number, expected[i].number) << i;
        EXPECT_DOUBLE_EQ(p.GetPerDayAmount(), expected[i].perDay) << i;
        EXPECT_EQ(p.Kind, expected[i].kind) << i;
        // The piece covers calendar day i of the table, whatever the use's own span.
        EXPECT_EQ(p.GetStartSeconds(), kStart + expected[i].day * kDay) << i;
        // For day 3 the piece runs from kStart + 259200 to kStart + 345600, although that use's
        // own span is 30 to 31.
        EXPECT_EQ(p.GetEndSeconds(), kStart + (expected[i].day + 1) * kDay) << i;
    }

    // A plan without custom uses, and with no start set, adds nothing.
    Tpertgra empty;
    std::vector<std::unique_ptr<TRecSource_dt>> none;
    empty.GetCustomResourcePieces(none);
    EXPECT_TRUE(none.empty());
}
