// The look of one kind of Gantt bar: fill and outline, height, colours on screen
// and in print, a text font with two colours, and the five lists of data written
// at the bar (left of it, above, right of it, below and inside).
#pragma once

#include "core/font_brush.h"
#include "styles/show_data.h"

#include <cstdint>

// The font face every chart style starts with.
inline constexpr char16_t kStyleFontName[] = u"宋体";

class TGanttgraStyle {
public:
    TGanttgraStyle();

    // Fields up to the font take their defaults; the five lists are not touched.
    void SetDefaults();
    void Assign(const TGanttgraStyle& other) { *this = other; }
    // Only the five lists become copies of the other's.
    void AssignTexts(const TGanttgraStyle& other);
    bool IsEqual(const TGanttgraStyle& other) const;
    // Every field agrees exactly, the outline pen style and every font attribute too.
    friend bool operator==(const TGanttgraStyle&, const TGanttgraStyle&) = default;

    // Record version 2: int32 version, ints (flag, fill style), doubles (height),
    // ints (the four colours), the five show-data lists left to inside, a font
    // vector of one. The outline pen style is not stored.
    void SaveToFile(int handle) const;
    void LoadFromFile(int handle);

    std::int32_t Flag = 1;      // kept and stored; no drawing reads it
    std::int32_t FillStyle = 0; // TBrushStyle ordinal
    std::int32_t PenStyle = 0;  // TPenStyle ordinal of the outline; not stored
    double Height = 6.0;
    TColor Color = 0;          // bar on screen
    TColor PrintColor = 0;     // bar in print
    TColor TextColor = 0;      // texts on screen
    TColor TextPrintColor = 0; // texts in every other output
    TZkFont Font;
    TShowDataList LeftTexts;
    TShowDataList AboveTexts;
    TShowDataList RightTexts;
    TShowDataList BelowTexts;
    TShowDataList InsideTexts;

private:
    void Read(int handle);
};
