// The plan's custom-resource table: amounts of resources per day that the
// planner enters directly, without any work. Entry i belongs to calendar day i
// counted from the project start (rest days included); an entry is empty (null)
// or heads a chain of uses, each use owning the next.
//
// The table only grows: days beyond the current project length keep what the
// planner entered, and whoever draws skips them.
#pragma once

#include "resources/resource_use.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using TCustomResourceTable = std::vector<std::unique_ptr<Trecsource>>;

// Appends empty days until the table has at least the given number of entries.
void GrowCustomResourceTable(TCustomResourceTable& table, std::int32_t days);
// A deep copy: new entries, new chains.
TCustomResourceTable CloneCustomResourceTable(const TCustomResourceTable& table);
// Same number of entries, empty in the same places, chains equal use by use.
bool IsEqualCustomResourceTable(const TCustomResourceTable& a, const TCustomResourceTable& b);
// Appends every use whose number equals the given one byte for byte: days in
// order, each chain from its head. The uses stay the table's.
void FindCustomResourceUses(const TCustomResourceTable& table, std::vector<Trecsource*>& uses,
                            const std::string& number);
// The first use with the number, days in order, chains from the head; null when none.
const Trecsource* FindFirstCustomResourceUse(const TCustomResourceTable& table, const std::string& number);

// int32 entry count; per entry an int32 marker (0 empty, 1 a chain follows) and
// for a chain its records (Trecsource::SaveToFile). No version of its own.
void SaveCustomResourceTable(int handle, const TCustomResourceTable& table);
// Replaces the table by the stored one. A count the file cannot hold is damage.
void LoadCustomResourceTable(int handle, TCustomResourceTable& table);
// The table of the oldest plan files: the same count and markers, each use as
// number, name and specification, unit (stream strings), float unit price,
// float amount per day and an int32 marker of the next use.
void LoadCustomResourceTableOld(int handle, TCustomResourceTable& table);
