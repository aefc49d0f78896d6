// Readers of the two older generations of plan files: network sections of
// version 2, which hold the single settings as fixed fields, and the oldest
// files, whose layout depends on the program version that wrote them. Nothing
// writes these layouts any more; a plan read from them is saved as a current
// section.
#include "plan/pertgra.h"

#include "calendar/chart_frame.h"
#include "calendar/rest_days.h"
#include "core/record_io.h"
#include "core/zktime.h"
#include "file/draw_metrics_record.h"
#include "model/edge.h"
#include "model/vertex.h"
#include "plan/gantt_state.h"
#include "resources/custom_resource_table.h"

#include <cmath>

namespace {

// The oldest files store this value in the active metrics' reserved float.
constexpr float kOldestReservedFloat = 10.0f;
// Program versions at which the oldest layout gained elements.
constexpr double kGanttStatesSince = 1.1;
constexpr double kNodeFontSince = 1.2;
constexpr double kNotesAbove = 1.28;
constexpr double kTimeDataAbove = 1.38;
constexpr double kKindColorsAbove = 1.5;
constexpr double kBrushesAbove = 1.519;
constexpr double kTimeDataFlagsAbove = 1.529;
constexpr double kAnnotationsAbove = 1.539;
// Above this program version an older envelope holds a current section.
constexpr double kCurrentSectionAbove = 1.54;

// A project start cut back to 00:00 of its day.
std::int32_t StartOfDay(std::int32_t seconds) { return DateTimeToSeconds(std::trunc(SecondsToDateTime(seconds))); }

std::string ReadStreamText(int handle) { return ConvertToStdString(ReadStreamString(handle)); }

// The font body of the oldest files into a font holder; returns its colour.
TColor ReadOldFont(int handle, TZkFont& font)
{
    TFont body;
    ReadFontRecordV2(handle, body);
    font.GetFont().Assign(body);
    return body.Color;
}

TColor ReadOldFontColor(int handle)
{
    TFont body;
    ReadFontRecordV2(handle, body);
    return body.Color;
}

// The colours and line widths of the three work kinds, then the progress date:
// the same ten fields in every layout that has them.
void ReadKindColorsAndProgressDate(Tpertgra& plan, int handle)
{
    ReadField(handle, plan.auxiliaryScreenColor);
    ReadField(handle, plan.auxiliaryPrintColor);
    ReadField(handle, plan.suspendedScreenColor);
    ReadField(handle, plan.suspendedPrintColor);
    ReadField(handle, plan.thirdKindScreenColor);
    ReadField(handle, plan.thirdKindPrintColor);
    ReadField(handle, plan.auxiliaryLineWidth);
    ReadField(handle, plan.suspendedLineWidth);
    ReadField(handle, plan.thirdKindLineWidth);
    ReadField(handle, plan.progressDate);
}

} // namespace

// ---- sections of version 2 ----

bool Tpertgra::LoadFromFileV2(int handle, std::uint32_t sectionVersion)
{
    if (sectionVersion < 2) return false;
    LoadMainBlockV2(handle);
    if (!LoadNodesAndWorksV2(handle)) return false;
    return FinishLoading(handle, true);
}

void Tpertgra::LoadMainBlockV2(int handle)
{
    title = ReadCountedString(handle);
    GanttState(*ganttChart).title = ReadCountedString(handle);
    ReadCountedString(handle); // where the plan was once saved
    titleFont->LoadFromFile(handle);
    ReadField(handle, titlePrintColor);
    ReadField(handle, titleScreenColor);
    ReadField(handle, titleGap);
    ReadField(handle, GanttState(*ganttChart).titleDistance);
    ReadFlag(handle, showTitleWithoutGrid);
    ReadInt32(handle);
    ReadField(handle, projectStart);
    projectStart = StartOfDay(projectStart);
    ReadDrawMetricsImage(handle, metrics);
    ReadDrawMetricsImage(handle, printMetrics);
    ReadDrawMetricsImage(handle, screenMetrics);
    ReadFlag(handle, showGrid);
    ReadFlag(handle, networkView);
    workFont->LoadFromFile(handle);
    ReadField(handle, workTextPrintColor);
    ReadField(handle, workTextScreenColor);
    ReadFlag(handle, showFinishFlag);
    ReadField(handle, networkKind);
    nodeFont->LoadFromFile(handle);
    if (!grid) grid = std::make_unique<Tpertgrid>();
    grid->LoadFromFile(handle);
    LoadCustomResources(handle);
    LoadShownResources(handle);
    GanttState(*ganttChart).LoadFromFile(handle);
    GanttState(*ganttSecond).LoadFromFile(handle);
    GanttState(*ganttScreen).LoadFromFile(handle);
    groups.LoadFromFile(handle);
    ReadField(handle, showWorkTimeData);
    ReadKindColorsAndProgressDate(*this, handle);
    ReadInt32(handle);
    resourceScreenBrush.LoadFromFile(handle);
    resourcePrintBrush.LoadFromFile(handle);
    scaleIntervals.LoadFromFile(handle);
    LoadRestDaysOld(handle);
    ReadFlag(handle, showProgressLine);
    timeDataShowMode.LoadFromFile(handle);
    ReadAnnotations(handle);
}

