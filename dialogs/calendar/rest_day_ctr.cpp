/*
 * Keeps a list of rest days apart from the plan until Apply writes it back. dates_ holds the day
 * values in the order they were added and listed_ holds their day keys, so a change to one must
 * also be made to the other. Days enter through Append, which refuses a day already listed,
 * whether they come from the plan, a run of days or a weekday rule. Adding and removing by rule
 * share GetRuleDates, so both read the same input alike. Apply builds its intervals from the
 * sorted set, not from the vector.
 */
#include "dialogs/calendar/rest_day_ctr.h"

#include "calendar/chart_frame.h"
#include "core/messages.h"
#include "core/zktime.h"
#include "plan/pertgra.h"
#include "platform/messagebox.h"

#include <algorithm>
#include <cmath>

namespace {

// Blanks at both ends and one sign are accepted, so " +2024 " gives 2024. The year is written only
// on success.
bool ParseYear(const UnicodeString& text, int& year)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    std::size_t end = text.size();
    while (end > i && text[end - 1] == u' ') --end;
    bool negative = false;
    if (i < end && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    // Empty text, blanks alone and a sign without digits end here.
    if (i == end) return false;
    // The whole integer is read: a year such as 70000 is refused, never cut to 16 bits.
    std::int64_t value = 0;
    for (; i < end; ++i) {
        if (text[i] < u'0' || text[i] > u'9') return false;
        value = value * 10 + (text[i] - u'0');
        // Stopping above 1000000 keeps the value far from overflow, however many digits follow.
        if (value > 1000000) return false;
    }
    if (negative) value = -value;
    if (value < kFirstRuleYear || value > kLastRuleYear) return false;
    year = static_cast<int>(value);
    return true;
}

void ShowBadTime() { MessageBox(msg::BadTimeInput, msg::CaptionWarning, MB_OK | MB_ICONWARNING); }

} // namespace

// The added 1e-9 day, about 0.09 ms, makes a value a rounding error below midnight count for the
// day it means: 45291.9999999999 gives 45292, not 45291.
std::int64_t TRestDayCtr::DayKey(TDateTime day) { return static_cast<std::int64_t>(std::floor(day + 1e-9)); }

bool TRestDayCtr::Append(TDateTime day)
{
    // The insert both tests and records the day. A second moment of a listed day is refused and
    // the value added first stays.
    if (!listed_.insert(DayKey(day)).second) return false;
    dates_.push_back(day);
    return true;
}

void TRestDayCtr::LoadFromPlan(const Tpertgra& plan)
{
    Clear();
    for (std::int32_t seconds : plan.GetRestDayValues()) Append(SecondsToDateTime(seconds));
}

UnicodeString TRestDayCtr::FormatDateEntry(TDateTime day)
{
    static constexpr const char16_t* kNames[] = {u"星期日", u"星期一", u"星期二", u"星期三",
                                                 u"星期四", u"星期五", u"星期六"};
    const int weekday = DayOfWeek(day);
    UnicodeString text = FormatDateTime(u"yyyy-mm-dd", day) + u"   ";
    if (weekday >= 1 && weekday <= 7) text += kNames[weekday - 1];
    return text;
}

int TRestDayCtr::WeekdayOfItem(int item)
{
    // Item 0 gives 1 (Sunday), item 1 gives 7 (Saturday) and item 6 gives 2 (Monday).
    static constexpr int kWeekdays[] = {1, 7, 6, 5, 4, 3, 2};
    return item >= 0 && item < 7 ? kWeekdays[item] : 0;
}

