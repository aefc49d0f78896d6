/*
 * Gives a text annotation its default look, copies and compares it, and writes it to and reads it
 * from a file. A saved record is a version, three value lists, the font, the text and two spare
 * numbers. Both loaders take the lists through LoadValueLists, whose order must stay that of
 * SaveToFile, and differ in the type of the version and in what follows the lists. A new field has
 * to be added to Assign, IsEqual and the file methods alike.
 */
#include "netview/biaozhu.h"

#include "core/record_io.h"

#include <vector>

namespace {

constexpr std::int32_t kRecordVersion = 2;

} // namespace

TBiaoZhu::TBiaoZhu() { SetDefaults(); }

// Position and size are not touched, so a call on an existing annotation resets its text and look
// but leaves it where it is.
void TBiaoZhu::SetDefaults()
{
    text = ConvertToStdString(u"网络计划标注");
    leftMargin = topMargin = rightMargin = bottomMargin = 5.0;
    font.SetFont(UnicodeString(u"宋体"), 9, clYellow);
    textPrintColor = clBlack;
    textDisplayColor = clYellow;
    frameShown = true;
    framePrintColor = clBlack;
    frameDisplayColor = clOlive;
    frameWidth = 1.0;
}

void TBiaoZhu::Assign(const TBiaoZhu& other)
{
    if (this == &other) return;
    anchorTime = other.anchorTime;
    xOffset = other.xOffset;
    width = other.width;
    height = other.height;
    rowPosition = other.rowPosition;
    leftMargin = other.leftMargin;
    topMargin = other.topMargin;
    rightMargin = other.rightMargin;
    bottomMargin = other.bottomMargin;
    text = other.text;
    font.Assign(other.font);
    textPrintColor = other.textPrintColor;
    textDisplayColor = other.textDisplayColor;
    frameShown = other.frameShown;
    framePrintColor = other.framePrintColor;
    frameDisplayColor = other.frameDisplayColor;
    frameWidth = other.frameWidth;
}

// The copy starts from the defaults and then takes what Assign copies; a field left out of Assign
// would show its default in every clone.
std::unique_ptr<TBiaoZhu> TBiaoZhu::Clone() const
{
    auto copy = std::make_unique<TBiaoZhu>();
    copy->Assign(*this);
    return copy;
}

// Numbers are compared exactly, so the smallest shift in position or size already counts as a
// difference.
bool TBiaoZhu::IsEqual(const TBiaoZhu& other) const
{
    return anchorTime == other.anchorTime && xOffset == other.xOffset && width == other.width &&
           height == other.height && rowPosition == other.rowPosition && leftMargin == other.leftMargin &&
           topMargin == other.topMargin && rightMargin == other.rightMargin &&
           bottomMargin == other.bottomMargin && frameWidth == other.frameWidth && text == other.text &&
           font.IsEqual(other.font) && textPrintColor == other.textPrintColor &&
           textDisplayColor == other.textDisplayColor && framePrintColor == other.framePrintColor &&
           frameDisplayColor == other.frameDisplayColor && frameShown == other.frameShown;
}

void TBiaoZhu::SaveToFile(int handle) const
{
    TZkFile f;
    WriteInt32(handle, kRecordVersion);
    // The row position is stored third, before width and height.
    f.WriteVector(std::vector<double>{anchorTime, xOffset, rowPosition, width, height, leftMargin, topMargin,
                                      rightMargin, bottomMargin, frameWidth},
                  handle);
    f.WriteVector(std::vector<std::int32_t>{textPrintColor, textDisplayColor, framePrintColor, frameDisplayColor},
                  handle);
    f.WriteVector(std::vector<bool>{frameShown}, handle);
    font.SaveToFile(handle);
    WriteCountedString(handle, text);
    // A point that no reader uses.
    WriteDouble(handle, 0.0);
    WriteDouble(handle, 0.0);
}

void TBiaoZhu::LoadValueLists(int handle)
{
    TZkFile f;
    // Filled with the current values, so a shorter list keeps the fields it lacks.
    std::vector<double> d{anchorTime, xOffset, rowPosition, width, height, leftMargin, topMargin,
                          rightMargin, bottomMargin, frameWidth};
    f.ReadVectorFixed(d, handle);
    // The indexes follow the order in which SaveToFile lists the values; row position is therefore
    // 2, ahead of width and height.
    anchorTime = d[0];
    xOffset = d[1];
    rowPosition = d[2];
    width = d[3];
    height = d[4];
    leftMargin = d[5];
    topMargin = d[6];
    rightMargin = d[7];
    bottomMargin = d[8];
    frameWidth = d[9];

    std::vector<std::int32_t> c{textPrintColor, textDisplayColor, framePrintColor, frameDisplayColor};
    f.ReadVectorFixed(c, handle);
    textPrintColor = c[0];
    textDisplayColor = c[1];
    framePrintColor = c[2];
    frameDisplayColor = c[3];

    std::vector<bool> b{frameShown};
    f.ReadVectorFixed(b, handle);
    frameShown = b[0];
}

void TBiaoZhu::LoadFromFile(int handle)
{
    const std::int32_t version = ReadInt32(handle);
    // An earlier version ends the load with the fields unchanged; a later one is read as if it
    // were version 2.
    if (version < kRecordVersion) return;
    LoadValueLists(handle);
    font.LoadFromFile(handle);
    text = ReadCountedString(handle);
    // Read although nothing keeps the values, so that the handle stands behind the record for
    // whatever is read next.
    ReadDouble(handle); // the unused point
    ReadDouble(handle);
}

void TBiaoZhu::LoadFromFileOld(int handle)
{
    // Here the version is a double, where the current format has a 32-bit integer, so the caller
    // must know the format before choosing the loader.
    const double version = ReadDouble(handle);
    // Written as a negation so that a NaN, which fails every ordered comparison, is turned away
    // too.
    if (!(version >= 1.0)) return;
    LoadValueLists(handle);
    ReadLegacyLabelRecord(handle, text, font);
}
