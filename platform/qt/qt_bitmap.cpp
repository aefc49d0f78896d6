#include "platform/qt/qt_bitmap.h"

#include "platform/bmp.h"
#include "platform/qt/qt_canvas.h"

namespace {

QImage WhiteImage(int width, int height)
{
    constexpr int kDotsPerMeter = 3780; // 96 dots per inch
    QImage img(std::max(0, width), std::max(0, height), QImage::Format_RGB32);
    img.setDotsPerMeterX(kDotsPerMeter);
    img.setDotsPerMeterY(kDotsPerMeter);
    img.fill(Qt::white);
    return img;
}

} // namespace

// A picture made with a size starts as a promise of a white picture of that
// size: many are resized before anyone draws on them or reads them (a document
// window's screen image takes the view's size at its first redraw), and a large
// white picture costs its fill and, fresh from the system, a page fault per
// page. Every access to the pixels makes it first, so it reads as one made at
// once. SetSize makes its picture at once, so that a size that cannot be had
// shows in Width and Height as before.
struct TBitmap::Impl {
    QImage image;
    std::unique_ptr<TQtCanvas> canvas;
    // The size of the white picture still to be made; (-1, -1): none.
    int whiteWidth = -1;
    int whiteHeight = -1;

    QImage& Image()
    {
        if (whiteWidth >= 0) {
            image = WhiteImage(whiteWidth, whiteHeight);
            whiteWidth = whiteHeight = -1;
        }
        return image;
    }
};

TBitmap::TBitmap() : impl_(std::make_unique<Impl>()) {}

TBitmap::TBitmap(int width, int height) : TBitmap()
{
    // An empty size makes a null picture, whose size reads 0 by 0: nothing to save.
    if (width <= 0 || height <= 0) return;
    impl_->whiteWidth = width;
    impl_->whiteHeight = height;
}

TBitmap::~TBitmap() { ReleaseCanvas(); }

void TBitmap::SetSize(int width, int height)
{
    ReleaseCanvas();
    impl_->whiteWidth = impl_->whiteHeight = -1;
    impl_->image = WhiteImage(width, height);
}

void TBitmap::Assign(const TBitmap& other)
{
    if (&other == this) return;
    ReleaseCanvas();
    // Drawing in progress on the other picture is finished first.
    const_cast<TBitmap&>(other).ReleaseCanvas();
    impl_->image = other.impl_->image;
    impl_->whiteWidth = other.impl_->whiteWidth;
    impl_->whiteHeight = other.impl_->whiteHeight;
}

int TBitmap::Width() const { return impl_->whiteWidth >= 0 ? impl_->whiteWidth : impl_->image.width(); }
int TBitmap::Height() const { return impl_->whiteHeight >= 0 ? impl_->whiteHeight : impl_->image.height(); }

TCanvas& TBitmap::Canvas()
{
    if (!impl_->canvas) impl_->canvas = std::make_unique<TQtCanvas>(&impl_->Image());
    return *impl_->canvas;
}

void TBitmap::ReleaseCanvas() { impl_->canvas.reset(); }

TColor TBitmap::Pixel(int x, int y)
{
    ReleaseCanvas();
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return clBlack;
    QRgb p = impl_->Image().pixel(x, y);
    return RGBColor(qRed(p), qGreen(p), qBlue(p));
}

const std::uint32_t* TBitmap::ScanLine(int y)
{
    ReleaseCanvas();
    return reinterpret_cast<const std::uint32_t*>(impl_->Image().constScanLine(y));
}

std::uint32_t* TBitmap::MutableScanLine(int y)
{
    ReleaseCanvas();
    return reinterpret_cast<std::uint32_t*>(impl_->Image().scanLine(y));
}

bool TBitmap::SaveToFile(const std::string& path) { return SaveBmp(*this, path); }

QImage& BitmapImage(TBitmap& bitmap)
{
    bitmap.ReleaseCanvas();
    return bitmap.Internals().Image();
}
