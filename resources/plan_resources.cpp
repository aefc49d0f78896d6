/*
 * Keeps the plan's resource entries in a vector, in the order they were added or read, beside a
 * hash index from name and specification to position. Registering a record searches the index and,
 * on a miss, appends to both; loading refills the vector and then derives the index from it.
 * Whatever changes the vector must bring the index along, or lookups reach the wrong entry.
 */
#include "resources/plan_resources.h"

#include "core/record_io.h"
#include "resources/draw_kind.h"
#include "resources/record_list.h"

#include <algorithm>

namespace {

// An entry record with four empty strings.
constexpr std::uint64_t kMinEntryBytes = 64;

} // namespace

std::string TPertRes::GetDrawKindText() const { return DrawKindText(DrawKind); }

bool TPertRes::IsEqual(const TPertRes& other) const
{
    return RecSource.IsEqual(other.RecSource) && DrawKind == other.DrawKind;
}

void TPertRes::SaveToFile(int handle) const
{
    WriteInt32(handle, 0);
    TZkFile().WriteVector(std::vector<std::int32_t>{DrawKind}, handle);
    RecSource.SaveToFile(handle);
}

void TPertRes::LoadFromFile(int handle)
{
    if (ReadInt32(handle) != 0) {
        FileMarkDamaged(handle);
        return;
    }
    std::vector<std::int32_t> ints{0};
    TZkFile().ReadVectorFixed(ints, handle);
    DrawKind = ints[0];
    RecSource.LoadFromFile(handle);
}

void TPertReslist::Assign(const TPertReslist& other)
{
    if (this == &other) return;
    items_ = other.items_;
    // The index holds positions, not pointers, so a plain copy fits the copied vector.
    indexByName_ = other.indexByName_;
    DrawKind = other.DrawKind;
}

bool TPertReslist::IsEqual(const TPertReslist& other) const
{
    return std::equal(items_.begin(), items_.end(), other.items_.begin(), other.items_.end(),
                      [](const TPertRes& a, const TPertRes& b) { return a.IsEqual(b); }) &&
           DrawKind == other.DrawKind;
}

std::int32_t TPertReslist::FindOrAdd(TRecSource& record)
{
    const auto found = indexByName_.find(record.NameSpec);
    if (found != indexByName_.end()) {
        // Only the id goes back to the caller; the entry keeps its own unit price and amount when
        // the record's differ.
        record.Id = items_[found->second].RecSource.Id;
        return record.Id;
    }
    // Ids read from a file may stand anywhere; the next one wraps rather than overflows.
    record.Id =
        items_.empty() ? 1 : static_cast<std::int32_t>(static_cast<std::uint32_t>(items_.back().RecSource.Id) + 1u);
    TPertRes entry;
    // The id is set by now, so the stored copy carries it: after a last entry with id 7, both hold
    // 8.
    entry.RecSource.Assign(record);
    items_.push_back(std::move(entry));
    indexByName_.emplace(record.NameSpec, items_.size() - 1);
    return record.Id;
}

std::string TPertReslist::GetResourceText(std::int32_t id) const
{
    for (const TPertRes& item : items_)
        if (item.RecSource.Id == id) return item.GetDrawKindText();
    return DrawKindText(0);
}

void TPertReslist::GetRecSources(std::vector<TRecSource>& records) const
{
    records.reserve(records.size() + items_.size());
    for (const TPertRes& item : items_) records.push_back(item.RecSource);
}

void TPertReslist::SaveToFile(int handle) const
{
    WriteInt32(handle, 0);
    WriteInt32(handle, DrawKind);
    WriteInt32(handle, static_cast<std::int32_t>(items_.size()));
    for (const TPertRes& item : items_) item.SaveToFile(handle);
}

void TPertReslist::LoadFromFile(int handle)
{
    if (ReadInt32(handle) != 0) {
        FileMarkDamaged(handle);
        return;
    }
    DrawKind = ReadInt32(handle);
    ReadRecordList(handle, kMinEntryBytes, items_);
    // The items are replaced even when the count is damage, so the old positions must go in that
    // case too.
    RebuildIndex();
}

void TPertReslist::RebuildIndex()
{
    indexByName_.clear();
    // emplace leaves an existing key alone: with one name at positions 0 and 3, lookups find 0.
    for (std::size_t i = 0; i < items_.size(); ++i) indexByName_.emplace(items_[i].RecSource.NameSpec, i);
}
