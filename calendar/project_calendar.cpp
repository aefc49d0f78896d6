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
    IndexRestDays();
}

void TPrjCalendar::IndexRestDays()
{
    projectStartDate_ = SecondsToDateTime(projectStart_);
    restSteps_.clear();
    restStepsRise_ = true;
    for (const Ttimeintval& r : restDays_.Intervals) {
        const double a = GetDayOffset(r.start);
        const double b = GetDayOffset(r.end);
        // An interval starting at or before the project start is never skipped.
        if (!(a > 0)) continue;
        // Rising by more than the 1e-10 of the inclusive comparison: an offset at
        // or below one start is then neither above nor at any later one.
        if (!restSteps_.empty() && !(a - restSteps_.back().start > 1e-9)) restStepsRise_ = false;
        restSteps_.push_back({a, b - a});
    }
}

void TPrjCalendar::InitWorkingDay()
{
    dayStart_ = 0;
    dayEnd_ = 86399;
}

TDateTime TPrjCalendar::GetProjectStartDate() const { return projectStartDate_; }

void TPrjCalendar::SetProjectStart(TDateTime start)
{
    projectStart_ = DateTimeToSeconds(start);
    IndexRestDays();
}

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
    // The lengths are added one at a time, as the offset meets them: a sum of
    // them made beforehand and added at once would round differently.
    for (const TRestStep& r : restSteps_) {
        if (x > r.start || (inclusive && IsSameValue(x, r.start, 10))) x += r.length;
        else if (restStepsRise_) break;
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
    return projectStartDate_ + x;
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
    for (const TRestStep& s : restSteps_) {
        if (calendarOffset > s.start) r -= s.length;
        else if (restStepsRise_) break;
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
