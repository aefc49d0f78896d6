// Line breaking shared by the canvas backends' DrawText.
#pragma once

#include "platform/canvas.h"

#include <vector>

namespace platform {

// The lines DrawText shows for the flags: one line for DT_SINGLELINE, otherwise
// one per paragraph, each broken to the width with DT_WORDBREAK.
std::vector<UnicodeString> LayoutDrawText(TCanvas& canvas, const UnicodeString& text, int width, unsigned flags);

} // namespace platform
