// The resources of a work: the resource uses rebuilt from the typed resource
// list and back, sums by resource number and by name, dated pieces for the
// usage profile, the Gantt column values, and the use lists of older records.
#include "core/record_io.h"
#include "model/workdata.h"
#include "resources/dated_piece.h"
#include "resources/plan_resources.h"

#include <algorithm>
#include <cmath>

namespace {

// Categories whose amounts count in whole units.
constexpr char LabourCategory[] = "\xc8\xcb\xc1\xa6\xd7\xca\xd4\xb4";    // 人力资源
constexpr char MachineryCategory[] = "\xbb\xfa\xbe\xdf\xd7\xca\xd4\xb4"; // 机具资源

// The smallest use record of a file: its version.
constexpr std::uint64_t MinUseRecordBytes = 4;

} // namespace

// The typed list is stored first because RebuildResourceUses reads resList, not the argument; with
// the two steps swapped, resourceUses would be built from the previous rows.
void Tworkdata::SetWorkResources(const std::vector<TWorkRes>& rows)
{
    resList.SetItems(rows);
    RebuildResourceUses(resourceUses);
}

// Reads the typed rows and writes only to the caller's vector, whose old content is dropped. Each
// use is stamped with the work's current start and duration, so a later change of either leaves
// the stored values behind until they are computed again.
void Tworkdata::RebuildResourceUses(std::vector<Trecsource>& uses) const
{
    // Resource ids start at 1: a row without one (the blank row every new list
    // holds) names no resource and would come back from a file as a use of
    // resource "0". Most works have no other row, and then no storage is taken.
    const std::vector<TWorkRes>& rows = resList.GetItems();
    auto named = [](const TWorkRes& row) { return row.GetRecSource().Id != 0; };
    uses.clear();
    uses.reserve(static_cast<std::size_t>(std::ranges::count_if(rows, named)));
    for (const TWorkRes& row : rows) {
        if (!named(row)) continue;
        const TRecSource& r = row.GetRecSource();
        const std::int32_t mode = row.GetMeasureMode();
        Trecsource u;
        u.Number = std::to_string(r.Id);
        u.NameSpec = r.NameSpec;
        u.Unit = r.Unit;
        u.Category = r.Category;
        // The uses hold floats, the typed rows doubles: a row's value beyond the
        // float range stops at the largest float, never at an infinity that a
        // save would write and the next open refuse.
        u.UnitPrice = NarrowToFloat(r.UnitPrice);
        u.Mode = mode;
        const double a = r.Amount;
        // Mode tells what the row's amount means: 0 is the total for the work, 1 the amount per
        // day. With a duration of 4 and an amount of 10, mode 0 gives a total of 10 and 2.5 a day,
        // mode 1 gives 10 a day and a total of 40. A mode 0 row in a work without duration gets a
        // day amount of 0 instead of a division by zero.
        if (mode == 0) {
            u.TotalAmount = a;
            u.DayAmount = duration > 0 ? NarrowToFloat(a / duration) : 0.0f;
        } else if (mode == 1) {
            u.DayAmount = NarrowToFloat(a);
            u.TotalAmount = duration * a;
        }
        u.SetStart(NarrowToFloat(start));
        u.SetEnd(NarrowToFloat(start + duration));
        uses.push_back(u);
    }
}

// The reverse of RebuildResourceUses: builds typed rows from the uses and ties them to the plan's
// resource list. It changes both sides, since each use gets its Number rewritten as well.
void Tworkdata::UpdateWorkResList(TPertReslist& planResources)
{
    std::vector<TWorkRes> rows;
    rows.reserve(resourceUses.size());
    for (Trecsource& u : resourceUses) {
        TRecSource r;
        r.Number = u.Number;
        r.NameSpec = u.NameSpec;
        r.Unit = u.Unit;
        r.Category = u.Category;
        r.UnitPrice = u.UnitPrice;
        // Takes back the amount the mode stands for, so the work's duration is not needed here.
        // The other amount of the use is derived and is not carried over.
        if (u.Mode == 0) r.Amount = u.TotalAmount;
        else if (u.Mode == 1) r.Amount = u.DayAmount;
        planResources.FindOrAdd(r);
        // The id is read after FindOrAdd has run on r and is written back as text, so the use and
        // its typed row name the same resource.
        u.Number = std::to_string(r.Id);
        rows.emplace_back();
        rows.back().SetFromRecSource(r, u.Mode);
    }
    resList.SetItems(rows);
}

// Appends to the list without clearing it. The pointers lead into resourceUses itself, so they end
// with the next call that rebuilds or grows that vector.
void Tworkdata::CollectResourceUses(std::vector<Trecsource*>& list)
{
    for (Trecsource& u : resourceUses) list.push_back(&u);
}

// Returns the unit of the first use with this number, or an empty string when there is none.
UnicodeString Tworkdata::GetResourceUseText(std::int32_t number) const
{
    const std::string key = std::to_string(number);
    for (const Trecsource& u : resourceUses)
        if (u.Number == key) return ConvertToUnicodeString(u.Unit);
    return {};
}

// Not const, because the amounts are recalculated for the current duration before they are read.
// The first use with the number decides; a number not found gives 0.
double Tworkdata::GetResourceCellValue(std::string number, std::int32_t kind)
{
    RecalculateResourceAmounts();
    for (const Trecsource& u : resourceUses) {
        if (u.Number != number) continue;
        double v = u.DayAmount;
        if (kind == -2) v *= duration;
        // Rounding up comes after the multiplication: 2.5 a day over 3 days is 7.5 and shows 8,
        // where rounding the daily amount first would give 9.
        if (u.Category == LabourCategory || u.Category == MachineryCategory) v = std::ceil(v);
        return v;
    }
    return 0.0;
}

