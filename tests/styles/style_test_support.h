// Byte pieces shared by the style record tests.
#pragma once

#include "core/record_io.h"
#include "tests/support/test_support.h"

#include <string>

namespace styletest {

inline std::string Gbk(const char16_t* s) { return ConvertToStdString(s); }

// The version-3 record of a plain "宋体" font of the size and colour (charset 1, no style).
inline std::string SongtiFontRecord(const char* sizeHex, const char* colorHex)
{
    using testsupport::Bytes;
    return Bytes("03 00 00 00 04 00 00 00 CB CE CC E5") + Bytes(colorHex) + Bytes(sizeHex) +
           Bytes("01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}

} // namespace styletest
