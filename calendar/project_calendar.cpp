#include "calendar/project_calendar.h"

#include "core/number_format.h"
#include "core/zktime.h"

#include <cmath>

namespace {

constexpr long double kDayFraction = 1.0L / 86400.0L;

} // namespace

TPrjCalendar::TPrjCalendar(int projectStart, const TPertTime_out& restDays, int clipStart, int clipEnd,
                           int dateFormatKind)
    : projectStart_(projectStart), restDays_(restDays), clipStart_(clipStart), clipEnd_(clipEnd),
      dateFormatKind_(dateFormatKind)
{
}

void TPrjCalendar::InitWorkingDay()
{
    dayStart_ = 0;
    dayEnd_ = 86399;
}

TDateTime TPrjCalendar::GetProjectStartDate() const { return SecondsToDateTime(projectStart_); }

void TPrjCalendar::SetProjectStart(TDateTime start) { projectStart_ = DateTimeToSeconds(start); }

void TPrjCalendar::GetClipWindow(std::int32_t& start, std::int32_t& end) const
{
    start = clipStart_;
    end = clipEnd_;
}

double TPrjCalendar::GetDayOffset(std::int32_t seconds) const
{
    // 64-bit difference: two seconds values far apart do not overflow.
    const std::int64_t diff = static_cast<std::int64_t>(seconds) - projectStart_;
    return static_cast<double>(static_cast<long double>(diff) * kDayFraction);
}

double TPrjCalendar::ShiftOver(double x, bool inclusive) const
{
    // Intervals are ascending: x, once moved past one, is compared with the next.
    for (const Ttimeintval& r : restDays_.Intervals) {
        const double a = GetDayOffset(r.start);
        const double b = GetDayOffset(r.end);
        // An interval starting at or before the project start is never skipped.
        if (!(a > 0)) continue;
        if (x > a || (inclusive && IsSameValue(x, a, 10))) x += b - a;
    }
    return x;
}

double TPrjCalendar::ShiftOverRestDays(double workingOffset) const { return ShiftOver(workingOffset, false); }

double TPrjCalendar::ShiftOverRestDaysInclusive(double workingOffset) const { return ShiftOver(workingOffset, true); }

TDateTime TPrjCalendar::OffsetToDate(double offset, int mode) const
{
    double x = 0.0;
    switch (mode) {
    case ModeCalendarDays: x = offset; break;
    case ModeStart: x = ShiftOverRestDaysInclusive(offset); break;
    case ModeFinish: x = ShiftOverRestDays(offset); break;
    default: break; // the project start
    }
    return SecondsToDateTime(projectStart_) + x;
}

std::int32_t TPrjCalendar::OffsetToSeconds(double offset, int mode) const
{
    return DateTimeToSeconds(OffsetToDate(offset, mode));
}

double TPrjCalendar::DateToOffset(TDateTime date, bool calendarDays) const
{
    const double x = GetDayOffset(DateTimeToSeconds(date));
    return calendarDays ? x : SubtractRestDays(x);
}

double TPrjCalendar::SubtractRestDays(double calendarOffset) const
{
    // Every interval is compared with the given offset, not the running result:
    // a date inside a rest interval loses the whole interval.
    double r = calendarOffset;
    for (const Ttimeintval& iv : restDays_.Intervals) {
        const double a = GetDayOffset(iv.start);
        const double b = GetDayOffset(iv.end);
        if (calendarOffset > a && a > 0) r -= b - a;
    }
    return r;
}

TDateTime TPrjCalendar::GetFinishDate(double start, double duration, bool skipRestDays) const
{
    const long double x = static_cast<long double>(start) + duration - (86400 - dayEnd_) * kDayFraction;
    return OffsetToDate(static_cast<double>(x), skipRestDays ? ModeStart : ModeCalendarDays);
}

double TPrjCalendar::GetWorkingDuration(TDateTime first, TDateTime second) const
{
    const double d = DateToOffset(second, false) - DateToOffset(first, false);
    const double whole = std::trunc(d);
    const double fraction = d - whole;
    return whole + static_cast<double>(static_cast<long double>(dayEnd_ * fraction) * kDayFraction);
}
