// Small services of the plan shared by several views: the project's finish and
// spans of working days through the calendar.
#include "plan/pertgra.h"

#include "calendar/project_calendar.h"
#include "core/zktime.h"

TDateTime Tpertgra::GetProjectFinishDate() const
{
    return GetSpanFinishDate(SecondsToDateTime(GetProjectStart()), GetProjectEnd(false));
}

std::int32_t Tpertgra::GetProjectFinishSeconds() const { return DateTimeToSeconds(GetProjectFinishDate()); }

TDateTime Tpertgra::GetSpanFinishDate(TDateTime date, double workingDays) const
{
    const TPrjCalendar calendar = GetCalendar();
    return calendar.GetFinishDate(calendar.DateToOffset(date, false), workingDays, true);
}

double Tpertgra::GetDaysBetween(TDateTime a, TDateTime b) const
{
    if (!(a < b)) return 0.0;
    const TPrjCalendar calendar = GetCalendar();
    return calendar.DateToOffset(b, false) - calendar.DateToOffset(a, false);
}
