// The work-data record: version 6 written (scalar fields in counted lists by
// type, then font, own bar style, custom information and typed resource list);
// versions 2 to 5 and the unversioned record of the oldest files read.
#include "core/record_io.h"
#include "core/zktime.h"
#include "model/workdata.h"

#include <array>

namespace {

// LoadFromFile reads anything above 5 in the current layout, so raising this number for a changed
// layout needs a new branch there.
constexpr std::int32_t WorkdataRecordVersion = 6;

// Durations and starts of versions 2 to 5 keep whole hours only.
constexpr int WholeHours = 3;

// Program versions of the oldest files from which a field is stored.
constexpr double GroupFieldsSince = 1.2;
constexpr double QuantityUnitSince = 1.28;
constexpr double WorkNumberSince = 1.38;
constexpr double CompletionRatioSince = 1.5;
// Below this the stored completion ratio means nothing.
constexpr double CompletionRatioValidSince = 1.509;

std::string ReadStreamText(int handle) { return ConvertToStdString(ReadStreamString(handle)); }

// Durations and starts of the older records are floats; at the end of the file
// the value stays as it was.
double ReadOlderFloat(int handle, double current)
{
    // The current value is narrowed too, so what comes back at the end of the file has float
    // precision: 0.1 returns as about 0.1000000015.
    float v = NarrowToFloat(current);
    ReadField(handle, v);
    return v;
}

} // namespace

// LoadFromFile picks values by their position in each list, so the order within a list is part of
// the format. A new value belongs at the end of its list, where a shorter list simply lacks it.
// The resource uses are not written, as loading rebuilds them from the typed list.
void Tworkdata::SaveToFile(int handle) const
{
    TZkFile file;
    WriteInt32(handle, WorkdataRecordVersion);
    file.WriteVector(std::vector<bool>{customFont, customLineWidth, customLineColor, customLineStyle, critical},
                     handle);
    file.WriteVector(std::vector<double>{duration, start, quantity, completionRatio, milestoneWidth}, handle);
    file.WriteVector(
        std::vector<std::int32_t>{lineWidth, placement, namePosition, groupNumber, workNumber, ownBarStyleFlag},
        handle);
    // A list of its own although its element type matches the one before; joining the two would
    // shift everything after them for the reader.
    file.WriteVector(std::vector<std::int32_t>{lineColor}, handle);
    file.WriteStringVector({name, lineStyle, type, captionText, groupName, quantityUnit, budgetCategory, spareText},
                           handle);
    font.Get().SaveToFile(handle);
    // Written whether or not the work uses its own style, so the record has the same sequence for
    // every work.
    ownBarStyle.Get().SaveToFile(handle);
    WriteShowDataList(customInfo, handle);
    resList.SaveToFile(handle);
}

void Tworkdata::LoadFromFile(int handle)
{
    // Read as unsigned, so the test below sends just 0 to 5 to the older reader.
    const auto version = static_cast<std::uint32_t>(ReadInt32(handle));
    if (version <= 5) {
        LoadFromFileV2To5(version, handle);
        return;
    }
    // Each list is read into an array on the stack: a plan reads this record
    // for every work. Elements a shorter list lacks take these first values.
    TZkFile file;
    std::array<bool, 5> flags;
    // A list of three flags would leave customLineStyle and critical true. The numbers and
    // integers further down fall back to 0 instead.
    flags.fill(true);
    file.ReadVectorFixed(flags, handle);
    customFont = flags[0];
    customLineWidth = flags[1];
    customLineColor = flags[2];
    customLineStyle = flags[3];
    critical = flags[4];

    std::array<double, 5> numbers{};
    file.ReadVectorFixed(numbers, handle);
    // Duration and start go through their setters so that the stamps move when data is loaded into
    // a work already in use.
    SetDuration(numbers[0]);
    SetStart(numbers[1]);
    quantity = numbers[2];
    completionRatio = numbers[3];
    milestoneWidth = numbers[4];

    std::array<std::int32_t, 6> ints{};
    file.ReadVectorFixed(ints, handle);
    lineWidth = ints[0];
    placement = ints[1];
    namePosition = ints[2];
    groupNumber = ints[3];
    workNumber = ints[4];
    ownBarStyleFlag = ints[5];
    std::array<std::int32_t, 1> color{};
    file.ReadVectorFixed(color, handle);
    lineColor = color[0];

    std::array<std::string, 8> texts;
    // The indexes below must follow the order in which SaveToFile lists the texts.
    file.ReadStringVectorFixed(texts, handle);
    name = std::move(texts[0]);
    lineStyle = std::move(texts[1]);
    type = std::move(texts[2]);
    captionText = std::move(texts[3]);
    groupName = std::move(texts[4]);
    quantityUnit = std::move(texts[5]);
    budgetCategory = std::move(texts[6]);
    spareText = std::move(texts[7]);

    font.Edit().LoadFromFile(handle);
    font.Settle();
    ownBarStyle.LoadFromFile(handle);
    ReadShowDataList(customInfo, handle);
    resList.LoadFromFile(handle);
    // Has to follow the loading of resList, from which the uses are derived.
    RebuildResourceUses(resourceUses);
    // Cleared explicitly, since the same object may have been filled from an older record before.
    readFromOlderRecord = false;
}

