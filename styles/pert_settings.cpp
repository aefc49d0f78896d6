/*
 * Clears the page margins and takes the progress line's colour and width from the embedded Gantt
 * settings, fitted to the drawing context at hand.
 */
#include "styles/pert_settings.h"

#include "core/draw_mode.h"

void TPertgraSet::ClearMargins()
{
    LeftMargin = 0.0;
    TopMargin = 0.0;
    RightMargin = 0.0;
    BottomMargin = 0.0;
}

TColor TPertgraSet::GetProgressLineColor(const TPertDrawMode& drawMode) const
{
    return drawMode.IsPrinting() ? GanttSet.ProgressLinePrintColor : GanttSet.ProgressLineColor;
}

double TPertgraSet::GetProgressLineWidth(const TPertDrawMode& drawMode) const
{
    return GanttSet.ProgressLineWidth * drawMode.GetScaleX();
}
