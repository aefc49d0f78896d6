/*
 * Measures, breaks and draws GBK text by turning each piece into UTF-16 and handing it to the
 * canvas. Wrapping yields lines that DrawTextLines can place, and DrawWrappedTextInRect instead
 * leaves the breaking to DrawText. Nothing here selects a font or keeps state between calls, so
 * the caller sets the font first and keeps the same one for wrapping and drawing, or the lines no
 * longer match the width.
 */
#include "core/text_layout.h"

#include "core/draw_mode.h"
#include "core/record_io.h"
#include "platform/canvas.h"
#include "platform/saturate.h"
#include "platform/screen_canvas.h"

#include <algorithm>
#include <cmath>

namespace {

double TextWidthOf(TCanvas& canvas, const std::string& text) { return canvas.TextWidth(ConvertToUnicodeString(text)); }
double TextHeightOf(TCanvas& canvas, const std::string& text)
{
    return canvas.TextHeight(ConvertToUnicodeString(text));
}

// A byte of 0x80 or more starts a two-byte character with whatever byte follows;
// a lead byte at the very end stands alone.
std::vector<std::string> SplitCharacters(const std::string& text)
{
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < text.size();) {
        // A step of 2 keeps both bytes of a character together: the bytes 41 B0 A1 42 split into
        // pieces of 1, 2 and 1 bytes.
        std::size_t n = (static_cast<unsigned char>(text[i]) >= 0x80 && i + 1 < text.size()) ? 2 : 1;
        chars.push_back(text.substr(i, n));
        i += n;
    }
    return chars;
}

unsigned AlignmentFlag(int alignment)
{
    switch (alignment) {
    case 1: return DT_CENTER;
    case 2: return DT_RIGHT;
    default: return DT_LEFT;
    }
}

} // namespace

std::unique_ptr<TCanvas> CreateScreenCanvas() { return CreateMeasureCanvas(); }

double WrapTextToLines(TCanvas* canvas, const std::string& text, double width, int mode,
                       std::vector<std::string>& lines)
{
    if (!canvas || width <= 0) return 0;
    lines.clear();
    const double wholeWidth = TextWidthOf(*canvas, text);
    const double height = TextHeightOf(*canvas, text);
    // A text exactly as wide as the width stays whole here, while the greedy loop below breaks as
    // soon as a line would reach the width.
    if (wholeWidth <= width) {
        lines.push_back(text);
        return height;
    }
    const std::vector<std::string> chars = SplitCharacters(text);

    if (mode == kWrapEqualCounts) {
        // Both divisions round up. Ten characters 250 wide in a width of 100 give n = 3 and per =
        // 4, so lines of 4, 4 and 2. With fewer characters than n, per is 1 and the last rounds
        // build empty lines, which are dropped and not counted in the height.
        const std::size_t n = static_cast<std::size_t>(std::ceil(wholeWidth / width));
        const std::size_t per = (chars.size() + n - 1) / n;
        for (std::size_t k = 0; k < n; ++k) {
            std::string line;
            for (std::size_t i = k * per; i < std::min(chars.size(), (k + 1) * per); ++i) line += chars[i];
            if (!line.empty()) lines.push_back(line);
        }
        return static_cast<double>(lines.size()) * height;
    }

    std::string line;
    for (const std::string& c : chars) {
        if (TextWidthOf(*canvas, line + c) < width) {
            line += c;
            continue;
        }
        // The line is empty here when the very first character is already too wide; the test keeps
        // an empty line from going in ahead of it.
        if (!line.empty()) lines.push_back(line);
        line = c;
    }
    lines.push_back(line);
    return static_cast<double>(lines.size()) * height;
}

