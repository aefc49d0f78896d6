// The plan's single-valued settings as six typed lists (integers, reals, flags,
// times, colours, texts), each with a version of its own so that a reader knows
// how many of its elements to take.
#include "plan/pertgra.h"

#include "core/member_lists.h"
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

// The members of each list in their stored order: writing and reading walk the
// same table.
constexpr std::int32_t Tpertgra::*kIntSettings[] = {&Tpertgra::titleGap,           &Tpertgra::networkKind,
                                                    &Tpertgra::showWorkTimeData,   &Tpertgra::auxiliaryLineWidth,
                                                    &Tpertgra::suspendedLineWidth, &Tpertgra::thirdKindLineWidth,
                                                    &Tpertgra::showResourceValues, &Tpertgra::dateMode};
// Lists of version 1 end before the date format; other versions do not say
// what their eighth element means.
constexpr std::size_t kIntSettingsBeforeDateFormat = 7;
constexpr bool Tpertgra::*kFlagSettings[] = {
    &Tpertgra::showTitleWithoutGrid, &Tpertgra::showGrid,         &Tpertgra::networkView,
    &Tpertgra::showFinishFlag,       &Tpertgra::showProgressLine, &Tpertgra::calendarDays,
    &Tpertgra::criticalDoubleLine,   &Tpertgra::showTitleFrame,   &Tpertgra::showTitleLine};
constexpr std::int32_t Tpertgra::*kTimeSettings[] = {&Tpertgra::projectStart, &Tpertgra::progressDate,
                                                     &Tpertgra::displayRangeStart, &Tpertgra::displayRangeEnd};
// Title and work texts come print colour first, the three work kinds screen colour first.
constexpr std::int32_t Tpertgra::*kColorSettings[] = {&Tpertgra::titlePrintColor,      &Tpertgra::titleScreenColor,
                                                      &Tpertgra::workTextPrintColor,   &Tpertgra::workTextScreenColor,
                                                      &Tpertgra::auxiliaryScreenColor, &Tpertgra::auxiliaryPrintColor,
                                                      &Tpertgra::suspendedScreenColor, &Tpertgra::suspendedPrintColor,
                                                      &Tpertgra::thirdKindScreenColor, &Tpertgra::thirdKindPrintColor};

} // namespace

void Tpertgra::SaveIntSettings(int handle) const
{
    WriteInt32(handle, kIntListVersion);
    TZkFile().WriteVector(MemberValues<std::int32_t>(*this, kIntSettings), handle);
}

void Tpertgra::LoadIntSettings(int handle)
{
    const auto version = static_cast<std::uint32_t>(ReadInt32(handle));
    if (version == 0) return;
    std::vector<std::int32_t> list;
    TZkFile().ReadVector(list, handle);
    SetMemberValues(*this, kIntSettings, list, version == 2 ? std::size(kIntSettings) : kIntSettingsBeforeDateFormat);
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
    TZkFile().WriteVector(MemberValues<bool>(*this, kFlagSettings), handle);
}

void Tpertgra::LoadFlagSettings(int handle)
{
    if (ReadInt32(handle) == 0) return;
    // A flag the list does not carry becomes false.
    std::vector<bool> flags(std::size(kFlagSettings), false);
    TZkFile().ReadVectorFixed(flags, handle);
    SetMemberValues(*this, kFlagSettings, flags);
}

void Tpertgra::SaveTimeSettings(int handle) const
{
    WriteInt32(handle, kTimeListVersion);
    TZkFile().WriteVector(MemberValues<std::int32_t>(*this, kTimeSettings), handle);
}

void Tpertgra::LoadTimeSettings(int handle)
{
    if (ReadInt32(handle) == 0) return;
    std::vector<std::int32_t> list;
    TZkFile().ReadVector(list, handle);
    SetMemberValues(*this, kTimeSettings, list);
}

void Tpertgra::SaveColorSettings(int handle) const
{
    WriteInt32(handle, kColorListVersion);
    TZkFile().WriteVector(MemberValues<std::int32_t>(*this, kColorSettings), handle);
}

void Tpertgra::LoadColorSettings(int handle)
{
    if (ReadInt32(handle) == 0) return;
    std::vector<std::int32_t> list;
    TZkFile().ReadVector(list, handle);
    SetMemberValues(*this, kColorSettings, list);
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
    if (!list.empty()) title = list[0];
    // The stored file name is where the plan was once saved; the document keeps
    // the path it is being opened from.
}