// Works from the typed list, not from resourceUses. A mode 0 amount is spread over the duration;
// when there is no duration to divide by, it is returned whole.
double Tworkdata::GetResourcePerDay(std::int32_t id) const
{
    TWorkRes row;
    if (!resList.FindById(row, id)) return 0.0;
    const double a = row.GetRecSource().Amount;
    return (row.GetMeasureMode() == 0 && duration > 0) ? a / duration : a;
}

// The last argument is a length, unlike the sums by number and by name, which take an end. For a
// work from 2 lasting 5 and a period from 4 of length 10, the overlap runs from 4 to 7; at 2 a day
// the result is 6.
double Tworkdata::GetResourceAmountInPeriod(std::int32_t id, double periodStart, double periodLength) const
{
    TWorkRes row;
    if (!resList.FindById(row, id)) return 0.0;
    const double a = std::max(start, periodStart);
    const double b = std::min(start + duration, periodStart + periodLength);
    const double overlap = b - a;
    return overlap > 0 ? GetResourcePerDay(id) * overlap : 0.0;
}

void Tworkdata::RecalculateResourceAmounts()
{
    for (Trecsource& u : resourceUses) u.RecalculateAmounts(duration);
}

namespace {

// Adds up every matching use, where the lookups above stop at the first.
template <typename Matches>
double SumTotals(const std::vector<Trecsource>& uses, Matches matches)
{
    double sum = 0.0;
    for (const Trecsource& u : uses)
        if (matches(u)) sum += u.TotalAmount;
    return sum;
}

// The work spans s to f, the period p0 to p1; the common part is multiplied by the stored day
// amount. Nothing is recalculated here, so the result is as current as the last calculation of the
// uses.
template <typename Matches>
double SumInPeriod(const std::vector<Trecsource>& uses, double s, double f, double p0, double p1, Matches matches)
{
    double sum = 0.0;
    for (const Trecsource& u : uses) {
        if (!matches(u)) continue;
        const double lo = p0 < s ? s : p0;
        const double hi = f < p1 ? f : p1;
        if (hi >= lo) sum += (hi - lo) * static_cast<double>(u.DayAmount);
    }
    return sum;
}

} // namespace

double Tworkdata::GetResourceTotalByNumber(const std::string& number) const
{
    return SumTotals(resourceUses, [&](const Trecsource& u) { return u.Number == number; });
}

double Tworkdata::GetResourceAmountByNumberInPeriod(const std::string& number, double periodStart,
                                                    double periodEnd) const
{
    return SumInPeriod(resourceUses, start, start + duration, periodStart, periodEnd,
                       [&](const Trecsource& u) { return u.Number == number; });
}

double Tworkdata::GetNamedResourceTotal(const std::string& resourceName) const
{
    return SumTotals(resourceUses, [&](const Trecsource& u) { return u.NameSpec == resourceName; });
}

double Tworkdata::GetNamedResourceAmountInPeriod(const std::string& resourceName, double periodStart,
                                                 double periodEnd) const
{
    return SumInPeriod(resourceUses, start, start + duration, periodStart, periodEnd,
                       [&](const Trecsource& u) { return u.NameSpec == resourceName; });
}

// Number and name must both match; the result is the index of the first such use, or -1.
std::int32_t Tworkdata::FindResourceUse(const std::vector<Trecsource>& list, const Trecsource& use)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].Number == use.Number && list[i].NameSpec == use.NameSpec) return static_cast<std::int32_t>(i);
    return -1;
}

std::vector<Trecsource> Tworkdata::MergeResourceUses(const std::vector<Trecsource>& current,
                                                     const std::vector<Trecsource>& added)
{
    std::vector<Trecsource> result = current;
    for (const Trecsource& u : added) {
        // Searched in current, not in result: the index fits both, as result starts as a copy and
        // grows only at its end. Entries of added that match nothing in current are each appended,
        // even when they equal one another. A match adds to the total alone: 5 with 3 and 4 added
        // becomes 12, while the day amount stays.
        const std::int32_t i = FindResourceUse(current, u);
        if (i < 0) result.push_back(u);
        else
            result[static_cast<std::size_t>(i)].TotalAmount =
                u.TotalAmount + result[static_cast<std::size_t>(i)].TotalAmount;
    }
    return result;
}

namespace {

// Shared frame of both list formats: a count, then that many records read by readOne. Records are
// appended to what uses already holds, and a count of zero or less adds nothing.
template <typename ReadOne>
void LoadUseList(int handle, std::vector<Trecsource>& uses, ReadOne readOne)
{
    const std::int32_t n = ReadInt32(handle);
    if (n <= 0) return;
    // The count comes from the file, so it is tested before the loop: 1000 records need at least
    // 4000 bytes.
    if (!FitsInFile(handle, static_cast<std::uint64_t>(n), MinUseRecordBytes)) return;
    Trecsource scratch;
    for (std::int32_t i = 0; i < n && !FileIsDamaged(handle); ++i) {
        readOne(scratch);
        uses.push_back(scratch);
    }
}

} // namespace

void Tworkdata::LoadResourceUses(int handle, std::vector<Trecsource>& uses)
{
    LoadUseList(handle, uses, [&](Trecsource& u) { u.LoadFromFile(handle); });
}

void Tworkdata::LoadResourceUsesOld(int handle, std::vector<Trecsource>& uses, double programVersion)
{
    LoadUseList(handle, uses, [&](Trecsource& u) { u.LoadFromFileOld(handle, programVersion); });
}
