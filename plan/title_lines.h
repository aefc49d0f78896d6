// Title texts hold their line breaks as backslashes.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

class TPertDrawMode;

// Appends the lines of the text (GBK) last line first, and returns the height
// they take on the context's canvas in its current font: the text height h for
// a text without backslash, (lines + 1) x h otherwise.
double SplitTextAtBackslashes(const std::string& text, std::vector<UnicodeString>& lines, const TPertDrawMode& drawMode);
