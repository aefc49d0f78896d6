#include "app/custom_bitmap.h"

#include "platform/saturate.h"

#include <algorithm>
#include <new>

TCustombitmap::TCustombitmap() : bitmap_(2000, 2000) {}

void TCustombitmap::FitSize(double width, double height, int& fittedWidth, int& fittedHeight)
{
    if ((width * 0.0001) * (height * 0.0001) < 3.0) {
        fittedWidth = std::max(0, TruncateToInt(width));
        fittedHeight = std::max(0, TruncateToInt(height));
    } else {
        fittedWidth = fittedHeight = kCappedSide;
    }
}

void TCustombitmap::SetSize(double width, double height)
{
    int w = 0, h = 0;
    FitSize(width, height, w, h);
    painted_ = TRect();
    // The same size: the picture is painted over, so the one it has serves,
    // with a fresh canvas as a new picture would have.
    if (bitmap_.Width() == w && bitmap_.Height() == h) {
        bitmap_.ReleaseCanvas();
        return;
    }
    try {
        // Shrinking first frees the old picture before the new one is made.
        bitmap_.SetSize(100, 100);
        bitmap_.SetSize(w, h);
        if (bitmap_.Width() == w && bitmap_.Height() == h) return;
    } catch (const std::bad_alloc&) {
    }
    // The picture could not be made at that size: the capped one serves.
    bitmap_.SetSize(100, 100);
    bitmap_.SetSize(kCappedSide, kCappedSide);
}

void TCustombitmap::Assign(const TCustombitmap& other)
{
    bitmap_.Assign(other.bitmap_);
    originX_ = other.originX_;
    originY_ = other.originY_;
    painted_ = other.painted_;
}

bool TCustombitmap::FollowView(double scrollX, double scrollY, double viewWidth, double viewHeight)
{
    const int w = bitmap_.Width();
    const int h = bitmap_.Height();
    bool moved = false;
    if (scrollX + viewWidth > originX_ + w) originX_ = TruncateToInt(scrollX), moved = true;
    if (scrollY + viewHeight > originY_ + h) originY_ = TruncateToInt(scrollY), moved = true;
    if (scrollX < originX_) originX_ = TruncateToInt(std::max(0.0, scrollX + viewWidth - w)), moved = true;
    if (scrollY < originY_) originY_ = TruncateToInt(std::max(0.0, scrollY + viewHeight - h)), moved = true;
    if (moved) painted_ = TRect();
    return moved;
}

std::vector<TRect> TCustombitmap::TakeUnpaintedParts(const TRect& visible, int ahead)
{
    TRect v;
    const TRect image(originX_, originY_, originX_ + bitmap_.Width(), originY_ + bitmap_.Height());
    if (!IntersectRect(v, visible, image)) return {};
    const TRect p = painted_;
    if (p.IsEmpty()) {
        painted_ = v;
        return {v};
    }
    if (v.Left >= p.Left && v.Right <= p.Right && v.Top >= p.Top && v.Bottom <= p.Bottom) return {};
    TRect t(std::min(p.Left, v.Left), std::min(p.Top, v.Top), std::max(p.Right, v.Right), std::max(p.Bottom, v.Bottom));
    if (t.Left < p.Left) t.Left = std::max(image.Left, std::min(t.Left, p.Left - ahead));
    if (t.Top < p.Top) t.Top = std::max(image.Top, std::min(t.Top, p.Top - ahead));
    if (t.Right > p.Right) t.Right = std::min(image.Right, std::max(t.Right, p.Right + ahead));
    if (t.Bottom > p.Bottom) t.Bottom = std::min(image.Bottom, std::max(t.Bottom, p.Bottom + ahead));
    // The bands above and below the painted part run the whole width; those
    // beside it only its height.
    std::vector<TRect> parts;
    for (const TRect& r : {TRect(t.Left, t.Top, t.Right, p.Top), TRect(t.Left, p.Bottom, t.Right, t.Bottom),
                           TRect(t.Left, p.Top, p.Left, p.Bottom), TRect(p.Right, p.Top, t.Right, p.Bottom)})
        if (!r.IsEmpty()) parts.push_back(r);
    painted_ = t;
    return parts;
}
