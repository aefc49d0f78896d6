// BMP files: 24-bit colour, bottom-up rows padded to four bytes, no compression.
#pragma once

#include <string>

class TBitmap;

// False when the file cannot be written.
bool SaveBmp(TBitmap& bitmap, const std::string& path);
