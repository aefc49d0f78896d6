// The plan's calendar fields (project start, rest days, display range, date
// format) and the project calendar built from them on demand.
#include "plan/pertgra.h"

#include "calendar/project_calendar.h"
#include "core/zktime.h"
#include "model/edge.h"
#include "model/vertex.h"

#include <algorithm>

void Tpertgra::SetProjectStart(const TZkTime& start) { projectStart = start.GetSeconds(); }

double Tpertgra::GetProjectStartDate() const { return GetCalendar().GetProjectStartDate(); }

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
    displayRangeStart = start;
    displayRangeEnd = end;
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
