// The plan's rest days: half-open intervals [start, end) of seconds values, and
// beside them the x-ranges on the time axis where the plan shades them.
#pragma once

#include "core/draw_mode.h"

#include <cstdint>
#include <vector>

class Ttimeintval {
public:
    Ttimeintval() = default;
    Ttimeintval(int s, int e) : start(s), end(e) {}

    bool IsEqual(const Ttimeintval& other) const { return start == other.start && end == other.end; }
    // Appends the day start of every day of the interval: always the first day,
    // a further day only when its last second is not after end.
    void GetDays(std::vector<std::int32_t>& days) const;
    // Joins the other interval when one ends where the other starts.
    bool MergeTouching(const Ttimeintval& other);
    // Appends this interval to the list, or merges it into the list's last interval.
    void AppendMerged(std::vector<Ttimeintval>& list) const;

    // Version 1: int32 version, then the counted vector {start, end}.
    void SaveToFile(int handle) const;
    // A vector of fewer than two values is damage.
    void LoadFromFile(int handle);

    std::int32_t start = 0;
    std::int32_t end = 0;
};

class TPertTime_out {
public:
    // Replaces the intervals; the rest-day boxes stay.
    void Assign(const TPertTime_out& other);
    // Compares the intervals in order; the boxes are not compared.
    bool IsEqual(const TPertTime_out& other) const;
    std::vector<Ttimeintval> GetIntervals() const { return Intervals; }
    std::vector<std::int32_t> GetRestDayList() const;
    // Erases the intervals; the boxes stay.
    void Clear() { Intervals.clear(); }
    // Sorts the intervals by start (stable) and joins those that overlap or
    // repeat; intervals that only touch stay apart; empty ones are dropped.
    void Normalize();

    // Version 1: int32 version, int32 count, the interval records.
    void SaveToFile(int handle) const;
    // Replaces the intervals by the stored ones, normalised.
    void LoadFromFile(int handle);

    // The rest intervals, ascending, disjoint and merged (the calendar walks them in order).
    std::vector<Ttimeintval> Intervals;
    // Derived by the plan after each layout: the x of an interval's start in the
    // first corner, of its end in the second, y values 0. Not stored or compared.
    std::vector<_box2d> RestDayBoxes;
};
