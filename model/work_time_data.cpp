/*
 * Keeps the contents of a work's time-parameter label: its position, colours, visibility flags,
 * font and six captions, with their defaults, comparison and file record. Position, colours and
 * flags are plain fields of each label, while font and captions sit behind a holder that reads as
 * the shared default texts until they are edited. Captions and flags are filled by separate calls
 * from the same show mode, so a change of mode needs both. Loading picks the font layout by record
 * version and then runs one common body reader.
 */
#include "model/work_time_data.h"

#include "calendar/time_data_flags.h"
#include "core/draw_mode.h"
#include "core/number_format.h"
#include "core/record_io.h"
#include "core/zktime.h"
#include "platform/saturate.h"

#include <algorithm>
#include <iterator>

namespace {

// Written by SaveToFile only. LoadFromFile tests its version numbers as literals, so a new number
// here needs its own branch there, or freshly saved labels would not be read back.
constexpr std::int32_t LabelRecordVersion = 3;

} // namespace

TWorkTimeData::TWorkTimeData() { SetDefaults(); }

const TTimeLabelTexts& TWorkTimeData::DefaultTexts()
{
    static const TTimeLabelTexts texts{TZkFont(), {u"ES", u"LS", u"EF", u"LF", u"TF", u"FF"}};
    return texts;
}

// The holder's test for texts that equal the default ones. It compares the fonts with ==, whereas
// IsEqual below asks TZkFont::IsEqual.
bool TWorkTimeData::IsSameTexts(const TTimeLabelTexts& a, const TTimeLabelTexts& b)
{
    return a.font.GetFont() == b.font.GetFont() && std::equal(std::begin(a.captions), std::end(a.captions), b.captions);
}

void TWorkTimeData::SetDefaults()
{
    spanLeft = 0.0;
    bottom = 0.0;
    spanWidth = 0.0;
    reserved = 0.0;
    texts_.Reset();
    lineColor = clWhite;
    backColor = clBlack;
    showES = showEF = showLS = showLF = showTF = showFF = 1;
}

std::unique_ptr<TWorkTimeData> TWorkTimeData::Clone() const
{
    auto copy = std::make_unique<TWorkTimeData>();
    copy->Assign(*this);
    return copy;
}

// The copy constructor and operator= both end here, so a new field must be added to this list as
// well as to IsEqual and the record.
void TWorkTimeData::Assign(const TWorkTimeData& s)
{
    if (this == &s) return;
    spanLeft = s.spanLeft;
    bottom = s.bottom;
    spanWidth = s.spanWidth;
    reserved = s.reserved;
    texts_ = s.texts_;
    lineColor = s.lineColor;
    backColor = s.backColor;
    showES = s.showES;
    showEF = s.showEF;
    showLS = s.showLS;
    showLF = s.showLF;
    showTF = s.showTF;
    showFF = s.showFF;
}

bool TWorkTimeData::IsEqual(const TWorkTimeData& o) const
{
    const TTimeLabelTexts& t = texts_.Get();
    const TTimeLabelTexts& u = o.texts_.Get();
    return spanLeft == o.spanLeft && bottom == o.bottom && spanWidth == o.spanWidth && reserved == o.reserved &&
           t.font.IsEqual(u.font) && lineColor == o.lineColor && backColor == o.backColor &&
           std::equal(std::begin(t.captions), std::end(t.captions), u.captions) && showES == o.showES &&
           showEF == o.showEF && showLS == o.showLS && showLF == o.showLF && showTF == o.showTF && showFF == o.showFF;
}

// The null test comes before Edit, so a null font does not give the label texts of its own.
void TWorkTimeData::SetFont(const TFont* f)
{
    if (f) texts_.Edit().font.GetFont() = *f;
}

void TWorkTimeData::SetCaptions(const UnicodeString& es, const UnicodeString& ls, const UnicodeString& ef,
                                const UnicodeString& lf, const UnicodeString& tf, const UnicodeString& ff)
{
    UnicodeString* c = texts_.Edit().captions;
    c[TTimeLabelTexts::ES] = es;
    c[TTimeLabelTexts::LS] = ls;
    c[TTimeLabelTexts::EF] = ef;
    c[TTimeLabelTexts::LF] = lf;
    c[TTimeLabelTexts::TF] = tf;
    c[TTimeLabelTexts::FF] = ff;
}