void DrawTextLines(TCanvas& canvas, const std::vector<std::string>& lines, const TRect& rect, double spacing,
                   int alignment, int verticalMode, bool singleLine, bool clip)
{
    if (lines.empty()) return;
    canvas.Brush.Style = bsClear;
    unsigned format = AlignmentFlag(alignment) | DT_WORDBREAK;
    if (singleLine) format |= DT_SINGLELINE;
    if (!clip) format |= DT_NOCLIP;

    TRect r = rect;
    // DrawText gets a copy of r, so whatever it does to its rectangle cannot shift the later
    // lines. The format is captured by reference, so DT_BOTTOM added below still takes effect.
    auto draw = [&](const std::string& line) {
        TRect box = r;
        return canvas.DrawText(ConvertToUnicodeString(line), box, format);
    };

    if (verticalMode == kLinesFromBottom) {
        format |= DT_BOTTOM;
        // Runs from the last line up, moving only the bottom edge: with bottom 100, text height 12
        // and spacing 3 the lines end at 100, 85 and 70.
        for (std::size_t i = lines.size(); i-- > 0;) {
            draw(lines[i]);
            r.Bottom = TruncateToInt(r.Bottom - TextHeightOf(canvas, lines[i]) - spacing);
        }
        return;
    }
    if (verticalMode == kLinesCentred) {
        // The block takes the first line's height for every line and leaves the spacing out. Three
        // lines of 20 in a rectangle from 0 to 100 start at 20.
        const double block = static_cast<double>(lines.size()) * TextHeightOf(canvas, lines.front());
        r.Top = TruncateToInt((r.Top + r.Bottom - block) * 0.5);
    }
    // Starts at zero so that the first line sits at the top. Each step is truncated: from top 10,
    // a drawn height of 16 and spacing 2.5 put the next line at 12 + 16 = 28.
    double drawn = 0;
    for (const std::string& line : lines) {
        r.Top = TruncateToInt(r.Top + drawn);
        drawn = draw(line);
        r.Top = TruncateToInt(r.Top + spacing);
    }
}

void DrawTextInRect(TCanvas& canvas, const TPosition2D& corner, double width, double height, const std::string& text,
                    int kind)
{
    // The kinds are numbered differently from the alignments of AlignmentFlag, where 0 is left and
    // 1 is centre, so the two must not be exchanged.
    const unsigned format = kind == 0 ? DT_CENTER : kind == 2 ? DT_RIGHT : DT_LEFT;
    TRect r(TruncateToInt(corner.x), TruncateToInt(corner.y), TruncateToInt(corner.x + width),
            TruncateToInt(corner.y + height));
    canvas.DrawText(ConvertToUnicodeString(text), r, format | DT_SINGLELINE | DT_BOTTOM);
}

void DrawWrappedTextInRect(const TPertDrawMode& drawMode, const TRect& rect, const std::string& text, int alignment,
                           bool singleLine)
{
    if (!drawMode.Canvas) return;
    TCanvas& canvas = *drawMode.Canvas;
    const double left = rect.Left, top = rect.Top, right = rect.Right, bottom = rect.Bottom;
    const double width = right - left;
    const double textWidth = TextWidthOf(canvas, text);
    // A text 250 wide in a width of 100 counts as 3 lines, and one of exactly 200 also as 3. A
    // zero width keeps the height of one line and avoids the division.
    double blockHeight = TextHeightOf(canvas, text);
    // An estimate of the wrapped lines: the truncated ratio plus one.
    if (width != 0) blockHeight *= TruncateToInt(textWidth / width) + 1;

    unsigned format = alignment >= 0 && alignment <= 2 ? AlignmentFlag(alignment) | DT_NOCLIP : DT_LEFT;
    // A single line is drawn unclipped whatever the alignment.
    if (singleLine) format |= DT_NOCLIP | DT_SINGLELINE | DT_VCENTER;
    format |= DT_WORDBREAK;
    TRect r(TruncateToInt(left), TruncateToInt((top + bottom - blockHeight) * 0.5), TruncateToInt(right),
            TruncateToInt(bottom));
    canvas.DrawText(ConvertToUnicodeString(text), r, format);
}
