// The screen image of a document window: the drawn plan, in 32-bit colour,
// covering the visible part of the drawing. Its origin is the paint-box
// position of its top-left pixel; it is made 50 pixels larger than the paint
// box, and capped at 15000 by 15000 pixels, in which case it follows the
// scroll position over the drawing.
//
// The image may be painted in parts: the visible area first, the rest as the
// view scrolls into it. It keeps the painted part as one rectangle; a new
// size, a move of the origin or MarkUnpainted empties it.
#pragma once

#include "platform/bitmap.h"
#include "platform/types.h"

#include <vector>

class TCanvas;

class TCustombitmap {
public:
    static constexpr int kCappedSide = 15000;

    // 2000 by 2000 pixels at the origin (0, 0).
    TCustombitmap();

    TCanvas& GetCanvas() { return bitmap_.Canvas(); }
    TBitmap& GetBitmap() { return bitmap_; }
    int Width() const { return bitmap_.Width(); }
    int Height() const { return bitmap_.Height(); }
    int OriginX() const { return originX_; }
    int OriginY() const { return originY_; }
    // The other's image (shared until either side draws on it), origin and
    // painted part.
    void Assign(const TCustombitmap& other);

    // width by height, each truncated and at least 0; 15000 by 15000 from 300
    // million pixels on, or when the picture cannot be made.
    void SetSize(double width, double height);
    // The size SetSize makes for the wanted size.
    static void FitSize(double width, double height, int& fittedWidth, int& fittedHeight);
    // Moves the origin so that the image covers the visible area; true when
    // the origin changed.
    bool FollowView(double scrollX, double scrollY, double viewWidth, double viewHeight);

    // ---- painted part ----
    // In paint-box pixels; empty when nothing is painted.
    const TRect& GetPainted() const { return painted_; }
    void MarkUnpainted() { painted_ = TRect(); }
    // What to paint so that the painted part covers the visible area (paint-box
    // pixels) where the image holds it: at most four rectangles, overlapping
    // neither each other nor the painted part, which grows to the bounding box
    // of itself and the visible area. Nothing when that is painted already.
    // Where the painted part grows, it grows by at least `ahead` pixels (as
    // far as the image reaches), so that small scroll steps paint seldom.
    std::vector<TRect> TakeUnpaintedParts(const TRect& visible, int ahead = 0);

private:
    TBitmap bitmap_;
    int originX_ = 0;
    int originY_ = 0;
    TRect painted_;
};
