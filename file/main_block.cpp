// The main block of the network section (fonts, drawing metrics, chart frame,
// custom resources, shown resources, Gantt states, notes, brushes, ruler scale,
// rest days, time-data flags, annotations, resource list and displacements) and
// the plan-level lists inside it.
#include "plan/pertgra.h"

#include "calendar/chart_frame.h"
#include "calendar/rest_days.h"
#include "core/record_io.h"
#include "plan/biaozhu.h"
#include "plan/gantt_state.h"
#include "resources/custom_resource_table.h"

namespace {

// LoadMainBlock reads the resource list from version 2 on and the displacements from version 3 on.
// A further part belongs at the end of the block, with a higher number here and a matching test
// there.
constexpr std::int32_t kMainBlockVersion = 3;
// Every annotation record holds at least its version.
constexpr std::uint64_t kMinAnnotationBytes = 4;

} // namespace

// The parts follow one another without tags or lengths, so their order is the format and
// LoadMainBlock has to repeat it exactly. A part left out on one side shifts everything read after
// it.
void Tpertgra::SaveMainBlock(int handle)
{
    WriteInt32(handle, kMainBlockVersion);
    titleFont->SaveToFile(handle);
    workFont->SaveToFile(handle);
    nodeFont->SaveToFile(handle);
    SaveDrawMetrics(handle);
    // The frame's record has a fixed place in the block, so a plan without a frame gets a default
    // one, which it keeps after the save.
    if (!grid) grid = std::make_unique<Tpertgrid>();
    grid->SaveToFile(handle);
    SaveCustomResources(handle);
    SaveShownResources(handle);
    GanttState(*ganttChart).SaveToFile(handle);
    GanttState(*ganttSecond).SaveToFile(handle);
    GanttState(*ganttScreen).SaveToFile(handle);
    groups.SaveToFile(handle);
    resourceScreenBrush.SaveToFile(handle);
    resourcePrintBrush.SaveToFile(handle);
    scaleIntervals.SaveToFile(handle);
    restDays->SaveToFile(handle);
    timeDataShowMode.SaveToFile(handle);
    SaveAnnotations(handle);
    resources.SaveToFile(handle);
    SaveDisplacements(handle);
}

void Tpertgra::LoadMainBlock(int handle)
{
    const auto version = static_cast<std::uint32_t>(ReadInt32(handle));
    // Version 0 stands for an empty block: nothing follows the number, and the plan keeps its
    // values.
    if (version == 0) return;
    titleFont->LoadFromFile(handle);
    workFont->LoadFromFile(handle);
    nodeFont->LoadFromFile(handle);
    LoadDrawMetrics(handle);
    // The frame's record has to be read even when the plan has no frame yet, or the parts after it
    // would start at the wrong place.
    if (!grid) grid = std::make_unique<Tpertgrid>();
    grid->LoadFromFile(handle);
    LoadCustomResources(handle);
    LoadShownResources(handle);
    GanttState(*ganttChart).LoadFromFile(handle);
    GanttState(*ganttSecond).LoadFromFile(handle);
    GanttState(*ganttScreen).LoadFromFile(handle);
    groups.LoadFromFile(handle);
    resourceScreenBrush.LoadFromFile(handle);
    resourcePrintBrush.LoadFromFile(handle);
    scaleIntervals.LoadFromFile(handle);
    restDays->LoadFromFile(handle);
    timeDataShowMode.LoadFromFile(handle);
    ReadAnnotations(handle);
    // An older block ends earlier. Reading on regardless would take the bytes that follow the
    // block for a resource list: version 1 ends after the annotations, version 2 after the
    // resources.
    if (version >= 2) resources.LoadFromFile(handle);
    if (version >= 3) LoadDisplacements(handle);
}

void Tpertgra::SaveCustomResources(int handle) const { SaveCustomResourceTable(handle, customResources); }

void Tpertgra::LoadCustomResources(int handle) { LoadCustomResourceTable(handle, customResources); }

void Tpertgra::SaveAnnotations(int handle) const
{
    WriteInt32(handle, static_cast<std::int32_t>(annotations.size()));
    for (const auto& a : annotations) a->SaveToFile(handle);
}

void Tpertgra::ReadAnnotations(int handle) { ReadAnnotationList(handle, false); }

void Tpertgra::ReadAnnotationsOld(int handle) { ReadAnnotationList(handle, true); }

void Tpertgra::ReadAnnotationList(int handle, bool oldest)
{
    // The count is checked before any record is created: a negative one marks the file as damaged,
    // and one too large for the file ends the reading. At 4 bytes a record, a count of 1000 needs
    // at least 4000 bytes.
    const std::int32_t count = ReadInt32(handle);
    if (count < 0) {
        FileMarkDamaged(handle);
        return;
    }
    if (!FitsInFile(handle, static_cast<std::uint64_t>(count), kMinAnnotationBytes)) return;
    // Damage is tested before each record, so a record that turns out damaged while being read is
    // still added to the list, and the loop stops after it.
    for (std::int32_t i = 0; i < count && !FileIsDamaged(handle); ++i) {
        // A new annotation starts from the defaults and a font of its own.
        auto a = std::make_unique<TBiaoZhu>();
        // The two record layouts differ only in this call; the count and its checks are the same
        // for both.
        if (oldest) a->LoadFromFileOld(handle);
        else a->LoadFromFile(handle);
        annotations.push_back(std::move(a));
    }
}
