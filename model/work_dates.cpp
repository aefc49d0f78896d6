// Dates and seconds of works and nodes through the project calendar: the time
// parameters as dates, the span of a work in seconds and inside the display
// window, and the dated piece of a work's resource use.
#include "calendar/project_calendar.h"
#include "core/number_format.h"
#include "core/zktime.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"
#include "resources/dated_piece.h"

namespace {

constexpr double OneSecond = 1.1574074074074073e-05; // one second in days

} // namespace

// The computed dates pass their offset through the calendar's inclusive rest-day shift and then
// convert it with mode 0. The scheduled start and finish further down go straight to the
// conversion, with modes 1 and 2.
TDateTime Tedge::GetEarliestStartDate(const TPrjCalendar& c) const
{
    return c.OffsetToDate(c.ShiftOverRestDaysInclusive(GetEarliestStart()), 0);
}
TDateTime Tedge::GetLatestStartDate(const TPrjCalendar& c) const
{
    return c.OffsetToDate(c.ShiftOverRestDaysInclusive(GetLatestStart()), 0);
}
// The one is taken off before the rest-day shift, not after it, so the shift works from the
// reduced offset: an earliest finish of 5 is looked up as 4.
TDateTime Tedge::GetEarliestFinishDate(const TPrjCalendar& c) const
{
    return c.OffsetToDate(c.ShiftOverRestDaysInclusive(GetEarliestFinish() - 1), 0);
}
TDateTime Tedge::GetLatestFinishDate(const TPrjCalendar& c) const
{
    return c.OffsetToDate(c.ShiftOverRestDaysInclusive(GetLatestFinish() - 1), 0);
}
TDateTime Tedge::GetStartDate(const TPrjCalendar& c) const { return c.OffsetToDate(GetStart(), 1); }
TDateTime Tedge::GetFinishDate(const TPrjCalendar& c, bool withSegments) const
{
    return c.OffsetToDate(GetFinishPoint(withSegments), 2);
}

std::int32_t Tedge::GetStartSeconds(const TPrjCalendar& c, std::int32_t mode) const
{
    return c.OffsetToSeconds(GetStart(), mode);
}
std::int32_t Tedge::GetFinishSeconds(const TPrjCalendar& c, bool withSegments, std::int32_t mode) const
{
    return c.OffsetToSeconds(GetFinishPoint(withSegments), mode);
}

// Raises the start to the window's lower edge and applies no upper limit. With a window of 100 to
// 200 and a work from 250 to 300 this returns 250, while GetClippedFinishSeconds returns 200.
std::int32_t Tedge::GetClippedStartSeconds(const TPrjCalendar& c) const
{
    std::int32_t s = DateTimeToSeconds(GetStartDate(c));
    if (!c.IsClipWindowEmpty()) {
        std::int32_t clipStart = 0, clipEnd = 0;
        c.GetClipWindow(clipStart, clipEnd);
        if (clipStart > s) s = clipStart;
    }
    return s;
}

std::int32_t Tedge::GetClippedFinishSeconds(const TPrjCalendar& c) const
{
    std::int32_t f = GetFinishSeconds(c, true, 2);
    if (!c.IsClipWindowEmpty()) {
        std::int32_t clipStart = 0, clipEnd = 0;
        c.GetClipWindow(clipStart, clipEnd);
        if (clipEnd < f) f = clipEnd;
    }
    return f;
}

double Tedge::GetDurationInRange(const TPrjCalendar& c) const
{
    if (c.IsClipWindowEmpty()) return GetSegmentedDuration(true);
    // Widened to 64 bits first, since the difference of two 32-bit values can overflow.
    const std::int64_t diff =
        static_cast<std::int64_t>(GetClippedFinishSeconds(c)) - static_cast<std::int64_t>(GetClippedStartSeconds(c));
    const double d = static_cast<double>(diff) * OneSecond;
    // A work outside the window can have its clipped finish before its clipped start: 200 less 250
    // is negative and counts as 0. A span of 172800 seconds gives about 2 days.
    return d > 0.0 ? d : 0.0;
}

double Tvertex::GetCalendarTime(const TPrjCalendar* calendar) const { return calendar->ShiftOverRestDays(GetTime()); }

TDateTime Tworkdata::GetStartDate(const TPrjCalendar* calendar, std::int32_t mode) const
{
    return calendar->OffsetToDate(start, mode);
}

// The first use with this number wins. On false the piece is left untouched, so the result has to
// be tested before the piece is read.
bool Tworkdata::GetDatedResourceUse(TRecSource_dt* piece, const TPrjCalendar* calendar, const std::string& number,
                                    double factor) const
{
    for (const Trecsource& u : resourceUses) {
        if (u.Number != number) continue;
        // Dated only once the use is found: a resource band asks this of many
        // works that do not use its resource.
        TRecSource r;
        u.FillRecSource(r, factor);
        piece->SetInterval(calendar->OffsetToDate(start, 1), calendar->OffsetToDate(start + duration, 2));
        piece->SetRecSource(r);
        piece->Kind = u.DrawKind;
        return true;
    }
    return false;
}
