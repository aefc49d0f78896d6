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

class TPrjCalendar {
public:
    enum : int { ModeCalendarDays = 0, ModeStart = 1, ModeFinish = 2 };

    TPrjCalendar() = default;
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
    double SubtractRestDays(double calendarOffset) const;
    // One second before the end of the last working day of the span; rest
    // intervals are skipped only with the flag.
    TDateTime GetFinishDate(double start, double duration, bool skipRestDays) const;
    // Working days from the first date to the second, the fraction of a day
    // counted in working seconds.
    double GetWorkingDuration(TDateTime first, TDateTime second) const;
    bool IsClipWindowEmpty() const { return clipStart_ >= clipEnd_; }

private:
    double ShiftOver(double x, bool inclusive) const;

    std::int32_t dayStart_ = 0;
    std::int32_t dayEnd_ = 86399;
    std::int32_t projectStart_ = 0;
    TPertTime_out restDays_;
    std::int32_t clipStart_ = 0;
    std::int32_t clipEnd_ = 0;
    std::int32_t dateFormatKind_ = 0;
};
