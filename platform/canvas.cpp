/*
 * Holds the part of the canvas that is the same for every backend: line batches, the
 * logical-to-device mapping, font sizes, system colours and text layout. Drawing and measuring end
 * in virtual calls such as DrawLine, TextRun and TextExtent, which a backend supplies. The mapping
 * is shared state: the setters and RestoreDC change it and then call MappingChanged so that a
 * backend can follow. Sums that could leave the int range are made in a wider type and limited on
 * the way back.
 */
#include "platform/canvas.h"
#include "platform/canvas_layout.h"
#include "platform/saturate.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// MulDiv: a * b / c rounded half away from zero, in 64 bits; a result beyond
// the int range saturates.
int MulDiv(std::int64_t a, std::int64_t b, std::int64_t c)
{
    if (c == 0) return -1;
    const std::int64_t p = a * b; // both factors are int or 72/96: no overflow
    std::int64_t q = p / c;
    const std::int64_t r = p % c;
    // A remainder of half the divisor or more moves the quotient away from zero: 8 * 96 / 72 is 10
    // remainder 48, and 96 >= 72 makes it 11.
    if (2 * std::llabs(r) >= std::llabs(c)) q += ((p < 0) != (c < 0)) ? -1 : 1;
    return SaturateToInt(q);
}

// The classic system colour table (RGB triples), indexed by the low byte.
constexpr TColor kSystemColors[] = {
    RGBColor(200, 200, 200), RGBColor(58, 110, 165),  RGBColor(10, 36, 106),   RGBColor(128, 128, 128),
    RGBColor(212, 208, 200), RGBColor(255, 255, 255), RGBColor(0, 0, 0),       RGBColor(0, 0, 0),
    RGBColor(0, 0, 0),       RGBColor(255, 255, 255), RGBColor(212, 208, 200), RGBColor(212, 208, 200),
    RGBColor(128, 128, 128), RGBColor(10, 36, 106),   RGBColor(255, 255, 255), RGBColor(212, 208, 200),
    RGBColor(128, 128, 128), RGBColor(128, 128, 128), RGBColor(0, 0, 0),       RGBColor(212, 208, 200),
    RGBColor(255, 255, 255), RGBColor(64, 64, 64),    RGBColor(212, 208, 200), RGBColor(0, 0, 0),
    RGBColor(255, 255, 225), RGBColor(181, 181, 181), RGBColor(0, 0, 128),     RGBColor(166, 202, 240),
    RGBColor(192, 192, 192), RGBColor(49, 106, 197),  RGBColor(236, 233, 216),
};

} // namespace

TColor ColorToRGB(TColor c)
{
    if (!IsSystemColor(c)) return c;
    // Colours that are not system colours have already gone back unchanged. An index past the end
    // of the table gives black.
    unsigned index = static_cast<std::uint32_t>(c) & 0xFF;
    if (index < sizeof(kSystemColors) / sizeof(kSystemColors[0])) return kSystemColors[index];
    return clBlack;
}

bool IntersectRect(TRect& out, const TRect& a, const TRect& b)
{
    // The new rectangle is complete before it is assigned, so out may be the same object as a or
    // b. Without an overlap it is reset, so callers do not see inverted edges.
    out = TRect(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                std::min(a.Bottom, b.Bottom));
    if (out.IsEmpty()) {
        out = TRect();
        return false;
    }
    return true;
}

int TFont::Size() const
{
    // Heights of -11 and 11 give the same size: 11 * 72 / 96 = 8.25, rounded to 8. The widening
    // comes before the negation because the lowest int has no positive counterpart.
    return MulDiv(height_ < 0 ? -static_cast<std::int64_t>(height_) : height_, 72, kPixelsPerInch);
}
void TFont::SetSize(int points)
{
    // Stores a negative height, the form that means character height: 8 points become -11.
    height_ = SaturateToInt(-static_cast<std::int64_t>(MulDiv(points, kPixelsPerInch, 72)));
}

