// A snapshot of the time axis of the plan's current view: the ruler scale, the
// calendar that shifts working days over rest days, and the displacement
// records with their times shifted into calendar days. In the Gantt view the
// scale is the Gantt chart's and no record counts.
//
// What it keeps: copies of the plan's project start, rest intervals, ruler
// scale and displacement records, and from the records a table sorted by
// calendar time with running sums of the widths, so that one time-to-x costs a
// binary search instead of a walk (and a rebuild) of every record.
// What invalidates it: any change of those four inputs. The plan keeps one and
// compares the copies with its fields before each use (Tpertgra::GetTimeAxis);
// a layout pass that changes records as it goes builds its own.
// How a test compares it with the plain way: the geometry tests walk the
// records in list order as the definition does and compare the x values.
#pragma once

#include "calendar/project_calendar.h"
#include "calendar/ruler_scale.h"
#include "plan/displacement.h"

#include <cstdint>
#include <vector>

class Tpertgra;

class TNetTimeAxis {
public:
    TNetTimeAxis() = default;
    explicit TNetTimeAxis(const Tpertgra& plan);

    // True while the plan's inputs equal the copies held here.
    bool Matches(const Tpertgra& plan) const;

    // o + the scale's x of t, plus the widths of the records strictly before t.
    double TimeToX(double o, double t) const;
    // As TimeToX, but a record at t itself adds its smallest offset.
    double TimeToXInDisplace(double o, double t) const;
    // As TimeToX, but a record at t itself (to 1e-8) adds its width.
    double TimeToXAfter(double o, double t) const;
    // o + the scale's x of t + extra, without records.
    double TimeToXWithOffset(double o, double extra, double t) const
    {
        return gantt_ ? o + scale_.TimeToX(t) : o + scale_.TimeToX(t) + extra;
    }
    // The working-day offset moved over the rest days that begin before it.
    double ShiftOverRestDays(double workingOffset) const { return calendar_.ShiftOverRestDays(workingOffset); }
    const TPrjCalendar& GetCalendar() const { return calendar_; }
    const Tlistdurinterval_x& GetScale() const { return scale_; }
    // The records in list order, times in calendar days.
    const std::vector<Tdisplace>& GetCalendarDisplacements() const { return listed_; }

private:
    // First index of the sorted table whose time is not below t, and the end of
    // the run of records at t (to 1e-8).
    std::size_t LowerIndex(double t) const;
    std::size_t SameEnd(std::size_t from, double t) const;

    // Inputs, as taken from the plan.
    bool gantt_ = false;
    std::int32_t projectStart_ = 0;
    std::vector<Ttimeintval> restIntervals_;
    Tlistdurinterval_x scale_;
    std::vector<Tdisplace> workingDays_;

    TPrjCalendar calendar_;
    std::vector<Tdisplace> listed_;
    // Sorted by calendar time; widthsBefore_[i] sums the widths of entries 0..i-1.
    std::vector<double> times_;
    std::vector<double> widths_;
    std::vector<double> smallest_;
    std::vector<double> widthsBefore_;
};
