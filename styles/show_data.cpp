/*
 * Keeps lists of shown data items and moves them to and from a file. The lookups by index and kind
 * go through FindFirst, so the setters, the deleters and AddShowDataItemUnique agree on which item
 * is meant and act on the first match alone. A pair that is not in the list changes nothing in the
 * setters and deleters, while the functions taking a position append instead. Saving and loading
 * are mirror images: a count, then one versioned record per item, whose values are recognised only
 * by their place in the record.
 */
#include "styles/show_data.h"

#include "core/record_io.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kShowDataVersion = 1;
// The smallest item record: a version and four empty lists.
constexpr std::uint64_t kMinItemRecordBytes = 20;

bool Matches(const TGanttShowData& item, int index, int kind) { return item.Index == index && item.DataKind == kind; }

// Returns a position, or -1 when nothing matches. Callers test the sign before casting to
// std::size_t, because -1 would turn into a huge subscript.
int FindFirst(const TShowDataList& list, int index, int kind)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (Matches(list[i], index, kind)) return static_cast<int>(i);
    return -1;
}

template <typename Pred>
TShowDataList CopyIf(const TShowDataList& list, Pred pred)
{
    TShowDataList out;
    for (const TGanttShowData& item : list)
        if (pred(item)) out.push_back(item);
    return out;
}

} // namespace

TGanttShowData::TGanttShowData(int index, int kind)
{
    // Must come before the two assignments, since it sets the kind to -1 and the index to 0
    // itself.
    SetDefaults();
    DataKind = kind;
    Index = index;
}

// Leaves Texts alone: an item that already holds texts still has them after a reset.
void TGanttShowData::SetDefaults()
{
    DataKind = -1;
    Index = 0;
    Reserved = 0;
    Width = 0.0;
    Alignment = 0;
    Shown = true;
    Merge = false;
}

void TGanttShowData::SetText(const UnicodeString& text) { Texts.assign(1, ConvertToStdString(text)); }

UnicodeString TGanttShowData::GetText() const
{
    UnicodeString joined;
    // Texts "ab" and "c" give "abc", so passing the result back to SetText turns two texts into
    // one and the boundary is lost.
    for (const std::string& t : Texts) joined += ConvertToUnicodeString(t);
    return joined;
}

void TGanttShowData::Set(const std::vector<std::string>& texts, double width, int alignment, bool shown)
{
    Texts = texts;
    Width = width;
    Alignment = alignment;
    Shown = shown;
}

void TGanttShowData::Get(std::vector<std::string>& texts, double& width, int& alignment) const
{
    texts = Texts;
    width = Width;
    alignment = Alignment;
}

bool TGanttShowData::IsEqual(const TGanttShowData& other) const
{
    if (DataKind != other.DataKind) return false;
    if (Texts != other.Texts) return false;
    // Widths 80.0 and 80.0000005 count as equal, 80.0 and 80.00001 do not.
    if (std::fabs(Width - other.Width) > 0.000001) return false;
    if (Alignment != other.Alignment) return false;
    if (Shown != other.Shown) return false;
    if (Index != other.Index) return false;
    if (Reserved != other.Reserved) return false;
    return Merge == other.Merge;
}

void TGanttShowData::SaveToFile(int handle) const
{
    TZkFile f;
    WriteInt32(handle, kShowDataVersion);
    // This order is not that of the members, and LoadFromFile picks the values by position.
    // Reordering them would make existing records load into the wrong fields; a further value
    // belongs at the end, where the size checks on loading can tell that it is absent.
    f.WriteVector(std::vector<std::int32_t>{DataKind, Alignment, Index, Reserved}, handle);
    f.WriteVector(std::vector<bool>{Shown, Merge}, handle);
    f.WriteVector(std::vector<double>{Width}, handle);
    f.WriteStringVector(Texts, handle);
}

void TGanttShowData::LoadFromFile(int handle)
{
    TZkFile f;
    const std::int32_t version = ReadInt32(handle);

    // A list shorter than its version holds leaves the missing fields as they are.
    std::vector<std::int32_t> ints;
    f.ReadVector(ints, handle);
    if (ints.size() > 0) DataKind = ints[0];
    if (ints.size() > 1) Alignment = ints[1];
    // Version 0 records give no index or reserved value here, so both keep what the item had
    // before; ReadShowDataList starts its items with index 0.
    if (version != 0) {
        if (ints.size() > 2) Index = ints[2];
        if (ints.size() > 3) Reserved = ints[3];
    }

    // Sized to two beforehand because both places are read below without a size check. The
    // starting values are false, although a newly constructed item is shown.
    std::vector<bool> flags{false, false};
    f.ReadVectorFixed(flags, handle);
    Shown = flags[0];
    Merge = flags[1];

    std::vector<double> reals;
    f.ReadVector(reals, handle);
    if (!reals.empty()) Width = reals[0];

    f.ReadStringVector(Texts, handle);
}

int IndexOfShowData(const TGanttShowData& item, const TShowDataList& list)
{
    return FindFirst(list, item.Index, item.DataKind);
}

void AddShowDataToStrings(std::vector<UnicodeString>& lines, const TShowDataList& list)
{
    for (const TGanttShowData& item : list) lines.push_back(item.GetText());
}

