#include "explain/legend_sample.h"

#include "core/record_io.h"

void TPertTuli::SetDefaults()
{
    Reserved1 = 0;
    Reserved2 = 0;
    TuliWidth = 0.0;
    TuliHeight = 0.0;
}

bool TPertTuli::IsEqual(const TPertTuli& other) const
{
    return Reserved1 == other.Reserved1 && Reserved2 == other.Reserved2 && TuliWidth == other.TuliWidth &&
           TuliHeight == other.TuliHeight && ShowSuspended == other.ShowSuspended &&
           ShowAuxiliary == other.ShowAuxiliary && ShowDummy == other.ShowDummy;
}

void TPertTuli::SaveToFile(int handle) const
{
    WriteInt32(handle, 2);
    WriteInt32(handle, Reserved1);
    WriteInt32(handle, Reserved2);
    WriteDouble(handle, TuliWidth);
    WriteDouble(handle, TuliHeight);
    WriteField(handle, ShowSuspended);
    WriteField(handle, ShowAuxiliary);
    WriteField(handle, ShowDummy);
}

void TPertTuli::LoadFromFile(int handle)
{
    if (static_cast<std::uint32_t>(ReadInt32(handle)) < 2) return;
    ReadBody(handle);
}

void TPertTuli::LoadFromOldFile(int handle) { ReadBody(handle); }

void TPertTuli::ReadBody(int handle)
{
    ReadField(handle, Reserved1);
    ReadField(handle, Reserved2);
    ReadField(handle, TuliWidth);
    ReadField(handle, TuliHeight);
    ReadField(handle, ShowSuspended);
    ReadField(handle, ShowAuxiliary);
    ReadField(handle, ShowDummy);
}
