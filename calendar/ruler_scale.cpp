/*
 * Maps time to x on an axis that is stretched or squeezed in chosen ranges: a range has its own
 * scale, and defaultScale holds outside the ranges. TimeToX and XToTime walk the ranges from left
 * to right and count on them being ascending and disjoint. SetScale fits a new range into that
 * order, marking the ranges it replaces with negative bounds and erasing them before it returns.
 * The file records hold the default scale and the ranges, in a versioned and an unversioned
 * layout.
 */
#include "calendar/ruler_scale.h"

#include "core/messages.h"
#include "core/number_format.h"
#include "core/record_io.h"
#include "platform/messagebox.h"

#include <cmath>
#include <cstdint>

namespace {

// A range being replaced carries this start and end until the end of SetScale.
constexpr double kMarked = -1.0;

// A stored list may hold a scale of 0 where the axis divides by it; the time is
// then taken at the bound the division would start from.
double DivideOrZero(double num, double den) { return den == 0.0 ? 0.0 : num / den; }

} // namespace

void Tdurinterval_x::SetDefaults()
{
    start = 0.0;
    end = 0.0;
    scale = kDefaultDayScale;
}

bool Tdurinterval_x::IsEqual(const Tdurinterval_x& other) const
{
    return IsSameValue(start, other.start, 10) && IsSameValue(end, other.end, 10) &&
           IsSameValue(scale, other.scale, 10);
}

void Tdurinterval_x::SaveToFile(int handle) const
{
    WriteInt32(handle, 2);
    WriteDouble(handle, start);
    WriteDouble(handle, end);
    WriteDouble(handle, scale);
}

void Tdurinterval_x::LoadFromFile(int handle)
{
    // A version below 2 leaves the fields as they are; from 2 on the body is the same three
    // doubles as in the unversioned record.
    if (static_cast<std::uint32_t>(ReadInt32(handle)) < 2) return;
    LoadFromFileOld(handle);
}

void Tdurinterval_x::LoadFromFileOld(int handle)
{
    ReadField(handle, start);
    ReadField(handle, end);
    ReadField(handle, scale);
}

void Tlistdurinterval_x::Assign(const Tlistdurinterval_x& other)
{
    if (&other == this) return;
    intervals = other.intervals;
    defaultScale = other.defaultScale;
}

bool Tlistdurinterval_x::IsEqual(const Tlistdurinterval_x& other) const
{
    if (!IsSameValue(defaultScale, other.defaultScale, 10)) return false;
    if (intervals.size() != other.intervals.size()) return false;
    for (std::size_t i = 0; i < intervals.size(); ++i)
        if (!intervals[i].IsEqual(other.intervals[i])) return false;
    return true;
}

// Starts as if the default scale held throughout, then corrects for the ranges up to t. With
// default 10 and a range from 2 to 4 at scale 30, t = 3 gives 30 - (10 - 30) * 1 = 50, and t = 5
// gives 50 + 20 * 2 = 90.
double Tlistdurinterval_x::TimeToX(double t) const
{
    double x = defaultScale * t;
    for (const Tdurinterval_x& r : intervals) {
        if (r.start < 0 || r.end < 0) continue;
        if (r.start > t) break;
        if (t < r.end) {
            x -= (defaultScale - r.scale) * (t - r.start);
            break;
        }
        x -= (defaultScale - r.scale) * (r.end - r.start);
    }
    return std::fabs(x) < 1e-8 ? 0.0 : x;
}

// Inverse of TimeToX: finds the stretch holding x by mapping the range bounds, then divides by
// that stretch's scale. With default 10 and a range from 2 to 4 at scale 30, the range spans x 20
// to 80, so x = 50 gives 4 - 30 / 30 = 3 and x = 90 gives 4 + 10 / 10 = 5.
double Tlistdurinterval_x::XToTime(double x) const
{
    double result = DivideOrZero(x, defaultScale);
    for (const Tdurinterval_x& r : intervals) {
        const double b = TimeToX(r.start);
        if (x <= b) return r.start - DivideOrZero(b - x, defaultScale);
        const double d = TimeToX(r.end);
        if (x <= d) return r.end - DivideOrZero(d - x, r.scale);
        result = r.end + DivideOrZero(x - d, defaultScale);
    }
    return result;
}

double Tlistdurinterval_x::GetScaleAt(double t) const
{
    if (t < 0) return defaultScale;
    // Both bounds count as inside, so where two ranges touch, the earlier one's scale is given.
    for (const Tdurinterval_x& r : intervals)
        if (r.start <= t && t <= r.end) return r.scale;
    return defaultScale;
}

