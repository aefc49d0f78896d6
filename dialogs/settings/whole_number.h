// The whole numbers the style dialogs take as text: an optional '-' and
// decimal digits, within int32. Surrounding blanks are allowed.
#pragma once

#include "platform/types.h"

#include <cstdint>

bool ParseWholeNumber(const UnicodeString& text, std::int32_t& value);
