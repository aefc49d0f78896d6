/*
 * Keeps a plan's rest time as a list of intervals in whole seconds and moves it to and from file
 * records. A single interval can join a neighbour or list its days, while the list as a whole is
 * copied, compared and normalised. Loading ends in Normalize, so intervals read from a file come
 * out sorted and disjoint; code that fills Intervals directly has to call it itself.
 */
#include "calendar/rest_days.h"

#include "core/record_io.h"
#include "core/zktime.h"

#include <algorithm>

namespace {
constexpr std::int64_t kSecondsPerDay = 86400;
}

void Ttimeintval::GetDays(std::vector<std::int32_t>& days) const
{
    if (start >= end) return;
    // 64 bits keep the additions below from overflowing near the top of the 32-bit range. The body
    // runs before its test, so even a few hours give their first day. For start 0 (taken as a
    // midnight) and end 172800, 0 and 86400 are listed; 172800 is not, because its last second,
    // 259199, lies past end.
    std::int64_t d = DateToSeconds(SecondsToDateTime(start));
    do {
        days.push_back(static_cast<std::int32_t>(d));
        d += kSecondsPerDay;
    } while (d + kSecondsPerDay - 1 <= end);
}

bool Ttimeintval::MergeTouching(const Ttimeintval& other)
{
    if (end == other.start) {
        end = other.end;
        return true;
    }
    if (other.end == start) {
        start = other.start;
        return true;
    }
    return false;
}

void Ttimeintval::AppendMerged(std::vector<Ttimeintval>& list) const
{
    if (list.empty() || !list.back().MergeTouching(*this)) list.push_back(*this);
}

void Ttimeintval::SaveToFile(int handle) const
{
    WriteInt32(handle, 1);
    TZkFile().WriteVector(std::vector<std::int32_t>{start, end}, handle);
}

void Ttimeintval::LoadFromFile(int handle)
{
    ReadInt32(handle); // the version changes nothing
    std::vector<std::int32_t> values;
    TZkFile().ReadVector(values, handle);
    if (values.size() < 2) {
        FileMarkDamaged(handle);
        return;
    }
    start = values[0];
    end = values[1];
}

void TPertTime_out::Assign(const TPertTime_out& other)
{
    if (&other != this) Intervals = other.Intervals;
}

bool TPertTime_out::IsEqual(const TPertTime_out& other) const
{
    return std::equal(Intervals.begin(), Intervals.end(), other.Intervals.begin(), other.Intervals.end(),
                      [](const Ttimeintval& a, const Ttimeintval& b) { return a.IsEqual(b); });
}

std::vector<std::int32_t> TPertTime_out::GetRestDayList() const
{
    std::vector<std::int32_t> days;
    for (const Ttimeintval& r : Intervals) r.GetDays(days);
    return days;
}

void TPertTime_out::Normalize()
{
    std::erase_if(Intervals, [](const Ttimeintval& r) { return r.start >= r.end; });
    std::stable_sort(Intervals.begin(), Intervals.end(),
                     [](const Ttimeintval& a, const Ttimeintval& b) { return a.start < b.start; });
    // Only overlapping or repeated intervals are joined: the calendar needs them
    // disjoint, and intervals that merely touch are kept as the file has them.
    std::vector<Ttimeintval> merged;
    for (const Ttimeintval& r : Intervals) {
        // With the starts sorted, r can overlap only the last merged interval. The maximum matters
        // when r lies inside it: {0, 100} and {20, 50} give {0, 100}.
        if (!merged.empty() && r.start < merged.back().end) merged.back().end = std::max(merged.back().end, r.end);
        else merged.push_back(r);
    }
    Intervals = std::move(merged);
}

void TPertTime_out::SaveToFile(int handle) const
{
    WriteInt32(handle, 1);
    WriteInt32(handle, static_cast<std::int32_t>(Intervals.size()));
    for (const Ttimeintval& r : Intervals) r.SaveToFile(handle);
}

void TPertTime_out::LoadFromFile(int handle)
{
    ReadInt32(handle); // the version changes nothing
    const auto n = static_cast<std::uint32_t>(ReadInt32(handle));
    // A sound interval record is 16 bytes.
    if (!FitsInFile(handle, n, 16)) return;
    Intervals.clear();
    Intervals.reserve(n);
    for (std::uint32_t i = 0; i < n && !FileIsDamaged(handle); ++i) {
        Ttimeintval r;
        r.LoadFromFile(handle);
        // A record whose vector is too short leaves r at {0, 0}, which Normalize drops as empty.
        Intervals.push_back(r);
    }
    Normalize();
}
