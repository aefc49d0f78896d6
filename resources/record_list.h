// Lists of records in the resource records of the plan file: an int32 count,
// then the records.
#pragma once

#include "core/record_io.h"

#include <cstdint>
#include <vector>

// The record count of a list, 0 when the count is damage (the handle is then
// marked): negative, or more records than the rest of the file can hold at
// minBytesEach bytes a record.
inline std::int32_t ReadRecordCount(int handle, std::uint64_t minBytesEach)
{
    const std::int32_t count = ReadInt32(handle);
    if (count < 0) {
        FileMarkDamaged(handle);
        return 0;
    }
    return FitsInFile(handle, static_cast<std::uint64_t>(count), minBytesEach) ? count : 0;
}

// Replaces the items by count records read with T::LoadFromFile, each starting
// from a new T. A negative count, or one the rest of the file cannot hold at
// minBytesEach bytes a record, is damage: the handle is marked and the list
// stays empty.
template <typename T>
void ReadRecordList(int handle, std::uint64_t minBytesEach, std::vector<T>& items)
{
    const std::int32_t count = ReadRecordCount(handle, minBytesEach);
    items.clear();
    if (count <= 0) return;
    items.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        T item;
        item.LoadFromFile(handle);
        items.push_back(std::move(item));
    }
}
