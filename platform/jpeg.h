// JPEG pictures through libjpeg: written from a bitmap in colour at a chosen
// quality, read back into a bitmap (the start picture).
#pragma once

#include "platform/bitmap.h"

#include <string>

class TJPEGImage {
public:
    int CompressionQuality = 75; // 1 to 100
    bool Grayscale = false;

    // Takes the bitmap's picture (shared until either side draws).
    void Assign(TBitmap& bitmap) { picture_.Assign(bitmap); }
    int Width() const { return picture_.Width(); }
    int Height() const { return picture_.Height(); }
    // The encoded file; empty when there is no picture or the encoder failed.
    std::string Encode() const;
    bool SaveToFile(const std::string& path) const;
    // Reads a JPEG file of any colour space; false when it is not one.
    bool LoadFromFile(const std::string& path);
    // Decodes JPEG bytes; false when they are not a JPEG picture.
    bool LoadFromBytes(const std::string& bytes);
    // The picture into a bitmap of its size.
    void AssignTo(TBitmap& bitmap) const { bitmap.Assign(picture_); }

private:
    // Never drawn on: reading its rows changes nothing.
    mutable TBitmap picture_;
};
