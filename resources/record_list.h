// Lists of records in the resource records of the plan file: an int32 count,
// then the records.
#pragma once

#include "core/record_io.h"

#include <cstdint>
#include <vector>

// Replaces the items by count records read with T::LoadFromFile, each starting
// from a new T. A negative count, or one the rest of the file cannot hold at
// minBytesEach bytes a record, is damage: the handle is marked and the list
// stays empty.
template <typename T>
void ReadRecordList(int handle, std::uint64_t minBytesEach, std::vector<T>& items)
{
    const std::int32_t count = ReadInt32(handle);
    items.clear();
    if (count < 0) {
        FileMarkDamaged(handle);
        return;
    }
    if (!FitsInFile(handle, static_cast<std::uint64_t>(count), minBytesEach)) return;
    items.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        T item;
        item.LoadFromFile(handle);
        items.push_back(std::move(item));
    }
}
