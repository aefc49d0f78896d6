// JPEG pictures through libjpeg: written from a bitmap in colour at a chosen
// quality, read back into a bitmap (the start picture).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TBitmap;

class TJPEGImage {
public:
    int CompressionQuality = 75; // 1 to 100
    bool Grayscale = false;

    // Takes the bitmap's pixels.
    void Assign(TBitmap& bitmap);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The encoded file; empty when there is no picture or the encoder failed.
    std::string Encode() const;
    bool SaveToFile(const std::string& path) const;
    // Reads a JPEG file of any colour space into RGB pixels; false when it is not one.
    bool LoadFromFile(const std::string& path);
    // Decodes JPEG bytes; false when they are not a JPEG picture.
    bool LoadFromBytes(const std::string& bytes);
    // The picture into a bitmap of its size.
    void AssignTo(TBitmap& bitmap) const;
    // The pixels row by row, as 0xFFRRGGBB values.
    const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};
