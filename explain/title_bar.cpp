/*
 * Keeps the rows and widths of a two-column bar, measures it for placing and carries it to and
 * from a file. Captions and Texts are separate lists that may differ in length, so sizes and
 * drawing go by the row count, the longer of the two. Widths are stored unscaled and multiplied by
 * the draw mode's scale when the bar is measured. The newer and the older file layouts differ in
 * their first part and share one reader for the last four fields.
 */
#include "explain/title_bar.h"

#include "core/draw_mode.h"
#include "core/member_lists.h"
#include "core/record_io.h"
#include "platform/canvas.h"

#include <algorithm>

void TTitleBar::SetDefaults()
{
    Visible = true;
    CaptionWidth = 100.0;
    TextWidth = 200.0;
}

void TTitleBar::Assign(const TTitleBar& other) { *this = other; }

bool TTitleBar::IsEqual(const TTitleBar& other) const
{
    return IsEqualWithFontsByRule(
        *this, other, [](auto& b) -> auto& { return b.Font; });
}

void TTitleBar::GetColumnWidths(double& captionWidth, double& textWidth) const
{
    captionWidth = CaptionWidth;
    textWidth = TextWidth;
}

void TTitleBar::SetColumnWidths(double captionWidth, double textWidth)
{
    CaptionWidth = captionWidth;
    TextWidth = textWidth;
}

int TTitleBar::GetRowCount() const { return static_cast<int>(std::max(Captions.size(), Texts.size())); }

void TTitleBar::GetItems(std::vector<std::string>& captions, std::vector<std::string>& texts) const
{
    captions = Captions;
    texts = Texts;
}

void TTitleBar::SetItems(const std::vector<std::string>& captions, const std::vector<std::string>& texts)
{
    Captions = captions;
    Texts = texts;
}

double TTitleBar::GetDrawWidth(const TPertDrawMode& mode) const
{
    // A hidden bar takes no width; a shown one with columns 100 and 200 takes 600 at a horizontal
    // scale of 2.
    return Visible ? (CaptionWidth + TextWidth) * mode.GetScaleX() : 0.0;
}

double TTitleBar::GetRowHeight(const TPertDrawMode& mode) const
{
    TCanvas* canvas = mode.Canvas;
    // TextHeight measures in the font the canvas holds, so the bar's font has to go in first.
    canvas->Font.Assign(Font.GetFont());
    return canvas->TextHeight(u"工") + 6.0 * mode.GetScaleY();
}

void TTitleBar::SaveToFile(int handle) const
{
    TZkFile f;
    WriteInt32(handle, 2);
    WriteInt32(handle, Left);
    WriteInt32(handle, Top);
    f.WriteStringVector(Captions, handle);
    f.WriteStringVector(Texts, handle);
    Font.SaveToFile(handle);
    WriteFlag(handle, Visible);
    WriteDouble(handle, CaptionWidth);
    WriteDouble(handle, TextWidth);
    WriteDouble(handle, Height);
}

void TTitleBar::LoadFromFile(int handle)
{
    // A record of version 0 or 1 leaves the bar as it was, with only the version number consumed.
    if (static_cast<std::uint32_t>(ReadInt32(handle)) < 2) return;
    TZkFile f;
    ReadField(handle, Left);
    ReadField(handle, Top);
    // Emptied first, so that rows held before the load cannot mix with those read.
    Captions.clear();
    f.ReadStringVector(Captions, handle);
    Texts.clear();
    f.ReadStringVector(Texts, handle);
    Font.LoadFromFile(handle);
    ReadTail(handle);
}

void TTitleBar::LoadFromOldFile(int handle, double /*programVersion*/)
{
    ReadField(handle, Left);
    ReadField(handle, Top);
    ReadStreamStringList(handle, Captions);
    ReadStreamStringList(handle, Texts);
    ReadFontRecordV2(handle, Font.GetFont());
    ReadTail(handle);
}

// Ends both layouts, so the order here has to match the last four writes of SaveToFile.
void TTitleBar::ReadTail(int handle)
{
    ReadFlag(handle, Visible);
    ReadField(handle, CaptionWidth);
    ReadField(handle, TextWidth);
    ReadField(handle, Height);
}