void TCanvas::LineTo(int x, int y)
{
    // The end point is left undrawn but becomes the pen position, so a following LineTo starts by
    // drawing it.
    DrawLine(penPos_, {x, y});
    penPos_ = {x, y};
}

void TCanvas::LineSegments(const std::vector<std::pair<TPoint, TPoint>>& lines)
{
    if (lines.empty()) return;
    DrawLines(lines);
    penPos_ = lines.back().second;
}

void TCanvas::LineSegmentsRepeated(const std::vector<std::pair<TPoint, TPoint>>& head,
                                   const std::vector<std::pair<TPoint, TPoint>>& unit, int step, int count,
                                   const std::vector<std::pair<TPoint, TPoint>>& tail)
{
    // With no unit there is nothing to copy, and a zero count keeps unit.back() below from being
    // reached on an empty list.
    if (unit.empty()) count = 0;
    if (count < 0) count = 0;
    // Past this test, an empty tail and a zero count mean that head has lines, which the last
    // branch relies on.
    if (head.empty() && count == 0 && tail.empty()) return;
    DrawRepeatedLines(head, unit, step, count, tail);
    if (!tail.empty()) {
        penPos_ = tail.back().second;
    } else if (count > 0) {
        // The pen ends where the last copy ends, and that copy is number count - 1: step 10 and
        // count 3 shift it by 20.
        const long long shift = static_cast<long long>(step) * (count - 1);
        penPos_ = TPoint(static_cast<int>(std::clamp<long long>(unit.back().second.x + shift, INT_MIN, INT_MAX)),
                         unit.back().second.y);
    } else {
        penPos_ = head.back().second;
    }
}

std::vector<std::pair<TPoint, TPoint>> TCanvas::ExpandRepeated(const std::vector<std::pair<TPoint, TPoint>>& head,
                                                               const std::vector<std::pair<TPoint, TPoint>>& unit,
                                                               int step, int count,
                                                               const std::vector<std::pair<TPoint, TPoint>>& tail)
{
    std::vector<std::pair<TPoint, TPoint>> lines;
    lines.reserve(head.size() + unit.size() * static_cast<std::size_t>(std::max(count, 0)) + tail.size());
    lines.insert(lines.end(), head.begin(), head.end());
    auto moved = [](int x, long long shift) {
        return static_cast<int>(std::clamp<long long>(x + shift, INT_MIN, INT_MAX));
    };
    for (int k = 0; k < count; ++k) {
        // Each shift is computed from k, not added up, and in 64 bits; moved then limits x to the
        // int range.
        const long long shift = static_cast<long long>(step) * k;
        for (const auto& [a, b] : unit)
            lines.push_back({TPoint(moved(a.x, shift), a.y), TPoint(moved(b.x, shift), b.y)});
    }
    lines.insert(lines.end(), tail.begin(), tail.end());
    return lines;
}

void TCanvas::DrawRepeatedLines(const std::vector<std::pair<TPoint, TPoint>>& head,
                                const std::vector<std::pair<TPoint, TPoint>>& unit, int step, int count,
                                const std::vector<std::pair<TPoint, TPoint>>& tail)
{
    DrawLines(ExpandRepeated(head, unit, step, count, tail));
}

void TCanvas::DrawLines(const std::vector<std::pair<TPoint, TPoint>>& lines)
{
    for (const auto& [a, b] : lines) DrawLine(a, b);
}

void TCanvas::FillRects(const std::vector<TRect>& rects)
{
    for (const TRect& r : rects) FillRect(r);
}

int TCanvas::SaveDC()
{
    // Only the mapping is saved, not the pen, brush, font, background or clip. The result is the
    // new depth, counted from 1, which RestoreDC accepts as a level.
    saved_.push_back(map_);
    return static_cast<int>(saved_.size());
}

bool TCanvas::RestoreDC(int saved)
{
    if (saved_.empty()) return false;
    // A positive value names a level and a negative one counts back from the latest. With three
    // saved, -1 gives 3 + 1 - 1 = 3, the newest.
    std::size_t level =
        saved < 0 ? saved_.size() + 1 + static_cast<std::size_t>(saved) : static_cast<std::size_t>(saved);
    if (saved < 0 && static_cast<std::size_t>(-saved) > saved_.size()) return false;
    if (level < 1 || level > saved_.size()) return false;
    map_ = saved_[level - 1];
    // Drops the restored level and those saved after it: restoring level 1 of three leaves none.
    saved_.resize(level - 1);
    MappingChanged();
    return true;
}

