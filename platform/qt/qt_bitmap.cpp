#include "platform/qt/qt_bitmap.h"

#include "platform/bmp.h"
#include "platform/qt/qt_canvas.h"

struct TBitmap::Impl {
    QImage image;
    std::unique_ptr<TQtCanvas> canvas;
};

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

TBitmap::TBitmap() : impl_(std::make_unique<Impl>()) {}

TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }

TBitmap::~TBitmap() { ReleaseCanvas(); }

void TBitmap::SetSize(int width, int height)
{
    ReleaseCanvas();
    impl_->image = WhiteImage(width, height);
}

void TBitmap::Assign(const TBitmap& other)
{
    if (&other == this) return;
    ReleaseCanvas();
    // Drawing in progress on the other picture is finished first.
    const_cast<TBitmap&>(other).ReleaseCanvas();
    impl_->image = other.impl_->image;
}

int TBitmap::Width() const { return impl_->image.width(); }
int TBitmap::Height() const { return impl_->image.height(); }

TCanvas& TBitmap::Canvas()
{
    if (!impl_->canvas) impl_->canvas = std::make_unique<TQtCanvas>(&impl_->image);
    return *impl_->canvas;
}

void TBitmap::ReleaseCanvas() { impl_->canvas.reset(); }

TColor TBitmap::Pixel(int x, int y)
{
    ReleaseCanvas();
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return clBlack;
    QRgb p = impl_->image.pixel(x, y);
    return RGBColor(qRed(p), qGreen(p), qBlue(p));
}

const std::uint32_t* TBitmap::ScanLine(int y)
{
    ReleaseCanvas();
    return reinterpret_cast<const std::uint32_t*>(impl_->image.constScanLine(y));
}

std::uint32_t* TBitmap::MutableScanLine(int y)
{
    ReleaseCanvas();
    return reinterpret_cast<std::uint32_t*>(impl_->image.scanLine(y));
}

bool TBitmap::SaveToFile(const std::string& path) { return SaveBmp(*this, path); }

QImage& BitmapImage(TBitmap& bitmap)
{
    bitmap.ReleaseCanvas();
    return bitmap.Internals().image;
}
