// Moving a work to another row of the time-scaled network, by a target y or
// by a row: the row is freed first when something stands in the way, the
// nodes that belong with the work go along, and the row left empty closes.
// Blank rows open and close under a y, and a divider line of the notes column
// moves onto a row line.
#include "plan/pertgra.h"

#include "model/edge.h"
#include "model/vertex.h"
#include "plan/works_by_row.h"

#include <algorithm>
#include <cmath>

namespace {

// Moving the work to its own row changes nothing when the row needs no
// freeing and each node that would go along stands in the row already.
// sorted: the plan's nodes by number.
bool StaysInItsRow(const Tpertgra& plan, const Tedge* work, std::int32_t row, const std::vector<Tvertex*>& sorted)
{
    if (row != static_cast<std::int32_t>(work->GetRow())) return false;
    if (work->IsSpanTakenOnRow(row, plan) || work->HasNodeAtSpanEnds(row, plan) ||
        work->IsEndNodeCrowdedOnRow(row, sorted, plan))
        return false;
    if (work->StartNodeFollowsRow(row, plan, &sorted) && work->GetStartNode()->GetRow() != row) return false;
    return !work->EndNodeFollowsRow(row, plan) || work->GetEndNode()->GetRow() == row;
}

// Tpertgra::MoveNodeToRow with the plan's nodes by number, which a move of
// rows leaves in their order.
void MoveToRow(Tpertgra& plan, Tedge* work, std::int32_t row, const std::vector<Tvertex*>& sorted)
{
    if (!work || !work->GetStartNode() || !work->GetEndNode()) return;
    // The three reasons to free the row, asked in this order.
    if (work->IsSpanTakenOnRow(row, plan) || work->HasNodeAtSpanEnds(row, plan) ||
        work->IsEndNodeCrowdedOnRow(row, sorted, plan))
        plan.ShiftRows(row, 1);
    const bool startFollows = work->StartNodeFollowsRow(row, plan, &sorted);
    const bool endFollows = work->EndNodeFollowsRow(row, plan);
    const double old = work->GetRow();
    work->SetRow(row);
    if (startFollows) work->GetStartNode()->SetRow(row);
    if (endFollows) work->GetEndNode()->SetRow(row);
    const auto left = static_cast<int>(old);
    if (!plan.IsRowOccupied(left, nullptr)) plan.ShiftRowsUp(left + 1, 1, nullptr);
    Tvertex::SpreadCloseNodesOfBoth(work->GetStartNode(), work->GetEndNode(), &plan);
    plan.PlaceWorks(1.0);
}

} // namespace

std::int32_t Tpertgra::MoveNodeToY(Tedge* work, std::int32_t /*referenceX*/, std::int32_t referenceY, double y)
{
    if (!work) return 0;
    // The work's line runs at the y of its first bend point, as last placed.
    const double d = std::fabs(work->GetDrawnPoints()[1].y - y);
    if (d < 0.5 * GetRowHeight()) return 0;
    const std::int32_t row = ChooseRowAtY(work, referenceY, static_cast<std::int32_t>(y));
    // A drop that picks the work's own row with nothing to do there leaves it
    // where it stands.
    const std::vector<Tvertex*> sorted = GetNodesByNumber();
    if (StaysInItsRow(*this, work, row, sorted)) return 0;
    MoveToRow(*this, work, row, sorted);
    return 1;
}

std::int32_t Tpertgra::ChooseRowAtY(const Tedge* work, std::int32_t referenceY, std::int32_t y,
                                    const TWorksByRow* byRow) const
{
    const double top = GetChartTop();
    const double h = GetRowHeightDivisor();
    if (y <= top) return metrics.firstRow;
    const auto m = static_cast<std::int32_t>((y - top) / h);
    const double x1 = work->GetStartNodePosX();
    const double x2 = work->GetEndNodePosX();
    const bool taken =
        (byRow ? byRow->FindWorkInRow(x1, x2, m, 3, work) : FindWorkInRow(x1, x2, m, 3, work)) != nullptr;
    if (std::fabs(static_cast<double>(y) - referenceY) >= 0.5 * h) {
        if (std::fmod(y - top, h) >= 0.5 * h) return m + 1;
        return taken ? m + 1 : m;
    }
    return taken ? m : m + 1;
}

void Tpertgra::MoveNodeToRow(Tedge* work, std::int32_t row)
{
    if (!work || !work->GetStartNode() || !work->GetEndNode()) return;
    MoveToRow(*this, work, row, GetNodesByNumber());
}

std::int32_t Tpertgra::GetBlankRowAtY(std::int32_t y) const
{
    const double top = GetChartTop();
    if (y <= top) return metrics.firstRow;
    // Whole plan units and whole row heights: a y inside a row's band opens the
    // row below the band's upper line. A row height below 1 counts as 1.
    const auto h = std::max<std::int32_t>(1, metrics.rowHeight);
    return static_cast<std::int32_t>(y - top) / h + 1;
}

std::int32_t Tpertgra::InsertBlankRow(std::int32_t y)
{
    ShiftRows(GetBlankRowAtY(y), 1);
    RecalculateAndRefresh(TPertDrawMode());
    return 1;
}

std::int32_t Tpertgra::RemoveBlankRow(std::int32_t y)
{
    std::int32_t row = GetBlankRowAtY(y);
    if (IsRowOccupied(row, nullptr)) {
        if (row - 1 < metrics.firstRow || IsRowOccupied(row - 1, nullptr)) return 0;
        --row;
    }
    ShiftRowsUp(row, 1, nullptr);
    RecalculateAndRefresh(TPertDrawMode());
    return 1;
}

std::int32_t Tpertgra::MoveGroupLine(const TPosition2D& from, const TPosition2D& to)
{
    const int i = GroupLineAt(from);
    if (i < 0) return 0;
    if (GetImageHeight(TPertDrawMode()) < to.y) return 0;
    std::int32_t target = GetRowBelowY(to);
    const std::int32_t line = GetNearestRowAtY(from);
    // An empty row on the old line closes; the target above it stays where it
    // is, the one below it moves up with the rows.
    if (!IsRowOccupied(line, nullptr)) {
        ShiftAllRowsUp(line, 1);
        if (line < target && target > 0) --target;
    }
    // The line lies between two rows: the row below it is opened when taken.
    if (IsRowOccupied(target, nullptr)) ShiftRows(target, 1);
    Tfenzu cell = groups.GetItem(i);
    cell.height = GetChartTop() + GetRowHeight() * target - cell.position.y;
    groups.SetItem(i, cell);
    return 1;
}
