// The pages a plan is printed on: its drawing cut into tiles of the
// printable area, and one page drawn. Printing runs every page in turn; the
// benchmark of a printed page runs one.
#pragma once

#include "platform/saturate.h"
#include "platform/types.h"

#include <cstdint>

class Tpertgra;
class TPertDrawMode;
class TZkPrinter;

// The page a printed job is cut into, in printer pixels: the printable area
// between the margins, whole pixels wide and high, so that page j shows the
// drawing's pixels from j × width on, exactly where page j − 1 stopped.
struct TPageTiles {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::int32_t Across = 0;
    std::int32_t Down = 0;

    TRect Clip() const { return TRect(Left, Top, Left + Width, Top + Height); }
    TPoint Origin(std::int32_t row, std::int32_t column) const
    {
        return TPoint(SaturateToInt(static_cast<std::int64_t>(Left) - static_cast<std::int64_t>(column) * Width),
                      SaturateToInt(static_cast<std::int64_t>(Top) - static_cast<std::int64_t>(row) * Height));
    }
};

// The tiles of the plan's current view on the printer's page at its
// resolution: as many pages across and down as the drawing in millimetres
// needs, and the printable area between the page margins in printer pixels.
// False when the page has no room between its margins.
bool GetPageTiles(const Tpertgra& plan, const TZkPrinter& printer, TPageTiles& tiles);

// One page on the draw mode's canvas (a printer's page in a job): clipped to
// the printable area (set in device pixels, where it stays), the print zoom,
// and the origin that brings this page's part of the drawing into the
// printable area; then the plan, laid out at the draw mode's scale and drawn.
void PrintPlanPage(Tpertgra& plan, const TPertDrawMode& mode, const TPageTiles& tiles, std::int32_t row,
                   std::int32_t column);
