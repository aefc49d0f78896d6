/*
 * Compares, saves and loads the resource rows of a work. A list that is still just one new row is
 * kept as a flag instead of a stored row, and the two GetItems turn that flag into rows, so the
 * other readers go through them and not to items_. Saving and loading mirror each other field by
 * field, and loading sets the flag again when the single row read is as good as new.
 */
#include "resources/work_resources.h"

#include "core/number_format.h"
#include "core/record_io.h"
#include "resources/record_list.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

// A row record with four empty strings.
constexpr std::uint64_t kMinRowBytes = 64;

} // namespace

void TWorkRes::SetFromRecSource(const TRecSource& record, std::int32_t measureMode)
{
    record_.Assign(record);
    measureMode_ = measureMode;
}

bool TWorkRes::IsEqual(const TWorkRes& other) const
{
    return record_.IsEqual(other.record_) && measureMode_ == other.measureMode_;
}

bool TWorkRes::IsNewRow() const
{
    // Stops the build when the record changes size. A field left out of this comparison would be
    // lost on loading, since TWorkReslist::LoadFromFile drops a row that passes as new.
    static_assert(sizeof(TRecSource) == 152, "compare the new field of TRecSource here");
    const TRecSource& r = record_;
    // Bits, not values: a -0.0 amount saves other bytes than a new row's 0.
    return measureMode_ == 0 && r.Id == 0 && r.Number.empty() && r.NameSpec.empty() && r.Unit.empty() &&
           r.Category.empty() && std::bit_cast<std::uint64_t>(r.UnitPrice) == 0 &&
           std::bit_cast<std::uint64_t>(r.Amount) == 0;
}

bool TWorkRes::HasSameContent(const TWorkRes& other) const
{
    return record_.NameSpec == other.record_.NameSpec && IsDoubleEqual(record_.Amount, other.record_.Amount, 8) &&
           record_.Unit == other.record_.Unit && measureMode_ == other.measureMode_;
}

void TWorkRes::SaveToFile(int handle) const
{
    WriteInt32(handle, 0);
    // Written as a list of one integer, which LoadFromFile reads back into an array of one; the
    // two must change together.
    TZkFile().WriteVector(std::vector<std::int32_t>{measureMode_}, handle);
    record_.SaveToFile(handle);
}

void TWorkRes::LoadFromFile(int handle)
{
    if (ReadInt32(handle) != 0) return;
    std::array<std::int32_t, 1> mode{};
    TZkFile().ReadVectorFixed(mode, handle);
    measureMode_ = mode[0];
    record_.LoadFromFile(handle);
}

std::vector<TWorkRes>& TWorkReslist::GetItems()
{
    // The caller may change the rows through the reference, so the new row has to become a real
    // one first, and the flag must go or the next call would overwrite the changes.
    if (newRowOnly_) {
        items_.assign(1, TWorkRes());
        newRowOnly_ = false;
    }
    return items_;
}

const std::vector<TWorkRes>& TWorkReslist::GetItems() const
{
    // One row shared by all untouched lists. A reference taken from here does not follow the list
    // once its rows are changed through the other GetItems.
    static const std::vector<TWorkRes> oneNewRow(1);
    return newRowOnly_ ? oneNewRow : items_;
}

bool TWorkReslist::FindById(TWorkRes& row, std::int32_t id) const
{
    // An untouched list is searched too: its new row has id 0, so that id finds it.
    for (const TWorkRes& item : GetItems()) {
        if (item.GetRecSource().Id == id) {
            row = item;
            return true;
        }
    }
    return false;
}

bool TWorkReslist::HasSameRows(const TWorkReslist& other) const
{
    const std::vector<TWorkRes>& mine = GetItems();
    const std::vector<TWorkRes>& theirs = other.GetItems();
    // The order of the rows counts, and lists of different lengths are unequal. An untouched list
    // equals one that stores a single row with a new row's content.
    return std::equal(mine.begin(), mine.end(), theirs.begin(), theirs.end(),
                      [](const TWorkRes& a, const TWorkRes& b) { return a.HasSameContent(b); });
}

bool TWorkReslist::IsEqual(const TWorkReslist& other) const
{
    const std::vector<TWorkRes>& mine = GetItems();
    const std::vector<TWorkRes>& theirs = other.GetItems();
    return std::equal(mine.begin(), mine.end(), theirs.begin(), theirs.end(),
                      [](const TWorkRes& a, const TWorkRes& b) { return a.IsEqual(b); });
}

void TWorkReslist::SaveToFile(int handle) const
{
    WriteInt32(handle, 0);
    // An untouched list writes a count of 1 and its new row, and takes no storage to do so.
    const std::vector<TWorkRes>& rows = GetItems();
    WriteInt32(handle, static_cast<std::int32_t>(rows.size()));
    for (const TWorkRes& item : rows) item.SaveToFile(handle);
}

void TWorkReslist::LoadFromFile(int handle)
{
    if (ReadInt32(handle) != 0) return;
    const std::int32_t count = ReadRecordCount(handle, kMinRowBytes);
    // Nearly every work of a plan saves just its one new row: that row is read
    // into a row on the stack and the list takes storage only for rows it keeps.
    TWorkRes row;
    if (count > 0) row.LoadFromFile(handle);
    // The count matters as well: a new row among others is kept as a stored row.
    if (count == 1 && row.IsNewRow()) {
        items_ = {};
        newRowOnly_ = true;
        return;
    }
    // Also for a count of 0, which gives an empty list and not one new row. With the flag left
    // set, GetItems would hide the rows loaded here.
    newRowOnly_ = false;
    items_.clear();
    items_.reserve(static_cast<std::size_t>(count));
    if (count > 0) items_.push_back(std::move(row));
    // Starts at 1, as the first row was read above and moved in.
    for (std::int32_t i = 1; i < count; ++i) items_.emplace_back().LoadFromFile(handle);
}