int TCanvas::SetMapMode(int mode)
{
    int old = map_.mode;
    map_.mode = mode;
    // Text mode means a scale of 1, so the extents are reset; the viewport origin stays as it was.
    if (mode == MM_TEXT) {
        map_.wextX = map_.wextY = map_.vextX = map_.vextY = 1;
    }
    MappingChanged();
    return old;
}

void TCanvas::SetWindowExt(int cx, int cy)
{
    // Extents are taken only in anisotropic mode, so SetMapMode has to come first. Zero is refused
    // because the scale divides by the window extent and DPtoLP divides by the scale.
    if (map_.mode != MM_ANISOTROPIC || cx == 0 || cy == 0) return;
    map_.wextX = cx;
    map_.wextY = cy;
    MappingChanged();
}

void TCanvas::SetViewportExt(int cx, int cy)
{
    if (map_.mode != MM_ANISOTROPIC || cx == 0 || cy == 0) return;
    map_.vextX = cx;
    map_.vextY = cy;
    MappingChanged();
}

void TCanvas::SetViewportOrg(int x, int y)
{
    map_.vorgX = x;
    map_.vorgY = y;
    MappingChanged();
}

TColor TCanvas::SetBkColor(TColor c)
{
    const TColor old = bkColor_;
    bkColor_ = c;
    return old;
}

bool TCanvas::GetVisibleBounds(TRect&) const { return false; }

int TCanvas::SetBkMode(int mode)
{
    const int old = bkMode_;
    // An unknown mode changes nothing but still returns the current one.
    if (mode == TRANSPARENT || mode == OPAQUE) bkMode_ = mode;
    return old;
}

double TCanvas::MapScaleX() const { return static_cast<double>(map_.vextX) / map_.wextX; }
double TCanvas::MapScaleY() const { return static_cast<double>(map_.vextY) / map_.wextY; }

void TCanvas::LPtoDP(TPoint& p) const
{
    // With window extent 1000, viewport extent 500 and origin 10, logical 200 becomes 200 * 0.5 +
    // 10 = 110.
    p.x = SaturateToInt(p.x * MapScaleX() + map_.vorgX);
    p.y = SaturateToInt(p.y * MapScaleY() + map_.vorgY);
}

void TCanvas::DPtoLP(TPoint& p) const
{
    // Undoes LPtoDP in reverse order, origin first: (110 - 10) / 0.5 = 200. The subtraction is
    // done in double, where it cannot overflow.
    p.x = SaturateToInt((static_cast<double>(p.x) - map_.vorgX) / MapScaleX());
    p.y = SaturateToInt((static_cast<double>(p.y) - map_.vorgY) / MapScaleY());
}

