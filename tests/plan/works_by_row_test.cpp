// The works of a plan by row answer what the walks of the plan answer: the
// first work found on a row over a span (in node and chain order, every mode,
// a work left out) and whether a row holds a work, also after rows close; and
// moving a band of works to the rows at a y leaves the plan the plain way
// leaves it.
#include "bench/plan_generator.h"
#include "plan_builder.h"
#include "plan_invariants.h"

#include "plan/works_by_row.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace {

using planinvariants::AllWorks;

// Six nodes over rest days; works on negative, packed and gapped rows, several
// on one row from one node's chain and from later nodes, and rows set from
// values just off a whole number (a work keeps the whole row the value truncates
// to). farRow puts one work far below the rest.
std::unique_ptr<Tpertgra> RowsPlan(int farRow)
{
    auto plan = std::make_unique<Tpertgra>();
    PlanBuilder b(*plan);
    b.Calendar({{2, 3}, {9, 10}});
    plan->SetViewKind(1);
    b.Nodes(6);
    const struct {
        int from, to;
        double duration, row;
    } works[] = {
        {0, 1, 3, 0},           {1, 2, 4, 0}, {0, 2, 7, 1.0000000001}, {0, 3, 9, 1}, {2, 3, 2, 1},  {1, 3, 6, 3.7},
        {3, 4, 5, 2.999999999}, {4, 5, 4, 5}, {2, 4, 8, -2},           {3, 5, 3, 2}, {0, 5, 20, 0},
    };
    for (const auto& w : works) b.Work(w.from, w.to, w.duration);
    plan->RenumberAndRecalculate();
    plan->Refresh(TPertDrawMode());
    const std::vector<Tedge*> all = AllWorks(*plan);
    for (std::size_t i = 0; i < all.size(); ++i) all[i]->SetRow(works[i].row);
    if (farRow) all.back()->SetRow(farRow);
    return plan;
}

// Every x a node stands at, as FindWorkInRow reads it, with the points just
// either side and halfway between.
std::vector<double> Xs(const Tpertgra& plan)
{
    std::set<double> at;
    for (const Tedge* w : AllWorks(plan)) {
        at.insert(w->GetStartNodeX(plan));
        at.insert(w->GetEndNodeX(plan));
    }
    std::vector<double> xs;
    for (double x : at) {
        xs.push_back(x - 0.5);
        xs.push_back(x);
        xs.push_back(x + 0.5);
    }
    return xs;
}

// Compares every question over rows lo..hi, every span between the xs, every
// mode and every work left out; counts the answers that found a work by mode.
void ExpectSameAnswers(const Tpertgra& plan, const TWorksByRow& byRow, int lo, int hi, const std::string& where)
{
    for (int row = lo - 1; row <= hi + 1; ++row)
        EXPECT_EQ(byRow.IsRowOccupied(row), plan.IsRowOccupied(row, nullptr)) << where << " row " << row;
    std::vector<const Tedge*> excluded{nullptr};
    for (const Tedge* w : AllWorks(plan)) excluded.push_back(w);
    const std::vector<double> xs = Xs(plan);
    int found[5] = {};
    for (int row = lo - 1; row <= hi + 1; ++row)
        for (std::size_t i = 0; i < xs.size(); ++i)
            for (std::size_t j = i; j < xs.size(); ++j)
                for (int mode = 0; mode <= 4; ++mode)
                    for (const Tedge* e : excluded) {
                        const Tedge* plain = plan.FindWorkInRow(xs[i], xs[j], row, mode, e);
                        ASSERT_EQ(byRow.FindWorkInRow(xs[i], xs[j], row, mode, e), plain)
                            << where << " row " << row << " [" << xs[i] << ", " << xs[j] << "] mode " << mode;
                        if (plain) ++found[mode];
                    }
    // The spans meet works in every mode, and the closed ends find more.
    EXPECT_GT(found[3], 0) << where;
    EXPECT_GT(found[0], found[3]) << where;
    EXPECT_EQ(found[4], 0) << where;
}

using Bands = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Rows inside and outside the bands gathered, which the walks answer.
TEST(WorksByRow, AnswersAsTheWalks)
{
    testsupport::EnsureQtApp();
    const struct {
        const char* name;
        int farRow;
        Bands bands;
    } cases[] = {
        {"every row asked", 0, {{-10, 10}}},
        {"two bands, the rest of the rows outside", 0, {{0, 1}, {3, 5}}},
        {"a work far below the rest, outside", 1000000, {{-10, 10}}},
        {"a work far below the rest, in a band of its own", 1000000, {{-10, 10}, {999999, 1000000}}},
        {"no band", 0, {}},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<Tpertgra> plan = RowsPlan(c.farRow);
        const TWorksByRow byRow(*plan, c.bands);
        ExpectSameAnswers(*plan, byRow, -3, 6, c.name);
        EXPECT_EQ(byRow.IsRowOccupied(1000000), c.farRow != 0) << c.name;
    }
}

