/*
 * Implements the table as a vector of days, each entry empty or the head of an owned chain, so the
 * functions walk days by index and uses by GetNext. An entry's index is its day, so copying,
 * saving and loading keep empty entries in place. Both loaders check the stored count before
 * reserving memory and stop once the file is marked damaged.
 */
#include "resources/custom_resource_table.h"

#include "core/record_io.h"

namespace {

// The least a stored entry takes: its marker.
constexpr std::uint64_t kMinEntryBytes = 4;
// The least an old use takes: three empty strings, two floats and its marker.
constexpr std::uint64_t kMinOldUseBytes = 3 * 4 + 2 * 4 + 4;

// Reads the count of a table record; -1 (and the file damaged) when the file cannot hold it.
std::int32_t ReadEntryCount(int handle)
{
    // A count of 1000 needs at least 4000 bytes of markers, so a corrupt count is refused before a
    // loader reserves memory for it.
    const std::int32_t count = ReadInt32(handle);
    if (count < 0) {
        FileMarkDamaged(handle);
        return -1;
    }
    return FitsInFile(handle, static_cast<std::uint64_t>(count), kMinEntryBytes) ? count : -1;
}

// One use of the old layout; true when the next use of the chain follows.
bool ReadOldUse(int handle, Trecsource& use)
{
    // Separate statements, because the order of the reads is the order in the file.
    use.Number = ConvertToStdString(ReadStreamString(handle));
    use.NameSpec = ConvertToStdString(ReadStreamString(handle));
    use.Unit = ConvertToStdString(ReadStreamString(handle));
    use.UnitPrice = ReadFloat(handle);
    use.DayAmount = ReadFloat(handle);
    return ReadInt32(handle) != 0;
}

} // namespace

void GrowCustomResourceTable(TCustomResourceTable& table, std::int32_t days)
{
    // The sign is tested first: a negative number cast to size_t would become a huge size. A table
    // of 10 entries asked for 12 gains two null ones; asked for 8 it stays at 10.
    if (days > 0 && table.size() < static_cast<std::size_t>(days)) table.resize(static_cast<std::size_t>(days));
}

TCustomResourceTable CloneCustomResourceTable(const TCustomResourceTable& table)
{
    TCustomResourceTable copy;
    copy.reserve(table.size());
    for (const auto& head : table) {
        if (!head) {
            copy.emplace_back();
            continue;
        }
        copy.push_back(std::make_unique<Trecsource>(*head));
        // Follows the tail of the new chain, so uses are appended in their old order without
        // walking the copy again.
        Trecsource* last = copy.back().get();
        for (const Trecsource* use = head->GetNext(); use; use = use->GetNext()) {
            last->SetNext(std::make_unique<Trecsource>(*use));
            last = last->GetNext();
        }
    }
    return copy;
}

bool IsEqualCustomResourceTable(const TCustomResourceTable& a, const TCustomResourceTable& b)
{
    // Trailing empty days count: 8 entries and the same 8 followed by two empty ones are not
    // equal.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!a[i] || !b[i]) {
            // Two empty days match; an empty one against a chain does not.
            if (a[i] || b[i]) return false;
            continue;
        }
        // Called on the heads alone; following the chains is left to IsEqual.
        if (!a[i]->IsEqual(b[i].get())) return false;
    }
    return true;
}

void FindCustomResourceUses(const TCustomResourceTable& table, std::vector<Trecsource*>& uses,
                            const std::string& number)
{
    // Earlier contents of the list are kept. The pointers survive growth of the table, which moves
    // the owning pointers and not the uses, but not the removal of a use or a reload.
    for (const auto& head : table)
        for (Trecsource* use = head.get(); use; use = use->GetNext())
            if (use->Number == number) uses.push_back(use);
}

const Trecsource* FindFirstCustomResourceUse(const TCustomResourceTable& table, const std::string& number)
{
    for (const auto& head : table)
        for (const Trecsource* use = head.get(); use; use = use->GetNext())
            if (use->Number == number) return use;
    return nullptr;
}

void SaveCustomResourceTable(int handle, const TCustomResourceTable& table)
{
    // Three days with uses on the second alone are stored as 3, 0, 1, the chain's records, 0.
    WriteInt32(handle, static_cast<std::int32_t>(table.size()));
    for (const auto& head : table) {
        WriteInt32(handle, head ? 1 : 0);
        if (head) head->SaveToFile(handle);
    }
}

void LoadCustomResourceTable(int handle, TCustomResourceTable& table)
{
    // Cleared before anything is read, so after damage the table holds at most the entries read up
    // to then.
    table.clear();
    const std::int32_t count = ReadEntryCount(handle);
    // Covers both an empty table and the -1 of a refused count.
    if (count <= 0) return;
    table.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count && !FileIsDamaged(handle); ++i) {
        // Any marker other than 0 is taken as a chain.
        if (ReadInt32(handle) == 0) {
            table.emplace_back();
            continue;
        }
        auto head = std::make_unique<Trecsource>();
        head->LoadFromFile(handle);
        table.push_back(std::move(head));
    }
}

void LoadCustomResourceTableOld(int handle, TCustomResourceTable& table)
{
    table.clear();
    const std::int32_t count = ReadEntryCount(handle);
    if (count <= 0) return;
    table.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count && !FileIsDamaged(handle); ++i) {
        if (ReadInt32(handle) == 0) {
            table.emplace_back();
            continue;
        }
        auto head = std::make_unique<Trecsource>();
        // Points at the use being filled; head keeps ownership of the whole chain.
        Trecsource* use = head.get();
        // ReadOldUse also consumes the marker behind the use, so a chain of three uses reads
        // markers 1, 1, 0 and ends there.
        while (ReadOldUse(handle, *use)) {
            // A marker promises another use: a file too short to hold one is damaged.
            if (!FitsInFile(handle, 1, kMinOldUseBytes)) break;
            // Linked only after the size check, so a chain cut short ends with its last read use
            // and not with a blank one.
            use->SetNext(std::make_unique<Trecsource>());
            use = use->GetNext();
        }
        table.push_back(std::move(head));
    }
}