bool Tpertgra::LoadNodesAndWorksV2(int handle)
{
    const std::int32_t count = ReadInt32(handle);
    if (count < 0) {
        FileMarkDamaged(handle);
        return false;
    }
    if (!FitsInFile(handle, static_cast<std::uint64_t>(count), 8)) return false;
    DestroyNodes();
    FileSeek(handle, static_cast<std::int64_t>(count) * 4, soFromCurrent);
    nodes.resize(static_cast<std::size_t>(count));
    if (!ReadNodeChains(handle, false, 0.0)) return false;
    // Stored degrees may disagree with the works; the works decide.
    RecountInDegrees();
    RecountOutDegrees();
    return true;
}

// ---- the oldest files ----

bool Tpertgra::LoadFromOldFile(int handle, const std::string& path, double programVersion)
{
    SetFileName(path);
    SetHasBeenSaved(true);
    SetModified(false);
    if (programVersion > kCurrentSectionAbove) return LoadFromFile(handle);
    LoadSettingsOld(handle, programVersion);
    if (!LoadNodesAndWorksOld(handle, programVersion)) return false;
    // Below 1.2 the settings that follow the works belong to the property dialog.
    if (programVersion < kNodeFontSince && !LoadOldDialogSettings(handle)) return false;
    return FinishLoading(handle, false);
}

void Tpertgra::LoadSettingsOld(int handle, double p)
{
    title = ReadStreamText(handle);
    GanttState(*ganttChart).title = ReadStreamText(handle);
    ReadStreamText(handle); // where the plan was once saved
    const TColor titleColor = ReadOldFont(handle, *titleFont);
    titlePrintColor = titleColor;
    titleScreenColor = titleColor;
    ReadField(handle, titleGap);
    ReadField(handle, GanttState(*ganttChart).titleDistance);
    ReadFlag(handle, showTitleWithoutGrid);

    // Every non-zero identifier stands for one node, read after the settings.
    const std::int32_t count = ReadInt32(handle);
    DestroyNodes();
    if (count < 0) {
        FileMarkDamaged(handle);
        return;
    }
    if (!FitsInFile(handle, static_cast<std::uint64_t>(count), 4)) return;
    std::size_t slots = 0;
    for (std::int32_t i = 0; i < count; ++i)
        if (ReadInt32(handle) != 0) ++slots;

    ReadInt32(handle);
    ReadField(handle, projectStart);
    projectStart = StartOfDay(projectStart);
    ReadInt32(handle);
    ReadDrawMetricsImage(handle, metrics);
    metrics.reservedFloat = kOldestReservedFloat;
    ReadDrawMetricsImage(handle, printMetrics);
    ReadDrawMetricsImage(handle, screenMetrics);
    ReadFlag(handle, showGrid);
    ReadFlag(handle, networkView);
    ReadOldFont(handle, *workFont);
    workTextPrintColor = ReadOldFontColor(handle);
    workTextScreenColor = ReadOldFontColor(handle);
    if (p >= kNodeFontSince) {
        ReadFlag(handle, showFinishFlag);
        ReadField(handle, networkKind);
        ReadOldFont(handle, *nodeFont);
    }
    if (!grid) grid = std::make_unique<Tpertgrid>();
    grid->LoadHeadOld(grid->ScreenColors, handle, p);
    grid->LoadHeadOld(grid->PrintColors, handle, p);
    if (p >= kNodeFontSince) grid->LoadFromFileOld(handle, p);
    LoadCustomResourceTableOld(handle, customResources);
    LoadShownResourcesOld(handle);
    if (p >= kGanttStatesSince) {
        GanttState(*ganttChart).LoadFromFileOld(handle, p);
        GanttState(*ganttSecond).LoadFromFileOld(handle, p);
        GanttState(*ganttScreen).LoadFromFileOld(handle, p);
    }
    if (p > kNotesAbove) groups.LoadFromFileOld(handle);
    if (p > kTimeDataAbove) ReadField(handle, showWorkTimeData);
    if (p > kKindColorsAbove) {
        ReadKindColorsAndProgressDate(*this, handle);
    }
    if (p > kBrushesAbove) {
        ReadInt32(handle);
        resourceScreenBrush.LoadFromFileOld(handle);
        resourcePrintBrush.LoadFromFileOld(handle);
        scaleIntervals.LoadFromFileOld(handle);
        LoadRestDaysOld(handle);
        ReadFlag(handle, showProgressLine);
    }
    if (p > kTimeDataFlagsAbove) timeDataShowMode.LoadFromFileOld(handle);
    if (p > kAnnotationsAbove) ReadAnnotationsOld(handle);
    nodes.resize(slots);
}

bool Tpertgra::LoadNodesAndWorksOld(int handle, double programVersion)
{
    if (nodes.empty() || FileIsDamaged(handle)) {
        DestroyNodes();
        return false;
    }
    if (!ReadNodeChains(handle, true, programVersion)) return false;
    // Stored degrees may disagree with the works; the works decide.
    RecountInDegrees();
    RecountOutDegrees();
    return true;
}

void Tpertgra::LoadShownResourcesOld(int handle) { ReadStreamStringList(handle, shownResources); }

void Tpertgra::LoadRestDaysOld(int handle)
{
    const std::int32_t count = ReadInt32(handle);
    if (count < 0) {
        FileMarkDamaged(handle);
        return;
    }
    if (!FitsInFile(handle, static_cast<std::uint64_t>(count), 4)) return;
    TPertTime_out list;
    list.Intervals.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t day = ReadInt32(handle);
        list.Intervals.emplace_back(day, DateTimeToSeconds(SecondsToDateTime(day) + 1.0));
    }
    list.Normalize();
    SetRestDays(list);
}
