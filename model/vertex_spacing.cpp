// Spacing of close nodes in the time-scaled network: a later-numbered node that
// clashes with an earlier-numbered one is given the x offset that puts it the
// node spacing to the right of it; every offset also widens the displacement
// record at the node's time.
#include "model/vertex.h"

#include "calendar/project_calendar.h"
#include "calendar/ruler_scale.h"
#include "core/number_format.h"
#include "model/edge.h"
#include "plan/pertgra.h"

#include <algorithm>
#include <cmath>

void Tvertex::SpreadCloseNodes(Tpertgra* plan) { plan->SpreadNodes(GetCloseRun(*plan)); }

void Tvertex::SpreadCloseNodesOfBoth(Tvertex* first, Tvertex* second, Tpertgra* plan)
{
    // The runs depend on node times only, which a spread leaves alone; and a
    // second spread of the same run meets what the first left and changes
    // nothing, so one run shared by both ends is spread once.
    // Both runs are read from one list of the nodes by number.
    const std::vector<Tvertex*> sorted = plan->GetNodesByNumber();
    const TPrjCalendar calendar = plan->GetCalendar();
    std::vector<Tvertex*> a, b;
    first->GatherCloseRun(sorted, a, plan->metrics.nodeSpacing, &plan->scaleIntervals, &calendar);
    second->GatherCloseRun(sorted, b, plan->metrics.nodeSpacing, &plan->scaleIntervals, &calendar);
    plan->SpreadNodes(a);
    if (b != a) plan->SpreadNodes(b);
}

std::vector<Tvertex*> Tvertex::GetCloseRun(const Tpertgra& plan) const
{
    const std::vector<Tvertex*> sorted = plan.GetNodesByNumber();
    std::vector<Tvertex*> run;
    const TPrjCalendar calendar = plan.GetCalendar();
    GatherCloseRun(sorted, run, plan.metrics.nodeSpacing, &plan.scaleIntervals, &calendar);
    return run;
}

void Tvertex::GatherCloseRun(const std::vector<Tvertex*>& sortedNodes, std::vector<Tvertex*>& run, double spacing,
                             const Tlistdurinterval_x* scale, const TPrjCalendar* calendar) const
{
    // The node's place under the plan's numbering; a stale number is not
    // trusted: the node is then looked up by identity, and a node missing from
    // the list spreads nothing.
    const std::int64_t n = static_cast<std::int64_t>(sortedNodes.size());
    std::int64_t i0 = static_cast<std::int64_t>(number_) - 1;
    if (i0 < 0 || i0 >= n || sortedNodes[static_cast<std::size_t>(i0)] != this) {
        const auto it = std::find(sortedNodes.begin(), sortedNodes.end(), this);
        if (it == sortedNodes.end()) return;
        i0 = it - sortedNodes.begin();
    }
    auto at = [&](std::int64_t i) { return sortedNodes[static_cast<std::size_t>(i)]; };
    std::vector<Tvertex*> before;
    for (std::int64_t i = i0; i > 0; --i) {
        if (!at(i)->IsTimeWithinSpacing(at(i - 1), spacing, scale, calendar)) break;
        before.push_back(at(i - 1));
    }
    run.insert(run.begin(), before.rbegin(), before.rend());
    run.push_back(const_cast<Tvertex*>(this));
    for (std::int64_t j = i0; j < n - 1; ++j) {
        if (!at(j)->IsTimeWithinSpacing(at(j + 1), spacing, scale, calendar)) break;
        run.push_back(at(j + 1));
    }
}

bool Tvertex::IsTimeWithinSpacing(const Tvertex* other, double spacing, const Tlistdurinterval_x* scale,
                                  const TPrjCalendar* calendar) const
{
    const double d =
        scale->GetXDistance(calendar->ShiftOverRestDays(GetTime()), calendar->ShiftOverRestDays(other->GetTime()));
    return std::fabs(d) <= std::fabs(spacing);
}

void Tvertex::SeparateNodesInList(std::vector<Tvertex*> list, Tpertgra* plan) const
{
    if (list.empty()) return;
    const double x = plan->WorkdayToViewX(GetTime());
    for (Tvertex* other : list) SeparateNode(x, other, plan);
}

void Tvertex::SeparateNode(double x, Tvertex* other, Tpertgra* plan) const
{
    if (!IsDrawn() || !other->IsDrawn()) return;
    if (IsSameValue(GetTime(), other->GetTime(), 8)) {
        SeparateSameTimeNode(x, other, plan);
        return;
    }
    const double xa = x + xOffset_;
    const double xb = other->GetViewX(*plan);
    if (IsTooClose(xa, other, xb, *plan))
        plan->SetNodeDisplacement(other, (plan->metrics.nodeSpacing - (xb - xa)) + other->GetXOffset());
}

void Tvertex::SeparateSameTimeNode(double x, Tvertex* other, Tpertgra* plan) const
{
    if (!other->IsDrawn() || !IsSameValue(GetTime(), other->GetTime(), 8)) return;
    if (GetTime() <= other->GetTime() && HasWorkTo(other))
        plan->SetNodeDisplacement(other, std::max(xOffset_, other->GetXOffset()));
    const double xa = x + xOffset_;
    const double xb = x + other->GetXOffset();
    if (IsTooClose(xa, other, xb, *plan)) plan->SetNodeDisplacement(other, xOffset_ + plan->metrics.nodeSpacing);
}

bool Tvertex::IsTooClose(double xa, const Tvertex* other, double xb, const Tpertgra& plan) const
{
    if (std::fabs(xb - xa) > plan.metrics.nodeSpacing) return false;
    return RowSpansMeet(xa, xb, plan.metrics.workNodeOffset, other);
}

bool Tvertex::RowSpansMeet(double xa, double xb, double c, const Tvertex* other) const
{
    return RowRangesMeet(GetRowRangesRecord(), other->GetRowRangesRecord(), xa, xb, c);
}

Tvertex::RowRanges Tvertex::GetRowRangesRecord() const
{
    RowRanges r;
    r.row = row_;
    GetRowRanges(r.inMin, r.inMax, r.outMin, r.outMax);
    return r;
}

bool Tvertex::RowRangesMeet(const RowRanges& a, const RowRanges& b, double xa, double xb, double c)
{
    const double aMin = std::min(a.inMin, a.outMin), aMax = std::max(a.inMax, a.outMax);
    const double bMin = std::min(b.inMin, b.outMin), bMax = std::max(b.inMax, b.outMax);
    if (bMin <= a.row && a.row <= bMax) return true;
    if (aMin <= b.row && b.row <= aMax) return true;
    auto same = [](double p, double q) { return IsSameValue(p, q, 8); };
    if (a.row < b.row) {
        return (a.inMax >= b.inMin && same(xa - c, xb - c)) || (a.inMax >= b.outMin && same(xa - c, xb + c)) ||
               (a.outMax >= b.inMin && same(xa + c, xb - c)) || (a.outMax >= b.outMin && same(xa + c, xb + c));
    }
    return (b.inMax >= a.inMin && same(xb - c, xa - c)) || (b.inMax >= a.outMin && same(xb - c, xa + c)) ||
           (b.outMax >= a.inMin && same(xb + c, xa - c)) || (b.outMax >= a.outMin && same(xb + c, xa + c));
}