bool TRestDayCtr::GetRuleDates(const UnicodeString& yearText, int monthItem, int weekItem,
                               std::vector<TDateTime>& dates)
{
    dates.clear();
    int year = 0;
    if (!ParseYear(yearText, year) || monthItem < 0 || monthItem > 12) return false;
    const int weekday = WeekdayOfItem(weekItem);
    // Month item 0 means the whole year and runs the loop from 1 to 12; item 3 runs it for March
    // alone.
    const int first = monthItem == 0 ? 1 : monthItem;
    const int last = monthItem == 0 ? 12 : monthItem;
    for (int month = first; month <= last; ++month)
        for (TDateTime d : GetWeekdayDatesOfMonth(year, month, weekday)) dates.push_back(d);
    return true;
}

int TRestDayCtr::AddDays(TDateTime first, TDateTime last)
{
    int added = 0;
    // Both ends count, and a last day before the first adds nothing. The values appended are whole
    // days without a time.
    for (std::int64_t d = DayKey(first); d <= DayKey(last); ++d)
        if (Append(static_cast<TDateTime>(d))) ++added;
    return added;
}

bool TRestDayCtr::AddRule(const UnicodeString& yearText, int monthItem, int weekItem)
{
    std::vector<TDateTime> rule;
    if (!GetRuleDates(yearText, monthItem, weekItem, rule)) {
        ShowBadTime();
        return false;
    }
    for (TDateTime d : rule) Append(d);
    return true;
}

bool TRestDayCtr::RemoveRule(const UnicodeString& yearText, int monthItem, int weekItem)
{
    std::vector<TDateTime> rule;
    if (!GetRuleDates(yearText, monthItem, weekItem, rule)) {
        ShowBadTime();
        return false;
    }
    // Collects only the dates that were listed, so the vector is then cleaned in one pass and the
    // rest keep their order.
    std::set<std::int64_t> gone;
    for (TDateTime d : rule)
        if (listed_.erase(DayKey(d))) gone.insert(DayKey(d));
    std::erase_if(dates_, [&](TDateTime d) { return gone.count(DayKey(d)) != 0; });
    return true;
}

bool TRestDayCtr::EraseDate(std::size_t index)
{
    if (index >= dates_.size()) return false;
    // The key is read from the entry, so this must come before the vector drops it.
    listed_.erase(DayKey(dates_[index]));
    dates_.erase(dates_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool TRestDayCtr::RemoveRows(std::vector<int> rows)
{
    if (rows.empty()) {
        MessageBox(msg::ChooseRestDateFirst, msg::CaptionWarning, MB_OK | MB_ICONWARNING);
        return false;
    }
    // The list shows the dates in their order, each date once: a row is the date's index.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    // Going from the highest row down, an erase does not shift the rows still to be removed. A row
    // given twice would otherwise also delete the date that moved up into its place.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows)
        if (row >= 0) EraseDate(static_cast<std::size_t>(row));
    return true;
}

void TRestDayCtr::Clear()
{
    dates_.clear();
    listed_.clear();
}

std::vector<Ttimeintval> TRestDayCtr::BuildIntervals() const
{
    std::vector<Ttimeintval> intervals;
    // The set holds each day once, in ascending order.
    for (std::int64_t key : listed_) {
        const int start = DateToSeconds(static_cast<TDateTime>(key));
        // The end is the start of the next day, so neighbours touch: days 25569 and 25570 give
        // -28800 to 57600 and 57600 to 144000, merged into -28800 to 144000.
        Ttimeintval(start, start + 86400).AppendMerged(intervals);
    }
    return intervals;
}

void TRestDayCtr::Apply(Tpertgra& plan, TColor screenColor, TColor printColor, std::int32_t style) const
{
    TPertTime_out rest;
    rest.Intervals = BuildIntervals();
    plan.SetRestDays(rest);
    for (Tpertgrid* frame : {plan.GetActiveGrid(), plan.GetGanttGrid()}) {
        if (!frame) continue;
        frame->ScreenShadeBrush.Color = screenColor;
        frame->PrintShadeBrush.Color = printColor;
        frame->ScreenShadeBrush.Style = style;
        frame->PrintShadeBrush.Style = style;
    }
    plan.SetModified(true);
}
