// Snapshots through which the settings dialogs edit a chart frame and its
// rulers: plain values, filled from a frame, changed by a dialog page and
// written back whole. They are never stored in a file.
#pragma once

#include "platform/types.h"

#include <array>
#include <cstdint>
#include <string>

// One time-scale ruler.
struct projectscale {
    std::string scalename;            // title, GBK
    std::int32_t namewidth = 0;       // title-column width
    std::int32_t scalelinewidth = 0;  // scale line width
    std::int32_t labelspace = 0;      // label spacing
    std::int32_t tickspace = 0;       // tick spacing
    TColor scalelinecl = 0;           // line colour
    std::int32_t scalelinewidth2 = 0; // edge line width
    bool drawgridline = false;
    std::int32_t gridlinewidth = 0;
    std::int32_t scaleheight = 0;
};

// One chart frame.
struct gridstruct {
    // Upper ruler switches: 0 year, 1 month, 4 day, 5 project week, 6 project
    // month, 7 project day, 8 weekday; 2, 3 and 9 switch no ruler.
    std::array<bool, 10> topscale{};
    float minstep = 0.0f; // day step of the day and weekday rulers
    std::array<projectscale, 8> scalerows;
    std::int32_t firstmargin = 0;
    std::int32_t rightmargin = 0;
    std::int32_t bottommargin = 0;
    std::int32_t topmargin = 0;
    // The values of ruler 0, shown by the dialog and not written back: new widths
    // and heights reach the rulers through the rows.
    std::int32_t firstscaleheight = 0;
    std::int32_t framewidth = 0;
    std::int32_t firstscalelinewidth = 0;
    std::int32_t firstgridlinewidth = 0;
    std::array<TColor, 4> printcl{}; // frame, scale names, scale lines, grid lines
    std::array<TColor, 4> showcl{};  // the same for the screen
};
