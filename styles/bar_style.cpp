/*
 * Sets up, compares, saves and loads the look of a Gantt bar. Writing and reading go through the
 * same fields in the same order, so the two must change together. Loading first asks the handle's
 * memo, where there is one, for an earlier reading that began from an equal style, and parses the
 * record otherwise. One helper fixes the order of the five text lists for copying, comparing and
 * the record alike.
 */
#include "styles/bar_style.h"

#include "core/number_format.h"
#include "core/record_io.h"
#include "core/record_memo.h"

#include <array>
#include <vector>

namespace {

constexpr std::int32_t kBarStyleVersion = 2;

// The five text lists in their one order: left, above, right, below, inside.
template <typename Style>
auto TextLists(Style& s)
{
    // Pointers, so callers work on the style's own lists; they are const when the style is. This
    // is also the order in the file: swapping two entries would load existing records into the
    // wrong lists.
    return std::array{&s.LeftTexts, &s.AboveTexts, &s.RightTexts, &s.BelowTexts, &s.InsideTexts};
}

} // namespace

TGanttgraStyle::TGanttgraStyle() { SetDefaults(); }

void TGanttgraStyle::SetDefaults()
{
    PenStyle = psSolid;
    Flag = 1;
    FillStyle = bsSolid;
    Height = 6.0;
    Color = RGBColor(255, 0, 0);
    PrintColor = 0;
    TextColor = RGBColor(255, 255, 0);
    TextPrintColor = 0;
    // The font takes TextColor, so that colour has to be set first.
    Font.SetFont(UnicodeString(kStyleFontName), 10, TextColor);
}

void TGanttgraStyle::AssignTexts(const TGanttgraStyle& other)
{
    auto mine = TextLists(*this);
    auto theirs = TextLists(other);
    for (std::size_t i = 0; i < mine.size(); ++i) AssignShowDataList(*mine[i], *theirs[i]);
}

bool TGanttgraStyle::IsEqual(const TGanttgraStyle& other) const
{
    if (PenStyle != other.PenStyle || Flag != other.Flag || FillStyle != other.FillStyle) return false;
    if (!IsSameValue(Height, other.Height, 10)) return false;
    if (Color != other.Color || PrintColor != other.PrintColor) return false;
    if (TextColor != other.TextColor || TextPrintColor != other.TextPrintColor) return false;
    if (!Font.IsEqual(other.Font)) return false;
    auto mine = TextLists(*this);
    auto theirs = TextLists(other);
    for (std::size_t i = 0; i < mine.size(); ++i)
        if (!IsEqualShowDataList(*mine[i], *theirs[i])) return false;
    return true;
}

void TGanttgraStyle::SaveToFile(int handle) const
{
    TZkFile f;
    WriteInt32(handle, kBarStyleVersion);
    f.WriteVector(std::vector<std::int32_t>{Flag, FillStyle}, handle);
    f.WriteVector(std::vector<double>{Height}, handle);
    f.WriteVector(std::vector<std::int32_t>{Color, PrintColor, TextColor, TextPrintColor}, handle);
    for (const TShowDataList* list : TextLists(*this)) WriteShowDataList(*list, handle);
    f.WriteFontVector(std::vector<TZkFont>{Font}, handle);
}

void TGanttgraStyle::LoadFromFile(int handle)
{
    // Every work's record holds a bar style, nearly always the same one read
    // into a new style: the same bytes read into the same style give the same style.
    struct Reading {
        // The starting style is part of the key because a record does not set all fields: the
        // outline pen style, for one, stays as it was.
        TGanttgraStyle before, after;
    };
    auto* memo = MemoOf<TRecordMemo<Reading>>(handle);
    if (!memo) {
        Read(handle);
        return;
    }
    if (const Reading* r = memo->Recall(handle, [this](const Reading& r) { return r.before == *this; })) {
        *this = r->after;
        return;
    }
    const std::int64_t start = recordmemo::Position(handle);
    // Copied before Read overwrites the fields; taken later, it would no longer be the state the
    // reading began from.
    TGanttgraStyle before = *this;
    Read(handle);
    memo->Remember(handle, start, Reading{std::move(before), *this});
}

void TGanttgraStyle::Read(int handle)
{
    TZkFile f;
    // Compared unsigned: a negative version counts as a newer one.
    const auto version = static_cast<std::uint32_t>(ReadInt32(handle));

    std::vector<std::int32_t> ints{0, 0};
    f.ReadVectorFixed(ints, handle);
    Flag = ints[0];
    FillStyle = ints[1];

    std::vector<double> heights{6.0};
    f.ReadVectorFixed(heights, handle);
    Height = heights[0];

    std::vector<std::int32_t> colors{Color, PrintColor, TextColor, TextPrintColor};
    f.ReadVectorFixed(colors, handle);
    Color = colors[0];
    PrintColor = colors[1];
    TextColor = colors[2];
    TextPrintColor = colors[3];

    // Version 0 ends after the colours and leaves texts and font as they were; version 1 adds the
    // lists, version 2 the font. A version of -1 becomes 4294967295 and reads both.
    if (version >= 1)
        for (TShowDataList* list : TextLists(*this)) ReadShowDataList(*list, handle);
    if (version >= 2) {
        std::vector<TZkFont> fonts{Font};
        f.ReadFontVectorFixed(fonts, handle);
        Font.Assign(fonts[0]);
    }
}
