/*
 * Draws the line that closes a legend column and stores the legend's settings. Both loaders end in
 * ReadBody, whose field order must match what SaveToFile writes after the version number.
 */
#include "explain/legend_sample.h"

#include "core/draw_mode.h"
#include "core/record_io.h"
#include "platform/canvas.h"

void TPertTuli::SetDefaults()
{
    Reserved1 = 0;
    Reserved2 = 0;
    // Sizes of 0 switch the legend off, as DrawLegend needs more than 1.
    TuliWidth = 0.0;
    TuliHeight = 0.0;
}

// The legend holds no font: its rule is exact equality.
bool TPertTuli::IsEqual(const TPertTuli& other) const { return *this == other; }

void TPertTuli::DrawColumnLine(int showMode, int x, int y, const TPertDrawMode& mode, double width, double height) const
{
    // Only modes above 1 get the line, at the column's right edge: x 100 and width 150 give 250.
    if (showMode <= 1) return;
    TCanvas* canvas = mode.Canvas;
    canvas->Pen.Mode = pmCopy;
    canvas->Pen.Style = psSolid;
    const int lineX = static_cast<int>(x + width);
    canvas->MoveTo(lineX, y);
    canvas->LineTo(lineX, static_cast<int>(y + height));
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
    // The comparison is unsigned, so a negative version counts as a large one and the body is
    // read.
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
