#include "resources/work_resources.h"

#include "core/number_format.h"
#include "core/record_io.h"
#include "resources/record_list.h"

#include <algorithm>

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

bool TWorkRes::HasSameContent(const TWorkRes& other) const
{
    return record_.NameSpec == other.record_.NameSpec && IsDoubleEqual(record_.Amount, other.record_.Amount, 8) &&
           record_.Unit == other.record_.Unit && measureMode_ == other.measureMode_;
}

void TWorkRes::SaveToFile(int handle) const
{
    WriteInt32(handle, 0);
    TZkFile().WriteVector(std::vector<std::int32_t>{measureMode_}, handle);
    record_.SaveToFile(handle);
}

void TWorkRes::LoadFromFile(int handle)
{
    if (ReadInt32(handle) != 0) return;
    std::vector<std::int32_t> ints{0};
    TZkFile().ReadVectorFixed(ints, handle);
    measureMode_ = ints[0];
    record_.LoadFromFile(handle);
}

std::vector<TWorkRes>& TWorkReslist::GetItems()
{
    if (newRowOnly_) {
        items_.assign(1, TWorkRes());
        newRowOnly_ = false;
    }
    return items_;
}

const std::vector<TWorkRes>& TWorkReslist::GetItems() const
{
    static const std::vector<TWorkRes> oneNewRow(1);
    return newRowOnly_ ? oneNewRow : items_;
}

bool TWorkReslist::FindById(TWorkRes& row, std::int32_t id) const
{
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
    const std::vector<TWorkRes>& rows = GetItems();
    WriteInt32(handle, static_cast<std::int32_t>(rows.size()));
    for (const TWorkRes& item : rows) item.SaveToFile(handle);
}

void TWorkReslist::LoadFromFile(int handle)
{
    if (ReadInt32(handle) != 0) return;
    newRowOnly_ = false;
    ReadRecordList(handle, kMinRowBytes, items_);
}
