/*
 * Builds a whole BMP image in one string, headers first and then the pixel rows, and writes it to
 * disk in a single call. The two helpers append low byte first at the end of that string, so the
 * order of the calls is the layout of the file.
 */
#include "platform/bmp.h"

#include "platform/bitmap.h"

#include <cstdint>
#include <cstdio>

namespace {

void Put16(std::string& out, std::uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, std::uint32_t v)
{
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

} // namespace

bool SaveBmp(TBitmap& bitmap, const std::string& path)
{
    const int w = bitmap.Width();
    const int h = bitmap.Height();
    // Rounds the row up to a multiple of four: 5 pixels take 15 bytes, (15 + 3) / 4 * 4 = 16.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(w) * 3 + 3) / 4 * 4;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(h);
    constexpr std::uint32_t kHeaders = 14 + 40;
    constexpr std::uint32_t kPixelsPerMeter = 3780; // 96 dots per inch

    std::string out;
    out.reserve(kHeaders + imageBytes);
    out += "BM";
    Put32(out, kHeaders + imageBytes);
    Put32(out, 0);
    Put32(out, kHeaders);
    Put32(out, 40); // BITMAPINFOHEADER
    Put32(out, static_cast<std::uint32_t>(w));
    Put32(out, static_cast<std::uint32_t>(h)); // positive: bottom-up
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0); // BI_RGB
    Put32(out, imageBytes);
    Put32(out, kPixelsPerMeter);
    Put32(out, kPixelsPerMeter);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const std::uint32_t* row = bitmap.ScanLine(y);
        std::size_t start = out.size();
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = row[x];
            out.push_back(static_cast<char>(p & 0xFF));         // blue
            out.push_back(static_cast<char>((p >> 8) & 0xFF));  // green
            out.push_back(static_cast<char>((p >> 16) & 0xFF)); // red
        }
        // Counted from the row's own start, so a 5-pixel row gains one zero byte after its 15.
        out.resize(start + rowBytes, '\0');
    }

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // The close comes first in the expression so that it also runs after a short write; buffered
    // bytes may fail only here.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}
