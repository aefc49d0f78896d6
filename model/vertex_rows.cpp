// Where a node stands in the time-scaled network: its drawn position from its
// row and time, the row it takes from its works, row shifts and the row ranges
// its works span.
#include "model/vertex.h"

#include "model/edge.h"
#include "plan/pertgra.h"
#include "plan/time_axis.h"

#include <algorithm>

void Tvertex::UpdatePosition(const Tpertgra& plan)
{
    UpdateY(plan);
    UpdateX(plan);
}

void Tvertex::UpdateY(const Tpertgra& plan)
{
    if (row_ < 0) {
        row_ = 0;
        layoutstamp::Bump();
    }
    position_.y = plan.GetChartTop() + plan.GetRowHeight() * row_;
    layoutstamp::BumpDrawn();
}

void Tvertex::UpdateX(const Tpertgra& plan)
{
    position_.x = GetViewX(plan);
    layoutstamp::BumpDrawn();
}

double Tvertex::GetViewX(const Tpertgra& plan) const
{
    const auto axis = plan.GetTimeAxis();
    return axis->TimeToX(plan.GetChartLeft(), axis->ShiftOverRestDays(GetTime())) + xOffset_;
}

void Tvertex::ShiftRow(std::int32_t fromRow, std::int32_t delta, std::int32_t rowHeight)
{
    if (row_ < fromRow) return;
    row_ += delta;
    position_.y += delta * rowHeight;
    layoutstamp::Bump();
}

void Tvertex::GetLeavingRowRange(double& smallest, double& largest) const
{
    smallest = largest = row_;
    for (const Tedge* w = GetFirstWork(); w; w = w->GetNextWork()) {
        smallest = std::min(smallest, w->GetRow());
        largest = std::max(largest, w->GetRow());
    }
}

void Tvertex::GetIncomingRowRange(double& smallest, double& largest) const
{
    smallest = largest = row_;
    for (const Tedge* w : incoming_) {
        smallest = std::min(smallest, w->GetRow());
        largest = std::max(largest, w->GetRow());
    }
}

void Tvertex::GetRowRanges(double& inSmallest, double& inLargest, double& outSmallest, double& outLargest) const
{
    GetIncomingRowRange(inSmallest, inLargest);
    GetLeavingRowRange(outSmallest, outLargest);
}

bool Tvertex::CoversRow(std::int32_t row) const
{
    double a, b, c, d;
    GetRowRanges(a, b, c, d);
    return std::min(a, c) <= row && row <= std::max(b, d);
}

bool Tvertex::IsNearXCoveringRow(double x, std::int32_t row, const Tpertgra& plan) const
{
    return std::abs(x - position_.x) < plan.metrics.nodeSpacing && CoversRow(row);
}

bool Tvertex::HasNearNodeCoveringRow(std::int32_t row, std::vector<Tvertex*> sortedNodes, const Tpertgra& plan) const
{
    // The nodes numbered after this one, up to the second-highest number. A
    // number that no longer fits the list reads no node outside it.
    const std::int64_t n = static_cast<std::int64_t>(sortedNodes.size());
    for (std::int64_t i = std::max<std::int64_t>(number_, 0); i < n - 1; ++i)
        if (sortedNodes[static_cast<std::size_t>(i)]->IsNearXCoveringRow(position_.x, row, plan)) return true;
    return false;
}

void Tvertex::UpdateRow()
{
    if (IsSegmentJoint()) return;
    if (inDegree_ == 1 || outDegree_ == 0) {
        // A node without entering works has no work to take a row from: it
        // keeps the row it has.
        if (const Tedge* latest = GetLatestFinishingIncomingWork()) SetRow(static_cast<std::int32_t>(latest->GetRow()));
        return;
    }
    if (inDegree_ != 0 && outDegree_ != 1) return;
    std::vector<Tedge*> candidates;
    GetWorksWithMinLatestStart(candidates);
    if (candidates.empty()) return;
    for (const Tedge* w : candidates)
        if (w->GetRow() == row_) return;
    SetRow(static_cast<std::int32_t>(candidates.front()->GetRow()));
}

bool Tvertex::TakeRowFromSegment()
{
    if (!IsSegmentJoint()) return false;
    for (const Tedge* w = GetFirstWork(); w; w = w->GetNextWork()) {
        if (w->IsLaterSegment()) {
            SetRow(static_cast<std::int32_t>(w->GetRow()));
            return true;
        }
    }
    return false;
}
