/*
 * Moves a ruler's settings between memory, the plan file and the settings dialog; nothing here
 * draws. RestoreDefaults, the two loaders and SetSettings each fill a different set of fields, and
 * what one of them leaves out keeps its earlier value, so defaults belong before a load or a
 * snapshot. SaveToFile and LoadFromFile walk the same fields in the same order, and a change to
 * one needs the matching change in the other.
 */
#include "calendar/time_ruler.h"

#include "calendar/frame_snapshots.h"
#include "core/record_io.h"
#include "platform/text.h"

namespace {

// The typeface name in GBK, converted on the first call and shared by the default fonts from then
// on.
const std::string& SongTi()
{
    static const std::string name = platform::Utf8ToGbk("宋体");
    return name;
}

} // namespace

void Tprojectscale::RestoreDefaults(const std::string& title)
{
    // Reserved2 and the run-time fields are not reset here.
    Title = title;
    TitleFont.SetFont(SongTi(), 9, clLime);
    TitleWidth = 50;
    Reserved1 = 1;
    ScaleFont.SetFont(SongTi(), 8, clLime);
    Height = 20;
    ScaleLineWidth = 1;
    LineColor = clTeal;
    LabelSpacing = 60;
    TickSpacing = 5;
    EdgeLineWidth = 1;
    GridLine = false;
    GridLineColor = clOlive;
    GridLineWidth = 1;
}

// The four font accessors use the holder without a check, so it must not be null.
void Tprojectscale::GetTitleFont(TZkFont* holder) const { holder->Assign(TitleFont); }
void Tprojectscale::SetTitleFont(const TZkFont* holder) { TitleFont.Assign(*holder); }
void Tprojectscale::GetScaleFont(TZkFont* holder) const { holder->Assign(ScaleFont); }
void Tprojectscale::SetScaleFont(const TZkFont* holder) { ScaleFont.Assign(*holder); }

void Tprojectscale::Assign(const Tprojectscale& other)
{
    if (&other == this) return;
    Title = other.Title;
    TitleFont.Assign(other.TitleFont);
    TitleWidth = other.TitleWidth;
    ScaleFont.Assign(other.ScaleFont);
    ScaleLineWidth = other.ScaleLineWidth;
    LabelSpacing = other.LabelSpacing;
    TickSpacing = other.TickSpacing;
    LineColor = other.LineColor;
    EdgeLineWidth = other.EdgeLineWidth;
    GridLine = other.GridLine;
    GridLineColor = other.GridLineColor;
    GridLineWidth = other.GridLineWidth;
    Height = other.Height;
}

bool Tprojectscale::IsEqual(const Tprojectscale* other) const
{
    // A null ruler compares as unequal instead of being read.
    if (!other) return false;
    return Title == other->Title && TitleFont.IsEqual(other->TitleFont) && TitleWidth == other->TitleWidth &&
           ScaleFont.IsEqual(other->ScaleFont) && ScaleLineWidth == other->ScaleLineWidth &&
           LabelSpacing == other->LabelSpacing && TickSpacing == other->TickSpacing && LineColor == other->LineColor &&
           EdgeLineWidth == other->EdgeLineWidth && GridLine == other->GridLine &&
           GridLineColor == other->GridLineColor && GridLineWidth == other->GridLineWidth && Height == other->Height;
}

// Version 2: int32 version; counted title; int32 height, title width, first
// reserved; title font and scale font records (version 3); int32 second
// reserved, scale line width, label spacing, tick spacing, line colour, edge
// line width; grid-line flag byte.
void Tprojectscale::SaveToFile(int handle) const
{
    WriteInt32(handle, 2);
    WriteCountedString(handle, Title);
    WriteInt32(handle, Height);
    WriteInt32(handle, TitleWidth);
    WriteInt32(handle, Reserved1);
    TitleFont.SaveToFile(handle);
    ScaleFont.SaveToFile(handle);
    WriteInt32(handle, Reserved2);
    WriteInt32(handle, ScaleLineWidth);
    WriteInt32(handle, LabelSpacing);
    WriteInt32(handle, TickSpacing);
    WriteInt32(handle, LineColor);
    WriteInt32(handle, EdgeLineWidth);
    WriteFlag(handle, GridLine);
}

void Tprojectscale::LoadFromFile(int handle)
{
    // Below version 2 the version is all that is read and no field changes. A negative version,
    // taken as unsigned, passes the test and is read in full.
    if (static_cast<std::uint32_t>(ReadInt32(handle)) < 2) return;
    Title = ReadCountedString(handle);
    ReadField(handle, Height);
    ReadField(handle, TitleWidth);
    ReadField(handle, Reserved1);
    TitleFont.LoadFromFile(handle);
    ScaleFont.LoadFromFile(handle);
    ReadField(handle, Reserved2);
    ReadField(handle, ScaleLineWidth);
    ReadField(handle, LabelSpacing);
    ReadField(handle, TickSpacing);
    ReadField(handle, LineColor);
    ReadField(handle, EdgeLineWidth);
    ReadFlag(handle, GridLine);
}

void Tprojectscale::LoadFromFileOld(int handle)
{
    // This block spells each font out as name, size and colour instead of using font records, and
    // the height closes it rather than following the title.
    Title = ConvertToStdString(ReadStreamString(handle));

    std::string name = ConvertToStdString(ReadStreamString(handle));
    std::int32_t size = 0;
    ReadField(handle, size);
    // This byte stands in the title font but not in the scale font below; it is read and dropped
    // to keep the later fields in step.
    std::uint8_t unused = 0;
    ReadField(handle, unused);
    TColor color = 0;
    ReadField(handle, color);
    TitleFont.SetFont(name, size, color);
    ReadField(handle, TitleWidth);
    ReadField(handle, Reserved1);

    name = ConvertToStdString(ReadStreamString(handle));
    // Size and colour go back to 0 so that the scale font cannot inherit the title font's values
    // should a read leave them unset.
    size = 0;
    ReadField(handle, size);
    color = 0;
    ReadField(handle, color);
    ScaleFont.SetFont(name, size, color);
    ReadField(handle, Reserved2);
    ReadField(handle, ScaleLineWidth);
    ReadField(handle, LabelSpacing);
    ReadField(handle, TickSpacing);
    ReadField(handle, LineColor);
    ReadField(handle, EdgeLineWidth);
    ReadFlag(handle, GridLine);
    ReadField(handle, Height);
}

projectscale Tprojectscale::GetSettings() const
{
    // The fonts, the grid-line colour and the reserved values are not filled in here.
    projectscale r;
    r.scalename = Title;
    r.namewidth = TitleWidth;
    r.scalelinewidth = ScaleLineWidth;
    r.labelspace = LabelSpacing;
    r.tickspace = TickSpacing;
    r.scalelinecl = LineColor;
    r.scalelinewidth2 = EdgeLineWidth;
    r.drawgridline = GridLine;
    r.gridlinewidth = GridLineWidth;
    r.scaleheight = Height;
    return r;
}

void Tprojectscale::SetSettings(const projectscale& r)
{
    // Takes back the same ten fields that GetSettings hands out; the rest of the ruler stays as it
    // is.
    Title = r.scalename;
    TitleWidth = r.namewidth;
    ScaleLineWidth = r.scalelinewidth;
    LabelSpacing = r.labelspace;
    TickSpacing = r.tickspace;
    LineColor = r.scalelinecl;
    EdgeLineWidth = r.scalelinewidth2;
    GridLine = r.drawgridline;
    GridLineWidth = r.gridlinewidth;
    Height = r.scaleheight;
}