// Versions 0 and 1 return with nothing read and nothing changed. The fields follow one another
// without lengths or tags, so each read and skip must keep its place, or all later fields would be
// taken from the wrong bytes.
void Tworkdata::LoadFromFileV2To5(std::uint32_t version, int handle)
{
    if (version < 2) return;
    name = ReadCountedString(handle);
    font.Edit().LoadFromFile(handle);
    font.Settle();
    ReadFlag(handle, customFont);
    ReadFlag(handle, customLineWidth);
    ReadFlag(handle, customLineColor);
    ReadFlag(handle, customLineStyle);
    ReadField(handle, lineWidth);
    ReadField(handle, lineColor);
    lineStyle = ReadCountedString(handle);
    ReadField(handle, placement);
    ReadField(handle, namePosition);
    // Kept in a local, as is the start, and passed to the setter only after truncation, so the
    // stamps move for the final value alone.
    const double storedDuration = ReadOlderFloat(handle, duration);
    type = ReadCountedString(handle);
    SkipBytes(handle, 8);
    const double storedStart = ReadOlderFloat(handle, start);
    ReadFlag(handle, critical);
    captionText = ReadCountedString(handle);
    groupName = ReadCountedString(handle);
    ReadField(handle, groupNumber);
    ReadField(handle, quantity);
    quantityUnit = ReadCountedString(handle);
    LoadResourceUses(handle, resourceUses);
    budgetCategory = ReadCountedString(handle);
    spareText = ReadCountedString(handle);
    SkipBytes(handle, 8);
    SkipBytes(handle, 8);
    ReadField(handle, workNumber);
    ReadField(handle, completionRatio);
    SetDuration(TZkTime::TruncateTime(storedDuration, WholeHours));
    SetStart(TZkTime::TruncateTime(storedStart, WholeHours));
    // Later versions append to the end of the record. A version 3 record supplies the milestone
    // width but no bar style or custom information, and those members keep the values they had.
    if (version >= 3) ReadField(handle, milestoneWidth);
    if (version >= 4) {
        ReadField(handle, ownBarStyleFlag);
        ownBarStyle.LoadFromFile(handle);
    }
    if (version >= 5) ReadShowDataList(customInfo, handle);
    readFromOlderRecord = true;
}

// This layout has no version number of its own, so the program version decides which fields are
// present. Its texts are stream strings rather than counted ones, and duration and start are taken
// as read, without the truncation to whole hours. A file of version 1.3 has the group fields and
// the quantity unit, but no budget category, work number or completion ratio.
void Tworkdata::LoadFromFileOld(int handle, double v)
{
    name = ReadStreamText(handle);
    ReadFontRecordV2(handle, font.Edit().GetFont());
    font.Settle();
    ReadFlag(handle, customFont);
    ReadFlag(handle, customLineWidth);
    ReadFlag(handle, customLineColor);
    ReadFlag(handle, customLineStyle);
    ReadField(handle, lineWidth);
    ReadField(handle, lineColor);
    lineStyle = ReadStreamText(handle);
    ReadField(handle, placement);
    ReadField(handle, namePosition);
    SetDuration(ReadOlderFloat(handle, duration));
    type = ReadStreamText(handle);
    SkipBytes(handle, 8);
    SetStart(ReadOlderFloat(handle, start));
    ReadFlag(handle, critical);
    if (v >= GroupFieldsSince) {
        captionText = ReadStreamText(handle);
        groupName = ReadStreamText(handle);
        ReadField(handle, groupNumber);
        ReadField(handle, quantity);
    }
    if (v >= QuantityUnitSince) quantityUnit = ReadStreamText(handle);
    // The uses stand between the quantity unit and the budget category in files of every program
    // version, so this call is outside the version tests.
    LoadResourceUsesOld(handle, resourceUses, v);
    if (v >= WorkNumberSince) {
        budgetCategory = ReadStreamText(handle);
        spareText = ReadStreamText(handle);
        SkipBytes(handle, 8);
        SkipBytes(handle, 8);
        ReadField(handle, workNumber);
    }
    if (v >= CompletionRatioSince) {
        ReadField(handle, completionRatio);
        // The ratio is read first even when it will be dropped, because its bytes are in the file
        // and must be passed. Version 1.505 reads it and falls back to -0.01, 1.509 keeps it.
        if (v < CompletionRatioValidSince) completionRatio = -0.01;
    }
    // Tells the plan's reader to rebuild the typed resource list, as only the uses were filled
    // here.
    readFromOlderRecord = true;
}
