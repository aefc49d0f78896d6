// Measuring model text (GBK) on a canvas, breaking it into lines that fit a width,
// and drawing lines or a single text into a rectangle with a chosen alignment.
// The routines know nothing of zoom or print scale: callers pass device units.
#pragma once

#include "platform/types.h"

#include <memory>
#include <string>
#include <vector>

class TCanvas;
class TPertDrawMode;
struct TPosition2D;

// A new canvas that measures as the screen does; the caller owns it.
std::unique_ptr<TCanvas> CreateScreenCanvas();

// Wrap modes.
constexpr int kWrapGreedy = 0;      // as many characters per line as fit
constexpr int kWrapEqualCounts = 1; // the same number of characters per line

// Breaks the text into lines of at most the width (device units). A two-byte GBK
// character is never split, and a character wider than the width stands alone.
// Returns the number of lines times the text height of the whole text; 0, with the
// lines left as they were, when there is no canvas or no positive width.
double WrapTextToLines(TCanvas* canvas, const std::string& text, double width, int mode,
                       std::vector<std::string>& lines);

// Vertical modes of DrawTextLines.
constexpr int kLinesFromTop = 0;
constexpr int kLinesCentred = 1;
constexpr int kLinesFromBottom = 2;

// Draws the lines into the rectangle with a clear brush (left so afterwards) in the
// canvas's font. Alignment 0 left, 1 centre, 2 right (others left). Each line
// starts below the previous one by that line's drawn height plus the spacing; from
// the bottom, each line sits above the next by its text height plus the spacing.
void DrawTextLines(TCanvas& canvas, const std::vector<std::string>& lines, const TRect& rect, double spacing,
                   int alignment, int verticalMode, bool singleLine, bool clip);

// One line, bottom-aligned, in the rectangle from the corner of the given width
// and height: kind 0 centred, 1 left, 2 right. The brush is not touched.
void DrawTextInRect(TCanvas& canvas, const TPosition2D& corner, double width, double height, const std::string& text,
                    int kind);

// Text with word breaking, centred vertically on an estimate of its wrapped
// height, in the context's canvas with its current font and brush. Alignment 0
// left, 1 centre, 2 right (these unclipped); any other draws left and clipped.
void DrawWrappedTextInRect(const TPertDrawMode& drawMode, const TRect& rect, const std::string& text, int alignment,
                           bool singleLine);