void InsertShowDataItem(TShowDataList& list, int position, const TGanttShowData& item)
{
    // The size is cast to int so that a negative position is compared as a signed number. With
    // three items, position 2 inserts before the last one and position 3 appends.
    if (position >= 0 && position < static_cast<int>(list.size())) list.insert(list.begin() + position, item);
    else list.push_back(item);
}

void SetShowDataItemAt(TShowDataList& list, int position, const TGanttShowData& item)
{
    if (position >= 0 && position < static_cast<int>(list.size())) list[static_cast<std::size_t>(position)] = item;
    else list.push_back(item);
}

TShowDataList GetShownShowDataItems(const TShowDataList& list)
{
    return CopyIf(list, [](const TGanttShowData& i) { return i.Shown; });
}

TShowDataList GetStandardShowDataItems(const TShowDataList& list)
{
    // Kinds -2 and -3 are picked neither here nor by GetCustomInfoItems, so the two results
    // together need not make up the whole list.
    return CopyIf(list, [](const TGanttShowData& i) { return i.DataKind >= 0; });
}

TShowDataList GetCustomInfoItems(const TShowDataList& list)
{
    return CopyIf(list, [](const TGanttShowData& i) { return i.DataKind == -1; });
}

void SetShowDataShown(int index, int kind, bool shown, TShowDataList& list)
{
    int at = FindFirst(list, index, kind);
    if (at >= 0) list[static_cast<std::size_t>(at)].Shown = shown;
}

void UpdateShowDataItem(const TGanttShowData& item, TShowDataList& list)
{
    int at = IndexOfShowData(item, list);
    // The new item has the same index and kind as the one it replaces, so the order and the
    // identities in the list stay. An item without a match is dropped, not added.
    if (at >= 0) list[static_cast<std::size_t>(at)] = item;
}

bool IsEqualShowDataList(const TShowDataList& a, const TShowDataList& b)
{
    if (a.size() != b.size()) return false;
    // Items are compared place by place: the same items in another order make the lists unequal.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!a[i].IsEqual(b[i])) return false;
    return true;
}

void AssignShowDataList(TShowDataList& destination, const TShowDataList& source)
{
    if (&destination == &source) return;
    destination = source;
}

int GetMaxCustomInfoIndex(const TShowDataList& list)
{
    // Starting from 0 makes an empty list, or one without custom fields, answer 0, so the first
    // field added gets index 1.
    int most = 0;
    for (const TGanttShowData& item : list)
        if (item.DataKind == -1) most = std::max(most, static_cast<int>(item.Index));
    return most;
}

void SetShowDataTexts(TShowDataList& list, int index, int kind, const std::vector<std::string>& texts)
{
    int at = FindFirst(list, index, kind);
    if (at >= 0) list[static_cast<std::size_t>(at)].Texts = texts;
}

int AddNewCustomInfoItem(TShowDataList& list)
{
    // With fields 1 and 4 the new index is 5: gaps are not filled. Once the highest field is
    // removed, its number is given out again.
    const int index = GetMaxCustomInfoIndex(list) + 1;
    TGanttShowData item(index, -1);
    // The new field is 80 wide, centred and hidden; it stays out of GetShownShowDataItems until
    // its Shown flag is set.
    item.Set({ConvertToStdString(kNewCustomInfoTitle)}, 80.0, 1, false);
    list.push_back(item);
    return index;
}

bool RemoveCustomInfoItem(TShowDataList& list, int index)
{
    int at = FindFirst(list, index, -1);
    if (at < 0) return false;
    list.erase(list.begin() + at);
    return true;
}

void AddShowDataItemUnique(const TGanttShowData& item, TShowDataList& list)
{
    // An item already present is kept as it is, even if its texts or width differ from the new
    // one; UpdateShowDataItem is the call that overwrites.
    if (IndexOfShowData(item, list) < 0) list.push_back(item);
}

void DeleteShowDataItem(int index, int kind, TShowDataList& list)
{
    int at = FindFirst(list, index, kind);
    if (at >= 0) list.erase(list.begin() + at);
}

bool FindShowDataItem(int index, int kind, TGanttShowData& item, const TShowDataList& list)
{
    int at = FindFirst(list, index, kind);
    // The caller's item is left untouched when nothing is found, so the result has to be checked
    // before using it.
    if (at < 0) return false;
    item = list[static_cast<std::size_t>(at)];
    return true;
}

void WriteShowDataList(const TShowDataList& list, int handle)
{
    WriteInt32(handle, static_cast<std::int32_t>(list.size()));
    for (const TGanttShowData& item : list) item.SaveToFile(handle);
}

void ReadShowDataList(TShowDataList& list, int handle)
{
    // Emptied before the first read, so a record refused for its count leaves an empty list and
    // not the former items.
    list.clear();
    const std::int32_t count = ReadInt32(handle);
    if (count < 0) {
        FileMarkDamaged(handle);
        return;
    }
    // Checked before any item is built: a count of 1000 stands for at least 20000 bytes of
    // records, and a count that does not fit ends the reading here.
    if (!FitsInFile(handle, static_cast<std::uint64_t>(count), kMinItemRecordBytes)) return;
    // Damage met inside a record stops the loop before the next one. The items read up to then
    // stay in the list, so the list alone does not tell whether the reading was complete.
    for (std::int32_t i = 0; i < count && !FileIsDamaged(handle); ++i) {
        TGanttShowData item(0, 0);
        item.LoadFromFile(handle);
        list.push_back(std::move(item));
    }
}