int TCanvas::DrawText(const UnicodeString& text, TRect& r, unsigned flags)
{
    std::vector<UnicodeString> lines = platform::LayoutDrawText(*this, text, r.Width(), flags);
    // Line heights, widths and places are summed in 64 bits: a font or a
    // rectangle read from a damaged file must not make them overflow.
    const std::int64_t lineHeight = TextHeight(UnicodeString());
    // The layout gives at least one line even for an empty text, so the total is then one line
    // height.
    const int total = SaturateToInt(static_cast<std::int64_t>(lines.size()) * lineHeight);
    // Measuring moves only the right and bottom edges, and returns before anything is drawn.
    if (flags & DT_CALCRECT) {
        int widest = 0;
        for (const UnicodeString& line : lines) widest = std::max(widest, TextWidth(line));
        r.Right = SaturateToInt(static_cast<std::int64_t>(r.Left) + widest);
        r.Bottom = SaturateToInt(static_cast<std::int64_t>(r.Top) + total);
        return total;
    }
    std::int64_t y = r.Top;
    bool offsetResult = false;
    // Vertical placement applies to single-line text only, and centring wins over bottom. A line
    // of 14 in a height of 20 starts 3 below the top.
    if (flags & DT_SINGLELINE) {
        if (flags & DT_VCENTER) {
            y = r.Top + (static_cast<std::int64_t>(r.Height()) - lineHeight) / 2;
            offsetResult = true;
        } else if (flags & DT_BOTTOM) {
            y = r.Bottom - lineHeight;
            offsetResult = true;
        }
    }
    const TRect* clip = (flags & DT_NOCLIP) ? nullptr : &r;
    for (const UnicodeString& line : lines) {
        const std::int64_t w = TextWidth(line);
        // Centring wins over right alignment. A text wider than the rectangle gets a negative
        // margin and sticks out on both sides: width 40 and text 50 start 5 to the left.
        const std::int64_t x = (flags & DT_CENTER)  ? r.Left + (static_cast<std::int64_t>(r.Width()) - w) / 2
                               : (flags & DT_RIGHT) ? r.Right - w
                                                    : r.Left;
        TextRun(SaturateToInt(x), SaturateToInt(y), line, clip);
        y += lineHeight;
    }
    // The loop has moved y past the line, so this is the offset of its bottom: 3 + 14 = 17 in the
    // example above.
    return offsetResult ? SaturateToInt(y - r.Top) : total;
}

namespace platform {

// Splits a text into the lines DrawText draws: first into paragraphs, then, with DT_WORDBREAK,
// into tokens packed greedily into the width. Widths come from the canvas, so its current font
// decides the breaks. In single-line mode each carriage return and line feed becomes a space, and
// the width is not used.
std::vector<UnicodeString> LayoutDrawText(TCanvas& canvas, const UnicodeString& text, int width, unsigned flags)
{
    std::vector<UnicodeString> lines;
    if (flags & DT_SINGLELINE) {
        UnicodeString one;
        for (char16_t c : text) one.push_back(c == u'\r' || c == u'\n' ? u' ' : c);
        lines.push_back(one);
        return lines;
    }
    // Paragraphs end at line feeds (a carriage return before one belongs to it).
    std::vector<UnicodeString> paragraphs(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skipping the return leaves the line feed to end the paragraph, so the pair counts once.
        // A lone return ends one too, and a text ending in a line feed gets an empty last line.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
        if (text[i] == u'\n' || text[i] == u'\r') {
            paragraphs.emplace_back();
        } else {
            paragraphs.back().push_back(text[i]);
        }
    }
    for (const UnicodeString& para : paragraphs) {
        // An empty paragraph stays as a blank line and so keeps its height.
        if (!(flags & DT_WORDBREAK) || para.empty()) {
            lines.push_back(para);
            continue;
        }
        // Tokens: a run of letters and digits of the Latin range, one space, or
        // one other character (ideographs break anywhere).
        std::vector<UnicodeString> tokens;
        for (std::size_t i = 0; i < para.size();) {
            std::size_t j = i + 1;
            // Punctuation below 0x80 belongs to the run, so a comma stays with the word before it.
            if (para[i] < 0x80 && para[i] != u' ') {
                while (j < para.size() && para[j] < 0x80 && para[j] != u' ') ++j;
            }
            tokens.push_back(para.substr(i, j - i));
            i = j;
        }
        UnicodeString line;
        for (const UnicodeString& tok : tokens) {
            UnicodeString candidate = line + tok;
            // An empty line takes the next token whatever its width, so an overlong word is
            // neither split nor able to stall the loop. At 10 units a character and width 50, "ab
            // cde" would need 60: the line "ab " is closed as "ab" and "cde" starts the next.
            if (!line.empty() && canvas.TextWidth(candidate) > width) {
                while (!line.empty() && line.back() == u' ') line.pop_back();
                lines.push_back(line);
                // A space that causes the break is dropped, so it does not indent the new line.
                line = tok == u" " ? UnicodeString() : tok;
            } else {
                line = candidate;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

} // namespace platform
