// Where a work stands in the time-scaled network and what crowds it: its nodes'
// x, whether it lies on a row over an x or a span, and which third of its line
// a point hits.
#include "model/edge.h"

#include "model/vertex.h"
#include "plan/pertgra.h"

#include <cmath>

// Answers geometric questions about a work in the time-scaled network. Horizontal places come from
// three sources: the stored node positions, the node x that the plan computes, and the drawn
// points, which serve the cover and hit tests. Callers must compare like with like, since a range
// given in one measure means nothing in another. The row tests come first and reject a work before
// its span is looked at.
double Tedge::GetStartNodePosX() const { return startNode_->GetPosition().x; }

double Tedge::GetEndNodePosX() const { return endNode_->GetPosition().x; }

double Tedge::GetStartNodeX(const Tpertgra& plan) const { return plan.GetNodeX(startNode_); }

double Tedge::GetEndNodeX(const Tpertgra& plan) const { return plan.GetNodeX(endNode_); }

double Tedge::GetRowY(const Tpertgra& plan) const { return plan.GetRowHeight() * GetRow() + plan.GetChartTop(); }

bool Tedge::CoversXOnRow(double x, std::int32_t row, const Tedge* other) const
{
    // Both bounds are strict: a work drawn from 100 to 200 covers 150 but neither 100 nor 200.
    return this != other && row_ == row && drawn_[0].x < x && x < drawn_[3].x;
}

bool Tedge::IsInXRangeOnRow(double left, double right, std::int32_t row, const Tpertgra& plan) const
{
    if (row_ != row) return false;
    // Both ends lose their fraction before the test, and touching counts. A span from 10.9 to 20.9
    // becomes 10 to 20, so it meets a range starting at 20 but not one starting at 20.5.
    const double sx = std::trunc(GetStartNodeX(plan));
    const double ex = std::trunc(GetEndNodeX(plan));
    return ex >= left && sx <= right;
}

namespace {

// The mode decides whether merely touching counts as meeting: 0 allows it at both ends, 1 and 2 at
// one, 3 at neither. A span 10 to 20 against a range 20 to 30 meets in modes 0 and 2, but not in 1
// or 3. An unknown mode meets nothing.
bool SpanMeets(double s, double e, double a, double b, std::int32_t mode)
{
    switch (mode) {
    case 0: return s <= b && e >= a;
    case 1: return s <= b && e > a;
    case 2: return s < b && e >= a;
    case 3: return s < b && e > a;
    default: return false;
    }
}

} // namespace

bool Tedge::OverlapsPositionRange(double lower, double upper, double row, const Tpertgra&, std::int32_t mode) const
{
    // The row arrives as a double, so it is matched within a small tolerance instead of exactly.
    if (!(std::fabs(GetRow() - row) < 1e-8)) return false;
    return SpanMeets(GetStartNodePosX(), GetEndNodePosX(), lower, upper, mode);
}

bool Tedge::OverlapsTimeXRange(double lower, double upper, double row, const Tpertgra& plan, std::int32_t mode) const
{
    if (!(std::fabs(GetRow() - row) < 1e-8)) return false;
    return SpanMeets(GetStartNodeX(plan), GetEndNodeX(plan), lower, upper, mode);
}

bool Tedge::IsSpanTakenOnRow(std::int32_t row, const Tpertgra& plan) const
{
    return plan.FindOverlappingWork(GetStartNodePosX(), GetEndNodePosX(), row, 3, this) != nullptr;
}

bool Tedge::StartsNearXOnRow(double x, std::int32_t row, const Tpertgra& plan) const
{
    if (row_ != row) return false;
    double tolerance = 2.0 * plan.metrics.nodeHalfWidth;
    double sx = GetStartNodePosX();
    // When the start node sits on another row, the point compared moves right by the offset and
    // the tolerance becomes that offset. With a node at 100 and an offset of 5, any x from 100 to
    // 110 is near.
    if (startNode_->GetRow() != row) {
        tolerance = plan.metrics.workNodeOffset;
        sx += plan.metrics.workNodeOffset;
    }
    return std::fabs(sx - x) <= tolerance;
}

bool Tedge::IsEndNodeCrowdedOnRow(std::int32_t row, const std::vector<Tvertex*>& sortedNodes,
                                  const Tpertgra& plan) const
{
    // Positions that a stale number puts outside the list are not read.
    const double x = GetEndNodePosX();
    const std::int64_t n = static_cast<std::int64_t>(sortedNodes.size());
    // Walks down from two below the end node's number: number 5 visits indexes 3 to 0. A number
    // below 2 visits nothing and gives false.
    for (std::int64_t i = static_cast<std::int64_t>(endNode_->GetNumber()) - 2; i >= 0; --i) {
        if (i >= n) continue;
        for (const Tedge* w = sortedNodes[static_cast<std::size_t>(i)]->GetFirstWork(); w; w = w->GetNextWork())
            if (w->StartsNearXOnRow(x, row, plan)) return true;
    }
    return false;
}

bool Tedge::HasNodeAtSpanEnds(std::int32_t row, const Tpertgra& plan) const
{
    const double sx = GetStartNodePosX();
    const double ex = GetEndNodePosX();
    std::vector<Tvertex*> found;
    for (Tvertex* v : plan.GetNodes()) {
        if (v->GetRow() != row) continue;
        const double x = v->GetPosition().x;
        if (std::fabs(x - sx) < 1e-8 || std::fabs(x - ex) < 1e-8) found.push_back(v);
    }
    for (const Tvertex* v : found) {
        // The work's own nodes and undrawn ones never count as crowding.
        if (v == startNode_ || v == endNode_ || !v->IsDrawn()) continue;
        if (v->GetNumber() > startNode_->GetNumber()) return true;
        if (v->GetNumber() < endNode_->GetNumber()) return true;
    }
    return false;
}

char Tedge::HitPart(const TPosition2D& point, const Tpertgra& plan) const
{
    // The casts drop fractions toward zero, so 12.9 is tested as 12.
    return HitPartAt(static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(point.y), plan);
}

char Tedge::HitPartAt(std::int32_t x, std::int32_t y, const Tpertgra&) const
{
    const std::int32_t x1 = drawn_[1].x;
    const std::int32_t y1 = drawn_[1].y;
    const std::int32_t x2 = drawn_[2].x;
    if (!(std::fabs(static_cast<double>(y1 - y)) < 4.0)) return 'n';
    // Integer thirds: from 100 to 200 the third is 33, giving 'f' for 100 to 132, 'm' for 133 to
    // 167 and 'b' for 168 to 200. A line shorter than 3 has a third of 0, so only 'm' can be hit.
    const std::int32_t e = (x2 - x1) / 3;
    const bool milestone = IsMilestone();
    if (x1 <= x && x < x1 + e) {
        // A milestone gives no hit at a start node that has no other work.
        if (milestone && startNode_->GetInDegree() == 0 && startNode_->GetOutDegree() == 1) return 'n';
        return 'f';
    }
    if (x1 + e <= x && x <= x2 - e) return 'm';
    if (x2 - e < x && x <= x2) {
        if (milestone && endNode_->GetOutDegree() == 0 && endNode_->GetInDegree() == 1) return 'n';
        if (milestone && startNode_->GetInDegree() == 0) return 'n';
        return 'b';
    }
    return 'n';
}
