// The Gantt block of the plan file: the current layout (version 6), the layouts
// of versions 2 to 5 and the unversioned layout of the oldest plan files.
#include "plan/gantt_state.h"

#include "core/font_brush.h"
#include "core/record_io.h"

namespace {

// Stores and restores the Gantt layout as a flat sequence of values without field names, so each
// reader has to consume exactly what was written, in the same order. SaveToFile puts the version
// in front of the body, and LoadFromFile uses it to pick the matching body reader. LoadFromFileOld
// is a separate entry that gets a program version from its caller instead. Values that no field
// takes are still read, into scratch objects, to bring the handle to the next field.
constexpr std::int32_t kBlockVersion = 6;

void SkipInt32s(int handle, int n)
{
    for (int i = 0; i < n; ++i) ReadInt32(handle);
}

void SkipCountedString(int handle) { ReadCountedString(handle); }

void SkipFontRecord(int handle)
{
    // Loading into a throwaway object lets the record's own reader decide how many bytes to pass
    // over.
    TZkFont scratch;
    scratch.LoadFromFile(handle);
}

void SkipFontBodyV2(int handle)
{
    TFont scratch;
    ReadFontRecordV2(handle, scratch);
}

// Counted lists whose content no field takes.
void SkipStringList(int handle)
{
    std::vector<std::string> scratch;
    TZkFile().ReadStringVector(scratch, handle);
}

void SkipInt32List(int handle)
{
    std::vector<std::int32_t> scratch;
    TZkFile().ReadVector(scratch, handle);
}

// A list element when the list has it; the field keeps its value otherwise.
template <typename T, typename U>
void TakeElement(const std::vector<T>& list, std::size_t i, U& field)
{
    if (i < list.size()) field = static_cast<U>(list[i]);
}

} // namespace

void TGanttState::SaveToFile(int handle) const
{
    WriteInt32(handle, kBlockVersion);
    SaveBody(handle);
}

void TGanttState::SaveBody(int handle) const
{
    TZkFile f;
    // LoadBody reads in this same order; a change here needs the same change there and a new
    // version number.
    ganttSet.SaveToFile(handle);
    WriteShowDataList(columns, handle);
    f.WriteStringVector({title}, handle);
    // The second and the seventh value carry nothing.
    f.WriteVector(std::vector<std::int32_t>{titleDistance, 0, rowHeight, lineWidthFactor, originX, originY, 0}, handle);
    // These two empty lists hold the places that LoadBody passes over with SkipStringList and
    // SkipInt32List.
    f.WriteStringVector({}, handle);
    f.WriteVector(std::vector<std::int32_t>{}, handle);
    f.WriteVector(std::vector<bool>{showResourceGraph, titleUnderline, titleFrame, showChildRowLines}, handle);
    rulerScale.SaveToFile(handle);
    chartFrame.SaveToFile(handle);
    SaveAnnotations(handle);
}

void TGanttState::LoadFromFile(int handle)
{
    // The unsigned cast sends a negative number the same way as a version above 6: both are read
    // with the version 6 layout.
    const auto version = static_cast<std::uint32_t>(ReadInt32(handle));
    if (version >= 6) LoadBody(handle);
    else if (version >= 4) LoadBodyV4(handle, version);
    else if (version >= 2) LoadBodyV2(handle, version);
    // Versions 0 and 1 hold nothing beyond the version.
}

void TGanttState::LoadBody(int handle)
{
    TZkFile f;
    ganttSet.LoadFromFile(handle);
    ReadColumns(handle);

    std::vector<std::string> titles;
    f.ReadStringVector(titles, handle);
    TakeElement(titles, 0, title);

    // SaveBody writes originX as element 4 and originY as element 5.
    LoadLayoutList(handle, 4);

    SkipStringList(handle);
    SkipInt32List(handle);

    // The current values go in first, in the order SaveBody writes them, so a flag the list lacks
    // keeps its setting.
    std::vector<bool> flags{showResourceGraph, titleUnderline, titleFrame, showChildRowLines};
    f.ReadVectorFixed(flags, handle);
    showResourceGraph = flags[0];
    titleUnderline = flags[1];
    titleFrame = flags[2];
    showChildRowLines = flags[3];

    rulerScale.LoadFromFile(handle);
    chartFrame.LoadFromFile(handle);
    LoadAnnotations(handle);
}

// Elements 0, 2 and 3 mean the same in both list layouts; only the origin pair moves, so its index
// is passed in. A list that ends early leaves the remaining fields unchanged.
void TGanttState::LoadLayoutList(int handle, std::size_t originAt)
{
    std::vector<std::int32_t> layout;
    TZkFile().ReadVector(layout, handle);
    TakeElement(layout, 0, titleDistance);
    TakeElement(layout, 2, rowHeight);
    TakeElement(layout, 3, lineWidthFactor);
    TakeElement(layout, originAt, originX);
    TakeElement(layout, originAt + 1, originY);
}

