// The display settings the drawing routines take from a plan in one piece: node
// radii, the gap around work texts, whether durations are written, the page
// margins for printing, the works' text font and a copy of the Gantt settings.
// The plan fills one on request; it is a snapshot and has no file record.
#pragma once

#include "styles/gantt_settings.h"

class TPertDrawMode;

class TPertgraSet {
public:
    TPertgraSet() { ClearMargins(); }

    void ClearMargins();
    // The Gantt settings' progress-line print colour when the context prints, else the display colour.
    TColor GetProgressLineColor(const TPertDrawMode& drawMode) const;
    // The progress-line width times the context's horizontal scale.
    double GetProgressLineWidth(const TPertDrawMode& drawMode) const;

    // The plan fills these; until then they hold the plan's own defaults.
    double NodeRadiusX = 9.0;
    double NodeRadiusY = 9.0;
    double TextGap = 3.0;
    double LeftMargin = 0.0; // millimetres
    double TopMargin = 0.0;
    double RightMargin = 0.0;
    double BottomMargin = 0.0;
    bool ShowDurations = true;
    TZkFont Font;
    TGanttSet GanttSet;
};
