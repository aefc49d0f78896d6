// LOCAL SCAFFOLD, not committed.
#pragma once
#include "platform/datetime.h"
#include <cstdint>
#include <vector>
class Ttimeintval { public: Ttimeintval() = default; Ttimeintval(int s, int e) : start(s), end(e) {} int start = 0, end = 0; };
class TPertTime_out {
public:
    void Assign(const TPertTime_out& o) { Intervals = o.Intervals; }
    bool IsEqual(const TPertTime_out& o) const { if (Intervals.size()!=o.Intervals.size()) return false; for (std::size_t i=0;i<Intervals.size();++i) if (Intervals[i].start!=o.Intervals[i].start||Intervals[i].end!=o.Intervals[i].end) return false; return true; }
    std::vector<Ttimeintval> GetIntervals() const { return Intervals; }
    std::vector<std::int32_t> GetRestDayList() const { return {}; }
    std::vector<Ttimeintval> Intervals;
};
class TPrjCalendar {
public:
    TPrjCalendar() = default;
    TPrjCalendar(int projectStart, const TPertTime_out& restDays, int clipStart, int clipEnd, int kind)
        : projectStart_(projectStart), restDays_(restDays), clipStart_(clipStart), clipEnd_(clipEnd), kind_(kind) {}
    TDateTime GetProjectStartDate() const { return (projectStart_ + 28800) / 86400.0 + 25569; }
    void SetProjectStart(TDateTime d) { projectStart_ = static_cast<int>((d - 25569) * 86400 - 28800); }
    std::int32_t GetProjectStart() const { return projectStart_; }
    const TPertTime_out& GetRestDays() const { return restDays_; }
    void GetClipWindow(std::int32_t& s, std::int32_t& e) const { s = clipStart_; e = clipEnd_; }
    int GetDateFormatKind() const { return kind_; }
    double GetDayOffset(std::int32_t s) const { return (s - projectStart_) / 86400.0; }
    double ShiftOverRestDays(double x) const { return Shift(x, false); }
    double ShiftOverRestDaysInclusive(double x) const { return Shift(x, true); }
    TDateTime OffsetToDate(double off, int mode) const { double x = mode == 0 ? off : Shift(off, mode == 1); return GetProjectStartDate() + x; }
    std::int32_t OffsetToSeconds(double off, int mode) const { double x = mode == 0 ? off : Shift(off, mode == 1); return projectStart_ + static_cast<std::int32_t>(x * 86400); }
    double DateToOffset(TDateTime date, bool calendarDays) const { double c = date - GetProjectStartDate(); return calendarDays ? c : SubtractRestDays(c); }
    double SubtractRestDays(double c) const { double r = c; for (auto& i : restDays_.Intervals) { double a = GetDayOffset(i.start), b = GetDayOffset(i.end) + 1.0/86400; if (a < c) r -= (std::min(b, c) - a); } return r; }
    std::int32_t GetClipStart() const { return clipStart_; }
    std::int32_t GetClipEnd() const { return clipEnd_; }
    bool IsClipWindowEmpty() const { return clipStart_ >= clipEnd_; }
private:
    double Shift(double x, bool incl) const { for (auto& i : restDays_.Intervals) { double a = GetDayOffset(i.start), b = GetDayOffset(i.end) + 1.0/86400; if (a <= 0) continue; if (a < x || (incl && a == x)) x += b - a; } return x; }
    int projectStart_ = 0; TPertTime_out restDays_; int clipStart_ = 0, clipEnd_ = 0, kind_ = 0;
};