void TGanttState::LoadBodyV4(int handle, std::uint32_t version)
{
    TZkFile f;
    // Here the origin pair sits at elements 6 and 7, and elements 4 and 5 are ignored.
    LoadLayoutList(handle, 6);

    SkipInt32List(handle);

    // An empty flag list shows the resource curves.
    std::vector<bool> flag{true};
    f.ReadVectorFixed(flag, handle);
    showResourceGraph = flag[0];

    std::vector<std::string> titles;
    f.ReadStringVector(titles, handle);
    TakeElement(titles, 0, title);

    SkipFontRecord(handle);
    SkipFontRecord(handle);
    SkipStringList(handle);
    SkipInt32List(handle);
    ReadColumns(handle);
    rulerScale.LoadFromFile(handle);
    chartFrame.LoadFromFile(handle);
    // Version 4 ends at the chart frame; reading annotations there would take bytes that belong to
    // whatever follows the block.
    if (version >= 5) LoadAnnotations(handle);
}

// These versions store most values singly instead of in lists, so the fields are assigned
// directly, with no fallback for a missing element.
void TGanttState::LoadBodyV2(int handle, std::uint32_t version)
{
    SkipInt32s(handle, 6);
    SkipFontRecord(handle);
    rowHeight = ReadInt32(handle);
    ReadInt32(handle);
    lineWidthFactor = ReadInt32(handle);
    SkipCountedString(handle);
    SkipInt32s(handle, 4);
    originX = ReadInt32(handle);
    originY = ReadInt32(handle);
    chartFrame.LoadFromFile(handle);
    SkipStringList(handle);
    SkipInt32List(handle);
    SkipInt32s(handle, 3);
    showResourceGraph = ReadFlag(handle);
    SkipFontRecord(handle);
    SkipCountedString(handle);
    SkipInt32s(handle, 2);
    SkipCountedString(handle);
    SkipCountedString(handle);
    SkipBytes(handle, 8);
    for (int i = 0; i < 5; ++i) {
        SkipCountedString(handle);
        SkipBytes(handle, 8);
        ReadInt32(handle);
    }
    rulerScale.LoadFromFile(handle);
    // A version 2 block has no title, and the field keeps its value.
    if (version >= 3) title = ReadCountedString(handle);
}

// Follows the order of LoadBodyV2, but the tail grows with the program version. For 1.3, the parts
// from 1.2 and above 1.28 are read, while the last two groups and the ruler scale are not.
void TGanttState::LoadFromFileOld(int handle, double programVersion)
{
    // Stream strings carry the same bytes as string records; their text is not kept.
    SkipInt32s(handle, 6);
    SkipFontBodyV2(handle);
    rowHeight = ReadInt32(handle);
    ReadInt32(handle);
    lineWidthFactor = ReadInt32(handle);
    SkipCountedString(handle);
    SkipInt32s(handle, 4);
    originX = ReadInt32(handle);
    originY = ReadInt32(handle);
    chartFrame.LoadFromFileOld(handle, programVersion);
    SkipStringList(handle);
    SkipInt32List(handle);
    ReadInt32(handle);
    if (programVersion >= 1.2) {
        // With the single value before the version test, these make up the three that LoadBodyV2
        // skips together.
        SkipInt32s(handle, 2);
        showResourceGraph = ReadFlag(handle);
        SkipFontBodyV2(handle);
        SkipCountedString(handle);
        SkipInt32s(handle, 2);
        SkipCountedString(handle);
        SkipCountedString(handle);
    }
    if (programVersion > 1.28) {
        SkipBytes(handle, 8);
        for (int i = 0; i < 3; ++i) {
            SkipCountedString(handle);
            SkipBytes(handle, 8);
            ReadInt32(handle);
        }
    }
    if (programVersion > 1.519) {
        // These two groups and the three above are the five that LoadBodyV2 skips in one loop.
        for (int i = 0; i < 2; ++i) {
            SkipCountedString(handle);
            SkipBytes(handle, 8);
            ReadInt32(handle);
        }
        rulerScale.LoadFromFileOld(handle);
    }
}

void TGanttState::SaveAnnotations(int handle) const
{
    WriteInt32(handle, static_cast<std::int32_t>(annotations.size()));
    for (const auto& a : annotations) a->SaveToFile(handle);
}

// A negative count marks the file as damaged. A count too large for the file at 4 bytes a record,
// such as 1000 records needing 4000 bytes, ends the read before any annotation is created.
void TGanttState::LoadAnnotations(int handle)
{
    const std::int32_t count = ReadInt32(handle);
    if (count < 0) {
        FileMarkDamaged(handle);
        return;
    }
    // Every record holds at least its version.
    if (count == 0 || !FitsInFile(handle, static_cast<std::uint64_t>(count), 4)) return;
    for (std::int32_t i = 0; i < count; ++i) {
        auto a = std::make_unique<TBiaoZhu>();
        a->LoadFromFile(handle);
        annotations.push_back(std::move(a));
    }
}
