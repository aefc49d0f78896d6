// Basic value types shared by the whole program: text, colours, geometry.
#pragma once

#include <cstdint>
#include <string>

// UTF-16 text of the user interface.
using UnicodeString = std::u16string;
// 8-bit GBK text (code page 936) of the model and of older records.
using AnsiString = std::string;

// A colour as stored in files: 0x00BBGGRR, or a system colour 0x80000000 + index.
using TColor = std::int32_t;

constexpr TColor MakeColor(std::uint32_t v) { return static_cast<TColor>(v); }
constexpr TColor RGBColor(int r, int g, int b)
{
    return MakeColor((static_cast<std::uint32_t>(r) & 0xFF) | ((static_cast<std::uint32_t>(g) & 0xFF) << 8) |
                     ((static_cast<std::uint32_t>(b) & 0xFF) << 16));
}
constexpr int GetRValue(TColor c) { return static_cast<std::uint32_t>(c) & 0xFF; }
constexpr int GetGValue(TColor c) { return (static_cast<std::uint32_t>(c) >> 8) & 0xFF; }
constexpr int GetBValue(TColor c) { return (static_cast<std::uint32_t>(c) >> 16) & 0xFF; }
// A colour with the high bit set names an entry of the system colour table by its low byte.
constexpr bool IsSystemColor(TColor c) { return c < 0; }

// Named colours.
constexpr TColor clBlack = MakeColor(0x000000);
constexpr TColor clMaroon = MakeColor(0x000080);
constexpr TColor clGreen = MakeColor(0x008000);
constexpr TColor clOlive = MakeColor(0x008080);
constexpr TColor clNavy = MakeColor(0x800000);
constexpr TColor clPurple = MakeColor(0x800080);
constexpr TColor clTeal = MakeColor(0x808000);
constexpr TColor clGray = MakeColor(0x808080);
constexpr TColor clSilver = MakeColor(0xC0C0C0);
constexpr TColor clRed = MakeColor(0x0000FF);
constexpr TColor clLime = MakeColor(0x00FF00);
constexpr TColor clYellow = MakeColor(0x00FFFF);
constexpr TColor clBlue = MakeColor(0xFF0000);
constexpr TColor clFuchsia = MakeColor(0xFF00FF);
constexpr TColor clAqua = MakeColor(0xFFFF00);
constexpr TColor clWhite = MakeColor(0xFFFFFF);
constexpr TColor clMoneyGreen = MakeColor(0xC0DCC0);
constexpr TColor clSkyBlue = MakeColor(0xF0CAA6);
constexpr TColor clCream = MakeColor(0xF0FBFF);
constexpr TColor clMedGray = MakeColor(0xA4A0A0);
constexpr TColor clNone = MakeColor(0x1FFFFFFF);
constexpr TColor clDefault = MakeColor(0x20000000);

// System colours: 0x80000000 + the index of the system colour table.
constexpr TColor clScrollBar = MakeColor(0x80000000);
constexpr TColor clBackground = MakeColor(0x80000001);
constexpr TColor clActiveCaption = MakeColor(0x80000002);
constexpr TColor clInactiveCaption = MakeColor(0x80000003);
constexpr TColor clMenu = MakeColor(0x80000004);
constexpr TColor clWindow = MakeColor(0x80000005);
constexpr TColor clWindowFrame = MakeColor(0x80000006);
constexpr TColor clMenuText = MakeColor(0x80000007);
constexpr TColor clWindowText = MakeColor(0x80000008);
constexpr TColor clCaptionText = MakeColor(0x80000009);
constexpr TColor clActiveBorder = MakeColor(0x8000000A);
constexpr TColor clInactiveBorder = MakeColor(0x8000000B);
constexpr TColor clAppWorkSpace = MakeColor(0x8000000C);
constexpr TColor clHighlight = MakeColor(0x8000000D);
constexpr TColor clHighlightText = MakeColor(0x8000000E);
constexpr TColor clBtnFace = MakeColor(0x8000000F);
constexpr TColor clBtnShadow = MakeColor(0x80000010);
constexpr TColor clGrayText = MakeColor(0x80000011);
constexpr TColor clBtnText = MakeColor(0x80000012);
constexpr TColor clInactiveCaptionText = MakeColor(0x80000013);
constexpr TColor clBtnHighlight = MakeColor(0x80000014);
constexpr TColor cl3DDkShadow = MakeColor(0x80000015);
constexpr TColor cl3DLight = MakeColor(0x80000016);
constexpr TColor clInfoText = MakeColor(0x80000017);
constexpr TColor clInfoBk = MakeColor(0x80000018);

// The RGB value a colour is drawn with: system colours through one fixed table
// (so pictures are the same on every machine), plain colours as they are.
TColor ColorToRGB(TColor c);

struct TPoint {
    int x = 0;
    int y = 0;
    constexpr TPoint() = default;
    constexpr TPoint(int ax, int ay) : x(ax), y(ay) {}
    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    constexpr TSize() = default;
    constexpr TSize(int w, int h) : cx(w), cy(h) {}
    friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    constexpr TRect() = default;
    constexpr TRect(int l, int t, int r, int b) : Left(l), Top(t), Right(r), Bottom(b) {}
    constexpr TRect(TPoint tl, TPoint br) : Left(tl.x), Top(tl.y), Right(br.x), Bottom(br.y) {}
    // Saturated: the corners of a rectangle built from a damaged file may lie
    // further apart than an int can say.
    constexpr int Width() const { return Span(Left, Right); }
    constexpr int Height() const { return Span(Top, Bottom); }
    constexpr TPoint TopLeft() const { return {Left, Top}; }
    constexpr TPoint BottomRight() const { return {Right, Bottom}; }
    // Windows rule: the right and bottom edges are outside.
    constexpr bool Contains(TPoint p) const { return p.x >= Left && p.x < Right && p.y >= Top && p.y < Bottom; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    friend constexpr bool operator==(const TRect&, const TRect&) = default;

private:
    static constexpr int Span(int from, int to)
    {
        const long long d = static_cast<long long>(to) - from;
        return d > 2147483647LL ? 2147483647 : d < -2147483648LL ? -2147483647 - 1 : static_cast<int>(d);
    }
};

constexpr TRect Rect(int l, int t, int r, int b) { return TRect(l, t, r, b); }
constexpr TPoint Point(int x, int y) { return TPoint(x, y); }

// Intersection of two rectangles; false (and an empty result) when they do not overlap.
bool IntersectRect(TRect& out, const TRect& a, const TRect& b);
