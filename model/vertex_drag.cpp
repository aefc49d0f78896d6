// Dragging a node to another row of the time-scaled network: the row line
// under the mouse, whether a work on the target row runs across the node, and
// the move, which opens a row when needed and closes the one left empty.
#include "model/vertex.h"

#include "model/edge.h"
#include "plan/pertgra.h"

#include <cmath>

std::int32_t Tvertex::GetRowAtPoint(const TPosition2D& p, const Tpertgra& plan) const
{
    constexpr double kTolerance = 8.0;
    if (std::fabs(position_.x - p.x) > kTolerance) return -1;
    const double dy = p.y - plan.GetChartTop();
    const double h = plan.GetRowHeightDivisor();
    const double r = std::fmod(dy, h);
    std::int32_t row;
    if (r < kTolerance) row = static_cast<std::int32_t>(dy / h);
    else if (h - r < kTolerance) row = static_cast<std::int32_t>(dy / h + 1.0);
    else return -1;
    // A row above the first would move the node to a negative row.
    if (row < 0 || row == row_) return -1;
    return row;
}

bool Tvertex::MoveToRowAtPoint(const TPosition2D& p, Tpertgra& plan)
{
    const std::int32_t row = GetRowAtPoint(p, plan);
    if (row == -1) return false;
    MoveToRow(row, plan);
    plan.PlaceWorks(1.0);
    return true;
}

void Tvertex::MoveToRow(std::int32_t row, Tpertgra& plan)
{
    if (IsCrossedInRow(row, &plan)) plan.ShiftRows(row, 1);
    const std::int32_t old = row_;
    SetRow(row);
    if (!plan.IsRowOccupied(old, nullptr)) plan.ShiftRowsUp(old + 1, 1, nullptr);
    SpreadCloseNodes(&plan);
}

bool Tvertex::IsCrossedInRow(std::int32_t row, const Tpertgra* plan) const
{
    const double x = position_.x;
    for (const Tvertex* v : plan->GetOrderedNodes())
        for (const Tedge* w = v->GetFirstWork(); w; w = w->GetNextWork()) {
            if (w->GetStartNode() == this || w->GetEndNode() == this) continue;
            if (w->OverlapsPositionRange(x, x, row, *plan, 3)) return true;
        }
    return false;
}
