/*
 * Gives an annotation its defaults, copies and compares it, and stores it as a binary record.
 * Tables of member pointers drive both directions: the fields are gathered into three lists for
 * writing and put back by position after reading. Font and text follow the lists. Both loaders
 * check a version first and share the list reading, but differ in what comes after it. Since
 * nothing in the record names a field, the order of reads must match the order of writes.
 */
#include "plan/biaozhu.h"

#include "core/member_lists.h"
#include "core/record_io.h"

#include <algorithm>
#include <vector>

namespace {

// Both the version written and the lowest one LoadFromFile accepts, so raising it would make that
// reader turn away records already stored with 2.
constexpr std::int32_t kRecordVersion = 2;

// The fields of the record's three lists, in their stored order, for writing
// and reading alike. The row position is stored third, before width and height.
constexpr double TBiaoZhu::*kLengths[] = {&TBiaoZhu::anchorTime, &TBiaoZhu::xOffset,     &TBiaoZhu::rowPosition,
                                          &TBiaoZhu::width,      &TBiaoZhu::height,      &TBiaoZhu::leftMargin,
                                          &TBiaoZhu::topMargin,  &TBiaoZhu::rightMargin, &TBiaoZhu::bottomMargin,
                                          &TBiaoZhu::frameWidth};
// Position alone ties a stored value to its field. Reordering entries would swap colours in
// existing records; a new one belongs at the end.
constexpr TColor TBiaoZhu::*kColors[] = {&TBiaoZhu::textPrintColor, &TBiaoZhu::textDisplayColor,
                                         &TBiaoZhu::framePrintColor, &TBiaoZhu::frameDisplayColor};
constexpr bool TBiaoZhu::*kFlags[] = {&TBiaoZhu::frameShown};

} // namespace

TBiaoZhu::TBiaoZhu() { SetDefaults(); }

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

void TBiaoZhu::Assign(const TBiaoZhu& other) { *this = other; }

std::unique_ptr<TBiaoZhu> TBiaoZhu::Clone() const { return std::make_unique<TBiaoZhu>(*this); }

bool TBiaoZhu::IsEqual(const TBiaoZhu& other) const
{
    // The lambda shows the helper which member is the font, and being generic it serves const and
    // non-const objects alike.
    return IsEqualWithFontsByRule(
        *this, other, [](auto& a) -> auto& { return a.font; });
}

void TBiaoZhu::SaveToFile(int handle) const
{
    TZkFile f;
    WriteInt32(handle, kRecordVersion);
    f.WriteVector(MemberValues<double>(*this, kLengths), handle);
    f.WriteVector(MemberValues<std::int32_t>(*this, kColors), handle);
    f.WriteVector(MemberValues<bool>(*this, kFlags), handle);
    font.SaveToFile(handle);
    WriteCountedString(handle, text);
    // A point that no reader uses.
    WriteDouble(handle, 0.0);
    // Together the two doubles fill the 16 bytes LoadFromFile skips; dropping one would misplace
    // whatever is read next from the handle.
    WriteDouble(handle, 0.0);
}

void TBiaoZhu::LoadValueLists(int handle)
{
    TZkFile f;
    // Filled with the current values, so a shorter list keeps the fields it lacks.
    std::vector<double> d = MemberValues<double>(*this, kLengths);
    f.ReadVectorFixed(d, handle);
    SetMemberValues(*this, kLengths, d);
    std::vector<std::int32_t> c = MemberValues<std::int32_t>(*this, kColors);
    f.ReadVectorFixed(c, handle);
    SetMemberValues(*this, kColors, c);
    std::vector<bool> b = MemberValues<bool>(*this, kFlags);
    f.ReadVectorFixed(b, handle);
    SetMemberValues(*this, kFlags, b);
}

void TBiaoZhu::LoadFromFile(int handle)
{
    const std::int32_t version = ReadInt32(handle);
    // Fields keep their present values on this path. A higher version is read with this same
    // layout.
    if (version < kRecordVersion) return;
    LoadValueLists(handle);
    font.LoadFromFile(handle);
    text = ReadCountedString(handle);
    SkipBytes(handle, 16); // the unused point
}

void TBiaoZhu::LoadFromFileOld(int handle)
{
    const double version = ReadDouble(handle);
    // Written as a negation so that NaN is turned away too, which version < 1.0 would let through.
    if (!(version >= 1.0)) return;
    LoadValueLists(handle);
    // Text and font come in a form of their own here, and no closing point is skipped.
    ReadLegacyLabelRecord(handle, text, font);
}

bool EraseAnnotation(TBiaoZhuList& list, const TBiaoZhu* annotation)
{
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const std::unique_ptr<TBiaoZhu>& a) { return a.get() == annotation; });
    if (it == list.end()) return false;
    // The list owns the object, so the caller's pointer dangles after a true result.
    list.erase(it);
    return true;
}