TEST(WorksByRow, FollowsTheRowsThatClose)
{
    testsupport::EnsureQtApp();
    for (const Bands& bands : {Bands{{-10, 10}}, Bands{{-1, 3}}, Bands{{1, 2}, {4, 6}}}) {
        const std::unique_ptr<Tpertgra> plan = RowsPlan(0);
        TWorksByRow byRow(*plan, bands);
        // Empty rows among, above and below the works, each closed in turn.
        for (int row : {4, -1, 6, -5}) {
            const std::string where =
                "band from " + std::to_string(bands.front().first) + ", closed " + std::to_string(row);
            ASSERT_FALSE(byRow.IsRowOccupied(row)) << where;
            plan->ShiftRowsUp(row + 1, 1, nullptr);
            byRow.CloseEmptyRow(row);
            ExpectSameAnswers(*plan, byRow, -3, 6, where);
        }
    }
}

// MoveWorksToRowAtY as it walked the plan for each question.
std::int32_t PlainMoveWorksToRowAtY(Tpertgra& plan, std::vector<Tedge*> works, std::int32_t fromY, std::int32_t toY)
{
    works = Tpertgra::SortWorksByRow(std::move(works));
    if (works.empty()) return 0;
    std::int32_t target = plan.ChooseRowAtY(works.front(), fromY, toY);
    auto minRow = static_cast<std::int32_t>(works.front()->GetRow());
    std::int32_t maxRow = minRow;
    std::vector<std::int32_t> oldRows;
    for (const Tedge* w : works) {
        target = std::max(target, plan.ChooseRowAtY(w, fromY, toY));
        const auto row = static_cast<std::int32_t>(w->GetRow());
        minRow = std::min(minRow, row);
        maxRow = std::max(maxRow, row);
        oldRows.push_back(row);
    }
    const auto listed = [&](const Tedge* w) { return std::find(works.begin(), works.end(), w) != works.end(); };
    bool opened = false;
    for (const Tedge* w : works) {
        const auto row = static_cast<std::int32_t>(w->GetRow() + target - minRow);
        const Tedge* other = plan.FindWorkInRow(w->GetStartNodeX(plan), w->GetEndNodeX(plan), row, 3, w);
        if (other && !listed(other)) {
            plan.ShiftRows(toY < plan.GetChartTop() ? 0 : row, maxRow + target - minRow - row + 1);
            opened = true;
            break;
        }
    }
    std::vector<std::int32_t> leftRows;
    for (const Tedge* w : works) leftRows.push_back(static_cast<std::int32_t>(w->GetRow()));
    for (std::size_t i = 0; i < works.size(); ++i) {
        works[i]->SetRow(oldRows[i] + target - minRow);
        plan.UpdateNodeRowsOfWork(works[i]);
    }
    for (std::int32_t row : leftRows)
        if (!plan.IsRowOccupied(row, nullptr)) plan.ShiftRowsUp(row + 1, 1, nullptr);
    return opened || target != minRow ? 1 : 0;
}

// A generated plan over rest days with a block pasted at a row, or a small one
// with a pasted work that holds a child plan; the pasted works are selected.
std::unique_ptr<Tpertgra> PastedPlan(bool child, double pasteRow)
{
    std::unique_ptr<Tpertgra> plan = GenerateLayeredPlan(200, 7);
    plan->SetViewKind(1);
    plan->Refresh(TPertDrawMode());
    auto source = child ? std::make_unique<Tpertgra>() : GenerateLayeredPlan(12, 3);
    if (child) {
        PlanBuilder b(*source);
        b.Calendar();
        b.Nodes(3);
        Tedge* holder = b.Work(0, 1, 6);
        b.Work(1, 2, 4);
        PlanBuilder cb(*holder->GetOrCreateSubNetwork(source.get()));
        cb.Nodes(2);
        cb.Work(0, 1, 6);
        cb.plan.RenumberAndRecalculate();
        source->RenumberAndRecalculate();
    }
    // The source's own rows: the block spans several.
    source->SetViewKind(1);
    source->Refresh(TPertDrawMode());
    const double y = plan->GetChartTop() + pasteRow * plan->GetRowHeight();
    EXPECT_EQ(plan->InsertPlanAtPoint(TPosition2D(40.0, y), source.get()), 1);
    return plan;
}