// Changes the captions only; which of them are shown is left to SetShowFlags.
void TWorkTimeData::FormatCaptions(TDateTime es, TDateTime ls, TDateTime ef, TDateTime lf, double tf, double ff,
                                   const TTimeDataShowMode& mode)
{
    bool year = false, month = false, day = false;
    mode.GetDateParts(year, month, day);
    auto date = [&](TDateTime d) { return ConvertToUnicodeString(FormatDateParts(d, year, month, day)); };
    auto number = [](double v) { return ConvertToUnicodeString(FormatNumber(v, 4, 2, false)); };
    SetCaptions(date(es), date(ls), date(ef), date(lf), number(tf), number(ff));
}

// The order here is ES, EF, LS, LF, while captions and the record go ES, LS, EF, LF. All arguments
// are bool, so a swapped pair compiles without complaint.
void TWorkTimeData::SetTimeParamFlags(bool es, bool ef, bool ls, bool lf, bool tf, bool ff)
{
    showES = es;
    showEF = ef;
    showLS = ls;
    showLF = lf;
    showTF = tf;
    showFF = ff;
}

void TWorkTimeData::SetShowFlags(const TTimeDataShowMode& mode)
{
    bool f[6] = {};
    mode.GetTimeParamFlags(f[0], f[1], f[2], f[3], f[4], f[5]);
    SetTimeParamFlags(f[0], f[1], f[2], f[3], f[4], f[5]);
}

// ---- record ----

void TWorkTimeData::SaveToFile(int handle) const
{
    WriteInt32(handle, LabelRecordVersion);
    WriteDouble(handle, spanLeft);
    WriteDouble(handle, bottom);
    WriteDouble(handle, spanWidth);
    WriteDouble(handle, reserved);
    const TTimeLabelTexts& t = texts_.Get();
    t.font.SaveToFile(handle);
    WriteInt32(handle, lineColor);
    WriteInt32(handle, backColor);
    for (const UnicodeString& caption : t.captions) WriteCountedString(handle, ConvertToStdString(caption));
    // One byte per flag, in caption order rather than in the order of SetTimeParamFlags; ReadBody
    // must list them the same way.
    for (std::uint8_t f : {showES, showLS, showEF, showLF, showTF, showFF}) WriteField(handle, f);
}

void TWorkTimeData::ReadBody(int handle, bool versionedFont)
{
    ReadField(handle, spanLeft);
    ReadField(handle, bottom);
    ReadField(handle, spanWidth);
    ReadField(handle, reserved);
    // Texts that turn out to be those of a new label are not kept.
    TTimeLabelTexts& t = texts_.Edit();
    if (versionedFont) t.font.LoadFromFile(handle);
    else ReadFontRecordV2(handle, t.font.GetFont());
    ReadField(handle, lineColor);
    ReadField(handle, backColor);
    bool cut = false;
    for (UnicodeString& caption : t.captions) {
        // Tested before each caption, so those already read are kept. If the file gives out before
        // the third, ES and LS are new, EF and the later ones stay as they were, and the flags are
        // not read.
        cut = FileIsDamaged(handle);
        if (cut) break;
        // The older layout's stream strings are counted strings too; a caption
        // is kept as a save writes it, up to its first zero byte.
        caption = ConvertToUnicodeString(ReadCountedString(handle));
    }
    // Comes before the early return so that a record cut short also gives up texts equal to the
    // default.
    texts_.Settle();
    if (cut) return;
    for (std::uint8_t* f : {&showES, &showLS, &showEF, &showLF, &showTF, &showFF}) ReadField(handle, *f);
}

// A version other than 2 or 3 leaves the label unchanged, with only the version number consumed.
void TWorkTimeData::LoadFromFile(int handle)
{
    const std::int32_t version = ReadInt32(handle);
    if (version == 3) ReadBody(handle, true);
    else if (version == 2) ReadBody(handle, false);
}

// This layout has no version number in front: the body starts at once, with the font in the
// version 2 form.
void TWorkTimeData::LoadFromFileOld(int handle) { ReadBody(handle, false); }
