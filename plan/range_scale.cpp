// Zooming the time axis: stretching and compressing the scale over a range of
// days, and the preset scales of the days-per-step selector. The Gantt view
// works on the Gantt chart's scale, every other view on the network's.
#include "plan/pertgra.h"

#include "calendar/ruler_scale.h"
#include "plan/gantt_state.h"

namespace {

bool IsGanttView(const Tpertgra& plan) { return plan.GetViewKind() == 0; }

} // namespace

double Tpertgra::GetScaleAt(double time) const
{
    return IsGanttView(*this) ? GanttState(*ganttChart).rulerScale.GetScaleAt(time) : scaleIntervals.GetScaleAt(time);
}

void Tpertgra::SetRangeScale(double start, double end, double scale) { scaleIntervals.SetScale(start, end, scale); }

void Tpertgra::SetGanttRangeScale(double start, double end, double scale)
{
    GanttState(*ganttChart).rulerScale.SetScale(start, end, scale);
}

void Tpertgra::IncreaseRangeScale(double start, double end, double step)
{
    // The step is spread over the plan's length; a plan without length has
    // nothing to spread it over.
    const double length = GetCalendarLength();
    if (!(length > 0)) return;
    const double scale = GetScaleAt(end) + step / length;
    if (IsGanttView(*this)) SetGanttRangeScale(start, end, scale);
    else SetRangeScale(start, end, scale);
}

void Tpertgra::DecreaseRangeScale(double start, double end, double step)
{
    const bool gantt = IsGanttView(*this);
    const double length = GetCalendarLength();
    const double k = GetScaleAt(end);
    // The Gantt view tests its scale at the range end, the network views the
    // default scale.
    const double tested = gantt ? k : GetScaleAt(-1.0);
    double scale = k / 1.05;
    if (tested > 1) {
        const double reduced = k * length > 50 ? k - step / length : k;
        if (reduced > 0) scale = reduced;
    }
    if (gantt) SetGanttRangeScale(start, end, scale);
    else SetRangeScale(start, end, scale);
}

void Tpertgra::SetRangeScaleByStep(double start, double end, std::int32_t daysPerStep)
{
    double scale = 14.0;
    switch (daysPerStep) {
    case 1: scale = 14.5; break;
    case 2: scale = 7.5; break;
    case 3: scale = 5.5; break;
    case 4: scale = 4.25; break;
    case 5: scale = 3.25; break;
    case 10: scale = 1.4; break;
    case 15: scale = 0.9; break;
    case 30: scale = 0.4; break;
    default: break;
    }
    if (IsGanttView(*this)) SetGanttRangeScale(start, end, scale);
    else SetRangeScale(start, end, scale);
}
