// One program-wide table of text widths, shared by every canvas that measures
// text the same way (the screen measuring canvas and the drawing canvases).
//
// A paint pass measures each label for layout and hit tests and again where it
// draws it; a repaint measures the same labels once more. The width of a text
// depends only on the font it is set in and the resolution the font's size was
// taken at, so one answer serves them all. Canvases look here before they
// measure and put here what they measured.
//
// Bounded: a font keeps at most kTextsPerFont texts and empties when full; the
// table keeps at most kFonts fonts and forgets them all when a font more comes.
// Nothing else clears it: a width never changes for the same key. Safe to use
// from several threads.
#pragma once

#include "platform/types.h"

#include <cstddef>
#include <memory>

// What a measured width depends on: the font as the measuring canvas resolves
// it (family after substitution, size in pixels at the resolution, weight,
// slant, lines under and through) and that resolution in pixels per inch.
struct TTextWidthFont {
    UnicodeString family;
    int pixelSize = 0;
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int resolution = 96;

    friend bool operator==(const TTextWidthFont&, const TTextWidthFont&) = default;
};

class TTextWidthTable {
public:
    static constexpr std::size_t kFonts = 64;
    static constexpr std::size_t kTextsPerFont = 65536;

    // The widths of one font. Handed out shared: a font the table forgets stays
    // usable (and unshared) for whoever holds it.
    class Font;
    static std::shared_ptr<Font> ForFont(const TTextWidthFont& font);
    // The text's width if it is known; -1 if not.
    static int Find(Font& font, const UnicodeString& text);
    static void Store(Font& font, const UnicodeString& text, int width);

    // Test use: forgets every font.
    static void Clear();
    static std::size_t FontCount();
};
