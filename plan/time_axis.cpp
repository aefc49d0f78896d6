/*
 * Maps plan times to horizontal positions from a snapshot of the plan. The constructor copies the
 * settings the mapping depends on and, outside the Gantt view, sorts the displacements by shifted
 * time and sums their widths. The three lookups find their place in that table by binary search
 * and add its width to the scale's own conversion. Matches compares the snapshot with a plan, so a
 * caller can tell whether the axis still fits it.
 */
#include "plan/time_axis.h"

#include "plan/gantt_state.h"
#include "plan/pertgra.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The Gantt ruler's scale is no part of the rows: reading it leaves rows
// that an edit has marked stale for the refresh to build.
const Tlistdurinterval_x& ScaleOf(const Tpertgra& plan, bool gantt)
{
    return gantt ? GanttState(*plan.ganttChart).rulerScale : plan.scaleIntervals;
}

// Exact and in order: the same intervals listed in another sequence count as a different scale.
bool SameScale(const Tlistdurinterval_x& a, const Tlistdurinterval_x& b)
{
    if (a.defaultScale != b.defaultScale || a.intervals.size() != b.intervals.size()) return false;
    for (std::size_t i = 0; i < a.intervals.size(); ++i) {
        const Tdurinterval_x& x = a.intervals[i];
        const Tdurinterval_x& y = b.intervals[i];
        if (x.start != y.start || x.end != y.end || x.scale != y.scale) return false;
    }
    return true;
}

} // namespace

// scale_ is chosen through gantt_, so gantt_ has to be declared before it in the class.
TNetTimeAxis::TNetTimeAxis(const Tpertgra& plan)
    : gantt_(plan.GetViewKind() == 0), projectStart_(plan.GetProjectStart()),
      restIntervals_(plan.GetRestDayList().Intervals), scale_(ScaleOf(plan, gantt_)), calendar_(plan.GetCalendar())
{
    // The leading zero lets a time before every displacement, and the Gantt view with its empty
    // times_, read index 0 and add nothing.
    widthsBefore_.push_back(0.0);
    if (gantt_) return;
    workingDays_.reserve(plan.displacements.size());
    for (const auto& d : plan.displacements) workingDays_.push_back(*d);
    // workingDays_ keeps the times as the plan holds them, for Matches; only this copy is shifted.
    listed_ = workingDays_;
    for (Tdisplace& d : listed_) d.time = calendar_.ShiftOverRestDays(d.time);

    std::vector<std::size_t> order(listed_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return listed_[a].time < listed_[b].time; });
    times_.reserve(order.size());
    widthsBefore_.reserve(order.size() + 1);
    // Entry i of widthsBefore_ is the total width of the first i sorted records: widths 10, 4, 6
    // give 0, 10, 14, 20.
    for (std::size_t i : order) {
        times_.push_back(listed_[i].time);
        widths_.push_back(listed_[i].width);
        smallest_.push_back(listed_[i].smallestOffset);
        widthsBefore_.push_back(widthsBefore_.back() + listed_[i].width);
    }
}

bool TNetTimeAxis::Matches(const Tpertgra& plan) const
{
    const bool gantt = plan.GetViewKind() == 0;
    if (gantt != gantt_ || plan.GetProjectStart() != projectStart_) return false;
    if (!SameScale(ScaleOf(plan, gantt), scale_)) return false;
    const std::vector<Ttimeintval>& rest = plan.GetRestDayList().Intervals;
    if (rest.size() != restIntervals_.size()) return false;
    for (std::size_t i = 0; i < rest.size(); ++i)
        if (!rest[i].IsEqual(restIntervals_[i])) return false;
    if (gantt) return true;
    if (plan.displacements.size() != workingDays_.size()) return false;
    for (std::size_t i = 0; i < workingDays_.size(); ++i) {
        const Tdisplace& d = *plan.displacements[i];
        const Tdisplace& e = workingDays_[i];
        if (d.time != e.time || d.width != e.width || d.smallestOffset != e.smallestOffset) return false;
    }
    return true;
}

std::size_t TNetTimeAxis::LowerIndex(double t) const
{
    return static_cast<std::size_t>(std::lower_bound(times_.begin(), times_.end(), t) - times_.begin());
}

std::size_t TNetTimeAxis::SameEnd(std::size_t from, double t) const
{
    // Records at or after t: those closer than 1e-8 count as at t.
    std::size_t i = from;
    while (i < times_.size() && std::fabs(t - times_[i]) < 1e-8) ++i;
    return i;
}

// Records at t itself are left out: with those widths at times 5, 5, 8, t = 5 adds 0 and t = 8
// adds 14.
double TNetTimeAxis::TimeToX(double o, double t) const { return o + scale_.TimeToX(t) + widthsBefore_[LowerIndex(t)]; }

double TNetTimeAxis::TimeToXInDisplace(double o, double t) const
{
    const std::size_t lower = LowerIndex(t);
    double x = o + scale_.TimeToX(t) + widthsBefore_[lower];
    const std::size_t end = SameEnd(lower, t);
    // Records at t add their smallest offsets here, not their widths.
    for (std::size_t i = lower; i < end; ++i) x += smallest_[i];
    return x;
}

// Takes the full widths of the records at t as well: t = 5 in that example adds 14.
double TNetTimeAxis::TimeToXAfter(double o, double t) const
{
    const std::size_t lower = LowerIndex(t);
    return o + scale_.TimeToX(t) + widthsBefore_[SameEnd(lower, t)];
}
