// GBK (code page 936) <-> UTF-16 conversion and UTF-8 helpers at the boundary.
#pragma once

#include "platform/types.h"

#include <string>

namespace platform {

// UTF-16 -> GBK. Characters GBK cannot hold become '?'. The whole text is converted,
// a character of code 0 included (it becomes a zero byte).
std::string Utf16ToGbk(const UnicodeString& text);

// GBK -> UTF-16. Every byte is decoded, zero bytes included (they become code 0).
// Codes of the user-defined areas become the private-use characters U+E000 to
// U+E765; any other byte that is not valid GBK becomes U+DC00 plus the byte.
// Utf16ToGbk turns both back, so Utf16ToGbk(GbkToUtf16(b)) == b for all bytes.
UnicodeString GbkToUtf16(const std::string& bytes);

std::string Utf16ToUtf8(const UnicodeString& text);
UnicodeString Utf8ToUtf16(const std::string& text);

// Short forms for literals in the source (which is UTF-8): GBK bytes of a UTF-8 text.
std::string Utf8ToGbk(const std::string& utf8);
std::string GbkToUtf8(const std::string& gbk);

// The text without leading and trailing blanks and control characters (every
// character up to the space).
UnicodeString Trim(const UnicodeString& text);

} // namespace platform
