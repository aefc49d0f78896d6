// The plan's single-valued settings as six typed lists (integers, reals, flags,
// times, colours, texts), each with a version of its own so that a reader knows
// how many of its elements to take.
#include "plan/pertgra.h"

#include "core/record_io.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kIntListVersion = 2;
constexpr std::int32_t kDoubleListVersion = 1;
constexpr std::int32_t kFlagListVersion = 2;
constexpr std::int32_t kTimeListVersion = 1;
constexpr std::int32_t kColorListVersion = 1;
constexpr std::int32_t kTextListVersion = 1;
constexpr std::size_t kFlagCount = 9;

// An element when the list has it; the member keeps its value otherwise.
template <typename T, typename U>
void Take(const std::vector<T>& list, std::size_t i, U& member)
{
    if (i < list.size()) member = static_cast<U>(list[i]);
}

} // namespace

void Tpertgra::SaveIntSettings(int handle) const
{
    WriteInt32(handle, kIntListVersion);
    TZkFile().WriteVector(std::vector<std::int32_t>{titleGap, networkKind, showWorkTimeData, auxiliaryLineWidth,
                                                    suspendedLineWidth, thirdKindLineWidth, showResourceValues,
                                                    dateMode},
                          handle);
}

void Tpertgra::LoadIntSettings(int handle)
{
    const auto version = static_cast<std::uint32_t>(ReadInt32(handle));
    if (version == 0) return;
    std::vector<std::int32_t> list;
    TZkFile().ReadVector(list, handle);
    Take(list, 0, titleGap);
    Take(list, 1, networkKind);
    Take(list, 2, showWorkTimeData);
    Take(list, 3, auxiliaryLineWidth);
    Take(list, 4, suspendedLineWidth);
    Take(list, 5, thirdKindLineWidth);
    Take(list, 6, showResourceValues);
    // Lists of version 1 end before the date format; other versions do not say
    // what their eighth element means.
    if (version == 2) Take(list, 7, dateMode);
}

void Tpertgra::SaveDoubleSettings(int handle) const
{
    WriteInt32(handle, kDoubleListVersion);
    TZkFile().WriteVector(std::vector<double>{}, handle);
}

void Tpertgra::LoadDoubleSettings(int handle)
{
    if (ReadInt32(handle) == 0) return;
    std::vector<double> unused;
    TZkFile().ReadVector(unused, handle);
}

void Tpertgra::SaveFlagSettings(int handle) const
{
    WriteInt32(handle, kFlagListVersion);
    TZkFile().WriteVector(std::vector<bool>{showTitleWithoutGrid, showGrid, networkView, showFinishFlag,
                                            showProgressLine, calendarDays, criticalDoubleLine, showTitleFrame,
                                            showTitleLine},
                          handle);
}

void Tpertgra::LoadFlagSettings(int handle)
{
    if (ReadInt32(handle) == 0) return;
    // A flag the list does not carry becomes false.
    std::vector<bool> flags(kFlagCount, false);
    TZkFile().ReadVectorFixed(flags, handle);
    showTitleWithoutGrid = flags[0];
    showGrid = flags[1];
    networkView = flags[2];
    showFinishFlag = flags[3];
    showProgressLine = flags[4];
    calendarDays = flags[5];
    criticalDoubleLine = flags[6];
    showTitleFrame = flags[7];
    showTitleLine = flags[8];
}

void Tpertgra::SaveTimeSettings(int handle) const
{
    WriteInt32(handle, kTimeListVersion);
    TZkFile().WriteVector(std::vector<std::int32_t>{projectStart, progressDate, displayRangeStart, displayRangeEnd},
                          handle);
}

void Tpertgra::LoadTimeSettings(int handle)
{
    if (ReadInt32(handle) == 0) return;
    std::vector<std::int32_t> list;
    TZkFile().ReadVector(list, handle);
    Take(list, 0, projectStart);
    Take(list, 1, progressDate);
    Take(list, 2, displayRangeStart);
    Take(list, 3, displayRangeEnd);
}

void Tpertgra::SaveColorSettings(int handle) const
{
    WriteInt32(handle, kColorListVersion);
    // Title and work texts come print colour first, the three work kinds screen colour first.
    TZkFile().WriteVector(std::vector<std::int32_t>{titlePrintColor, titleScreenColor, workTextPrintColor,
                                                    workTextScreenColor, auxiliaryScreenColor, auxiliaryPrintColor,
                                                    suspendedScreenColor, suspendedPrintColor, thirdKindScreenColor,
                                                    thirdKindPrintColor},
                          handle);
}

void Tpertgra::LoadColorSettings(int handle)
{
    if (ReadInt32(handle) == 0) return;
    std::vector<std::int32_t> list;
    TZkFile().ReadVector(list, handle);
    Take(list, 0, titlePrintColor);
    Take(list, 1, titleScreenColor);
    Take(list, 2, workTextPrintColor);
    Take(list, 3, workTextScreenColor);
    Take(list, 4, auxiliaryScreenColor);
    Take(list, 5, auxiliaryPrintColor);
    Take(list, 6, suspendedScreenColor);
    Take(list, 7, suspendedPrintColor);
    Take(list, 8, thirdKindScreenColor);
    Take(list, 9, thirdKindPrintColor);
}

void Tpertgra::SaveTextSettings(int handle) const
{
    WriteInt32(handle, kTextListVersion);
    TZkFile().WriteStringVector({title, fileName}, handle);
}

void Tpertgra::LoadTextSettings(int handle)
{
    if (ReadInt32(handle) == 0) return;
    std::vector<std::string> list;
    TZkFile().ReadStringVector(list, handle);
    Take(list, 0, title);
    // The stored file name is where the plan was once saved; the document keeps
    // the path it is being opened from.
}
