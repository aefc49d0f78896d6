// Fill brushes and fonts as the records of the plan file hold them.
//
// Brush record: int32 version 2, int32 style, int32 colour (older files: the
// style and the colour alone). Font record: int32 version 3, counted GBK name,
// int32 colour, int32 size in points, uint8 charset, four int32 style flags
// (bold, italic, underline, strikeout). Older files hold the version-2 font
// body (see ReadFontRecordV2), with or without a version in front.
#pragma once

#include "platform/canvas.h"
#include "platform/types.h"

#include <cstdint>
#include <string>

class TZkBrush {
public:
    std::int32_t Style = bsSolid; // TBrushStyle ordinal
    TColor Color = clBlue;

    TZkBrush() = default;
    void Assign(const TZkBrush& other) { *this = other; }
    bool IsEqual(const TZkBrush& other) const { return Style == other.Style && Color == other.Color; }
    // The same as IsEqual: a brush is nothing but its style and colour.
    friend bool operator==(const TZkBrush&, const TZkBrush&) = default;
    void SaveToFile(int handle) const;
    // A versioned record; a version below 2 reads nothing more and keeps the brush.
    void LoadFromFile(int handle);
    // The unversioned block of older files.
    void LoadFromFileOld(int handle);
};

// Holder of one font. A new holder has the platform's default font; a copy has
// a font of its own with every attribute of the source's font.
class TZkFont {
public:
    TZkFont() = default;
    TZkFont(const TZkFont&) = default;
    TZkFont& operator=(const TZkFont&) = default;

    // The held font; callers may change it in place.
    TFont& GetFont() { return font_; }
    const TFont& GetFont() const { return font_; }

    TZkFont& Assign(const TZkFont& other);
    // Name (GBK), size in points and colour; charset and style stay.
    void SetFont(const std::string& name, int size, TColor color);
    // The same with the name as interface text (no conversion needed).
    void SetFont(const UnicodeString& name, int size, TColor color);
    // Name, size and colour agree (charset and style are not compared): what
    // counts as the planner's change for undo, the modified flag and plans.
    bool IsEqual(const TZkFont& other) const;
    // Every attribute agrees, charset and style included (IsEqual leaves them out).
    friend bool operator==(const TZkFont&, const TZkFont&) = default;
    // Writes the version-3 record.
    void SaveToFile(int handle) const;
    // Reads a record of version 3 or 2; another version reads nothing more.
    void LoadFromFile(int handle);

private:
    void Read(int handle);

    TFont font_;
};

// The version-2 font body of older records (no version in front): int32 colour,
// the name as a stream string, int32 marker. A marker of -1 is followed by
// int32 m and m bytes of a streamed edit control whose font then decides every
// attribute; a marker of 0 or more is the size in points; below -1 ends the body.
void ReadFontRecordV2(int handle, TFont& font);

// The text label of older files: only its text and its font are kept.
void ReadLegacyLabelRecord(int handle, std::string& text, TZkFont& font);

// Takes the font of a streamed edit control ("TPF0" component stream): its
// Font.Charset, Font.Color, Font.Height, Font.Name and Font.Style, with the
// defaults of a new font for the ones the stream does not hold. A stream it
// cannot understand gives the defaults.
TFont FontFromComponentStream(const std::string& stream);
