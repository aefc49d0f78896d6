// A picture in memory with a canvas on it: 32-bit colour whatever pixel format a
// caller names (16-bit pictures would quantise the print colours), white when
// made or resized. A picture made with a size is made on the first access to
// its pixels (its canvas, a pixel, a row, its image), so that one resized first
// costs nothing; it reads as one made at once (tests/platform/bitmap_test.cpp).
#pragma once

#include "platform/canvas.h"

#include <cstdint>
#include <memory>
#include <string>

class TBitmap {
public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    // A new white picture of the size; a canvas on the old one is released.
    void SetSize(int width, int height);
    // The other's picture, shared until either side draws on it; a canvas on this one is released.
    void Assign(const TBitmap& other);
    int Width() const;
    int Height() const;

    // The canvas drawing on the picture, made on first use; it lives until
    // ReleaseCanvas or SetSize.
    TCanvas& Canvas();
    void ReleaseCanvas();

    // The colour of a pixel (0x00BBGGRR); drawing in progress is finished first.
    TColor Pixel(int x, int y);
    // One row of pixels as 0xFFRRGGBB values, Width() of them; drawing in
    // progress is finished first.
    const std::uint32_t* ScanLine(int y);
    // The same row, to write pixels into.
    std::uint32_t* MutableScanLine(int y);

    // A BMP file in 24-bit colour; false when it cannot be written.
    bool SaveToFile(const std::string& path);

    struct Impl;
    Impl& Internals() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};