int Tlistdurinterval_x::GetRelation(const Tdurinterval_x& n, const Tdurinterval_x& e)
{
    // Sameness comes first and has a tolerance; the later tests are exact. Ranges that only touch
    // count as before or after, so neither trims the other.
    if (IsSameValue(n.start, e.start, 8) && IsSameValue(n.end, e.end, 8)) return RelSame;
    if (n.end <= e.start) return RelBefore;
    if (n.start >= e.end) return RelAfter;
    if (n.start < e.start && e.start < n.end && n.end < e.end) return RelOverlapsStart;
    if (e.start < n.start && n.start < e.end && e.end < n.end) return RelOverlapsEnd;
    if (n.start <= e.start && n.end >= e.end) return RelCovers;
    if (n.start >= e.start && n.end <= e.end) return RelInside;
    return RelNone;
}

void Tlistdurinterval_x::SetScale(double start, double end, double scale)
{
    // A negative start addresses no range: it sets the scale that holds outside them.
    if (start < 0) {
        defaultScale = scale;
        PurgeMarked();
        return;
    }
    const Tdurinterval_x n(start, end, scale);
    for (std::size_t i = 0; i < intervals.size(); ++i) {
        Tdurinterval_x& e = intervals[i];
        switch (GetRelation(n, e)) {
        case RelSame:
            e.scale = scale;
            PurgeMarked();
            return;
        case RelBefore:
            intervals.insert(intervals.begin() + static_cast<std::ptrdiff_t>(i), n);
            PurgeMarked();
            return;
        case RelOverlapsStart:
            // The trim has to precede the insertion, which invalidates e. Setting 3 to 8 over a
            // range from 5 to 10 leaves 3 to 8 and 8 to 10.
            e.start = n.end;
            intervals.insert(intervals.begin() + static_cast<std::ptrdiff_t>(i), n);
            PurgeMarked();
            return;
        // The loop goes on, since n may reach into later ranges too.
        case RelOverlapsEnd: e.end = n.start; break;
        case RelCovers:
        case RelInside:
            // Marked instead of erased, so that the index stays right while the loop runs.
            e.start = kMarked;
            e.end = kMarked;
            break;
        default: // after, or not comparable
            break;
        }
    }
    // Reached when no remaining range lies beyond n, so the end of the list is its place in the
    // order.
    intervals.push_back(n);
    PurgeMarked();
}

bool Tlistdurinterval_x::HasMarked() const
{
    for (const Tdurinterval_x& r : intervals)
        if (r.start == kMarked) return true;
    return false;
}

void Tlistdurinterval_x::RemoveMarked()
{
    std::erase_if(intervals, [](const Tdurinterval_x& r) { return r.start == kMarked; });
}

void Tlistdurinterval_x::PurgeMarked()
{
    while (HasMarked()) RemoveMarked();
}

void Tlistdurinterval_x::RemoveAt(int index)
{
    if (index < 0 || index >= static_cast<int>(intervals.size())) {
        MessageBox(msg::IndexOutOfRange, u"", MB_OK);
        return;
    }
    intervals.erase(intervals.begin() + index);
}

void Tlistdurinterval_x::SaveToFile(int handle) const
{
    WriteInt32(handle, 2);
    WriteDouble(handle, defaultScale);
    WriteInt32(handle, static_cast<std::int32_t>(intervals.size()));
    for (const Tdurinterval_x& r : intervals) r.SaveToFile(handle);
}

namespace {

// The range count of a list record; a negative count, or one the file cannot
// hold at bytesEach bytes a range, is damage and gives 0.
std::int32_t ReadRangeCount(int handle, std::uint64_t bytesEach)
{
    const std::int32_t n = ReadInt32(handle);
    if (n < 0) {
        FileMarkDamaged(handle);
        return 0;
    }
    return FitsInFile(handle, static_cast<std::uint64_t>(n), bytesEach) ? n : 0;
}

} // namespace

namespace {

// Replaces the ranges by n ranges, each read by readRange into a new range.
template <typename ReadRange>
void ReadRanges(std::vector<Tdurinterval_x>& ranges, std::int32_t n, ReadRange readRange)
{
    ranges.clear();
    ranges.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        Tdurinterval_x r;
        readRange(r);
        ranges.push_back(r);
    }
}

} // namespace

void Tlistdurinterval_x::LoadFromFile(int handle)
{
    if (static_cast<std::uint32_t>(ReadInt32(handle)) < 2) return;
    ReadField(handle, defaultScale);
    // A range record is at least its version.
    const std::int32_t n = ReadRangeCount(handle, 4);
    ReadRanges(intervals, n, [handle](Tdurinterval_x& r) { r.LoadFromFile(handle); });
}

void Tlistdurinterval_x::LoadFromFileOld(int handle)
{
    ReadField(handle, defaultScale);
    // An unversioned range is three doubles, hence 24 bytes.
    const std::int32_t n = ReadRangeCount(handle, 24);
    ReadRanges(intervals, n, [handle](Tdurinterval_x& r) { r.LoadFromFileOld(handle); });
}
