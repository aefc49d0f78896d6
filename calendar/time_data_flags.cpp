/*
 * Hands the show flags to callers as bools in small groups and stores them as raw bytes. The group
 * methods go through Get and Set, while the file methods work on the bytes in Flags directly, so a
 * loaded byte other than 0 or 1 is written back as it was until its flag is set.
 */
#include "calendar/time_data_flags.h"

#include "core/record_io.h"

void TTimeDataShowMode::SetDefaults() { Flags = {1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0, 0}; }

void TTimeDataShowMode::GetTimeParamFlags(bool& es, bool& ef, bool& ls, bool& lf, bool& tf, bool& ff) const
{
    es = Get(ShowES);
    ef = Get(ShowEF);
    ls = Get(ShowLS);
    lf = Get(ShowLF);
    tf = Get(ShowTF);
    ff = Get(ShowFF);
}

void TTimeDataShowMode::SetTimeParamFlags(bool es, bool ef, bool ls, bool lf, bool tf, bool ff)
{
    Set(ShowES, es);
    Set(ShowEF, ef);
    Set(ShowLS, ls);
    Set(ShowLF, lf);
    Set(ShowTF, tf);
    Set(ShowFF, ff);
}

void TTimeDataShowMode::GetLineOptions(bool& connector, bool& nonCriticalOnly) const
{
    connector = Get(ConnectorLine);
    nonCriticalOnly = Get(NonCriticalOnly);
}

void TTimeDataShowMode::SetLineOptions(bool connector, bool nonCriticalOnly)
{
    Set(ConnectorLine, connector);
    Set(NonCriticalOnly, nonCriticalOnly);
}

void TTimeDataShowMode::GetDateParts(bool& year, bool& month, bool& day) const
{
    year = Get(DateYear);
    month = Get(DateMonth);
    day = Get(DateDay);
}

bool TTimeDataShowMode::IsMonthDayOnly() const { return !Get(DateYear) && Get(DateMonth) && Get(DateDay); }

void TTimeDataShowMode::SetMonthDayOnly(bool monthDayOnly)
{
    Set(DateYear, !monthDayOnly);
    Set(DateMonth, true);
    Set(DateDay, true);
}

void TTimeDataShowMode::SaveToFile(int handle) const
{
    WriteInt32(handle, 3);
    for (std::uint8_t f : Flags) WriteField(handle, f);
}

void TTimeDataShowMode::LoadFromFile(int handle)
{
    // The unsigned cast makes a negative version count as a late one: -1 reads all fifteen bytes.
    const auto version = static_cast<std::uint32_t>(ReadInt32(handle));
    if (version < 2) return;
    for (int i = 0; i < 14; ++i) ReadField(handle, Flags[i]);
    // A version 2 record ends at flag 13, so ProjectDays keeps the value it had before the load.
    if (version > 2) ReadField(handle, Flags[ProjectDays]);
}

void TTimeDataShowMode::LoadFromFileOld(int handle)
{
    for (int i = 0; i < 8; ++i) ReadField(handle, Flags[i]);
}
