// Snapshots through which the property dialog edits the network chart's
// settings and the Gantt chart's own layout: plain values filled from a plan,
// changed by a dialog page and written back whole. They are never stored in a
// file and never kept after the step that made them.
#pragma once

#include "calendar/frame_snapshots.h"
#include "plan/draw_metrics.h"
#include "platform/types.h"

#include <cstdint>
#include <string>

class TZkFont;

// The network chart's settings. The three fonts are links to the plan's own
// font objects: a change of their attributes reaches the plan at once, and
// writing the record back leaves every font of the plan alone.
struct pertgra {
    std::string projectname; // title, GBK
    TZkFont* projectnamefont = nullptr;
    TColor projectnameshowcl = 0;
    TColor projectnameprintcl = 0;
    std::int32_t nametoscaleinv = 0;
    bool blprojectname = false; // the title is shown even without the frame
    TZkFont* workfont = nullptr;
    TColor workshowcl = 0;
    TColor workprintcl = 0;
    TZkFont* vertexfont = nullptr;
    std::int32_t starttime = 0; // TZkTime seconds
    TDrawMetrics activemetrics;
    TDrawMetrics showmetrics;
    TDrawMetrics printmetrics;
    bool respert = false;   // resource graph inside the network chart
    bool intimeout = false; // shown durations count the rest days
    std::int32_t dateshowmode = 0;
    bool crdbline = false; // critical path as a double line
};

// The layout values the first Gantt state keeps outside its Gantt settings.
struct gantt {
    std::string ganttname; // GBK
    std::int32_t nametoscaleinv = 0;
    std::int32_t rowheight = 0;
    std::int32_t linewidthfactor = 0;
    std::int32_t leftinterval = 0;
    std::int32_t topinterval = 0;
    gridstruct grid;
    bool resgantt = false;
};
