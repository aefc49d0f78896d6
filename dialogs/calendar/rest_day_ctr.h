// What the rest-day dialog "休息日设置" decides: its own list of rest dates
// (day values in the order they were added, each date once), the weekday rule
// of a year and month, and the OK that turns the dates into merged one-day
// intervals of the plan and sets the shading brushes of the chart frames.
#pragma once

#include "calendar/rest_days.h"
#include "platform/datetime.h"
#include "platform/types.h"

#include <cstdint>
#include <set>
#include <vector>

class Tpertgra;

// The weekday rule's years: those whose every day fits a seconds value.
inline constexpr int kFirstRuleYear = 1902;
inline constexpr int kLastRuleYear = 2037;

class TRestDayCtr {
public:
    // The rest dates of the plan, in the order of its intervals.
    void LoadFromPlan(const Tpertgra& plan);

    const std::vector<TDateTime>& GetDates() const { return dates_; }
    // The date, three blanks and the weekday name.
    static UnicodeString FormatDateEntry(TDateTime day);
    // The weekday number (1 Sunday .. 7 Saturday) of an item of the weekday
    // list, which starts at Sunday and runs backwards; 0 for any other item.
    static int WeekdayOfItem(int item);
    // The rule's dates, month by month ascending. False, with the list empty,
    // when the year text is no integer or lies outside 1902 to 2037.
    static bool GetRuleDates(const UnicodeString& yearText, int monthItem, int weekItem, std::vector<TDateTime>& dates);

    // Appends each day of the run that is not listed yet; the days appended.
    int AddDays(TDateTime first, TDateTime last);
    // The rule's dates not listed yet are appended; "输入的时间有误！" and
    // nothing added for a bad year.
    bool AddRule(const UnicodeString& yearText, int monthItem, int weekItem);
    // The listed dates the rule gives are removed; the same message for a bad year.
    bool RemoveRule(const UnicodeString& yearText, int monthItem, int weekItem);
    // False, changing nothing, for an index past the list.
    bool EraseDate(std::size_t index);
    // Removes the entries at the list rows; "请先选择要删除的时间！" when there are none.
    bool RemoveRows(std::vector<int> rows);
    void Clear();

    // The dates in ascending order as one-day intervals, touching days merged.
    std::vector<Ttimeintval> BuildIntervals() const;
    // OK: the plan's rest days become the intervals; the current frame and the
    // first Gantt state's frame take the shading colours and style; the plan
    // is marked modified.
    void Apply(Tpertgra& plan, TColor screenColor, TColor printColor, std::int32_t style) const;

private:
    static std::int64_t DayKey(TDateTime day);
    bool Append(TDateTime day);

    std::vector<TDateTime> dates_;
    // The listed days, so that a day chosen again is found without a walk of the list.
    std::set<std::int64_t> listed_;
};