TEST(MoveWorksToRowAtY, LeavesThePlanAsThePlainWay)
{
    testsupport::EnsureQtApp();
    const struct {
        const char* name;
        bool child;
        double pasteRow;
        double toRow;   // where the band's top goes, in rows
        bool wholePlan; // the band is every work of the plan's first rows instead
    } cases[] = {
        {"pasted block to a taken row below", false, 3.5, 9.2, false},
        {"pasted block to the top", false, 10.5, -1.0, false},
        {"pasted block onto its own rows", false, 4.5, 4.5, false},
        {"pasted block far below the plan", false, 2.5, 400.7, false},
        {"pasted work with a child plan, moved up", true, 6.5, 1.6, false},
        {"pasted work with a child plan, moved down", true, 1.5, 7.4, false},
        {"the first rows' works moved down, their rows left empty", false, 2.5, 30.3, true},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<Tpertgra> indexed = PastedPlan(c.child, c.pasteRow);
        const std::unique_ptr<Tpertgra> plain = PastedPlan(c.child, c.pasteRow);
        ASSERT_TRUE(indexed->IsEqual(plain.get())) << c.name;
        auto band = [&](const Tpertgra& p) {
            if (!c.wholePlan) return p.selection;
            std::vector<Tedge*> first;
            for (Tedge* w : AllWorks(p))
                if (w->GetRow() <= 2) first.push_back(w);
            return first;
        };
        const std::vector<Tedge*> a = band(*indexed);
        const std::vector<Tedge*> b = band(*plain);
        ASSERT_FALSE(a.empty()) << c.name;
        const auto fromY =
            static_cast<std::int32_t>(indexed->GetChartTop() + Tpertgra::GetMinRowOfWorks(a) * indexed->GetRowHeight());
        const auto toY = static_cast<std::int32_t>(indexed->GetChartTop() + c.toRow * indexed->GetRowHeight());
        EXPECT_EQ(indexed->MoveWorksToRowAtY(a, fromY, toY), PlainMoveWorksToRowAtY(*plain, b, fromY, toY)) << c.name;
        EXPECT_TRUE(indexed->IsEqual(plain.get())) << c.name;
    }
}

// A band of two works moved up onto a taken row opens room there, which
// pushes every row down; the rows it left then take, one close after the
// other, the works that stood below it. A look at those rows that misses the
// works coming up closes a row they fill.
TEST(MoveWorksToRowAtY, TheRowsTheBandLeftTakeTheWorksBelowIt)
{
    testsupport::EnsureQtApp();
    auto make = [](double belowRow) {
        auto plan = std::make_unique<Tpertgra>();
        PlanBuilder b(*plan);
        b.Calendar();
        plan->SetViewKind(1);
        b.Nodes(4);
        // C across the taken row, the band A and B, and two works below it.
        const struct {
            int from, to;
            double duration, row;
        } works[] = {{0, 3, 10, 0}, {0, 1, 4, 2}, {1, 2, 3, 3}, {0, 2, 8, belowRow}, {0, 3, 9, belowRow + 1}};
        for (const auto& w : works) b.Work(w.from, w.to, w.duration);
        plan->RenumberAndRecalculate();
        plan->Refresh(TPertDrawMode());
        const std::vector<Tedge*> all = AllWorks(*plan);
        for (std::size_t i = 0; i < all.size(); ++i) all[i]->SetRow(static_cast<std::int32_t>(works[i].row));
        return plan;
    };
    // Where the band's top goes and the row of the first work below it, in rows.
    const struct {
        double toRow, belowRow;
    } cases[] = {{0.0, 4}, {-0.5, 4}, {0.0, 6}};
    for (const auto& [toRow, belowRow] : cases) {
        const std::unique_ptr<Tpertgra> indexed = make(belowRow);
        const std::unique_ptr<Tpertgra> plain = make(belowRow);
        auto band = [](const Tpertgra& p) {
            std::vector<Tedge*> ab;
            for (Tedge* w : AllWorks(p))
                if (w->GetRow() == 2 || w->GetRow() == 3) ab.push_back(w);
            return ab;
        };
        const auto fromY = static_cast<std::int32_t>(indexed->GetChartTop() + 2 * indexed->GetRowHeight());
        const auto toY = static_cast<std::int32_t>(indexed->GetChartTop() + toRow * indexed->GetRowHeight());
        EXPECT_EQ(indexed->MoveWorksToRowAtY(band(*indexed), fromY, toY),
                  PlainMoveWorksToRowAtY(*plain, band(*plain), fromY, toY))
            << toRow << " " << belowRow;
        EXPECT_TRUE(indexed->IsEqual(plain.get())) << toRow << " " << belowRow;
    }
}

} // namespace
