// The plan's operations on the time axis: the rest-day boxes rebuilt after each
// layout, working-day starts and finishes moved into calendar days, the frame's
// line colour, and the scale of the current view.
#include "plan/pertgra.h"

#include "calendar/chart_frame.h"
#include "calendar/project_calendar.h"
#include "core/draw_mode.h"
#include "core/zktime.h"
#include "gantt/gantt.h"
#include "plan/time_axis.h"

#include <cmath>

// The boxes are gathered in a fresh list and moved over the old one, because BuildRestDayBoxes
// only appends: passing it the current list would pile up boxes from earlier layouts.
void Tpertgra::UpdateTimeAxis()
{
    std::vector<_box2d> boxes;
    BuildRestDayBoxes(TPosition2D(GetChartLeft(), GetOrigin().y), boxes);
    restDays->RestDayBoxes = std::move(boxes);
}

void Tpertgra::BuildRestDayBoxes(const TPosition2D& origin, std::vector<_box2d>& boxes) const
{
    const std::int32_t start = GetProjectStart();
    const std::int32_t finish = GetProjectFinishSeconds();
    const auto axis = GetTimeAxis();
    for (const Ttimeintval& r : restDays->Intervals) {
        // A rest interval that crosses the project's start or finish is dropped whole, not cut to
        // fit.
        if (r.start < start || r.end > finish) continue;
        const double d1 = SecondsToDateTime(r.start) - SecondsToDateTime(start);
        const double d2 = SecondsToDateTime(r.end) - SecondsToDateTime(start);
        _box2d box;
        box.p1 = TPosition2D(axis->TimeToXInDisplace(origin.x, d1), 0.0);
        box.p2 = TPosition2D(axis->TimeToXAfter(origin.x, d2), 0.0);
        boxes.push_back(box);
    }
}

double Tpertgra::StartToCalendarDays(double offset) const { return GetCalendar().ShiftOverRestDaysInclusive(offset); }

double Tpertgra::EndToCalendarDays(double offset) const { return GetCalendar().ShiftOverRestDays(offset); }

TColor Tpertgra::GetFrameLineColor(const TPertDrawMode& mode) const
{
    // Without a grid the colour is 0, which is black.
    if (!grid) return 0;
    return grid->GetBorderColor(mode);
}

double Tpertgra::GetSpanWidth(double t, double d) const
{
    return networkView ? scaleIntervals.GetLengthAt(t, d) : ganttChart->GetLengthAt(t, d);
}

// The result is a copy, so edits to it reach the plan only when handed to SetScaleIntervals, which
// picks its target by the same view test.
Tlistdurinterval_x Tpertgra::GetScaleIntervals() const
{
    Tlistdurinterval_x copy;
    copy.Assign(networkView ? scaleIntervals : ganttChart->rulerScale);
    return copy;
}

void Tpertgra::SetScaleIntervals(const Tlistdurinterval_x& scale)
{
    Tlistdurinterval_x& target = networkView ? scaleIntervals : ganttChart->rulerScale;
    // The caller may pass the very list that is the target; assigning it to itself is skipped.
    if (&target != &scale) target.Assign(scale);
}

// t2 becomes the second argument of GetSpanWidth, where the ruler passes its horizontal scale, so
// it is not an end time. In view kind 1 a width below 1e-8 counts as hidden.
bool Tpertgra::IsSpanVisible(double t1, double t2) const
{
    switch (GetViewKind()) {
    case 1: return std::fabs(GetSpanWidth(t1, t2)) >= 1e-8;
    case 0: return ganttChart->IsSpanVisible(t1, t2);
    default: return true;
    }
}
