// The project calendar: converts the schedule's day offsets from the project
// start to dates and back. A working-day offset counts working time only, a
// calendar-day offset every day; rest intervals lie between the two.
//
// Offset-to-date modes:
//   0  calendar days, no rest interval skipped;
//   1  start moments: rest intervals skipped, and an offset exactly on the start
//      of a rest interval moves past it;
//   2  finish moments: rest intervals skipped, an offset exactly on the start of
//      a rest interval stays there (the end of the day before).
#pragma once

#include "calendar/rest_days.h"
#include "platform/datetime.h"

#include <cstdint>
#include <memory>
#include <vector>

class TPrjCalendar {
public:
    enum : int { ModeCalendarDays = 0, ModeStart = 1, ModeFinish = 2 };

    TPrjCalendar();
    TPrjCalendar(int projectStart, const TPertTime_out& restDays, int clipStart, int clipEnd, int dateFormatKind);

    void InitWorkingDay();

    TDateTime GetProjectStartDate() const;
    void SetProjectStart(TDateTime start);
    std::int32_t GetProjectStart() const { return projectStart_; }
    const TPertTime_out& GetRestDays() const { return restDays_; }
    void GetClipWindow(std::int32_t& start, std::int32_t& end) const;
    int GetDateFormatKind() const { return dateFormatKind_; }

    // (seconds - project start) / 86400.
    double GetDayOffset(std::int32_t seconds) const;
    double ShiftOverRestDays(double workingOffset) const;
    double ShiftOverRestDaysInclusive(double workingOffset) const;
    TDateTime OffsetToDate(double offset, int mode) const;
    std::int32_t OffsetToSeconds(double offset, int mode) const;
    // Working-day offset of a date, or its calendar-day offset with the flag.
    double DateToOffset(TDateTime date, bool calendarDays) const;
    // A work's start in working days as the calendar-day offset of its start
    // moment (whole seconds): the scale in which edited work data carries its
    // start, so that a start handed back unchanged lands where it was.
    double StartToCalendarOffset(double workingStart) const;
    double SubtractRestDays(double calendarOffset) const;
    // One second before the end of the last working day of the span; rest
    // intervals are skipped only with the flag.
    TDateTime GetFinishDate(double start, double duration, bool skipRestDays) const;
    // Working days from the first date to the second, the fraction of a day
    // counted in working seconds.
    double GetWorkingDuration(TDateTime first, TDateTime second) const;
    // True when a span of working days from a working-day offset starts and
    // finishes (as GetFinishDate with rest days skipped gives it) at moments a
    // seconds value can hold. A number typed as a work's time is checked with
    // this before it reaches the plan, whose dates are seconds values.
    bool SpanFitsSecondsValues(double start, double duration) const;
    bool IsClipWindowEmpty() const { return clipStart_ >= clipEnd_; }

private:
    double ShiftOver(double x, bool inclusive) const;

    // A rest interval as the offset mapping walks it: the day offset of its
    // start and its length in days (end offset minus start offset), both as
    // GetDayOffset gives them, in the stored order, without the intervals that
    // start at or before the project start (those are never skipped).
    struct TRestStep {
        double start = 0.0;
        double length = 0.0;
        double lengthBefore = 0.0; // the lengths of the earlier steps, summed in order
        double workingStart = 0.0; // start - lengthBefore: where the step lies in working days
    };
    // The steps of all rest intervals, so that a mapping call reads doubles
    // instead of converting two seconds values per interval; the answers are
    // the same doubles. Tests compare the mapping with the plain walk over the
    // intervals on generated calendars.
    struct TRestIndex {
        std::vector<TRestStep> steps;
        double lengthTotal = 0.0;
        // True when the step starts rise, each more than 1e-9 day above the one
        // before: then an interval that does not apply to an offset means no
        // later one does, and the walk stops there.
        bool rise = true;
        // True when, besides rising, the steps do not overlap and their starts
        // and lengths are whole multiples of 1/256 day below 2^40 days (rest
        // days of whole days from a project start at midnight are). Then every
        // running sum of lengths is exact, the working starts never fall, and
        // the steps that apply to an offset are found by a binary search; the
        // answer is the walk's whenever the offset plus the sum is exact, which
        // is checked on each call (otherwise the walk runs).
        bool onGrid = false;
    };
    // Made on the first mapping call after the project start or the intervals
    // were set (the constructor and SetProjectStart drop it), so that a
    // calendar made only for its dates or fields costs no more than a copy of
    // its intervals; copies share it. Like the rest of the model, a calendar
    // object is used by one thread at a time.
    const TRestIndex& RestIndex() const;
    mutable std::shared_ptr<const TRestIndex> restIndex_;
    TDateTime projectStartDate_ = 0.0; // SecondsToDateTime(projectStart_)

    std::int32_t dayStart_ = 0;
    std::int32_t dayEnd_ = 86399;
    std::int32_t projectStart_ = 0;
    TPertTime_out restDays_;
    std::int32_t clipStart_ = 0;
    std::int32_t clipEnd_ = 0;
    std::int32_t dateFormatKind_ = 0;
};
