// The plan's calendar fields (project start, rest days, display range, date
// format) and the project calendar built from them on demand.
#include "plan/pertgra.h"

#include "calendar/project_calendar.h"
#include "core/zktime.h"
#include "model/edge.h"
#include "model/vertex.h"

#include <algorithm>
#include <climits>
#include <cstdint>

// Keeps the plan's calendar as plain fields in seconds plus a rest-day list, and derives the rest
// when asked. Setting a display range stores its bounds, then turns what lies outside them into
// scale intervals of scale 0. The right-hand part depends on the latest node time, so the ranges
// match the node times at the moment of the call. Later changes to nodes or project start do not
// redo them.
void Tpertgra::SetProjectStart(const TZkTime& start) { projectStart = start.GetSeconds(); }

double Tpertgra::GetProjectStartDate() const { return GetCalendar().GetProjectStartDate(); }

// Built anew on each call and returned by value, so a change to the result reaches the plan only
// through SetCalendar.
TPrjCalendar Tpertgra::GetCalendar() const
{
    return TPrjCalendar(projectStart, *restDays, displayRangeStart, displayRangeEnd, dateMode);
}

void Tpertgra::SetCalendar(const TPrjCalendar& calendar)
{
    // Both lists: the rest intervals and the rest-day boxes of the time axis.
    restDays->Intervals = calendar.GetRestDays().Intervals;
    restDays->RestDayBoxes = calendar.GetRestDays().RestDayBoxes;
    projectStart = calendar.GetProjectStart();
    // Fills the two fields directly, so unlike SetDisplayRange it leaves the scale intervals as
    // they were.
    calendar.GetClipWindow(displayRangeStart, displayRangeEnd);
    dateMode = calendar.GetDateFormatKind();
}

void Tpertgra::GetDisplayRange(std::int32_t& start, std::int32_t& end) const
{
    start = displayRangeStart;
    end = displayRangeEnd;
}

void Tpertgra::SetDisplayRange(std::int32_t start, std::int32_t end)
{
    // An empty or reversed range collapses to the project start and drops every scale interval,
    // hidden or not.
    if (start >= end) {
        displayRangeStart = projectStart;
        displayRangeEnd = projectStart;
        SetScaleIntervals(Tlistdurinterval_x());
        return;
    }
    displayRangeStart = start;
    displayRangeEnd = end;
    Tlistdurinterval_x scale;
    if (HideOutsideDisplayRange(scale)) SetScaleIntervals(scale);
}

void Tpertgra::SetDisplayRange(std::int32_t start, std::int32_t end, const Tlistdurinterval_x& base)
{
    if (start >= end) {
        SetDisplayRange(start, end);
        return;
    }
    displayRangeStart = start;
    displayRangeEnd = end;
    Tlistdurinterval_x scale = base;
    // Ranges hidden for an earlier display range go; the others stay.
    std::erase_if(scale.intervals, [](const Tdurinterval_x& r) { return r.scale == 0.0; });
    // The result is not needed here: the filtered base must be stored even when nothing is hidden.
    HideOutsideDisplayRange(scale);
    SetScaleIntervals(scale);
}

bool Tpertgra::HideOutsideDisplayRange(Tlistdurinterval_x& scale) const
{
    bool hidden = false;
    // Widened to 64 bits so that subtracting 1 cannot overflow. With a project start of 1000, a
    // range from 1001 hides nothing, while one from 1002 hides 1000 to 1001.
    if (static_cast<std::int64_t>(displayRangeStart) - 1 > projectStart) {
        scale.SetScale(DateToDayOffset(SecondsToDateTime(projectStart)),
                       DateToDayOffset(SecondsToDateTime(displayRangeStart - 1)), 0.0);
        hidden = true;
    }
    // The hidden part begins one second after the range, except at INT32_MAX, where adding 1 would
    // overflow.
    const std::int32_t next = displayRangeEnd < INT32_MAX ? displayRangeEnd + 1 : displayRangeEnd;
    const double after = DateToDayOffset(SecondsToDateTime(next));
    const double length = GetCalendarLength();
    if (after < length) {
        scale.SetScale(after, length, 0.0);
        hidden = true;
    }
    return hidden;
}

void Tpertgra::SetRestDays(const TPertTime_out& list)
{
    if (&list == restDays.get()) return;
    restDays->Intervals = list.Intervals;
    restDays->RestDayBoxes = list.RestDayBoxes;
}

std::vector<Ttimeintval> Tpertgra::GetRestDays() const { return restDays->GetIntervals(); }

std::vector<std::int32_t> Tpertgra::GetRestDayValues() const { return restDays->GetRestDayList(); }

void Tpertgra::CopyRestIntervals(const Tpertgra& other) { restDays->Intervals = other.restDays->Intervals; }

double Tpertgra::GetProjectEnd(bool calendarDaysWanted) const
{
    // Starting from 0 means a plan without nodes ends at 0, and negative node times never count.
    double end = 0.0;
    for (const auto& v : nodes) end = std::max(end, v->GetTime());
    if (calendarDaysWanted) end = GetCalendar().ShiftOverRestDaysInclusive(end);
    return end;
}

std::vector<_box2d> Tpertgra::GetRestDayBoxes() const { return restDays->RestDayBoxes; }

double Tpertgra::GetCalendarLength() const
{
    double end = 0.0;
    for (const auto& v : nodes) end = std::max(end, v->GetTime());
    return GetCalendar().ShiftOverRestDaysInclusive(end);
}
