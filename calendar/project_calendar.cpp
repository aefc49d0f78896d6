#include "calendar/project_calendar.h"

#include "core/number_format.h"
#include "core/zktime.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long double kDayFraction = 1.0L / 86400.0L;
constexpr double kGridLimit = 0x1p40; // days; far beyond any plan

// A whole multiple of 1/256 day, below 2^40 days: sums and differences of such
// values are exact doubles.
bool OnDayGrid(double v)
{
    if (!(std::fabs(v) < kGridLimit)) return false;
    const double units = v * 256.0; // exact, below 2^48
    return static_cast<double>(static_cast<std::int64_t>(units)) == units;
}

// True when a + b is exactly the double s that the sum rounded to (the error
// term of the classic two-sum is zero).
bool SumIsExact(double a, double b, double s)
{
    const double bPart = s - a;
    return (a - (s - bPart)) + (b - bPart) == 0.0;
}

} // namespace

TPrjCalendar::TPrjCalendar() : projectStartDate_(SecondsToDateTime(0)) {}

TPrjCalendar::TPrjCalendar(int projectStart, const TPertTime_out& restDays, int clipStart, int clipEnd,
                           int dateFormatKind)
    : projectStartDate_(SecondsToDateTime(projectStart)), projectStart_(projectStart), restDays_(restDays),
      clipStart_(clipStart), clipEnd_(clipEnd), dateFormatKind_(dateFormatKind)
{
}

const TPrjCalendar::TRestIndex& TPrjCalendar::RestIndex() const
{
    if (restIndex_) return *restIndex_;
    auto index = std::make_shared<TRestIndex>();
    index->steps.reserve(restDays_.Intervals.size());
    double total = 0.0, lastStart = 0.0, lastEnd = 0.0;
    bool rise = true, onGrid = true;
    for (const Ttimeintval& r : restDays_.Intervals) {
        const double a = GetDayOffset(r.start);
        const double b = GetDayOffset(r.end);
        // An interval starting at or before the project start is never skipped.
        if (!(a > 0)) continue;
        const double length = b - a;
        if (!index->steps.empty()) {
            // Rising by more than the 1e-10 of the inclusive comparison: an offset at
            // or below one start is then neither above nor at any later one.
            rise = rise && a - lastStart > 1e-9;
            onGrid = onGrid && a >= lastEnd;
        }
        onGrid = onGrid && length >= 0 && OnDayGrid(a) && OnDayGrid(length);
        index->steps.push_back({a, length, total, a - total});
        total += length;
        lastStart = a;
        lastEnd = a + length;
    }
    index->lengthTotal = total;
    index->rise = rise;
    index->onGrid = rise && onGrid && OnDayGrid(total);
    restIndex_ = std::move(index);
    return *restIndex_;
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
    projectStartDate_ = SecondsToDateTime(projectStart_);
    restIndex_.reset();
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
    const TRestIndex& index = RestIndex();
    const std::vector<TRestStep>& steps = index.steps;
    if (index.onGrid && std::fabs(x) < kGridLimit) {
        // With exact sums, x moved past the earlier steps exceeds a step's start
        // exactly when x exceeds its working start, and lies as near to it.
        const auto next = std::partition_point(steps.begin(), steps.end(), [&](const TRestStep& r) {
            return x > r.workingStart || (inclusive && IsSameValue(x, r.workingStart, 10));
        });
        if (next == steps.begin()) return x;
        const double before = next == steps.end() ? index.lengthTotal : next->lengthBefore;
        const double moved = x + before;
        // x and the sum on the grid: when the whole sum is exact, so is every
        // sum on the way (each lies between x and the whole sum, on x's grid).
        if (SumIsExact(x, before, moved)) return moved;
    }
    // Intervals are ascending: x, once moved past one, is compared with the next.
    // The lengths are added one at a time, as the offset meets them: a sum of
    // them made beforehand and added at once would round differently.
    for (const TRestStep& r : steps) {
        if (x > r.start || (inclusive && IsSameValue(x, r.start, 10))) x += r.length;
        else if (index.rise) break;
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

double TPrjCalendar::StartToCalendarOffset(double workingStart) const
{
    return GetDayOffset(OffsetToSeconds(workingStart, ModeStart));
}

double TPrjCalendar::SubtractRestDays(double calendarOffset) const
{
    // Every interval is compared with the given offset, not the running result:
    // a date inside a rest interval loses the whole interval.
    const TRestIndex& index = RestIndex();
    const std::vector<TRestStep>& steps = index.steps;
    if (index.onGrid && std::fabs(calendarOffset) < kGridLimit) {
        const auto next = std::partition_point(steps.begin(), steps.end(),
                                               [&](const TRestStep& s) { return calendarOffset > s.start; });
        if (next == steps.begin()) return calendarOffset;
        const double before = next == steps.end() ? index.lengthTotal : next->lengthBefore;
        const double r = calendarOffset - before;
        if (SumIsExact(calendarOffset, -before, r)) return r;
    }
    double r = calendarOffset;
    for (const TRestStep& s : steps) {
        if (calendarOffset > s.start) r -= s.length;
        else if (index.rise) break;
    }
    return r;
}

TDateTime TPrjCalendar::GetFinishDate(double start, double duration, bool skipRestDays) const
{
    const long double x = static_cast<long double>(start) + duration - (86400 - dayEnd_) * kDayFraction;
    return OffsetToDate(static_cast<double>(x), skipRestDays ? ModeStart : ModeCalendarDays);
}

bool TPrjCalendar::SpanFitsSecondsValues(double start, double duration) const
{
    return FitsSecondsValue(OffsetToDate(start, ModeStart)) && FitsSecondsValue(GetFinishDate(start, duration, true));
}

double TPrjCalendar::GetWorkingDuration(TDateTime first, TDateTime second) const
{
    const double d = DateToOffset(second, false) - DateToOffset(first, false);
    const double whole = std::trunc(d);
    const double fraction = d - whole;
    return whole + static_cast<double>(static_cast<long double>(dayEnd_ * fraction) * kDayFraction);
}
