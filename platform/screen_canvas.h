// A canvas for measuring text the way the screen shows it, at the fixed 96 dots
// per inch of every layout. Nothing drawn on it is seen.
#pragma once

#include "platform/canvas.h"

#include <memory>

std::unique_ptr<TCanvas> CreateMeasureCanvas();
